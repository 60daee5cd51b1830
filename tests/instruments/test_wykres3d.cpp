// The map chart widget: construction, timers, the simulator values in the
// registry, owner events, keys through the focus receiver, presses, the live
// frame, the correction-lookup callback and the rpm-correction grid.
#include "StronaWykresu.h"
#include "TSterownik.h"
#include "TWykres3D.h"
#include "Wykres3D.h"

#include "Registry.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Zdarzenie = testy::TZdarzenieWykresu;
using Strona = testy::TStronaWykresu;

// A fresh chart has the table view, 36 bar buttons, the 35 ms animation timer idle, the slow timer
// running at 2000 ms, no simulator and no focus receiver yet. The first slow tick drops that
// interval to 500 ms.
TEST(Wykres3DWidget, PoUtworzeniu) {
    Strona s;
    TWykres3D& w = *s.W;
    EXPECT_EQ(w.objectName(), QStringLiteral("Wykres3D"));
    EXPECT_EQ(w.Widok, wykres3d::WidokTabeli);
    EXPECT_EQ(w.Przyciski.size(), 36u);
    EXPECT_FALSE(w.tmrAnimacja->isActive());
    EXPECT_EQ(w.tmrAnimacja->interval(), 35);
    EXPECT_TRUE(w.tmrWolny->isActive());
    EXPECT_EQ(w.tmrWolny->interval(), 2000);
    EXPECT_EQ(w.KolorTla, 0x88BD83u);
    EXPECT_EQ(w.KolorKursora, 0x0000A0u);
    EXPECT_FALSE(w.ZurororadObecny);
    EXPECT_EQ(w.edtFokus, nullptr);
    // A tick sets the working interval.
    w.TimerWolny();
    EXPECT_EQ(w.tmrWolny->interval(), 500);
}

