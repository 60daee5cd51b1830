// Firmware images: the list that fits the controller, the checks made before the
// boot loader is requested, and the page-by-page sending, each page taken by any
// acknowledgement of it and never by a late one.
#include "ObrazyFirmware.h"
#include "PtyKontroler.h"
#include "Ramka.h"
#include "TSterownik.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

using ObrazyFirmware::RozmiarCiala;
using ObrazyFirmware::RozmiarNaglowka;

struct Naglowek {
    std::array<int, 4> tozsamosc{0, 3, 4, 3}; // header bytes 17..20
    int numer = 40;                           // byte 21
    QDateTime data{QDate(2025, 1, 20), QTime(10, 0, 0)};
};

QByteArray Obraz(const Naglowek& n, int dlugosc = RozmiarNaglowka + RozmiarCiala) {
    QByteArray b(dlugosc, '\0');
    auto u = [&b](int i, int v) {
        if (i < b.size()) b[i] = static_cast<char>(v);
    };
    for (int i = 0; i < 4; ++i)
        u(17 + i, n.tozsamosc[static_cast<std::size_t>(i)]);
    u(15, 0x15);
    u(16, 0x16);
    u(21, n.numer);
    u(22, n.data.date().year() - 2000);
    u(23, n.data.date().month());
    u(24, n.data.date().day());
    u(25, n.data.time().hour());
    u(26, n.data.time().minute());
    u(27, n.data.time().second());
    for (int i = RozmiarNaglowka; i < dlugosc; ++i)
        u(i, (i * 7 + n.numer) & 0xFF);
    return b;
}

std::vector<std::uint8_t> Identyfikacja(std::array<int, 4> tozsamosc, bool bootloader = false) {
    std::vector<std::uint8_t> id(512, 0);
    id[0] = bootloader ? 1 : 0;
    id[1] = 5;
    for (int i = 0; i < 4; ++i) {
        id[static_cast<std::size_t>(2 + i)] =
            static_cast<std::uint8_t>(tozsamosc[static_cast<std::size_t>(i)]);
        id[static_cast<std::size_t>(43 + i)] =
            static_cast<std::uint8_t>(tozsamosc[static_cast<std::size_t>(i)]);
    }
    return id;
}

void Zapisz(const QString& sciezka, const QByteArray& dane) {
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dane);
}

// Images in a folder and in an archive file, offered to a controller object.
struct Zrodla {
    QTemporaryDir dir;
    QString folder() const { return dir.filePath("Firmware"); }
    QString archiwum() const { return dir.filePath("firmware.zip"); }
    Zrodla() { QDir(dir.path()).mkdir("Firmware"); }
    void Plik(const QString& nazwa, const QByteArray& dane) { Zapisz(QDir(folder()).filePath(nazwa), dane); }
    void Archiwum(const std::vector<std::pair<QString, QByteArray>>& wpisy) {
        auto zip = platform::ZipArchive::openFile(archiwum(), platform::ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip);
        for (const auto& [nazwa, dane] : wpisy)
            ASSERT_TRUE(zip->write(nazwa, dane));
        ASSERT_TRUE(zip->commit());
    }
    void Podlacz(TSterownik& s, std::array<int, 4> tozsamosc, bool bootloader = false) const {
        s.UstawZrodlaFirmware(archiwum(), folder());
        const auto id = Identyfikacja(tozsamosc, bootloader);
        s.WczytajObraz(TSterownik::TObraz::Identyfikacja, id);
        s.DekodujInformacjeSterownika();
    }
};

TEST(ListaFirmware, VersionTextFromTheHeader) {
    struct P {
        int b17, b18, b19, b21;
        const char* tekst;
    };
    for (const P& p : {P{0, 3, 4, 40, "3.4.40"}, P{5, 3, 4, 40, "3.4.40.5"}, P{255, 1, 2, 3, "1.2.3"},
                       P{1, 0, 0, 0, "0.0.0.1"}}) {
        std::array<std::uint8_t, 32> n{};
        n[17] = static_cast<std::uint8_t>(p.b17);
        n[18] = static_cast<std::uint8_t>(p.b18);
        n[19] = static_cast<std::uint8_t>(p.b19);
        n[21] = static_cast<std::uint8_t>(p.b21);
        EXPECT_EQ(ObrazyFirmware::TekstWersji(n), QString(p.tekst)) << p.tekst;
    }
}

