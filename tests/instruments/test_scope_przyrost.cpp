// A live picture built on the last one has the pixels of a whole rendering:
// after many frames, at several sizes, zooms and arrangements, with traces a
// gain lifts out of the plot, a label too long for the margin, a wrapped ring,
// a pause, a cleared recording and a loaded file before recording again. What
// the screen shows is the picture too.
#include "KanalyTestowe.h"
#include "NagraniaSymulatora.h"
#include "TScope.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const testy::Ramki& Ramki() {
    static const testy::Ramki r = testy::RamkiSymulatora(testy::Konfiguracja(12, 7), 700, true);
    return r;
}

// How many pixels differ, and where the first one is.
::testing::AssertionResult TeSame(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int rozne = 0;
    QPoint pierwszy;
    for (int r = 0; r < x.height(); ++r) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c)
            if ((p[c] & 0xFFFFFF) != (q[c] & 0xFFFFFF) && rozne++ == 0) pierwszy = QPoint(c, r);
    }
    if (rozne == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << rozne << " pixels differ, the first at " << pierwszy.x() << "," << pierwszy.y();
}

struct Przypadek {
    const char* Nazwa;
    int Szerokosc, Wysokosc;
    int Zoom;         // Up presses: 0 one frame per column, 1 two, 2 five
    int Uklad;        // 0 automatic, 1 manual, 2 one line
    bool Wszystkie;   // every channel shown
    bool Wzmocnienie; // a gain that lifts traces out of the plot
    bool DlugaNazwa;  // a label wider than the margin
    int RozmiarRamki;
};

void PrintTo(const Przypadek& p, std::ostream* os) {
    *os << p.Nazwa;
}

class PrzyrostOscyloskopu : public ::testing::TestWithParam<Przypadek> {};

// Frames go in as the window feeds them; every so often the picture built on
// the last ones is compared with a whole rendering of the same frames.
void PorownujPoKlatkach(TScope& s, int ile, std::size_t& i, int co) {
    const testy::Ramki& ramki = Ramki();
    int doPorownania = co;
    for (int k = 1; k <= ile; ++k) {
        const int rysunki = s.LiczbaRenderowan();
        s.DodajRamke(ramki[i++ % ramki.size()], true);
        // Zoomed out, a frame draws only now and then: compare what it drew.
        if (--doPorownania > 0 || s.LiczbaRenderowan() == rysunki) continue;
        doPorownania = co;
        const QImage przyrostowy = s.Bitmapa().copy();
        s.RenderujCalosc();

        ASSERT_TRUE(TeSame(przyrostowy, s.Bitmapa())) << "after " << i << " frames";
    }
}

