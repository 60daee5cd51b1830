// Connecting as an installer does: the Connection menu from the ports found,
// the status panels, the fuel switch on the switch picture and F1, the
// connecting and readout-from-file modes, the info line with its history, the
// transmission-quality window, and the whole of it against the simulator.
#include "CzekajAz.h"
#include "FakeFtdi.h"
#include "KolorWin.h"
#include "OknoTestowe.h"
#include "PtyTransport.h"
#include "StanowiskoSymulatora.h"
#include "Symulator.h"
#include "TKontrolkaPB.h"
#include "TOpcjeProgramuRejestr.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace testy_okna;

namespace {

QColor Tlo(const QWidget* w) {
    return w->palette().color(QPalette::Window);
}

// Returns the first action at index 4 or later that is not a separator and whose data() equals the
// tag, or nullptr if there is none. Starting at 4 skips the four fixed items that the menu keeps
// at its head. In this file COM ports are tagged with their number; the adapter without a serial
// number is tagged 1024 and the cable 1025.
QAction* Pozycja(QMenu* menu, int tag) {
    const QList<QAction*> a = menu->actions();
    for (qsizetype i = 4; i < a.size(); ++i)
        if (!a[i]->isSeparator() && a[i]->data().toInt() == tag) return a[i];
    return nullptr;
}

// Returns the action's position in the menu, or -1 if it is not there. The const_cast is needed
// because indexOf on a QList<QAction*> takes a non-const pointer.
qsizetype Indeks(QMenu* menu, const QAction* a) {
    return menu->actions().indexOf(const_cast<QAction*>(a));
}

// Points the port list at two device paths that do not exist, listed as 12 before 3 so the test
// can check the menu's sorting. It resets the fake FTDI layer and gives it two adapters, the first
// with an empty serial number. The destructor removes the variable so later tests build their menu
// without these ports.
struct Porty {
    Porty() {
        qputenv("DORNALT_PORTS", "12=/nonexistent/dornalt-a;3=/nonexistent/dornalt-b");
        fakeftdi::Fake::reset();
        fakeftdi::Fake::get().adapters = {{"", "No number"}, {"FT12AB", "Cable"}};
    }
    ~Porty() { qunsetenv("DORNALT_PORTS"); }
};

TEST(MenuPolaczenie, PortyPosortowaneIZaznaczone) {
    Porty porty;
    OknoTestowe o;
    TFrmGui& f = *o.F;
    // Hands the controller a TFtdi over the fake API, so the menu lists the fake adapters instead
    // of real hardware.
    f.Sterownik()->UstawFtdi(std::make_unique<TFtdi>(fakeftdi::fakeApi()));
    // Port 12 with no adapter serial should leave only the COM12 item checked.
    f.OpcjeOkna().ParametryPolaczenia.Port = 12;
    f.OpcjeOkna().ParametryPolaczenia.Tekst.clear();
    // Emitting aboutToShow rebuilds the dynamic items as opening the menu would.
    emit f.Komponenty().menuPolaczenie->aboutToShow();
    // The action count is kept so the rebuild after the next aboutToShow can be checked for
    // duplicated items.
    const qsizetype ile = f.Komponenty().menuPolaczenie->actions().size();
    QAction *com3 = Pozycja(f.Komponenty().menuPolaczenie, 3),
            *com12 = Pozycja(f.Komponenty().menuPolaczenie, 12);
    QAction *bezNumeru = Pozycja(f.Komponenty().menuPolaczenie, 1024),
            *kabel = Pozycja(f.Komponenty().menuPolaczenie, 1025);
    ASSERT_TRUE(com3 && com12 && bezNumeru && kabel);
    EXPECT_LT(Indeks(f.Komponenty().menuPolaczenie, com3), Indeks(f.Komponenty().menuPolaczenie, com12));
    // The item just above the first adapter must be a separator, which divides the COM ports from
    // the adapters.
    EXPECT_TRUE(f.Komponenty()
                    .menuPolaczenie->actions()[Indeks(f.Komponenty().menuPolaczenie, bezNumeru) - 1]
                    ->isSeparator());
    EXPECT_TRUE(com3->text().startsWith(QStringLiteral("Com 3 - ")));
    EXPECT_TRUE(com12->isChecked());
    EXPECT_FALSE(com3->isChecked());
    // An adapter with no serial number is listed but disabled, since it could not be remembered by
    // serial number.
    EXPECT_FALSE(bezNumeru->isEnabled());
    EXPECT_TRUE(kabel->isEnabled());
    EXPECT_FALSE(kabel->isChecked());
    // The four fixed items stay first.
    EXPECT_EQ(f.Komponenty().menuPolaczenie->actions()[0], f.Komponenty().menuPolaczRozlacz);
    EXPECT_EQ(f.Komponenty().menuPolaczenie->actions()[2], f.Komponenty().menuAutowyszukiwanie);

    // The adapter is remembered by its serial number; opened again, nothing doubles.
    f.OpcjeOkna().ParametryPolaczenia.Port = 1030;
    f.OpcjeOkna().ParametryPolaczenia.Tekst = QStringLiteral("FT12AB");
    emit f.Komponenty().menuPolaczenie->aboutToShow();
    EXPECT_EQ(f.Komponenty().menuPolaczenie->actions().size(), ile);
    EXPECT_TRUE(Pozycja(f.Komponenty().menuPolaczenie, 1025)->isChecked());
    EXPECT_FALSE(Pozycja(f.Komponenty().menuPolaczenie, 12)->isChecked());

    // Choosing a COM port forgets the adapter and connects there.
    Pozycja(f.Komponenty().menuPolaczenie, 3)->trigger();
    EXPECT_EQ(f.OpcjeOkna().ParametryPolaczenia.Port, 3);
    EXPECT_TRUE(f.OpcjeOkna().ParametryPolaczenia.Tekst.isEmpty());
    EXPECT_EQ(f.PozycjaPolaczRozlacz(), 21);
    // Disconnects before the menu is rebuilt and the adapter is chosen.
    f.Rozlacz();
    emit f.Komponenty().menuPolaczenie->aboutToShow();
    // Choosing the adapter stores its tag 1025 as the port and its serial number as the text.
    Pozycja(f.Komponenty().menuPolaczenie, 1025)->trigger();
    EXPECT_EQ(f.OpcjeOkna().ParametryPolaczenia.Port, 1025);
    EXPECT_EQ(f.OpcjeOkna().ParametryPolaczenia.Tekst, "FT12AB");
    f.Rozlacz();
}

// Toggling automatic search must reach three places: the window options, the menu check mark and
// the controller's connection parameters. It must also be saved to the config file.
TEST(MenuPolaczenie, AutowyszukiwanieZapisywane) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    const bool bylo = f.OpcjeOkna().ParametryPolaczenia.Autoszukanie;
    f.Komponenty().menuAutowyszukiwanie->trigger();
    EXPECT_EQ(f.OpcjeOkna().ParametryPolaczenia.Autoszukanie, !bylo);
    EXPECT_EQ(f.Komponenty().menuAutowyszukiwanie->isChecked(), !bylo);
    EXPECT_EQ(f.Sterownik()->PobierzParametryPolaczenia().Autoszukanie, !bylo);
    TOpcjeProgramuRejestr r(o.Katalog.filePath(QStringLiteral("config")));
    r.OtworzKlucz(f.KluczOpcji());
    // The value is read with the old state as its default, so a value that was never written makes
    // the check fail.
    EXPECT_EQ(r.CzytajBool(QStringLiteral("15"), bylo), !bylo);
}