TEST(ListaFirmware, FilterByIdentityAndNewestFirstWhateverTheSource) {
    Zrodla z;
    const std::array<int, 4> moja{0, 3, 4, 3};
    Naglowek stary{moja, 38, QDateTime(QDate(2013, 1, 5), QTime(8, 0))};
    Naglowek nowy{moja, 40, QDateTime(QDate(2014, 8, 1), QTime(12, 30, 15))};
    Naglowek najnowszy{moja, 41, QDateTime(QDate(2016, 2, 2), QTime(0, 0))};
    Naglowek innyBajt20{{0, 3, 4, 9}, 42, QDateTime(QDate(2020, 1, 1), QTime(0, 0))};
    Naglowek innyBajt17{{1, 3, 4, 3}, 42, QDateTime(QDate(2020, 1, 1), QTime(0, 0))};
    z.Archiwum({
        {"Firmware/stary.bin", Obraz(stary)},
        {"Firmware/inny.bin", Obraz(innyBajt20)},
        {"Firmware/", QByteArray()},                      // folder entry
        {"Firmware/sub/najnowszy.bin", Obraz(najnowszy)}, // deeper than the folder
        {"Inne/najnowszy.bin", Obraz(najnowszy)},         // outside the folder
    });
    z.Plik("nowy.bin", Obraz(nowy));
    z.Plik("inny17.bin", Obraz(innyBajt17));
    z.Plik("naglowek.bin", Obraz(najnowszy, RozmiarNaglowka)); // header only: listed, refused at upload
    QDir(z.folder()).mkdir("katalog.bin");
    QFile::link(QDir(z.folder()).filePath("nowy.bin"), QDir(z.folder()).filePath("link.bin"));

    TSterownik s;
    z.Podlacz(s, moja);
    const auto lista = s.PobierzListeFirmware();
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].Nazwa, QDir(z.folder()).filePath("naglowek.bin"));
    EXPECT_EQ(lista[0].Wersja, "3.4.41");
    EXPECT_EQ(lista[1].Nazwa, QDir(z.folder()).filePath("nowy.bin"));
    EXPECT_EQ(lista[1].Zrodlo, 1);
    EXPECT_EQ(lista[1].Data, nowy.data);
    EXPECT_EQ(lista[2].Nazwa, "stary.bin");
    EXPECT_EQ(lista[2].Zrodlo, 0);
    EXPECT_EQ(lista[2].Bajt15, 0x15);
    EXPECT_EQ(lista[2].Bajt16, 0x16);
    EXPECT_EQ(lista[2].Bajt21, 38);
    EXPECT_TRUE(lista[2].Tekst.isEmpty());
}

TEST(ListaFirmware, BrokenSourcesGiveNoEntries) {
    Zrodla z;
    Zapisz(z.archiwum(), "not a zip archive");
    z.Plik("krotki.bin", QByteArray(5, '\x01')); // too short for a header: zero-padded
    TSterownik s;
    z.Podlacz(s, {0, 3, 4, 3});
    EXPECT_TRUE(s.PobierzListeFirmware().empty());
    // A header shorter than 32 bytes reads as zeros from its end on.
    z.Podlacz(s, {0, 0, 0, 0});
    EXPECT_EQ(s.PobierzListeFirmware().size(), 1u);
    s.UstawZrodlaFirmware(QString(), z.dir.filePath("brak"));
    EXPECT_TRUE(s.PobierzListeFirmware().empty());
}

