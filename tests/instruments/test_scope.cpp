// The oscilloscope control: recording, keys, zoom, markers, cross-hair,
// position bar, arrangements, pictures, and a recording through a file.
#include "FormatLiczb.h"
#include "KanalyTestowe.h"
#include "NagraniaSymulatora.h"
#include "TScope.h"
#include "TSterownik.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int W = 800;
constexpr int H = 400;
constexpr int Szer = W - 110;

std::vector<std::uint8_t> Polacz(const testy::Ramki& ramki, int rozmiar = 128) {
    std::vector<std::uint8_t> b;
    for (const auto& r : ramki) {
        std::vector<std::uint8_t> k(r.begin(), r.begin() + std::min<std::ptrdiff_t>(rozmiar, std::ssize(r)));
        k.resize(static_cast<std::size_t>(rozmiar), 0);
        b.insert(b.end(), k.begin(), k.end());
    }
    return b;
}

// n frames with a growing engine speed in bytes 12-13 (value = frame number).
std::vector<std::uint8_t> Rosnace(int n, int rozmiar = 128) {
    std::vector<std::uint8_t> b(static_cast<std::size_t>(n) * static_cast<std::size_t>(rozmiar), 0);
    for (int i = 0; i < n; ++i) {
        std::uint8_t* r = b.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(rozmiar);
        r[7] = 10;
        r[12] = static_cast<std::uint8_t>(i & 0xFF);
        r[13] = static_cast<std::uint8_t>(i >> 8);
    }
    return b;
}

struct Scope : ::testing::Test {
    TScope s;
    Scope() {
        s.setObjectName("ScopeMain");
        s.resize(W, H);
        // Shown, so the pointer moves over it as it would over the page.
        s.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&s));
        s.TekstSekund = "s";
        s.TekstKursora = "C";
        s.TekstSekundNaDzialke = "s/div";
    }
    // A loaded recording of n frames, 100 ms apart.
    void Plik(int n) {
        s.RozmiarRamki = 128;
        s.OkresProbki = 100;
        ASSERT_TRUE(s.WczytajDane(Rosnace(n)));
    }
    QColor Piksel(int x, int y) const { return s.Bitmapa().pixelColor(x, y); }
};

TEST_F(Scope, PowiekszanieIPomniejszanie) {
    Plik(100);
    const int wiecej[] = {2, 5, 10, 20, 50, 100, 200, 200};
    for (int p : wiecej) {
        s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
        EXPECT_EQ(s.ProbekNaPiksel(), p);
    }
    const int mniej[] = {100, 50, 20, 10, 5, 2, 1, 1};
    for (int p : mniej) {
        s.KlawiszWcisniety(Qt::Key_Down, Qt::NoModifier);
        EXPECT_EQ(s.ProbekNaPiksel(), p);
    }
}

// Zooming while looking back starts the view at the oldest frame; while
// recording it keeps to the newest.
TEST_F(Scope, PowiekszanieWstrzymanePokazujeNajstarsze) {
    Plik(5000);
    s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(s.Przesuniecie(), 5000 - Szer * 2);
    s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(s.Przesuniecie(), 5000 - Szer * 5);
    s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(s.Przesuniecie(), 0); // 10 x 690 frames are more than the recording

    TScope zywy;
    zywy.resize(W, H);
    zywy.StartRejestracji(100, 128);
    const auto b = Rosnace(3000);
    for (int i = 0; i < 3000; ++i)
        zywy.DodajRamke(std::span(b).subspan(static_cast<std::size_t>(i) * 128, 128), false);
    zywy.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(zywy.ProbekNaPiksel(), 2);
    EXPECT_EQ(zywy.Przesuniecie(), 0);
}

