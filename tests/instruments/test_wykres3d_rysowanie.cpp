// The map chart on screen: the XOR cursor restored from the buffer, cell
// statuses that stay, curve fix-ups reported after the paint and never from a
// paint event, the correction grid and its cross, the highlighted live cell.
#include "KolorWin.h"
#include "StronaWykresu.h"
#include "TSterownik.h"
#include "TWykres3D.h"
#include "TWykres3DRysunki.h"
#include "Wykres3D.h"

#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Zdarzenie = testy::TZdarzenieWykresu;

// Every test here starts from the page on screen.
struct Strona : testy::TStronaWykresu {
    Strona() { Odslon(); }
};

// A live reply with the parameter block at payload 12: time, load, rpm / 10, map cell.
std::vector<std::uint8_t> Ramka(int czas, int obciazenie, int obroty10, int kolumna = 0, int wiersz = 0) {
    std::vector<std::uint8_t> r(6 + 60, 0);
    r[4] = 0x26;
    r[6 + 1] = 10;
    r[6 + 6] = static_cast<std::uint8_t>(obroty10 & 0xFF);
    r[6 + 7] = static_cast<std::uint8_t>(obroty10 >> 8);
    r[6 + 8] = static_cast<std::uint8_t>(obciazenie);
    r[6 + 9] = static_cast<std::uint8_t>(kolumna);
    r[6 + 10] = static_cast<std::uint8_t>(wiersz);
    r[6 + 11] = static_cast<std::uint8_t>(czas);
    return r;
}

bool KolorWPionie(const QImage& obraz, int x, int y, QColor kolor) {
    for (int dx = -1; dx <= 1; ++dx)
        if (obraz.pixelColor(x + dx, y) == kolor) return true;
    return false;
}

bool KolorWProstokacie(const QImage& obraz, const QRect& r, QColor kolor) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (obraz.pixelColor(x, y) == kolor) return true;
    return false;
}

TEST(Wykres3DRysowanie, KursorXorNaBialymIZnikaPoMalowaniu) {
    Strona s;
    TWykres3D& w = *s.W;
    w.UstawWidok(wykres3d::WidokMapy2D);
    ASSERT_EQ(w.KursorCzas, -1);
    const int L = w.ObszarLewy, D = w.ObszarDol, Hh = w.ObszarWysokosc, Sz = w.ObszarSzerokosc;
    const int x = 100 * Sz / 200 + L, y = D - Hh + 10;
    const int yPoziomej = D - 75 * Hh / 100;
    const QColor kursor = KolorWin(w.KolorKursora);
    EXPECT_EQ(s.Obraz().pixelColor(x, y), QColor(Qt::white)) << "no cursor before the first frame";

    w.KursorZRamki(Ramka(100, 75, 250));
    EXPECT_EQ(w.KursorCzas, 100);
    QImage obraz = s.Obraz();
    // Drawn with the XOR of 0xFFFFFF - cursor colour, the line shows the cursor colour on white.
    EXPECT_TRUE(KolorWPionie(obraz, x, y, kursor));
    EXPECT_TRUE(KolorWPionie(obraz, L + 40, yPoziomej, kursor) ||
                obraz.pixelColor(L + 40, yPoziomej - 1) == kursor);
    // The buffer itself never holds the cursor.
    EXPECT_EQ(w.BuforBitmapa.pixelColor(x, y), QColor(Qt::white));

    // A paint right after: no cursor until the next frame.
    w.Rysuj();
    EXPECT_EQ(w.KursorCzas, -1);
    EXPECT_FALSE(KolorWPionie(s.Obraz(), x, y, kursor));
    w.KursorZRamki(Ramka(100, 75, 250));
    EXPECT_TRUE(KolorWPionie(s.Obraz(), x, y, kursor));

    // Moved: the old strip shows the buffer again.
    w.KursorZRamki(Ramka(140, 75, 250));
    obraz = s.Obraz();
    EXPECT_FALSE(KolorWPionie(obraz, x, y, kursor));
    EXPECT_TRUE(KolorWPionie(obraz, 140 * Sz / 200 + L, y, kursor));
}