TEST(ListaFirmware, BuiltInArchiveHoldsTheSimulatorImages) {
    TSterownik s;
    struct P {
        int cylindry;
        std::vector<QString> wersje;
    };
    for (const P& p : {P{4, {"3.4.40", "3.4.38"}}, P{6, {"3.6.40"}}, P{8, {"3.8.40"}}}) {
        s.WczytajObraz(TSterownik::TObraz::Identyfikacja, Identyfikacja({0, 3, p.cylindry, 3}));
        std::vector<QString> wersje;
        for (const TPlikFimware& f : s.PobierzListeFirmware()) {
            EXPECT_EQ(f.Zrodlo, 0);
            EXPECT_FALSE(f.Nazwa.contains('/'));
            wersje.push_back(f.Wersja);
        }
        EXPECT_EQ(wersje, p.wersje) << p.cylindry;
    }
    const auto lista = s.PobierzListeFirmware();
    ASSERT_FALSE(lista.empty());
    QFile zasob(":/firmware/firmware.zip");
    ASSERT_TRUE(zasob.open(QIODevice::ReadOnly));
    QString blad;
    const auto obraz = ObrazyFirmware::CzytajObraz(lista[0], zasob.readAll(), &blad);
    ASSERT_TRUE(obraz) << blad.toStdString();
    EXPECT_EQ(obraz->size(), RozmiarNaglowka + RozmiarCiala);
    EXPECT_TRUE(obraz->mid(RozmiarNaglowka).startsWith("SIM HW7 FW40 PAGE 000 "));
}

// A connected engine stepped by hand against a scripted controller.
struct Stanowisko {
    PtyKontroler sterownik;
    TSterownik s;
    Zrodla z;
    std::vector<TZdarzenie> zdarzenia;
    std::vector<QString> bledy; // reasons carried by event 62
    std::vector<QString> log;
    Stanowisko() {
        s.UstawObslugeZdarzen([this](TZdarzenie k, const TDaneZdarzenia& d) {
            zdarzenia.push_back(k);
            if (k == TZdarzenie::BladFirmware) bledy.push_back(d.PowodBleduFirmware());
        });
        s.UstawLog([this](const QString& t, unsigned) { log.push_back(t); });
        s.UstawFunkcjeCzekania([](int) {}, [] {});
        s.Polacz(TParametryPolaczenia{7, false, QString(), false});
        s.KasujFlagi();
        sterownik.Odbierz();
    }
    // Ticks until the program writes a frame.
    PtyKontroler::RamkaTestowa Nastepna() {
        for (int i = 0; i < 20; ++i) {
            s.TimerKomunikacji();
            auto ramki = sterownik.Odbierz();
            if (!ramki.empty()) return ramki.front();
        }
        // Sent within those ticks but still on its way through the pseudo-terminal.
        auto ramki = sterownik.CzekajNaRamki();
        return ramki.empty() ? PtyKontroler::RamkaTestowa{} : ramki.front();
    }
    int Ile(TZdarzenie kod) const {
        return static_cast<int>(std::count(zdarzenia.begin(), zdarzenia.end(), kod));
    }
    // The program checks that the boot loader has answered everything sent before:
    // its identification, with the session as it is, answered here as the boot loader
    // would. Nothing of it reaches the window.
    void Sprawdzenie(int strona) {
        const int identyfikacje = Ile(TZdarzenie::IdentyfikacjaOdczytana);
        const auto r = Nastepna();
        EXPECT_EQ(r.komenda, 0x00) << "no check after page " << strona;
        EXPECT_EQ(r.podkomenda, 0x00);
        EXPECT_EQ(r.dane, std::vector<std::uint8_t>{static_cast<std::uint8_t>(s.NumerSesji())});
        EXPECT_EQ(std::count(log.begin(), log.end(),
                             QStringLiteral("Sprawdzenie bootloadera po stronie %1").arg(strona)),
                  1);
        sterownik.Odpowiedz(0x20, 0x00, Identyfikacja(Naglowek{}.tozsamosc, true));
        EXPECT_EQ(Ile(TZdarzenie::IdentyfikacjaOdczytana), identyfikacje) << "the check reached the window";
    }
    TPlikFimware Jedyny() const {
        const auto lista = s.PobierzListeFirmware();
        EXPECT_EQ(lista.size(), 1u);
        return lista.empty() ? TPlikFimware{} : lista.front();
    }
};

