/*
 * Tests the decoders for the controller's data blocks and the TSterownik members that wrap them.
 * The blocks covered are identification, settings information, car information, change history,
 * errors, freeze frames, OBD codes, status events and the code-description dictionary. Free
 * functions are fed byte images directly. Member tests load an image with WczytajObraz, call the
 * matching Dekoduj member, then read the result through the Pobierz getters, the raised request
 * flags or the rebuilt images. The helpers Identyfikacja, Tekst and Historia build the images, and
 * Zdarzenia records the event codes a controller raises.
 */
#include "BlokiDanych.h"
#include "BudowaRamki.h"
#include "TSterownik.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using namespace BlokiDanych;
using testy::Bajty;

namespace {

// Builds a 512-byte identification answer. Byte 0 is the bootloader flag, and every other byte set
// here is read back by some test. The expected values in FirmwareAnswerDecodesEveryField show
// which bytes feed which field.
std::array<std::uint8_t, 512> Identyfikacja(std::uint8_t bootloader = 0) {
    std::array<std::uint8_t, 512> b{};
    b[0] = bootloader;
    b[1] = 6;  // hardware
    b[2] = 0;  // configuration
    b[3] = 3;  // version major
    b[4] = 8;  // channels
    b[5] = 3;  // family
    b[6] = 21; // first date 2021-03-09
    b[7] = 3;
    b[8] = 9;
    // The text is padded with spaces and followed by a control byte, and the decoder is expected
    // to return only "ABC-123", so the spaces and the control byte must both be dropped.
    std::memcpy(&b[9], "  ABC-123 \x01", 11);
    b[41] = 41;
    b[42] = 2;
    b[43] = 0;
    b[44] = 3;
    b[45] = 8;
    b[46] = 3;
    b[47] = 39;
    b[48] = 22;
    b[49] = 11;
    b[50] = 5;
    b[51] = 7;
    b[52] = 8;
    b[53] = 9;
    // Hours are two bytes with the high byte first: 0x01, 0x02 gives 0x0102 = 258.
    b[58] = 0x01; // petrol: 258 h 12 min 30 s
    b[59] = 0x02;
    b[60] = 12;
    b[61] = 30;
    b[62] = 0x00; // gas: 77 h 59 min 1 s
    b[63] = 77;
    b[64] = 59;
    b[65] = 1;
    b[66] = 0x0F;
    b[72] = 4;
    b[73] = 0x00;
    b[74] = 0x02;
    b[77] = 16;
    b[78] = 16;
    b[80] = 0xAA;
    // Byte 80 holds 0xAA while byte 90 holds 90, so a decoder that read the wrong byte would give
    // 170 instead of 90.
    b[90] = 90;
    // Bytes 82 and 83 are the petrol and gas time scales. MemberSetsFormatsChannelsAndTimeScales
    // shows each one multiplied by 0.001.
    b[82] = 4;
    b[83] = 100;
    return b;
}

// The handler keeps a pointer to this object, so the object must stay alive while the controller
// can raise events. Codes are cleared after connecting, so each test starts from an empty list.
struct Zdarzenia {
    std::vector<TZdarzenie> kody;
    void Podlacz(TSterownik& s) {
        s.UstawObslugeZdarzen([this](TZdarzenie kod, const TDaneZdarzenia&) { kody.push_back(kod); });
        kody.clear();
    }
};

// --- Identification ---

TEST(Identyfikacja, FirmwareAnswerDecodesEveryField) {
    const auto obraz = Identyfikacja();
    TInformacjeSterownik info;
    DekodujIdentyfikacje(obraz, info);
    EXPECT_FALSE(info.Bootloader);
    EXPECT_EQ(info.Wersja, "3.8.39");
    EXPECT_EQ(info.PierwszaData, "2021-03-09");
    EXPECT_EQ(info.TekstIdentyfikacji, "ABC-123");
    EXPECT_EQ(info.DataFirmware, "2022-11-05");
    EXPECT_EQ(info.CzasFirmware, "07-08-09");
    EXPECT_EQ(info.StanBootloadera, 0);
    EXPECT_EQ(info.Wartosc42, 2);
    EXPECT_EQ(info.IdentyfikacjaFirmware, (std::array<int, 4>{0, 3, 8, 3}));
    // Bytes 58 and 59 are read high byte first.
    EXPECT_EQ(info.CzasPracyBenzynaGodziny, 0x0102); // big-endian
    EXPECT_EQ(info.CzasPracyBenzynaMinuty, 12);
    EXPECT_EQ(info.CzasPracyBenzynaSekundy, 30);
    EXPECT_EQ(info.CzasPracyGazGodziny, 77);
    EXPECT_EQ(info.CzasPracyGazMinuty, 59);
    EXPECT_EQ(info.CzasPracyGazSekundy, 1);
    // Bytes 73 and 74 are 0x00 and 0x02, read low byte first: 0x0200 = 512.
    EXPECT_EQ(info.DlugoscMnoznika, 512); // little-endian
    EXPECT_EQ(info.MaskaWtryskiwaczy, 0x0F);
    EXPECT_EQ(info.StronyNastaw, 4);
    EXPECT_EQ(info.Wartosc90, 90); // byte 90, not byte 80
    EXPECT_EQ(info.SkalaCzasuBenzyny, 4);
    EXPECT_EQ(info.SkalaCzasuGazu, 100);
    // The image holds no frame size or sampling period; the next test shows 128 bytes and 100 ms
    // for every layout tried.
    EXPECT_EQ(info.RozmiarRamki, 128);
    EXPECT_EQ(info.OkresProbkowania, 100);
    EXPECT_EQ(info.Model, "6");
    // The displayed name is the short name, three spaces, then the version.
    EXPECT_EQ(info.NazwaKrotka, "Dornalt 6");
    EXPECT_EQ(info.NazwaWyswietlana, "Dornalt 6   3.8.39");
}

// Layouts 8 and 12 once got no frame size, so the oscilloscope recorded nothing.
TEST(Identyfikacja, EveryFrameLayoutRecords128BytesEvery100Ms) {
    // Byte 68 is copied into UkladRamki as is, including the value 200. The frame size and the
    // period must not depend on it.
    for (std::uint8_t uklad : {0, 8, 12, 200}) {
        auto obraz = Identyfikacja();
        obraz[68] = uklad;
        TInformacjeSterownik info;
        DekodujIdentyfikacje(obraz, info);
        EXPECT_EQ(info.UkladRamki, uklad);
        EXPECT_EQ(info.RozmiarRamki, 128) << int(uklad);
        EXPECT_EQ(info.OkresProbkowania, 100) << int(uklad);
    }
}

// A nonzero configuration byte appends ".n" to the version. The bootloader flag cuts the version
// to two parts, and it also drops the configuration suffix. The model text comes from the family
// and hardware bytes: family 3 with hardware 6 gives "6", with 7 gives "8", and with 5 or 11 gives
// "4". Family 9, or hardware 4, leaves only the prefix.
TEST(Identyfikacja, VersionAndNames) {
    struct Przypadek {
        std::uint8_t bootloader, konfiguracja, rodzina, hardware;
        const char* wersja;
        const char* krotka;
    };
    const Przypadek przypadki[] = {
        {0, 0, 3, 6, "3.8.39", "Dornalt 6"},  {0, 1, 3, 6, "3.8.39.1", "Dornalt 6"},
        {0, 0, 3, 7, "3.8.39", "Dornalt 8"},  {0, 0, 3, 5, "3.8.39", "Dornalt 4"},
        {0, 0, 3, 11, "3.8.39", "Dornalt 4"}, {0, 0, 9, 6, "3.8.39", "Dornalt "},
        {0, 0, 3, 4, "3.8.39", "Dornalt "},   {1, 1, 3, 6, "3.8", "Dornalt 6"},
    };
    for (const Przypadek& p : przypadki) {
        auto obraz = Identyfikacja(p.bootloader);
        obraz[2] = p.konfiguracja;
        obraz[5] = p.rodzina;
        obraz[1] = p.hardware;
        TInformacjeSterownik info;
        DekodujIdentyfikacje(obraz, info);
        EXPECT_EQ(info.Wersja, p.wersja) << int(p.rodzina) << "/" << int(p.hardware);
        EXPECT_EQ(info.NazwaKrotka, p.krotka);
        EXPECT_EQ(info.NazwaWyswietlana, QString(p.krotka) + "   " + p.wersja);
    }
    // Sweeps NazwaModelu over families 1, 2, 4 and 5 with hardware 0 to 19. A name exists only for
    // family 1 with hardware 1 to 11, family 2 with hardware 3, family 4 with hardware 1, 6 or 7,
    // and every hardware value of family 5.
    for (int rodzina : {1, 2, 4, 5})
        for (int hw = 0; hw < 20; ++hw) {
            const bool wpis = (rodzina == 1 && hw >= 1 && hw <= 11) || (rodzina == 2 && hw == 3) ||
                              (rodzina == 4 && (hw == 1 || hw == 6 || hw == 7)) || rodzina == 5;
            EXPECT_EQ(!NazwaModelu(rodzina, hw).isEmpty(), wpis) << rodzina << "/" << hw;
        }
}

// In bootloader mode byte 42 gives the state: 0 gives 0, 1 gives 1, both 2 and 3 give 2, and 255
// gives 0. The value 7 leaves the state alone, which the preset -5 makes visible. The firmware
// number 39 is still read, but the firmware date stays empty and the frame size stays 0.
TEST(Identyfikacja, BootLoaderLeavesFirmwareFieldsAlone) {
    struct Przypadek {
        std::uint8_t bajt42;
        int stan;
    };
    const Przypadek przypadki[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {255, 0}, {7, -5}};
    for (const Przypadek& p : przypadki) {
        auto obraz = Identyfikacja(1);
        obraz[42] = p.bajt42;
        TInformacjeSterownik info;
        info.StanBootloadera = -5;
        DekodujIdentyfikacje(obraz, info);
        EXPECT_TRUE(info.Bootloader);
        EXPECT_EQ(info.StanBootloadera, p.stan) << int(p.bajt42);
        EXPECT_EQ(info.NumerFirmware, 39);
        EXPECT_TRUE(info.DataFirmware.isEmpty());
        EXPECT_EQ(info.RozmiarRamki, 0);
    }
}

// The first decode stores the text, raises NazwaSterownika once and sets ZmianaSterownika.
// Decoding the same text again raises nothing and clears the flag.
TEST(Identyfikacja, IdentityCheckRaisesEvent19OnlyForAnotherController) {
    TSterownik s;
    Zdarzenia z;
    z.Podlacz(s);
    auto obraz = Identyfikacja();
    s.WczytajObraz(TSterownik::TObraz::Identyfikacja, obraz);

    s.DekodujInformacjeSterownika();
    EXPECT_EQ(z.kody, std::vector<TZdarzenie>{TZdarzenie::NazwaSterownika});
    EXPECT_TRUE(s.PobierzTransmisjeBiezaca().ZmianaSterownika);

    z.kody.clear();
    s.DekodujInformacjeSterownika();
    EXPECT_TRUE(z.kody.empty());
    EXPECT_FALSE(s.PobierzTransmisjeBiezaca().ZmianaSterownika);

    // The one-shot skip: no comparison, the flag stays set, the text is not taken.
    s.UstawPominiecieIdentyfikacji();
    // UstawPominiecieIdentyfikacji affects only the next decode. That decode neither compares nor
    // stores "OTHER", so the kept text remains "ABC-123" and the following decode reports the
    // change.
    std::memcpy(&obraz[9], "OTHER", 5);
    s.WczytajObraz(TSterownik::TObraz::Identyfikacja, obraz);
    s.DekodujInformacjeSterownika();
    EXPECT_TRUE(z.kody.empty());
    EXPECT_TRUE(s.PobierzTransmisjeBiezaca().ZmianaSterownika);

    s.DekodujInformacjeSterownika();
    EXPECT_EQ(z.kody, std::vector<TZdarzenie>{TZdarzenie::NazwaSterownika});

    // An empty identity equal to an empty kept text changes nothing but the flag.
    QString kept;
    // SprawdzTozsamosc is called directly with an empty identity and an empty kept text: no change
    // is reported, yet ZmianaSterownika is true.
    const TWynikTozsamosci w = SprawdzTozsamosc(QString(), kept, false);
    EXPECT_FALSE(w.ZglosZmiane);
    EXPECT_TRUE(w.ZmianaSterownika);
}

// Byte 4 sets four channels. For each case the scales of parameters 15 and 16 are b82 × 0.001 and
// b83 × 0.001. A scale byte of 4 gives the format "0.00", 100 gives "0.0", and 7 or 0 gives an
// empty format. For this four-channel image parameter 20 is available and parameter 21 is not.
TEST(Identyfikacja, MemberSetsFormatsChannelsAndTimeScales) {
    struct Przypadek {
        std::uint8_t b82, b83;
        const char* benzyna;
        const char* gaz;
    };
    for (const Przypadek& p :
         {Przypadek{4, 100, "0.00", "0.0"}, Przypadek{100, 4, "0.0", "0.00"}, Przypadek{7, 0, "", ""}}) {
        TSterownik s;
        auto obraz = Identyfikacja();
        obraz[4] = 4;
        obraz[82] = p.b82;
        obraz[83] = p.b83;
        s.WczytajObraz(TSterownik::TObraz::Identyfikacja, obraz);
        s.DekodujInformacjeSterownika();
        s.UstawSkaleCzasowWtrysku();
        EXPECT_EQ(s.PobierzParametrBiezacy(13).Format, p.benzyna);
        EXPECT_EQ(s.PobierzParametrBiezacy(28).Format, p.gaz);
        EXPECT_DOUBLE_EQ(s.PobierzParametrBiezacy(15).Skala, p.b82 * 0.001);
        EXPECT_DOUBLE_EQ(s.PobierzParametrBiezacy(16).Skala, p.b83 * 0.001);
        EXPECT_EQ(s.PobierzParametrBiezacy(20).Dostepny, 1);
        EXPECT_EQ(s.PobierzParametrBiezacy(21).Dostepny, 0);
        EXPECT_EQ(s.PobierzInformacjeSterownik().Kanaly, 4);
    }
}

// --- Settings information ---

TEST(InformacjeNastaw, NibblesGiveKindAndTextVariant) {
    struct Przypadek {
        std::uint8_t bajt;
        int rodzaj, wariant;
    };
    // The low nibble of the information byte gives the kind. The high nibble gives the text
    // variant: 0x90 gives 1, 0xA0 gives 2, and 0x80, 0x00 and 0xF0 give 0. BityWariantu keeps the
    // high nibble unshifted.
    const Przypadek przypadki[] = {{0x95, 5, 1}, {0x81, 1, 0}, {0xA1, 1, 2}, {0x00, 0, 0}, {0xFF, 15, 0}};
    for (const Przypadek& p : przypadki) {
        TSterownik s;
        std::array<std::uint8_t, 1024> obraz{};
        // Each setting takes four bytes at index × 4: default, information byte, minimum, maximum.
        // Setting 9 therefore starts at byte 36.
        obraz[4 * 9] = 5;
        obraz[4 * 9 + 1] = p.bajt;
        obraz[4 * 9 + 2] = 2;
        obraz[4 * 9 + 3] = 11;
        s.WczytajObraz(TSterownik::TObraz::InformacjeNastaw, obraz);
        // The value is read before decoding to show that DekodujInformacjeNastaw leaves it
        // unchanged.
        const int wartosc = s.PobierzNastawe(9).Wartosc;
        s.DekodujInformacjeNastaw();
        const TNastawa n = s.PobierzNastawe(9);
        EXPECT_EQ(n.Rodzaj, p.rodzaj) << std::hex << int(p.bajt);
        EXPECT_EQ(n.WariantTekstow, p.wariant);
        EXPECT_EQ(n.BityWariantu, p.bajt & 0xF0);
        EXPECT_EQ(n.BajtInformacyjny, p.bajt);
        EXPECT_EQ(n.Domyslna, 5);
        EXPECT_EQ(n.Minimum, 2);
        EXPECT_EQ(n.Maksimum, 11);
        EXPECT_EQ(n.Wartosc, wartosc); // values are the settings block's business
        EXPECT_EQ(s.PobierzNastawe(10).Id, 500);
    }
}

// --- Car information ---

Bajty Tekst(const char* t, bool znacznik) {
    // With znacznik set, the marker bytes 0x24 0x01 come first, which selects the carriage-return
    // layout the decoder reports as Uklad 2. Without the marker the block is read as Uklad 1.
    Bajty b;
    if (znacznik) b = {0x24, 0x01};
    for (const char* c = t; *c; ++c)
        b.push_back(static_cast<std::uint8_t>(*c));
    // The block is padded with zeros to 256 bytes, so the text ends at the first zero byte.
    b.resize(256, 0);
    return b;
}

// Layout 2 order is VIN, make, model, engine code, power, capacity, year, mileage, reducer make,
// reducer model. The last field takes the rest of the text, carriage returns included. Layout 1
// has no reducer make: capacity comes before power, and the reducer model comes before the
// mileage.
TEST(InformacjeSamochodu, BothLayouts) {
    const TInformacjeSamochod nowy = DekodujInformacjeSamochodu(
        Tekst("VIN1\rMake\rModel\rEC1\r100\r1600\r2005\r123456\rRed\rRM\rX", true));
    EXPECT_EQ(nowy.Uklad, 2);
    EXPECT_EQ(nowy.Vin, "VIN1");
    EXPECT_EQ(nowy.Marka, "Make");
    EXPECT_EQ(nowy.Model, "Model");
    EXPECT_EQ(nowy.KodSilnika, "EC1");
    EXPECT_EQ(nowy.Moc, 100);
    EXPECT_EQ(nowy.Pojemnosc, 1600);
    EXPECT_EQ(nowy.RokProdukcji, 2005);
    EXPECT_EQ(nowy.Przebieg, 123456);
    EXPECT_EQ(nowy.MarkaReduktora, "Red");
    EXPECT_EQ(nowy.ModelReduktora, "RM\rX"); // the rest of the text

    const TInformacjeSamochod stary =
        DekodujInformacjeSamochodu(Tekst("VIN2\rMk\rMd\rEC\r1900\r85\r1999\rRedM\r98765", false));
    EXPECT_EQ(stary.Uklad, 1);
    EXPECT_EQ(stary.Vin, "VIN2");
    EXPECT_EQ(stary.Pojemnosc, 1900);
    EXPECT_EQ(stary.Moc, 85);
    EXPECT_EQ(stary.RokProdukcji, 1999);
    EXPECT_EQ(stary.ModelReduktora, "RedM");
    EXPECT_EQ(stary.Przebieg, 98765);
    EXPECT_TRUE(stary.MarkaReduktora.isEmpty());
}

// A block of only carriage returns, or only zeros, decodes as layout 1 with empty fields. Numbers
// that do not parse fully decode as 0, which includes "1x0", the empty string, "-" and an
// eleven-digit value.
TEST(InformacjeSamochodu, EdgeBlocks) {
    const TInformacjeSamochod tylkoVin = DekodujInformacjeSamochodu(Tekst("WVWZZZ\r", true));
    EXPECT_EQ(tylkoVin.Vin, "WVWZZZ");
    EXPECT_TRUE(tylkoVin.Marka.isEmpty());

    const TInformacjeSamochod cr = DekodujInformacjeSamochodu(Bajty(256, 0x0D));
    EXPECT_EQ(cr.Uklad, 1);
    EXPECT_TRUE(cr.Vin.isEmpty());
    EXPECT_EQ(cr.Przebieg, 0);

    const TInformacjeSamochod zera = DekodujInformacjeSamochodu(Bajty(256, 0));
    EXPECT_EQ(zera.Uklad, 1);
    EXPECT_TRUE(zera.Vin.isEmpty());

    const TInformacjeSamochod liczby =
        DekodujInformacjeSamochodu(Tekst("V\rM\rM\rE\r1x0\r\r-\r99999999999\rR\r", true));
    EXPECT_EQ(liczby.Moc, 0);
    EXPECT_EQ(liczby.Pojemnosc, 0);
    EXPECT_EQ(liczby.RokProdukcji, 0);
    EXPECT_EQ(liczby.Przebieg, 0);

    // No zero byte at all: the text ends with the block.
    const TInformacjeSamochod pelny = DekodujInformacjeSamochodu(Bajty(256, 'A'));
    // A block with no marker, no carriage return and no zero byte puts all 256 bytes into the VIN.
    EXPECT_EQ(pelny.Vin.size(), 256);
}

TEST(InformacjeSamochodu, WriterRoundTripAndLimits) {
    TInformacjeSamochod info;
    info.Vin = "VF1ABC";
    info.Marka = "Marka";
    info.Model = "Model\rX"; // a carriage return would shift every later field
    info.KodSilnika = "K9K";
    info.Moc = 66;
    info.Pojemnosc = 1461;
    info.RokProdukcji = 2010;
    info.Przebieg = 250000;
    info.MarkaReduktora = "Red";
    info.ModelReduktora = "R2";

    TSterownik s;
    // ZapiszInformacjeSamochodu builds the Samochod image and raises the car-information write
    // flag.
    s.ZapiszInformacjeSamochodu(info);
    EXPECT_NE(s.Flaga(Zadanie::ZapisInformacjiSamochodu), 0);
    const auto obraz = s.Obraz(TSterownik::TObraz::Samochod);
    EXPECT_EQ(obraz[0], 0x24);
    EXPECT_EQ(obraz[1], 0x01);
    // Fields are joined by carriage returns, and a carriage return inside a field becomes a space.
    // The last field ends with a zero byte, not a carriage return.
    const QByteArray oczekiwany = "VF1ABC\rMarka\rModel X\rK9K\r66\r1461\r2010\r250000\rRed\rR2";
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(obraz.data()) + 2, oczekiwany.size()), oczekiwany);
    EXPECT_EQ(obraz[2 + static_cast<std::size_t>(oczekiwany.size())], 0); // no trailing carriage return

    s.DekodujInformacjeSamochodu();
    const TInformacjeSamochod z = s.PobierzInformacjeSamochodu();
    EXPECT_EQ(z.Uklad, 2);
    EXPECT_EQ(z.Vin, info.Vin);
    EXPECT_EQ(z.Model, "Model X");
    EXPECT_EQ(z.KodSilnika, info.KodSilnika);
    EXPECT_EQ(z.Moc, info.Moc);
    EXPECT_EQ(z.Pojemnosc, info.Pojemnosc);
    EXPECT_EQ(z.RokProdukcji, info.RokProdukcji);
    EXPECT_EQ(z.Przebieg, info.Przebieg);
    EXPECT_EQ(z.MarkaReduktora, info.MarkaReduktora);
    EXPECT_EQ(z.ModelReduktora, info.ModelReduktora);

    // A 400-character VIN is cut at the block end. Byte 255 is still 'V', and decoding yields 254
    // characters, which is 256 minus the two marker bytes.
    TInformacjeSamochod dlugi;
    dlugi.Vin = QString(400, QLatin1Char('V'));
    dlugi.Marka = QString::fromUtf8("Škoda");
    // Characters whose low byte is a carriage return or zero must not split or cut the text.
    TInformacjeSamochod znaki;
    // U+010D and U+0100 have low bytes 0x0D and 0x00. Both come back as spaces, so they neither
    // split the fields nor end the text.
    znaki.Marka = QString(QChar(0x010D)) + QChar(0x0100) + "x";
    znaki.Model = "M";
    const TInformacjeSamochod zn = DekodujInformacjeSamochodu(ZbudujInformacjeSamochodu(znaki));
    EXPECT_EQ(zn.Marka, "  x");
    EXPECT_EQ(zn.Model, "M");

    const auto b = ZbudujInformacjeSamochodu(dlugi);
    EXPECT_EQ(b[255], 'V'); // cut at the block end
    EXPECT_EQ(DekodujInformacjeSamochodu(b).Vin.size(), 254);
    EXPECT_EQ(ZbudujInformacjeSamochodu(dlugi)[2], 'V');
}

