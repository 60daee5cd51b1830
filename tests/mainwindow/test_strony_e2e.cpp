// The vehicle, firmware and calibration pages end to end: the window connected
// to the controller simulator over a pseudo-terminal, driven by its buttons.
#include "CzekajAz.h"
#include "InterakcjaTestowa.h"
#include "KolorWin.h"
#include "ObrazyFirmware.h"
#include "OknoTestowe.h"
#include "PtyTransport.h"
#include "StanowiskoSymulatora.h"
#include "Symulator.h"
#include "TKontrolkaNastaw.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TScope.h"
#include "TSterownik.h"
#include "TStronaInformacji.h"
#include "TStronaKalibracji.h"
#include "TStronaOscyloskopu.h"
#include "TWykres3D.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace testy_okna;

namespace {

struct StronyZSymulatorem : ::testing::Test {
    StanowiskoSymulatora St{symulator::KonfiguracjaSymulatora::Cylindrowy(4)};
    symulator::Symulator& Sim = St.Sim;
    QTemporaryDir& Katalog = St.Katalog;
    symulator::PtyTransport* Pty = &St.Pty;
    std::unique_ptr<OknoTestowe> O;

    void SetUp() override {
        ASSERT_TRUE(St.UruchomLinie());
        O = std::make_unique<OknoTestowe>(false);
        O->F->StanOkna().OknoPokazane = true; // shown already: no start-up action
        O->F->show();
    }
    void TearDown() override {
        if (O) O->F->Rozlacz();
        O.reset();
    }
    bool Polacz() {
        TFrmGui& f = *O->F;
        f.OpcjeOkna().ParametryPolaczenia.Port = 9;
        f.OpcjeOkna().ParametryPolaczenia.Autoszukanie = false;
        f.Sterownik()->UstawAutowyszukiwanie(false);
        f.menuPolaczRozlaczClick();
        return CzekajAz(
            [&] {
                return f.StanOkna().ZapisAutaDozwolony &&
                       f.Sterownik()->PobierzTransmisjeBiezaca().TransmisjaAktywna;
            },
            30000);
    }
    // The lit page buttons, by their labels' names.
    std::vector<std::string> Podswietlone() const {
        std::vector<std::string> w;
        TFrmGui& f = *O->F;
        for (QLabel* l : {f.Czesci().Label5, f.Czesci().Label6, f.Czesci().Label7, f.Czesci().Label8,
                          f.Czesci().lblBledy, f.Czesci().Label11})
            if (l->palette().color(QPalette::WindowText) == KolorWin(0xFFFFFF))
                w.push_back(l->objectName().toStdString());
        return w;
    }
    template <typename T> T* Nazwany(QWidget* w, const char* nazwa) {
        auto* c = w->findChild<T*>(QLatin1String(nazwa));
        EXPECT_NE(c, nullptr) << nazwa;
        return c;
    }
};

TEST_F(StronyZSymulatorem, VinTrafiaDoSymulatoraJednymZapisem) {
    ASSERT_TRUE(Polacz());
    TFrmGui& f = *O->F;
    f.Czesci().tmrZapisInformacjiAuta->setInterval(300); // the same one-shot, shorter for the test
    f.UstawStrone(f.IndeksStrony(f.Czesci().tbsInformacjeAuta));
    auto* vin = Nazwany<QLineEdit>(&f, "edtInfoVin");
    ASSERT_TRUE(CzekajAz([&] { return !vin->text().isEmpty(); }, 30000)); // the record was read
    vin->clear();
    for (const char* t : {"TMB", "JJ7NE", "8B123456"})
        QTest::keyClicks(vin, t);
    const int przed = Sim.LiczbaZapisowSamochodu();
    ASSERT_TRUE(CzekajAz([&] { return Sim.LiczbaZapisowSamochodu() > przed; }, 30000));
    QTest::qWait(500);
    EXPECT_EQ(Sim.LiczbaZapisowSamochodu(), przed + 1);
    const auto zapis = Sim.Pamiec().InformacjeSamochodu;
    const QByteArray tekst(reinterpret_cast<const char*>(zapis.data()), static_cast<int>(zapis.size()));
    // The VIN is the record's first text, after its two header bytes.
    EXPECT_EQ(tekst.mid(2, 17), QByteArray("TMBJJ7NE8B123456\r")) << tekst.left(80).toHex().toStdString();
}

// The controller keeps the vehicle record as one block of texts, with no field
// length of its own: texts longer than the 32 characters a user may type are
// shown whole, and a save after editing another field writes them back whole.
TEST_F(StronyZSymulatorem, DlugieTekstyPojazduZostajaPoZapisieInnegoPola) {
    const QByteArray marka = "Mercedes-Benz Nutzfahrzeuge Ludwigsfelde";        // 40 characters
    const QByteArray reduktor = "Sequential reducer with heated body, type 2B"; // 44 characters
    const QByteArray rekord =
        "$\x01VIN0000000000001\r" + marka + "\rSprinter\rOM651\r120\r2143\r2015\r250000\rMaker\r" + reduktor;
    Sim.ZmienPamiec([&](symulator::PamiecSterownika& p) {
        p.InformacjeSamochodu.fill(0);
        std::copy(rekord.begin(), rekord.end(), p.InformacjeSamochodu.begin());
    });
    ASSERT_TRUE(Polacz());
    TFrmGui& f = *O->F;
    f.Czesci().tmrZapisInformacjiAuta->setInterval(300);
    f.UstawStrone(f.IndeksStrony(f.Czesci().tbsInformacjeAuta));
    auto* edycjaMarki = Nazwany<QLineEdit>(&f, "edtInfoMarka");
    auto* edycjaReduktora = Nazwany<QLineEdit>(&f, "edtInfoReduktorModel");
    ASSERT_TRUE(CzekajAz([&] { return !edycjaMarki->text().isEmpty(); }, 10000));
    EXPECT_EQ(edycjaMarki->text(), QString::fromLatin1(marka));
    EXPECT_EQ(edycjaReduktora->text(), QString::fromLatin1(reduktor));

    // The user changes the engine code only.
    auto* kod = Nazwany<QLineEdit>(&f, "edtInfoKodSilnika");
    kod->setFocus();
    QTest::keyClick(kod, Qt::Key_End);
    QTest::keyClicks(kod, "DE");
    const int przed = Sim.LiczbaZapisowSamochodu();
    ASSERT_TRUE(CzekajAz([&] { return Sim.LiczbaZapisowSamochodu() > przed; }, 10000));
    const auto zapis = Sim.Pamiec().InformacjeSamochodu;
    const QByteArray tekst(reinterpret_cast<const char*>(zapis.data()));
    EXPECT_EQ(tekst, "$\x01VIN0000000000001\r" + marka +
                         "\rSprinter\rOM651DE\r120\r2143\r2015\r250000\rMaker\r" + reduktor);

    // Typing still cannot make a held text longer than it is.
    edycjaMarki->setFocus();
    QTest::keyClick(edycjaMarki, Qt::Key_End);
    QTest::keyClicks(edycjaMarki, "XYZ");
    EXPECT_EQ(edycjaMarki->text(), QString::fromLatin1(marka));
}

// A controller whose multiplier curve reaches x 255 (a middle point at 220)
// while its setting 31 keeps the 200 range; its collected maps decide the
// chart's range (255 with a value above 199). Connected with the map page
// open, then one more page switch and two view changes: no paint may cut the
// curve or send it, the user edited nothing.
void KrzywaPoSesji(StronyZSymulatorem& t, int wartoscMap, int zakres) {
    t.Sim.ZmienPamiec([wartoscMap](symulator::PamiecSterownika& p) {
        p.Nastawy[31] &= 0xFE;
        p.Nastawy[63] = 0; // Standard algorithm
        for (int i = 64; i < 96; ++i)
            p.Nastawy[static_cast<std::size_t>(i)] = 0;
        const std::pair<int, int> punkty[] = {{0, 100}, {120, 95}, {220, 90}};
        for (std::size_t i = 0; i < std::size(punkty); ++i) {
            p.Nastawy[64 + 2 * i] = static_cast<std::uint8_t>(punkty[i].first);
            p.Nastawy[65 + 2 * i] = static_cast<std::uint8_t>(punkty[i].second);
        }
        p.Nastawy[94] = 255;
        p.Nastawy[95] = 88;
        p.MapaBenzyny.fill(0);
        p.MapaGazu.fill(0);
        for (int c = 8; c < 14; ++c)
            for (int r = 12; r < 20; ++r) {
                const auto i = static_cast<std::size_t>(c * symulator::KrokMapy + r);
                p.MapaBenzyny[i] = static_cast<std::uint8_t>(wartoscMap);
                p.MapaGazu[i] = static_cast<std::uint8_t>(wartoscMap + 2);
            }
    });
    const auto krzywa = [&t] {
        const auto n = t.Sim.Pamiec().Nastawy;
        return std::vector<std::uint8_t>(n.begin() + 64, n.begin() + 96);
    };
    const std::vector<std::uint8_t> przed = krzywa();
    TFrmGui& f = *t.O->F;
    f.UstawStrone(f.IndeksStrony(f.Czesci().tbsMapa));
    ASSERT_TRUE(t.Polacz());
    // The maps are read, the chart filters them and draws on every live frame.
    ASSERT_TRUE(CzekajAz([&] { return !f.Sterownik()->ProceduraPolaczeniaTrwa(); }, 20000));
    QTest::qWait(3500);
    f.UstawStrone(f.IndeksStrony(f.Czesci().tbsInformacjeAuta));
    f.UstawStrone(f.IndeksStrony(f.Czesci().tbsMapa));
    f.Czesci().Wykres3D->UstawWidok(1);
    f.Czesci().Wykres3D->UstawWidok(0);
    QTest::qWait(1500);
    EXPECT_EQ(f.Czesci().Wykres3D->ZakresX, zakres);
    EXPECT_EQ(krzywa(), przed);
    const TObrazyWykresu o = f.Sterownik()->ObrazyWykresu();
    EXPECT_EQ(o.Nastawy[94], 255);
    EXPECT_EQ(o.Nastawy[68], 220);
}

TEST_F(StronyZSymulatorem, MalowanieNieTnieKrzywejZakres255) {
    KrzywaPoSesji(*this, 210, 255);
}

// Maps with nothing above 199 (collected afresh, or erased): the range is 200.
TEST_F(StronyZSymulatorem, MalowanieNieTnieKrzywejZakres200) {
    KrzywaPoSesji(*this, 80, 200);
}

TEST_F(StronyZSymulatorem, KalibracjaWolnychZStronyDoKonca) {
    Sim.ZmienSilnik([](symulator::ModelSilnika& m) { m.TemperaturaReduktora = 60; });
    ASSERT_TRUE(Polacz());
    TFrmGui& f = *O->F;
    f.Sterownik()->TimerProtokolu()->setInterval(4);
    QTest::mouseClick(Nazwany<QPushButton>(&f, "btnStartKalibracja"), Qt::LeftButton);
    ASSERT_TRUE(f.Czesci().FrmKalibracjaStart->isVisible());
    QTest::mouseClick(Nazwany<QPushButton>(f.Czesci().FrmKalibracjaStart, "btnStartKalibracja"),
                      Qt::LeftButton);
    ASSERT_TRUE(f.Sterownik()->CzyKalibracjaAktywna());
    EXPECT_FALSE(f.Strony().Kalibracji->Stan().StartDostepny);
    ASSERT_TRUE(CzekajAz([&] { return f.Strony().Kalibracji->Stan().PostepOgolny > 0; }, 30000));
    ASSERT_TRUE(CzekajAz(
        [&] {
            const TStanStronyKalibracji s = f.Strony().Kalibracji->Stan();
            return s.OknoKomunikatu && s.TypKomunikatu == 2;
        },
        120000))
        << f.Sterownik()->PobierzTransmisjeBiezaca().KrokKalibracji;
    EXPECT_EQ(f.Strony().Kalibracji->Stan().Komunikat, QStringLiteral("Calibration finished successfully !"));
    EXPECT_TRUE(CzekajAz([&] { return f.Strony().Kalibracji->Stan().StartDostepny; }, 30000));
    EXPECT_FALSE(f.Strony().Kalibracji->Stan().StopDostepny);
    EXPECT_FALSE(f.Sterownik()->CzyKalibracjaAktywna());
}

// With the Standard algorithm a finished calibration shows the map page: its
// button is the lit one, and the pages switch on as before.
TEST_F(StronyZSymulatorem, KalibracjaStandardowaKonczySieNaMapie) {
    Sim.ZmienSilnik([](symulator::ModelSilnika& m) { m.TemperaturaReduktora = 60; });
    Sim.ZmienPamiec([](symulator::PamiecSterownika& p) { p.Nastawy[63] = 0; });
    ASSERT_TRUE(Polacz());
    TFrmGui& f = *O->F;
    ASSERT_EQ(f.Sterownik()->PobierzNastawe(63).Wartosc, 0);
    f.Sterownik()->TimerProtokolu()->setInterval(4);
    QTest::mouseClick(Nazwany<QPushButton>(&f, "btnStartKalibracja"), Qt::LeftButton);
    EXPECT_EQ(Podswietlone(), std::vector<std::string>{"Label6"});
    QTest::mouseClick(Nazwany<QPushButton>(f.Czesci().FrmKalibracjaStart, "btnStartKalibracja"),
                      Qt::LeftButton);
    ASSERT_TRUE(f.Sterownik()->CzyKalibracjaAktywna());
    ASSERT_TRUE(CzekajAz(
        [&] {
            const TStanStronyKalibracji s = f.Strony().Kalibracji->Stan();
            return s.OknoKomunikatu && s.TypKomunikatu == 2;
        },
        120000))
        << f.Sterownik()->PobierzTransmisjeBiezaca().KrokKalibracji;
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsMapa);
    EXPECT_EQ(Podswietlone(), std::vector<std::string>{"Label8"});
    ASSERT_TRUE(CzekajAz([&] { return !f.Sterownik()->CzyKalibracjaAktywna(); }, 5000));
    for (const auto& [strona, etykieta] :
         {std::pair{3, "Label7"}, {0, "Label5"}, {4, "lblBledy"}, {2, "Label8"}}) {
        f.PokazStrone(strona);
        EXPECT_EQ(Podswietlone(), std::vector<std::string>{etykieta}) << strona;
    }
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsMapa);
}