TEST(WgrywanieFirmware, RefusedImagesNeverRequestTheBootLoader) {
    struct P {
        const char* nazwa;
        std::function<TPlikFimware(Stanowisko&)> przygotuj;
        const char* powod;
    };
    const Naglowek n;
    const P przypadki[] = {
        {"image shorter than its header",
         [&](Stanowisko& st) {
             // Listed: the identity (17..20) and the date (22..27) are in it.
             st.z.Plik("a.bin", Obraz(n, RozmiarNaglowka - 1));
             return st.Jedyny();
         },
         "za krótki na nagłówek (31 z 32 bajtów)"},
        {"archive image shorter than its header",
         [&](Stanowisko& st) {
             st.z.Archiwum({{"Firmware/a.bin", Obraz(n, 21)}});
             return st.Jedyny();
         },
         "za krótki na nagłówek (21 z 32 bajtów)"},
        {"file removed after listing",
         [&](Stanowisko& st) {
             st.z.Plik("a.bin", Obraz(n));
             const auto p = st.Jedyny();
             QFile::remove(p.Nazwa);
             return p;
         },
         "Brak pliku"},
        {"file replaced by another image",
         [&](Stanowisko& st) {
             st.z.Plik("a.bin", Obraz(n));
             const auto p = st.Jedyny();
             Naglowek inny = n;
             inny.numer = 41;
             st.z.Plik("a.bin", Obraz(inny));
             return p;
         },
         "zmienił się"},
        {"image for another controller",
         [&](Stanowisko& st) {
             st.z.Plik("a.bin", Obraz(n));
             auto p = st.Jedyny();
             st.z.Podlacz(st.s, {0, 3, 6, 3});
             return p;
         },
         "nie pasuje"},
        {"archive entry name with a folder",
         [&](Stanowisko& st) {
             st.z.Archiwum({{"Firmware/a.bin", Obraz(n)}});
             auto p = st.Jedyny();
             p.Nazwa = "../a.bin";
             return p;
         },
         "Niepoprawna nazwa"},
        {"archive entry gone",
         [&](Stanowisko& st) {
             st.z.Archiwum({{"Firmware/a.bin", Obraz(n)}});
             auto p = st.Jedyny();
             st.z.Archiwum({{"Firmware/b.bin", Obraz(n, 10)}});
             return p;
         },
         "Nie można odczytać"},
    };
    for (const P& p : przypadki) {
        Stanowisko st;
        st.z.Podlacz(st.s, n.tozsamosc);
        const TPlikFimware plik = p.przygotuj(st);
        EXPECT_FALSE(st.s.WgrajFirmware(plik)) << p.nazwa;
        EXPECT_FALSE(st.s.CzyWgrywanieFirmware()) << p.nazwa;
        EXPECT_EQ(st.s.Flaga(Zadanie::WejscieDoBootloadera), 0) << p.nazwa;
        ASSERT_EQ(st.bledy.size(), 1u) << p.nazwa;
        EXPECT_TRUE(st.bledy[0].contains(QString::fromUtf8(p.powod)))
            << p.nazwa << ": " << st.bledy[0].toStdString();
        EXPECT_EQ(st.Nastepna().komenda, 0x06) << p.nazwa; // only the live poll goes out
    }
}

TEST(WgrywanieFirmware, RefusedWithoutALink) {
    TSterownik s;
    Zrodla z;
    z.Plik("a.bin", Obraz(Naglowek{}));
    z.Podlacz(s, Naglowek{}.tozsamosc);
    int bledy = 0;
    s.UstawObslugeZdarzen(
        [&](TZdarzenie k, const TDaneZdarzenia&) { bledy += k == TZdarzenie::BladFirmware; });
    const auto lista = s.PobierzListeFirmware();
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_FALSE(s.WgrajFirmware(lista[0]));
    EXPECT_EQ(bledy, 1);
    EXPECT_EQ(s.Flaga(Zadanie::WejscieDoBootloadera), 0);
}