TEST(Wykres3DRysowanie, ZmienionyStatusKomorkiZostajeNaKolejnychMalowaniach) {
    Strona s;
    TWykres3D& w = *s.W;
    w.Przyciski[wykres3d::PSlupki].Zaznaczony = false;
    w.UstawWidok(wykres3d::WidokTabeli);
    const int SK = w.SzerokoscKolumny, WW = w.WysokoscWiersza;
    // Cell (3, 2): column 3 is the fifth table column, row 2 the third from the bottom.
    const QRect komorka(w.TabelaLewa + 4 * SK + 1, w.TabelaDol - 3 * WW + 1, SK - 2, WW - 2);
    const QColor kreskowanie = KolorWin(wykres3d::Odcien(w.KolorBenzyny, 80));
    EXPECT_FALSE(KolorWProstokacie(s.Obraz(), komorka, kreskowanie));

    w.KopiaBenzyny[3 * 32 + 2] = 40;
    w.Rysuj();
    EXPECT_TRUE(KolorWProstokacie(s.Obraz(), komorka, kreskowanie)) << "first paint";
    w.Rysuj();
    EXPECT_TRUE(KolorWProstokacie(s.Obraz(), komorka, kreskowanie)) << "second paint";
    EXPECT_EQ(w.StanKomorek[3 * 32 + 2], 1);
}

// A curve beyond the chart's range is shown, never cut or sent by a paint.
TEST(Wykres3DRysowanie, MalowanieNieZmieniaKrzywejMnoznika) {
    Strona s;
    TWykres3D& w = *s.W;
    w.UstawWidok(wykres3d::WidokOdchylki);
    s.Zdarzenia.clear();
    s.O().Nastawy[94] = 255;
    w.repaint();
    w.Rysuj();
    w.Odswiez();
    w.Rysuj();
    EXPECT_EQ(w.ZakresX, 200);
    EXPECT_EQ(s.Zdarzenia, std::vector<Zdarzenie>{});
    EXPECT_EQ(s.O().Nastawy[94], 255);
}

TEST(Wykres3DRysowanie, MalowanieWMalowaniuOdrzucone) {
    Strona s;
    TWykres3D& w = *s.W;
    w.UstawWidok(wykres3d::WidokOdchylki);
    const QImage przed = w.BuforBitmapa.copy();
    w.Rysowanie = true;
    w.UstawWidok(wykres3d::WidokMapy2D);
    EXPECT_EQ(w.BuforBitmapa, przed);
    w.Rysowanie = false;
    w.Rysuj();
    EXPECT_NE(w.BuforBitmapa, przed);
}

TEST(Wykres3DRysowanie, NowyRozmiarNowyUklad) {
    Strona s;
    TWykres3D& w = *s.W;
    w.UstawWidok(wykres3d::WidokOdchylki);
    EXPECT_EQ(w.TloBitmapa.size(), QSize(800, 600));
    w.resize(700, 500);
    EXPECT_EQ(w.TloBitmapa.size(), QSize(700, 500));
    EXPECT_EQ(w.BuforBitmapa.size(), QSize(700, 500));
    EXPECT_EQ(w.ObszarSzerokosc, 700 - 178);
}