// --- Change history ---

Bajty Historia(std::initializer_list<std::array<std::uint8_t, 32>> rekordy) {
    // Packs 32-byte records one after another and pads with zeros to 512 bytes, which is sixteen
    // record slots.
    Bajty b;
    for (const auto& r : rekordy)
        b.insert(b.end(), r.begin(), r.end());
    b.resize(512, 0);
    return b;
}

TEST(HistoriaZmian, RecordsDecode) {
    using testy::RekordHistorii;
    const Bajty obraz = Historia({
        RekordHistorii(2024, 5, 17, 0x06, 3, {0xAB, 0x00, 0x01, 0xFF, 0x5c}, 7),
        RekordHistorii(2024, 5, 18, 0x00, 0, {0x10}, 255),
        RekordHistorii(2024, 5, 19, 0x81, 4, {0x10}),
        RekordHistorii(0, 5, 19, 0x02, 5, {0x10}),
        RekordHistorii(255, 5, 19, 0x02, 5, {0x10}),
        RekordHistorii(2201, 5, 19, 0x02, 5, {0x10}),
        RekordHistorii(2023, 2, 29, 0x02, 5, {0x10}),
        RekordHistorii(2024, 13, 1, 0x02, 5, {0x10}),
        RekordHistorii(2200, 12, 31, 0x40, 6, {}),
    });
    // Each set bit of the kind byte yields its own entry: 0x06 gives kinds 1 and 2, with the same
    // number, date, code and extra value, and 0x40 gives kind 6. Kind bits 0x00 give no entry.
    // Zero and 0xFF code bytes are skipped, so AB 00 01 FF 5C reads "AB015C". Records with year 0,
    // year 255, a year past 2200, 29 February in a non-leap year, or month 13 are dropped.
    const std::vector<TRekordZmiana> h = DekodujHistorieZmian(obraz);
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0].Rodzaj, 1);
    EXPECT_EQ(h[1].Rodzaj, 2);
    for (int i : {0, 1}) {
        EXPECT_EQ(h[i].Numer, 3);
        EXPECT_EQ(h[i].Data, QDate(2024, 5, 17));
        EXPECT_EQ(h[i].KodKomputera, "AB015C");
        EXPECT_EQ(h[i].WartoscDodatkowa, 7);
    }
    EXPECT_EQ(h[2].Rodzaj, 0);
    EXPECT_EQ(h[2].WartoscDodatkowa, 0);
    EXPECT_EQ(h[3].Rodzaj, 6);
    EXPECT_EQ(h[3].Data, QDate(2200, 12, 31));
}

