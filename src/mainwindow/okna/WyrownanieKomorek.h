#pragma once
// A grid's cell alignment given by one function of the cell, as the grids'
// GetAlignment handlers give it, instead of an alignment stored in every item:
// a log grid holds hundreds of thousands of cells.
#include <QStyledItemDelegate>
#include <functional>

class TWyrownanieKomorek : public QStyledItemDelegate {
public:
    using TFunkcja = std::function<Qt::Alignment(int wiersz, int kolumna)>;
    TWyrownanieKomorek(TFunkcja funkcja, QObject* rodzic)
        : QStyledItemDelegate(rodzic), Funkcja_(std::move(funkcja)) {}

    Qt::Alignment Wyrownanie(const QModelIndex& indeks) const {
        return Funkcja_ ? Funkcja_(indeks.row(), indeks.column()) : Qt::AlignLeft | Qt::AlignVCenter;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opcja, const QModelIndex& indeks) const override {
        QStyledItemDelegate::initStyleOption(opcja, indeks);
        opcja->displayAlignment = Wyrownanie(indeks);
    }

private:
    TFunkcja Funkcja_;
};
