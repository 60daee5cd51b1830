// The errors page, the freeze-frame window and the work-state log inside the
// main window: fills, the erase and clear commands with their questions, the
// logging rules through the page, and end to end against the simulator.
#include "CzekajAz.h"
#include "NazwyTestow.h"
#include "PtyTransport.h"
#include "StanowiskoSymulatora.h"
#include "Symulator.h"
#include "TFrmGui.h"
#include "TFrmRamkiZamrozone.h"
#include "TFrmRejestrStanuPracy.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramuRejestr.h"
#include "TSterownik.h"
#include "TStronaBledow.h"
#include "WyrownanieKomorek.h"
#include "ZadaniaSterownika.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

// Replaces the dialogs the window would show. Warnings and questions are recorded in order,
// information messages are dropped, and every question returns Odpowiedz, which starts false.
struct PytajacyTestowy : TPytajacy {
    std::vector<QString> Ostrzezenia;
    std::vector<QString> Pytania;
    bool Odpowiedz = false;
    void Ostrzezenie(QWidget*, const QString&, const QString& t) override { Ostrzezenia.push_back(t); }
    void Informacja(QWidget*, const QString&, const QString&) override {}
    bool PytanieTakNie(QWidget*, const QString&, const QString& t) override {
        Pytania.push_back(t);
        return Odpowiedz;
    }
};

// Builds a full main window whose configuration and document folders lie inside a fresh temporary
// directory, so each test starts from no saved settings and leaves none behind. Members are
// destroyed in reverse order, so the window goes before the asker it points to and before its
// folders.
struct Okno {
    QTemporaryDir Katalog;
    PytajacyTestowy Pytajacy;
    std::unique_ptr<TFrmGui> F;
    Okno() {
        TParametryStartu s;
        s.FolderKonfiguracji = Katalog.filePath(QStringLiteral("config"));
        s.FolderDokumentow = Katalog.filePath(QStringLiteral("docs"));
        s.Pytajacy = &Pytajacy;
        F = std::make_unique<TFrmGui>(s);
    }
    // Shortcuts to the errors page and to the window's controller.
    TStronaBledow& Strona() const { return *F->Strony().Bledow; }
    TSterownik& S() const { return *F->Sterownik(); }
};

// Builds an error. State 0 marks it active with count 0, state 2 gives count 2, and any other
// state gives 9.
TBladSterownika Blad(int numer, int klasa, int stan, int cylinder = 0) {
    TBladSterownika b;
    b.Numer = numer;
    b.Klasa = klasa;
    b.StanListy = stan;
    b.Cylinder = cylinder;
    b.Aktywny = stan == 0;
    b.Licznik = stan == 0 ? 0 : (stan == 2 ? 2 : 9);
    return b;
}

// A missing item reads as an empty string, so unfilled cells compare equal to an empty QString.
QString Tekst(const QTableWidget* g, int r, int k) {
    const QTableWidgetItem* it = g->item(r, k);
    return it ? it->text() : QString();
}

// Alignment is read from the grid's delegate. A grid without a TWyrownanieKomorek delegate gives
// an empty alignment, which fails the centre checks.
Qt::Alignment Wyrownanie(const QTableWidget* g, int r, int k) {
    const auto* d = dynamic_cast<const TWyrownanieKomorek*>(g->itemDelegate());
    return d ? d->Wyrownanie(g->model()->index(r, k)) : Qt::Alignment();
}

// --- Error grids ---

struct PrzypadekSiatki {
    const char* opis;
    std::vector<TBladSterownika> bledy;
    std::vector<QString> nazwy; // column 1 by row
    std::vector<QColor> tla;    // column 1 backgrounds; invalid: none set
};
void PrintTo(const PrzypadekSiatki& p, std::ostream* os) {
    *os << p.opis;
}

class SiatkiBledow : public ::testing::TestWithParam<PrzypadekSiatki> {};