// Bity is 1 shifted left by the kind, so kind 3 gives 0x08. Another kind recorded today by the
// same workstation, compared without case, is merged into that record: 0x08 | 0x20 = 0x28 under
// number 4. Another workstation or another day gets the next number. Number 15 rolls over to 1. An
// empty list with kind 0 plans number 0 with source 92. Records with kind 0 and number 0 are
// passed over, so bits 0x02 | 0x04 | 0x40 = 0x46 land on number 2. Kind 7 plans nothing.
TEST(HistoriaZmian, PlanMergesTodaysRecordOfThisWorkstation) {
    const QDate dzis(2024, 6, 1);
    const QString kod = "ab12";
    const auto wpis = [](int numer, int rodzaj, QDate d, QString k) {
        TRekordZmiana z;
        z.Numer = numer;
        z.Rodzaj = rodzaj;
        z.Data = d;
        z.KodKomputera = k;
        return z;
    };
    struct Przypadek {
        const char* opis;
        std::vector<TRekordZmiana> historia;
        int rodzaj;
        std::optional<TPlanZmiany> plan;
    };
    const std::vector<Przypadek> przypadki = {
        {"same kind today: nothing", {wpis(4, 3, dzis, "AB12")}, 3, std::nullopt},
        {"other kind today: merged", {wpis(4, 3, dzis, "AB12")}, 5, TPlanZmiany{4, 0x28, 0x80}},
        {"other workstation: new record", {wpis(4, 3, dzis, "CD34")}, 3, TPlanZmiany{5, 0x08, 0x80}},
        {"other day: new record", {wpis(4, 3, dzis.addDays(-1), "AB12")}, 3, TPlanZmiany{5, 0x08, 0x80}},
        {"rotation after 15", {wpis(15, 2, dzis.addDays(-1), "AB12")}, 1, TPlanZmiany{1, 0x02, 0x80}},
        {"empty list, no kind", {}, 0, TPlanZmiany{0, 0, 92}},
        {"empty list, kind 4", {}, 4, TPlanZmiany{1, 0x10, 0x80}},
        {"record without kind and number passed over",
         {wpis(0, 0, dzis, "AB12"), wpis(2, 1, dzis, "AB12"), wpis(2, 2, dzis, "AB12")},
         6,
         TPlanZmiany{2, 0x46, 0x80}},
        {"kind out of range", {}, 7, std::nullopt},
    };
    for (const Przypadek& p : przypadki) {
        const std::optional<TPlanZmiany> w = ZaplanujZmiane(p.historia, p.rodzaj, dzis, kod);
        ASSERT_EQ(w.has_value(), p.plan.has_value()) << p.opis;
        if (!w) continue;
        EXPECT_EQ(w->Numer, p.plan->Numer) << p.opis;
        EXPECT_EQ(w->Bity, p.plan->Bity) << p.opis;
        EXPECT_EQ(w->Zrodlo, p.plan->Zrodlo) << p.opis;
    }
}

