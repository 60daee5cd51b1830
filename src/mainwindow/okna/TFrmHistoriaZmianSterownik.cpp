/*
 * Shows the controller's change history as a read-only copy of another table, plus a selectable
 * computer-code label. KopiujZ rebuilds the whole table from the source, copying header texts,
 * cell texts and backgrounds, then sets the column widths. Each resize sets the widths again from
 * RegulyInformacji, based on the table's current width.
 */
#include "TFrmHistoriaZmianSterownik.h"

#include "RegulyInformacji.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmHistoriaZmianSterownik::TFrmHistoriaZmianSterownik(QWidget* wlasciciel)
    : TOknoPomocnicze(wlasciciel, QStringLiteral("FrmHistoriaZmianSterownik"), 534, 512, true) {
    setProperty("tag", 13);
    auto* uklad = new QVBoxLayout(this);
    sgridHistoriaZmian = new QTableWidget(0, 3, this);
    sgridHistoriaZmian->setObjectName(QStringLiteral("sgridHistoriaZmian"));
    sgridHistoriaZmian->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgridHistoriaZmian->verticalHeader()->hide();
    // The last column does not stretch, because UstawSzerokosciKolumn gives every column its
    // width.
    sgridHistoriaZmian->horizontalHeader()->setStretchLastSection(false);
    uklad->addWidget(sgridHistoriaZmian, 1);
    auto* dol = new QHBoxLayout;
    lblKodKomputeraOpis = new QLabel(this);
    lblKodKomputeraOpis->setObjectName(QStringLiteral("lblKodKomputeraOpis"));
    lblKodKomputera = new QLabel(this);
    lblKodKomputera->setObjectName(QStringLiteral("lblKodKomputera"));
    lblKodKomputera->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dol->addWidget(lblKodKomputeraOpis);
    dol->addWidget(lblKodKomputera, 1);
    uklad->addLayout(dol);
}

void TFrmHistoriaZmianSterownik::KopiujZ(const QTableWidget& zrodlo) {
    auto* g = sgridHistoriaZmian;
    g->setRowCount(zrodlo.rowCount());
    g->setColumnCount(zrodlo.columnCount());
    for (int k = 0; k < zrodlo.columnCount(); ++k) {
        const QTableWidgetItem* n = zrodlo.horizontalHeaderItem(k);
        // A missing source header becomes an empty header, so no header text is left over from an
        // earlier copy.
        g->setHorizontalHeaderItem(k, new QTableWidgetItem(n ? n->text() : QString()));
    }
    for (int w = 0; w < zrodlo.rowCount(); ++w)
        for (int k = 0; k < zrodlo.columnCount(); ++k) {
            const QTableWidgetItem* z = zrodlo.item(w, k);
            // A missing source cell still gets an empty item, so every cell of the copy exists and
            // is centred; only cells present in the source carry a background.
            auto* c = new QTableWidgetItem(z ? z->text() : QString());
            if (z) c->setBackground(z->background());
            c->setTextAlignment(Qt::AlignCenter);
            g->setItem(w, k, c);
        }
    UstawSzerokosciKolumn();
}

void TFrmHistoriaZmianSterownik::UstawKodKomputera(const QString& kod) {
    lblKodKomputera->setText(kod);
}

void TFrmHistoriaZmianSterownik::UstawSzerokosciKolumn() {
    const auto s = RegulyInformacji::SzerokosciKolumnHistorii(sgridHistoriaZmian->width());
    // Only the first three columns are sized, and only those that exist; any further column keeps
    // the width Qt gives it.
    for (int k = 0; k < 3 && k < sgridHistoriaZmian->columnCount(); ++k)
        sgridHistoriaZmian->setColumnWidth(k, s[static_cast<std::size_t>(k)]);
}

void TFrmHistoriaZmianSterownik::resizeEvent(QResizeEvent* e) {
    TOknoPomocnicze::resizeEvent(e);
    UstawSzerokosciKolumn();
}

void TFrmHistoriaZmianSterownik::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}