// At the oldest view Left stays put (no redraw), so the next Right is one step.
TEST_F(Scope, StrzalkiPrzewijajaOKrok) {
    Plik(5000);
    s.Rysuj();
    const int najstarsze = 5000 - Szer;
    for (int i = 0; i < 1000 && s.Przesuniecie() < najstarsze; ++i)
        s.KlawiszWcisniety(Qt::Key_Left, Qt::NoModifier);
    ASSERT_EQ(s.Przesuniecie(), najstarsze);
    const int renderowania = s.LiczbaRenderowan();
    const QImage obraz = s.Bitmapa();
    s.KlawiszWcisniety(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(s.Przesuniecie(), najstarsze);
    EXPECT_EQ(s.LiczbaRenderowan(), renderowania);
    EXPECT_EQ(s.Bitmapa(), obraz);
    s.KlawiszWcisniety(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(s.Przesuniecie(), najstarsze - 10);
    for (int i = 0; i < 1000; ++i)
        s.KlawiszWcisniety(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(s.Przesuniecie(), 0);
    EXPECT_EQ(s.PierwszaKolumna(), 5000 - Szer);
}

// With fewer frames than columns nothing scrolls and the thumb fills the bar.
TEST_F(Scope, KrotkieNagranieSuwakWypelniaPasek) {
    Plik(500);
    s.KlawiszWcisniety(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(s.Przesuniecie(), 0);
    s.KlawiszWcisniety(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(s.Przesuniecie(), 0);
    const QColor szary(0x80, 0x80, 0x80);
    EXPECT_EQ(Piksel(13, 6), szary);
    EXPECT_EQ(Piksel(W - 104, 18), szary);
    EXPECT_EQ(Piksel(11, 6), QColor(Qt::white));
    EXPECT_EQ(Piksel(W - 101, 18), QColor(Qt::white));
    EXPECT_EQ(s.PierwszaKolumna(), 500 - Szer);
}

// The marker set with F3 at x 110 and the cross-hair at x 110 show the same
// time: (100 + first column) x 2 x period / 1000.
TEST_F(Scope, ZnacznikIKrzyzMajaTenSamCzas) {
    Plik(5000);
    s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier); // 2 samples per pixel
    s.KlawiszWcisniety(Qt::Key_Right, Qt::NoModifier);
    ASSERT_EQ(s.PierwszaKolumna(), 10);
    const double czas = (100 + 10) * 2 * 100 / 1000.0;

    s.KlawiszWcisniety(Qt::Key_F3, Qt::NoModifier); // no cross-hair yet: nothing to mark
    EXPECT_FALSE(s.Znaczniki()[0].Ustawiony);

    QTest::mouseMove(&s, QPoint(110, 200));
    ASSERT_EQ(s.KursorX(), 110);
    ASSERT_FALSE(s.Nakladka().Teksty.empty());
    EXPECT_EQ(s.Nakladka().Teksty[0].Tekst, FloatToStr(czas) + " [s]        ");
    s.KlawiszWcisniety(Qt::Key_F3, Qt::NoModifier);
    ASSERT_TRUE(s.Znaczniki()[0].Ustawiony);
    EXPECT_DOUBLE_EQ(s.CzasZnacznika(0), czas);
    EXPECT_EQ(s.XZnacznika(0), 110);
    // The key redraws and puts the cross-hair back where it was.
    EXPECT_EQ(s.KursorX(), 110);
    EXPECT_TRUE(s.Nakladka().Krzyz);

    QTest::mouseMove(&s, QPoint(160, 200));
    s.KlawiszWcisniety(Qt::Key_F4, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(s.CzasZnacznika(1) - s.CzasZnacznika(0), 50 * 2 * 0.1);
    // A marker stays on its sample when the view moves: its time stays, its
    // place follows the view.
    s.KlawiszWcisniety(Qt::Key_Right, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(s.CzasKolumny(110), (100 + 20) * 2 * 0.1);
    EXPECT_DOUBLE_EQ(s.CzasZnacznika(0), czas);
    EXPECT_EQ(s.XZnacznika(0), 100);
    s.KlawiszWcisniety(Qt::Key_F5, Qt::NoModifier);
    EXPECT_FALSE(s.Znaczniki()[0].Ustawiony);
    EXPECT_FALSE(s.Znaczniki()[1].Ustawiony);
}

// At every zoom level the markers set with F3 and F4 stay on their samples
// (their times stay, their places follow the view), and the event trace shows
// a column red when any of its frames carries an event marker.
TEST_F(Scope, ZnacznikiNaKazdymPowiekszeniu) {
    constexpr int N = 40000;
    constexpr int zdarzenia[] = {7001, 30123};
    auto b = Rosnace(N);
    for (int f : zdarzenia)
        b[static_cast<std::size_t>(f) * 128 + 8] = 0x20;
    s.DodajWykres(-2, QString(), QString(), 8, -2, 0, 1.0, 1.0, true, QString(), 0, 0);
    s.RozmiarRamki = 128;
    s.OkresProbki = 100;
    ASSERT_TRUE(s.WczytajDane(b));
    for (int i = 0; i < 5; ++i)
        s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    ASSERT_EQ(s.ProbekNaPiksel(), 50);
    ASSERT_EQ(s.PierwszaKolumna(), 0);
    QTest::mouseMove(&s, QPoint(10 + 7001 / 50, 200));
    s.KlawiszWcisniety(Qt::Key_F3, Qt::NoModifier);
    QTest::mouseMove(&s, QPoint(10 + 30123 / 50, 200));
    s.KlawiszWcisniety(Qt::Key_F4, Qt::NoModifier);
    ASSERT_DOUBLE_EQ(s.CzasZnacznika(0), 700.0);
    ASSERT_DOUBLE_EQ(s.CzasZnacznika(1), 3010.0);

    const QColor czerwony(0xFF, 0, 0);
    const QColor bezZnacznika(0xC0, 0xDC, 0xC0);
    const QColor kolorZnacznikow(0x40, 0x00, 0x40);
    const auto widoczny = [](long long x) { return x >= 10 && x < 10 + Szer; };
    const auto linia = [&](long long x) {
        for (int y = 40; y < H - 40; ++y)
            if (Piksel(static_cast<int>(x), y) == kolorZnacznikow) return true;
        return false;
    };
    const std::pair<int, int> kroki[] = {{Qt::Key_Up, 100},  {Qt::Key_Up, 200},  {Qt::Key_Down, 100},
                                         {Qt::Key_Down, 50}, {Qt::Key_Down, 20}, {Qt::Key_Down, 10},
                                         {Qt::Key_Down, 5},  {Qt::Key_Down, 2},  {Qt::Key_Down, 1}};
    int widoczneZnaczniki = 0;
    for (const auto& [klawisz, P] : kroki) {
        s.KlawiszWcisniety(klawisz, Qt::NoModifier);
        ASSERT_EQ(s.ProbekNaPiksel(), P);
        // Scrolled to the middle of the recording, where the view allows it.
        for (int i = 0; i < 1000 && s.PierwszaKolumna() < 6800 / P; ++i)
            s.KlawiszWcisniety(Qt::Key_Right, Qt::NoModifier);
        SCOPED_TRACE(P);
        const int pierwsza = s.PierwszaKolumna();
        EXPECT_DOUBLE_EQ(s.CzasZnacznika(0), 700.0);
        EXPECT_DOUBLE_EQ(s.CzasZnacznika(1), 3010.0);
        const long long x[] = {10 + 7000 / P - pierwsza, 10 + 30100 / P - pierwsza};
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(s.XZnacznika(k), x[k]);
            if (!widoczny(x[k])) continue;
            ++widoczneZnaczniki;
            EXPECT_TRUE(linia(x[k])) << "marker " << k + 1;
        }
        for (int f : zdarzenia) {
            const long long xz = 10 + f / P - pierwsza;
            if (!widoczny(xz)) continue;
            EXPECT_EQ(Piksel(static_cast<int>(xz), 27), czerwony) << "event at frame " << f;
            if (widoczny(xz + 3)) {
                EXPECT_EQ(Piksel(static_cast<int>(xz + 3), 27), bezZnacznika);
            }
        }
    }
    EXPECT_GE(widoczneZnaczniki, 8);
}

// The thumb is P x width² / frames - 4 pixels wide; its right edge moves left
// as the view goes back in time.
TEST_F(Scope, SuwakPokazujeWidok) {
    Plik(5000);
    s.Rysuj();
    const QColor szary(0x80, 0x80, 0x80);
    const QColor bialy(Qt::white);
    // Newest view: from trunc(12 + 690 - 690 / 5000 x 690) = 606 to W - 102.
    EXPECT_EQ(Piksel(605, 6), bialy);
    EXPECT_EQ(Piksel(607, 6), szary);
    EXPECT_EQ(Piksel(W - 104, 6), szary);
    EXPECT_EQ(Piksel(W - 102, 6), bialy);
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(10 + Szer / 2, 12));
    QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, QPoint(10 + Szer / 2, 12));
    ASSERT_EQ(s.Przesuniecie(), 2155);
    // Moved back by 2155 / 5000 x 690 = 297.39 pixels: 309 .. 400.
    EXPECT_EQ(Piksel(308, 6), bialy);
    EXPECT_EQ(Piksel(310, 6), szary);
    EXPECT_EQ(Piksel(398, 6), szary);
    EXPECT_EQ(Piksel(400, 6), bialy);
}

TEST_F(Scope, KlikNaPaskuUstawiaWidok) {
    Plik(5000);
    s.Rysuj();
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(10 + Szer / 2, 12));
    EXPECT_EQ(s.Przesuniecie(), static_cast<int>((1 - (Szer / 2) / double(Szer)) * (5000 - Szer)));
    EXPECT_EQ(s.cursor().shape(), Qt::SizeHorCursor);
    // Dragging along the bar follows the pointer.
    QTest::mouseMove(&s, QPoint(10 + Szer - 1, 12));
    EXPECT_EQ(s.Przesuniecie(), static_cast<int>((1 - (Szer - 1) / double(Szer)) * (5000 - Szer)));
    QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, QPoint(10 + Szer - 1, 12));
    QTest::mouseMove(&s, QPoint(100, 12));
    EXPECT_EQ(s.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Scope, PrzeciaganieKrokamiDziesieciuKolumn) {
    Plik(5000);
    s.Rysuj();
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(10 + Szer / 2, 12));
    QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, QPoint(10 + Szer / 2, 12));
    const int start = s.Przesuniecie();
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QTest::mouseMove(&s, QPoint(310, 200)); // rightwards: towards newer frames
    EXPECT_EQ(s.Przesuniecie(), start - 10);
    QTest::mouseMove(&s, QPoint(305, 200));
    QTest::mouseMove(&s, QPoint(300, 200));
    EXPECT_EQ(s.Przesuniecie(), start + 10);
    QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QTest::mouseMove(&s, QPoint(320, 200));
    EXPECT_EQ(s.Przesuniecie(), start + 10);
    EXPECT_EQ(s.cursor().shape(), Qt::BlankCursor);
    // A new drag is measured from where it begins, not from where the last one ended.
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(500, 200));
    QTest::mouseMove(&s, QPoint(495, 200));
    EXPECT_EQ(s.Przesuniecie(), start + 20);
    QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, QPoint(495, 200));
}