TEST(HistoriaZmian, RecordBytesAndChecksum) {
    const QString kod = "0123456789abcdefZZ" + QString(40, QLatin1Char('F'));
    // Record layout: year low byte then high byte, month, day, kind bits, number, source, and a
    // zero byte. The workstation code follows as hexadecimal pairs at bytes 8 to 29, where a pair
    // that is not hexadecimal gives 0. All bytes, including the checksum, sum to a multiple of
    // 256.
    const auto r = ZbudujRekordZmiany(TPlanZmiany{9, 0x28, 0x80}, QDate(2024, 6, 1), kod);
    EXPECT_EQ(r[0], 2024 & 0xFF);
    EXPECT_EQ(r[1], 2024 >> 8);
    EXPECT_EQ(r[2], 6);
    EXPECT_EQ(r[3], 1);
    EXPECT_EQ(r[4], 0x28);
    EXPECT_EQ(r[5], 9);
    EXPECT_EQ(r[6], 0x80);
    EXPECT_EQ(r[7], 0);
    EXPECT_EQ(r[8], 0x01);
    EXPECT_EQ(r[15], 0xEF);
    EXPECT_EQ(r[16], 0); // "ZZ" is not hexadecimal
    EXPECT_EQ(r[29], 0xFF);
    EXPECT_EQ(r[30], 0); // the code never reaches the further value
    unsigned suma = 0;
    for (std::uint8_t c : r)
        suma += c;
    EXPECT_EQ(suma & 0xFF, 0u);
}