// Adds the case's errors to the controller and fills the page. Then it checks the headers of both
// grids and the rows of the one list the errors should reach.
TEST_P(SiatkiBledow, FillBothGrids) {
    const PrzypadekSiatki& p = GetParam();
    Okno o;
    for (const TBladSterownika& b : p.bledy)
        o.S().DodajBlad(b);
    o.F->Strony().Bledow->PokazBledy();
    for (QTableWidget* g : {o.Strona().advsgridBledyBiezace, o.Strona().advsgridBledyZarejestrowane}) {
        EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "No.");
        EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Name");
    }
    // Every error here goes to exactly one list by its state.
    QTableWidget* g = p.bledy.empty() || p.bledy[0].StanListy == 0 ? o.Strona().advsgridBledyBiezace
                                                                   : o.Strona().advsgridBledyZarejestrowane;
    // An empty list still shows one blank row, so the expected row count is at least 1.
    ASSERT_EQ(g->rowCount(), std::max<int>(1, static_cast<int>(p.nazwy.size())));
    if (p.nazwy.empty()) {
        EXPECT_EQ(Tekst(g, 0, 0), "");
        EXPECT_EQ(Tekst(g, 0, 1), "");
    }
    for (int r = 0; r < static_cast<int>(p.nazwy.size()); ++r) {
        // Column 0 numbers the rows from 1.
        EXPECT_EQ(Tekst(g, r, 0), QString::number(r + 1));
        EXPECT_EQ(Tekst(g, r, 1), p.nazwy[static_cast<std::size_t>(r)]);
        const QBrush tlo = g->item(r, 1)->background();
        const QColor oczekiwane = p.tla[static_cast<std::size_t>(r)];
        // An invalid expected colour means no background was set, so it is checked as Qt::NoBrush
        // rather than by colour.
        if (oczekiwane.isValid())
            EXPECT_EQ(tlo.color(), oczekiwane) << r;
        else
            EXPECT_EQ(tlo.style(), Qt::NoBrush) << r;
        EXPECT_EQ(Wyrownanie(g, r, 0), Qt::AlignCenter);
        EXPECT_EQ(Wyrownanie(g, r, 1), Qt::AlignCenter);
    }
}

// Cylinder errors carry the cylinder in their name. Class 0 in state 1 is red and class 1 is
// yellow; state 2 gives the lighter FFB0B0 and FFFFBB; class 5 gets no background. Errors in state
// 1 or 2 land in the registered grid, and state 0 in the current one.
INSTANTIATE_TEST_SUITE_P(
    Bledy, SiatkiBledow,
    ::testing::Values(
        PrzypadekSiatki{"empty lists", {}, {}, {}},
        PrzypadekSiatki{"cylinder errors",
                        {Blad(19, 0, 1, 3), Blad(20, 0, 1, 1), Blad(21, 1, 1, 8)},
                        {"Petrol injector error - cylinder 3", "Gas injector error - cylinder 1",
                         "Gas injector short circuit - cylinder 8"},
                        {QColor(0xFF, 0, 0), QColor(0xFF, 0, 0), QColor(0xFF, 0xFF, 0)}},
        PrzypadekSiatki{"class by state",
                        {Blad(9, 0, 2), Blad(4, 1, 2), Blad(9, 0, 1)},
                        {"Gas solenoid valve error", "MAP sensor error", "Gas solenoid valve error"},
                        {QColor(0xFF, 0xB0, 0xB0), QColor(0xFF, 0xFF, 0xBB), QColor(0xFF, 0, 0)}},
        PrzypadekSiatki{"unknown class", {Blad(0, 5, 0)}, {"General sensor error"}, {QColor()}}),
    [](const ::testing::TestParamInfo<PrzypadekSiatki>& i) { return NazwaTestu(i.param.opis); });

// Shows the page at 1000 by 700 and lets the layout settle, so both grids have real widths. The
// name column must fill what column 0 leaves, less 25.
TEST(StronaBledow, ResizeKeepsTheNameColumnFilling) {
    Okno o;
    o.F->resize(1000, 700);
    o.F->show();
    o.F->PokazStrone(o.F->IndeksStrony(o.F->Czesci().tbsBledy));
    QApplication::processEvents();
    for (QTableWidget* g : {o.Strona().advsgridBledyBiezace, o.Strona().advsgridBledyZarejestrowane}) {
        ASSERT_TRUE(g->isVisible());
        EXPECT_EQ(g->columnWidth(1), g->width() - g->columnWidth(0) - 25) << g->objectName().toStdString();
    }
    // The log's own page is never shown; its handler keeps the same rule.
    QTableWidget* l = o.Strona().advsgridRejestrStanuPracy;
    l->resize(301, 200);
    // The handler is called directly. Each column then gets 301 / 2 - 12, that is 150 - 12 = 138
    // with integer division.
    o.Strona().advsgridRejestrStanuPracyResize();
    EXPECT_EQ(l->columnWidth(0), 301 / 2 - 12);
    EXPECT_EQ(l->columnWidth(1), 301 / 2 - 12);
}