TEST(Wykres3DRysowanie, SiatkaKorektyNaRodzicuIJejKrzyz) {
    Strona s;
    TWykres3D& w = *s.W;
    // The corner is a text of the language, as the main window hands them over.
    w.TekstyWykresu[wykres3d::TekstSiatkiStandard] = QStringLiteral("ms/rpm");
    w.UstawWidok(wykres3d::WidokKorekty);
    ASSERT_NE(w.sgridKorekty, nullptr);
    QTableWidget& g = *w.sgridKorekty;
    EXPECT_EQ(g.parentWidget(), &s.Okno);
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(g.pos(), w.pos() + QPoint(118, w.SiatkaGora));
    EXPECT_EQ(g.size(), QSize(21 * w.SiatkaSzerokoscKolumny + 4, 26 * w.SiatkaWysokoscWiersza + 4));
    EXPECT_EQ(g.rowCount(), 26);
    EXPECT_EQ(g.columnCount(), 21);
    EXPECT_EQ(g.item(0, 0)->text(), QStringLiteral("ms/rpm"));
    EXPECT_EQ(g.item(1, 0)->text(), QStringLiteral("20.0"));
    EXPECT_EQ(g.item(25, 0)->text(), QStringLiteral("0.8"));
    EXPECT_EQ(g.item(0, 1)->text(), QStringLiteral("600"));
    EXPECT_EQ(g.item(25, 1)->text(), QStringLiteral("0"));
    EXPECT_FALSE(g.item(0, 1)->flags() & Qt::ItemIsSelectable) << "header cells";

    // Moved with the chart.
    w.move(w.pos() + QPoint(5, 7));
    EXPECT_EQ(g.pos(), w.pos() + QPoint(118, w.SiatkaGora));

    // The cross of the live cursor, in the cursor colour.
    w.KursorZRamki(Ramka(80, 40, 250));
    EXPECT_EQ(w.KursorSiatkiKolumna, 100);
    EXPECT_EQ(w.KursorSiatkiWiersz, 10);
    const int x = 21 * w.SiatkaSzerokoscKolumny * 100 / 256;
    const QImage obraz = g.grab().toImage();
    EXPECT_TRUE(KolorWPionie(obraz, x, g.height() - 2 * w.SiatkaWysokoscWiersza, KolorWin(w.KolorKursora)));

    // A correction curve chosen: the grid goes.
    const wykres3d::przycisk& b = w.Przyciski[wykres3d::PKorektaTempReduktora];
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier,
                      QPoint((b.Lewy + b.Prawy) / 2, (b.Gora + b.Dol) / 2));
    EXPECT_TRUE(w.EdytorKorekty);
    EXPECT_FALSE(g.isVisible());
}

TEST(Wykres3DRysowanie, SiatkaKorektyKlawiszeIPodwojnyKlik) {
    Strona s;
    TWykres3D& w = *s.W;
    w.UstawWidok(wykres3d::WidokKorekty);
    ASSERT_NE(w.sgridKorekty, nullptr);
    QTableWidget& g = *w.sgridKorekty;
    g.setFocus();
    g.setCurrentCell(20, 4);
    EXPECT_EQ(w.OdliczanieSiatki, 2);
    QTest::keyClick(&g, Qt::Key_Up, Qt::ControlModifier);
    // Record 3, byte 5 (row 25 - 5) changed; the selection stayed.
    EXPECT_EQ(s.O().KorektaObrotow[3 * 32 + 5], 101);
    EXPECT_EQ(g.currentRow(), 20);
    EXPECT_EQ(g.item(20, 4)->text(), QStringLiteral("1"));
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(g.currentRow(), 19) << "plain arrows move";
    const QRect r = g.visualItemRect(g.item(10, 10));
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(w.PodswietlenieKursora, 1);
}

TEST(Wykres3DRysowanie, PodswietlonaKomorkaNaZywo) {
    Strona s;
    TWykres3D& w = *s.W;
    w.Przyciski[wykres3d::PSlupki].Zaznaczony = false;
    w.UstawWidok(wykres3d::WidokTabeli);
    w.PodswietlenieKursora = 1;
    const int SK = w.SzerokoscKolumny, WW = w.WysokoscWiersza;
    const QRect komorka(w.TabelaLewa + 4 * SK + 2, w.TabelaDol - 6 * WW + 2, SK - 4, WW - 4);
    w.KursorZRamki(Ramka(50, 20, 200, 3, 5));
    EXPECT_EQ(w.KomorkaKursora, (wykres3d::TPunkt{3, 5}));
    EXPECT_EQ(s.Obraz().pixelColor(komorka.center()), KolorWin(w.KolorKursora));
    // The next cell: the old one is white again.
    w.KursorZRamki(Ramka(50, 20, 200, 4, 5));
    EXPECT_EQ(s.Obraz().pixelColor(komorka.center()), QColor(Qt::white));
    EXPECT_TRUE(s.Zdarzenia.empty());
}

} // namespace