// History holds one record from today with kind bit 0x08, number 15 and this workstation's code.
// Adding kind 3 again asks for nothing. Adding kind 1 merges into record 15, so the write goes to
// offset 15 × 32 = 480 and the record decodes as kinds 1 and 3.
TEST(HistoriaZmian, MemberWritesRecordAndRequest) {
    TSterownik s;
    s.UstawKodStanowiska("A1B2C3");
    const QDate dzis = QDate::currentDate();
    s.WczytajObraz(TSterownik::TObraz::Historia,
                   Historia({testy::RekordHistorii(dzis, 0x08, 15, {0xA1, 0xB2, 0xC3})}));
    s.DekodujHistorieZmian();
    ASSERT_EQ(s.PobierzHistorieZmian().size(), 1u);

    s.DodajZmiane(3);
    EXPECT_EQ(s.Flaga(Zadanie::ZapisRekorduZmiany), 0);

    s.DodajZmiane(1);
    EXPECT_NE(s.Flaga(Zadanie::ZapisRekorduZmiany), 0);
    EXPECT_EQ(s.PrzesuniecieZapisuZmiany(), 15 * 32);
    const auto r = s.Obraz(TSterownik::TObraz::RekordZmiany);
    const std::vector<TRekordZmiana> z = DekodujHistorieZmian(r);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].Rodzaj, 1);
    EXPECT_EQ(z[1].Rodzaj, 3);
    EXPECT_EQ(z[0].KodKomputera, "A1B2C3");
    EXPECT_EQ(z[0].Data, dzis);
    EXPECT_EQ(s.PobierzKodZrodlaZmiany(), 92);
}

