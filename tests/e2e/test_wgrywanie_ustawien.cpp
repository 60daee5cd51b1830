// Upload of chosen groups of a settings file into a running controller: the
// simulator's memory must end up holding the file's data.
#include "ArchiwumUstawien.h"
#include "E2e.h"
#include "InterakcjaTestowa.h"
#include "ZipArchive.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

namespace A = ArchiwumUstawien;
using symulator::KonfiguracjaSymulatora;

constexpr int Wiersze = 20, Kolumny = 25; // the controller's 20 × 25 rpm-correction cells

struct Grupy {
    const char* nazwa;
    TWyborOdczytuUstawien wybor;
    int kroki;
};
void PrintTo(const Grupy& g, std::ostream* os) {
    *os << g.nazwa << ", upload steps: " << g.kroki;
}

TWyborOdczytuUstawien Wybor(bool nastawy, bool mb, bool mg, bool obroty, bool tRed, bool tGaz, bool cisGaz) {
    TWyborOdczytuUstawien w;
    w.Tryb = 1;
    w.Nastawy = nastawy;
    w.MapaBenzyny = mb;
    w.MapaGazu = mg;
    w.KorektaObrotow = obroty;
    w.KorektaTempReduktora = tRed;
    w.KorektaTempGazu = tGaz;
    w.KorektaCisnieniaGazu = cisGaz;
    return w;
}

// Builds n bytes of a pattern shifted by ziarno, with values from 50 to 149. For example, seed 1
// gives 51, 58, 65 for i = 0, 1, 2. The three seeds used give the petrol map, gas map and rpm
// correction different contents, so a map written to the wrong place fails the comparison.
QByteArray Wzor(int n, int ziarno) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(50 + (i * 7 + ziarno) % 100);
    return b;
}

// Compares only the used cells, at a row stride of 32 bytes: row 1, column 0 is index 32. The
// padding bytes after column 25 and the rows past 20 are ignored. Both sides are compared as
// unsigned bytes, so pattern values above 127 still match.
bool KomorkiRowne(const symulator::Mapa& m, const QByteArray& blok) {
    for (int r = 0; r < Wiersze; ++r)
        for (int c = 0; c < Kolumny; ++c)
            if (m[static_cast<std::size_t>(r * 32 + c)] != static_cast<std::uint8_t>(blok[r * 32 + c]))
                return false;
    return true;
}

// The file: the controller's own settings with a few changed, distinct maps.
QString ZapiszPlikWgrywania(TSterownik& s, const QTemporaryDir& katalog, std::array<QByteArray, 18>& bloki) {
    // The layout-2 block order is walked twice. The first pass gives every listed block a zeroed
    // buffer of its size, so the concatenated set has the length the layout expects even for
    // blocks the test never fills.
    const A::TOpis& opis = s.OpisUkladuArchiwum(2);
    for (const A::TBlok& b : A::KolejnoscBlokow(A::TUklad::Wersja2, opis))
        bloki[static_cast<std::size_t>(b.Numer)] = QByteArray(b.Rozmiar, '\0');
    // The settings block starts as a copy of the controller's current 256-byte image. Only bytes
    // 34 and 38 then differ, and those are the bytes checked after the upload.
    bloki[3] = QByteArray(reinterpret_cast<const char*>(s.ObrazNastaw().data()), 256);
    bloki[3][34] = 9;
    bloki[3][38] = 21;
    // Blocks 4, 5 and 9 are what the checks below treat as the petrol map, the gas map and the rpm
    // correction.
    bloki[4] = Wzor(1024, 1);
    bloki[5] = Wzor(1024, 2);
    bloki[9] = Wzor(1024, 3);
    QByteArray set;
    for (const A::TBlok& b : A::KolejnoscBlokow(A::TUklad::Wersja2, opis))
        set += bloki[static_cast<std::size_t>(b.Numer)];
    const QString plik = katalog.filePath("upload.dSet");
    // Truncate replaces any earlier file. Both entries are written with the archive password. Any
    // failure to open, write or commit returns an empty path, which every caller asserts against.
    auto zip = platform::ZipArchive::openFile(plik, platform::ZipArchive::Mode::Truncate);
    if (!zip || !zip->write("header", A::ZbudujNaglowek(2), TSterownik::ZbudujHasloArchiwum()) ||
        !zip->write("set", set, TSterownik::ZbudujHasloArchiwum()) || !zip->commit())
        return QString();
    return plik;
}