// Wide polylines are stroked once and kept as the pixels they cover; drawn
// (and drawn again from what was kept, on a painter moved by whole pixels or
// clipped) they leave exactly the pixels drawPolyline leaves, for curves of a
// point a column, zigzags, straight runs and every pen style.
TEST(Wykres3DRysowanie, SzerokaLamanaJakDrawPolyline) {
    std::vector<std::vector<QPoint>> lamane;
    std::vector<QPoint> krzywa, zygzak, prosta;
    for (int x = 20; x < 700; ++x)
        krzywa.emplace_back(
            x, 300 + static_cast<int>(180 * std::sin(x / 90.0) + 0.0004 * (x - 300) * (x - 300)));
    for (int i = 0; i < 40; ++i)
        zygzak.emplace_back(30 + 15 * i, i % 2 ? 100 : 140 + i);
    for (int x = 10; x < 600; x += 3)
        prosta.emplace_back(x, 50 + x / 3);
    lamane = {krzywa, zygzak, prosta, {{5, 5}, {5, 5}, {60, 5}}};
    const wykres3d::TPioro piora[] = {{0x0000FF, 3, wykres3d::TStylPiora::Ciagly},
                                      {0x00FF00, 2, wykres3d::TStylPiora::Ciagly},
                                      {0xFF0000, 4, wykres3d::TStylPiora::Kreski},
                                      {0x808000, 2, wykres3d::TStylPiora::Kropki},
                                      {0x000000, 1, wykres3d::TStylPiora::Ciagly}};
    TNarzedziaQt n;
    for (const wykres3d::TPioro& pioro : piora)
        for (std::size_t i = 0; i < lamane.size(); ++i)
            for (const QPoint przesuniecie : {QPoint(0, 0), QPoint(7, -3)})
                for (const bool obciety : {false, true}) {
                    std::vector<wykres3d::TRysunek> rysunki(1);
                    rysunki[0].Rodzaj = wykres3d::TRodzajRysunku::Lamana;
                    rysunki[0].Pioro = pioro;
                    for (const QPoint& q : lamane[i])
                        rysunki[0].Punkty.push_back({q.x(), q.y()});
                    QImage wzor(760, 620, QImage::Format_RGB32), obraz = wzor;
                    wzor.fill(Qt::white);
                    {
                        QPainter p(&wzor);
                        p.translate(przesuniecie);
                        if (obciety) p.setClipRegion(QRegion(40, 0, 200, 620) + QRegion(300, 120, 400, 90));
                        QPen pen(KolorWin(pioro.Kolor), pioro.Szerokosc,
                                 pioro.Styl == wykres3d::TStylPiora::Kreski   ? Qt::DashLine
                                 : pioro.Styl == wykres3d::TStylPiora::Kropki ? Qt::DotLine
                                                                              : Qt::SolidLine);
                        if (pioro.Szerokosc > 1) {
                            pen.setCapStyle(Qt::RoundCap);
                            pen.setJoinStyle(Qt::RoundJoin);
                        }
                        p.setPen(pen);
                        p.drawPolyline(lamane[i].data(), static_cast<int>(lamane[i].size()));
                    }
                    // Twice: the stroke made, then the stroke kept.
                    for (int raz = 0; raz < 2; ++raz) {
                        obraz.fill(Qt::white);
                        QPainter p(&obraz);
                        p.translate(przesuniecie);
                        if (obciety) p.setClipRegion(QRegion(40, 0, 200, 620) + QRegion(300, 120, 400, 90));
                        WykonajRysunki(p, rysunki, n);
                        p.end();
                        EXPECT_EQ(obraz, wzor)
                            << "pen " << pioro.Szerokosc << " style " << static_cast<int>(pioro.Styl)
                            << " polyline " << i << (obciety ? " clipped" : "") << " pass " << raz;
                    }
                }
}