TEST_F(Scope, PomiarPrawymPrzyciskiem) {
    Plik(5000);
    s.Rysuj();
    QTest::mousePress(&s, Qt::RightButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseRelease(&s, Qt::RightButton, Qt::NoModifier, QPoint(230, 150));
    ASSERT_TRUE(s.Nakladka().Pomiar);
    EXPECT_EQ(s.Nakladka().PomiarX1, 200);
    EXPECT_EQ(s.Nakladka().PomiarX2, 230);
    EXPECT_EQ(s.Nakladka().TekstPomiaru.Tekst, "3[s]");
    QTest::mousePress(&s, Qt::RightButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseRelease(&s, Qt::RightButton, Qt::NoModifier, QPoint(185, 150));
    EXPECT_EQ(s.Nakladka().TekstPomiaru.Tekst, "-1.5[s]");
    // The next rendering clears it.
    s.Rysuj();
    EXPECT_FALSE(s.Nakladka().Pomiar);
}

TEST_F(Scope, KrzyzPodajeWartosciTylkoPozaNagrywaniem) {
    testy::DodajKanalyGlowne(s);
    const auto ramki = testy::RamkiSymulatora(testy::Konfiguracja(12, 7), 50);
    s.RozmiarRamki = 128;
    s.OkresProbki = 100;
    ASSERT_TRUE(s.WczytajDane(Polacz(ramki)));
    struct Wartosc {
        int id;
        double v;
        int bity8;
    };
    std::vector<Wartosc> wartosci;
    s.OnWartosci = [&](int id, bool, double v, int b8, int, int, int) { wartosci.push_back({id, v, b8}); };
    const int x = 10 + 40 - s.PierwszaKolumna(); // frame 40
    QTest::mouseMove(&s, QPoint(x, 200));
    ASSERT_EQ(wartosci.size(), s.Wykresy().size());
    const auto& r = ramki[40];
    EXPECT_EQ(wartosci[2].id, 1);
    EXPECT_DOUBLE_EQ(wartosci[2].v, (r[12] | r[13] << 8) * 10.0);
    EXPECT_EQ(wartosci[2].bity8, r[8] & 3);
    // Reducer temperature with its offset, read where the frame's own block puts it.
    const std::size_t q1 = 8 + r[7];
    EXPECT_EQ(wartosci[9].id, 5);
    EXPECT_DOUBLE_EQ(wartosci[9].v, (r[q1 + 11] | r[q1 + 12] << 8) - 128.0);
    EXPECT_GT(wartosci[9].v, 10.0);
    // The label texts of the visible channels follow the cross-hair.
    bool rpm = false;
    for (const auto& t : s.Nakladka().Teksty)
        rpm = rpm || t.Tekst.startsWith("RPM=" + FormatFloat(u"0", wartosci[2].v) + "rpm");
    EXPECT_TRUE(rpm);

    wartosci.clear();
    s.hide();
    TScope zywy;
    zywy.resize(W, H);
    zywy.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zywy));
    testy::DodajKanalyGlowne(zywy);
    zywy.OnWartosci = s.OnWartosci;
    zywy.StartRejestracji(100, 128);
    for (const auto& r2 : ramki)
        zywy.DodajRamke(r2, false);
    zywy.Wstrzymaj();
    QTest::mouseMove(&zywy, QPoint(x - 5, 210));
    EXPECT_TRUE(zywy.Nakladka().Krzyz);
    EXPECT_TRUE(wartosci.empty());
}