// --- Status panels ---

TEST(PaneleStanu, TenSamStanDwaRazyIStan6) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    // Setting state 1 twice must not rewrite the caption: the text changed by hand survives the
    // second call.
    f.UstawStanPolaczenia(1);
    f.Komponenty().pnlStanPolaczenia->setText(QStringLiteral("changed meanwhile"));
    f.UstawStanPolaczenia(1);
    EXPECT_EQ(f.Komponenty().pnlStanPolaczenia->text(), "changed meanwhile");
    // State 6 changes only the caption. The background stays KolorWin(255), the colour left by
    // state 1.
    f.UstawStanPolaczenia(6);
    EXPECT_EQ(f.Komponenty().pnlStanPolaczenia->text(), "Controller searching");
    EXPECT_EQ(Tlo(f.Komponenty().pnlStanPolaczenia), KolorWin(255)); // only the caption changed
    EXPECT_FALSE(f.Komponenty().pnlStanPolaczenia->isHidden());
    // State 3 hides the text panel and shows the switch picture in its place.
    f.UstawStanPolaczenia(3);
    EXPECT_TRUE(f.Komponenty().pnlStanPolaczenia->isHidden());
    EXPECT_FALSE(f.Komponenty().imgCentralka2->isHidden());
    // State 4 brings the panel back with an arrow cursor and no tooltip, and it hides the picture.
    f.UstawStanPolaczenia(4);
    EXPECT_EQ(f.Komponenty().pnlStanPolaczenia->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(f.Komponenty().pnlStanPolaczenia->toolTip().isEmpty());
    EXPECT_TRUE(f.Komponenty().imgCentralka2->isHidden());
    // State 5 makes the panel look clickable, with a hand cursor and a tooltip inviting the user
    // to connect.
    f.UstawStanPolaczenia(5);
    EXPECT_EQ(f.Komponenty().pnlStanPolaczenia->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(f.Komponenty().pnlStanPolaczenia->toolTip(), "Click in order to connect with controller");
}

TEST(PaneleStanu, StacyjkaITrybPracy) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    // Three calls with states 2, 1 and 1 must log only two register events, because repeating
    // state 1 adds nothing.
    f.UstawStanStacyjki(2);
    f.UstawStanStacyjki(1);
    f.UstawStanStacyjki(1);
    EXPECT_EQ(
        o.D.Z("Bledow.DodajZdarzenieRejestru"),
        (std::vector<std::string>{"Bledow.DodajZdarzenieRejestru(1)", "Bledow.DodajZdarzenieRejestru(2)"}));
    EXPECT_EQ(f.Komponenty().pnlStanStacyjki->text(), "No ignition switch");
    EXPECT_EQ(Tlo(f.Komponenty().pnlStanStacyjki), KolorWin(0xCCCCFF));
    // One row per work mode: its number, its caption, and its background and text colours as
    // values for KolorWin.
    struct P {
        int Tryb;
        const char* Tekst;
        unsigned Tlo, Napis;
    };
    // Modes 6 and 5 share one background colour. The loop streams p.Tryb on failure to show which
    // row went wrong.
    for (const P p : {P{1, "Petrol", 0xFF0000, 0xFFFFFF}, P{2, "Gas", 0x8000, 0xFFFFFF},
                      P{3, "Waiting", 0x800080, 0xFFFFFF}, P{4, "Switching-over", 0xFFFF, 0},
                      P{6, "Dual", 0x83D1FC, 0}, P{5, "Firmware", 0x83D1FC, 0}}) {
        f.UstawTrybPracy(p.Tryb);
        EXPECT_EQ(f.Komponenty().pnlTrybPracy->text(), p.Tekst);
        EXPECT_EQ(Tlo(f.Komponenty().pnlTrybPracy), KolorWin(p.Tlo)) << p.Tryb;
        EXPECT_EQ(f.Komponenty().pnlTrybPracy->palette().color(QPalette::WindowText), KolorWin(p.Napis))
            << p.Tryb;
    }
}