// After a PRO calibration the slider stays on the calibration page, and the
// arrows pressed on whatever has the focus move setting 55 one step each, up to
// the controller.
TEST_F(StronyZSymulatorem, SuwakPoKalibracjiProSluchaStrzalek) {
    Sim.ZmienSilnik([](symulator::ModelSilnika& m) { m.TemperaturaReduktora = 60; });
    Sim.ZmienPamiec([](symulator::PamiecSterownika& p) { p.Nastawy[63] = 1; });
    ASSERT_TRUE(Polacz());
    TFrmGui& f = *O->F;
    ASSERT_EQ(f.Sterownik()->PobierzNastawe(63).Wartosc, 1);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Sterownik()->TimerProtokolu()->setInterval(4);
    QTest::mouseClick(Nazwany<QPushButton>(&f, "btnStartKalibracja"), Qt::LeftButton);
    QTest::mouseClick(Nazwany<QPushButton>(f.Czesci().FrmKalibracjaStart, "btnStartKalibracja"),
                      Qt::LeftButton);
    ASSERT_TRUE(f.Sterownik()->CzyKalibracjaAktywna());
    ASSERT_TRUE(CzekajAz(
        [&] {
            const TStanStronyKalibracji s = f.Strony().Kalibracji->Stan();
            return s.OknoKomunikatu && s.TypKomunikatu == 2;
        },
        120000))
        << f.Sterownik()->PobierzTransmisjeBiezaca().KrokKalibracji;
    ASSERT_TRUE(CzekajAz([&] { return !f.Sterownik()->CzyKalibracjaAktywna(); }, 5000));
    // The user closes the message; the desktop gives the main window back.
    QTest::mouseClick(Nazwany<QPushButton>(f.Czesci().FrmKalibracjaPomijanie, "btnZamknijOkno"),
                      Qt::LeftButton);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The settings read at the end give the slider its base again.
    const auto n55 = [&] { return f.Sterownik()->PobierzNastawe(55).Wartosc; };
    ASSERT_TRUE(CzekajAz(
        [&] {
            const TStanStronyKalibracji s = f.Strony().Kalibracji->Stan();
            return s.SuwakWidoczny && s.SuwakDostepny && s.TagSuwaka == n55() &&
                   Sim.Pamiec().Nastawy[55] == n55();
        },
        30000));
    ASSERT_EQ(f.AktywnaStrona(), f.Czesci().tbsKalibracja);
    const int przed = n55();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(n55(), przed + 1);
    EXPECT_TRUE(CzekajAz([&] { return Sim.Pamiec().Nastawy[55] == przed + 1; }, 10000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(n55(), przed);
    EXPECT_TRUE(CzekajAz([&] { return Sim.Pamiec().Nastawy[55] == przed; }, 10000));
}

TEST_F(StronyZSymulatorem, UploadPotwierdzonyNaStronie) {
    ASSERT_TRUE(Polacz());
    TFrmGui& f = *O->F;
    f.Sterownik()->TimerProtokolu()->setInterval(4);
    // The recommended update opened the firmware page, which has no button.
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsFirmware);
    EXPECT_TRUE(Podswietlone().empty());
    f.Strony().Informacji->PokazListeFirmware();
    const std::optional<TPlikFimware> plik = f.Strony().Informacji->WybranyFirmware();
    ASSERT_TRUE(plik);
    EXPECT_EQ(plik->Wersja, QStringLiteral("3.4.40")); // recommended: row 1
    QFile archiwum(QStringLiteral(":/firmware/firmware.zip"));
    ASSERT_TRUE(archiwum.open(QIODevice::ReadOnly));
    const auto obraz = ObrazyFirmware::CzytajObraz(*plik, archiwum.readAll(), nullptr);
    ASSERT_TRUE(obraz);
    const std::vector<std::uint8_t> cialo(obraz->begin() + ObrazyFirmware::RozmiarNaglowka, obraz->end());

    auto* pasek = Nazwany<QProgressBar>(&f, "pbarAktualizacja");
    int najwyzej = 0;
    QObject::connect(pasek, &QProgressBar::valueChanged, pasek,
                     [&](int v) { najwyzej = std::max(najwyzej, v); });
    O->Pytajacy.Odpowiedz = true;
    QTest::mouseClick(Nazwany<QPushButton>(&f, "Button1"), Qt::LeftButton);
    EXPECT_TRUE(f.StanOkna().UploadFirmwareOczekuje);
    ASSERT_TRUE(CzekajAz([&] { return !f.StanOkna().UploadFirmwareOczekuje; }, 180000)) << pasek->value();
    EXPECT_EQ(najwyzej, 223);
    EXPECT_EQ(pasek->value(), 0); // event 17 empties it
    EXPECT_TRUE(Sim.OdebranyFirmware() == cialo);
}

// Answers the controller's file dialogs: every save goes to one path.
struct DialogiPlikow : TInterakcjaUzytkownika {
    QString Zapis;
    void Ostrzezenie(const QString&) override {}
    QString WybierzPlikDoZapisu(const TParametryDialoguPliku&) override { return Zapis; }
    QString WybierzPlikDoOdczytu(const TParametryDialoguPliku&) override { return {}; }
    bool PytanieTakNie(const QString&) override { return true; }
    std::optional<TWyborOdczytuUstawien> WybierzOdczytUstawien(const QStringList&, bool) override {
        return std::nullopt;
    }
    void BladZapisuPliku(const QString&, const QString&) override {}
};

// A finished firmware upload leaves the window as usable as before it: a
// setting reaches the controller, Ctrl+S saves, a second upload runs to its
// end and the pages switch.
TEST_F(StronyZSymulatorem, PoUploadzieFirmwareOknoDzialaDalej) {
    ASSERT_TRUE(Polacz());
    TFrmGui& f = *O->F;
    DialogiPlikow dialogi;
    dialogi.Zapis = Katalog.filePath(QStringLiteral("po.dSet"));
    TObslugaSterownika obsluga = f.ObslugaSterownika();
    obsluga.Interakcja = &dialogi;
    f.Sterownik()->UstawObsluge(obsluga);
    f.Sterownik()->TimerProtokolu()->setInterval(4);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    O->Pytajacy.Odpowiedz = true;
    const auto wgraj = [&] {
        f.Strony().Informacji->PokazListeFirmware();
        ASSERT_TRUE(f.Strony().Informacji->WybranyFirmware());
        QTest::mouseClick(Nazwany<QPushButton>(&f, "Button1"), Qt::LeftButton);
        ASSERT_TRUE(f.StanOkna().UploadFirmwareOczekuje);
        ASSERT_TRUE(CzekajAz([&] { return !f.StanOkna().UploadFirmwareOczekuje; }, 180000));
        // The controller leaves its boot loader and the connection is made again.
        ASSERT_TRUE(CzekajAz(
            [&] {
                return !f.StanOkna().TrybFirmware &&
                       !f.Sterownik()->PobierzInformacjeSterownik().Bootloader &&
                       f.StanOkna().ZapisAutaDozwolony &&
                       f.Sterownik()->PobierzTransmisjeBiezaca().TransmisjaAktywna;
            },
            30000))
            << f.StanOkna().TrybFirmware << f.StanOkna().ZapisAutaDozwolony;
    };
    wgraj();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(f.StanOkna().UploadFirmwareRozpoczety);

    // One more setting, by key on the focused control.
    f.PokazStrone(0);
    ASSERT_EQ(f.AktywnaStrona(), f.Czesci().tbsTrybZaawansowany);
    auto* k36 = f.findChild<TKontrolkaNastaw*>(QStringLiteral("TKontrolkaNastaw_36_0"));
    ASSERT_NE(k36, nullptr);
    ASSERT_TRUE(
        CzekajAz([&] { return Sim.Pamiec().Nastawy[36] == f.Sterownik()->ObrazNastaw()[36]; }, 10000));
    const int przed = Sim.Pamiec().Nastawy[36];
    k36->edtWartosc->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(CzekajAz([&] { return Sim.Pamiec().Nastawy[36] == przed + 1; }, 10000));

    // Ctrl+S saves the settings.
    f.PokazStrone(2);
    QWidget* fokus = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
    QTest::keyClick(fokus, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo(dialogi.Zapis).size() > 0);

    // A second upload starts and ends.
    wgraj();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(f.StanOkna().UploadFirmwareRozpoczety);
    EXPECT_GE(Sim.PrzyjeteStronyFirmware().size(), 224u);

    // And the pages switch.
    f.PokazStrone(3);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsOscyloskop);
    f.PokazStrone(4);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsBledy);
}