// --- Errors ---

TEST(Bledy, ListsByStateAndCounter) {
    // Byte 2 is the counter base b = 10. Bytes 3 onward are active-bit masks, and 255 in byte 4
    // marks errors 8 to 14 absent together with their counters. A counter of 255 reads as 0. Error
    // 19 takes one bit per cylinder in byte 6, so 0x41 means cylinders 1 and 7. Per-cylinder
    // stored counters for errors 19 and 21 start at b + 28 and b + 44.
    Bajty obraz(128, 0);
    const std::size_t b = 10;
    obraz[2] = b;
    obraz[3] = 0x01; // error 0 active
    obraz[b + 4 + 0] = 2;
    obraz[b + 4 + 5] = 200; // error 5 stored, state 1
    obraz[b + 4 + 6] = 255; // reads as 0
    obraz[4] = 255;         // group 8..14 absent
    obraz[b + 4 + 9] = 3;   // ignored with its group
    obraz[5] = 0x08;        // error 18 active
    obraz[b + 5 + 18] = 4;
    obraz[6] = 0x41;       // error 19, cylinders 1 and 7
    obraz[b + 28 + 1] = 1; // error 19 cylinder 2 stored
    obraz[b + 44 + 3] = 9; // error 21 cylinder 4 stored

    const TListyBledow l = DekodujBledy(obraz, 4);
    struct B {
        int numer, cylinder, stan, licznik, grupa, klasa;
    };
    const auto sprawdz = [](const std::vector<TBladSterownika>& lista, std::vector<B> oczekiwane) {
        ASSERT_EQ(lista.size(), oczekiwane.size());
        for (std::size_t i = 0; i < lista.size(); ++i) {
            EXPECT_EQ(lista[i].Numer, oczekiwane[i].numer) << i;
            EXPECT_EQ(lista[i].Cylinder, oczekiwane[i].cylinder) << i;
            EXPECT_EQ(lista[i].StanListy, oczekiwane[i].stan) << i;
            EXPECT_EQ(lista[i].Licznik, oczekiwane[i].licznik) << i;
            EXPECT_EQ(lista[i].Grupa, oczekiwane[i].grupa) << i;
            EXPECT_EQ(lista[i].Klasa, oczekiwane[i].klasa) << i;
        }
    };
    // Each row is number, cylinder, list state, counter, group, class. An active error that also
    // has a counter appears in both lists; error 0, for example, is stored with state 2.
    sprawdz(l.Biezace, {{0, 0, 0, 2, 1, 0}, {18, 0, 0, 4, 3, 0}, {19, 1, 0, 0, 4, 0}});
    sprawdz(l.Zapamietane, {{0, 0, 2, 2, 1, 0},
                            {5, 0, 1, 200, 0, 1},
                            {18, 0, 1, 4, 3, 0},
                            {19, 2, 2, 1, 4, 0},
                            {21, 4, 1, 9, 4, 1}});

    // Cylinder 7 exists only on a controller with more channels.
    EXPECT_EQ(DekodujBledy(obraz, 8).Biezace.size(), 4u);
}

