// The main window: creation, secondary windows, close rules, page switch, keys,
// relayout, and a start that reaches a live connection with the simulator.
#include "CzekajAz.h"
#include "JednaInstancja.h"
#include "PtyTransport.h"
#include "StanowiskoSymulatora.h"
#include "Symulator.h"
#include "TFrmGui.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramu.h"
#include "TOpcjeProgramuRejestr.h"
#include "TSterownik.h"
#include "TStronaParametrow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct PytajacyTestowy : TPytajacy {
    std::vector<QString> Ostrzezenia;
    int Pytania = 0;
    bool Odpowiedz = false;
    void Ostrzezenie(QWidget*, const QString&, const QString& t) override { Ostrzezenia.push_back(t); }
    void Informacja(QWidget*, const QString&, const QString&) override {}
    bool PytanieTakNie(QWidget*, const QString&, const QString&) override {
        ++Pytania;
        return Odpowiedz;
    }
};

struct Okno {
    QTemporaryDir Katalog;
    PytajacyTestowy Pytajacy;
    std::unique_ptr<TFrmGui> F;
    explicit Okno(QStringList argumenty = {}) {
        TParametryStartu s;
        s.Argumenty = std::move(argumenty);
        s.FolderKonfiguracji = Katalog.filePath(QStringLiteral("config"));
        s.FolderDokumentow = Katalog.filePath(QStringLiteral("docs"));
        s.Pytajacy = &Pytajacy;
        F = std::make_unique<TFrmGui>(s);
    }
};

TEST(Okno, TworzenieIOknaPomocnicze) {
    Okno o;
    TFrmGui& f = *o.F;
    const char* const nazwy[] = {"FrmAbout",
                                 "FrmUstawieniaProgramu",
                                 "FrmFiltrObrotow",
                                 "FrmTypWtrysku",
                                 "FrmWtryskiwaczGazowy",
                                 "FrmAdaptacja",
                                 "FrmWskaznikPoziomuGazu",
                                 "FrmDzwiekPrzelaczenia",
                                 "FrmOpoznieniePrzelaczenia",
                                 "FrmSzybkiStart",
                                 "FrmPGKomunikaty",
                                 "FrmHistoriaZmianSterownik",
                                 "FrmAdministracja",
                                 "FrmWgrywanieUstawienPostep",
                                 "FrmStartyAwaryjne",
                                 "FrmTypSilnika",
                                 "FrmKalibracjaStart",
                                 "FrmOscyloskop",
                                 "FrmKalibracjaPomijanie",
                                 "FrmRamkiZamrozone",
                                 "FrmUstawieniaWykresu",
                                 "FrmJakoscTransmisji",
                                 "FrmRejestrStanuPracy",
                                 "FrmNastawaPomoc",
                                 "FrmWysylanieZgloszenia"};
    for (const char* n : nazwy) {
        auto* w = f.findChild<QDialog*>(QLatin1String(n));
        ASSERT_NE(w, nullptr) << n;
        EXPECT_TRUE(w->isHidden()) << n;
        EXPECT_EQ(w->parentWidget(), &f) << n;
        EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), QStringLiteral("T") + QLatin1String(n));
    }
    EXPECT_EQ(f.Strony().Parametrow->KontrolkiPB().size(), 18u + 16u); // with the injection-time cells
    EXPECT_EQ(f.Strony().Parametrow->KontrolkiCW().size(), 8u);
    EXPECT_EQ(f.Strony().Parametrow->KontrolkiPB()[6]->objectName(), QStringLiteral("TKontrolaPB_11"));
    EXPECT_EQ(f.Strony().Parametrow->KontrolkiCW()[0]->objectName(), QStringLiteral("TKontrolkaCW_13_14"));
    EXPECT_EQ(f.Czesci().OknaParametrow.size(), 100u);
    EXPECT_FALSE(f.Komponenty().menuPolaczenie->isEnabled());
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("DORNALT System ver. ")));
    EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral("  ")));
    EXPECT_TRUE(QDir(f.StanOkna().FolderDanych + QStringLiteral("/Firmware")).exists());
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsTrybZaawansowany);
    EXPECT_EQ(f.Czesci().Label5->palette().color(QPalette::WindowText), QColor(255, 255, 255));
}

// Without a remembered position the window opens centred on the screen's free
// area, whether or not a window manager would place it.
TEST(Okno, OknoNaSrodkuEkranu) {
    Okno o;
    TFrmGui& f = *o.F;
    ASSERT_NE(f.screen(), nullptr);
    EXPECT_EQ(f.pos(), PolozenieNaSrodku(f.size(), f.screen()->availableGeometry()));
    TFrmSplashDornAlt splash;
    EXPECT_EQ(splash.pos(), PolozenieNaSrodku(splash.size(), splash.screen()->availableGeometry()));
}