// --- The switch picture ---

struct ObrazCentralki : ::testing::Test {
    // Each test gets a window shown at 1366x768, so that the switch picture has a real size. It is
    // in state 3, which shows the picture, and has switch (2,1) drawn. Processing events applies
    // the layout. The questions and log are then cleared, so each test sees only what it caused
    // itself.
    OknoTestowe o;
    TFrmGui& f = *o.F;
    void SetUp() override {
        f.resize(1366, 768);
        f.show();
        f.UstawStanPolaczenia(3);
        f.RysujCentralke(2, 1);
        QApplication::processEvents();
        o.Pytajacy.Pytania.clear();
        o.D.Wyczysc();
    }
    // A point of the picture (in the picture's own coordinates) in the holder.
    QPoint Punkt(int x, int y) const {
        // The picture is an 81x81 pixmap centred in its holder, so each coordinate is shifted by
        // half of the spare room. For example, a holder 121 wide gives an offset of (121-81)/2 =
        // 20, so x 40 becomes 60.
        return {x + (f.Komponenty().imgCentralka2->width() - 81) / 2,
                y + (f.Komponenty().imgCentralka2->height() - 81) / 2};
    }
};

TEST_F(ObrazCentralki, PrzyciskPrzelaczaPaliwoTylkoZDanymiBiezacymi) {
    // The holder must be wider than the picture, or the offsets from Punkt would not be positive.
    ASSERT_GT(f.Komponenty().imgCentralka2->width(), 81);
    // Hovering over the button area gives a hand cursor on the connection-state panel.
    QTest::mouseMove(f.Komponenty().imgCentralka2, Punkt(40, 41));
    EXPECT_EQ(f.Komponenty().pnlCentralkaStanPolaczenia->cursor().shape(), Qt::PointingHandCursor);
    // Without active transmission a click only shows the no-connection message and sets no
    // fuel-change task.
    QTest::mouseClick(f.Komponenty().imgCentralka2, Qt::LeftButton, {}, Punkt(40, 41));
    EXPECT_EQ(o.Pytajacy.Teksty(), std::vector<std::string>{"O:No connection with controller"});
    EXPECT_EQ(f.Sterownik()->Flaga(Zadanie::ZmianaTrybuPracy), 0);
    f.Sterownik()->UstawTransmisjeAktywna(true);
    // Point (23,24), near the button's corner, still counts as the button.
    QTest::mouseClick(f.Komponenty().imgCentralka2, Qt::LeftButton, {}, Punkt(23, 24)); // the corner counts
    EXPECT_NE(f.Sterownik()->Flaga(Zadanie::ZmianaTrybuPracy), 0);
    // An empty log shows the gas-level window was not toggled by the button clicks.
    EXPECT_TRUE(o.D.Wpisy.empty());
}