// Live and running, only every ProbekNaPiksel-th frame draws.
TEST_F(Scope, NaZywoRysujeCoNtaRamke) {
    s.StartRejestracji(100, 128);
    s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    ASSERT_EQ(s.ProbekNaPiksel(), 5);
    const int przed = s.LiczbaRenderowan();
    const auto b = Rosnace(10);
    for (int i = 0; i < 10; ++i)
        s.DodajRamke(std::span(b).subspan(static_cast<std::size_t>(i) * 128, 128), true);
    EXPECT_EQ(s.LiczbaRenderowan() - przed, 2);
    EXPECT_EQ(s.LiczbaRamek(), 10);
}

TEST_F(Scope, WstrzymanieIWyczyszczenie) {
    s.StartRejestracji(100, 128);
    const auto b = Rosnace(3);
    for (int i = 0; i < 3; ++i)
        s.DodajRamke(std::span(b).subspan(static_cast<std::size_t>(i) * 128, 128), true);
    EXPECT_DOUBLE_EQ(s.CzasRejestracji(), 0.3);
    EXPECT_EQ(FloatToStr(s.CzasRejestracji()), "0.3");
    // No position bar while running.
    s.Rysuj();
    EXPECT_EQ(Piksel(11, 12), QColor(Qt::white));

    s.Wstrzymaj();
    EXPECT_EQ(Piksel(11, 12), QColor(0x80, 0x80, 0x80));
    s.DodajRamke(std::span(b).first(128), true);
    EXPECT_EQ(s.LiczbaRamek(), 3); // dropped while paused
    s.Wyczysc();
    EXPECT_EQ(s.LiczbaRamek(), 3); // refused while paused
    s.Wznow();
    s.Wyczysc();
    EXPECT_EQ(s.LiczbaRamek(), 0);
    s.DodajRamke(std::span(b).first(128), true);
    EXPECT_EQ(s.LiczbaRamek(), 1);
}