// Only the erase button is visible on the shown page. The freeze-frame button, the log's clear
// button, the log's tab and its separate window stay hidden, and the captions are the English
// ones.
TEST(StronaBledow, HiddenControls) {
    Okno o;
    o.F->show();
    o.F->PokazStrone(o.F->IndeksStrony(o.F->Czesci().tbsBledy));
    EXPECT_TRUE(o.Strona().btnKasujBledy->isVisible());
    EXPECT_FALSE(o.Strona().btnRamkiZamrozone->isVisible());
    EXPECT_FALSE(o.Strona().btnKasujRejestrPracy->isVisible());
    EXPECT_FALSE(o.Strona().AdvTabSheet1->isVisible());
    EXPECT_FALSE(o.F->Czesci().FrmRejestrStanuPracy->isVisible());
    EXPECT_EQ(o.Strona().AdvSmoothPanel1->text(), "Current errors");
    EXPECT_EQ(o.Strona().AdvSmoothPanel2->text(), "Registered errors");
    EXPECT_EQ(o.Strona().btnKasujBledy->text(), "Erase errors");
}

// --- Erase ---

struct PrzypadekKasowania {
    const char* opis;
    bool polaczony;
    bool tak;
    int pytania;
    bool wyslane;
};
void PrintTo(const PrzypadekKasowania& p, std::ostream* os) {
    *os << p.opis;
}

class KasowanieBledow : public ::testing::TestWithParam<PrzypadekKasowania> {};

// The connection is checked before any question. Without it, only a warning appears and nothing is
// asked. With it, the question comes, and the request is queued only on yes.
TEST_P(KasowanieBledow, ConnectionThenQuestionThenRequest) {
    const PrzypadekKasowania& p = GetParam();
    Okno o;
    o.S().UstawTransmisjeAktywna(p.polaczony);
    o.Pytajacy.Odpowiedz = p.tak;
    o.F->show();
    o.F->PokazStrone(o.F->IndeksStrony(o.F->Czesci().tbsBledy));
    QTest::mouseClick(o.Strona().btnKasujBledy, Qt::LeftButton);
    EXPECT_EQ(static_cast<int>(o.Pytajacy.Pytania.size()), p.pytania);
    if (p.pytania > 0) {
        EXPECT_EQ(o.Pytajacy.Pytania[0], "Are you sure you want to erase errors?");
    }
    EXPECT_EQ(o.Pytajacy.Ostrzezenia,
              p.polaczony ? std::vector<QString>{} : std::vector<QString>{"No connection with controller"});
    // A non-zero flag for KasowanieBledow means the erase request was queued for the controller.
    EXPECT_EQ(o.S().Flaga(Zadanie::KasowanieBledow) != 0, p.wyslane);
}

INSTANTIATE_TEST_SUITE_P(Kasowanie, KasowanieBledow,
                         ::testing::Values(PrzypadekKasowania{"no connection", false, true, 0, false},
                                           PrzypadekKasowania{"answered no", true, false, 1, false},
                                           PrzypadekKasowania{"answered yes", true, true, 1, true}),
                         [](const ::testing::TestParamInfo<PrzypadekKasowania>& i) {
                             return NazwaTestu(i.param.opis);
                         });

// --- Freeze frames ---

TEST(RamkiZamrozone, NoFramesOnlyWarns) {
    // Without decoded frames the window is not opened, and a single warning is all that happens.
    Okno o;
    o.F->Strony().Bledow->PokazRamkiZamrozone();
    EXPECT_EQ(o.Pytajacy.Ostrzezenia, std::vector<QString>{"No freeze frames"});
    EXPECT_FALSE(o.F->Czesci().FrmRamkiZamrozone->isVisible());
}

// Without live data the read only warns and leaves the first frame's request flag at 0. Once live
// data is on, the same call sets the flag.
TEST(RamkiZamrozone, ReadAsksOnlyWhenConnected) {
    Okno o;
    o.Strona().OdczytajRamkiZamrozone();
    EXPECT_EQ(o.Pytajacy.Ostrzezenia, std::vector<QString>{"No connection with controller"});
    EXPECT_EQ(o.S().Flaga(Zadanie::OdczytRamkiZamrozonej1), 0);
    o.S().UstawTransmisjeAktywna(true);
    o.Strona().OdczytajRamkiZamrozone();
    EXPECT_NE(o.S().Flaga(Zadanie::OdczytRamkiZamrozonej1), 0);
}