TEST_F(ObrazCentralki, PozaPrzyciskiemOknoPoziomuGazu) {
    f.Sterownik()->UstawTransmisjeAktywna(true);
    // Point (5,70) lies outside the button, so the cursor stays an arrow.
    QTest::mouseMove(f.Komponenty().imgCentralka2, Punkt(5, 70));
    EXPECT_EQ(f.Komponenty().pnlCentralkaStanPolaczenia->cursor().shape(), Qt::ArrowCursor);
    // A click outside the button toggles the gas-level window instead of changing fuel.
    QTest::mouseClick(f.Komponenty().imgCentralka2, Qt::LeftButton, {}, Punkt(5, 70));
    EXPECT_EQ(o.D.Wpisy, std::vector<std::string>{"Nastaw.PrzelaczOknoPoziomuGazu()"});
    EXPECT_EQ(f.Sterownik()->Flaga(Zadanie::ZmianaTrybuPracy), 0);
}

TEST_F(ObrazCentralki, LiczySiePunktPuszczeniaINieLustroMarginesu) {
    f.Sterownik()->UstawTransmisjeAktywna(true);
    // Moved onto the button, released in the margin left of the picture, as far
    // from it as the button lies inside: that is no click on the button.
    // A wide holder, so the margin beside the picture is wider than the button's offset.
    f.Komponenty().pnlPrzyciski->setFixedWidth(240);
    QApplication::processEvents();
    QTest::mouseMove(f.Komponenty().imgCentralka2, Punkt(40, 41));
    const QPoint lustro = Punkt(-30, 41);
    // The release point must lie inside the widget, or the click would not be delivered there.
    ASSERT_GE(lustro.x(), 0);
    // The press follows a move onto the button, but the release is outside the picture. Only the
    // release point decides, so the result is the gas-level window.
    QTest::mouseClick(f.Komponenty().imgCentralka2, Qt::LeftButton, {}, lustro);
    EXPECT_EQ(f.Sterownik()->Flaga(Zadanie::ZmianaTrybuPracy), 0);
    EXPECT_EQ(o.D.Wpisy, std::vector<std::string>{"Nastaw.PrzelaczOknoPoziomuGazu()"});
}

TEST_F(ObrazCentralki, PoziomSpozaZakresuZostawiaObraz) {
    const QImage przed = f.Komponenty().imgCentralka2->pixmap().toImage();
    // Levels 5 and -2 are out of range and LED state 2 has no picture. None of the three calls may
    // change the pixmap.
    f.RysujCentralke(5, 1);
    f.RysujCentralke(-2, 0);
    f.RysujCentralke(3, 2); // no picture for LED state 2
    EXPECT_EQ(f.Komponenty().imgCentralka2->pixmap().toImage(), przed);
    // A valid pair redraws the picture, still at 81x81.
    f.RysujCentralke(3, 1);
    EXPECT_NE(f.Komponenty().imgCentralka2->pixmap().toImage(), przed);
    EXPECT_EQ(f.Komponenty().imgCentralka2->pixmap().size(), QSize(81, 81));
    // Clearing restores the switch_0 resource image.
    f.WyczyscCentralke();
    EXPECT_EQ(f.Komponenty().imgCentralka2->pixmap().toImage(),
              QPixmap(QStringLiteral(":/images/switch_0.png")).toImage());
}

TEST_F(ObrazCentralki, F1IPanelTrybuPrzelaczajaPaliwo) {
    f.Sterownik()->UstawTransmisjeAktywna(true);
    // The window must be active for the key click to reach the focused panel.
    QApplication::setActiveWindow(&f);
    f.Czesci().pnlOscyloskop->setFocus();
    // F1 pressed on the oscilloscope panel requests a fuel change.
    QTest::keyClick(f.Czesci().pnlOscyloskop, Qt::Key_F1);
    EXPECT_NE(f.Sterownik()->Flaga(Zadanie::ZmianaTrybuPracy), 0);
    // The flags are cleared so the next check starts from zero.
    f.Sterownik()->KasujFlagi();
    // A click on the work-mode panel also requests a fuel change.
    QTest::mouseClick(f.Komponenty().pnlTrybPracy, Qt::LeftButton);
    EXPECT_NE(f.Sterownik()->Flaga(Zadanie::ZmianaTrybuPracy), 0);
    f.Sterownik()->KasujFlagi();
    // While connecting, PrzelaczPaliwo does nothing at all: it sets no task and asks no question.
    f.StanOkna().TrybLaczenia = true; // not while connecting
    f.PrzelaczPaliwo();
    EXPECT_EQ(f.Sterownik()->Flaga(Zadanie::ZmianaTrybuPracy), 0);
    EXPECT_TRUE(o.Pytajacy.Pytania.empty());
}