// The recording time counts the frames received: once the ring is full (about
// 2 h 16 min of 128-byte frames at 100 ms) it goes on, though the ring holds
// no more frames. A clear starts it again.
TEST_F(Scope, CzasRejestracjiRosniePoZapelnieniuBufora) {
    s.StartRejestracji(100, 128);
    const int pojemnosc = s.Nagranie().Pojemnosc();
    ASSERT_EQ(pojemnosc, 81920);
    const auto b = Rosnace(1);
    for (int i = 0; i < pojemnosc; ++i)
        s.DodajRamke(b, false);
    EXPECT_DOUBLE_EQ(s.CzasRejestracji(), pojemnosc * 0.1);
    for (int i = 0; i < 600; ++i)
        s.DodajRamke(b, false);
    EXPECT_EQ(s.LiczbaRamek(), pojemnosc);
    EXPECT_DOUBLE_EQ(s.CzasRejestracji(), (pojemnosc + 600) * 0.1);
    EXPECT_EQ(FloatToStr(s.CzasRejestracji()), "8252");
    // Frames dropped while paused were not received.
    s.Wstrzymaj();
    s.DodajRamke(b, false);
    EXPECT_DOUBLE_EQ(s.CzasRejestracji(), (pojemnosc + 600) * 0.1);
    s.Wznow();
    s.Wyczysc();
    EXPECT_DOUBLE_EQ(s.CzasRejestracji(), 0.0);
    s.DodajRamke(b, false);
    EXPECT_DOUBLE_EQ(s.CzasRejestracji(), 0.1);
}

