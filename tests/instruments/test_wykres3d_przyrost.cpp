// The map chart paints a live frame again only where its figures changed: the
// buffer and the screen after many live frames are the pixels of a whole paint,
// in every view, with the live cursor where it was.
#include "TSterownik.h"
#include "TWykres3D.h"
#include "Wykres3D.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A live reply: cursor fields (time, load, rpm / 10, map cell) at payload 6..11,
// parameter offset 10, the two lambda probes, the gas pressures and the rpm of
// the second block; the frame carries no OBD row, so it asks for a paint.
std::vector<std::uint8_t> Ramka(int i) {
    std::vector<std::uint8_t> r(80, 0);
    const auto slowo = [&](std::size_t gdzie, int v) {
        r[gdzie] = static_cast<std::uint8_t>(v & 0xFF);
        r[gdzie + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    r[4] = 0x26;
    r[7] = 10;
    const int obroty = 800 + (i * 137) % 5000;
    slowo(12, obroty / 10);
    r[14] = static_cast<std::uint8_t>(10 + (i * 13) % 80);
    r[15] = static_cast<std::uint8_t>(i % 16);
    r[16] = static_cast<std::uint8_t>((i / 3) % 16);
    r[17] = static_cast<std::uint8_t>((i * 7) % 200);
    r[18] = 20;                      // length of the parameter block
    slowo(19, 300 + (i * 31) % 400); // second pressure
    slowo(21, 900 + (i * 53) % 600); // gas pressure
    slowo(23, 200 + (i * 97) % 800); // lambda 1
    slowo(25, 300 + (i * 61) % 700); // lambda 2
    r[39] = 4;                       // second block: rpm
    slowo(40, obroty);
    return r;
}

// What the window shows on screen (its backing store), not a fresh render.
QImage NaEkranie(QWidget& okno, const QRect& obszar) {
    QApplication::processEvents();
    return okno.screen()
        ->grabWindow(okno.winId())
        .toImage()
        .copy(obszar)
        .convertToFormat(QImage::Format_RGB32);
}

struct TPrzypadek {
    int Widok;
    bool KrzyweNaObrazie; // the moving curves are drawn in this view (else only the cursor moves)
};

void PrintTo(const TPrzypadek& p, std::ostream* os) {
    *os << "widok" << p.Widok;
}

class Wykres3DPrzyrost : public testing::TestWithParam<TPrzypadek> {};

TEST_P(Wykres3DPrzyrost, KlatkiNaZywoDajaPikseleCalegoMalowania) {
    QTemporaryDir rejestr;
    TSterownik s;
    QWidget okno;
    okno.resize(820, 620);
    auto* w = new TWykres3D(&okno, rejestr.path());
    w->setGeometry(10, 10, 800, 600);
    w->Sterownik = &s;
    {
        const TObrazyWykresu o = s.ObrazyWykresu();
        o.Nastawy[63] = 0;
        const int punkty[] = {0, 30, 60, 100, 120};
        for (std::size_t p = 0; p < 5; ++p)
            o.Nastawy[64 + 2 * p] = static_cast<std::uint8_t>(punkty[p]);
        o.Nastawy[94] = 200;
        o.Nastawy[95] = 98;
    }
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    w->UstawWidok(GetParam().Widok);
    w->Odswiez();
    QApplication::processEvents();

    std::vector<std::vector<std::uint8_t>> ramki;
    for (int i = 0; i < 150; ++i)
        ramki.push_back(Ramka(i));
    const QImage przed = w->BuforBitmapa.copy();
    bool czesciowe = false;
    for (std::size_t i = 0; i < ramki.size(); ++i) {
        // The controller's curves move under the chart between frames, as
        // adaptation moves them while driving.
        const TObrazyWykresu o = s.ObrazyWykresu();
        for (std::size_t p = 0; p < 5; ++p)
            o.Nastawy[65 + 2 * p] = static_cast<std::uint8_t>(100 + (i * (p + 3)) % 40);
        w->NoweDaneBiezace(ramki[i]);
        czesciowe = czesciowe || !w->PelneRysowanie;
        if (i % 7 == 0) QApplication::processEvents();
    }
    ASSERT_FALSE(ramki.empty());
    // The slow timer's repaint shows no cursor until the next frame; on a loaded
    // machine it could come between the last frame and the pictures taken below.
    // Within the frames it may come: the partial paints after it must still hold.
    w->tmrWolny->stop();
    EXPECT_TRUE(czesciowe) << "live frames were painted in part";
    const QImage bufor = w->BuforBitmapa.copy();
    if (GetParam().KrzyweNaObrazie) {
        EXPECT_NE(bufor, przed) << "the moving curves changed the picture";
    }
    const QImage ekran = NaEkranie(okno, w->geometry());
    const QImage grab = w->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The same picture painted whole, the cursor put back from the last frame.
    w->PelneRysowanie = true;
    w->Rysuj();
    w->KursorZRamki(ramki.back());
    EXPECT_EQ(bufor, w->BuforBitmapa);
    EXPECT_EQ(grab, w->grab().toImage().convertToFormat(QImage::Format_RGB32));
    const QImage ekranCaly = NaEkranie(okno, w->geometry());
    ASSERT_FALSE(ekran.isNull());
    EXPECT_EQ(ekran, ekranCaly);
}

INSTANTIATE_TEST_SUITE_P(
    Widoki, Wykres3DPrzyrost,
    testing::Values(TPrzypadek{wykres3d::WidokOdchylki, true}, TPrzypadek{wykres3d::WidokCzasow, false},
                    TPrzypadek{wykres3d::WidokMapy2D, true}, TPrzypadek{wykres3d::WidokTabeli, true},
                    TPrzypadek{wykres3d::WidokKorekty, false}, TPrzypadek{wykres3d::WidokObd, false},
                    TPrzypadek{wykres3d::WidokMocy, false}));

} // namespace
