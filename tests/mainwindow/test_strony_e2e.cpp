// The vehicle, firmware and calibration pages end to end: the window connected
// to the controller simulator over a pseudo-terminal, driven by its buttons.
#include "CzekajAz.h"
#include "ObrazyFirmware.h"
#include "OknoTestowe.h"
#include "PtyTransport.h"
#include "Symulator.h"
#include "TSterownik.h"
#include "TStronaInformacji.h"
#include "TStronaKalibracji.h"
#include "TWykres3D.h"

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
    f.tmrZapisInformacjiAuta->setInterval(300);
    f.UstawStrone(f.IndeksStrony(f.tbsInformacjeAuta));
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
    f.UstawStrone(f.IndeksStrony(f.tbsMapa));
    ASSERT_TRUE(t.Polacz());
    // The maps are read, the chart filters them and draws on every live frame.
    ASSERT_TRUE(CzekajAz([&] { return !f.Sterownik->ProceduraPolaczeniaTrwa(); }, 20000));
    QTest::qWait(3500);
    f.UstawStrone(f.IndeksStrony(f.tbsInformacjeAuta));
    f.UstawStrone(f.IndeksStrony(f.tbsMapa));
    f.Wykres3D->UstawWidok(1);
    f.Wykres3D->UstawWidok(0);
    QTest::qWait(1500);
    EXPECT_EQ(f.Wykres3D->ZakresX, zakres);
    EXPECT_EQ(krzywa(), przed);
    const TObrazyWykresu o = f.Sterownik->ObrazyWykresu();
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