TEST_P(PrzyrostOscyloskopu, TeSamePikseleCoCalyRysunek) {
    const Przypadek& p = GetParam();
    TScope s;
    s.resize(p.Szerokosc, p.Wysokosc);
    s.TekstSekundNaDzialke = "s/div";
    testy::DodajKanalyGlowne(s);
    if (p.Wszystkie)
        for (wykres& w : s.Wykresy())
            w.Widoczny = true;
    if (p.Wzmocnienie) s.Wykresy()[3].Wzmocnienie = 40;
    if (p.DlugaNazwa) s.Wykresy()[4].Nazwa = "A name much longer than the margin of the plot";
    if (p.Uklad == 1) s.UkladReczny();
    if (p.Uklad == 2) s.UkladJednaLinia();
    s.StartRejestracji(100, p.RozmiarRamki);
    for (int k = 0; k < p.Zoom; ++k)
        s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    std::size_t i = 0;
    const int przyrosty = s.LiczbaPrzyrostow();
    // From the first frame, through a picture full of traces.
    PorownujPoKlatkach(s, 60, i, 7);
    const int pelny = p.Szerokosc * (p.Zoom == 0 ? 1 : p.Zoom == 1 ? 2 : 5);
    for (int k = 0; k < pelny; ++k)
        s.DodajRamke(Ramki()[i++ % Ramki().size()], k % 50 == 0);
    PorownujPoKlatkach(s, 120, i, 13);
    if (p.Szerokosc >= 400) {
        EXPECT_GT(s.LiczbaPrzyrostow() - przyrosty, 20);
    }

    // A pause, then running again.
    s.Wstrzymaj();
    s.Wznow();
    PorownujPoKlatkach(s, 40, i, 9);
    // A cleared recording.
    s.Wyczysc();
    PorownujPoKlatkach(s, 40, i, 11);
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, PrzyrostOscyloskopu,
    ::testing::Values(Przypadek{"Ekran1920x1080", 1440, 810, 0, 0, false, false, false, 128},
                      Przypadek{"Ekran1366x768", 1024, 576, 0, 0, false, false, false, 128},
                      Przypadek{"DwieRamkiNaKolumne", 1024, 576, 1, 0, true, false, false, 128},
                      Przypadek{"PiecRamekRecznie", 1024, 576, 2, 1, false, true, false, 128},
                      Przypadek{"JednaLinia", 800, 500, 0, 2, true, false, false, 128},
                      Przypadek{"Wzmocnienie", 900, 600, 0, 0, false, true, false, 128},
                      Przypadek{"DlugaNazwa", 900, 600, 0, 0, false, false, true, 128},
                      Przypadek{"Maly", 400, 300, 0, 0, false, false, false, 128},
                      Przypadek{"ZaMaly", 100, 70, 0, 0, false, false, false, 128},
                      Przypadek{"PelnyPierscien", 700, 400, 1, 0, false, false, false, 1029}),
    [](const ::testing::TestParamInfo<Przypadek>& i) { return std::string(i.param.Nazwa); });

// A full ring drops its oldest frame for each new one: the picture moves the
// same way.
TEST(PrzyrostOscyloskopuPierscien, PelnyPierscienPrzesuwaSieJakCalyRysunek) {
    TScope s;
    s.resize(700, 400);
    testy::DodajKanalyGlowne(s);
    s.StartRejestracji(100, 1029);
    const int pojemnosc = s.Nagranie().Pojemnosc();
    std::size_t i = 0;
    for (int k = 0; k < pojemnosc + 10; ++k)
        s.DodajRamke(Ramki()[i++ % Ramki().size()], false);
    s.RenderujCalosc();
    ASSERT_EQ(s.LiczbaRamek(), pojemnosc);
    const int przyrosty = s.LiczbaPrzyrostow();
    PorownujPoKlatkach(s, 50, i, 5);
    EXPECT_GT(s.LiczbaPrzyrostow(), przyrosty + 30);
}

// A recording loaded from a file, then live frames again; the shown control's
// screen keeps up with the picture.
TEST(PrzyrostOscyloskopuEkran, PoNagraniuZPlikuIEkranPokazujeObraz) {
    TScope s;
    s.resize(900, 500);
    testy::DodajKanalyGlowne(s);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    std::vector<std::uint8_t> nagranie;
    for (int k = 0; k < 3000; ++k) {
        const auto& r = Ramki()[static_cast<std::size_t>(k) % Ramki().size()];
        nagranie.insert(nagranie.end(), r.begin(), r.begin() + std::min<std::size_t>(128, r.size()));
        nagranie.resize(static_cast<std::size_t>(k + 1) * 128, 0);
    }
    s.RozmiarRamki = 128;
    s.OkresProbki = 100;
    ASSERT_TRUE(s.WczytajDane(nagranie));
    QApplication::processEvents();
    s.StartRejestracji(100, 128);
    std::size_t i = 0;
    PorownujPoKlatkach(s, 1000, i, 97);
    for (int k = 0; k < 30; ++k) {
        s.DodajRamke(Ramki()[i++ % Ramki().size()], true);
        QApplication::processEvents();
    }
    const QImage ekran = s.screen()->grabWindow(s.winId()).toImage();
    ASSERT_FALSE(ekran.isNull());
    EXPECT_TRUE(TeSame(ekran, s.Bitmapa()));
    // After the live recording, the program goes on: a pause and a zoom.
    s.Wstrzymaj();
    s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(s.ProbekNaPiksel(), 2);
}

} // namespace