TEST(WgrywanieFirmware, BootLoaderRequestedFirstThenPages) {
    Stanowisko st;
    const QByteArray obraz = Obraz(Naglowek{});
    st.z.Plik("a.bin", obraz);
    st.z.Podlacz(st.s, Naglowek{}.tozsamosc);
    ASSERT_TRUE(st.s.WgrajFirmware(st.Jedyny()));
    EXPECT_TRUE(st.s.CzyWgrywanieFirmware());
    const auto r = st.Nastepna();
    EXPECT_EQ(r.komenda, 0x08);
    EXPECT_EQ(r.podkomenda, 0x05);
    EXPECT_EQ(st.s.Flaga(Zadanie::Identyfikacja), 1); // identification follows
    EXPECT_EQ(st.Nastepna().komenda, 0x00);
    // A second start while one runs is refused.
    EXPECT_FALSE(st.s.WgrajFirmware(st.Jedyny()));
    EXPECT_TRUE(st.s.CzyWgrywanieFirmware());
}

// An image whose body is shorter than 224 pages is listed and uploaded: its bytes
// first, the rest of the pages zero, and the log names its length.
TEST(WgrywanieFirmware, ShortImageIsUploadedWithTheRestZero) {
    constexpr int Cialo = 3 * 256 + 232;
    const Naglowek n;
    const QByteArray obraz = Obraz(n, RozmiarNaglowka + Cialo);
    for (const bool zArchiwum : {false, true}) {
        Stanowisko st;
        if (zArchiwum)
            st.z.Archiwum({{"Firmware/a.bin", obraz}});
        else
            st.z.Plik("a.bin", obraz);
        st.z.Podlacz(st.s, n.tozsamosc, true);
        const TPlikFimware plik = st.Jedyny();
        EXPECT_EQ(plik.Wersja, "3.4.40") << zArchiwum;
        ASSERT_TRUE(st.s.WgrajFirmware(plik)) << (st.bledy.empty() ? "" : st.bledy[0].toStdString());
        EXPECT_EQ(std::count_if(st.log.begin(), st.log.end(),
                                [](const QString& l) {
                                    return l.startsWith(
                                        "Obraz firmware ma 1032 bajtów (nagłówek i 1000 bajtów "
                                        "z 57344)");
                                }),
                  1)
            << zArchiwum;
        QByteArray wyslane;
        for (int p = 0; p < 224; ++p) {
            const auto r = st.Nastepna();
            ASSERT_EQ(r.podkomenda, 0xFF) << p;
            ASSERT_EQ(r.dane.size(), 257u) << p;
            EXPECT_EQ(r.dane[0], p);
            wyslane.append(reinterpret_cast<const char*>(r.dane.data()) + 1, 256);
            st.sterownik.Odpowiedz(0x24, 0xFF, {static_cast<std::uint8_t>(p)});
        }
        EXPECT_EQ(st.Nastepna().podkomenda, 0x0C);
        EXPECT_EQ(st.Ile(TZdarzenie::FirmwareWgrane), 1);
        ASSERT_EQ(wyslane.size(), RozmiarCiala);
        EXPECT_EQ(wyslane.left(Cialo), obraz.mid(RozmiarNaglowka)) << zArchiwum;
        EXPECT_EQ(wyslane.mid(Cialo), QByteArray(RozmiarCiala - Cialo, '\0')) << zArchiwum;
    }
}