// With base 250 past the 128-byte block no counters are read, so nothing is stored even though
// every other byte is 0x11. DodajBlad then adds an active error only to the current list.
TEST(Bledy, BaseOffsetBeyondTheBlockReadsNoCounters) {
    Bajty obraz(128, 0x11);
    obraz[2] = 250;
    obraz[3] = 0;
    obraz[4] = 0;
    obraz[5] = 0;
    obraz[6] = obraz[7] = obraz[8] = 0;
    const TListyBledow l = DekodujBledy(obraz, 8);
    EXPECT_TRUE(l.Biezace.empty());
    EXPECT_TRUE(l.Zapamietane.empty());

    TSterownik s;
    s.WczytajObraz(TSterownik::TObraz::Bledy, obraz);
    s.DekodujBledy();
    EXPECT_TRUE(s.PobierzBledyZapamietane().empty());
    TBladSterownika e;
    e.Numer = 3;
    e.Aktywny = 1;
    e.Licznik = 0;
    s.DodajBlad(e);
    EXPECT_EQ(s.PobierzBledyBiezace().size(), 1u);
    EXPECT_TRUE(s.PobierzBledyZapamietane().empty());
}

// --- Freeze frames ---

TEST(RamkiZamrozone, RecordsWithACodeDecode) {
    // Freeze frames are 64-byte records, thirty-two of them in 2048 bytes. Records with code 0 or
    // 24 are dropped, and codes 5 and 23 come back as 33 and 51. The year is read high byte first,
    // 0x07E8 = 2024. The expectations give the scales: rpm 80 × 10 = 800, pressures 100 × 0.01 =
    // 1.0 and 150 × 0.01 = 1.5, lambdas 25 × 0.02 = 0.5, and temperatures are the byte minus 128,
    // so 168 gives 40.
    Bajty obraz(2048, 0);
    const auto rekord = [&](std::size_t r, std::uint8_t kod) {
        std::uint8_t* p = &obraz[r * 64];
        p[0] = kod;
        p[2] = 0x07;
        p[3] = 0xE8; // 2024
        p[4] = 3;
        p[5] = 4;
        p[6] = 0x00;
        p[7] = 80;
        p[8] = 100;
        p[9] = 150;
        p[10] = 25;
        p[11] = 50;
        p[12] = 168;
        p[13] = 100;
        p[14] = 42;
        p[32] = 0xE8; // 1000 x 0.004
        p[33] = 0x03;
        p[34] = 50; // 50 x 0.1
        p[62] = 10;
    };
    rekord(0, 5);
    rekord(1, 0);
    rekord(2, 24);
    rekord(31, 23);
    const std::vector<TRamkaZamrozona> l = DekodujRamkiZamrozone(obraz);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].KodBledu, 33);
    EXPECT_EQ(l[1].KodBledu, 51);
    const TRamkaZamrozona& f = l[0];
    EXPECT_EQ(f.Data, "2024-03-04");
    EXPECT_DOUBLE_EQ(f.Obroty, 800);
    EXPECT_DOUBLE_EQ(f.CisnienieKolektora, 1.0);
    EXPECT_DOUBLE_EQ(f.CisnienieGazu, 1.5);
    EXPECT_DOUBLE_EQ(f.Lambda1, 0.5);
    EXPECT_DOUBLE_EQ(f.Lambda2, 1.0);
    EXPECT_EQ(f.TemperaturaReduktora, 40);
    EXPECT_EQ(f.TemperaturaGazu, -28);
    EXPECT_EQ(f.Obciazenie, 42);
    EXPECT_DOUBLE_EQ(f.CzasyWtrysku[0], 4.0);
    EXPECT_DOUBLE_EQ(f.CzasyWtrysku[1], 5.0);
    EXPECT_DOUBLE_EQ(f.CzasyWtrysku[15], 1.0);
}

// --- OBD trouble codes ---

