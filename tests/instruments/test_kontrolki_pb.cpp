// Live-value and injector-row controls.
#include "TKontrolkaPB.h"

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// LiczbaZmianTekstu counts only real text updates. Setting the same value, or setting the name to
// the text the panel already shows, must leave it unchanged; a different value adds exactly one.
TEST(KontrolkaPB, TekstZmienianyTylkoGdyInny) {
    TKontrolkaPB k;
    k.UstawWartosc(QStringLiteral("12.5"));
    const int po = k.LiczbaZmianTekstu();
    k.UstawWartosc(QStringLiteral("12.5"));
    k.UstawNazwe(k.NazwaPanel()->text());
    EXPECT_EQ(k.LiczbaZmianTekstu(), po);
    k.UstawWartosc(QStringLiteral("13.0"));
    EXPECT_EQ(k.LiczbaZmianTekstu(), po + 1);
    EXPECT_EQ(k.WartoscPanel()->text(), QStringLiteral("13.0"));
}

// The legend layout uses the three percentage columns and puts the legend inside the grid. The
// plain layout uses 58/42 and detaches the legend, so its parent is null. In both layouts the
// panels' widths add up to the control's 300 pixels, and switching back restores the three
// columns.
TEST(KontrolkaPB, UkladLegendyIZwykly) {
    TKontrolkaPB k;
    k.resize(300, 20);
    k.ProcentLegendy = 12;
    k.ProcentNazwy = 54;
    k.ProcentWartosci = 34;
    k.UstawUklad(true);
    EXPECT_EQ(k.Siatka()->Kolumny(), (std::vector<int>{12, 54, 34}));
    EXPECT_EQ(k.Legenda()->parentWidget(), k.Siatka());
    k.UstawUklad(false);
    EXPECT_EQ(k.Siatka()->Kolumny(), (std::vector<int>{58, 42}));
    EXPECT_EQ(k.Legenda()->parentWidget(), nullptr);
    EXPECT_EQ(k.NazwaPanel()->width() + k.WartoscPanel()->width(), 300);
    k.UstawUklad(true);
    EXPECT_EQ(k.Siatka()->Kolumny(), (std::vector<int>{12, 54, 34}));
    EXPECT_EQ(k.Legenda()->geometry().width() + k.NazwaPanel()->width() + k.WartoscPanel()->width(), 300);
}

TEST(KontrolkaPB, TestyDopasowania) {
    TKontrolkaPB k;
    k.resize(200, 20);
    // The 58/42 split of 200 gives 116 and 84.
    k.UstawUklad(false); // name 116, value 84
    k.Synchronizuj();
    struct P {
        int w, h;
        bool nazwa, wartosc;
    };
    // Each size is compared with the panels' widths and the height of 20. A width of 115 fits the
    // name panel but 116 does not, 83 fits both panels, and a height of 20 fits neither.
    for (const P& p : {P{115, 19, true, false}, P{116, 19, false, false}, P{83, 19, true, true},
                       P{50, 20, false, false}}) {
        EXPECT_EQ(k.CzyNadNazwa(p.w, p.h), p.nazwa) << p.w << "x" << p.h;
        EXPECT_EQ(k.CzyNadWartoscia(p.w, p.h), p.wartosc) << p.w << "x" << p.h;
    }
    k.ProcentLegendy = 20;
    k.ProcentNazwy = 40;
    k.ProcentWartosci = 40;
    // Here the legend is 20% of 200, so 40 wide; the area check is true at 37 and false from 38.
    k.UstawUklad(true); // legend 40
    EXPECT_TRUE(k.CzyWObszarzeLegendy(37));
    EXPECT_FALSE(k.CzyWObszarzeLegendy(38));
}