// The focus receiver and the hidden read-only text edit appear only on the third slow tick. Both
// are children of the page window s.Okno rather than of the chart. The receiver is a 1x1
// TOdbiorcaFokusu that takes focus by Tab and by click.
TEST(Wykres3DWidget, EdycjePowstajaNaRodzicu) {
    Strona s;
    TWykres3D& w = *s.W;
    w.TimerWolny();
    w.TimerWolny();
    EXPECT_EQ(w.redtUkryty, nullptr);
    w.TimerWolny();
    ASSERT_NE(w.edtFokus, nullptr);
    ASSERT_NE(w.redtUkryty, nullptr);
    EXPECT_EQ(w.edtFokus->parentWidget(), &s.Okno);
    EXPECT_EQ(w.edtFokus->size(), QSize(1, 1));
    EXPECT_EQ(w.edtFokus->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(w.edtFokus->metaObject()->className(), QByteArray("TOdbiorcaFokusu"));
    EXPECT_TRUE(w.redtUkryty->isReadOnly());
    EXPECT_TRUE(w.redtUkryty->isHidden());
    EXPECT_EQ(w.redtUkryty->parentWidget(), &s.Okno);
}

// ZurororadObecny is fixed when the chart is built. The ini file made afterwards is where the
// registry maps the simulator key, yet six ticks write no value into it.
TEST(Wykres3DWidget, SymulatorBezKluczaNaStarcie) {
    Strona s;
    ASSERT_FALSE(s.W->ZurororadObecny);
    // Made later, the key is not written.
    const QString plik = s.Rejestr.filePath(QStringLiteral("Zurororad.ini"));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (int i = 0; i < 6; ++i)
        s.W->TimerWolny();
    platform::Registry r(s.Rejestr.path());
    ASSERT_TRUE(r.openKey(TWykres3D::KluczSymulatora));
    EXPECT_TRUE(r.valueNames().isEmpty());
    EXPECT_EQ(r.fileForKey(TWykres3D::KluczSymulatora), plik);
}

// Strona(true) starts with the simulator present. Values reach the registry on every third tick,
// which is 1.5 s at 500 ms. Nothing is there after two ticks, and Paliwo 1 with Mnoznik 115 appear
// on the third. Nastawy[95] changed to 116 stays unseen until the sixth tick.
TEST(Wykres3DWidget, SymulatorDostajeWartosciCoPoltorejSekundy) {
    Strona s(true);
    ASSERT_TRUE(s.W->ZurororadObecny);
    s.O().Nastawy[95] = 115;
    s.W->BitPaliwa = 1;
    // Opens the registry anew on each call, so every read sees what the chart has written by then.
    const auto wartosci = [&] {
        platform::Registry r(s.Rejestr.path());
        r.openKey(TWykres3D::KluczSymulatora);
        return std::pair(r.readInteger(QStringLiteral("Paliwo")), r.readInteger(QStringLiteral("Mnoznik")));
    };
    s.W->TimerWolny();
    s.W->TimerWolny();
    EXPECT_FALSE(wartosci().first.has_value());
    s.W->TimerWolny();
    EXPECT_EQ(wartosci().first, 1u);
    EXPECT_EQ(wartosci().second, 115u);
    s.W->BitPaliwa = 0;
    s.O().Nastawy[95] = 116;
    s.W->TimerWolny();
    s.W->TimerWolny();
    EXPECT_EQ(wartosci().second, 115u);
    s.W->TimerWolny();
    EXPECT_EQ(wartosci().first, 0u);
    EXPECT_EQ(wartosci().second, 116u);
}

// Keys reach the chart's logic only while the focus receiver holds focus and the chart is visible.
// Nastawy[68] is byte 64 + 2 × 2, which belongs to the selected point 2; Right sets it to 61 and
// emits the two events checked.
TEST(Wykres3DWidget, KlawiszeTylkoGdyOdbiorcaMaFokus) {
    Strona s;
    s.W->UstawWidok(wykres3d::WidokMapy2D);
    s.Pokaz();
    s.W->PrzeliczUklad();
    ASSERT_NE(s.W->edtFokus, nullptr);
    s.W->WybranyPunktMnoznika = 2;
    // The focus is elsewhere: the key is not the chart's.
    auto* inny = new QWidget(&s.Okno);
    inny->setFocusPolicy(Qt::StrongFocus);
    inny->show();
    inny->setFocus();
    s.W->ObsluzKlawisz(Qt::Key_Right, Qt::NoModifier);
    EXPECT_TRUE(s.Zdarzenia.empty());
    s.W->UstawFokus();
    ASSERT_TRUE(s.W->edtFokus->hasFocus());
    s.W->ObsluzKlawisz(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(s.O().Nastawy[68], 61);
    EXPECT_EQ(s.Zdarzenia, (std::vector<Zdarzenie>{{0, 68, 1}, {3, 0, 256}}));
    // The receiver only holds the focus: its keys go on to the window behind
    // it, which hands them to the chart once (and keeps its own keys working).
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(s.W->edtFokus, &e);
    EXPECT_FALSE(e.isAccepted());
    EXPECT_EQ(s.O().Nastawy[68], 61);
    // Hidden, the chart takes no keys.
    s.W->hide();
    s.W->ObsluzKlawisz(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(s.O().Nastawy[68], 61);
}

// With OnZdarzenie cleared, a point still moves (Nastawy[69] becomes 111). With Sterownik null as
// well, moves, ticks and an empty live frame must all run without failing.
TEST(Wykres3DWidget, BezObslugiZdarzenNicSieNieSypie) {
    Strona s;
    s.W->OnZdarzenie = nullptr;
    s.W->WybranyPunktMnoznika = 2;
    s.W->ZmienPunktMnoznika(2, 1);
    EXPECT_EQ(s.O().Nastawy[69], 111);
    s.W->Sterownik = nullptr;
    s.W->ZmienPunktMnoznika(2, 1);
    s.W->TimerWolny();
    s.W->NoweDaneBiezace({});
}

// The calibration button is given a box from 4 to 114 across and 4 to 24 down. A click at x 4
// emits nothing, one at x 50 emits a single event, and a double click sent there adds a second.
TEST(Wykres3DWidget, KlikNaPrzyciskuPaska) {
    Strona s;
    s.Pokaz();
    wykres3d::przycisk& p = s.W->Przyciski[wykres3d::PKalibracja];
    p.Lewy = 4;
    p.Gora = 4;
    p.Prawy = 114;
    p.Dol = 24;
    p.Klikalny = true;
    QTest::mouseClick(s.W, Qt::LeftButton, Qt::NoModifier, QPoint(4, 14));
    EXPECT_TRUE(s.Zdarzenia.empty());
    QTest::mouseClick(s.W, Qt::LeftButton, Qt::NoModifier, QPoint(50, 14));
    EXPECT_EQ(s.Zdarzenia, (std::vector<Zdarzenie>{{11, 0, 0}}));
    // The second press of a double click is a press too.
    QMouseEvent podwojne(QEvent::MouseButtonDblClick, QPointF(50, 14), s.W->mapToGlobal(QPointF(50, 14)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.W, &podwojne);
    EXPECT_EQ(s.Zdarzenia.size(), 2u);
}

// With the plot area at left 100 and width 200, x 300 is its right edge. The right click there
// sets byte 74 (64 + 2 × 5) to 200, selects point 5, emits two events and gives the focus receiver
// focus.
TEST(Wykres3DWidget, PrawyKlikDodajePunktNaWykresie) {
    Strona s;
    s.W->UstawWidok(wykres3d::WidokMapy2D);
    s.Pokaz();
    s.W->ObszarLewy = 100;
    s.W->ObszarSzerokosc = 200;
    s.W->ObszarDol = 400;
    s.W->ObszarWysokosc = 256;
    s.W->NormalizujKrzywaMnoznika(65, 32, false);
    s.Zdarzenia.clear();
    QTest::mouseClick(s.W, Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
    EXPECT_EQ(s.O().Nastawy[74], 200);
    EXPECT_EQ(s.W->WybranyPunktMnoznika, 5);
    EXPECT_EQ(s.Zdarzenia, (std::vector<Zdarzenie>{{0, 74, 2}, {3, 0, 256}}));
    ASSERT_NE(s.W->edtFokus, nullptr);
    EXPECT_TRUE(s.W->edtFokus->hasFocus());
}

// In an 80-byte live frame, byte 29 at 163 gives TemperaturaReduktora 35 (163 less 128), and byte
// 8 at 0x02 sets BitPaliwa to 1.
TEST(Wykres3DWidget, RamkaBiezaca) {
    Strona s;
    std::vector<std::uint8_t> r(80, 0);
    r[4] = 0x26;
    r[7] = 10;
    r[8] = 0x02;
    r[29] = 128 + 35;
    s.W->NoweDaneBiezace(r);
    EXPECT_EQ(s.W->TemperaturaReduktora, 35);
    EXPECT_EQ(s.W->BitPaliwa, 1);
}

// o is const yet its arrays are written, so its arrays reach into data the chart also reads. The
// controller's hook runs PrzeliczKrzyweKorekt, which sets TablicaKorekty to 150 at index 0 and 120
// at index 255 without emitting events.
TEST(Wykres3DWidget, SterownikPrzeliczaTabliceKorektyPrzezWykres) {
    Strona s;
    const TObrazyWykresu o = s.O();
    o.Nastawy[144] = 98;
    o.Nastawy[145] = 150;
    o.Nastawy[158] = 228;
    o.Nastawy[159] = 120;
    s.S.UstawObslugeWykresu3D([&](int krzywa) { s.W->PrzeliczKrzyweKorekt(krzywa); });
    s.S.PowiadomWykres3D(1);
    EXPECT_EQ(o.TablicaKorekty[0], 150);
    EXPECT_EQ(o.TablicaKorekty[255], 120);
    EXPECT_TRUE(s.Zdarzenia.empty());
}

TEST(Wykres3DWidget, SiatkaKorektyCtrlGora) {
    Strona s;
    // The grid is owned by s.Okno and handed to the chart, which reads its selection.
    auto* siatka = new QTableWidget(26, 21, &s.Okno);
    s.W->sgridKorekty = siatka;
    // Grid column r + 1 is record r; row 25 - j is byte j.
    siatka->setRangeSelected(QTableWidgetSelectionRange(19, 4, 20, 5), true);
    // Ctrl+Up adds 1 to each selected byte, taking 100 to 101, while byte 7, outside the
    // selection, stays 100.
    s.W->grdKorektyKeyDown(Qt::Key_Up, Qt::ControlModifier);
    const TObrazyWykresu o = s.O();
    EXPECT_EQ(o.KorektaObrotow[3 * 32 + 5], 101);
    EXPECT_EQ(o.KorektaObrotow[4 * 32 + 6], 101);
    EXPECT_EQ(o.KorektaObrotow[4 * 32 + 7], 100);
    // Without an identification the controller's map shape is unknown: no cells to send.
    EXPECT_TRUE(s.Zdarzenia.empty());
    TInformacjeSterownik info;
    info.WierszeMapy = 20;
    info.KolumnyMapy = 25;
    s.S.UstawInformacjeSterownika(info);
    // Once the map rows and columns are known, a second Ctrl+Up gives 102 and one event. The cells
    // show the value less 100, so "2" here and "0" in an untouched cell.
    s.W->grdKorektyKeyDown(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(o.KorektaObrotow[3 * 32 + 5], 102);
    EXPECT_EQ(s.Zdarzenia, (std::vector<Zdarzenie>{{4, 80, 27}}));
    ASSERT_NE(siatka->item(20, 4), nullptr);
    EXPECT_EQ(siatka->item(20, 4)->text(), QStringLiteral("2"));
    EXPECT_EQ(siatka->item(1, 1)->text(), QStringLiteral("0"));

    // Selecting a cell sets OdliczanieSiatki to 2, and a double click sets PodswietlenieKursora to
    // 1. TekstKomorki(3, 5) reads record 3, byte 5 as "2".
    s.W->grdKorektySelectCell(4, 20);
    EXPECT_EQ(s.W->OdliczanieSiatki, 2);
    s.W->grdKorektyDblClick();
    EXPECT_EQ(s.W->PodswietlenieKursora, 1);
    EXPECT_EQ(s.W->TekstKomorki(3, 5), QStringLiteral("2"));
    // Leaving the correction view hides the grid.
    s.W->UstawWidok(wykres3d::WidokKorekty);
    siatka->show();
    s.W->UstawWidok(wykres3d::WidokOdchylki);
    EXPECT_TRUE(siatka->isHidden());
}

} // namespace