class WgrywanieUstawien : public ::testing::TestWithParam<Grupy> {};

TEST_P(WgrywanieUstawien, ChosenGroupsReachTheController) {
    const Grupy& g = GetParam();
    KonfiguracjaSymulatora konf;
    konf.Wiersze = Wiersze;
    konf.Kolumny = Kolumny;
    StanowiskoE2e st(konf);
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    TInterakcjaTestowa u;
    // The test interaction is installed before connecting. OdczytajUstawienia later takes its file
    // path and group choice from it.
    st.S.UstawInterakcje(&u);
    // The map chart's rebuild of a correction lookup, kind by kind.
    st.S.UstawObslugeWykresu3D([&st](int rodzaj) {
        // The handler writes through the const image, filling all 256 bytes with kind × 10 + i %
        // 7. For kind 1 that is 10 at byte 0 and 10 + 255 % 7 = 13 at byte 255. The page checks
        // below expect k × 10, so they rely on each page's kind equalling its index k.
        auto* tablica = const_cast<std::uint8_t*>(st.S.ObrazKorekty().data());
        for (int i = 0; i < 256; ++i)
            tablica[i] = static_cast<std::uint8_t>(rodzaj * 10 + i % 7);
    });
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    // The snapshot is taken after connecting and before the upload. It is the baseline that
    // unchosen groups must still match.
    const auto przed = st.Sim.Pamiec();

    QTemporaryDir katalog;
    std::array<QByteArray, 18> bloki;
    const QString plik = ZapiszPlikWgrywania(st.S, katalog, bloki);
    ASSERT_FALSE(plik.isEmpty());

    u.PlikDoOdczytu = plik;
    u.Wybor = g.wybor;
    // Right after this call the upload is active and its step count is already known. Progress
    // then happens asynchronously.
    st.S.OdczytajUstawienia();
    EXPECT_TRUE(u.TrybAktywny);
    ASSERT_TRUE(st.S.CzyWgrywanieUstawien());
    // The expected counts of 1, 3 and 6 fit the settings taking two steps and each map or
    // correction one. The map test's 2 + 1 + 1 + 1 = 5 and its wait for step 2 with settings alone
    // agree with this.
    EXPECT_EQ(st.S.PobierzLiczbeKrokowWgrywania(), g.kroki);
    EXPECT_EQ(st.Ile(TZdarzenie::WgrywanieUstawien), 1);
    EXPECT_EQ(st.Ile(TZdarzenie::Rozlaczono), 0); // an upload never disconnects
    ASSERT_TRUE(st.CzekajAz([&] { return st.S.PobierzKrokWgrywania() >= g.kroki; }))
        << st.S.PobierzKrokWgrywania() << " of " << g.kroki;
    // The extra 300 ms would let a surplus step show up in the step number or in the count of step
    // events.
    st.Czekaj(300);
    EXPECT_EQ(st.S.PobierzKrokWgrywania(), g.kroki);
    EXPECT_EQ(st.Ile(TZdarzenie::KrokWgrywaniaUstawien), g.kroki);

    const auto po = st.Sim.Pamiec();
    const TWyborOdczytuUstawien& w = g.wybor;
    // Each map is checked in both directions: equal to the file when chosen, not equal when not
    // chosen. This relies on the simulator's starting contents differing from the patterns.
    EXPECT_EQ(KomorkiRowne(po.MapaBenzyny, bloki[4]), w.MapaBenzyny);
    EXPECT_EQ(KomorkiRowne(po.MapaGazu, bloki[5]), w.MapaGazu);
    EXPECT_EQ(KomorkiRowne(po.KorektaObrotow, bloki[9]), w.KorektaObrotow);
    if (w.Nastawy) {
        EXPECT_EQ(po.Nastawy[34], 9);
        EXPECT_EQ(po.Nastawy[38], 21);
        // The simulator's multiplier must equal the program's multiplier map image, cut to the
        // simulator's length.
        EXPECT_EQ(po.Mnoznik,
                  std::vector<std::uint8_t>(st.S.ObrazMapyMnoznika().begin(),
                                            st.S.ObrazMapyMnoznika().begin() + po.Mnoznik.size()));
    } else {
        EXPECT_EQ(po.Nastawy, przed.Nastawy);
    }
    // Correction pages 0x90..0x92: gas pressure, reducer temperature, gas temperature.
    const bool korekty[3] = {w.KorektaCisnieniaGazu, w.KorektaTempReduktora, w.KorektaTempGazu};
    for (int k = 0; k < 3; ++k) {
        const auto& strona = po.Korekty[static_cast<std::size_t>(k)];
        if (korekty[k]) {
            EXPECT_EQ(strona[0], k * 10) << k;
            EXPECT_EQ(strona[255], k * 10 + 255 % 7) << k;
        } else {
            EXPECT_EQ(strona, przed.Korekty[static_cast<std::size_t>(k)]) << k;
        }
    }

    // The end of the upload reads everything back.
    const int polaczenia = st.Ile(TZdarzenie::DaneBiezace);
    st.S.ZakonczWgrywanieUstawien();
    EXPECT_FALSE(st.S.CzyWgrywanieUstawien());
    EXPECT_EQ(st.S.PobierzKrokWgrywania(), 0);
    EXPECT_EQ(st.S.PobierzLiczbeKrokowWgrywania(), 0);
    ASSERT_TRUE(st.CzekajAz(
        [&] { return !st.S.ProceduraPolaczeniaTrwa() && st.Ile(TZdarzenie::DaneBiezace) > polaczenia; }));
    // Byte 37 of the program's petrol map now comes from reading the controller back, and it
    // equals the file's value.
    if (w.MapaBenzyny) {
        EXPECT_EQ(st.S.ObrazMapyBenzyny()[37], static_cast<std::uint8_t>(bloki[4][37]));
    }
}

