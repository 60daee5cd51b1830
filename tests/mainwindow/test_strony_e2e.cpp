// The vehicle, firmware and calibration pages end to end: the window connected
// to the controller simulator over a pseudo-terminal, driven by its buttons.
#include "CzekajAz.h"
#include "ObrazyFirmware.h"
#include "OknoTestowe.h"
#include "PtyTransport.h"
#include "Symulator.h"
#include "TStronaInformacji.h"
#include "TStronaKalibracji.h"

#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testy_okna;

namespace {

struct StronyZSymulatorem : ::testing::Test {
    symulator::Symulator Sim{symulator::KonfiguracjaSymulatora::Cylindrowy(4)};
    QTemporaryDir Katalog;
    std::unique_ptr<symulator::PtyTransport> Pty;
    std::unique_ptr<OknoTestowe> O;

    void SetUp() override {
        Pty = std::make_unique<symulator::PtyTransport>(
            Sim, Katalog.filePath(QStringLiteral("ctl")).toStdString());
        ASSERT_TRUE(Pty->start());
        qputenv("DORNALT_PORTS",
                QByteArray("9=") + QFile::encodeName(Katalog.filePath(QStringLiteral("ctl"))));
        O = std::make_unique<OknoTestowe>(false);
        O->F->OknoPokazane = true; // shown already: no start-up action
        O->F->show();
    }
    void TearDown() override {
        if (O) O->F->Rozlacz();
        O.reset();
        Pty->stop();
        qunsetenv("DORNALT_PORTS");
    }
    bool Polacz() {
        TFrmGui& f = *O->F;
        f.ParametryPolaczenia.Port = 9;
        f.ParametryPolaczenia.Autoszukanie = false;
        f.Sterownik->UstawAutowyszukiwanie(false);
        f.menuPolaczRozlaczClick();
        return CzekajAz(
            [&] { return f.ZapisAutaDozwolony && f.Sterownik->PobierzTransmisjeBiezaca().TransmisjaAktywna; },
            30000);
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
    f.tmrZapisInformacjiAuta->setInterval(300); // the same one-shot, shorter for the test
    f.UstawStrone(f.IndeksStrony(f.tbsInformacjeAuta));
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

TEST_F(StronyZSymulatorem, KalibracjaWolnychZStronyDoKonca) {
    Sim.ZmienSilnik([](symulator::ModelSilnika& m) { m.TemperaturaReduktora = 60; });
    ASSERT_TRUE(Polacz());
    TFrmGui& f = *O->F;
    f.Sterownik->TimerProtokolu()->setInterval(4);
    QTest::mouseClick(Nazwany<QPushButton>(&f, "btnStartKalibracja"), Qt::LeftButton);
    ASSERT_TRUE(f.FrmKalibracjaStart->isVisible());
    QTest::mouseClick(Nazwany<QPushButton>(f.FrmKalibracjaStart, "btnStartKalibracja"), Qt::LeftButton);
    ASSERT_TRUE(f.Sterownik->CzyKalibracjaAktywna());
    EXPECT_FALSE(f.Strony.Kalibracji->Stan().StartDostepny);
    ASSERT_TRUE(CzekajAz([&] { return f.Strony.Kalibracji->Stan().PostepOgolny > 0; }, 30000));
    ASSERT_TRUE(CzekajAz(
        [&] {
            const TStanStronyKalibracji s = f.Strony.Kalibracji->Stan();
            return s.OknoKomunikatu && s.TypKomunikatu == 2;
        },
        120000))
        << f.Sterownik->PobierzTransmisjeBiezaca().KrokKalibracji;
    EXPECT_EQ(f.Strony.Kalibracji->Stan().Komunikat, QStringLiteral("Calibration finished successfully !"));
    EXPECT_TRUE(CzekajAz([&] { return f.Strony.Kalibracji->Stan().StartDostepny; }, 30000));
    EXPECT_FALSE(f.Strony.Kalibracji->Stan().StopDostepny);
    EXPECT_FALSE(f.Sterownik->CzyKalibracjaAktywna());
}

TEST_F(StronyZSymulatorem, UploadPotwierdzonyNaStronie) {
    ASSERT_TRUE(Polacz());
    TFrmGui& f = *O->F;
    f.Sterownik->TimerProtokolu()->setInterval(4);
    f.Strony.Informacji->PokazListeFirmware();
    const std::optional<TPlikFimware> plik = f.Strony.Informacji->WybranyFirmware();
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
    EXPECT_TRUE(f.UploadFirmwareOczekuje);
    ASSERT_TRUE(CzekajAz([&] { return !f.UploadFirmwareOczekuje; }, 180000)) << pasek->value();
    EXPECT_EQ(najwyzej, 223);
    EXPECT_EQ(pasek->value(), 0); // event 17 empties it
    EXPECT_TRUE(Sim.OdebranyFirmware() == cialo);
}

} // namespace