// A hand-edited options file with a width and a left of 0x7fffffff: the window
// still opens at once, on the screen, and the bad size is not written back.
TEST(Okno, ZapisanaGeometriaPozaEkranem) {
    QTemporaryDir katalog;
    const QString konfiguracja = katalog.filePath(QStringLiteral("config"));
    {
        TOpcjeProgramuRejestr opcje(konfiguracja);
        ASSERT_TRUE(opcje.OtworzKlucz(KluczOpcjiProgramu));
        opcje.ZapiszBool(QStringLiteral("3"), true);                    // remember the position
        opcje.ZapiszBool(QStringLiteral("2"), true);                    // remember the size
        opcje.Rejestr().writeInteger(QStringLiteral("7"), 0x7fffffffu); // left
        opcje.Rejestr().writeInteger(QStringLiteral("8"), 40u);         // top
        opcje.Rejestr().writeInteger(QStringLiteral("9"), 0x7fffffffu); // width
        opcje.Rejestr().writeInteger(QStringLiteral("10"), 700u);       // height
    }
    QRect obszar;
    {
        PytajacyTestowy pytajacy;
        TParametryStartu s;
        s.FolderKonfiguracji = konfiguracja;
        s.FolderDokumentow = katalog.filePath(QStringLiteral("docs"));
        s.Pytajacy = &pytajacy;
        TFrmGui f(s);
        ASSERT_NE(f.screen(), nullptr);
        obszar = f.screen()->availableGeometry();
        // The window's own minimum size may exceed a small screen; nothing more.
        EXPECT_LE(f.width(), std::max(obszar.width(), f.minimumWidth()));
        EXPECT_LE(f.x(), obszar.right());
        f.show();
        f.PrzeliczUklad();
    }
    TOpcjeProgramuRejestr opcje(konfiguracja);
    ASSERT_TRUE(opcje.OtworzKlucz(KluczOpcjiProgramu));
    EXPECT_LE(opcje.CzytajInt(QStringLiteral("9"), 0), obszar.width());
    EXPECT_LE(opcje.CzytajInt(QStringLiteral("10"), 0), obszar.height());
}

TEST(Okno, RozruchOtwieraPlikAlboLaczy) {
    struct P {
        QStringList argumenty;
        int rodzaj; // -1: connects
    };
    for (const P& p : {P{{QStringLiteral("/tmp/a.DSCOPE")}, 1}, P{{QStringLiteral("/tmp/a.dset")}, 0},
                       P{{QStringLiteral("/tmp/a.txt")}, -1}, P{{}, -1}}) {
        qputenv("DORNALT_PORTS", "");
        Okno o(p.argumenty);
        o.F->OpcjeOkna().ParametryPolaczenia.Autoszukanie = false;
        o.F->OpcjeOkna().ParametryPolaczenia.Port = 250; // nothing there
        o.F->tmrRozruchTimer();
        EXPECT_EQ(o.F->OstatniRodzajPliku(), p.rodzaj);
        EXPECT_EQ(o.F->PozycjaPolaczRozlacz(), p.rodzaj < 0 ? 21 : 20);
        EXPECT_TRUE(o.F->Komponenty().menuPolaczenie->isEnabled());
        o.F->Rozlacz();
    }
}

TEST(Okno, RegulyZamkniecia) {
    {
        Okno o; // confirm on, answer No: refused, secondary windows closed anyway
        o.F->Czesci().FrmFiltrObrotow->show();
        o.Pytajacy.Odpowiedz = false;
        EXPECT_FALSE(o.F->FormCloseQuery());
        EXPECT_EQ(o.Pytajacy.Pytania, 1);
        EXPECT_FALSE(o.F->Czesci().FrmFiltrObrotow->isVisible());
        o.Pytajacy.Odpowiedz = true;
        EXPECT_TRUE(o.F->FormCloseQuery());
    }
    {
        Okno o; // confirm off: closes at once, windows untouched
        o.F->OpcjeOkna().PotwierdzZamkniecie = false;
        o.F->Czesci().FrmFiltrObrotow->show();
        EXPECT_TRUE(o.F->FormCloseQuery());
        EXPECT_EQ(o.Pytajacy.Pytania, 0);
        EXPECT_TRUE(o.F->Czesci().FrmFiltrObrotow->isVisible());
    }
    {
        Okno o; // erase-all-options: no question
        o.F->UstawZamknijBezPytania(true);
        EXPECT_TRUE(o.F->FormCloseQuery());
        EXPECT_EQ(o.Pytajacy.Pytania, 0);
    }
}

// The About window's row captions name their rows, in the loaded language.
TEST(Okno, OknoOProgramiePodpisujeWiersze) {
    Okno o;
    TFrmGui& f = *o.F;
    f.show();
    QTest::mouseClick(f.Komponenty().pnlPrzyciskAbout, Qt::LeftButton);
    ASSERT_TRUE(f.Komponenty().FrmAbout->isVisible());
    const char* const podpisy[] = {"Program name:",
                                   "Program version:",
                                   "Compilation date:",
                                   "Compilation time:",
                                   "Application language:",
                                   "Language version:",
                                   "Producer:",
                                   "WWW:",
                                   "E-mail:"};
    for (int tag = 2; tag <= 10; ++tag) {
        auto* l = f.Komponenty().FrmAbout->findChild<QLabel*>(QStringLiteral("lblTytul%1").arg(tag));
        ASSERT_NE(l, nullptr) << tag;
        EXPECT_EQ(l->text(), QString::fromUtf8(podpisy[tag - 2])) << tag;
        EXPECT_EQ(l->text(), f.Jezyk()->TekstKontrolki(tag)) << tag;
    }
    EXPECT_EQ(f.Komponenty().FrmAbout->lblNazwaProgramu->text(), f.StanOkna().TytulProduktu);
    EXPECT_EQ(f.Komponenty().FrmAbout->lblJezykAplikacji->text(), QStringLiteral("English"));
    QTest::keyClick(f.Komponenty().FrmAbout, Qt::Key_Escape);
    EXPECT_FALSE(f.Komponenty().FrmAbout->isVisible());
}

