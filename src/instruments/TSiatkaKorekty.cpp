/*
 * A table widget whose cells, headers included, are all painted by a TWykres3D chart, with a
 * transparent layer over the viewport on which the chart draws its cursor cross. The constructor
 * hides the headers, fixes the section sizes, turns off scroll bars and editing, installs the
 * painting delegate and creates the layer. Changes of the current cell, Ctrl or Alt with Up or
 * Down, double clicks and tooltips are passed on to the chart. The chart is held through QPointer,
 * so each handler first checks that it still exists.
 */
#include "TSiatkaKorekty.h"

#include "TWykres3D.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Every cell, headers included, is drawn by the chart.
class TRysownikKomorek : public QStyledItemDelegate {
public:
    TRysownikKomorek(TWykres3D* wykres, QObject* rodzic) : QStyledItemDelegate(rodzic), Wykres_(wykres) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const override {
        if (!Wykres_) return;
        // Saving and restoring keeps any pen, brush or transform the chart sets from carrying over
        // into the next cell.
        p->save();
        Wykres_->grdKorektyDrawCell(*p, opcje.rect, indeks.column(), indeks.row(),
                                    (opcje.state & QStyle::State_Selected) != 0);
        p->restore();
    }

private:
    // Becomes null when the chart is destroyed; paint then draws nothing.
    QPointer<TWykres3D> Wykres_;
};

// The live cursor's cross over the cells; clicks go through to the grid.
class TWarstwaKrzyza : public QWidget {
public:
    TWarstwaKrzyza(TWykres3D* wykres, QWidget* rodzic) : QWidget(rodzic), Wykres_(wykres) {
        setObjectName(QStringLiteral("KrzyzKursora"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without a system background the layer does not wipe the cells under it, so only the
        // cross is added.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!Wykres_) return;
        QPainter p(this);
        // The cross is placed in the grid's coordinates; this layer covers the
        // cells, inside the viewport.
        if (QWidget* siatka = parentWidget() ? parentWidget()->parentWidget() : nullptr)
            p.translate(-mapTo(siatka, QPoint(0, 0)));
        Wykres_->RysujKrzyzSiatki(p);
    }

private:
    QPointer<TWykres3D> Wykres_;
};

} // namespace

TSiatkaKorekty::TSiatkaKorekty(TWykres3D* wykres, QWidget* rodzic) : QTableWidget(rodzic), Wykres_(wykres) {
    setObjectName(QStringLiteral("sgridKorekty"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum of 1 lets the chart make rows and columns narrower than the header's default
    // minimum.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setItemDelegate(new TRysownikKomorek(wykres, this));
    // The layer is a child of the viewport, so it sits above the cells and is clipped to them;
    // resizeEvent keeps its size in step.
    Krzyz_ = new TWarstwaKrzyza(wykres, viewport());
    Krzyz_->setGeometry(viewport()->rect());
    connect(this, &QTableWidget::currentCellChanged, this, [this](int wiersz, int kolumna, int, int) {
        // The chart takes the column first; a row or column of -1, when no cell is current, is not
        // passed on.
        if (Wykres_ && wiersz >= 0 && kolumna >= 0) Wykres_->grdKorektySelectCell(kolumna, wiersz);
    });
}

bool TSiatkaKorekty::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        // A value or header its narrow cell cuts is shown whole.
        auto* h = static_cast<QHelpEvent*>(e);
        const QModelIndex i = indexAt(h->pos());
        const QString tekst =
            Wykres_ && i.isValid() ? Wykres_->PodpowiedzSiatki(i.column(), i.row()) : QString();
        // The event is reported as handled even when the text is empty, so the base class never
        // shows its own tooltip.
        TWykres3D::PokazPodpowiedz(h, tekst, viewport(), visualRect(i));
        return true;
    }
    return QTableWidget::viewportEvent(e);
}

void TSiatkaKorekty::keyPressEvent(QKeyEvent* e) {
    const bool strzalka = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down;
    if (strzalka && (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Changing the values never moves the selection.
        if (Wykres_) Wykres_->grdKorektyKeyDown(e->key(), e->modifiers());
        e->accept();
        return;
    }
    // Every other key, plain arrows included, keeps the table's normal navigation.
    QTableWidget::keyPressEvent(e);
}

void TSiatkaKorekty::mouseDoubleClickEvent(QMouseEvent* e) {
    // The table handles the click first, then the chart is told of it.
    QTableWidget::mouseDoubleClickEvent(e);
    if (Wykres_) Wykres_->grdKorektyDblClick();
}

void TSiatkaKorekty::resizeEvent(QResizeEvent* e) {
    QTableWidget::resizeEvent(e);
    Krzyz_->setGeometry(viewport()->rect());
}