// The hand cursor appears only when Klikalna is set and x lies within SzerokoscNazwy, the measured
// width of the name text. The ASSERT_GT makes sure x 2 falls over the text.
TEST(KontrolkaPB, KursorNazwyTylkoGdyKlikalna) {
    TKontrolkaPB k;
    k.resize(300, 20);
    k.UstawNazwe(QStringLiteral("Engine speed"));
    k.UstawRozmiarCzcionki(9);
    ASSERT_GT(k.SzerokoscNazwy, 10);
    k.pnlNazwaMouseMove(2);
    EXPECT_EQ(k.NazwaPanel()->cursor().shape(), Qt::ArrowCursor);
    k.Klikalna = true;
    k.pnlNazwaMouseMove(2);
    EXPECT_EQ(k.NazwaPanel()->cursor().shape(), Qt::PointingHandCursor);
    k.pnlNazwaMouseMove(k.SzerokoscNazwy + 1);
    EXPECT_EQ(k.NazwaPanel()->cursor().shape(), Qt::ArrowCursor);
}

// The y passed in is compared with the legend's height: one pixel less shows the hand cursor, the
// height itself shows the arrow.
TEST(KontrolkaPB, KursorLegendy) {
    TKontrolkaPB k;
    k.resize(300, 20);
    k.UstawUklad(true);
    k.pbxLegendaMouseMove(k.Legenda()->height() - 1);
    EXPECT_EQ(k.Legenda()->cursor().shape(), Qt::PointingHandCursor);
    k.pbxLegendaMouseMove(k.Legenda()->height());
    EXPECT_EQ(k.Legenda()->cursor().shape(), Qt::ArrowCursor);
}

// A disabled control shows the name bold, struck out and red, with the italic and underline set
// beforehand removed. Enabling it clears all four styles and restores black, so the earlier italic
// and underline do not come back.
TEST(KontrolkaPB, WylaczonyCzysciKazdyStyl) {
    TKontrolkaPB k;
    QFont f = k.NazwaPanel()->font();
    f.setItalic(true);
    f.setUnderline(true);
    k.NazwaPanel()->setFont(f);
    k.UstawWylaczony(true);
    QFont w = k.NazwaPanel()->font();
    EXPECT_TRUE(w.bold() && w.strikeOut() && !w.italic() && !w.underline());
    EXPECT_EQ(k.NazwaPanel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    k.UstawWylaczony(false);
    w = k.NazwaPanel()->font();
    EXPECT_FALSE(w.bold() || w.strikeOut() || w.italic() || w.underline());
    EXPECT_EQ(k.NazwaPanel()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

// A new row is active, with the gas cell clickable and the petrol cell not; the petrol cell sits
// in the 49/51 cell grid.
TEST(KontrolkaCW, Konstrukcja) {
    TKontrolkaCW w;
    EXPECT_TRUE(w.chbxAktywny->isChecked());
    EXPECT_FALSE(w.Wylaczony);
    EXPECT_TRUE(w.pbGaz->Klikalna);
    EXPECT_FALSE(w.pbBenzyna->Klikalna);
    EXPECT_EQ(w.grdpnlKomorki->Kolumny(), (std::vector<int>{49, 51}));
    EXPECT_EQ(w.pbBenzyna->parentWidget(), w.grdpnlKomorki);
}

// Disabling the row hides the checkbox and strikes out only the gas cell. Enabling it again clears
// the strike-out and the bold alike.
TEST(KontrolkaCW, WylaczonyDotyczyTylkoGazu) {
    TKontrolkaCW w;
    w.UstawWylaczony(true);
    EXPECT_TRUE(w.chbxAktywny->isHidden());
    EXPECT_TRUE(w.pbGaz->NazwaPanel()->font().strikeOut());
    EXPECT_FALSE(w.pbBenzyna->NazwaPanel()->font().strikeOut());
    w.UstawWylaczony(false);
    EXPECT_FALSE(w.chbxAktywny->isHidden());
    EXPECT_FALSE(w.pbGaz->NazwaPanel()->font().strikeOut());
    EXPECT_FALSE(w.pbGaz->NazwaPanel()->font().bold());
}

} // namespace
