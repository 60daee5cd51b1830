// The vehicle, controller, OBD and firmware pages on the real window: the
// delayed vehicle save, the service countdown, the firmware list and upload
// decision, the OBD grids, driven through their named widgets.
#include "OknoTestowe.h"
#include "TModulJezyka.h"
#include "TStronaInformacji.h"
#include "ZadaniaSterownika.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace testy_okna;

namespace {

// Looks a child up by object name anywhere under the given widget. A missing one fails the test
// with the name as its message, but the null pointer is still returned to the caller.
template <typename T> T* Nazwany(QWidget* w, const char* nazwa) {
    auto* c = w->findChild<T*>(QLatin1String(nazwa));
    EXPECT_NE(c, nullptr) << nazwa;
    return c;
}

// Typing characters QTest has no key for: one key event carrying each.
void Wpisz(QWidget* w, const QString& tekst) {
    // Only a key press is sent, with no release. The character travels in the event's text, so the
    // widget's own input filtering decides whether it is kept.
    for (QChar z : tekst) {
        QKeyEvent nacisk(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(z));
        QApplication::sendEvent(w, &nacisk);
    }
}

// The window is built with OknoTestowe(false), and each helper reaches one part of it. I() is the
// information page, Polaczony switches the controller's live transmission on or off, and Flaga
// reads how many times a controller task has been flagged.
struct OknoStron : OknoTestowe {
    OknoStron() : OknoTestowe(false) {}
    TStronaInformacji& I() { return *F->Strony().Informacji; }
    void Polaczony(bool tak = true) { F->Sterownik()->UstawTransmisjeAktywna(tak); }
    int Flaga(int nr) const { return F->Sterownik()->Flaga(nr); }
    // OknoPokazane is set before show() and the vehicle tab is chosen last. The page only
    // schedules a save once the window counts as shown, as the test below relies on.
    void PokazStroneAuta() {
        F->StanOkna().OknoPokazane = true;
        F->show();
        F->UstawStrone(F->IndeksStrony(F->Czesci().tbsInformacjeAuta));
    }
};

// --- Vehicle ---

TEST(StronaAuta, TrzyEdycjeVinJedenZapisPoCzasie) {
    // Three separate edits leave one save pending. Nothing reaches the controller until the timer
    // slot runs, and then the flag is raised exactly once.
    OknoStron o;
    o.PokazStroneAuta();
    o.F->StanOkna().ZapisAutaDozwolony = true;
    // Flags are cleared here so that the counts checked below come only from the VIN edits.
    o.F->Sterownik()->KasujFlagi();
    QLineEdit* vin = Nazwany<QLineEdit>(o.F.get(), "edtInfoVin");
    for (const char* t : {"WVW", "ZZZ", "1JZ"})
        QTest::keyClicks(vin, t);
    EXPECT_TRUE(o.I().Stan().ZapisZaplanowany);
    EXPECT_EQ(o.Flaga(Zadanie::ZapisInformacjiSamochodu), 0);
    // The timer's slot is called directly instead of waiting for the QTimer, so the check does not
    // depend on the delay's length.
    o.I().tmrZapisInformacjiAutaTimer();
    EXPECT_FALSE(o.I().Stan().ZapisZaplanowany);
    EXPECT_EQ(o.Flaga(Zadanie::ZapisInformacjiSamochodu), 1);
}

TEST(StronaAuta, NicPrzedPierwszymPokazaniemAniPrzedKoncemProcedury) {
    // Two guards are checked in turn. The first is that the window has never been shown; the
    // second is that ZapisAutaDozwolony is false while it is shown.
    OknoStron o;
    QLineEdit* vin = Nazwany<QLineEdit>(o.F.get(), "edtInfoVin");
    o.F->StanOkna().ZapisAutaDozwolony = true;
    QTest::keyClicks(vin, "A"); // the window was never shown
    EXPECT_FALSE(o.I().Stan().ZapisZaplanowany);
    o.PokazStroneAuta();
    o.F->StanOkna().ZapisAutaDozwolony = false; // connecting
    QTest::keyClicks(vin, "B");
    // A spin box step goes through the same save path as typing, so it is refused too.
    QTest::keyClick(Nazwany<QSpinBox>(o.F.get(), "edtInfoMocSilnika"), Qt::Key_Up);
    EXPECT_FALSE(o.I().Stan().ZapisZaplanowany);
}

TEST(StronaAuta, WypelnienieNieZapisujeAOpuszczenieStronyZapisuje) {
    // Filling the fields from the controller's data must not count as an edit. Leaving the page is
    // what schedules the save.
    OknoStron o;
    o.PokazStroneAuta();
    o.F->StanOkna().ZapisAutaDozwolony = true;
    o.I().PokazInformacjeSamochodu();
    EXPECT_FALSE(o.I().Stan().ZapisZaplanowany);
    o.F->PokazStrone(0);
    EXPECT_TRUE(o.I().Stan().ZapisZaplanowany);
}

TEST(StronaAuta, ZnakiSpozaLatin1IDlugosc) {
    // Three limits are checked on the make field and the power box: only Latin-1 characters, at
    // most 32 characters, and no negative power.
    OknoStron o;
    o.PokazStroneAuta();
    QLineEdit* marka = Nazwany<QLineEdit>(o.F.get(), "edtInfoMarka");
    Wpisz(marka, QStringLiteral("Škoda Łódź"));
    EXPECT_EQ(marka->text(), QStringLiteral("koda ód")); // Š, Ł and ź refused, ó is Latin-1
    marka->clear();
    // Forty characters are typed, and the field keeps the first 32.
    QTest::keyClicks(marka, QString(40, u'x'));
    EXPECT_EQ(marka->text().size(), 32);
    QSpinBox* moc = Nazwany<QSpinBox>(o.F.get(), "edtInfoMocSilnika");
    moc->selectAll();
    // The whole value is selected first, so "-5" replaces it. The box still ends at zero or above.
    QTest::keyClicks(moc, "-5");
    EXPECT_GE(moc->value(), 0);
}

TEST(StronaAuta, ListaBezWyboruOddajeTekstEdycji) {
    // The make's drop-down is opened (ListaMarki) but no entry is picked. The save must then take
    // the make from the edit's own text.
    OknoStron o;
    o.PokazStroneAuta();
    o.Polaczony();
    Nazwany<QLineEdit>(o.F.get(), "edtInfoMarka")->setText(QStringLiteral("Opel"));
    QTest::mouseClick(Nazwany<QToolButton>(o.F.get(), "spdbtnInfoMarka"), Qt::LeftButton);
    EXPECT_TRUE(o.I().Stan().ListaMarki);
    o.I().ZapiszInformacjeSamochodu();
    // The controller's own record takes the make at once.
    EXPECT_EQ(o.F->Sterownik()->PobierzInformacjeSamochodu().Marka, QStringLiteral("Opel"));
}

// --- Service reminder ---

TEST(StronaAuta, OdliczaniePrzegladuIZapisDoSterownika) {
    // Gas working time is 1234 h 10 min 20 s. The expected hour fields fit the gas hours plus the
    // chosen kilometres over km per hour: 1234 + 10000/50 = 1434, 1234 + 1000/50 = 1254, and with
    // 1 km/h, 1234 + 1000 = 2234. The fields 49 and 39 are 59 minus 10 and 59 minus 20.
    OknoStron o;
    o.PokazStroneAuta();
    o.Informacje([](TInformacjeSterownik& i) {
        i.CzasPracyGazGodziny = 1234;
        i.CzasPracyGazMinuty = 10;
        i.CzasPracyGazSekundy = 20;
    });
    o.Polaczony();
    o.F->Sterownik()->KasujFlagi();
    QComboBox* lista = Nazwany<QComboBox>(o.F.get(), "cbxInfoCzasDoPrzegladu");
    // The list holds seven choices. Index 0 switches the reminder off, and the others are found by
    // their item data, in kilometres.
    ASSERT_EQ(lista->count(), 7);
    EXPECT_EQ(lista->itemText(0), QStringLiteral("Switched off"));
    lista->setCurrentIndex(lista->findData(10000));
    // setCurrentIndex alone does not emit activated, which in Qt comes only from user interaction.
    // The signal is therefore emitted by hand to reach the page's handler.
    emit lista->activated(lista->currentIndex());
    EXPECT_EQ(o.I().Stan().CzasDoPrzegladu, QStringLiteral("1434-49-39"));
    EXPECT_EQ(o.Flaga(Zadanie::ZapisCzasuPrzegladuH), 1);
    // The target hour is stored as two bytes, low in setting 121 and high in 122. 1434 is 0x059A,
    // which gives 154 + 256·5.
    EXPECT_EQ(o.F->Sterownik()->PobierzNastawe(121).Wartosc +
                  256 * o.F->Sterownik()->PobierzNastawe(122).Wartosc,
              1434);

    o.F->Sterownik()->KasujFlagi();
    // Switching the reminder off shows "-" and flags a different task, ZapisPrzegladu, rather than
    // the hour write.
    lista->setCurrentIndex(0);
    emit lista->activated(0);
    EXPECT_EQ(o.I().Stan().CzasDoPrzegladu, QStringLiteral("-"));
    EXPECT_EQ(o.Flaga(Zadanie::ZapisPrzegladu), 1);

    // Without live data the countdown is shown but nothing is written.
    o.Polaczony(false);
    o.F->Sterownik()->KasujFlagi();
    lista->setCurrentIndex(lista->findData(1000));
    emit lista->activated(lista->currentIndex());
    EXPECT_EQ(o.I().Stan().CzasDoPrzegladu, QStringLiteral("1254-49-39"));
    EXPECT_EQ(o.Flaga(Zadanie::ZapisPrzegladu), 0);

    // Km per hour: 0 becomes 1, the option keeps it, the countdown follows.
    QSpinBox* kmh = Nazwany<QSpinBox>(o.F.get(), "edtInfoKMH");
    // Setting 0 leaves 1 in the box. The window's KmNaGodzine option takes the same 1, and the
    // countdown is recomputed at once without another activation.
    kmh->setValue(0);
    EXPECT_EQ(kmh->value(), 1);
    EXPECT_EQ(o.F->StanOkna().KmNaGodzine, 1);
    EXPECT_EQ(o.I().Stan().CzasDoPrzegladu, QStringLiteral("2234-49-39"));
}

// --- Firmware ---

// Images whose identity bytes are 0, 0, 8, 3 fit a controller never identified.
struct FolderObrazow {
    QTemporaryDir Katalog;
    // Builds a 288-byte zeroed image: bytes 19 and 20 are 8 and 3, byte 21 is the number, and byte
    // 22 is the year minus 2000, so 2024 gives 24. The file name only places it in the temporary
    // folder.
    void Dodaj(const char* nazwa, int numer, int rok) {
        QByteArray b(32 + 256, '\0');
        b[19] = 8;
        b[20] = 3;
        b[21] = static_cast<char>(numer);
        b[22] = static_cast<char>(rok - 2000);
        b[23] = 1;
        b[24] = 1;
        QFile f(Katalog.filePath(QLatin1String(nazwa)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
};

// Each test gets a fresh window and two images: number 40 from 2024 and number 38 from 2022. The
// folder is passed as the second firmware source, with the first left empty.
struct StronaFirmware : ::testing::Test {
    OknoStron o;
    FolderObrazow Obrazy;
    void SetUp() override {
        Obrazy.Dodaj("a.bin", 40, 2024);
        Obrazy.Dodaj("b.bin", 38, 2022);
        o.F->Sterownik()->UstawZrodlaFirmware(QString(), Obrazy.Katalog.path());
        o.F->show();
    }
    // Rewrites only the reported firmware number and bootloader flag in the controller's
    // information.
    void Sterownik(int numer, bool bootloader) {
        o.Informacje([&](TInformacjeSterownik& i) {
            i.NumerFirmware = numer;
            i.Bootloader = bootloader;
        });
    }
};

TEST_F(StronaFirmware, NowszyObrazZaleca) {
    // The controller reports 39, so only the image numbered 40 is newer.
    Sterownik(39, false);
    o.I().PokazListeFirmware();
    const TStanStronyInformacji s = o.I().Stan();
    EXPECT_EQ(s.WierszeFirmware, 2);
    // The selected row counts from 1. Row 1 is grid row 0, which shows "0.8.40".
    EXPECT_EQ(s.WybranyWierszFirmware, 1);
    EXPECT_EQ(s.MemoBoot,
              QStringLiteral("New firmware for connected controller is available. Update is recommended."));
    // A newer image makes the page switch to the firmware tab and enables the upload.
    EXPECT_EQ(o.F->AktywnaStrona(), o.F->Czesci().tbsFirmware);
    EXPECT_TRUE(s.UploadDostepny);
    EXPECT_EQ(Nazwany<QTableWidget>(o.F.get(), "asgridFirmware")->item(0, 0)->text(),
              QStringLiteral("0.8.40"));
}

// The recommendation follows a language change; a text written since by
// anything else (an upload's progress) is left as it is.
TEST_F(StronaFirmware, ZalecenieWNowymJezyku) {
    Sterownik(39, false);
    o.I().PokazListeFirmware();
    // The menu is opened first through its click handler. Then the action whose "numerJezyka"
    // property matches the number is triggered.
    auto jezyk = [&](int numer) {
        o.F->menuJezykClick();
        for (QAction* a : o.F->Komponenty().menuJezyk->actions())
            if (a->property("numerJezyka").toInt() == numer) a->trigger();
    };
    jezyk(3);
    const QString rosyjski = o.I().Stan().MemoBoot;
    // The recommendation is taken from extra text 43 of the chosen language.
    EXPECT_EQ(rosyjski, o.F->Jezyk()->TekstDodatkowy(43));
    EXPECT_NE(rosyjski,
              QStringLiteral("New firmware for connected controller is available. Update is recommended."));
    auto* memo = Nazwany<QPlainTextEdit>(o.F.get(), "memoInfoBoot");
    // Writing into the memo directly stands for any other writer. After that, the next language
    // change must leave the memo's text alone.
    memo->setPlainText(QStringLiteral("Upload 40%"));
    jezyk(2);
    EXPECT_EQ(o.I().Stan().MemoBoot, QStringLiteral("Upload 40%"));
}

TEST_F(StronaFirmware, RownyObrazPokazujeNastawy) {
    // With an image equal to the controller's number there is no recommendation. The window moves
    // from the firmware tab to the advanced tab, and the memo stays empty.
    Sterownik(40, false);
    o.F->UstawStrone(o.F->IndeksStrony(o.F->Czesci().tbsFirmware));
    o.I().PokazListeFirmware();
    EXPECT_EQ(o.F->AktywnaStrona(), o.F->Czesci().tbsTrybZaawansowany);
    EXPECT_TRUE(o.I().Stan().MemoBoot.isEmpty());
}

TEST_F(StronaFirmware, BootloaderNieZmieniaStrony) {
    // In bootloader mode the list is still filled, but the active page is left where it was.
    Sterownik(39, true);
    o.F->UstawStrone(o.F->IndeksStrony(o.F->Czesci().tbsBledy));
    o.I().PokazListeFirmware();
    EXPECT_EQ(o.F->AktywnaStrona(), o.F->Czesci().tbsBledy);
    EXPECT_EQ(o.I().Stan().WierszeFirmware, 2);
}

TEST_F(StronaFirmware, OdswiezenieZachowujeWybranyObraz) {
    // Grid row 1 is the 2022 image. After refreshing with a third image, the same image must stay
    // selected even though its row has moved.
    Sterownik(40, false);
    o.I().PokazListeFirmware();
    auto* siatka = Nazwany<QTableWidget>(o.F.get(), "asgridFirmware");
    siatka->setCurrentCell(1, 0);    // the 2022 image
    Obrazy.Dodaj("c.bin", 41, 2023); // lands between the two
    Sterownik(41, false);
    o.I().PokazListeFirmware();
    // The rows follow the year, newest first (2024, 2023, 2022). The kept image is therefore the
    // third row, counted from 1, and its byte 21 is still 38.
    EXPECT_EQ(o.I().Stan().WybranyWierszFirmware, 3);
    EXPECT_EQ(o.I().WybranyFirmware()->Bajt21, 38);
}

TEST_F(StronaFirmware, BezObrazowUploadNiedostepny) {
    // The folder named here does not exist. The list ends up empty, nothing is selected, and the
    // upload is off.
    o.F->Sterownik()->UstawZrodlaFirmware(QString(), Obrazy.Katalog.filePath(QStringLiteral("brak")));
    o.I().PokazListeFirmware();
    EXPECT_FALSE(o.I().Stan().UploadDostepny);
    EXPECT_FALSE(o.I().WybranyFirmware());
}

TEST_F(StronaFirmware, UploadWedlugTrybuPracy) {
    // Questions and warnings are recorded in order, with "P:" marking a question and "O:" a
    // warning.
    Sterownik(39, false);
    o.I().PokazListeFirmware();
    auto* przycisk = Nazwany<QPushButton>(o.F.get(), "Button1");
    // No connection: the warning, no question.
    QTest::mouseClick(przycisk, Qt::LeftButton);
    EXPECT_EQ(o.Pytajacy.Teksty(), std::vector<std::string>{"O:No connection with controller"});
    EXPECT_FALSE(o.F->StanOkna().UploadFirmwareOczekuje);

    o.Pytajacy.Pytania.clear();
    o.Transmisja([](TTransmisjaBiezaca& t) {
        t.TransmisjaAktywna = true;
        // Working mode 3 needs a confirmed start and then a warning to switch over. Nothing is
        // left pending.
        t.TrybPracy = 3;
    });
    o.Pytajacy.Odpowiedz = true;
    QTest::mouseClick(przycisk, Qt::LeftButton);
    EXPECT_EQ(o.Pytajacy.Teksty(),
              (std::vector<std::string>{"P:Do you want to start firmware upload?",
                                        "O:Please switch-over to petrol and try again !"}));
    EXPECT_FALSE(o.F->StanOkna().UploadFirmwareOczekuje);

    // In mode 2 the upload is left pending: a change of working mode is flagged and the memo says
    // it waits for the fuel change.
    o.Transmisja([](TTransmisjaBiezaca& t) { t.TrybPracy = 2; });
    o.F->Sterownik()->KasujFlagi();
    QTest::mouseClick(przycisk, Qt::LeftButton);
    EXPECT_TRUE(o.F->StanOkna().UploadFirmwareOczekuje);
    EXPECT_EQ(o.Flaga(Zadanie::ZmianaTrybuPracy), 1);
    EXPECT_EQ(
        o.I().Stan().MemoBoot,
        QStringLiteral("Firmware update process has to be execute on petrol - please wait for fuel change"));

    // Pending: a click asks nothing more.
    o.Pytajacy.Pytania.clear();
    QTest::mouseClick(przycisk, Qt::LeftButton);
    EXPECT_TRUE(o.Pytajacy.Pytania.empty());
}

TEST_F(StronaFirmware, StanProgramuITrybFirmware) {
    // Bootloader states 1 and 7 both read back as "CRC error".
    o.Informacje([](TInformacjeSterownik& i) { i.StanBootloadera = 1; });
    o.I().PokazStanProgramu();
    EXPECT_EQ(o.I().Stan().StanProgramu, QStringLiteral("CRC error"));
    o.Informacje([](TInformacjeSterownik& i) { i.StanBootloadera = 7; });
    o.I().PokazStanProgramu();
    EXPECT_EQ(o.I().Stan().StanProgramu, QStringLiteral("CRC error"));

    Sterownik(39, true);
    // Firmware mode moves the firmware panel into the main panel, hides the page control, disables
    // the controller menu and fills the image list. Switching it off puts the panel back on its
    // tab and undoes both changes.
    o.I().UstawTrybFirmware(true);
    QWidget* panel = Nazwany<QWidget>(o.F.get(), "pnlFirmware");
    EXPECT_EQ(panel->parentWidget(), o.F->Czesci().pnlGlowny);
    EXPECT_TRUE(o.F->Czesci().PageControlMain->isHidden());
    EXPECT_FALSE(o.F->Czesci().menuSterownik->menuAction()->isEnabled());
    EXPECT_EQ(o.I().Stan().WierszeFirmware, 2);
    o.I().UstawTrybFirmware(false);
    EXPECT_EQ(panel->parentWidget(), o.F->Czesci().tbsFirmware);
    EXPECT_FALSE(o.F->Czesci().PageControlMain->isHidden());
    EXPECT_TRUE(o.F->Czesci().menuSterownik->menuAction()->isEnabled());
}

// --- Controller and OBD ---

TEST(StronaSterownika, PrzyciskiTestowSprawdzajaPolaczenie) {
    // Before the connection each test button only warns. After it, each button flags its own task.
    OknoStron o;
    o.F->show();
    o.F->Sterownik()->KasujFlagi();
    QTest::mouseClick(Nazwany<QPushButton>(o.F.get(), "btnDiagTestBuzzera"), Qt::LeftButton);
    EXPECT_EQ(o.Pytajacy.Teksty(), std::vector<std::string>{"O:No connection with controller"});
    o.Polaczony();
    QTest::mouseClick(Nazwany<QPushButton>(o.F.get(), "btnDiagTestBuzzera"), Qt::LeftButton);
    EXPECT_EQ(o.Flaga(Zadanie::SygnalBuzera), 1);
    QTest::mouseClick(Nazwany<QPushButton>(o.F.get(), "btnDiagTestSzczelnosci"), Qt::LeftButton);
    EXPECT_EQ(o.Flaga(Zadanie::TestSzczelnosci), 1);

    // Factory settings are restored only when the question is answered yes. With no, the flag
    // stays at 0.
    o.Pytajacy.Odpowiedz = false;
    o.I().btnNastawyFabryczneClick();
    EXPECT_EQ(o.Flaga(Zadanie::PrzywrocenieNastawDomyslnych), 0);
    o.Pytajacy.Odpowiedz = true;
    o.I().btnNastawyFabryczneClick();
    EXPECT_EQ(o.Flaga(Zadanie::PrzywrocenieNastawDomyslnych), 1);
}

TEST(StronaSterownika, TrzyKropkiPrzyLicznikuOtwierajaOknoStartowAwaryjnych) {
    OknoStron o;
    o.F->show();
    EXPECT_FALSE(o.F->Czesci().FrmStartyAwaryjne->isVisible());
    // The button beside the emergency counter opens a separate window. That window carries its own
    // counter field.
    QTest::mouseClick(Nazwany<QToolButton>(o.F.get(), "spdbtnLicznikAwaryjnyWiecej"), Qt::LeftButton);
    EXPECT_TRUE(o.F->Czesci().FrmStartyAwaryjne->isVisible());
    EXPECT_EQ(o.F->Czesci().FrmStartyAwaryjne->windowTitle(), QStringLiteral("Emergency start - settings"));
    EXPECT_NE(o.F->Czesci().FrmStartyAwaryjne->findChild<QLineEdit*>(QStringLiteral("edtLicznikAwaryjnych")),
              nullptr);
}

TEST(StronaObd, EdytowalnePolaIWybranePidy) {
    OknoStron o;
    TSterownik& s = *o.F->Sterownik();
    // Two PIDs beyond the standard list: one the car supports, one it does not.
    s.DefiniujPidObd(256 + 0x50, 1, 0, 1.0, QString(), 0, 1);
    s.DefiniujPidObd(256 + 0x51, 1, 0, 1.0, QString(), 0, 0);
    o.I().WypelnijPidyObd();
    auto* siatka = Nazwany<QTableWidget>(o.F.get(), "sgridObdPidy");
    const int n = siatka->rowCount();
    // Rows are found through the number stored in column 0's UserRole data, not by their position,
    // so the test does not depend on the list's order.
    auto wiersz = [&](int numer) {
        for (int w = 0; w < n; ++w)
            if (siatka->item(w, 0)->data(Qt::UserRole).toInt() == numer) return w;
        return -1;
    };
    const int w04 = wiersz(256 + 0x04), w0c = wiersz(256 + 0x0C), w50 = wiersz(256 + 0x50),
              w51 = wiersz(256 + 0x51);
    ASSERT_TRUE(w04 >= 0 && w0c >= 0 && w50 >= 0 && w51 >= 0);
    EXPECT_TRUE(siatka->item(w50, 0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(siatka->item(w51, 0)->flags() & Qt::ItemIsUserCheckable);
    // Column 1 shows the stored number, 256 + 0x0C = 0x10C, as four hex digits.
    EXPECT_EQ(siatka->item(w0c, 1)->text(), QStringLiteral("0x010C"));
    EXPECT_EQ(siatka->item(w0c, 2)->text(), QStringLiteral("Engine RPM"));
    EXPECT_EQ(siatka->item(w50, 3)->text(), QStringLiteral("-"));
    siatka->item(w04, 0)->setCheckState(Qt::Checked);
    siatka->item(w50, 0)->setCheckState(Qt::Checked);
    // Ticking a row updates the controller's choice at once. The chosen PIDs come back without the
    // added 256.
    EXPECT_EQ(s.PobierzWybranePidy(), (std::vector<int>{4, 0x50}));
}

TEST(StronaObd, NastawaZnajdowanaPoId) {
    OknoStron o;
    // Four entries give three rows. Widgets are named after the entry's id, for example
    // cbxNastawaObd1 for id 1 and edtNastawaObd9 for id 9.
    o.F->Sterownik()->UstawNastawyObd({{-1, 0, 0, 255}, {4, 1, 0, 2}, {1, 0, 0, 4}, {9, 20, 0, 100}});
    o.I().WypelnijUstawieniaObd();
    EXPECT_EQ(o.I().Stan().WierszeNastawObd, 3);
    o.F->Sterownik()->KasujFlagi();
    auto* protokol = Nazwany<QComboBox>(o.F.get(), "cbxNastawaObd1");
    ASSERT_EQ(protokol->count(), 5);
    EXPECT_EQ(protokol->itemText(2), QStringLiteral("KWP2000"));
    protokol->setCurrentIndex(3);
    emit protokol->activated(3);
    // Entry [2] is the one with id 1, so the value is stored by matching the id, not the row.
    EXPECT_EQ(o.F->Sterownik()->PobierzNastawyObd()[2].Wartosc, 3);
    EXPECT_EQ(o.Flaga(Zadanie::ZapisNastawObd), 1);
    // A setting without option texts is a number.
    auto* liczba = Nazwany<QSpinBox>(o.F.get(), "edtNastawaObd9");
    // A spin box writes on setValue alone, without an activated signal.
    liczba->setValue(21);
    EXPECT_EQ(o.F->Sterownik()->PobierzNastawyObd()[3].Wartosc, 21);
    // An id that is not listed changes nothing.
    o.I().ZmienNastaweObd(7, 1);
    EXPECT_EQ(o.F->Sterownik()->PobierzNastawyObd()[1].Wartosc, 1);
}

TEST(StronaObd, BledyObdWedlugRodzaju) {
    OknoStron o;
    // This kind and flag combination leaves the OBD error text empty.
    o.I().PokazBledyObd(47, true);
    EXPECT_TRUE(o.I().Stan().BledyObd.isEmpty());
}

} // namespace