// --- Modes ---

TEST(Tryby, LaczenieUkrywaStronyRazIPrzywraca) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    // Turning connecting mode on calls these page methods in this order. It hides the main page
    // control, disables the controller menu and the CW checkboxes, shows "-" in the PB values, and
    // puts a wait text in the info line. It also adds exactly one history entry.
    f.UstawTrybLaczenia(true);
    EXPECT_EQ(o.D.Wpisy, (std::vector<std::string>{
                             "Kalibracji.UstawTrybKalibracji(false)", "Informacji.UstawTrybFirmware(false)",
                             "Parametrow.UstawBlokadeKontrolekCW(false)", "Parametrow.WyczyscWartosciPB()",
                             "Informacji.PokazListeFirmware()"}));
    EXPECT_TRUE(f.Czesci().PageControlMain->isHidden());
    EXPECT_FALSE(f.Czesci().menuSterownik->isEnabled());
    EXPECT_FALSE(f.Strony().Parametrow->KontrolkiCW()[0]->chbxAktywny->isEnabled());
    EXPECT_EQ(f.Strony().Parametrow->KontrolkiPB()[0]->WartoscPanel()->text(), "-");
    EXPECT_EQ(f.Komponenty().edtpnlDolnyInfo->text(),
              "Connecting with controller in progress. Please wait...");
    EXPECT_EQ(f.HistoriaKomunikatow().size(), 1u);
    o.D.Wyczysc();
    // A second call while the mode is already on logs nothing and adds no message.
    f.UstawTrybLaczenia(true); // already on: nothing
    EXPECT_TRUE(o.D.Wpisy.empty());
    EXPECT_EQ(f.HistoriaKomunikatow().size(), 1u);
    // Turning the mode off re-enables the controls and clears the info line. It leaves a layout
    // recalculation pending.
    f.UstawTrybLaczenia(false);
    EXPECT_TRUE(f.Czesci().menuSterownik->isEnabled());
    EXPECT_TRUE(f.Strony().Parametrow->KontrolkiCW()[0]->chbxAktywny->isEnabled());
    EXPECT_TRUE(f.Komponenty().edtpnlDolnyInfo->text().isEmpty());
    EXPECT_TRUE(f.PrzeliczenieUkladuOczekuje());
}

TEST(Tryby, OdczytZPlikuNieWTrakcieWgrywania) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    // While the settings-upload progress window is shown, readout-from-file mode is refused. The
    // title stays as it is and the fields stay editable.
    f.Czesci().FrmWgrywanieUstawienPostep->show();
    f.UstawTrybOdczytuZPliku(true);
    EXPECT_FALSE(f.StanOkna().TrybOdczytuZPliku);
    EXPECT_EQ(f.windowTitle(), f.TytulOkna());
    EXPECT_TRUE(f.Strony().Informacji->edtInfoVin->isEnabled());
    f.Czesci().FrmWgrywanieUstawienPostep->hide();
    // Once the progress window is hidden, the mode turns on: fields are disabled and the panel
    // shows the readout caption.
    f.UstawTrybOdczytuZPliku(true);
    EXPECT_TRUE(f.StanOkna().TrybOdczytuZPliku);
    EXPECT_FALSE(f.Strony().Informacji->cbxInfoMarka->isEnabled());
    EXPECT_EQ(f.Komponenty().pnlStanPolaczenia->text(), "Readout from file");
    // Connecting from a shown file: the next identification is taken as it comes.
    f.OpcjeOkna().ParametryPolaczenia.Port = 250;
    f.OpcjeOkna().ParametryPolaczenia.Autoszukanie = false;
    f.Polacz();
    EXPECT_TRUE(f.Sterownik()->CzyPominiecieIdentyfikacji());
    EXPECT_FALSE(f.StanOkna().TrybOdczytuZPliku);
    EXPECT_EQ(f.windowTitle(), f.TytulOkna());
    EXPECT_TRUE(f.Strony().Informacji->cbxInfoMarka->isEnabled());
    f.Rozlacz();
}

TEST(Tryby, SprawdzeniePolaczeniaMowiNadWskazanymOknem) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    // With no transmission the check fails and shows its message over the window passed in.
    EXPECT_FALSE(f.SprawdzPolaczenie(f.Czesci().FrmAdaptacja));
    ASSERT_EQ(o.Pytajacy.Pytania.size(), 1u);
    EXPECT_EQ(o.Pytajacy.Pytania[0].Wlasciciel, f.Czesci().FrmAdaptacja);
    EXPECT_EQ(o.Pytajacy.Pytania[0].Tekst, "No connection with controller");
    // With no window given, the message is owned by the main window.
    EXPECT_FALSE(f.SprawdzPolaczenie());
    EXPECT_EQ(o.Pytajacy.Pytania[1].Wlasciciel, &f);
    f.Sterownik()->UstawTransmisjeAktywna(true);
    // With active transmission the check passes and asks nothing, so the count stays at 2.
    EXPECT_TRUE(f.SprawdzPolaczenie());
    EXPECT_EQ(o.Pytajacy.Pytania.size(), 2u);
}