TEST_F(Scope, PlikZaDuzyLubBezRozmiaruRamki) {
    std::vector<std::pair<QString, QString>> komunikaty;
    s.OnKomunikat = [&](const QString& t, const QString& k) { komunikaty.emplace_back(t, k); };
    s.StartRejestracji(100, 128);
    const auto b = Rosnace(2);
    s.DodajRamke(std::span(b).first(128), false);
    const std::vector<std::uint8_t> zaDuzy(0xA00001, 1);
    EXPECT_FALSE(s.WczytajDane(zaDuzy));
    ASSERT_EQ(komunikaty.size(), 1u);
    EXPECT_EQ(komunikaty[0].first, "Warning");
    EXPECT_EQ(komunikaty[0].second, "File is to big");
    EXPECT_TRUE(s.NaZywo());
    EXPECT_EQ(s.LiczbaRamek(), 1);
    s.RozmiarRamki = 0;
    EXPECT_FALSE(s.WczytajDane(b));
    EXPECT_FALSE(s.WczytajDane({}));
    EXPECT_EQ(komunikaty.size(), 1u);
    EXPECT_TRUE(s.NaZywo());
    s.RozmiarRamki = 128;
    EXPECT_TRUE(s.WczytajDane(std::vector<std::uint8_t>(0xA00000, 0)));
    EXPECT_FALSE(s.NaZywo());
    EXPECT_EQ(s.LiczbaRamek(), 81920);
    // A file takes no live frames.
    s.DodajRamke(std::span(b).first(128), false);
    EXPECT_EQ(s.LiczbaRamek(), 81920);
}

TEST_F(Scope, OpisPodzialki) {
    s.OkresProbki = 100;
    EXPECT_EQ(s.OpisPodzialki(), "5 [s/div]");
    Plik(10);
    for (int i = 0; i < 8; ++i)
        s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(s.OpisPodzialki(), "1000 [s/div]");
}

// A constant byte of 128 on a gain-1 trace is half its amplitude above its
// base line; where that base line lies depends on the arrangement.
TEST_F(Scope, UkladyLiniiBazowych) {
    auto b = Rosnace(2000);
    for (std::size_t i = 0; i < b.size(); i += 128)
        b[i + 14] = 128;
    s.RozmiarRamki = 128;
    s.OkresProbki = 100;
    s.DodajWykres(2, "Load", "%", 14, 10, 0xFF0000, 1, 1, true, "0", 0, 25);
    s.DodajWykres(11, "Hidden", "", 37, 11, 0x00FF00, 1, 1, false, "0", 0, 0);
    ASSERT_TRUE(s.WczytajDane(b));
    const QColor niebieski(0, 0, 255);
    // Automatic, one trace: base H - 40, amplitude H - 80.
    EXPECT_EQ(s.Wykresy()[0].EtykietaY, H - 40 - 8);
    EXPECT_EQ(Piksel(600, H - 40 - (H - 80) / 2), niebieski);
    for (int zoom = 0; zoom < 3; ++zoom)
        s.KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(Piksel(600, H - 40 - (H - 80) / 2), niebieski); // min-max columns, same value
    // Nothing is drawn for the columns before the recording began.
    EXPECT_EQ(Piksel(200, H - 40 - (H - 80) / 2), QColor(Qt::white));
    // Manual: base at (H - 40) x (100 - 25)%, amplitude 50.
    s.UkladReczny();
    const int baza = static_cast<int>((H - 40) * 75 * 0.01);
    EXPECT_EQ(s.Wykresy()[0].EtykietaY, baza - 8);
    EXPECT_EQ(Piksel(600, baza - 25), niebieski);
    // One line: the middle of the height plus 20.
    s.UkladJednaLinia();
    EXPECT_EQ(Piksel(600, static_cast<int>((50.0 * H - 2000) * 0.01) + 40 - (H - 80) / 2), niebieski);
    EXPECT_EQ(s.Uklad(), TScope::TUklad::JednaLinia);
}