// An upload cut by a hung-up line leaves the controller in its boot loader: when the
// line is back the window shows it so, and a second upload from there runs to its
// end, whatever the controller's acknowledgements carry (here a status byte).
TEST_F(StronyZSymulatorem, UploadPrzerwanyRozlaczeniemIPonowionyDoKonca) {
    ASSERT_TRUE(Polacz());
    TFrmGui& f = *O->F;
    f.Sterownik()->TimerProtokolu()->setInterval(4);
    Sim.UstawPotwierdzenieFirmware(0);
    O->Pytajacy.Odpowiedz = true;
    const auto rozpocznij = [&] {
        f.Strony().Informacji->PokazListeFirmware();
        ASSERT_TRUE(f.Strony().Informacji->WybranyFirmware());
        QTest::mouseClick(Nazwany<QPushButton>(&f, "Button1"), Qt::LeftButton);
        ASSERT_TRUE(f.StanOkna().UploadFirmwareOczekuje);
    };
    rozpocznij();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(CzekajAz([&] { return Sim.PrzyjeteStronyFirmware().size() >= 20; }, 60000));
    Pty->hangUp();
    ASSERT_TRUE(CzekajAz([&] { return !f.StanOkna().UploadFirmwareOczekuje; }, 60000))
        << "upload left pending";
    EXPECT_FALSE(f.Sterownik()->CzyWgrywanieFirmware());
    ASSERT_TRUE(Pty->restart()) << Pty->errorText();
    ASSERT_TRUE(CzekajAz(
        [&] {
            return f.Sterownik()->PobierzInformacjeSterownik().Bootloader && f.StanOkna().TrybFirmware &&
                   f.Sterownik()->PobierzTransmisjeBiezaca().TransmisjaAktywna;
        },
        60000))
        << "the window does not show the boot loader";
    EXPECT_TRUE(Sim.CzyBootloader());
    // The firmware page fills the window.
    QWidget* panel = Nazwany<QWidget>(&f, "pnlFirmware");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), f.Czesci().pnlGlowny);
    EXPECT_TRUE(panel->isVisibleTo(&f));

    // The second upload, from the boot loader, to its end.
    QFile archiwum(QStringLiteral(":/firmware/firmware.zip"));
    ASSERT_TRUE(archiwum.open(QIODevice::ReadOnly));
    rozpocznij();
    ASSERT_FALSE(HasFatalFailure());
    const auto obraz =
        ObrazyFirmware::CzytajObraz(*f.Strony().Informacji->WybranyFirmware(), archiwum.readAll(), nullptr);
    ASSERT_TRUE(obraz);
    const std::vector<std::uint8_t> cialo(obraz->begin() + ObrazyFirmware::RozmiarNaglowka, obraz->end());
    ASSERT_TRUE(CzekajAz([&] { return !f.StanOkna().UploadFirmwareOczekuje; }, 180000));
    EXPECT_TRUE(Sim.OdebranyFirmware() == cialo);
    ASSERT_TRUE(CzekajAz(
        [&] {
            return !f.StanOkna().TrybFirmware && !f.Sterownik()->PobierzInformacjeSterownik().Bootloader &&
                   f.StanOkna().ZapisAutaDozwolony &&
                   f.Sterownik()->PobierzTransmisjeBiezaca().TransmisjaAktywna;
        },
        30000));
    EXPECT_FALSE(Sim.CzyBootloader());

    // The window goes on: a setting by key on the focused control reaches the controller.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.PokazStrone(0);
    ASSERT_EQ(f.AktywnaStrona(), f.Czesci().tbsTrybZaawansowany);
    auto* k36 = f.findChild<TKontrolkaNastaw*>(QStringLiteral("TKontrolkaNastaw_36_0"));
    ASSERT_NE(k36, nullptr);
    ASSERT_TRUE(
        CzekajAz([&] { return Sim.Pamiec().Nastawy[36] == f.Sterownik()->ObrazNastaw()[36]; }, 10000));
    const int przed = Sim.Pamiec().Nastawy[36];
    k36->edtWartosc->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(CzekajAz([&] { return Sim.Pamiec().Nastawy[36] == przed + 1; }, 10000));
}