// Builds a 2048-byte frame image by hand, decodes it and opens the window. It then checks that
// clicking a cell in the second frame's column switches the reason shown.
TEST(RamkiZamrozone, WindowShowsTheFramesAndTheReasonOfTheChosenOne) {
    Okno o;
    std::vector<std::uint8_t> obraz(2048, 0);
    obraz[0] = 3;   // code 31
    obraz[64] = 15; // code 43
    // Frames start 64 bytes apart. The same four bytes go at offset 2 of each frame, with the
    // 16-bit value written high byte first.
    for (std::size_t i : {std::size_t{2}, std::size_t{66}}) {
        obraz[i] = 2024 >> 8;
        obraz[i + 1] = 2024 & 0xFF;
        obraz[i + 2] = 6;
        obraz[i + 3] = 2;
    }
    o.S().WczytajObraz(TSterownik::TObraz::RamkiZamrozone, obraz);
    o.S().DekodujRamkiZamrozone();
    o.F->Strony().Bledow->PokazRamkiZamrozone();
    TFrmRamkiZamrozone* w = o.F->Czesci().FrmRamkiZamrozone;
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Freeze frames");
    QTableWidget* g = w->asgridRamkiZamrozone;
    // Three columns: one for the labels and one for each of the two frames.
    EXPECT_EQ(g->rowCount(), 27);
    EXPECT_EQ(g->columnCount(), 3);
    EXPECT_EQ(Tekst(g, 0, 2), "Frame: 2");
    EXPECT_EQ(Tekst(g, 1, 2), "43");
    // The first frame's column is current when the window opens, so Panel1 shows that frame's
    // reason.
    EXPECT_EQ(g->currentColumn(), 1);
    EXPECT_EQ(w->Panel1->text(), "Switch-over to petrol: minimum gas temperature");
    // Scrolling first puts the cell inside the viewport, so the click at its centre lands on it.
    // Any row of column 2 selects the second frame.
    g->scrollToItem(g->item(6, 2));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(6, 2)).center());
    EXPECT_EQ(w->Panel1->text(), "Switch-over to petrol: RPM signal loss");
}

// --- Work-state log ---

// The grid's cells, row by row.
std::vector<QStringList> Komorki(const QTableWidget* g) {
    std::vector<QStringList> k;
    for (int r = 0; r < g->rowCount(); ++r)
        k.push_back({Tekst(g, r, 0), Tekst(g, r, 1)});
    return k;
}