// Each case is named after its nazwa string, which gtest uses in the test's name.
INSTANTIATE_TEST_SUITE_P(
    Grupy, WgrywanieUstawien,
    ::testing::Values(Grupy{"PetrolMapOnly", Wybor(false, true, false, false, false, false, false), 1},
                      Grupy{"SettingsAndGasMap", Wybor(true, false, true, false, false, false, false), 3},
                      Grupy{"SettingsRpmAndCorrections", Wybor(true, false, false, true, true, true, true),
                            6}),
    [](const ::testing::TestParamInfo<Grupy>& i) { return std::string(i.param.nazwa); });

// The upload sized by the identified controller's maps: every cell of the rpm
// correction written, whatever the map's shape, or, for maps no frame can carry,
// a plain refusal before anything goes out.
struct RozmiarMapy {
    int wiersze, kolumny;
    // Worked through for the four cases: 20×25+4 = 504, 22×23+4 = 510 and 20×23+4 = 464 fit, while
    // 22×25+4 = 554 does not.
    bool miesciSie; // rows x columns + 4 (the rpm correction's header) within 511 bytes
};
void PrintTo(const RozmiarMapy& r, std::ostream* os) {
    *os << r.wiersze << "x" << r.kolumny;
}

// Flattens the used cells row by row, skipping each row's padding past kolumny. For example, 22×23
// gives 506 bytes. The span must hold at least (wiersze−1)×32 + kolumny bytes.
std::vector<std::uint8_t> Komorki(std::span<const std::uint8_t> mapa, int wiersze, int kolumny) {
    std::vector<std::uint8_t> v;
    for (int w = 0; w < wiersze; ++w)
        v.insert(v.end(), mapa.begin() + w * 32, mapa.begin() + w * 32 + kolumny);
    return v;
}
std::vector<std::uint8_t> Komorki(const QByteArray& blok, int wiersze, int kolumny) {
    return Komorki(std::span(reinterpret_cast<const std::uint8_t*>(blok.constData()),
                             static_cast<std::size_t>(blok.size())),
                   wiersze, kolumny);
}

class WgrywanieWgMapy : public ::testing::TestWithParam<RozmiarMapy> {};

