#include "TFrmPGKomunikaty.h"

#include "TModulJezyka.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

int TModelKomunikatow::rowCount(const QModelIndex& rodzic) const {
    if (rodzic.isValid()) return 0;
    return std::max<int>(1, static_cast<int>(Historia_.size()));
}

int TModelKomunikatow::columnCount(const QModelIndex& rodzic) const {
    return rodzic.isValid() ? 0 : 3;
}

QVariant TModelKomunikatow::data(const QModelIndex& indeks, int rola) const {
    if (!indeks.isValid()) return {};
    if (rola == Qt::TextAlignmentRole)
        return QVariant::fromValue(TFrmPGKomunikaty::sgridHistoriaKomunikatowGetAlignment());
    if (rola != Qt::DisplayRole) return {};
    const auto n = static_cast<int>(Historia_.size());
    const int wiersz = indeks.row();
    if (wiersz < 0 || wiersz >= n) return {};
    const TZdarzeniaPG& z = Historia_[static_cast<std::size_t>(n - 1 - wiersz)];
    switch (indeks.column()) {
    case 0:
        return wiersz + 1;
    case 1:
        return TekstCzasuKomunikatu(z.Czas);
    case 2:
        return z.Tekst;
    default:
        return {};
    }
}

QVariant TModelKomunikatow::headerData(int sekcja, Qt::Orientation kierunek, int rola) const {
    if (kierunek != Qt::Horizontal || rola != Qt::DisplayRole) return {};
    return sekcja >= 0 && sekcja < Naglowki_.size() ? QVariant(Naglowki_[sekcja]) : QVariant();
}

void TModelKomunikatow::DodanoNajnowszy() {
    if (Historia_.size() <= 1) {
        // The empty row takes the first entry.
        emit dataChanged(index(0, 0), index(0, 2));
        return;
    }
    beginInsertRows({}, 0, 0);
    endInsertRows();
    // Every older row moved one down, so its number changed.
    emit dataChanged(index(1, 0), index(rowCount() - 1, 0));
}

void TModelKomunikatow::Odswiez() {
    beginResetModel();
    endResetModel();
}

void TModelKomunikatow::UstawNaglowki(const QStringList& naglowki) {
    Naglowki_ = naglowki;
    emit headerDataChanged(Qt::Horizontal, 0, 2);
}

TFrmPGKomunikaty::TFrmPGKomunikaty(QWidget* wlasciciel, const std::vector<TZdarzeniaPG>& historia)
    : TOknoPomocnicze(wlasciciel, QStringLiteral("FrmPGKomunikaty"), 926, 532, true) {
    setProperty("tag", 15);
    setFixedSize(926, 532);
    Model = new TModelKomunikatow(historia, this);
    auto* uklad = new QVBoxLayout(this);
    auto* grupa = new QGroupBox(this);
    grupa->setObjectName(QStringLiteral("GroupBox1"));
    grupa->setProperty("tag", 153);
    uklad->addWidget(grupa);
    auto* ug = new QVBoxLayout(grupa);
    sgridHistoriaKomunikatow = new QTableView(grupa);
    sgridHistoriaKomunikatow->setObjectName(QStringLiteral("sgridHistoriaKomunikatow"));
    sgridHistoriaKomunikatow->verticalHeader()->hide();
    sgridHistoriaKomunikatow->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgridHistoriaKomunikatow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgridHistoriaKomunikatow->setWordWrap(false);
    sgridHistoriaKomunikatow->installEventFilter(this);
    ug->addWidget(sgridHistoriaKomunikatow);
}

void TFrmPGKomunikaty::UstawNaglowki(TModulJezyka& jezyk) {
    // The time column carries the date too. A fourth header text ("Oscilloscope
    // time", 24) belongs to no column of this grid.
    Model->UstawNaglowki({jezyk.TekstDodatkowy(9), jezyk.TekstDodatkowy(13), jezyk.TekstDodatkowy(23)});
}

void TFrmPGKomunikaty::sgridHistoriaKomunikatowResize() {
    auto* g = sgridHistoriaKomunikatow;
    if (!g->model() || g->model()->columnCount() < 3) return;
    // 120 pixels held the date and time in the fonts the window was designed
    // for; a larger font gets the width its longest time text needs.
    const QString najdluzszy = TekstCzasuKomunikatu(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)));
    const int czas = std::max(120, g->fontMetrics().horizontalAdvance(najdluzszy) + 16);
    g->setColumnWidth(0, 40);
    g->setColumnWidth(1, czas);
    g->setColumnWidth(2, std::max(0, g->width() - 40 - czas - 25));
}

// The grid sees the model only while the window is shown: a hidden grid
// would follow every message row by row, and the history is never shown in
// this build while it grows with every frame's message.
void TFrmPGKomunikaty::showEvent(QShowEvent* e) {
    if (sgridHistoriaKomunikatow->model() != Model) sgridHistoriaKomunikatow->setModel(Model);
    sgridHistoriaKomunikatowResize();
    TOknoPomocnicze::showEvent(e);
}

void TFrmPGKomunikaty::hideEvent(QHideEvent* e) {
    sgridHistoriaKomunikatow->setModel(nullptr);
    TOknoPomocnicze::hideEvent(e);
}

bool TFrmPGKomunikaty::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (obiekt == sgridHistoriaKomunikatow && zdarzenie->type() == QEvent::Resize)
        sgridHistoriaKomunikatowResize();
    return TOknoPomocnicze::eventFilter(obiekt, zdarzenie);
}

void TFrmPGKomunikaty::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}