TEST_F(Scope, MalyRozmiarRysujeTylkoTlo) {
    Plik(100);
    for (QSize rozmiar : {QSize(100, 300), QSize(300, 70), QSize(0, 0), QSize(110, 80)}) {
        s.resize(rozmiar);
        s.Rysuj();
        s.KlawiszWcisniety(Qt::Key_Left, Qt::NoModifier);
        QTest::mouseMove(&s, QPoint(5, 5));
        QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(rozmiar.width() / 2, 12));
        QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, QPoint(rozmiar.width() / 2, 12));
        if (rozmiar.width() < 110 || rozmiar.height() < 80) {
            const QImage& o = s.Bitmapa();
            bool bialy = true;
            for (int y = 0; y < o.height(); ++y)
                for (int x = 0; x < o.width(); ++x)
                    bialy = bialy && o.pixelColor(x, y) == QColor(Qt::white);
            EXPECT_TRUE(bialy) << rozmiar.width() << "x" << rozmiar.height();
        }
    }
}

TEST_F(Scope, ZapisObrazuWedlugRozszerzenia) {
    QTemporaryDir katalog;
    Plik(100);
    struct P {
        const char* nazwa;
        bool zapis;
    };
    for (const P& p : {P{"a.png", true}, P{"a.bmp", true}, P{"a.jpeg", true}, P{"a.jpg", false},
                       P{"a.PNG", false}, P{"a.BMP", false}, P{"a", false}}) {
        const QString plik = katalog.filePath(p.nazwa);
        EXPECT_EQ(s.ZapiszObraz(plik), p.zapis) << p.nazwa;
        EXPECT_EQ(QFile::exists(plik), p.zapis) << p.nazwa;
    }
    QImage png(katalog.filePath("a.png"));
    EXPECT_EQ(png.size(), QSize(W, H));
    EXPECT_FALSE(s.ZapiszObraz(katalog.filePath("brak/a.png")));
    EXPECT_FALSE(QFile::exists(katalog.filePath("brak/a.png")));
}

TEST_F(Scope, StylAfrISumowanie) {
    testy::DodajKanalyGlowne(s);
    const TStylWykresu brak = s.PobierzWykres(99);
    EXPECT_EQ(brak.Wzmocnienie, 1);
    EXPECT_EQ(brak.Kolor, 0xFFFFFFu);
    EXPECT_EQ(brak.PozycjaY, 0);
    EXPECT_FALSE(brak.Widoczny);
    const TStylWykresu p1 = s.PobierzWykres(13);
    EXPECT_EQ(p1.Wzmocnienie, 5);
    EXPECT_EQ(p1.Kolor, 0x0000FFu);
    EXPECT_TRUE(p1.Widoczny);

    s.UstawKanalyLambda(7, 8, "Lambda 1", "Lambda 2", 1.0);
    s.UstawTrybAFR(7, 8, 7.35, 2.9999999999999996, 1);
    EXPECT_EQ(s.Wykresy()[6].Nazwa, "AFR");
    s.UstawTrybAFR(7, 8, 7.35, 2.9999999999999996, 2);
    EXPECT_EQ(s.Wykresy()[6].Nazwa, "Lambda 1");
    EXPECT_FALSE(s.Wykresy()[6].Afr);
    EXPECT_EQ(s.Wykresy()[7].Nazwa, "AFR");
    EXPECT_TRUE(s.Wykresy()[7].Afr);
    s.UstawTrybAFR(7, 8, 0, 0.005, 0);
    EXPECT_EQ(s.Wykresy()[7].Nazwa, "Lambda 2");

    // Gas pressure 300 plus manifold pressure 1000 in the same frame.
    std::vector<std::uint8_t> r(128, 0);
    r[7] = 10;
    r[18] = 24;
    r[19] = 1000 & 0xFF;
    r[20] = 1000 >> 8;
    r[21] = 300 & 0xFF;
    r[22] = 300 >> 8;
    s.RozmiarRamki = 128;
    ASSERT_TRUE(s.WczytajDane(r));
    s.UstawSumowanieKanalow(4, 3, true);
    EXPECT_DOUBLE_EQ(s.WartoscProbki(5, 0, 0), 1300);
    EXPECT_DOUBLE_EQ(s.WartoscProbki(4, 0, 0), 1000);
    s.UstawSumowanieKanalow(4, 3, false);
    EXPECT_DOUBLE_EQ(s.WartoscProbki(5, 0, 0), 300);
    // The partner is found by id whenever it is read: without a manifold
    // pressure channel nothing is added (once a stale index added a status trace).
    TScope bez;
    bez.DodajWykres(4, "Gas pres.", "bar", 21, 11, 0, 0.01, 1, true, "0.00", 0, 0);
    bez.DodajWykres(-2, "", "", 8, -2, 0, 1, 1, true, "", 0, 0);
    bez.RozmiarRamki = 128;
    r[8] = 0xFF;
    ASSERT_TRUE(bez.WczytajDane(r));
    bez.UstawSumowanieKanalow(4, 3, true);
    EXPECT_DOUBLE_EQ(bez.WartoscProbki(0, 0, 0), 300);
}