// A settings upload keeps the oscilloscope's live traces and what they
// recorded; after the reconnection that ends the upload the recording goes on.
TEST_F(StronyZSymulatorem, OscyloskopNagrywaDalejPoUploadzieUstawien) {
    TFrmGui& f = *O->F;
    f.PokazStrone(3);
    ASSERT_TRUE(Polacz());
    TScope& scope = *f.Strony().Oscyloskopu->ScopeMain;
    ASSERT_TRUE(CzekajAz([&] { return scope.LiczbaRamek() >= 8; }, 20000));
    const std::size_t kanaly = scope.Wykresy().size();
    ASSERT_GT(kanaly, 0u);
    TInterakcjaTestowa u;
    f.Sterownik()->UstawInterakcje(&u);
    u.PlikDoZapisu = Katalog.filePath(QStringLiteral("przed.dSet"));
    ASSERT_TRUE(f.Sterownik()->ZapiszUstawienia());
    u.PlikDoOdczytu = u.PlikDoZapisu;
    TWyborOdczytuUstawien w;
    w.Tryb = 1;
    w.Nastawy = true;
    u.Wybor = w;
    const int przed = scope.LiczbaRamek();
    const std::vector<std::uint8_t> nagrane = scope.KopiaNagrania();
    f.Sterownik()->OdczytajUstawienia();
    ASSERT_TRUE(f.Sterownik()->CzyWgrywanieUstawien());
    EXPECT_FALSE(f.StanOkna().TrybOdczytuZPliku);
    EXPECT_EQ(scope.Wykresy().size(), kanaly);
    const auto koniec = [&] {
        for (const auto& p : O->Pytajacy.Pytania)
            if (p.Rodzaj == 'I' && p.Tekst == f.Jezyk()->Komunikat(27)) return true;
        return false;
    };
    ASSERT_TRUE(CzekajAz(koniec, 30000));
    const int poUploadzie = scope.LiczbaRamek();
    EXPECT_GE(poUploadzie, przed);
    const std::vector<std::uint8_t> teraz = scope.KopiaNagrania();
    ASSERT_GE(teraz.size(), nagrane.size());
    EXPECT_TRUE(std::equal(nagrane.begin(), nagrane.end(), teraz.begin())); // what was recorded stays
    ASSERT_TRUE(CzekajAz([&] { return scope.LiczbaRamek() >= poUploadzie + 8; }, 30000))
        << scope.LiczbaRamek();
    EXPECT_EQ(scope.Wykresy().size(), kanaly);
    EXPECT_FALSE(f.StanOkna().TrybOdczytuZPliku);
}

