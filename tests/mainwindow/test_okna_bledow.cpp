// The freeze-frame and work-state log windows, driven through their grids.
#include "RegulyBledow.h"
#include "TFrmRamkiZamrozone.h"
#include "TFrmRejestrStanuPracy.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Kliknij scrolls the cell into view first, because visualItemRect gives viewport coordinates only
// for cells that are shown. It then clicks at the cell's centre, so the click goes through the
// grid's own mouse handling.
void Kliknij(QTableWidget* g, int wiersz, int kolumna) {
    g->scrollToItem(g->item(wiersz, kolumna));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualItemRect(g->item(wiersz, kolumna)).center());
}

// Row 0 holds the frame labels and row 1 the codes a chosen column reports: 31 for column 1 and 43
// for column 2. The remaining rows up to RegulyBledow::WierszeRamek are filler, and column 0 is
// the label column.
std::vector<QStringList> Tabela() {
    std::vector<QStringList> t(RegulyBledow::WierszeRamek);
    t[0] = QStringList{"Parameter name", "Frame: 1", "Frame: 2"};
    t[1] = QStringList{"Error code", "31", "43"};
    for (std::size_t r = 2; r < t.size(); ++r)
        t[r] = QStringList{QStringLiteral("p%1").arg(r), "1", "2"};
    return t;
}

TEST(OknoRamekZamrozonych, ChoosingAFrameTellsItsCodeAndLabelsAreNeverChosen) {
    TFrmRamkiZamrozone okno(nullptr, QStringLiteral("FrmRamkiZamrozone"), 784, 538, true);
    std::vector<int> kody;
    QObject* nadawca = nullptr;
    okno.OnWyborRamki = [&](QObject* o, int kod) {
        nadawca = o;
        kody.push_back(kod);
    };
    okno.UstawTabele(Tabela());
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QTableWidget* g = okno.findChild<QTableWidget*>("asgridRamkiZamrozone");
    ASSERT_EQ(g, okno.asgridRamkiZamrozone);
    EXPECT_EQ(g->rowCount(), 27);
    EXPECT_EQ(g->columnCount(), 3);
    EXPECT_EQ(g->columnWidth(1), 100);
    EXPECT_GE(g->columnWidth(0), 100);
    EXPECT_EQ(g->item(5, 2)->textAlignment(), int(Qt::AlignCenter));

    // The code comes from row 1 of the clicked column, whatever data row is clicked. So row 4 of
    // column 2 gives 43, then row 9 of column 1 gives 31.
    Kliknij(g, 4, 2);
    Kliknij(g, 9, 1);
    EXPECT_EQ(kody, (std::vector<int>{43, 31}));
    EXPECT_EQ(nadawca, &okno);
    EXPECT_EQ(okno.KodRamki, 31);
    // The label column and row stay unchosen: the frame chosen stays.
    Kliknij(g, 9, 0);
    Kliknij(g, 0, 2);
    EXPECT_EQ(kody.size(), 2u);
    EXPECT_EQ(g->currentColumn(), 1);
    EXPECT_FALSE(g->item(0, 1)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(g->item(7, 0)->flags() & Qt::ItemIsSelectable);
    // Left from column 1 would reach the label column, so the current column stays put. Right
    // moves to column 2 and reports its code, 43.
    QTest::keyClick(g, Qt::Key_Left);
    EXPECT_EQ(g->currentColumn(), 1);
    QTest::keyClick(g, Qt::Key_Right);
    EXPECT_EQ(kody.back(), 43);

    // Without a callback a choice changes nothing.
    okno.OnWyborRamki = nullptr;
    // Column 1 carries code 31, yet KodRamki keeps 43 from the Right key, so KodRamki follows a
    // choice only while a callback is set.
    Kliknij(g, 3, 1);
    EXPECT_EQ(okno.KodRamki, 43);
}

TEST(OknoRejestruStanuPracy, ColumnsFollowTheGridWidth) {
    TFrmRejestrStanuPracy okno(nullptr, QStringLiteral("FrmRejestrStanuPracy"), 518, 474, true);
    EXPECT_EQ(okno.minimumSize(), QSize(518, 474));
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QTableWidget* g = okno.findChild<QTableWidget*>("advsgridRejestrStanuPracy");
    ASSERT_TRUE(g);
    // processEvents lets each resize reach the grid before the widths are read. Each column is
    // half the grid width less 12, so a grid 500 wide gives columns of 238.
    for (int szerokosc : {518, 801}) {
        okno.resize(szerokosc, 500);
        QApplication::processEvents();
        EXPECT_EQ(g->columnWidth(0), g->width() / 2 - 12) << szerokosc;
        EXPECT_EQ(g->columnWidth(1), g->columnWidth(0)) << szerokosc;
    }
}

} // namespace
