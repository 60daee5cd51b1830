// The calibration slider: its arithmetic by table, then the widget driven by
// mouse events and forwarded keys.
#include "GeometriaSuwaka.h"
#include "NazwyTestow.h"
#include "TSuwak.h"

#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace GeometriaSuwaka;

// A 258-pixel slider: track bottom 224, length 200, so 2 pixels per step.
constexpr TTor Tor258{224, 200};

// One row of the mouse table: Y is a pixel row of the slider, and Oczekiwana is what
// WartoscZPolozenia must return for it on Tor258 with the range -50..50.
struct PrzypadekMyszy {
    const char* Opis;
    int Y;
    int Oczekiwana;
};
// gtest calls this to print a failing case, so the report names the row by its Opis instead of
// dumping the struct's bytes.
void PrintTo(const PrzypadekMyszy& p, std::ostream* os) {
    *os << p.Opis;
}

class SuwakPolozenie : public ::testing::TestWithParam<PrzypadekMyszy> {};

TEST_P(SuwakPolozenie, WartoscZMyszy) {
    const auto& p = GetParam();
    EXPECT_EQ(WartoscZPolozenia(p.Y, Tor258, -50, 50), p.Oczekiwana);
}

// Each row is named through NazwaTestu from its Opis. The table is consistent with counting whole
// 2-pixel steps up from the bottom row 224. Y 125 is 99 pixels up, 49 steps, so -50 + 49 = -1. Y
// 123 is 101 pixels up, 50 steps, so 0. Y 122 is 102 pixels up, 51 steps, so 1. Rows past either
// end clamp to -50 or 50.
INSTANTIATE_TEST_SUITE_P(Tabela, SuwakPolozenie,
                         ::testing::Values(PrzypadekMyszy{"bottom of the track", 224, -50},
                                           PrzypadekMyszy{"below the track", 400, -50},
                                           PrzypadekMyszy{"top of the track", 24, 50},
                                           PrzypadekMyszy{"above the track", -30, 50},
                                           PrzypadekMyszy{"middle", 124, 0},
                                           PrzypadekMyszy{"one pixel above middle truncates", 123, 0},
                                           PrzypadekMyszy{"one pixel below middle", 125, -1},
                                           PrzypadekMyszy{"two pixels above middle", 122, 1}),
                         [](const auto& i) { return NazwaTestu(i.param.Opis); });

// Offsets of a press from the knob centre (37, 124), and whether TrafiaGalke must count that press
// as on the knob.
struct PrzypadekGalki {
    const char* Opis;
    int Dx, Dy;
    bool Trafia;
};
void PrintTo(const PrzypadekGalki& p, std::ostream* os) {
    *os << p.Opis;
}

class SuwakGalka : public ::testing::TestWithParam<PrzypadekGalki> {};

TEST_P(SuwakGalka, NacisniecieLapieGalke) {
    const auto& p = GetParam();
    EXPECT_EQ(TrafiaGalke(37 + p.Dx, 124 + p.Dy, 37, 124), p.Trafia);
}

// The rows fix the knob's reach: 13 pixels to the side still hits and 14 misses on either side; 6
// pixels up hits, while 7 up or 7 down misses.
INSTANTIATE_TEST_SUITE_P(
    Tabela, SuwakGalka,
    ::testing::Values(PrzypadekGalki{"centre", 0, 0, true}, PrzypadekGalki{"13 right", 13, 0, true},
                      PrzypadekGalki{"14 right", 14, 0, false}, PrzypadekGalki{"14 left", -14, 0, false},
                      PrzypadekGalki{"6 above", 0, -6, true}, PrzypadekGalki{"7 above", 0, -7, false},
                      PrzypadekGalki{"7 below", 0, 7, false}),
    [](const auto& i) { return NazwaTestu(i.param.Opis); });