// --- Message history ---

TEST(Historia, NajnowszaPierwszaNumerowanaIPusta) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    QAbstractItemModel* m = f.Komponenty().FrmPGKomunikaty->Model;
    // An empty history still has one row, and its cells hold no data.
    EXPECT_EQ(m->rowCount(), 1); // the header and one empty row
    EXPECT_FALSE(m->data(m->index(0, 0)).isValid());
    f.DodajKomunikat(QStringLiteral("first"));
    // Moving the test clock 5 s before each message gives the entries distinct times: start, +5
    // and +10.
    o.Teraz = o.Teraz.addSecs(5);
    f.DodajKomunikat(QStringLiteral("second"));
    o.Teraz = o.Teraz.addSecs(5);
    f.DodajKomunikat(QStringLiteral("second")); // the same text twice: twice
    ASSERT_EQ(m->rowCount(), 3);
    // Rows run newest first and are numbered from 1 at the top. The oldest message, "first", is
    // row 2 with number 3.
    EXPECT_EQ(m->data(m->index(0, 0)).toInt(), 1);
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), "second");
    EXPECT_EQ(m->data(m->index(2, 0)).toInt(), 3);
    EXPECT_EQ(m->data(m->index(2, 2)).toString(), "first");
    // The oldest entry carries the starting test clock's time.
    EXPECT_TRUE(m->data(m->index(2, 1)).toString().endsWith(QStringLiteral("10:00:00")));
    EXPECT_EQ(m->data(m->index(1, 1, {}), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignHCenter | Qt::AlignBottom);
    EXPECT_EQ(f.Komponenty().edtpnlDolnyInfo->text(), "second");
    // A clock set back: the entry takes its place by time.
    o.Teraz = o.Teraz.addSecs(-7);
    f.DodajKomunikat(QStringLiteral("from the past"));
    EXPECT_EQ(m->data(m->index(2, 2)).toString(), "from the past");
    EXPECT_EQ(m->data(m->index(3, 2)).toString(), "first");
}

TEST(Historia, OknoOtwieraneIZamykane) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    f.DodajKomunikat(QStringLiteral("one"));
    // The opener button is hidden, so the slot is called directly.
    EXPECT_TRUE(f.Komponenty().btnHistoriaKomunikatow->isHidden()); // no opener in this build
    f.btnHistoriaKomunikatowClick();
    ASSERT_TRUE(f.Komponenty().FrmPGKomunikaty->isVisible());
    EXPECT_EQ(f.Komponenty().FrmPGKomunikaty->windowTitle(), "Message history");
    QTableView* t = f.Komponenty().FrmPGKomunikaty->sgridHistoriaKomunikatow;
    EXPECT_EQ(t->model(), f.Komponenty().FrmPGKomunikaty->Model);
    // Column 0 is 40 wide. Column 1 is at least 120 and wide enough for its time text. Column 2
    // takes the rest of the table width less 40, column 1 and 25.
    EXPECT_EQ(t->columnWidth(0), 40);
    EXPECT_GE(t->columnWidth(1), 120);
    EXPECT_GE(t->columnWidth(1),
              t->fontMetrics().horizontalAdvance(t->model()->index(0, 1).data().toString()));
    EXPECT_EQ(t->columnWidth(2), t->width() - 40 - t->columnWidth(1) - 25);
    EXPECT_EQ(t->model()->headerData(0, Qt::Horizontal).toString(), "No.");
    // A message added while the window is open appears at once. The empty placeholder row is gone,
    // leaving 2 rows.
    f.DodajKomunikat(QStringLiteral("two")); // added while open
    EXPECT_EQ(t->model()->rowCount(), 2);
    QTest::keyClick(f.Komponenty().FrmPGKomunikaty, Qt::Key_Escape);
    EXPECT_FALSE(f.Komponenty().FrmPGKomunikaty->isVisible());
    // The slot toggles: the first call opens the window and the second closes it.
    f.btnHistoriaKomunikatowClick();
    f.btnHistoriaKomunikatowClick();
    EXPECT_FALSE(f.Komponenty().FrmPGKomunikaty->isVisible());
}