// Frames recorded live, saved in a recording file and shown from it: the same
// frames and the same picture.
TEST(ScopePlik, NagranieZapisaneIOdczytane) {
    QTemporaryDir katalog;
    const auto ramki = testy::RamkiSymulatora(testy::Konfiguracja(12, 7), 900);
    TScope zywy;
    zywy.resize(900, 500);
    testy::DodajKanalyGlowne(zywy);
    zywy.StartRejestracji(100, 128);
    for (const auto& r : ramki)
        zywy.DodajRamke(r, true);
    zywy.Wstrzymaj();
    const std::vector<std::uint8_t> nagranie = zywy.KopiaNagrania();
    ASSERT_EQ(nagranie, Polacz(ramki));

    TSterownik zapis;
    zapis.UstawNagranie(nagranie);
    const QString plik = katalog.filePath("nagranie.dScope");
    ASSERT_TRUE(zapis.ZapiszPlikUstawien(1, plik));
    TSterownik odczyt;
    ASSERT_TRUE(odczyt.OdczytajPlikUstawien(1, plik, false));
    ASSERT_EQ(odczyt.PobierzDlugoscWczytanegoOscyloskopu(), static_cast<int>(nagranie.size()));
    const auto bajty = odczyt.PobierzBuforOscyloskopu().first(nagranie.size());

    TScope zPliku;
    zPliku.resize(900, 500);
    testy::DodajKanalyGlowne(zPliku);
    // The file's identification gives the frame size and period.
    zPliku.RozmiarRamki = odczyt.PobierzInformacjeSterownik().RozmiarRamki;
    zPliku.OkresProbki = odczyt.PobierzInformacjeSterownik().OkresProbkowania;
    ASSERT_EQ(zPliku.RozmiarRamki, 128);
    ASSERT_EQ(zPliku.OkresProbki, 100);
    ASSERT_TRUE(zPliku.WczytajDane(bajty));
    EXPECT_EQ(zPliku.KopiaNagrania(), nagranie);
    EXPECT_EQ(zPliku.Bitmapa(), zywy.Bitmapa());
}

// After the ring wraps, a save holds the newest frames, oldest first.
TEST(ScopePlik, ZawinietyPierscienZapisanyWKolejnosci) {
    TScope s;
    s.StartRejestracji(100, 1029);
    const int pojemnosc = TNagranieOscyloskopu::RozmiarBufora / 1029;
    std::vector<std::uint8_t> r(1029, 0);
    for (int k = 0; k < pojemnosc + 3; ++k) {
        std::memcpy(r.data(), &k, sizeof k);
        s.DodajRamke(r, false);
    }
    const std::vector<std::uint8_t> kopia = s.KopiaNagrania();
    ASSERT_EQ(kopia.size(), static_cast<std::size_t>(pojemnosc) * 1029);
    int pierwsza = 0;
    int ostatnia = 0;
    std::memcpy(&pierwsza, kopia.data(), sizeof pierwsza);
    std::memcpy(&ostatnia, kopia.data() + kopia.size() - 1029, sizeof ostatnia);
    EXPECT_EQ(pierwsza, 3);
    EXPECT_EQ(ostatnia, pojemnosc + 2);
}

} // namespace