TEST_P(WgrywanieWgMapy, WritesEveryCellOrRefusesBeforeSending) {
    const RozmiarMapy& r = GetParam();
    KonfiguracjaSymulatora konf;
    konf.Wiersze = r.wiersze;
    konf.Kolumny = r.kolumny;
    // Popraw may adjust the configuration. The assertion below makes sure the cell count stays as
    // asked, so each case still tests its own size.
    konf.Popraw();
    ASSERT_EQ(konf.Wiersze * konf.Kolumny, r.wiersze * r.kolumny);
    StanowiskoE2e st(konf);
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    TInterakcjaTestowa u;
    st.S.UstawInterakcje(&u);
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    // The program must have learned the map shape from the controller during connection, because
    // the upload is sized from it.
    ASSERT_EQ(st.S.PobierzInformacjeSterownik().WierszeMapy, r.wiersze);
    ASSERT_EQ(st.S.PobierzInformacjeSterownik().KolumnyMapy, r.kolumny);
    // The maps are read whole, a map larger than one write included.
    EXPECT_EQ(Komorki(st.S.ObrazKorektyObrotow(), r.wiersze, r.kolumny),
              Komorki(st.Sim.Pamiec().KorektaObrotow, r.wiersze, r.kolumny));

    QTemporaryDir katalog;
    std::array<QByteArray, 18> bloki;
    const QString plik = ZapiszPlikWgrywania(st.S, katalog, bloki);
    ASSERT_FALSE(plik.isEmpty());
    // The baseline is taken after the file is written. The counters are zeroed so only requests
    // from this upload are counted.
    const auto przed = st.Sim.Pamiec();
    st.Sim.KasujLiczniki();
    u.PlikDoOdczytu = plik;
    // The choice is the settings and the three maps, with no corrections.
    u.Wybor = Wybor(true, true, true, true, false, false, false);
    st.S.OdczytajUstawienia();

    // The refusal is expected to raise MapyZaDuzeDoZapisu once, start no upload, report no
    // progress and load no file. The 500 ms wait gives any stray request time to be counted before
    // the simulator's counters are checked for keys with high byte 0x04.
    if (!r.miesciSie) {
        EXPECT_EQ(st.Ile(TZdarzenie::MapyZaDuzeDoZapisu), 1);
        EXPECT_FALSE(st.S.CzyWgrywanieUstawien());
        EXPECT_EQ(st.Ile(TZdarzenie::WgrywanieUstawien), 0)
            << "no progress for an upload that cannot be made";
        EXPECT_EQ(st.Ile(TZdarzenie::PlikWczytany), 0);
        st.Czekaj(500);
        // Nothing went out: not the settings either, which alone would fit.
        for (const auto& [klucz, ile] : st.Sim.Liczniki())
            EXPECT_NE(klucz >> 8, 0x04) << std::hex << klucz << " sent " << std::dec << ile << " times";
        const auto po = st.Sim.Pamiec();
        EXPECT_EQ(po.Nastawy, przed.Nastawy);
        EXPECT_EQ(po.MapaBenzyny, przed.MapaBenzyny);
        EXPECT_EQ(po.KorektaObrotow, przed.KorektaObrotow);
        EXPECT_EQ(st.Ile(TZdarzenie::KrokWgrywaniaUstawien), 0);
        EXPECT_EQ(st.Ile(TZdarzenie::WgrywanieNiedokonczone), 0);
        // The controller's other writes still go: the settings alone.
        u.Wybor = Wybor(true, false, false, false, false, false, false);
        st.S.OdczytajUstawienia();
        ASSERT_TRUE(st.S.CzyWgrywanieUstawien());
        ASSERT_TRUE(st.CzekajAz([&] { return st.S.PobierzKrokWgrywania() == 2; }));
        EXPECT_EQ(st.Sim.Pamiec().Nastawy[34], 9);
        EXPECT_EQ(st.Ile(TZdarzenie::MapyZaDuzeDoZapisu), 1);
        return;
    }

    ASSERT_TRUE(st.S.CzyWgrywanieUstawien());
    const int kroki = st.S.PobierzLiczbeKrokowWgrywania();
    EXPECT_EQ(kroki, 5);
    // The wait also ends on the failure event, so a broken upload fails here at once instead of
    // waiting out the timeout.
    ASSERT_TRUE(st.CzekajAz([&] {
        return st.S.PobierzKrokWgrywania() == kroki || st.Ile(TZdarzenie::WgrywanieNiedokonczone) > 0;
    })) << st.S.PobierzKrokWgrywania()
        << " of " << kroki;
    ASSERT_EQ(st.Ile(TZdarzenie::WgrywanieNiedokonczone), 0);
    EXPECT_EQ(st.Ile(TZdarzenie::KrokWgrywaniaUstawien), kroki);
    EXPECT_EQ(st.Ile(TZdarzenie::MapyZaDuzeDoZapisu), 0);
    const auto po = st.Sim.Pamiec();
    // Only cells inside the map's shape are compared. The padding may differ.
    EXPECT_EQ(Komorki(po.KorektaObrotow, r.wiersze, r.kolumny), Komorki(bloki[9], r.wiersze, r.kolumny));
    EXPECT_EQ(Komorki(po.MapaBenzyny, r.wiersze, r.kolumny), Komorki(bloki[4], r.wiersze, r.kolumny));
    EXPECT_EQ(Komorki(po.MapaGazu, r.wiersze, r.kolumny), Komorki(bloki[5], r.wiersze, r.kolumny));
    // This request must reach the simulator exactly once during the upload.
    EXPECT_EQ(st.Sim.Licznik(0x04AF), 1);

    // Read back after the end, the program holds what the controller does.
    st.S.ZakonczWgrywanieUstawien();
    // Ending the upload reconnects, and the rpm correction is read again from the controller.
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    EXPECT_EQ(Komorki(st.S.ObrazKorektyObrotow(), r.wiersze, r.kolumny),
              Komorki(st.Sim.Pamiec().KorektaObrotow, r.wiersze, r.kolumny));
}