TEST(JakoscTransmisji, OknoTylkoZDanymiBiezacymi) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    EXPECT_FALSE(f.Komponenty().menuJakoscTransmisji->isVisible()); // no opener in this build
    // The bar is set to 60 to show that a refused open resets it to 0.
    f.Komponenty().FrmJakoscTransmisji->ProgressBar1->setValue(60);
    // Without transmission the window stays closed and the no-connection message is shown.
    f.menuJakoscTransmisjiClick();
    EXPECT_FALSE(f.Komponenty().FrmJakoscTransmisji->isVisible());
    EXPECT_EQ(f.Komponenty().FrmJakoscTransmisji->ProgressBar1->value(), 0);
    EXPECT_EQ(o.Pytajacy.Teksty(), std::vector<std::string>{"O:No connection with controller"});
    f.Sterownik()->UstawTransmisjeAktywna(true);
    // With active transmission the window opens. UstawJakoscTransmisji then drives its progress
    // bar.
    f.menuJakoscTransmisjiClick();
    ASSERT_TRUE(f.Komponenty().FrmJakoscTransmisji->isVisible());
    EXPECT_EQ(f.Komponenty().FrmJakoscTransmisji->windowTitle(), "Transmission quality");
    EXPECT_EQ(f.Komponenty().FrmJakoscTransmisji->GroupBox1->title(), "Transmission quality");
    f.UstawJakoscTransmisji(87);
    EXPECT_EQ(f.Komponenty().FrmJakoscTransmisji->ProgressBar1->value(), 87);
    QTest::keyClick(f.Komponenty().FrmJakoscTransmisji, Qt::Key_Escape);
    EXPECT_FALSE(f.Komponenty().FrmJakoscTransmisji->isVisible());
}

// --- End to end against the simulator ---

struct ZSymulatorem : ::testing::Test {
    // The station runs a simulator built from KonfiguracjaSymulatora::Cylindrowy(8). SetUp starts
    // its line before the window is created, and TearDown disconnects before destroying the
    // window.
    StanowiskoSymulatora St{symulator::KonfiguracjaSymulatora::Cylindrowy(8)};
    symulator::Symulator& Sim = St.Sim;
    QTemporaryDir& Katalog = St.Katalog;
    std::unique_ptr<OknoTestowe> O;

    void SetUp() override {
        ASSERT_TRUE(St.UruchomLinie());
        O = std::make_unique<OknoTestowe>();
    }
    void TearDown() override {
        if (O) O->F->Rozlacz();
        O.reset();
    }
    // Sets the port and automatic search both in the window options and in the controller, then
    // clicks the connect item as the user would.
    void Polacz(int port, bool autoszukanie) {
        O->F->OpcjeOkna().ParametryPolaczenia.Port = port;
        O->F->OpcjeOkna().ParametryPolaczenia.Autoszukanie = autoszukanie;
        O->F->Sterownik()->UstawAutowyszukiwanie(autoszukanie);
        O->F->menuPolaczRozlaczClick();
    }
    // The connection state is read from the panel's "stan" property.
    int Stan() const { return O->F->Komponenty().pnlStanPolaczenia->property("stan").toInt(); }
};

TEST_F(ZSymulatorem, EtapyProwadzaDoPaneliPolaczenia) {
    TFrmGui& f = *O->F;
    Polacz(9, false);
    // Waits up to 30000 ms for state 3, the connected state with the switch picture shown.
    ASSERT_TRUE(CzekajAz([&] { return Stan() == 3; }, 30000));
    // Each of register events 3 and 7 is logged exactly once per connection.
    EXPECT_EQ(O->D.Ile("Bledow.DodajZdarzenieRejestru(3)"), 1); // stage 3
    EXPECT_EQ(O->D.Ile("Bledow.DodajZdarzenieRejestru(7)"), 1); // procedure finished
    EXPECT_FALSE(f.StanOkna().TrybLaczenia);
    EXPECT_FALSE(f.Czesci().PageControlMain->isHidden());
    EXPECT_FALSE(f.Komponenty().imgCentralka2->isHidden());
    EXPECT_EQ(f.Komponenty().pnlTrybPracy->text(), "Petrol");
    EXPECT_EQ(f.Komponenty().pnlStanStacyjki->text(), "Ignition");
    EXPECT_TRUE(f.windowTitle().startsWith(f.TytulOkna() + " -   Dornalt"));
    // These texts come from the simulator's controller data.
    EXPECT_EQ(f.Strony().Informacji->edtInfoCzasPracyBenzyna->text(), "1234-56-07      056 %");
    EXPECT_EQ(f.Strony().Informacji->edtInfoCzasPracyGaz->text(), "0987-12-30      044 %");
    EXPECT_EQ(f.Strony().Informacji->edtInfoNumerSeryjny->text(), "SYM-00000001");
    EXPECT_EQ(f.Komponenty().menuPolaczRozlacz->text(), "Disconnect");
    // The simulator's controller has errors in memory but raises no flag: no error read asked.
    EXPECT_FALSE(f.BledyZapamietane());
}

