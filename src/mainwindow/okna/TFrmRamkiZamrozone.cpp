/*
 * Shows a grid of frames under a bold caption; row 0 and column 0 of the grid are labels and the
 * other cells are values. UstawTabele fills the grid from rows of strings. Choosing a value cell
 * calls asgridRamkiZamrozoneCellChanging, which takes the frame code from row 1 of that column and
 * reports it through OnWyborRamki.
 */
#include "TFrmRamkiZamrozone.h"

#include "RegulyBledow.h"

#include <QHeaderView>
#include <QPalette>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

TFrmRamkiZamrozone::TFrmRamkiZamrozone(QWidget* wlasciciel, const QString& nazwa, int szerokosc, int wysokosc,
                                       bool klient)
    : TOknoPomocnicze(wlasciciel, nazwa, szerokosc, wysokosc, klient) {
    setProperty("tag", 17);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setMinimumHeight(41);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    QFont f = Panel1->font();
    f.setBold(true);
    Panel1->setFont(f);
    uklad->addWidget(Panel1);

    auto* g = asgridRamkiZamrozone = new QTableWidget(RegulyBledow::WierszeRamek, 2, this);
    g->setObjectName(QStringLiteral("asgridRamkiZamrozone"));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->horizontalHeader()->setDefaultSectionSize(100);
    // All 27 rows fit the window's client area under Panel1.
    const int wysokoscWiersza = std::max(18, g->fontMetrics().height() + 1);
    g->verticalHeader()->setMinimumSectionSize(wysokoscWiersza);
    g->verticalHeader()->setDefaultSectionSize(wysokoscWiersza);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setWordWrap(false);
    uklad->addWidget(g);
    // The label cells are never chosen: the mouse or the keys moving there
    // leave the chosen cell where it was.
    connect(g, &QTableWidget::currentCellChanged, this,
            [this](int wiersz, int kolumna, int poprzedniWiersz, int poprzedniaKolumna) {
                // A value cell is one whose row and column are both at least 1. Any other target
                // sends the current cell back to the previous value cell, or to no cell; blocking
                // signals keeps that move from running this handler again.
                if (wiersz >= 1 && kolumna >= 1) {
                    asgridRamkiZamrozoneCellChanging(wiersz, kolumna);
                    return;
                }
                const QSignalBlocker blokada(asgridRamkiZamrozone);
                if (poprzedniWiersz >= 1 && poprzedniaKolumna >= 1)
                    asgridRamkiZamrozone->setCurrentCell(poprzedniWiersz, poprzedniaKolumna);
                else
                    asgridRamkiZamrozone->setCurrentCell(-1, -1);
            });
}

void TFrmRamkiZamrozone::UstawTabele(const std::vector<QStringList>& komorki) {
    auto* g = asgridRamkiZamrozone;
    // Signals stay blocked while the grid is rebuilt, so the rebuild reports no cell change and no
    // frame choice.
    const QSignalBlocker blokada(g);
    // The column count is the longest row's length, at least 1. The row count is at least
    // RegulyBledow::WierszeRamek, and extra rows stay empty. Example: rows of 1, 4 and 2 strings
    // give 4 columns.
    int kolumny = 1;
    for (const QStringList& w : komorki)
        kolumny = std::max(kolumny, static_cast<int>(w.size()));
    g->clearContents();
    g->setRowCount(std::max(RegulyBledow::WierszeRamek, static_cast<int>(komorki.size())));
    g->setColumnCount(kolumny);
    const QBrush staly = palette().brush(QPalette::Button);
    for (int r = 0; r < static_cast<int>(komorki.size()); ++r) {
        const QStringList& w = komorki[static_cast<std::size_t>(r)];
        for (int k = 0; k < w.size(); ++k) {
            auto* it = new QTableWidgetItem(w[k]);
            it->setTextAlignment(asgridRamkiZamrozoneGetAlignment());
            // Row 0 and column 0 are labels: shown, never chosen.
            if (r == 0 || k == 0) {
                it->setFlags(Qt::ItemIsEnabled);
                it->setBackground(staly);
            } else {
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            g->setItem(r, k, it);
        }
    }
    for (int k = 1; k < kolumny; ++k)
        g->setColumnWidth(k, 100);
    // The parameter names are longer than a frame's values.
    g->resizeColumnToContents(0);
    // Column 0 gets its contents' width plus 8 pixels, never less than 100.
    g->setColumnWidth(0, std::max(100, g->columnWidth(0) + 8));
}

void TFrmRamkiZamrozone::asgridRamkiZamrozoneCellChanging(int wiersz, int kolumna) {
    (void)wiersz;
    // With no handler, or with no column, nothing is reported and KodRamki keeps its old value.
    // Otherwise the code always comes from row 1 of the chosen column, whatever row was picked.
    if (!OnWyborRamki || kolumna < 0) return;
    const QTableWidgetItem* it = asgridRamkiZamrozone->item(1, kolumna);
    KodRamki = RegulyBledow::KodRamki(it ? it->text() : QString());
    OnWyborRamki(this, KodRamki);
}