INSTANTIATE_TEST_SUITE_P(Mapy, WgrywanieWgMapy,
                         ::testing::Values(RozmiarMapy{20, 25, true}, RozmiarMapy{22, 23, true},
                                           RozmiarMapy{20, 23, true}, RozmiarMapy{22, 25, false}),
                         [](const ::testing::TestParamInfo<RozmiarMapy>& i) {
                             // Cases are named by their shape, for example 22x23.
                             return std::to_string(i.param.wiersze) + "x" + std::to_string(i.param.kolumny);
                         });

// An upload that cannot complete ends with WgrywanieNiedokonczone and is never
// announced as done: the line hung up mid-upload, every write unanswered (the
// link resets), or every write answered with a bad frame (the link stays up,
// so only the upload's own count of resends ends it).
struct Przerwanie {
    const char* nazwa;
    symulator::Usterka usterka;
    // razy is handed to UstawUsterke. The hang-up case uses 1, and the two faults the heading says
    // meet every write use −1.
    int razy;
};
void PrintTo(const Przerwanie& p, std::ostream* os) {
    *os << p.nazwa;
}

class WgrywanieNiedokonczone : public ::testing::TestWithParam<Przerwanie> {};

TEST_P(WgrywanieNiedokonczone, EndsWithTheFailureEventAndNoSuccess) {
    const Przerwanie& p = GetParam();
    KonfiguracjaSymulatora konf;
    konf.Wiersze = Wiersze;
    konf.Kolumny = Kolumny;
    StanowiskoE2e st(konf);
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    TInterakcjaTestowa u;
    st.S.UstawInterakcje(&u);
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    QTemporaryDir katalog;
    std::array<QByteArray, 18> bloki;
    const QString plik = ZapiszPlikWgrywania(st.S, katalog, bloki);
    ASSERT_FALSE(plik.isEmpty());

    // The first write is taken; the rest meet the fault.
    int kroki = 0;
    std::vector<int> utracone;
    // The fault is installed on write requests only after the first step event, so the first write
    // is acknowledged and later ones meet the fault. Requests dropped at a link reset are
    // collected for the check below.
    st.ObslugaZdarzenia = [&](TZdarzenie kod, const TDaneZdarzenia& dane) {
        if (kod == TZdarzenie::KrokWgrywaniaUstawien && ++kroki == 1)
            st.Sim.UstawUsterke(symulator::KlasaZadania::Zapis, p.usterka, p.razy);
        if (kod == TZdarzenie::ZapisUtraconyPrzyResecie) utracone.push_back(dane.UtraconeZadanie());
    };
    u.PlikDoOdczytu = plik;
    u.Wybor = Wybor(true, true, true, true, false, false, false);
    st.S.OdczytajUstawienia();
    ASSERT_TRUE(st.S.CzyWgrywanieUstawien());
    const int wszystkie = st.S.PobierzLiczbeKrokowWgrywania();
    // The timeout is longer than elsewhere, since the link reset or the upload's resends must run
    // out first.
    ASSERT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::WgrywanieNiedokonczone) > 0; }, 30000))
        << st.S.PobierzKrokWgrywania() << " of " << wszystkie;
    EXPECT_FALSE(st.S.CzyWgrywanieUstawien());
    EXPECT_EQ(st.S.PobierzLiczbeKrokowWgrywania(), 0);
    EXPECT_EQ(st.Ile(TZdarzenie::WgrywanieNiedokonczone), 1);
    // What did reach the controller is known: the writes acknowledged, the settings first.
    const std::vector<int>& doszly = st.S.PobierzPotwierdzoneZapisyWgrywania();
    EXPECT_EQ(static_cast<int>(doszly.size()), kroki);
    ASSERT_FALSE(doszly.empty());
    EXPECT_EQ(doszly.front(), 0x248F);
    // The failure is told once: the upload's own writes are not reported one by one.
    for (int nr : utracone) {
        EXPECT_TRUE(nr != Zadanie::ZapisMapyBenzyny && nr != Zadanie::ZapisMapyGazu &&
                    nr != Zadanie::ZapisKorektyObrotow && nr != Zadanie::ZapisMnoznika2D)
            << nr;
    }

    // Whatever the link does next, no later write completes the dead upload.
    st.Sim.KasujUsterki();
    const int krokiPrzed = st.Ile(TZdarzenie::KrokWgrywaniaUstawien);
    // With faults cleared, a standalone petrol map write goes out. After 800 ms it must not have
    // added a step to the dead upload or raised a second failure.
    st.S.ZapiszMapeBenzyny();
    st.Czekaj(800);
    EXPECT_EQ(st.Ile(TZdarzenie::KrokWgrywaniaUstawien), krokiPrzed);
    EXPECT_LT(krokiPrzed, wszystkie);
    EXPECT_EQ(st.Ile(TZdarzenie::WgrywanieNiedokonczone), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Usterki, WgrywanieNiedokonczone,
    ::testing::Values(Przerwanie{"LineHungUp", symulator::Usterka::Rozlaczenie, 1},
                      Przerwanie{"WritesUnanswered", symulator::Usterka::Pominiecie, -1},
                      Przerwanie{"WritesAnsweredWithBadChecksum", symulator::Usterka::ZlaSuma, -1}),
    [](const ::testing::TestParamInfo<Przerwanie>& i) { return std::string(i.param.nazwa); });

