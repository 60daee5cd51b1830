// The oscilloscope as it looks: a simulated drive drawn live, paused with the
// cross-hair, markers and measuring line, and loaded from a file in each
// arrangement, at the two screen sizes and a small one. With DORNALT_ZRZUTY
// naming a folder the pictures are also saved there to be looked at.
#include "KanalyTestowe.h"
#include "NagraniaSymulatora.h"
#include "TScope.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

struct PrzypadekRozmiaru {
    const char* Nazwa;
    int Szerokosc, Wysokosc;
};

void PrintTo(const PrzypadekRozmiaru& p, std::ostream* os) {
    *os << p.Szerokosc << "x" << p.Wysokosc;
}

class ObrazOscyloskopu : public ::testing::TestWithParam<PrzypadekRozmiaru> {
protected:
    void Zapisz(const QImage& obraz, const QString& nazwa) {
        const QString folder = qEnvironmentVariable("DORNALT_ZRZUTY");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        const PrzypadekRozmiaru& p = GetParam();
        obraz.save(
            QDir(folder).filePath(QString("scope-%1-%2x%3.png").arg(nazwa).arg(p.Szerokosc).arg(p.Wysokosc)));
    }
};

// Colours (0x00BBGGRR) found in a picture.
std::set<unsigned> Kolory(const QImage& o) {
    std::set<unsigned> k;
    const QImage rgb = o.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            k.insert(static_cast<unsigned>(qRed(c)) | static_cast<unsigned>(qGreen(c)) << 8 |
                     static_cast<unsigned>(qBlue(c)) << 16);
        }
    return k;
}

TEST_P(ObrazOscyloskopu, NagranieNaZywoWstrzymaneIZPliku) {
    const PrzypadekRozmiaru& p = GetParam();
    // The scope fills the page beside the side panel and under the tool bar.
    const QSize rozmiar(p.Szerokosc * 3 / 4, p.Wysokosc * 3 / 4);
    const auto ramki = testy::RamkiSymulatora(testy::Konfiguracja(12, 7), 1500, true);

    TScope s;
    s.setObjectName("ScopeMain");
    s.resize(rozmiar);
    s.TekstSekund = "s";
    s.TekstKursora = "C";
    s.TekstSekundNaDzialke = "s/div";
    testy::DodajKanalyGlowne(s);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    s.StartRejestracji(100, 128);
    for (std::size_t i = 0; i < ramki.size(); ++i)
        s.DodajRamke(ramki[i], i + 1 == ramki.size());
    const QImage naZywo = s.grab().toImage();
    Zapisz(naZywo, "live");
    const std::set<unsigned> kolory = Kolory(naZywo);
    // Traces in their colours, and the status trace of a controller on gas.
    for (unsigned k : {0x000000u, 0x804000u, 0x0000FFu, 0xFF0000u, 0x000080u, 0xFFFF00u})
        EXPECT_TRUE(kolory.count(k)) << std::hex << k;

    if (rozmiar.width() < 110 || rozmiar.height() < 80) return;
    // Paused: position bar, cross-hair with its values, two markers, a measurement.
    s.Wstrzymaj();
    const int x1 = rozmiar.width() / 3;
    const int x2 = rozmiar.width() / 2;
    const int y = rozmiar.height() / 2;
    QTest::mouseMove(&s, QPoint(x1, y));
    s.KlawiszWcisniety(Qt::Key_F3, Qt::NoModifier);
    QTest::mouseMove(&s, QPoint(x2, y));
    s.KlawiszWcisniety(Qt::Key_F4, Qt::NoModifier);
    QTest::mousePress(&s, Qt::RightButton, Qt::NoModifier, QPoint(x1, y + 40));
    QTest::mouseRelease(&s, Qt::RightButton, Qt::NoModifier, QPoint(x2, y + 40));
    QTest::mouseMove(&s, QPoint(x2 + 30, y - 30));
    EXPECT_TRUE(s.Nakladka().Krzyz);
    EXPECT_TRUE(s.Nakladka().Pomiar);
    const QImage wstrzymany = s.grab().toImage();
    Zapisz(wstrzymany, "paused");
    EXPECT_TRUE(Kolory(wstrzymany).count(0x400040u)); // markers
    EXPECT_TRUE(Kolory(wstrzymany).count(0x00FF00u)); // measurement

    // From a file, zoomed out, in each arrangement.
    TScope z;
    z.resize(rozmiar);
    z.TekstSekundNaDzialke = "s/div";
    testy::DodajKanalyGlowne(z);
    z.RozmiarRamki = 128;
    z.OkresProbki = 100;
    ASSERT_TRUE(z.WczytajDane(s.KopiaNagrania()));
    z.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    z.UkladReczny();
    Zapisz(z.grab().toImage(), "file-manual");
    z.UkladJednaLinia();
    Zapisz(z.grab().toImage(), "file-oneline");
    z.UkladAutomatyczny();
    const QImage automatyczny = z.grab().toImage();
    Zapisz(automatyczny, "file-auto");
    EXPECT_TRUE(Kolory(automatyczny).count(0x808080u)); // position bar
}

INSTANTIATE_TEST_SUITE_P(Rozmiary, ObrazOscyloskopu,
                         ::testing::Values(PrzypadekRozmiaru{"Ekran1920x1080", 1920, 1080},
                                           PrzypadekRozmiaru{"Ekran1366x768", 1366, 768},
                                           PrzypadekRozmiaru{"Maly", 400, 300}),
                         [](const ::testing::TestParamInfo<PrzypadekRozmiaru>& i) {
                             return std::string(i.param.Nazwa);
                         });

} // namespace