// Tor(258) must reproduce Tor258. PozycjaGalki inverts the mouse mapping, putting 0 at row 124 and
// 50 at row 24. PoKlawiszu moves one step for Gora, holds at either end of the range, and leaves
// the value alone for Inny.
TEST(SuwakGeometria, ToryIKlawisze) {
    EXPECT_EQ(Tor(258).Dol, 224);
    EXPECT_EQ(Tor(258).Dlugosc, 200);
    EXPECT_EQ(PozycjaGalki(0, Tor258, -50, 50), 124);
    EXPECT_EQ(PozycjaGalki(50, Tor258, -50, 50), 24);
    EXPECT_EQ(PoKlawiszu(50, TKlawisz::Gora, -50, 50), 50);
    EXPECT_EQ(PoKlawiszu(-50, TKlawisz::Dol, -50, 50), -50);
    EXPECT_EQ(PoKlawiszu(3, TKlawisz::Gora, -50, 50), 4);
    EXPECT_EQ(PoKlawiszu(3, TKlawisz::Inny, -50, 50), 3);
    // A track with no length gives no value instead of dividing by zero.
    EXPECT_EQ(WartoscZPolozenia(10, Tor(58), -50, 50), std::nullopt);
    // A 40-pixel slider, shorter still, also yields nullopt.
    EXPECT_EQ(WartoscZPolozenia(10, Tor(40), -50, 50), std::nullopt);
}

// Hosts a real TSuwak in a shown, active window and counts OnZmiana callbacks in zmiany; rodzic
// owns the slider, so the slider is destroyed with the Rig.
struct Rig {
    QWidget rodzic;
    TSuwak* s;
    int zmiany = 0;
    // The slider spans the parent's full height, so Rig(58) gives the zero-length track that
    // Tor(58) describes, and the default 258 matches Tor258.
    Rig(int wysokosc = 258) {
        rodzic.resize(200, wysokosc);
        s = new TSuwak(&rodzic);
        s->setGeometry(100, 0, 74, wysokosc);
        // Counts every report the slider makes; tests reset zmiany after setup calls whose reports
        // they do not want counted.
        s->OnZmiana = [this](TSuwak*) { ++zmiany; };
        rodzic.show();
        rodzic.activateWindow();
        (void)QTest::qWaitForWindowActive(&rodzic);
        s->Obraz(); // first background build makes the focus holder
    }
    // The knob centre in slider coordinates, read from the slider's own layout fields, so presses
    // land where it drew the knob.
    QPoint Galka() const { return {s->SrodekX, s->PozycjaGalkiY}; }
};

// Out-of-range values are clamped to the ends, and each call still reports once even when the
// stored value lands on a limit.
TEST(Suwak, UstawWartoscOgraniczaIZglasza) {
    Rig r;
    r.s->UstawWartosc(80);
    EXPECT_EQ(r.s->Wartosc, 50);
    r.s->UstawWartosc(-70);
    EXPECT_EQ(r.s->Wartosc, -50);
    EXPECT_EQ(r.zmiany, 2);
}

// Up at the top keeps 50 yet still reports, and Down then steps to 49. Three keys give two reports
// in all, and handling a key leaves the edit focus holder focused.
TEST(Suwak, StrzalkaNaGranicyZglaszaZmiane) {
    Rig r;
    r.s->UstawWartosc(50);
    r.zmiany = 0;
    r.s->ObsluzKlawisz(Qt::Key_Up);
    EXPECT_EQ(r.s->Wartosc, 50);
    EXPECT_EQ(r.zmiany, 1);
    r.s->ObsluzKlawisz(Qt::Key_Down);
    EXPECT_EQ(r.s->Wartosc, 49);
    r.s->ObsluzKlawisz(Qt::Key_Left);
    EXPECT_EQ(r.zmiany, 2);
    EXPECT_TRUE(r.s->FokusEdycji());
}