TEST_F(ZSymulatorem, PrzelaczenieNaGazZKomunikatemOczekiwania) {
    TFrmGui& f = *O->F;
    // The simulator's time step is set to 0.02 before connecting.
    Sim.UstawKrokCzasu(0.02);
    Polacz(9, false);
    ASSERT_TRUE(CzekajAz([&] { return Stan() == 3; }, 30000));
    // Marking the window as already shown stops show() from running its start-up action.
    f.StanOkna().OknoPokazane = true; // connected already: no start-up action
    f.show();
    QApplication::setActiveWindow(&f);
    f.Czesci().pnlOscyloskop->setFocus();
    QTest::keyClick(f.Czesci().pnlOscyloskop, Qt::Key_F1);
    // After F1 the mode first becomes "Waiting", and the info line reports the wait for reducer
    // temperature.
    ASSERT_TRUE(CzekajAz([&] { return f.Komponenty().pnlTrybPracy->text() == "Waiting"; }, 30000));
    EXPECT_TRUE(CzekajAz(
        [&] { return f.Komponenty().edtpnlDolnyInfo->text() == "Waiting for reducer temperature"; }, 30000));
    // Raising the simulated reducer temperature to 80 lets the switch to gas finish.
    Sim.ZmienSilnik([](symulator::ModelSilnika& m) { m.TemperaturaReduktora = 80; });
    ASSERT_TRUE(CzekajAz([&] { return f.Komponenty().pnlTrybPracy->text() == "Gas"; }, 30000));
    EXPECT_EQ(Tlo(f.Komponenty().pnlTrybPracy), KolorWin(0x8000));
    ASSERT_FALSE(f.HistoriaKomunikatow().empty());
    // No later message has been added after the waiting message.
    EXPECT_EQ(f.HistoriaKomunikatow().back().Tekst, "Waiting for reducer temperature");
}

TEST_F(ZSymulatorem, RozlaczenieLiniiCzerwonyPanel) {
    TFrmGui& f = *O->F;
    Polacz(9, false);
    ASSERT_TRUE(CzekajAz([&] { return Stan() == 3; }, 30000));
    // The fault on any request class makes the line disconnect, and the state falls back to 1.
    Sim.UstawUsterke(symulator::KlasaZadania::Dowolna, symulator::Usterka::Rozlaczenie);
    ASSERT_TRUE(CzekajAz([&] { return Stan() == 1; }, 30000));
    EXPECT_EQ(Tlo(f.Komponenty().pnlStanPolaczenia), KolorWin(255));
    EXPECT_EQ(f.Komponenty().pnlStanPolaczenia->text(), "No connection");
    EXPECT_FALSE(f.Komponenty().pnlStanPolaczenia->isHidden());
    EXPECT_TRUE(f.Komponenty().imgCentralka2->isHidden());
}

TEST_F(ZSymulatorem, AutowyszukiwanieWLiniiInformacji) {
    TFrmGui& f = *O->F;
    // COM8 opens, but nothing on it ever answers: after its errors the search
    // moves on and finds the simulator on COM9.
    symulator::Symulator gluchy;
    // A second simulator that answers nothing is served on a PTY at "gluchy".
    gluchy.UstawUsterke(symulator::KlasaZadania::Dowolna, symulator::Usterka::Pominiecie, -1);
    symulator::PtyTransport pty(gluchy, Katalog.filePath(QStringLiteral("gluchy")).toStdString());
    ASSERT_TRUE(pty.start());
    // Port 9 maps to the station's "ctl" line and port 8 to the PTY that never answers.
    qputenv("DORNALT_PORTS", QByteArray("9=") + QFile::encodeName(Katalog.filePath(QStringLiteral("ctl"))) +
                                 ";8=" + QFile::encodeName(Katalog.filePath(QStringLiteral("gluchy"))));
    // Starting on port 8 with automatic search on, the search must move on to 9. The timeout is
    // 60000 ms, because the failures on 8 come first.
    Polacz(8, true);
    ASSERT_TRUE(CzekajAz([&] { return Stan() == 3; }, 60000));
    const bool szukal =
        std::any_of(f.HistoriaKomunikatow().begin(), f.HistoriaKomunikatow().end(), [](const auto& z) {
            return z.Tekst == QStringLiteral("Controller search on port:  COM9");
        });
    EXPECT_TRUE(szukal);
    // The port found is stored in the options and saved under key "16".
    EXPECT_EQ(f.OpcjeOkna().ParametryPolaczenia.Port, 9);
    TOpcjeProgramuRejestr r(O->Katalog.filePath(QStringLiteral("config")));
    r.OtworzKlucz(f.KluczOpcji());
    EXPECT_EQ(r.CzytajInt(QStringLiteral("16"), 0), 9);
    // Disconnects before the PTY is stopped.
    f.Rozlacz();
    pty.stop();
}

} // namespace
