// The oscilloscope page driven as a user would: its tool bar, the legend cells
// of the live values, the trace settings window and the options they write;
// and end to end against the simulator: record, pause, save, reopen.
#include "CzekajAz.h"
#include "KolorWin.h"
#include "OknoTestowe.h"
#include "PelnyDysk.h"
#include "PtyTransport.h"
#include "ScenaZrzutu.h"
#include "Symulator.h"
#include "TFrmUstawieniaWykresu.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramuRejestr.h"
#include "TScope.h"
#include "TStronaOscyloskopu.h"
#include "TekstWartosci.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace testy_okna;

namespace {

// Each test builds its own window. O is declared first, so it is constructed before F, which
// dereferences O.F, and F is constructed before S, which reaches into F's pages. Reordering these
// members would bind the references to an unbuilt window.
struct StronaOscyloskopu : ::testing::Test {
    OknoTestowe O{false};
    TFrmGui& F = *O.F;
    TStronaOscyloskopu& S = *F.Strony().Oscyloskopu;

    // The controller information is set before the channel list is built, so the list and the
    // recording take layout 8, 128-byte frames and the 100 ms period; KanalyIStylePoczatkowe
    // checks all three.
    void SetUp() override {
        // A controller of frame layout 8 (four injectors), 128-byte frames every 100 ms.
        O.Informacje([](TInformacjeSterownik& i) {
            i.UkladRamki = 8;
            i.RozmiarRamki = 128;
            i.OkresProbkowania = 100;
        });
        // Builds the main scope's channels from the information just set; tests that later write
        // style options call it again with true to read them back.
        S.UstawKanalyOscyloskopu(0, false);
    }
    // Only the live-transmission flag changes; the pause and clear buttons behave differently with
    // and without it.
    void Live(bool aktywna) {
        O.Transmisja([aktywna](TTransmisjaBiezaca& t) { t.TransmisjaAktywna = aktywna; });
    }
    // Ids in the scope's own order, so comparing against a vector checks the order as well as the
    // set.
    std::vector<int> Idy() const {
        std::vector<int> r;
        for (const wykres& w : S.ScopeMain->Wykresy())
            r.push_back(w.Id);
        return r;
    }
    // Returns the first channel carrying id, or nullptr when the current list has no such channel.
    const wykres* Kanal(int id) const {
        for (const wykres& w : S.ScopeMain->Wykresy())
            if (w.Id == id) return &w;
        return nullptr;
    }
    // The -99 fallback lies outside every value the tests expect, 0 included, so an option never
    // written cannot pass for a written one.
    int Opcja(int id, PrzebiegiOscyloskopu::TPole pole) {
        return F.Opcje()->CzytajInt(PrzebiegiOscyloskopu::NazwaOpcji(id, pole), -99);
    }
    // The live-value control (side panel or injector row) whose legend shows `id`.
    TKontrolkaPB* Legenda(int id) {
        // Searches every live-value control under the window, side panel and injector rows alike,
        // and returns the first whose IdParametru matches, or nullptr.
        for (TKontrolkaPB* k : F.findChildren<TKontrolkaPB*>())
            if (k->IdParametru == id) return k;
        return nullptr;
    }
    // The page is shown, and its widgets get real geometry, only after the window is exposed. An
    // ASSERT inside a void helper returns from the helper alone, so the calling test keeps running
    // after this failure.
    void Pokaz() {
        F.StanOkna().OknoPokazane = true;
        F.show();
        F.PokazStrone(3);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&F));
    }
};