// The payload of an acknowledgement differs between controllers (the page, a status
// byte, nothing): whatever it carries, it takes the page in flight.
TEST(WgrywanieFirmware, AnyAcknowledgementTakesThePageInFlight) {
    Stanowisko st;
    const QByteArray obraz = Obraz(Naglowek{});
    st.z.Plik("a.bin", obraz);
    st.z.Podlacz(st.s, Naglowek{}.tozsamosc, true);
    ASSERT_TRUE(st.s.WgrajFirmware(st.Jedyny()));
    EXPECT_EQ(st.s.Flaga(Zadanie::WejscieDoBootloadera), 0); // the boot loader already runs

    auto strona = [&](int oczekiwana) {
        const auto r = st.Nastepna();
        EXPECT_EQ(r.komenda, 0x04);
        EXPECT_EQ(r.podkomenda, 0xFF);
        EXPECT_EQ(r.dane.size(), 257u);
        if (r.dane.size() != 257u) return;
        EXPECT_EQ(r.dane[0], oczekiwana);
        const QByteArray cialo = obraz.mid(RozmiarNaglowka + oczekiwana * 256, 256);
        EXPECT_TRUE(
            std::equal(r.dane.begin() + 1, r.dane.end(), reinterpret_cast<const std::uint8_t*>(cialo.data())))
            << "page " << oczekiwana;
    };
    const std::vector<std::vector<std::uint8_t>> potwierdzenia = {
        {1},             // the number of another page
        {},              // nothing
        {0},             // a status byte
        {0xAA, 0x55, 0}, // more than one byte
        {4},             // the page's own number
    };
    strona(0);
    for (std::size_t i = 0; i < potwierdzenia.size(); ++i) {
        st.sterownik.Odpowiedz(0x24, 0xFF, potwierdzenia[i]);
        // Answers that do not name their page: the boot loader is checked once,
        // after page 1.
        if (i == 1) st.Sprawdzenie(1);
        strona(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(st.Ile(TZdarzenie::StronaFirmwareZapisana), 5);
    EXPECT_EQ(st.s.PobierzPostepFirmware(), 5);

    for (int p = 5; p < 224; ++p) {
        st.sterownik.Odpowiedz(0x24, 0xFF, {0});
        if (p < 223) strona(p + 1);
    }
    const auto r = st.Nastepna();
    EXPECT_EQ(r.komenda, 0x08);
    EXPECT_EQ(r.podkomenda, 0x0C);
    EXPECT_EQ(st.Ile(TZdarzenie::FirmwareWgrane), 1);
    EXPECT_EQ(st.Ile(TZdarzenie::StronaFirmwareZapisana), 223);
    EXPECT_FALSE(st.s.CzyWgrywanieFirmware());
    EXPECT_EQ(st.s.PobierzPostepFirmware(), 0);
    EXPECT_TRUE(st.s.ProceduraPolaczeniaTrwa());
    EXPECT_TRUE(st.bledy.empty());
    // A stray acknowledgement after the end changes nothing.
    st.sterownik.Odpowiedz(0x24, 0xFF, {0});
    st.Nastepna();
    EXPECT_EQ(st.Ile(TZdarzenie::StronaFirmwareZapisana), 223);
}

// An upload at page 1 whose page is on its way to a controller that does not answer
// in time; the engine is stepped tick by tick (30 ms each).
struct StanowiskoSpoznione : Stanowisko {
    StanowiskoSpoznione() {
        z.Plik("a.bin", Obraz(Naglowek{}));
        z.Podlacz(s, Naglowek{}.tozsamosc, true);
        EXPECT_TRUE(s.WgrajFirmware(Jedyny()));
        EXPECT_EQ(Nastepna().dane.at(0), 0);
        sterownik.Odpowiedz(0x24, 0xFF, {0});
        EXPECT_EQ(Nastepna().dane.at(0), 1);
    }
    // The frames written within `tiki` ticks.
    std::vector<PtyKontroler::RamkaTestowa> Tiki(int tiki) {
        std::vector<PtyKontroler::RamkaTestowa> ramki;
        for (int i = 0; i < tiki; ++i) {
            s.TimerKomunikacji();
            for (auto& r : sterownik.Odbierz())
                ramki.push_back(std::move(r));
        }
        return ramki;
    }
    // Ticks until the time-out of the page in flight, which sends the page again at
    // once: the resend, or nothing when no time-out came or a frame went before it.
    std::optional<PtyKontroler::RamkaTestowa> DoTimeoutu() {
        const int przed = IleLinii("Przekroczony czas odpowiedzi");
        for (int i = 0; i < 100; ++i) {
            auto ramki = Tiki(1);
            if (IleLinii("Przekroczony czas odpowiedzi") > przed) {
                if (ramki.empty()) ramki = sterownik.CzekajNaRamki();
                if (ramki.size() != 1) return std::nullopt;
                return ramki.front();
            }
            if (!ramki.empty()) return std::nullopt;
        }
        return std::nullopt;
    }
    int IleLinii(const QString& poczatek) const {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](const QString& l) { return l.startsWith(poczatek); }));
    }
};