// A settings file opened while the oscilloscope is paused: the scope is set
// going again and its button says so; connected again, it records.
TEST_F(StronyZSymulatorem, PlikUstawienWznawiaWstrzymanyOscyloskop) {
    TFrmGui& f = *O->F;
    f.PokazStrone(3);
    ASSERT_TRUE(Polacz());
    TStronaOscyloskopu& s = *f.Strony().Oscyloskopu;
    TScope& scope = *s.ScopeMain;
    ASSERT_TRUE(CzekajAz([&] { return scope.LiczbaRamek() >= 8; }, 20000));
    QTest::mouseClick(s.spdbtnScopePause, Qt::LeftButton);
    ASSERT_TRUE(scope.Wstrzymany());
    ASSERT_EQ(s.spdbtnScopePause->property("tag").toInt(), 184);
    TInterakcjaTestowa u;
    f.Sterownik()->UstawInterakcje(&u);
    u.PlikDoZapisu = Katalog.filePath(QStringLiteral("pauza.dSet"));
    u.PlikDoOdczytu = u.PlikDoZapisu;
    u.Wybor = TWyborOdczytuUstawien{}; // readout
    const auto menu = [&](const char* nazwa) {
        auto* a = f.findChild<QAction*>(QLatin1String(nazwa));
        ASSERT_NE(a, nullptr) << nazwa;
        a->trigger();
    };
    menu("menuZapiszUstawienia");
    ASSERT_TRUE(QFile::exists(u.PlikDoZapisu));
    ASSERT_TRUE(scope.Wstrzymany());
    menu("menuOdczytajUstawienia");
    ASSERT_TRUE(CzekajAz([&] { return f.StanOkna().TrybOdczytuZPliku; }, 30000));
    EXPECT_FALSE(scope.Wstrzymany());
    EXPECT_EQ(s.spdbtnScopePause->property("tag").toInt(), 183);
    EXPECT_EQ(s.spdbtnScopePause->toolTip(), QStringLiteral("Stop plots"));

    ASSERT_TRUE(Polacz());
    const int ramki = scope.LiczbaRamek();
    EXPECT_TRUE(CzekajAz([&] { return scope.LiczbaRamek() >= ramki + 8; }, 30000)) << scope.LiczbaRamek();
}