// Rectangles of a table (a plain or hatched brush, a one-pixel outline) come
// out as Qt's fill and drawRect leave them, on a plain painter (where they are
// written straight) and on a moved or clipped one, at sizes down to a pixel.
TEST(Wykres3DRysowanie, ProstokatyJakFillRectIDrawRect) {
    using wykres3d::TStylPedzla;
    const TStylPedzla pedzle[] = {TStylPedzla::Pelny, TStylPedzla::Pusty, TStylPedzla::KrzyzUkosny,
                                  TStylPedzla::UkosPrzod, TStylPedzla::UkosTyl};
    const QRect prostokaty[] = {{3, 5, 17, 13}, {40, 41, 1, 1}, {50, 50, 2, 2},   {60, 7, 1, 30},
                                {70, 9, 25, 1}, {0, 0, 33, 24}, {101, 77, 58, 35}};
    TNarzedziaQt n;
    for (const TStylPedzla styl : pedzle)
        for (const QPoint przesuniecie : {QPoint(0, 0), QPoint(3, 2)})
            for (const bool obciety : {false, true}) {
                std::vector<wykres3d::TRysunek> rysunki;
                for (const QRect& r : prostokaty) {
                    wykres3d::TRysunek f;
                    f.Rodzaj = wykres3d::TRodzajRysunku::Prostokat;
                    f.X1 = r.right() + 1; // corners in either order
                    f.Y1 = r.bottom() + 1;
                    f.X2 = r.left();
                    f.Y2 = r.top();
                    f.Pioro = {0x123456, 1, wykres3d::TStylPiora::Ciagly};
                    f.Pedzel = {0x00A0FF, styl};
                    rysunki.push_back(f);
                }
                QImage wzor(200, 140, QImage::Format_RGB32), obraz = wzor;
                const auto przygotuj = [&](QPainter& p) {
                    p.translate(przesuniecie);
                    if (obciety) p.setClipRegion(QRegion(10, 0, 60, 140) + QRegion(0, 60, 200, 30));
                };
                wzor.fill(Qt::white);
                {
                    QPainter p(&wzor);
                    przygotuj(p);
                    const Qt::BrushStyle s = styl == TStylPedzla::Pelny         ? Qt::SolidPattern
                                             : styl == TStylPedzla::KrzyzUkosny ? Qt::DiagCrossPattern
                                             : styl == TStylPedzla::UkosPrzod   ? Qt::FDiagPattern
                                             : styl == TStylPedzla::UkosTyl     ? Qt::BDiagPattern
                                                                                : Qt::NoBrush;
                    for (const QRect& r : prostokaty) {
                        if (s != Qt::NoBrush) p.fillRect(r, QBrush(KolorWin(0x00A0FF), s));
                        p.setPen(KolorWin(0x123456));
                        p.setBrush(Qt::NoBrush);
                        p.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
                    }
                }
                obraz.fill(Qt::white);
                {
                    QPainter p(&obraz);
                    przygotuj(p);
                    WykonajRysunki(p, rysunki, n);
                }
                EXPECT_EQ(obraz, wzor) << "brush " << static_cast<int>(styl) << (obciety ? " clipped" : "")
                                       << " moved " << przesuniecie.x();
            }
}

// The correction grid's cells are kept as painted: a repaint from what was
// kept shows the pixels of the first paint, with the live cell and a new value.
TEST(Wykres3DRysowanie, KomorkiSiatkiZZapamietanych) {
    Strona s;
    TWykres3D& w = *s.W;
    w.TekstyWykresu[wykres3d::TekstSiatkiStandard] = QStringLiteral("ms/rpm");
    w.UstawWidok(wykres3d::WidokKorekty);
    ASSERT_NE(w.sgridKorekty, nullptr);
    QTableWidget& g = *w.sgridKorekty;
    const QImage pierwszy = g.grab().toImage();
    EXPECT_EQ(g.grab().toImage(), pierwszy);
    // A value changed and the live cell lit: painted anew where they differ.
    TObrazyWykresu o = s.O();
    o.KorektaObrotow[5 * wykres3d::KrokRekordu + 3] = 140;
    w.Rysuj();
    w.KursorZRamki(Ramka(80, 40, 250));
    const QImage drugi = g.grab().toImage();
    EXPECT_NE(drugi, pierwszy);
    EXPECT_EQ(g.grab().toImage(), drugi);
}