// The page's time-out sends it again at once. The first send's late answer then
// takes the page; before the next page the boot loader is asked for its
// identification, and the second send's answer, coming before that reply, is passed
// over. Nothing else is done with the reply: no event, no other request.
TEST(WgrywanieFirmware, ResentPageThenTheBootLoaderIsCheckedBeforeTheNextPage) {
    StanowiskoSpoznione st;
    const auto ponownie = st.DoTimeoutu();
    ASSERT_TRUE(ponownie) << "no time-out, or a frame before it";
    EXPECT_EQ(ponownie->dane.at(0), 1);
    st.sterownik.Odpowiedz(0x24, 0xFF, {0x00});
    const auto sprawdzenie = st.Nastepna();
    EXPECT_EQ(sprawdzenie.komenda, 0x00);
    EXPECT_EQ(sprawdzenie.podkomenda, 0x00);
    EXPECT_EQ(st.Ile(TZdarzenie::StronaFirmwareZapisana), 2);
    // However long the second answer takes, nothing goes meanwhile.
    EXPECT_TRUE(st.Tiki(30).empty()) << "something went before the check was answered";
    st.sterownik.Odpowiedz(0x24, 0xFF, {0x00});
    EXPECT_TRUE(st.Tiki(5).empty());
    EXPECT_EQ(st.IleLinii("Powtórne potwierdzenie strony 1 - pominięte"), 1);
    EXPECT_EQ(st.Ile(TZdarzenie::StronaFirmwareZapisana), 2);
    const int identyfikacje = st.Ile(TZdarzenie::IdentyfikacjaOdczytana);
    st.sterownik.Odpowiedz(0x20, 0x00, Identyfikacja(Naglowek{}.tozsamosc, true));
    const auto r = st.Nastepna();
    EXPECT_EQ(r.podkomenda, 0xFF);
    EXPECT_EQ(r.dane.at(0), 2);
    EXPECT_EQ(st.Ile(TZdarzenie::IdentyfikacjaOdczytana), identyfikacje);
    EXPECT_EQ(st.IleLinii("Bootloader odpowiedział na wszystko do strony 1"), 1);
    st.sterownik.Odpowiedz(0x24, 0xFF, {0x00});
    EXPECT_EQ(st.Nastepna().dane.at(0), 3) << "a page sent once needs no check";
    EXPECT_EQ(st.Ile(TZdarzenie::StronaFirmwareZapisana), 3);
    EXPECT_EQ(st.IleLinii("Zapis strony programu 2"), 1);
    EXPECT_EQ(st.IleLinii("Przekroczony czas odpowiedzi"), 1);
    EXPECT_EQ(st.IleLinii("Sterownik potwierdza strony"), 0);
    EXPECT_TRUE(st.s.CzyWgrywanieFirmware());
}

// A boot loader that hears nothing while it writes loses the check sent meanwhile:
// the check goes again at its time-out, and the next page only after its reply.
TEST(WgrywanieFirmware, CheckLostWhileTheBootLoaderWritesGoesAgain) {
    StanowiskoSpoznione st;
    ASSERT_TRUE(st.DoTimeoutu());
    st.sterownik.Odpowiedz(0x24, 0xFF, {0});
    const auto pierwsze = st.Nastepna();
    EXPECT_EQ(pierwsze.komenda, 0x00);
    const auto drugie = st.DoTimeoutu();
    ASSERT_TRUE(drugie) << "the check never went again";
    EXPECT_EQ(drugie->komenda, 0x00);
    EXPECT_EQ(drugie->podkomenda, 0x00);
    st.sterownik.Odpowiedz(0x24, 0xFF, {0}); // the page's other answer, after the rewrite
    st.sterownik.Odpowiedz(0x20, 0x00, Identyfikacja(Naglowek{}.tozsamosc, true));
    const auto r = st.Nastepna();
    EXPECT_EQ(r.podkomenda, 0xFF);
    EXPECT_EQ(r.dane.at(0), 2);
    EXPECT_EQ(st.IleLinii("Przekroczony czas odpowiedzi"), 2);
    EXPECT_EQ(st.IleLinii("Sprawdzenie bootloadera po stronie 1"), 2);
}