TEST(Okno, PrzelaczanieStronIStraznicy) {
    Okno o;
    TFrmGui& f = *o.F;
    f.show();
    f.PokazStrone(3);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsOscyloskop);
    EXPECT_TRUE(f.Strony().Parametrow->KontrolkiPB()[0]->UkladZLegenda);
    EXPECT_EQ(f.Czesci().Label7->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(f.Czesci().Label5->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    f.PokazStrone(4);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsBledy);
    EXPECT_FALSE(f.Strony().Parametrow->KontrolkiPB()[0]->UkladZLegenda);

    f.UstawTrybLaczenia(true);
    f.PokazStrone(2);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsBledy); // refused silently
    f.PokazStrone(StronaFirmware);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsFirmware); // the firmware page is not held by connecting
    f.UstawTrybLaczenia(false);
    f.Czesci().PageControlMain->show();

    f.StanOkna().UploadFirmwareOczekuje = true;
    f.PokazStrone(0);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsFirmware);
    f.StanOkna().UploadFirmwareOczekuje = false;
    f.PokazStrone(0);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsTrybZaawansowany);
}

TEST(Okno, KlawiszSkrotuNieDzialaWPoluTekstowym) {
    Okno o;
    TFrmGui& f = *o.F;
    // Function 6 (errors page) on F7.
    TOpcjeProgramuRejestr r(o.Katalog.filePath(QStringLiteral("config")));
    ASSERT_TRUE(r.OtworzKlucz(f.KluczOpcji()));
    r.ZapiszInt(QStringLiteral("H_KEY_6"), 0x76);
    f.WczytajSkroty();
    f.show();
    QApplication::setActiveWindow(&f);
    auto* pole = new QLineEdit(f.Czesci().tbsTrybZaawansowany);
    pole->show();
    pole->setFocus();
    QTest::keyClick(pole, Qt::Key_F7);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsTrybZaawansowany);
    f.Czesci().pnlOscyloskop->setFocus(); // not a text field
    f.Czesci().PageControlMain->setCurrentWidget(f.Czesci().tbsOscyloskop);
    QTest::keyClick(f.Czesci().pnlOscyloskop, Qt::Key_F7);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsBledy);
    // The lit button names the page shown, however it was reached.
    EXPECT_EQ(f.Czesci().lblBledy->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(f.Czesci().Label5->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST(Okno, UkladDlaRoznychRozmiarow) {
    for (const QSize rozmiar : {QSize(810, 625), QSize(1366, 768), QSize(1920, 1080)}) {
        Okno o;
        TFrmGui& f = *o.F;
        f.resize(rozmiar);
        f.show();
        QApplication::processEvents();
        f.PrzeliczUklad();
        EXPECT_EQ(f.Czesci().pnlBoczny->width(), SzerokoscPaneluBocznego(f.width())) << rozmiar.width();
        EXPECT_GE(f.StanOkna().RozmiarCzcionkiPB, 8);
        EXPECT_GE(f.StanOkna().WysokoscWierszaPB, 1);
        EXPECT_FALSE(f.PrzeliczenieUkladuOczekuje());
        for (TKontrolkaPB* k : f.Strony().Parametrow->KontrolkiPB())
            if (k->isVisible()) {
                EXPECT_EQ(k->height(), f.StanOkna().WysokoscWierszaPB);
                // The longest name fits its cell at the fitted size.
                const QFontMetrics m(k->NazwaPanel()->font());
                EXPECT_LE(m.horizontalAdvance(k->NazwaPanel()->text()), k->NazwaPanel()->width())
                    << k->objectName().toStdString() << " at " << rozmiar.width();
            }
    }
}

// The side panel at a laptop's and at a large screen: the live values end
// where their rows end (no empty band above the injection times), and the
// injection-time header and the page buttons grow with the live values.
TEST(Okno, PanelBocznyRosnieZWartosciami) {
    int naglowek = 0, przyciski = 0, wartosci = 0;
    for (const QSize rozmiar : {QSize(1366, 768), QSize(1920, 1080)}) {
        Okno o;
        TFrmGui& f = *o.F;
        f.resize(rozmiar);
        f.show();
        QApplication::processEvents();
        f.PrzeliczUklad();
        QApplication::processEvents();
        int ostatniDol = 0;
        for (TKontrolkaPB* k : f.Strony().Parametrow->KontrolkiPB())
            if (k->isVisible() && k->parentWidget() == f.Czesci().sboxZawartosc)
                ostatniDol = std::max(ostatniDol, k->mapTo(f.Czesci().pnlBoczny, QPoint(0, k->height())).y());
        const int dolPanelu =
            f.Komponenty()
                .pnlParametryBiezace
                ->mapTo(f.Czesci().pnlBoczny, QPoint(0, f.Komponenty().pnlParametryBiezace->height()))
                .y();
        EXPECT_GT(ostatniDol, 0);
        EXPECT_LE(dolPanelu - ostatniDol, 8) << rozmiar.width();
        EXPECT_GE(dolPanelu, ostatniDol) << rozmiar.width();
        const int n = f.Komponenty().pnlCzasWtryskuNaglowek->font().pointSize();
        const int p = f.Czesci().Label5->font().pointSize();
        EXPECT_GE(f.Komponenty().pnlCzasWtryskuNaglowek->height(),
                  QFontMetrics(f.Komponenty().pnlCzasWtryskuNaglowek->font()).height());
        EXPECT_GE(f.Komponenty().pnlPrzyciskParametry->height(),
                  2 * QFontMetrics(f.Czesci().Label5->font()).height());
        if (wartosci) {
            EXPECT_GT(f.StanOkna().RozmiarCzcionkiPB, wartosci);
            EXPECT_GT(n, naglowek);
            EXPECT_GT(p, przyciski);
        }
        naglowek = n, przyciski = p, wartosci = f.StanOkna().RozmiarCzcionkiPB;
    }
}

TEST(Okno, StartZSymulatoremDochodziDoPolaczenia) {
    StanowiskoSymulatora st;
    PytajacyTestowy pytajacy;
    ASSERT_TRUE(st.Przygotuj(&pytajacy));
    const TParametryStartu& s = st.Parametry;
    {
        TFrmGui f(s);
        f.Sterownik()->UstawFunkcjeCzekania([](int) {}, [] {});
        f.show(); // starts the start-up timer
        EXPECT_TRUE(
            CzekajAz([&] { return f.Komponenty().pnlStanPolaczenia->property("stan").toInt() == 3; }, 30000));
        EXPECT_TRUE(f.Sterownik()->PobierzTransmisjeBiezaca().TransmisjaAktywna);
        EXPECT_FALSE(f.StanOkna().TrybLaczenia);
        EXPECT_TRUE(f.StanOkna().ZapisAutaDozwolony);
        EXPECT_FALSE(f.Czesci().PageControlMain->isHidden());
        f.Rozlacz();
    }
    st.Pty.stop();
    qunsetenv("DORNALT_PORTS");
}

// A box raised by a controller event while the link runs: the person reads it for a
// while, and the live polls go on meanwhile.
struct PytajacyCzytajacy : PytajacyTestowy {
    std::function<void()> PrzyInformacji;
    void Informacja(QWidget*, const QString&, const QString&) override {
        if (PrzyInformacji) PrzyInformacji();
    }
};

TEST(Okno, KomunikatZdarzeniaNieZatrzymujeLacza) {
    StanowiskoSymulatora st;
    PytajacyCzytajacy pytajacy;
    ASSERT_TRUE(st.Przygotuj(&pytajacy));
    auto odpytania = [&] {
        int n = 0;
        for (const auto& [klucz, ile] : st.Sim.Liczniki())
            if ((klucz >> 8) == 0x06) n += ile;
        return n;
    };
    {
        TFrmGui f(st.Parametry);
        f.Sterownik()->UstawFunkcjeCzekania([](int) {}, [] {});
        f.show();
        // Generous limits: the machine may be loaded; only the conditions count.
        ASSERT_TRUE(
            CzekajAz([&] { return f.Komponenty().pnlStanPolaczenia->property("stan").toInt() == 3; }, 40000));
        int otwarte = 0;
        bool odpytywano = false;
        pytajacy.PrzyInformacji = [&] {
            ++otwarte;
            const int przed = odpytania();
            odpytywano = CzekajAz([&] { return odpytania() >= przed + 5; }, 20000);
        };
        // Restoring the defaults ends in an information box, raised as the settings
        // read back arrive.
        f.Sterownik()->ZadajPrzywrocenieNastawDomyslnych();
        EXPECT_TRUE(CzekajAz([&] { return otwarte == 1; }, 40000));
        EXPECT_TRUE(odpytywano) << "the link stood still while the box was open";
        f.Rozlacz();
    }
    st.Pty.stop();
    qunsetenv("DORNALT_PORTS");
}

// --- Single instance: two processes ---

// One user's workstation: its runtime, configuration and home folders, and the
// root under which the program looks for its lock's places.
struct Srodowisko {
    QTemporaryDir Katalog;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Srodowisko() {
        QDir(Katalog.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(Katalog.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(Katalog.path()).mkpath(QStringLiteral("korzen/tmp"));
        Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Katalog.filePath(QStringLiteral("run")));
        Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Katalog.filePath(QStringLiteral("config")));
        Env.insert(QStringLiteral("HOME"), Katalog.path());
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Env.insert(QStringLiteral("DORNALT_KOMUNIKATY"), QStringLiteral("stderr"));
        Env.insert(QStringLiteral("DORNALT_PORTS"), QString());
        Env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        Env.insert(QStringLiteral("DORNALT_KORZEN_BLOKADY"), Korzen());
    }
    QString Korzen() const { return Katalog.filePath(QStringLiteral("korzen")); }
    // The lock in the temporary place, which every start of the user can make.
    QString Blokada() const {
        return QDir(TJednaInstancja::Miejsca(Korzen(), ::getuid()).last())
            .filePath(QStringLiteral("DornAltSemafor.lock"));
    }
    // The signal the program is started with ignored, as nohup does; 0 for none.
    int Ignorowany = 0;
    void Uruchom(QProcess& p, const char* program = DORNALT_PROGRAM) { Uruchom(p, Env, Ignorowany, program); }
    static void Uruchom(QProcess& p, const QProcessEnvironment& env, int ignorowany = 0,
                        const char* program = DORNALT_PROGRAM) {
        p.setProcessEnvironment(env);
        // The signals that end a session come with their default actions, as from
        // a shell in a terminal, whatever this test run was started with (in the
        // background, SIGINT ignored).
        p.setChildProcessModifier([ignorowany] {
            for (int sygnal : {SIGTERM, SIGHUP, SIGINT})
                ::signal(sygnal, sygnal == ignorowany ? SIG_IGN : SIG_DFL);
        });
        p.start(QString::fromLocal8Bit(program), {});
    }
};

// What differs between the first start and the second one of the same user.
struct DrugiStart {
    const char* Nazwa;
    void (*Zmien)(Srodowisko& s, QProcessEnvironment& env);
};
void PrintTo(const DrugiStart& p, std::ostream* os) {
    *os << p.Nazwa;
}

class DrugiStartUzytkownika : public ::testing::TestWithParam<DrugiStart> {};

// However the second start of the same user came (su, sudo -u, ssh, a desktop
// that sets no runtime folder, the simulator run with options of its own), it
// sees the first: it says so and ends, and the first keeps running.
TEST_P(DrugiStartUzytkownika, WidziPierwszy) {
    Srodowisko s;
    QProcess pierwszy;
    s.Uruchom(pierwszy);
    ASSERT_TRUE(pierwszy.waitForStarted());
    // Up and past its lock: the options the start creates are written.
    const QString opcje = s.Katalog.filePath(QStringLiteral("config/Dornalt/Dornalt System.ini"));
    ASSERT_TRUE(CzekajAz([&] { return QFileInfo(opcje).size() > 0; }, 60000));
    QProcessEnvironment env = s.Env;
    GetParam().Zmien(s, env);
    QProcess drugi;
    Srodowisko::Uruchom(drugi, env);
    const bool skonczony = drugi.waitForFinished(30000);
    if (!skonczony) {
        drugi.kill();
        drugi.waitForFinished();
    }
    ASSERT_TRUE(skonczony) << "a second instance runs";
    EXPECT_EQ(drugi.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(drugi.readAllStandardError())
                    .contains(QStringLiteral("Application has already been started!")));
    EXPECT_EQ(pierwszy.state(), QProcess::Running);
    pierwszy.kill();
    pierwszy.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(
    Srodowiska, DrugiStartUzytkownika,
    ::testing::Values(
        DrugiStart{"TenSam", [](Srodowisko&, QProcessEnvironment&) {}},
        DrugiStart{"InnyFolderRuntime",
                   [](Srodowisko& s, QProcessEnvironment& env) {
                       const QString inny = s.Katalog.filePath(QStringLiteral("run2"));
                       QDir().mkpath(inny);
                       QFile::setPermissions(inny, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                       env.insert(QStringLiteral("XDG_RUNTIME_DIR"), inny);
                   }},
        DrugiStart{
            "BezFolderuRuntime",
            [](Srodowisko&, QProcessEnvironment& env) { env.remove(QStringLiteral("XDG_RUNTIME_DIR")); }},
        DrugiStart{"InnyFolderTymczasowy",
                   [](Srodowisko& s, QProcessEnvironment& env) {
                       const QString inny = s.Katalog.filePath(QStringLiteral("tmp2"));
                       QDir().mkpath(inny);
                       env.insert(QStringLiteral("TMPDIR"), inny);
                   }},
        DrugiStart{"InneOpcjeSymulatora",
                   [](Srodowisko& s, QProcessEnvironment& env) {
                       env.insert(QStringLiteral("XDG_CONFIG_HOME"),
                                  s.Katalog.filePath(QStringLiteral("config/dornalt-simulator")));
                   }},
        // The user's runtime folder appeared after the first start (a login
        // after a start through sudo -u): the two still meet.
        DrugiStart{"FolderUzytkownikaPowstalPozniej",
                   [](Srodowisko& s, QProcessEnvironment&) {
                       const QString run = TJednaInstancja::Miejsca(s.Korzen(), ::getuid()).first();
                       ASSERT_TRUE(QDir().mkpath(run));
                       ASSERT_TRUE(QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner |
                                                                  QFile::ExeOwner));
                   }}),
    [](const auto& i) { return std::string(i.param.Nazwa); });

TEST(JednaInstancja, BlokadaPadnietegoProcesuNieBlokuje) {
    Srodowisko s;
    QProcess pierwszy;
    s.Uruchom(pierwszy);
    ASSERT_TRUE(pierwszy.waitForStarted());
    // Killed only once the lock holds its owner's pid: an empty lock file is
    // taken for a live one being written for half a second first.
    ASSERT_TRUE(CzekajAz([&] { return QFileInfo(s.Blokada()).size() > 0; }, 30000));
    pierwszy.kill(); // SIGKILL: the lock file stays behind
    pierwszy.waitForFinished();
    ASSERT_TRUE(QFile::exists(s.Blokada()));
    TJednaInstancja instancja(s.Korzen());
    EXPECT_EQ(instancja.Zajmij(), TWynikBlokady::Zajeta);
}

// Whether the program ended within `ms`; one still running is killed, so that no
// test leaves it behind.
bool SkonczonyWCzasie(QProcess& p, int ms) {
    if (p.waitForFinished(ms)) return true;
    p.kill();
    p.waitForFinished();
    return false;
}

// A regular file where the root's tmp folder would be: no lock place can be made.
void TmpBezFolderow(const Srodowisko& s) {
    const QString tmp = QDir(s.Korzen()).filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir(tmp).removeRecursively());
    QFile f(tmp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
}

// No place can hold a lock: the program says so and ends, instead of claiming
// an instance that does not run.
TEST(JednaInstancja, BezFolderuNaBlokadeWlasnyKomunikat) {
    Srodowisko s;
    ASSERT_NO_FATAL_FAILURE(TmpBezFolderow(s));
    QProcess p;
    s.Uruchom(p);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString bledy = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(bledy.contains(QStringLiteral("no lock file can be made"))) << bledy.toStdString();
    EXPECT_FALSE(bledy.contains(QStringLiteral("already been started")));
}

// Which program takes the root of its lock's places from DORNALT_KORZEN_BLOKADY.
struct ProgramZKorzeniem {
    const char* Nazwa;
    const char* Program;
    bool CzytaZmienna;
};
void PrintTo(const ProgramZKorzeniem& p, std::ostream* os) {
    *os << p.Nazwa;
}

class KorzenBlokadyZeZmiennej : public ::testing::TestWithParam<ProgramZKorzeniem> {};

// Only the program built for tests moves its lock: the user's keeps it in the
// user's own places whatever the variable says, so a second instance cannot be
// started beside the first by setting it. The variable names a root where no
// lock can be made: the program that reads it says so and ends; the user's
// takes the lock in this user's own places for a moment (or finds the user's
// running instance there), and ends at once.
TEST_P(KorzenBlokadyZeZmiennej, TylkoProgramTestow) {
    Srodowisko s;
    ASSERT_NO_FATAL_FAILURE(TmpBezFolderow(s));
    s.Env.insert(QStringLiteral("DORNALT_KONIEC_PO_STARCIE"), QStringLiteral("1"));
    QProcess p;
    s.Uruchom(p, GetParam().Program);
    const bool skonczony = SkonczonyWCzasie(p, 120000);
    ASSERT_TRUE(skonczony);
    const QString bledy = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(bledy.contains(QStringLiteral("no lock file can be made")), GetParam().CzytaZmienna)
        << bledy.toStdString();
    EXPECT_EQ(p.exitCode(), GetParam().CzytaZmienna ? 1 : 0) << bledy.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programy, KorzenBlokadyZeZmiennej,
                         ::testing::Values(ProgramZKorzeniem{"Testow", DORNALT_PROGRAM, true},
                                           ProgramZKorzeniem{"Uzytkownika", DORNALT_PROGRAM_UZYTKOWNIKA,
                                                             false}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

// --- Signals that end the session ---

QByteArray TrescPliku(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Zakonczenie {
    const char* Nazwa;
    int Sygnal;
    const char* Scena; // steps played before the signal comes
};
void PrintTo(const Zakonczenie& z, std::ostream* os) {
    *os << z.Nazwa;
}

class SygnalKonczacy : public ::testing::TestWithParam<Zakonczenie> {};

// At logout, a kill, a service stop or Ctrl+C the program goes its quit path,
// without the question that closing asks (confirm closing is on; also when
// that question is already open) and ends with status 0 after writing what it
// writes as it ends: the window's size and position, kept only at the end.
TEST_P(SygnalKonczacy, KonczyDrogaZamknieciaBezPytan) {
    Srodowisko s;
    const QString opcje = s.Katalog.filePath(QStringLiteral("config/Dornalt/Dornalt System.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(opcje).path()));
    {
        QFile f(opcje);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\n2=dword:00000001\n3=dword:00000001\n4=dword:00000001\n");
    }
    s.Env.insert(QStringLiteral("DORNALT_SCENA"), QString::fromLatin1(GetParam().Scena));
    QProcess p;
    s.Uruchom(p);
    ASSERT_TRUE(p.waitForStarted());
    // The defaults the start creates are written from the event loop: it runs.
    const QRegularExpression tryb(QStringLiteral("(^|\n)1=dword:"));
    ASSERT_TRUE(CzekajAz([&] { return tryb.match(QString::fromUtf8(TrescPliku(opcje))).hasMatch(); }, 60000));
    const QRegularExpression szerokosc(QStringLiteral("(^|\n)9=dword:"));
    ASSERT_FALSE(szerokosc.match(QString::fromUtf8(TrescPliku(opcje))).hasMatch());

    ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), GetParam().Sygnal), 0);
    const bool skonczony = SkonczonyWCzasie(p, 60000);
    ASSERT_TRUE(skonczony) << "still running: a question kept it open";
    const QString bledy = QString::fromLocal8Bit(p.readAllStandardError());
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << "ended by the signal\n" << bledy.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << bledy.toStdString();
    const QString tekst = QString::fromUtf8(TrescPliku(opcje));
    EXPECT_TRUE(szerokosc.match(tekst).hasMatch()) << tekst.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\n)10=dword:")).match(tekst).hasMatch())
        << tekst.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sygnaly, SygnalKonczacy,
    ::testing::Values(Zakonczenie{"SIGTERM", SIGTERM, ""}, Zakonczenie{"SIGHUP", SIGHUP, ""},
                      Zakonczenie{"SIGINT", SIGINT, ""},
                      // Finish chosen first: its question is open.
                      Zakonczenie{"SIGTERMPrzyPytaniuOZamkniecie", SIGTERM, "pokaz=menuZakoncz@0"}),
    [](const auto& i) { return std::string(i.param.Nazwa); });

// The signals a process catches and ignores, as the kernel keeps them.
struct Dyspozycje {
    std::uint64_t Ignorowane = 0, Przechwytywane = 0;
};
Dyspozycje DyspozycjeProcesu(qint64 pid) {
    Dyspozycje d;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string wiersz;
    while (std::getline(status, wiersz)) {
        if (wiersz.rfind("SigIgn:", 0) == 0) d.Ignorowane = std::stoull(wiersz.substr(7), nullptr, 16);
        if (wiersz.rfind("SigCgt:", 0) == 0) d.Przechwytywane = std::stoull(wiersz.substr(7), nullptr, 16);
    }
    return d;
}
bool MaSygnal(std::uint64_t maska, int sygnal) {
    return (maska >> (sygnal - 1)) & 1;
}

class SygnalIgnorowanyOdStartu : public ::testing::TestWithParam<Zakonczenie> {};

// Started with a signal ignored (SIGHUP under nohup, SIGINT for a job a shell
// put in the background), the program keeps ignoring it: the terminal closed
// does not cut a firmware upload. The other signals still end it by its quit path.
TEST_P(SygnalIgnorowanyOdStartu, ZostajeIgnorowany) {
    const int sygnal = GetParam().Sygnal;
    Srodowisko s;
    s.Ignorowany = sygnal;
    const QString opcje = s.Katalog.filePath(QStringLiteral("config/Dornalt/Dornalt System.ini"));
    QProcess p;
    s.Uruchom(p);
    ASSERT_TRUE(p.waitForStarted());
    // Past the handlers' place: the defaults the start creates are written.
    ASSERT_TRUE(CzekajAz([&] { return QFileInfo(opcje).size() > 0; }, 60000));

    const Dyspozycje d = DyspozycjeProcesu(p.processId());
    EXPECT_TRUE(MaSygnal(d.Ignorowane, sygnal));
    EXPECT_FALSE(MaSygnal(d.Przechwytywane, sygnal));
    for (int inny : {SIGTERM, SIGHUP, SIGINT}) {
        if (inny != sygnal) {
            EXPECT_TRUE(MaSygnal(d.Przechwytywane, inny)) << inny;
        }
    }

    ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), sygnal), 0);
    EXPECT_FALSE(p.waitForFinished(3000)) << "ended by the ignored signal";
    ASSERT_EQ(p.state(), QProcess::Running);

    ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), SIGTERM), 0);
    const bool skonczony = SkonczonyWCzasie(p, 60000);
    ASSERT_TRUE(skonczony) << "SIGTERM did not end it";
    const QString bledy = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << bledy.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << bledy.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sygnaly, SygnalIgnorowanyOdStartu,
                         ::testing::Values(Zakonczenie{"SIGHUPPodNohup", SIGHUP, ""},
                                           Zakonczenie{"SIGINTWTle", SIGINT, ""}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

// What a lock file left in the lock's place means for the next start.
struct PrzypadekBlokady {
    const char* Nazwa;
    QByteArray Zawartosc; // the lock file as found; %PID% and %HOST% are filled in
    TWynikBlokady Wynik;
};
void PrintTo(const PrzypadekBlokady& p, std::ostream* os) {
    *os << p.Nazwa;
}

class PozostalaBlokada : public ::testing::TestWithParam<PrzypadekBlokady> {};

TEST_P(PozostalaBlokada, TylkoZywyWlascicielZatrzymujeStart) {
    const PrzypadekBlokady& p = GetParam();
    QTemporaryDir katalog;
    QProcess martwy; // a process that has ended: its pid names no one
    martwy.start(QStringLiteral("true"), {});
    ASSERT_TRUE(martwy.waitForFinished());
    QByteArray zawartosc = p.Zawartosc;
    zawartosc.replace("%DEAD%", QByteArray::number(martwy.processId()));
    zawartosc.replace("%PID%", QByteArray::number(QCoreApplication::applicationPid()));
    zawartosc.replace("%APP%", QCoreApplication::applicationName().toUtf8());
    zawartosc.replace("%HOST%", QSysInfo::machineHostName().toUtf8());
    const QString miejsce = TJednaInstancja::Miejsca(katalog.path(), ::getuid()).last();
    ASSERT_TRUE(QDir().mkpath(miejsce));
    ASSERT_TRUE(QFile::setPermissions(miejsce, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QFile f(QDir(miejsce).filePath(QStringLiteral("DornAltSemafor.lock")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zawartosc);
    f.close();

    TJednaInstancja instancja(katalog.path());
    instancja.UstawCzasZapisuBlokady(50);
    EXPECT_EQ(instancja.Zajmij(), p.Wynik);
    EXPECT_EQ(instancja.Sciezka(), f.fileName());
}

INSTANTIATE_TEST_SUITE_P(
    Zawartosc, PozostalaBlokada,
    ::testing::Values(PrzypadekBlokady{"Empty", "", TWynikBlokady::Zajeta},
                      PrzypadekBlokady{"Garbage", "not a lock\n", TWynikBlokady::Zajeta},
                      PrzypadekBlokady{"DeadProcess", "%DEAD%\n%APP%\n%HOST%\n", TWynikBlokady::Zajeta},
                      PrzypadekBlokady{"OtherHost", "%PID%\n%APP%\nsome-other-machine\n",
                                       TWynikBlokady::Zajeta},
                      PrzypadekBlokady{"LiveHolder", "%PID%\n%APP%\n%HOST%\n", TWynikBlokady::InnaInstancja}),
    [](const ::testing::TestParamInfo<PrzypadekBlokady>& i) { return std::string(i.param.Nazwa); });

// The places of the lock as the start finds them: which it takes, and which it
// leaves because someone else could have made them (another user's, a link, a
// file). The user's runtime folder is the system's to make; the temporary one
// is made for the user, closed to others.
struct MiejscaBlokady {
    const char* Nazwa;
    bool Root; // the case needs another user's folder: root only
    void (*Przygotuj)(const QString& run, const QString& tmp, const QString& obcy);
    bool Run, Tmp; // the places whose lock is taken
};
void PrintTo(const MiejscaBlokady& p, std::ostream* os) {
    *os << p.Nazwa;
}

class MiejsceBlokady : public ::testing::TestWithParam<MiejscaBlokady> {};

constexpr QFile::Permissions TylkoWlasciciel = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

void FolderWlasny(const QString& sciezka) {
    ASSERT_TRUE(QDir().mkpath(sciezka));
    ASSERT_TRUE(QFile::setPermissions(sciezka, TylkoWlasciciel));
}

void FolderObcy(const QString& sciezka) {
    FolderWlasny(sciezka);
    ASSERT_EQ(::chown(QFile::encodeName(sciezka).constData(), 65534, 65534), 0);
}

TEST_P(MiejsceBlokady, TylkoWlasneMiejsca) {
    const MiejscaBlokady& p = GetParam();
    if (p.Root && ::geteuid() != 0) GTEST_SKIP() << "another user's folder needs root to make";
    QTemporaryDir katalog;
    const QStringList miejsca = TJednaInstancja::Miejsca(katalog.path(), ::getuid());
    const QString run = miejsca.first(), tmp = miejsca.last();
    ASSERT_TRUE(QDir().mkpath(katalog.filePath(QStringLiteral("tmp"))));
    ASSERT_TRUE(QDir().mkpath(katalog.filePath(QStringLiteral("run/user"))));
    const QString obcy = katalog.filePath(QStringLiteral("obcy"));
    FolderWlasny(obcy);
    p.Przygotuj(run, tmp, obcy);

    TJednaInstancja pierwsza(katalog.path());
    QStringList oczekiwane;
    if (p.Run) oczekiwane << QDir(run).filePath(QStringLiteral("DornAltSemafor.lock"));
    if (p.Tmp) oczekiwane << QDir(tmp).filePath(QStringLiteral("DornAltSemafor.lock"));
    EXPECT_EQ(pierwsza.Zajmij(), oczekiwane.isEmpty() ? TWynikBlokady::BrakFolderu : TWynikBlokady::Zajeta);
    EXPECT_EQ(pierwsza.Zajete(), oczekiwane);
    EXPECT_TRUE(QDir(obcy).isEmpty()) << "written through a link";
    if (p.Tmp) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(tmp).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, ::getuid());
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    if (oczekiwane.isEmpty()) return;
    TJednaInstancja druga(katalog.path()); // the same user again
    EXPECT_EQ(druga.Zajmij(), TWynikBlokady::InnaInstancja);
    EXPECT_TRUE(druga.Zajete().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, MiejsceBlokady,
    ::testing::Values(
        MiejscaBlokady{"BezFolderuUzytkownika", false, [](const QString&, const QString&, const QString&) {},
                       false, true},
        MiejscaBlokady{"ZFolderemUzytkownika", false,
                       [](const QString& run, const QString&, const QString&) { FolderWlasny(run); }, true,
                       true},
        MiejscaBlokady{"TymczasowyOtwartyDlaInnych", false,
                       [](const QString&, const QString& tmp, const QString&) {
                           ASSERT_TRUE(QDir().mkpath(tmp));
                           ASSERT_EQ(::chmod(QFile::encodeName(tmp).constData(), 0777), 0);
                       },
                       false, true},
        MiejscaBlokady{"TymczasowyToLacze", false,
                       [](const QString&, const QString& tmp, const QString& obcy) {
                           ASSERT_TRUE(QFile::link(obcy, tmp));
                       },
                       false, false},
        MiejscaBlokady{"TymczasowyToPlik", false,
                       [](const QString&, const QString& tmp, const QString&) {
                           QFile f(tmp);
                           ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                       },
                       false, false},
        MiejscaBlokady{"FolderUzytkownikaToLacze", false,
                       [](const QString& run, const QString&, const QString& obcy) {
                           ASSERT_TRUE(QFile::link(obcy, run));
                       },
                       false, true},
        MiejscaBlokady{"TymczasowyCudzy", true,
                       [](const QString&, const QString& tmp, const QString&) { FolderObcy(tmp); }, false,
                       false},
        MiejscaBlokady{"TymczasowyCudzyZFolderemUzytkownika", true,
                       [](const QString& run, const QString& tmp, const QString&) {
                           FolderWlasny(run);
                           FolderObcy(tmp);
                       },
                       true, false},
        MiejscaBlokady{"FolderUzytkownikaCudzy", true,
                       [](const QString& run, const QString&, const QString&) { FolderObcy(run); }, false,
                       true}),
    [](const auto& i) { return std::string(i.param.Nazwa); });

} // namespace