// Old values are never shown as live: after a Disconnect, a lost link and on
// a port where no controller answers, the live values, the injection times and
// the firmware state are cleared until a controller's live data flows again.
struct Nieaktualne {
    const char* Nazwa;
    std::function<void(StronyZSymulatorem&)> Przerwij;
};

void PrintTo(const Nieaktualne& n, std::ostream* o) {
    *o << n.Nazwa;
}

class DaneNieaktualne : public StronyZSymulatorem, public ::testing::WithParamInterface<Nieaktualne> {};

TEST_P(DaneNieaktualne, WartosciNieUdajaBiezacych) {
    TFrmGui& f = *O->F;
    ASSERT_TRUE(Polacz());
    auto* obroty = f.findChild<TKontrolkaPB*>(QStringLiteral("TKontrolaPB_1"));
    ASSERT_NE(obroty, nullptr);
    std::vector<TKontrolkaPB*> czasy; // injection times of the injector rows
    for (TKontrolkaCW* w : f.Strony().Parametrow->KontrolkiCW())
        if (w->isVisibleTo(&f)) czasy.insert(czasy.end(), {w->pbBenzyna, w->pbGaz});
    ASSERT_FALSE(czasy.empty());
    const auto biezace = [&] {
        if (obroty->WartoscPanel()->text() == QStringLiteral("-")) return false;
        for (TKontrolkaPB* k : czasy)
            if (k->WartoscPanel()->text() == QStringLiteral("-")) return false;
        return !f.Czesci().pnlStanProgramu->text().isEmpty();
    };
    ASSERT_TRUE(CzekajAz(biezace, 10000)) << obroty->WartoscPanel()->text().toStdString();
    auto* memo = qobject_cast<QPlainTextEdit*>(f.Czesci().memoInfoBoot);
    ASSERT_NE(memo, nullptr);
    const QString zalecenie = f.Jezyk()->TekstDodatkowy(43); // the simulator's firmware is not the newest
    EXPECT_EQ(memo->toPlainText(), zalecenie);

    GetParam().Przerwij(*this);
    ASSERT_TRUE(
        CzekajAz([&] { return !f.Sterownik()->PobierzTransmisjeBiezaca().TransmisjaAktywna; }, 20000));
    ASSERT_TRUE(CzekajAz([&] { return obroty->WartoscPanel()->text() == QStringLiteral("-"); }, 20000));
    for (TKontrolkaPB* k : czasy)
        EXPECT_EQ(k->WartoscPanel()->text(), QStringLiteral("-")) << k->objectName().toStdString();
    EXPECT_TRUE(f.Czesci().pnlStanProgramu->text().isEmpty());
    EXPECT_NE(memo->toPlainText(), zalecenie);
    // Nothing brings them back while no live data flows.
    QTest::qWait(300);
    EXPECT_EQ(obroty->WartoscPanel()->text(), QStringLiteral("-"));

    // The controller again: the values are live once more.
    Sim.KasujUsterki();
    if (!Pty->isRunning()) {
        ASSERT_TRUE(Pty->start());
    }
    f.Rozlacz();
    ASSERT_TRUE(Polacz());
    EXPECT_TRUE(CzekajAz(biezace, 10000));
    EXPECT_TRUE(CzekajAz([&] { return memo->toPlainText() == zalecenie; }, 10000));
}

INSTANTIATE_TEST_SUITE_P(
    Okno, DaneNieaktualne,
    ::testing::Values(Nieaktualne{"Rozlaczenie",
                                  [](StronyZSymulatorem& t) { t.O->F->menuPolaczRozlaczClick(); }},
                      Nieaktualne{"ZerwaneLacze", [](StronyZSymulatorem& t) { t.Pty->stop(); }},
                      Nieaktualne{"PortBezSterownika",
                                  [](StronyZSymulatorem& t) {
                                      // A line where nothing answers any more.
                                      TFrmGui& f = *t.O->F;
                                      f.Rozlacz();
                                      t.Sim.UstawUsterke(symulator::KlasaZadania::Dowolna,
                                                         symulator::Usterka::Pominiecie, -1);
                                      f.menuPolaczRozlaczClick();
                                  }}),
    [](const auto& i) { return std::string(i.param.Nazwa); });

} // namespace