// Every step acknowledged, the window is telling the user the upload is done
// when the link goes: the upload is over, not "not completed".
TEST(WgrywanieNiedokonczone, DisconnectingAfterTheLastStepReportsNoFailure) {
    StanowiskoE2e st;
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    TInterakcjaTestowa u;
    st.S.UstawInterakcje(&u);
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    QTemporaryDir katalog;
    std::array<QByteArray, 18> bloki;
    u.PlikDoOdczytu = ZapiszPlikWgrywania(st.S, katalog, bloki);
    // A petrol-only upload has one step, so reaching step 1 means it is complete before Rozlacz is
    // called.
    u.Wybor = Wybor(false, true, false, false, false, false, false);
    st.S.OdczytajUstawienia();
    ASSERT_TRUE(st.S.CzyWgrywanieUstawien());
    ASSERT_TRUE(st.CzekajAz([&] { return st.S.PobierzKrokWgrywania() == 1; }));
    st.S.Rozlacz();
    EXPECT_FALSE(st.S.CzyWgrywanieUstawien());
    EXPECT_EQ(st.Ile(TZdarzenie::WgrywanieNiedokonczone), 0);
}

TEST(WgrywanieNiedokonczone, DisconnectingEndsTheUpload) {
    StanowiskoE2e st;
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    TInterakcjaTestowa u;
    st.S.UstawInterakcje(&u);
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    QTemporaryDir katalog;
    std::array<QByteArray, 18> bloki;
    u.PlikDoOdczytu = ZapiszPlikWgrywania(st.S, katalog, bloki);
    // This upload has four steps (settings 2, petrol map 1, gas map 1). Disconnecting straight
    // after starting leaves it unfinished, so exactly one failure event is expected.
    u.Wybor = Wybor(true, true, true, false, false, false, false);
    st.S.OdczytajUstawienia();
    ASSERT_TRUE(st.S.CzyWgrywanieUstawien());
    st.S.Rozlacz();
    EXPECT_FALSE(st.S.CzyWgrywanieUstawien());
    EXPECT_EQ(st.Ile(TZdarzenie::WgrywanieNiedokonczone), 1);
}

} // namespace