TEST(BledyObd, CodeTexts) {
    struct Przypadek {
        std::uint8_t a, b;
        const char* tekst;
    };
    // The top two bits of the first byte choose the letter: 00 gives P, 01 C, 10 B, 11 U. The
    // remaining six bits and the second byte become hexadecimal digits, so 0x3F 0xAB gives "P3FAB"
    // and 0xFF 0xFF gives "U3FFF".
    const Przypadek przypadki[] = {{0x01, 0x23, "P0123"}, {0xC1, 0x00, "U0100"}, {0x41, 0x23, "C0123"},
                                   {0x81, 0x23, "B0123"}, {0x3F, 0xAB, "P3FAB"}, {0xFF, 0xFF, "U3FFF"}};
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(TekstKoduObd(p.a, p.b), p.tekst);
}

TEST(BledyObd, GroupsPairsAndWholeGroupsOnly) {
    // Groups are seven bytes: a lead byte and three code pairs. A 00 00 pair ends its group, and a
    // cut group at the end is ignored. In the second call a lead byte of 0 ends the whole list
    // before any code is read.
    const Bajty dane = {
        1, 0x01, 0x23, 0xC1, 0x00, 0x00, 0x00, // two codes, then an ending pair
        1, 0x00, 0x00, 0x41, 0x23, 0x00, 0x00, // ending pair first: nothing
        1, 0x81, 0x23, 0x81, 0x24, 0x81, 0x25, // three codes
        1, 0x02, 0x22,                         // a cut group
    };
    std::vector<TBladObd> l;
    DekodujBledyObd(47, dane, l);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].Kod, "P0123");
    EXPECT_EQ(l[1].Kod, "U0100");
    EXPECT_EQ(l[4].Kod, "B0125");
    EXPECT_EQ(l[0].Rodzaj, 47);

    std::vector<TBladObd> koniec;
    DekodujBledyObd(48, Bajty{0, 0x01, 0x23, 0, 0, 0, 0, 1, 0x01, 0x23, 0, 0, 0, 0}, koniec);
    EXPECT_TRUE(koniec.empty());
}

TEST(BledyObd, ShorterReplyDoesNotBringBackOldCodes) {
    TSterownik s;
    // Replies are appended to the list: 2 codes, then 1, gives 3. The shorter reply overwrites the
    // image, so byte 8, which held the first reply's second code, now reads 0.
    s.PrzyjmijBledyObd(47, Bajty{1, 0x01, 0x23, 0, 0, 0, 0, 1, 0x01, 0x24, 0, 0, 0, 0});
    s.PrzyjmijBledyObd(47, Bajty{1, 0x01, 0x25, 0, 0, 0, 0});
    ASSERT_EQ(s.PobierzBledyObd().size(), 3u);
    EXPECT_EQ(s.PobierzBledyObd()[2].Kod, "P0125");
    EXPECT_EQ(s.Obraz(TSterownik::TObraz::ObdBiezace)[8], 0);
    s.PrzyjmijBledyObd(50, Bajty{1, 0x01, 0x25, 0, 0, 0, 0}); // no image for this kind
    EXPECT_EQ(s.PobierzBledyObd().size(), 3u);
    // From 300 bytes of 0x01, only thirty-six groups of three codes are taken.
    s.PrzyjmijBledyObd(49, Bajty(300, 1));
    EXPECT_EQ(s.PobierzBledyObd().size(), 3u + 36u * 3u);
}

// --- Active controller events ---

TEST(Zdarzenia, StatusCodeTable) {
    struct Przypadek {
        int kod, argument;
        std::vector<int> zdarzenia;
    };
    // Each row maps a status code and argument to event numbers. Code 1 raises events 1 to 3 for
    // bits 0 to 2. Code 20 raises events 10 to 16 for bits 0 to 6 and nothing for bit 7. Code 253
    // with argument n raises 28 + n for n from 1 to 23. Unknown codes raise nothing.
    const std::vector<Przypadek> przypadki = {
        {1, 0x07, {1, 2, 3}},  {1, 0xF8, {}},
        {10, 0x21, {4, 9}},    {20, 0x7F, {10, 11, 12, 13, 14, 15, 16}},
        {20, 0x80, {}},        {21, 0, {17}},
        {30, 0xFF, {18}},      {32, 0, {54}},
        {131, 0x41, {19, 25}}, {157, 0x02, {20}},
        {253, 1, {29}},        {253, 23, {51}},
        {253, 24, {}},         {253, 0, {}},
        {250, 0xFF, {}},       {255, 0xFF, {}},
    };
    for (const Przypadek& p : przypadki) {
        std::vector<int> kody;
        for (const TZdarzenia& z : DekodujZdarzenia(p.kod, p.argument))
            kody.push_back(z.Kod);
        EXPECT_EQ(kody, p.zdarzenia) << p.kod << "/" << p.argument;
    }
}

// --- Code-description dictionary ---

TEST(OpisyKodow, ParseAndMissingResource) {
    // Each line is "code;text" with both sides trimmed. Blank lines, lines with an empty code and
    // lines without a semicolon are skipped. A repeated code keeps the later text.
    const auto s =
        ParsujOpisyKodow("  P0123 ; Throttle sensor high \n\n;no code\r\nP0123;Replaced\nU0100;Lost\nX\n");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s.at("P0123"), "Replaced");
    EXPECT_EQ(s.at("U0100"), "Lost");

    TSterownik st;
    // After loading description sets 1 and 2, lookups here give empty text.
    st.WczytajOpisyKodow(1);
    EXPECT_TRUE(st.PobierzOpisKodu("P0123").isEmpty());
    st.WczytajOpisyKodow(2);
    EXPECT_TRUE(st.PobierzOpisKodu("").isEmpty());
}

} // namespace