// Checks where the page puts its scopes, that the hidden tool buttons exist but stay hidden, and
// the texts and shortcuts of the save and open menu items.
TEST_F(StronaOscyloskopu, KolejnoscTworzeniaIKomponenty) {
    ASSERT_NE(S.ScopeMain, nullptr);
    ASSERT_NE(S.ScopeKalibracja, nullptr);
    EXPECT_EQ(S.ScopeMain->objectName(), QStringLiteral("ScopeMain"));
    EXPECT_EQ(S.ScopeMain->parentWidget(), F.Czesci().pnlOscyloskop);
    EXPECT_EQ(S.ScopeKalibracja->parentWidget(), F.Czesci().pnlKalibracja);
    // The hidden features exist but nothing shows them.
    for (const char* n : {"spdbtnScopeObraz", "spdbtnScopeUstawienia", "spdbtnScopeExportCSV",
                          "spdbtnScopeNoweOkno", "spdbtnWyslijZgloszenie"}) {
        // Looked up by object name, so a renamed button fails here rather than passing the
        // isHidden check by default.
        auto* b = F.findChild<QToolButton*>(QLatin1String(n));
        ASSERT_NE(b, nullptr) << n;
        EXPECT_TRUE(b->isHidden()) << n;
    }
    EXPECT_FALSE(S.Oscyloskopwnowymoknie1->isVisible());
    EXPECT_EQ(S.menuZapiszOscyloskop->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+S")));
    EXPECT_EQ(S.menuOdczytajOscyloskop->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+O")));
    EXPECT_EQ(S.menuZapiszOscyloskop->text(), QStringLiteral("Save oscilloscope"));
    EXPECT_EQ(S.menuOdczytajOscyloskop->text(), QStringLiteral("Open oscilloscope"));
    EXPECT_EQ(S.ScopeMain->TekstSekundNaDzialke, QStringLiteral("s/div"));
    EXPECT_EQ(S.ScopeMain->TekstSekund, QStringLiteral("s"));
}

TEST_F(StronaOscyloskopu, KanalyIStylePoczatkowe) {
    // What this controller offers decides 8, 12 and 11; layout 8 gives four injectors.
    const TSterownik& c = *F.Sterownik();
    // The expected order is built up piece by piece: fixed ids, then 8 only when the controller
    // offers it, a fixed block, 12 only when bit 0 of setting 119 is set, and 11 only when
    // offered.
    std::vector<int> oczekiwane = {-2, -1, 1, 2, 3, 4, 7};
    if (c.CzyDostepnyParametr8()) oczekiwane.push_back(8);
    oczekiwane.insert(oczekiwane.end(), {9, 5, 6, 10});
    if (c.PobierzNastawe(119).Wartosc & 1) oczekiwane.push_back(12);
    if (c.CzyDostepnyParametr11()) oczekiwane.push_back(11);
    // Ids 13 to 20 are eight injector channels for layout 8's four injectors, two channels each.
    // The end-to-end test gets sixteen for eight cylinders by the same count.
    oczekiwane.insert(oczekiwane.end(), {13, 14, 15, 16, 17, 18, 19, 20});
    EXPECT_EQ(Idy(), oczekiwane);
    // Both values come from the controller information written in SetUp.
    EXPECT_EQ(S.ScopeMain->Nagranie().RozmiarRamki(), 128);
    EXPECT_EQ(S.ScopeMain->OkresProbki, 100);
    // 9..12 and 15..28 start hidden; 13 and 14 visible with gain 5.
    EXPECT_FALSE(Kanal(9)->Widoczny);
    EXPECT_FALSE(Kanal(15)->Widoczny);
    EXPECT_TRUE(Kanal(13)->Widoczny);
    EXPECT_EQ(Kanal(13)->Wzmocnienie, 5);
    EXPECT_EQ(Kanal(14)->Kolor, 0xFF0000u);
    EXPECT_EQ(Kanal(1)->Nazwa, F.Jezyk()->NazwaSkroconaParametru(1));
    // Reading created every value with its default.
    EXPECT_EQ(Opcja(5, PrzebiegiOscyloskopu::TPole::Wzmocnienie), 4);
    EXPECT_EQ(Opcja(5, PrzebiegiOscyloskopu::TPole::PozycjaY), 50);
    // The calibration scope: status, rpm, lambda 1, first petrol injector.
    S.UstawKanalyOscyloskopuKalibracji();
    std::vector<int> k;
    for (const wykres& w : S.ScopeKalibracja->Wykresy())
        k.push_back(w.Id);
    std::vector<int> kalibracja = {-2, -1, 1, 7};
    if (c.CzyDostepnyParametr8()) kalibracja.push_back(8);
    kalibracja.push_back(13);
    EXPECT_EQ(k, kalibracja);
}

TEST_F(StronaOscyloskopu, StylZOpcjiZastepujeDomyslny) {
    // The raw option names are written directly, and the rebuild below picks them up as channel
    // 5's gain 7 and colour 0x123456 and as channel 9 made visible.
    F.Opcje()->ZapiszInt(QStringLiteral("W00502"), 7);
    F.Opcje()->ZapiszInt(QStringLiteral("W00503"), 0x123456);
    F.Opcje()->ZapiszInt(QStringLiteral("W00904"), 1);
    S.UstawKanalyOscyloskopu(0, true);
    EXPECT_EQ(Kanal(5)->Wzmocnienie, 7);
    EXPECT_EQ(Kanal(5)->Kolor, 0x123456u);
    EXPECT_TRUE(Kanal(9)->Widoczny);
    // The calibration scope keeps the defaults.
    S.UstawKanalyOscyloskopuKalibracji();
    // Only the main scope reads the stored styles. Channel 13 on the calibration scope keeps gain
    // 5 although options exist for the main scope.
    EXPECT_EQ(S.ScopeKalibracja->PobierzWykres(13).Wzmocnienie, 5);
}

// Right-clicking the legend of a hidden trace shows it and writes every main
// trace's four values.
TEST_F(StronaOscyloskopu, PrawyKlikLegendyPokazujeUkrytyIZapisuje) {
    Pokaz();
    TKontrolkaPB* k = Legenda(9);
    ASSERT_NE(k, nullptr);
    ASSERT_FALSE(Kanal(9)->Widoczny);
    // Channel 1's option is removed first, so finding it again after the click proves the click
    // wrote every main trace's values, not only channel 9's.
    F.Opcje()->UsunWartosc(QStringLiteral("W00101"));
    // Not over the hand cursor: nothing.
    k->Legenda()->setCursor(Qt::ArrowCursor);
    QTest::mousePress(k->Legenda(), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_FALSE(Kanal(9)->Widoczny);
    k->Legenda()->setCursor(Qt::PointingHandCursor);
    QTest::mousePress(k->Legenda(), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_TRUE(Kanal(9)->Widoczny);
    EXPECT_EQ(Opcja(9, PrzebiegiOscyloskopu::TPole::Widoczny), 1);
    EXPECT_EQ(Opcja(1, PrzebiegiOscyloskopu::TPole::PozycjaY), 85);
    // A second right-click on a now visible trace hides it again and writes 0.
    QTest::mousePress(k->Legenda(), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_FALSE(Kanal(9)->Widoczny);
    EXPECT_EQ(Opcja(9, PrzebiegiOscyloskopu::TPole::Widoczny), 0);
}

TEST_F(StronaOscyloskopu, LegendaRysujeKolorWidocznegoPrzebiegu) {
    Pokaz();
    TKontrolkaPB* k = Legenda(5);
    ASSERT_NE(k, nullptr);
    // The legend gets a fixed 20 by 20 size, so the sampled pixels do not depend on layout. The
    // centre (10, 10) holds the trace colour and (10, 4) stays white.
    k->Legenda()->resize(20, 20);
    const QImage obraz = k->Legenda()->grab().toImage();
    EXPECT_EQ(obraz.pixelColor(10, 10), KolorWin(0x000080));
    EXPECT_EQ(obraz.pixelColor(10, 4), QColor(Qt::white));
    TKontrolkaPB* ukryty = Legenda(9);
    ukryty->Legenda()->resize(20, 20);
    // A hidden trace's legend draws no colour; its centre stays white.
    EXPECT_EQ(ukryty->Legenda()->grab().toImage().pixelColor(10, 10), QColor(Qt::white));
}

// With the window open for id 5, a click on legend 5 closes it; on legend 7
// it is refilled for 7.
TEST_F(StronaOscyloskopu, KlikLegendyOtwieraZamykaIPrzelacza) {
    Pokaz();
    TFrmUstawieniaWykresu* w = F.Czesci().FrmUstawieniaWykresu;
    QTest::mouseClick(Legenda(5)->Legenda(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(S.IdPrzebieguUstawien, 5);
    EXPECT_EQ(w->edtNazwa->text(), F.Jezyk()->NazwaParametru(5));
    // The window opens with channel 5's style, gain 4 and position 50, matching the defaults the
    // options were filled with.
    EXPECT_EQ(w->Styl(), (TStylWykresu{4, 0x000080, 50, true}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Trace settings"));
    QTest::mouseClick(Legenda(5)->Legenda(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(w->isVisible());
    // Reopened for 5 and then clicked on 7: the open window is refilled for 7 rather than closed.
    QTest::mouseClick(Legenda(5)->Legenda(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(Legenda(7)->Legenda(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(S.IdPrzebieguUstawien, 7);
    EXPECT_EQ(w->Styl().Kolor, 0x800080u);
    // While connecting nothing opens.
    w->close();
    // While the connection is being set up, a legend click opens nothing.
    F.StanOkna().TrybLaczenia = true;
    QTest::mouseClick(Legenda(5)->Legenda(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(w->isVisible());
    F.StanOkna().TrybLaczenia = false;
}

TEST_F(StronaOscyloskopu, ZmianaWOknieUstawienStosujeIZapisuje) {
    Pokaz();
    TFrmUstawieniaWykresu* w = F.Czesci().FrmUstawieniaWykresu;
    QTest::mouseClick(Legenda(6)->Legenda(), Qt::LeftButton, {}, QPoint(2, 2));
    // Spin box changes apply and are written at once; there is no confirm button to press.
    w->spnWzmocnienie->setValue(9);
    w->spnPozycja->setValue(33);
    EXPECT_EQ(Kanal(6)->Wzmocnienie, 9);
    EXPECT_EQ(Kanal(6)->PozycjaY, 33);
    EXPECT_EQ(Opcja(6, PrzebiegiOscyloskopu::TPole::Wzmocnienie), 9);
    EXPECT_EQ(Opcja(6, PrzebiegiOscyloskopu::TPole::PozycjaY), 33);
    // The colour chooser is replaced, so clicking the colour panel shows no dialog and returns
    // QColor(1, 2, 3) at once.
    w->WybierzKolor = [](const QColor&) -> std::optional<QColor> { return QColor(1, 2, 3); };
    QTest::mouseClick(w->pnlKolor, Qt::LeftButton);
    // The colour is stored with red in the low byte: red 0x01, green 0x02 and blue 0x03 give
    // 0x030201.
    EXPECT_EQ(Kanal(6)->Kolor, 0x030201u);
    EXPECT_EQ(Opcja(6, PrzebiegiOscyloskopu::TPole::Kolor), 0x030201);
}

// The restored default is shown, drawn and written to the options, so the
// next start does not bring the changed style back.
TEST_F(StronaOscyloskopu, DomyslnyStylZapisanyWOpcjach) {
    Pokaz();
    TFrmUstawieniaWykresu* w = F.Czesci().FrmUstawieniaWykresu;
    QTest::mouseClick(Legenda(6)->Legenda(), Qt::LeftButton, {}, QPoint(2, 2));
    w->spnWzmocnienie->setValue(9);
    ASSERT_EQ(Opcja(6, PrzebiegiOscyloskopu::TPole::Wzmocnienie), 9);
    // The confirmation prompt is answered no, so the changed gain 9 stays. The question carries
    // message 35 and belongs to the settings window.
    O.Pytajacy.Odpowiedz = false;
    QTest::mouseClick(w->btnDomyslne, Qt::LeftButton);
    EXPECT_EQ(Kanal(6)->Wzmocnienie, 9);
    ASSERT_EQ(O.Pytajacy.Pytania.size(), 1u);
    EXPECT_EQ(O.Pytajacy.Pytania[0].Tekst, F.Jezyk()->Komunikat(35));
    EXPECT_EQ(O.Pytajacy.Pytania[0].Wlasciciel, w);
    O.Pytajacy.Odpowiedz = true;
    QTest::mouseClick(w->btnDomyslne, Qt::LeftButton);
    // Answered yes, channel 6 returns to its default gain 3, which shows in the spin box and is
    // written as its option.
    EXPECT_EQ(Kanal(6)->Wzmocnienie, 3);
    EXPECT_EQ(w->spnWzmocnienie->value(), 3);
    EXPECT_EQ(Opcja(6, PrzebiegiOscyloskopu::TPole::Wzmocnienie), 3);
    // A new channel list reads the restored style back.
    S.UstawKanalyOscyloskopu(0, true);
    EXPECT_EQ(Kanal(6)->Wzmocnienie, 3);
}

TEST_F(StronaOscyloskopu, PauzaTylkoPrzyDanychBiezacych) {
    Pokaz();
    QToolButton* b = S.spdbtnScopePause;
    // The button's tag and tooltip follow the pause state: 183 with "Stop plots" while running,
    // 184 with "Run plots" while paused.
    EXPECT_EQ(b->property("tag").toInt(), 183);
    EXPECT_EQ(b->toolTip(), QStringLiteral("Stop plots"));
    // Without live data the click changes nothing.
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(S.ScopeMain->Wstrzymany());
    Live(true);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(S.ScopeMain->Wstrzymany());
    EXPECT_EQ(b->property("tag").toInt(), 184);
    EXPECT_EQ(b->toolTip(), QStringLiteral("Run plots"));
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(S.ScopeMain->Wstrzymany());
    EXPECT_EQ(b->property("tag").toInt(), 183);
}

TEST_F(StronaOscyloskopu, KasowaniePoPytaniu) {
    Pokaz();
    // Every byte of the frame is zero except byte 7.
    std::vector<std::uint8_t> ramka(128, 0);
    ramka[7] = 10;
    for (int i = 0; i < 5; ++i)
        S.DodajRamke(TOscyloskop::Glowny, ramka, false);
    ASSERT_EQ(S.ScopeMain->LiczbaRamek(), 5);
    QTest::mouseClick(S.spdbtnScopeKasujPrzebiegi, Qt::LeftButton);
    // Without live data the click asks nothing and, as the count below shows, clears nothing
    // either.
    EXPECT_TRUE(O.Pytajacy.Pytania.empty()); // no live data: nothing asked
    Live(true);
    O.Pytajacy.Odpowiedz = false;
    QTest::mouseClick(S.spdbtnScopeKasujPrzebiegi, Qt::LeftButton);
    EXPECT_EQ(S.ScopeMain->LiczbaRamek(), 5);
    O.Pytajacy.Odpowiedz = true;
    QTest::mouseClick(S.spdbtnScopeKasujPrzebiegi, Qt::LeftButton);
    EXPECT_EQ(S.ScopeMain->LiczbaRamek(), 0);
    // Two questions came from the two clicks with live data; the click without it added none.
    ASSERT_EQ(O.Pytajacy.Pytania.size(), 2u);
    EXPECT_EQ(O.Pytajacy.Pytania[0].Tekst, QStringLiteral("Are you sure you want to clear plots ?"));
}

TEST_F(StronaOscyloskopu, UkladyLiniaZerowaIPowiekszenie) {
    Pokaz();
    struct P {
        QToolButton* Przycisk;
        TScope::TUklad Uklad;
        int Opcja;
    };
    // Each layout button is paired with the layout it sets and the value it writes to option "25".
    for (const P& p : {P{S.spdbtnScopeWszystkieLinia, TScope::TUklad::JednaLinia, 2},
                       P{S.spdbtnScopeReczneRozmieszczenie, TScope::TUklad::Reczny, 0},
                       P{S.spdbtnScopeAutoRozmieszenie, TScope::TUklad::Automatyczny, 1}}) {
        QTest::mouseClick(p.Przycisk, Qt::LeftButton);
        EXPECT_EQ(S.ScopeMain->Uklad(), p.Uklad);
        EXPECT_TRUE(p.Przycisk->isChecked());
        // The three layout buttons are exclusive: only the one just clicked stays checked.
        for (QToolButton* b :
             {S.spdbtnScopeWszystkieLinia, S.spdbtnScopeReczneRozmieszczenie, S.spdbtnScopeAutoRozmieszenie})
            EXPECT_EQ(b->isChecked(), b == p.Przycisk) << b->objectName().toStdString();
        EXPECT_EQ(F.Opcje()->CzytajInt(QStringLiteral("25"), -1), p.Opcja);
    }
    // The zero line starts on. Each click toggles it and writes 0 or 1 to option "26".
    ASSERT_TRUE(S.ScopeMain->LiniaZerowa);
    QTest::mouseClick(S.spdbtnScopeMiejsceZerowe, Qt::LeftButton);
    EXPECT_FALSE(S.ScopeMain->LiniaZerowa);
    EXPECT_FALSE(S.spdbtnScopeMiejsceZerowe->isChecked());
    EXPECT_EQ(F.Opcje()->CzytajInt(QStringLiteral("26"), -1), 0);
    QTest::mouseClick(S.spdbtnScopeMiejsceZerowe, Qt::LeftButton);
    EXPECT_TRUE(S.ScopeMain->LiniaZerowa);
    EXPECT_EQ(F.Opcje()->CzytajInt(QStringLiteral("26"), -1), 1);
    // Zoom out raises the samples per pixel and zoom in lowers them by the same step, back to the
    // starting value.
    const int przed = S.ScopeMain->ProbekNaPiksel();
    QTest::mouseClick(S.spdbtnScopeZoomOut, Qt::LeftButton);
    EXPECT_GT(S.ScopeMain->ProbekNaPiksel(), przed);
    QTest::mouseClick(S.spdbtnScopeZoomIn, Qt::LeftButton);
    EXPECT_EQ(S.ScopeMain->ProbekNaPiksel(), przed);
    // The main window's keys reach the oscilloscope while its page is shown.
    F.Czesci().pnlOscyloskop->setFocus();
    QTest::keyClick(F.Czesci().pnlOscyloskop, Qt::Key_Up);
    EXPECT_GT(S.ScopeMain->ProbekNaPiksel(), przed);
}

// A recording loaded for viewing, keys pressed on whichever widget has the
// focus: F3 and F4 at the cross-hair, then zooming out and in again. At every
// zoom level the markers keep their times and stand on their samples, and a
// column holding the recording's one event marker is drawn red.
TEST_F(StronaOscyloskopu, ZnacznikiZostajaNaProbkachPrzyKlawiszach) {
    Pokaz();
    TScope& sc = *S.ScopeMain;
    // 30000 frames of 128 bytes, each with byte 7 set, as in the single frames the other tests
    // add.
    constexpr int N = 30000;
    constexpr int zdarzenie = 12001;
    std::vector<std::uint8_t> b(static_cast<std::size_t>(N) * 128, 0);
    for (int i = 0; i < N; ++i)
        b[static_cast<std::size_t>(i) * 128 + 7] = 10;
    // Only frame 12001 gets this byte, so the recording has exactly one event frame.
    b[static_cast<std::size_t>(zdarzenie) * 128 + 8] = 0x40;
    // Frame size and sample period are set before the load, which splits the bytes into frames.
    sc.RozmiarRamki = 128;
    sc.OkresProbki = 100;
    ASSERT_TRUE(sc.WczytajDane(b));
    // Keys go to whatever widget has the focus, or to the window when none has it, as a user's
    // presses would.
    const auto klawisz = [&](Qt::Key k) {
        QWidget* cel = QApplication::focusWidget() ? QApplication::focusWidget() : &F;
        QTest::keyClick(cel, k);
    };
    // The view shows the newest frames: the event is set the marker on later.
    const int pierwsza = sc.PierwszaKolumna();
    // The trace area starts at x 10. The markers are placed a quarter and a half of its width in.
    const int x1 = 10 + sc.SzerokoscPrzebiegu() / 4;
    const int x2 = 10 + sc.SzerokoscPrzebiegu() / 2;
    QTest::mouseMove(&sc, QPoint(x1, sc.height() / 2));
    klawisz(Qt::Key_F3);
    QTest::mouseMove(&sc, QPoint(x2, sc.height() / 2));
    klawisz(Qt::Key_F4);
    ASSERT_TRUE(sc.Znaczniki()[0].Ustawiony && sc.Znaczniki()[1].Ustawiony);
    // At the starting zoom of one sample per pixel and 100 ms per sample, column c holds time c *
    // 0.1 s. With first column 0 and x1 = 210, t1 = (210 - 10) * 0.1 = 20 s.
    const double t1 = (x1 - 10 + pierwsza) * 0.1, t2 = (x2 - 10 + pierwsza) * 0.1;
    EXPECT_DOUBLE_EQ(sc.CzasZnacznika(0), t1);
    EXPECT_DOUBLE_EQ(sc.CzasZnacznika(1), t2);
    std::vector<int> powiekszenia;
    int zdarzeniaWidoczne = 0;
    // Seven Up presses climb the zoom ladder 2, 5, 10, 20, 50, 100, 200 from the starting 1, and
    // two Down presses come back through 100 and 50.
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up,
                      Qt::Key_Down, Qt::Key_Down}) {
        klawisz(k);
        const int P = sc.ProbekNaPiksel();
        powiekszenia.push_back(P);
        SCOPED_TRACE(P);
        EXPECT_DOUBLE_EQ(sc.CzasZnacznika(0), t1);
        EXPECT_DOUBLE_EQ(sc.CzasZnacznika(1), t2);
        // A marker keeps its sample and its x is derived from it: 10 + sample / P - first column,
        // with integer division. Sample 12001 at P 50 lands in column 240; with first column 200
        // that is x 50.
        EXPECT_EQ(sc.XZnacznika(0), 10 + sc.Znaczniki()[0].Probka / P - sc.PierwszaKolumna());
        // long long, because the event column can fall far to the left of the view and give a
        // large negative x.
        const long long xz = 10 + zdarzenie / P - sc.PierwszaKolumna();
        // Zoom levels whose view does not include the event column are skipped and not counted.
        if (xz < 10 || xz >= 10 + sc.SzerokoscPrzebiegu()) continue;
        ++zdarzeniaWidoczne;
        EXPECT_EQ(sc.Bitmapa().pixelColor(static_cast<int>(xz), 27), QColor(0xFF, 0, 0));
    }
    // The event must be seen, and drawn red on row 27, at three zoom levels at least, so the check
    // does not pass on zero columns.
    EXPECT_GE(zdarzeniaWidoczne, 3);
    // One press, one zoom step.
    EXPECT_EQ(powiekszenia, (std::vector<int>{2, 5, 10, 20, 50, 100, 200, 100, 50}));
}

TEST_F(StronaOscyloskopu, OpcjeStartoweUkladuILiniiZerowej) {
    // Layout value 2 is the single-line layout, the same value the single-line button writes, and
    // 0 turns the zero line off.
    S.ZastosujOpcje(2, 0);
    EXPECT_EQ(S.ScopeMain->Uklad(), TScope::TUklad::JednaLinia);
    EXPECT_TRUE(S.spdbtnScopeWszystkieLinia->isChecked());
    EXPECT_FALSE(S.ScopeMain->LiniaZerowa);
    // Values outside those the page knows leave both the layout and the zero line as they were.
    S.ZastosujOpcje(7, 5); // other values change nothing
    EXPECT_EQ(S.ScopeMain->Uklad(), TScope::TUklad::JednaLinia);
    EXPECT_FALSE(S.ScopeMain->LiniaZerowa);
}

TEST_F(StronaOscyloskopu, NadawcaZgloszeniaWOpcjach) {
    // Typing into each field updates the page's copy at once and writes options "30", "31" and
    // "32".
    QTest::keyClicks(S.edtImieNazwisko, "Jan");
    QTest::keyClicks(S.edtEmail, "a@b.c");
    QTest::keyClicks(S.edtTelefon, "123");
    EXPECT_EQ(S.ImieNazwisko, QStringLiteral("Jan"));
    EXPECT_EQ(F.Opcje()->CzytajTekst(QStringLiteral("30"), {}), QStringLiteral("Jan"));
    EXPECT_EQ(F.Opcje()->CzytajTekst(QStringLiteral("31"), {}), QStringLiteral("a@b.c"));
    EXPECT_EQ(F.Opcje()->CzytajTekst(QStringLiteral("32"), {}), QStringLiteral("123"));
}

TEST_F(StronaOscyloskopu, OddzielneOknoIPowrot) {
    Pokaz();
    // The first call moves the panel into its own window, at least 600 pixels wide.
    S.Oscyloskopwnowymoknie1Click();
    ASSERT_TRUE(F.Czesci().FrmOscyloskop->isVisible());
    EXPECT_EQ(F.Czesci().pnlOscyloskop->window(), F.Czesci().FrmOscyloskop);
    EXPECT_GE(F.Czesci().FrmOscyloskop->minimumWidth(), 600);
    // A second call returns the panel.
    S.Oscyloskopwnowymoknie1Click();
    EXPECT_FALSE(F.Czesci().FrmOscyloskop->isVisible());
    EXPECT_EQ(F.Czesci().pnlOscyloskop->parentWidget(), F.Czesci().tbsOscyloskop);
    // Closed by the user: back on its page, which is shown.
    S.Oscyloskopwnowymoknie1Click();
    F.PokazStrone(0);
    F.Czesci().FrmOscyloskop->close();
    EXPECT_EQ(F.Czesci().pnlOscyloskop->parentWidget(), F.Czesci().tbsOscyloskop);
    EXPECT_EQ(F.Czesci().PageControlMain->currentWidget(), F.Czesci().tbsOscyloskop);
}

TEST_F(StronaOscyloskopu, ZgloszenieBezPolaczeniaOstrzega) {
    // The connection check is replaced, so the report stops at the warning without touching the
    // network.
    S.CzyPolaczenie = [] { return false; };
    S.spdbtnWyslijZgloszenieClick();
    ASSERT_EQ(O.Pytajacy.Pytania.size(), 1u);
    EXPECT_EQ(O.Pytajacy.Pytania[0].Tekst, QStringLiteral("No connection with internet"));
    // The make is trimmed and uppercased, an empty model becomes "Model", and the time is written
    // as yyyyMMdd_hhmmss: " opel ", "" and 5:06:07 on 2025-03-04 give
    // OPEL_Model_20250304_050607.dScope.
    EXPECT_EQ(
        TStronaOscyloskopu::NazwaPlikuZgloszenia(" opel ", "", QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7))),
        QStringLiteral("OPEL_Model_20250304_050607.dScope"));
}

// The report with a connection: the recording goes into a recording file in
// the settings folder, and the report window is filled from the options.
TEST_F(StronaOscyloskopu, ZgloszenieZapisujeNagranieIPokazujeOkno) {
    std::vector<std::uint8_t> ramka(128, 0);
    ramka[7] = 10;
    for (int i = 0; i < 3; ++i)
        S.DodajRamke(TOscyloskop::Glowny, ramka, false);
    // The e-mail is stored beforehand, so the report window can show it filled from the options.
    F.Opcje()->ZapiszTekst(QStringLiteral("31"), QStringLiteral("x@y.z"));
    S.CzyPolaczenie = [] { return true; };
    S.spdbtnWyslijZgloszenieClick();
    // The recording is written to the path the controller gives as its report file.
    const QString plik = F.Sterownik()->PobierzPlikRaportu();
    EXPECT_TRUE(plik.endsWith(QStringLiteral(".dScope")));
    EXPECT_TRUE(QFile::exists(plik));
    EXPECT_TRUE(F.Czesci().FrmWysylanieZgloszenia->isVisible());
    EXPECT_EQ(S.edtEmail->text(), QStringLiteral("x@y.z"));
    EXPECT_EQ(S.edtZalacznik1->text(), plik);
}

TEST_F(StronaOscyloskopu, EksportCsvZKopiiNagrania) {
    const QString plik = O.Katalog.filePath(QStringLiteral("zapis.csv"));
    QString propozycja;
    // The save dialog is replaced. It records the proposed name and returns the chosen path
    // without asking.
    S.WybierzPlikZapisu = [&](const QString&, const QString& p, const QString&) {
        propozycja = p;
        return plik;
    };
    S.spdbtnScopeExportCSVClick();
    // With nothing recorded, the export neither calls the dialog nor writes a file.
    EXPECT_FALSE(QFile::exists(plik)); // nothing recorded: no dialog, no file
    EXPECT_TRUE(propozycja.isEmpty());
    std::vector<std::uint8_t> ramka(128, 0);
    ramka[7] = 10;
    ramka[18] = 16;
    for (int i = 0; i < 4; ++i)
        S.DodajRamke(TOscyloskop::Glowny, ramka, false);
    S.spdbtnScopeExportCSVClick();
    // The proposed name carries this prefix whatever the recording holds.
    EXPECT_TRUE(propozycja.contains(QStringLiteral("Mark_Model_")));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tekst = f.readAll();
    EXPECT_TRUE(tekst.startsWith("Working mode;RPM;"));
    // One header line plus one line per frame for four frames gives five CRLF-terminated lines.
    EXPECT_EQ(tekst.count("\r\n"), 5);
}

// On a full disk the CSV export and the picture say so and leave the older
// files whole; with room again the same buttons save.
TEST_F(StronaOscyloskopu, PelnyDyskOstrzegaIZostawiaStarePliki) {
    Pokaz();
    std::vector<std::uint8_t> ramka(128, 0);
    ramka[7] = 10;
    ramka[18] = 16;
    for (int i = 0; i < 2000; ++i)
        S.DodajRamke(TOscyloskop::Glowny, ramka, false);
    // Drawn once, so the picture button has a bitmap to save.
    S.ScopeMain->Rysuj();
    const QString csv = O.Katalog.filePath(QStringLiteral("zapis.csv"));
    const QString obraz = O.Katalog.filePath(QStringLiteral("obraz.bmp"));
    // Both targets already exist with known contents, so the test can prove a failed write leaves
    // them whole.
    for (const QString& p : {csv, obraz}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary");
    }
    QString wybrany;
    // One replacement serves both buttons; wybrany is switched before each click.
    S.WybierzPlikZapisu = [&](const QString&, const QString&, const QString&) { return wybrany; };
    const auto czytaj = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    O.Pytajacy.Pytania.clear();
    {
        // The disk stays nearly full only inside this block. Both saves run inside it, and the
        // room returns when the guard is destroyed at the closing brace.
        testy::PelnyDysk pelny(16 * 1024);
        wybrany = csv;
        S.spdbtnScopeExportCSVClick();
        wybrany = obraz;
        S.spdbtnScopeObrazClick();
    }
    // One warning per button. Each uses message 22, a blank line and the path, so the user sees
    // which file failed.
    ASSERT_EQ(O.Pytajacy.Pytania.size(), 2u);
    const QString blad = F.Jezyk()->Komunikat(22);
    EXPECT_EQ(O.Pytajacy.Pytania[0].Rodzaj, 'O');
    EXPECT_EQ(O.Pytajacy.Pytania[0].Tekst, blad + "\n\n" + csv);
    EXPECT_EQ(O.Pytajacy.Pytania[1].Tekst, blad + "\n\n" + obraz);
    EXPECT_EQ(czytaj(csv), "stary");
    EXPECT_EQ(czytaj(obraz), "stary");
    // The directory holds exactly the two old files; no partial or temporary copy is left behind.
    EXPECT_EQ(QDir(O.Katalog.path()).entryList({"zapis*", "obraz*"}, QDir::Files),
              (QStringList{"obraz.bmp", "zapis.csv"}));

    // Room again: the same buttons write the files, and nothing is said.
    wybrany = csv;
    S.spdbtnScopeExportCSVClick();
    wybrany = obraz;
    S.spdbtnScopeObrazClick();
    // Saving successfully adds no message: the count stays at two.
    EXPECT_EQ(O.Pytajacy.Pytania.size(), 2u);
    EXPECT_TRUE(czytaj(csv).startsWith("Working mode;"));
    // "BM" opens every BMP file, so the picture was written as a bitmap.
    EXPECT_TRUE(czytaj(obraz).startsWith("BM"));
}

// The screenshot scene's generic steps reach the page as a user's mouse and keys.
TEST_F(StronaOscyloskopu, KrokiScenyZrzutu) {
    Pokaz();
    // The first step releases the mouse over control 5's legend, opening its settings. The second
    // presses zoom out, taking the zoom from 1 to 2.
    UruchomSceneZrzutu(F, QStringLiteral("pusc=TKontrolaPB_5/pbxLegenda:20:50@0;pokaz=spdbtnScopeZoomOut@0"));
    ASSERT_TRUE(CzekajAz([&] { return F.Czesci().FrmUstawieniaWykresu->isVisible(); }, 30000));
    EXPECT_EQ(S.IdPrzebieguUstawien, 5);
    EXPECT_EQ(S.ScopeMain->ProbekNaPiksel(), 2);
    // The scope is paused before the mouse and F3 steps, the same state the end-to-end test uses
    // for the cross-hair.
    S.ScopeMain->Wstrzymaj();
    UruchomSceneZrzutu(F, QStringLiteral("mysz=ScopeMain:50:50@0;klawisz=:F3@0"));
    // Waits first for the cross-hair from the mouse step and then for marker 0, which F3 sets at
    // the cross-hair.
    ASSERT_TRUE(CzekajAz([&] { return S.ScopeMain->Nakladka().Krzyz; }, 30000));
    EXPECT_TRUE(CzekajAz([&] { return S.ScopeMain->Znaczniki()[0].Ustawiony; }, 30000));
}

// The cross-hair's value callback reaches the side panel: the value, the
// ignition and work-mode panels and the errors label follow the sample, and
// the window's remembered error flag stays what the controller or file said.
TEST_F(StronaOscyloskopu, KrzyzNagraniaSterujePanelemBocznym) {
    // The page must have set this callback for the cross-hair to reach the side panel at all.
    ASSERT_TRUE(S.ScopeMain->OnWartosci);
    TKontrolkaPB* obroty = Legenda(1);
    ASSERT_NE(obroty, nullptr);
    struct Probka {
        bool Znacznik;
        int Bity8, Bit9;
        unsigned KolorBledow;
        int Stacyjka, Tryb;
    };
    // Runs the same samples with the remembered-error flag off and on. Each sample must leave the
    // flag as it was set.
    for (bool zapamietane : {false, true}) {
        F.UstawBledyZapamietane(zapamietane);
        // Each sample lists the marker flag, the two bit fields, and the expected errors colour,
        // ignition state and work mode. For example {true, 1, 1} must give label colour 0xFFFF,
        // ignition 2 and mode 3.
        for (const Probka& p : {Probka{true, 1, 1, 0xFFFF, 2, 3}, Probka{false, 2, 0, 0, 1, 4},
                                Probka{true, 3, 1, 0xFFFF, 2, 2}, Probka{false, 0, 0, 0, 1, 1}}) {
            // Parameter 1 with the value 2500; the side panel must format it as a stored value, as
            // TekstWartosciZapisanej does.
            S.ScopeMain->OnWartosci(1, p.Znacznik, 2500, p.Bity8, p.Bit9, 0, 0);
            EXPECT_EQ(obroty->WartoscPanel()->text(),
                      TekstWartosciZapisanej(F.Sterownik()->PobierzParametrBiezacy(1), 2500));
            EXPECT_EQ(F.Czesci().lblBledy->palette().color(QPalette::WindowText), KolorWin(p.KolorBledow));
            EXPECT_EQ(F.Komponenty().pnlStanStacyjki->property("stan").toInt(), p.Stacyjka);
            EXPECT_EQ(F.Komponenty().pnlTrybPracy->property("stan").toInt(), p.Tryb);
            EXPECT_EQ(F.BledyZapamietane(), zapamietane);
        }
    }
}

// --- End to end ---

// Answers the controller's file dialogs with fixed paths.
struct Dialogi : TInterakcjaUzytkownika {
    QString Zapis, Odczyt;
    void Ostrzezenie(const QString&) override {}
    QString WybierzPlikDoZapisu(const TParametryDialoguPliku&) override { return Zapis; }
    QString WybierzPlikDoOdczytu(const TParametryDialoguPliku&) override { return Odczyt; }
    bool PytanieTakNie(const QString&) override { return true; }
    std::optional<TWyborOdczytuUstawien> WybierzOdczytUstawien(const QStringList&, bool) override {
        return std::nullopt;
    }
    void BladZapisuPliku(const QString&, const QString&) override {}
};

TEST(StronaOscyloskopuE2E, NagranieWstrzymanieZapisIOdczyt) {
    // A simulated eight-cylinder controller using frame layout 12.
    auto k = symulator::KonfiguracjaSymulatora::Cylindrowy(8);
    k.UkladRamki = 12;
    symulator::Symulator sim(k);
    QTemporaryDir katalog;
    // The pseudo-terminal lives in the temporary directory and serves the simulator to the program
    // as its serial port.
    symulator::PtyTransport pty(sim, katalog.filePath(QStringLiteral("ctl")).toStdString());
    ASSERT_TRUE(pty.start());
    // Maps port 9 to the pseudo-terminal. It is set before the window exists and removed only
    // after the window's block ends.
    qputenv("DORNALT_PORTS", QByteArray("9=") + QFile::encodeName(katalog.filePath(QStringLiteral("ctl"))));
    {
        OknoTestowe o(false);
        TFrmGui& f = *o.F;
        TStronaOscyloskopu& s = *f.Strony().Oscyloskopu;
        Dialogi dialogi;
        // The window's own controller handling is copied with only the interaction replaced, so
        // the file dialogs reach Dialogi.
        TObslugaSterownika obsluga = f.ObslugaSterownika();
        obsluga.Interakcja = &dialogi;
        f.Sterownik()->UstawObsluge(obsluga);
        f.StanOkna().OknoPokazane = true;
        f.show();
        f.PokazStrone(3);
        // Port 9 matches the environment mapping. Auto-search is turned off both in the window's
        // options and in the controller, so only that port is tried.
        f.OpcjeOkna().ParametryPolaczenia.Port = 9;
        f.OpcjeOkna().ParametryPolaczenia.Autoszukanie = false;
        f.Sterownik()->UstawAutowyszukiwanie(false);
        f.menuPolaczRozlaczClick();
        // Eight frames prove the connection reached live recording. On a timeout the message lists
        // the connection state, stage and counters to show where it stopped.
        ASSERT_TRUE(CzekajAz([&] { return s.ScopeMain->LiczbaRamek() >= 8; }, 30000))
            << "state " << f.Komponenty().pnlStanPolaczenia->property("stan").toInt() << ", stage "
            << f.Sterownik()->EtapPolaczenia() << ", connecting " << f.Sterownik()->ProceduraPolaczeniaTrwa()
            << ", live " << f.Sterownik()->PobierzTransmisjeBiezaca().TransmisjaAktywna << ", frames "
            << s.ScopeMain->LiczbaRamek() << ", page " << f.BiezacaStrona() << ", recording "
            << s.ScopeMain->Wstrzymany();
        // Eight cylinders of layout 12: sixteen injector channels after the fixed ones.
        int wtryski = 0;
        // Each bool adds 1: sixteen ids between 13 and 28 means two injector channels for each of
        // the eight cylinders.
        for (const wykres& w : s.ScopeMain->Wykresy())
            wtryski += w.Id >= 13 && w.Id <= 28;
        EXPECT_EQ(wtryski, 16);
        EXPECT_EQ(s.ScopeMain->Nagranie().RozmiarRamki(), 128);

        QTest::mouseClick(s.spdbtnScopePause, Qt::LeftButton);
        ASSERT_TRUE(s.ScopeMain->Wstrzymany());
        // While connected, the cross-hair follows the mouse and a legend opens its settings.
        UruchomSceneZrzutu(f, QStringLiteral("mysz=ScopeMain:60:45@0;pusc=TKontrolaPB_1/pbxLegenda:20:50@0"));
        const int r0 = s.ScopeMain->LiczbaRenderowan();
        EXPECT_TRUE(CzekajAz([&] { return s.ScopeMain->Nakladka().Krzyz; }, 30000))
            << s.ScopeMain->Wstrzymany() << " " << r0 << " " << s.ScopeMain->LiczbaRenderowan() << " "
            << s.ScopeMain->width() << "x" << s.ScopeMain->height() << " " << s.ScopeMain->KursorX();
        EXPECT_TRUE(CzekajAz([&] { return f.Czesci().FrmUstawieniaWykresu->isVisible(); }, 30000));
        // A copy taken while paused must equal the recording 400 ms later, proving that no frames
        // were stored in the meantime.
        const std::vector<std::uint8_t> nagrane = s.ScopeMain->KopiaNagrania();
        QTest::qWait(400);
        EXPECT_EQ(s.ScopeMain->KopiaNagrania(), nagrane); // paused: nothing stored

        dialogi.Zapis = katalog.filePath(QStringLiteral("jazda.dScope"));
        f.activateWindow();
        s.menuZapiszOscyloskop->trigger();
        ASSERT_TRUE(QFile::exists(dialogi.Zapis));

        // Disconnect and wait until live data stops, so the file is opened without frames
        // arriving.
        f.Rozlacz();
        ASSERT_TRUE(
            CzekajAz([&] { return !f.Sterownik()->PobierzTransmisjeBiezaca().TransmisjaAktywna; }, 30000));
        dialogi.Odczyt = dialogi.Zapis;
        QTest::mouseClick(s.spdbtnScopeOdczytaj, Qt::LeftButton);
        // Opening the file ends with the recording in file mode; its bytes must match the copy
        // taken before saving.
        ASSERT_TRUE(CzekajAz([&] { return s.ScopeMain->Nagranie().TrybPliku(); }, 30000));
        EXPECT_EQ(s.ScopeMain->KopiaNagrania(), nagrane);
        EXPECT_EQ(f.Czesci().PageControlMain->currentWidget(), f.Czesci().tbsOscyloskop);

        // The loaded recording under the cross-hair drives the side panel: the
        // value of each live parameter is the one the trace holds there.
        const bool bledy = f.BledyZapamietane();
        const int n = s.ScopeMain->LiczbaRamek();
        ASSERT_GE(n, 8);
        for (int czesc : {1, 2}) {
            // Sample n * czesc / 3 turned into a column. With n = 300, one sample per pixel and
            // first column 0, the first x is 10 + 100 = 110.
            const int x =
                10 + (n * czesc / 3) / s.ScopeMain->ProbekNaPiksel() - s.ScopeMain->PierwszaKolumna();
            const int y = s.ScopeMain->height() / 2;
            // The move event is sent straight to the scope, so the cross-hair lands exactly at x.
            QMouseEvent ruch(QEvent::MouseMove, QPointF(x, y), s.ScopeMain->mapToGlobal(QPointF(x, y)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(s.ScopeMain, &ruch);
            ASSERT_TRUE(s.ScopeMain->Nakladka().Krzyz);
            ASSERT_EQ(s.ScopeMain->KursorX(), x);
            const std::string miejsce = "x " + std::to_string(x);
            // Maps x back to a sample, the inverse of the column formula above. Integer division
            // there can put this sample slightly before n * czesc / 3.
            const long long probka = (static_cast<long long>(x) - 10 + s.ScopeMain->PierwszaKolumna()) *
                                     s.ScopeMain->ProbekNaPiksel();
            int sprawdzone = 0;
            for (std::size_t i = 0; i < s.ScopeMain->Wykresy().size(); ++i) {
                const wykres w = s.ScopeMain->Wykresy()[i];
                if (w.Id != 1 && w.Id != 3) continue; // engine speed, petrol time
                // The panel should show the raw sample plus the channel's offset, times its
                // multiplier.
                const double wartosc =
                    (s.ScopeMain->WartoscProbki(static_cast<int>(i), static_cast<int>(probka), 0) +
                     w.PrzesuniecieWartosci) *
                    w.Mnoznik;
                TKontrolkaPB* k = f.findChild<TKontrolkaPB*>(QStringLiteral("TKontrolaPB_%1").arg(w.Id));
                ASSERT_NE(k, nullptr);
                EXPECT_EQ(k->WartoscPanel()->text(),
                          TekstWartosciZapisanej(f.Sterownik()->PobierzParametrBiezacy(w.Id), wartosc))
                    << miejsce << " id " << w.Id;
                if (w.Id == 1) {
                    // Engine speed must be above zero, so matching texts cannot come from an empty
                    // trace.
                    EXPECT_GT(wartosc, 0.0) << miejsce;
                }
                ++sprawdzone;
            }
            // Both ids 1 and 3 must be on the scope and checked at each position.
            EXPECT_EQ(sprawdzone, 2);
        }
        EXPECT_EQ(f.BledyZapamietane(), bledy); // the cross-hair never writes the remembered errors
        // The second disconnect comes before the window is destroyed at the end of the block.
        f.Rozlacz();
    }
    // The pseudo-terminal stops only after the window is gone, and the port mapping is removed
    // last.
    pty.stop();
    qunsetenv("DORNALT_PORTS");
}

} // namespace