// Feeds codes through the page with a clock the test controls and checks which codes the rules
// keep. It also checks that the controller's copy matches code for code and time for time, and
// that the grid drawn by appending equals a full refill.
TEST(RejestrStanuPracy, RulesThroughThePageAndTheTwoListsStayEqual) {
    Okno o;
    double czas = 0;
    // The page reads its timestamps from this function, so changing czas sets the time of the next
    // records.
    o.Strona().CzasRejestracji = [&czas] { return czas; };
    o.F->Strony().Bledow->DodajZdarzenieRejestru(5); // no live data: dropped, still the last code
    o.S().UstawTransmisjeAktywna(true);
    // With live data on, this second 5 repeats the remembered last code, so the list stays empty.
    o.F->Strony().Bledow->DodajZdarzenieRejestru(5);
    EXPECT_TRUE(o.Strona().RejestrStanuPracy.empty());
    czas = 1.5;
    // All at time 1.5: the second 6 repeats the first and is dropped, and 5, 1000, 1001 and 254
    // follow.
    for (int kod : {6, 6, 5, 1000, 1001, 254})
        o.F->Strony().Bledow->DodajZdarzenieRejestru(kod);
    o.S().UstawTransmisjeAktywna(false);
    czas = 2.25;
    // Live data is off again. Codes 3 and 7 are kept at 2.25, while 6 is dropped like the first 5.
    o.F->Strony().Bledow->DodajZdarzenieRejestru(3);
    o.F->Strony().Bledow->DodajZdarzenieRejestru(7);
    o.F->Strony().Bledow->DodajZdarzenieRejestru(6);

    const auto& lista = o.Strona().RejestrStanuPracy;
    std::vector<int> kody;
    for (const auto& z : lista)
        kody.push_back(z.Kod);
    EXPECT_EQ(kody, (std::vector<int>{6, 5, 1000, 1001, 254, 3, 7}));
    const auto& druga = o.S().PobierzRejestrStanuPracy();
    ASSERT_EQ(druga.size(), lista.size());
    for (std::size_t i = 0; i < lista.size(); ++i) {
        EXPECT_EQ(druga[i].Kod, lista[i].Kod);
        EXPECT_EQ(druga[i].Czas, lista[i].Czas);
    }

    // Appending drew what a refill draws.
    QTableWidget* g = o.Strona().advsgridRejestrStanuPracy;
    const auto dopisane = Komorki(g);
    // Appending leaves the last row current.
    EXPECT_EQ(g->currentRow(), g->rowCount() - 1);
    // A full refill must reproduce the appended cells exactly, and the separate window's grid must
    // hold the same rows.
    o.F->Strony().Bledow->OdswiezRejestrStanuPracy();
    EXPECT_EQ(Komorki(g), dopisane);
    EXPECT_EQ(Komorki(o.F->Czesci().FrmRejestrStanuPracy->advsgridRejestrStanuPracy), dopisane);
    // Row 0 is code 6, row 3 is code 1001 and row 6 is code 7. Times print with their fraction and
    // an [s] unit.
    EXPECT_EQ(dopisane[0], (QStringList{"RPM loss", "1.5 [s]"}));
    EXPECT_EQ(dopisane[3], (QStringList{"Dual fuel work", "1.5 [s]"}));
    EXPECT_EQ(dopisane[6], (QStringList{"Controller connected", "2.25 [s]"}));
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Event name");
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Oscilloscope time");
}

// Before any record the grid holds one blank row, and the first record fills it instead of adding
// a second. A zero time shows as -.
TEST(RejestrStanuPracy, FirstRecordTakesTheEmptyRowAndTimeZeroShowsADash) {
    Okno o;
    o.F->Strony().Bledow->OdswiezRejestrStanuPracy();
    QTableWidget* g = o.Strona().advsgridRejestrStanuPracy;
    EXPECT_EQ(g->rowCount(), 1);
    o.F->Strony().Bledow->DodajZdarzenieRejestru(3);
    EXPECT_EQ(Komorki(g), (std::vector<QStringList>{{"Connecting with controller", "-"}}));
}

TEST(RejestrStanuPracy, ClearAsksAndEmptiesBothLists) {
    Okno o;
    for (int kod : {3, 7})
        o.F->Strony().Bledow->DodajZdarzenieRejestru(kod);
    // A no answer leaves both records in place.
    o.Pytajacy.Odpowiedz = false;
    o.Strona().btnKasujRejestrPracyClick();
    EXPECT_EQ(o.Pytajacy.Pytania, std::vector<QString>{"Are you sure you want to clear log ?"});
    EXPECT_EQ(o.Strona().RejestrStanuPracy.size(), 2u);
    o.Pytajacy.Odpowiedz = true;
    // A yes empties the page's list, the controller's copy and the grid, which keeps one blank
    // row.
    o.Strona().btnKasujRejestrPracyClick();
    EXPECT_TRUE(o.Strona().RejestrStanuPracy.empty());
    EXPECT_TRUE(o.S().PobierzRejestrStanuPracy().empty());
    EXPECT_EQ(Komorki(o.Strona().advsgridRejestrStanuPracy), (std::vector<QStringList>{{"", ""}}));
    // The same code again after clearing is still the last code.
    o.F->Strony().Bledow->DodajZdarzenieRejestru(7);
    EXPECT_TRUE(o.Strona().RejestrStanuPracy.empty());
}

// The window button toggles the separate log window. The first click shows it with the page's
// rows, later records reach it too, and a second click hides it.
TEST(RejestrStanuPracy, WindowOpensTranslatedWithTheCopyAndClosesAgain) {
    Okno o;
    o.F->Strony().Bledow->DodajZdarzenieRejestru(3);
    TFrmRejestrStanuPracy* w = o.F->Czesci().FrmRejestrStanuPracy;
    o.Strona().btRejestrStanuPracyNoweOknoClick();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Log");
    EXPECT_EQ(Komorki(w->advsgridRejestrStanuPracy), Komorki(o.Strona().advsgridRejestrStanuPracy));
    o.F->Strony().Bledow->DodajZdarzenieRejestru(7);
    EXPECT_EQ(w->advsgridRejestrStanuPracy->rowCount(), 2);
    o.Strona().btRejestrStanuPracyNoweOknoClick();
    EXPECT_FALSE(w->isVisible());
}

