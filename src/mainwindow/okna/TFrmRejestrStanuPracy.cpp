/*
 * Builds the work-state log window around a one-row, two-column grid inside a group box, read-only
 * with whole-row single selection and every cell centred. The window filters the grid's own
 * events, so each resize of the grid reruns advsgridRejestrStanuPracyResize and keeps both columns
 * equal.
 */
#include "TFrmRejestrStanuPracy.h"

#include "WyrownanieKomorek.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

TFrmRejestrStanuPracy::TFrmRejestrStanuPracy(QWidget* wlasciciel, const QString& nazwa, int szerokosc,
                                             int wysokosc, bool klient)
    : TOknoPomocnicze(wlasciciel, nazwa, szerokosc, wysokosc, klient) {
    setProperty("tag", 24);
    setMinimumSize(szerokosc, wysokosc);
    auto* uklad = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    uklad->addWidget(GroupBox1);
    auto* ug = new QVBoxLayout(GroupBox1);
    auto* g = advsgridRejestrStanuPracy = new QTableWidget(1, 2, GroupBox1);
    g->setObjectName(QStringLiteral("advsgridRejestrStanuPracy"));
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setWordWrap(false);
    g->setItemDelegate(
        new TWyrownanieKomorek([](int, int) { return advsgridRejestrStanuPracyGetAlignment(); }, g));
    // Without this filter the column widths would stay as first set when the grid is resized.
    g->installEventFilter(this);
    ug->addWidget(g);
}

void TFrmRejestrStanuPracy::advsgridRejestrStanuPracyResize() {
    auto* g = advsgridRejestrStanuPracy;
    // Example: a grid 400 wide gives 400 / 2 - 12 = 188 per column; a grid under 24 wide gives 0
    // rather than a negative width.
    const int w = std::max(0, g->width() / 2 - 12);
    g->setColumnWidth(0, w);
    g->setColumnWidth(1, w);
}

bool TFrmRejestrStanuPracy::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (obiekt == advsgridRejestrStanuPracy && zdarzenie->type() == QEvent::Resize)
        advsgridRejestrStanuPracyResize();
    return TOknoPomocnicze::eventFilter(obiekt, zdarzenie);
}