// The last page sent twice: the upload ends, and the boot loader is left, only after
// the check's reply.
TEST(WgrywanieFirmware, LastPageSentTwiceEndsOnlyAfterTheCheck) {
    Stanowisko st;
    st.z.Plik("a.bin", Obraz(Naglowek{}));
    st.z.Podlacz(st.s, Naglowek{}.tozsamosc, true);
    ASSERT_TRUE(st.s.WgrajFirmware(st.Jedyny()));
    for (int p = 0; p < 223; ++p) {
        ASSERT_EQ(st.Nastepna().dane.at(0), p);
        st.sterownik.Odpowiedz(0x24, 0xFF, {static_cast<std::uint8_t>(p)});
    }
    ASSERT_EQ(st.Nastepna().dane.at(0), 223);
    std::optional<PtyKontroler::RamkaTestowa> ponownie;
    for (int i = 0; i < 200 && !ponownie; ++i) {
        st.s.TimerKomunikacji();
        if (auto ramki = st.sterownik.Odbierz(); !ramki.empty()) ponownie = ramki.front();
    }
    ASSERT_TRUE(ponownie) << "the last page never went again";
    EXPECT_EQ(ponownie->dane.at(0), 223);
    st.sterownik.Odpowiedz(0x24, 0xFF, {223});
    const auto sprawdzenie = st.Nastepna();
    EXPECT_EQ(sprawdzenie.komenda, 0x00);
    EXPECT_EQ(st.Ile(TZdarzenie::FirmwareWgrane), 0) << "finished before the check";
    EXPECT_TRUE(st.s.CzyWgrywanieFirmware());
    st.sterownik.Odpowiedz(0x24, 0xFF, {223});
    st.sterownik.Odpowiedz(0x20, 0x00, Identyfikacja(Naglowek{}.tozsamosc, true));
    const auto wyjscie = st.Nastepna();
    EXPECT_EQ(wyjscie.komenda, 0x08);
    EXPECT_EQ(wyjscie.podkomenda, 0x0C);
    EXPECT_EQ(st.Ile(TZdarzenie::FirmwareWgrane), 1);
    EXPECT_FALSE(st.s.CzyWgrywanieFirmware());
    EXPECT_TRUE(st.bledy.empty());
}

// Noise on the line while a page awaits its answer neither ends its exchange early
// nor holds it: the page goes again at its (doubled) time-out.
TEST(WgrywanieFirmware, NoisyLineNeitherHurriesNorHoldsThePage) {
    StanowiskoSpoznione st;
    ASSERT_TRUE(st.DoTimeoutu());
    int tiki = 0;
    std::vector<PtyKontroler::RamkaTestowa> ramki;
    while (ramki.empty() && tiki < 200) {
        st.sterownik.Wyslij({0x13});
        ramki = st.Tiki(1);
        ++tiki;
    }
    ASSERT_EQ(ramki.size(), 1u) << "the page never went again";
    EXPECT_EQ(ramki[0].dane.at(0), 1);
    const int limit = Ramka::LimitCzasu(false, 0, Ramka::RozmiarNaglowka + 257);
    EXPECT_GE(tiki * 30, 2 * limit);
    EXPECT_LE(tiki * 30, 2 * limit + 60);
    EXPECT_EQ(st.IleLinii("Przekroczony czas odpowiedzi"), 2);
    EXPECT_TRUE(st.s.CzyWgrywanieFirmware());
}

TEST(WgrywanieFirmware, DisconnectEndsTheUploadWithAnError) {
    Stanowisko st;
    st.z.Plik("a.bin", Obraz(Naglowek{}));
    st.z.Podlacz(st.s, Naglowek{}.tozsamosc, true);
    ASSERT_TRUE(st.s.WgrajFirmware(st.Jedyny()));
    st.Nastepna();
    st.sterownik.Odpowiedz(0x24, 0xFF, {0});
    st.Nastepna();
    st.s.Rozlacz();
    EXPECT_FALSE(st.s.CzyWgrywanieFirmware());
    ASSERT_EQ(st.bledy.size(), 1u);
    EXPECT_TRUE(st.bledy[0].contains("stronie 1"));
    EXPECT_EQ(st.Ile(TZdarzenie::FirmwareWgrane), 0);
}

} // namespace