TEST(RejestrStanuPracy, LoadedLogReplacesTheList) {
    Okno o;
    o.F->Strony().Bledow->DodajZdarzenieRejestru(3);
    // Sets a loaded log of two entries and delivers the matching controller event. The page then
    // drops its own record of code 3 and shows only the loaded entries, 3.5 as 3.5 [s] and 0 as -.
    o.S().UstawRejestrStanuPracy({{12, 3.5}, {5, 0}});
    o.F->ObsluzZdarzenieSterownika(TZdarzenie::RejestrStanuPracy, {});
    EXPECT_EQ(Komorki(o.Strona().advsgridRejestrStanuPracy),
              (std::vector<QStringList>{{"Calibration - Stop", "3.5 [s]"}, {"RPM appearance", "-"}}));
    EXPECT_EQ(o.Strona().RejestrStanuPracy.size(), 2u);
}

TEST(RejestrStanuPracy, LanguageChangeRefillsTheGridsInTheNewLanguage) {
    Okno o;
    o.F->Strony().Bledow->DodajZdarzenieRejestru(3);
    o.S().DodajBlad(Blad(9, 0, 1));
    // Loads language 3 and fires the change handler. Headers and cells must then come from the
    // language module, and the check against the English text proves the refill did not keep the
    // old words.
    ASSERT_TRUE(o.F->Jezyk()->WczytajJezyk(3));
    o.F->Jezyk()->WywolajOnZmianaJezyka();
    QTableWidget* g = o.Strona().advsgridRejestrStanuPracy;
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), o.F->Jezyk()->TekstDodatkowy(7));
    EXPECT_EQ(Tekst(g, 0, 0), o.F->Jezyk()->Zdarzenie(3));
    EXPECT_NE(Tekst(g, 0, 0), "Connecting with controller");
    QTableWidget* z = o.Strona().advsgridBledyZarejestrowane;
    EXPECT_EQ(z->horizontalHeaderItem(0)->text(), o.F->Jezyk()->TekstDodatkowy(9));
    EXPECT_EQ(Tekst(z, 0, 1), o.F->Jezyk()->BladSterownika(9));
}

// --- End to end ---