// The moves are built by hand with LeftButton among the held buttons, as in a drag in progress.
// Points above and below the track clamp to 50 and -50, with one report each.
TEST(Suwak, PrzeciaganieMysza) {
    Rig r;
    const QPoint g = r.Galka();
    QTest::mousePress(r.s, Qt::LeftButton, {}, g);
    EXPECT_TRUE(r.s->Przeciaganie);
    QMouseEvent ruch(QEvent::MouseMove, QPointF(g.x(), -40), r.s->mapToGlobal(QPointF(g.x(), -40)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(r.s, &ruch);
    EXPECT_EQ(r.s->Wartosc, 50);
    QMouseEvent ruch2(QEvent::MouseMove, QPointF(g.x(), 500), r.s->mapToGlobal(QPointF(g.x(), 500)),
                      Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(r.s, &ruch2);
    EXPECT_EQ(r.s->Wartosc, -50);
    EXPECT_EQ(r.zmiany, 2);
    QTest::mouseRelease(r.s, Qt::LeftButton, {}, {g.x(), 500});
    EXPECT_FALSE(r.s->Przeciaganie);
}

// Presses 14 pixels right and 7 pixels below the centre lie just outside the reach the knob table
// allows, so neither starts a drag.
TEST(Suwak, NacisniecieObokGalkiNiePrzeciaga) {
    Rig r;
    const QPoint g = r.Galka();
    QTest::mousePress(r.s, Qt::LeftButton, {}, g + QPoint(14, 0));
    EXPECT_FALSE(r.s->Przeciaganie);
    QTest::mouseRelease(r.s, Qt::LeftButton, {}, g + QPoint(14, 0));
    QTest::mousePress(r.s, Qt::LeftButton, {}, g + QPoint(0, 7));
    EXPECT_FALSE(r.s->Przeciaganie);
}

// A 58-pixel slider has a zero-length track: a forced drag move changes nothing and reports
// nothing, and the image still builds.
TEST(Suwak, NiskiSuwakNieDzieliPrzezZero) {
    Rig r(58);
    r.s->Przeciaganie = true;
    r.s->ObsluzMouseMove(10, 10);
    EXPECT_EQ(r.s->Wartosc, 0);
    EXPECT_EQ(r.zmiany, 0);
    EXPECT_FALSE(r.s->Obraz().isNull());
}

// Disabled, the slider drops presses and keys. KolorTla is read with red in the low byte, and both
// the knob centre and a track point 25 pixels above DolToru must match that face colour. Enabled
// again, they turn to the purple centre mark and the grey track.
TEST(Suwak, WylaczonyIgnorujeMyszIKlawisze) {
    Rig r;
    r.s->SetEnabled(false);
    const QPoint g = r.Galka();
    QTest::mousePress(r.s, Qt::LeftButton, {}, g);
    EXPECT_FALSE(r.s->Przeciaganie);
    r.s->ObsluzKlawisz(Qt::Key_Up);
    EXPECT_EQ(r.s->Wartosc, 0);
    EXPECT_EQ(r.zmiany, 0);
    // Grey knob without the centre mark, face-coloured track.
    const QImage obraz = r.s->Obraz();
    const QColor twarz =
        QColor(r.s->KolorTla & 0xFF, (r.s->KolorTla >> 8) & 0xFF, (r.s->KolorTla >> 16) & 0xFF);
    EXPECT_EQ(obraz.pixelColor(r.s->SrodekX, r.s->PozycjaGalkiY), twarz);
    EXPECT_EQ(obraz.pixelColor(r.s->SrodekX, r.s->DolToru - 25), twarz);
    r.s->SetEnabled(true);
    const QImage wlaczony = r.s->Obraz();
    EXPECT_EQ(wlaczony.pixelColor(r.s->SrodekX, r.s->PozycjaGalkiY), QColor(0x80, 0, 0x80));
    EXPECT_EQ(wlaczony.pixelColor(r.s->SrodekX, r.s->DolToru - 25), QColor(0x80, 0x80, 0x80));
}

// UstawWartoscCicho changes the value without calling OnZmiana.
TEST(Suwak, CichaZmianaNieZglasza) {
    Rig r;
    r.s->UstawWartosc(5);
    r.zmiany = 0;
    r.s->UstawWartoscCicho(0);
    EXPECT_EQ(r.s->Wartosc, 0);
    EXPECT_EQ(r.zmiany, 0);
}

// TekstWartosci prints tenths with one decimal and a space on each side, so 5 gives " 0.5 ".
// Odcien shifts each byte and clamps it: 0x05FAF0 plus 10 gives bytes 0x0F, 0xFF (not 0x104) and
// 0xFA; minus 10 gives 0x00, 0xF0 and 0xE6.
TEST(Suwak, TekstIOdcien) {
    EXPECT_EQ(TSuwak::TekstWartosci(5), QStringLiteral(" 0.5 "));
    EXPECT_EQ(TSuwak::TekstWartosci(-50), QStringLiteral(" -5.0 "));
    EXPECT_EQ(TSuwak::TekstWartosci(0), QStringLiteral(" 0.0 "));
    EXPECT_EQ(TSuwak::Odcien(0xF0F0F0, 10), 0xFAFAFAu);
    EXPECT_EQ(TSuwak::Odcien(0x05FAF0, 10), 0x0FFFFAu);
    EXPECT_EQ(TSuwak::Odcien(0x05FAF0, -10), 0x00F0E6u);
}

} // namespace