TEST(StronaBledowE2e, ConnectLogsShowsErrorsErasesAndTheLogTravelsInARecording) {
    // Runs a full session against the simulator, saves the log into a recording, and reads it back
    // in a second window.
    StanowiskoSymulatora st;
    PytajacyTestowy pytajacy;
    pytajacy.Odpowiedz = true;
    // Przygotuj must succeed before the parameters are used. The asker answers yes, so the erase
    // question later goes through.
    ASSERT_TRUE(st.Przygotuj(&pytajacy));
    const TParametryStartu& s = st.Parametry;
    // The engine speed's appearance is logged once per run; earlier tests in
    // this process may have used it up.
    TFrmGui::UstawPojawienieObrotowZgloszone(false);
    const QString plik = st.Katalog.filePath(QStringLiteral("log.dScope"));
    // Holds the controller's log from the first window, so the second window can be compared after
    // the first is gone.
    std::vector<TZdarzenieRejestruStanuPracy> zapisany;
    {
        // The inner block destroys this window before the simulator's transport stops.
        TFrmGui f(s);
        // Both waiting functions given to the controller do nothing.
        f.Sterownik()->UstawFunkcjeCzekania([](int) {}, [] {});
        f.show();
        TStronaBledow& b = *f.Strony().Bledow;
        // Reads the page's current list of codes on every call, so the waits see new records.
        auto kody = [&b] {
            std::vector<int> k;
            for (const auto& z : b.RejestrStanuPracy)
                k.push_back(z.Kod);
            return k;
        };
        // Connecting, connected, then the engine's speed with the first live
        // frames (the ignition may come in between).
        ASSERT_TRUE(CzekajAz(
            [&] {
                const auto k = kody();
                return std::find(k.begin(), k.end(), 5) != k.end();
            },
            30000));
        // Once 5 appears, the list must start with 3 then 7 and hold 5 exactly once. Whatever else
        // arrives in between is not checked.
        const std::vector<int> pierwsze = kody();
        ASSERT_GE(pierwsze.size(), 3u);
        EXPECT_EQ(std::vector<int>(pierwsze.begin(), pierwsze.begin() + 2), (std::vector<int>{3, 7}));
        EXPECT_EQ(std::count(pierwsze.begin(), pierwsze.end(), 5), 1);

        // Shows the errors page and waits for the simulator's three registered errors to arrive.
        f.PokazStrone(f.IndeksStrony(f.Czesci().tbsBledy));
        QTableWidget* biezace = b.advsgridBledyBiezace;
        QTableWidget* zarejestrowane = b.advsgridBledyZarejestrowane;
        ASSERT_TRUE(CzekajAz([&] { return zarejestrowane->rowCount() == 3; }, 30000));
        EXPECT_EQ(Tekst(biezace, 0, 1), "General sensor error");
        EXPECT_EQ(Tekst(zarejestrowane, 0, 1), "General sensor error");
        EXPECT_EQ(Tekst(zarejestrowane, 1, 1), "Gas solenoid valve error");
        EXPECT_EQ(Tekst(zarejestrowane, 2, 1), "Petrol injector error - cylinder 3");

        // The freeze frames of the simulator's 4-cylinder controller.
        b.OdczytajRamkiZamrozone();
        // The read finishes later, so the test waits for the window to open before reading its
        // grid.
        ASSERT_TRUE(CzekajAz([&] { return f.Czesci().FrmRamkiZamrozone->isVisible(); }, 30000));
        QTableWidget* r = f.Czesci().FrmRamkiZamrozone->asgridRamkiZamrozone;
        EXPECT_EQ(r->columnCount(), 3);
        EXPECT_EQ(Tekst(r, 1, 1), "31");
        EXPECT_EQ(Tekst(r, 1, 2), "43");
        EXPECT_EQ(Tekst(r, 3, 1), "2500 [RPM]");
        EXPECT_EQ(Tekst(r, 11, 1), "4.00 [ms]");
        EXPECT_EQ(Tekst(r, 18, 1), "4.50 [ms]");
        // Rows 19 to 26 of the second frame show -.
        for (int w = 19; w < 27; ++w)
            EXPECT_EQ(Tekst(r, w, 2), "-") << w;
        EXPECT_EQ(f.Czesci().FrmRamkiZamrozone->Panel1->text(),
                  "Switch-over to petrol: minimum gas temperature");
        f.Czesci().FrmRamkiZamrozone->close();

        // The click asks, gets yes from the asker and queues the erase. The wait ends once both
        // grids are back to one blank row.
        QTest::mouseClick(b.btnKasujBledy, Qt::LeftButton);
        EXPECT_TRUE(CzekajAz(
            [&] {
                return biezace->rowCount() == 1 && Tekst(biezace, 0, 1).isEmpty() &&
                       zarejestrowane->rowCount() == 1 && Tekst(zarejestrowane, 0, 1).isEmpty();
            },
            30000));

        zapisany = f.Sterownik()->PobierzRejestrStanuPracy();
        EXPECT_EQ(zapisany.size(), b.RejestrStanuPracy.size());
        // Saves the recording with type 1, then disconnects before the window is destroyed.
        ASSERT_TRUE(f.Sterownik()->ZapiszPlikUstawien(1, plik));
        f.Rozlacz();
    }
    // With the window gone, the transport stops and the environment variable is removed, so the
    // next window starts without it.
    st.Pty.stop();
    qunsetenv("DORNALT_PORTS");

    Okno o;
    // Opens the recording in a fresh window. Processing events lets the loaded log reach the page
    // before it is compared.
    ASSERT_TRUE(o.S().OdczytajPlikUstawien(1, plik, false));
    QApplication::processEvents();
    const auto& wczytany = o.Strona().RejestrStanuPracy;
    ASSERT_EQ(wczytany.size(), zapisany.size());
    for (std::size_t i = 0; i < wczytany.size(); ++i) {
        EXPECT_EQ(wczytany[i].Kod, zapisany[i].Kod);
        EXPECT_EQ(wczytany[i].Czas, zapisany[i].Czas);
    }
    // The grid holds one row per loaded entry.
    EXPECT_EQ(o.Strona().advsgridRejestrStanuPracy->rowCount(), static_cast<int>(zapisany.size()));
}

} // namespace
