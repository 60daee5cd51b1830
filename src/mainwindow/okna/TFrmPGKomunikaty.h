#pragma once
// The message-history window: every text of the info line, newest first, with
// its number and time. The history itself belongs to the main window; the
// window's model reads it in place, so adding a message costs the same at any
// length of the history.
#include "OknaPomocnicze.h"
#include "ReakcjeZdarzen.h"

#include <QAbstractTableModel>
#include <vector>

class QTableView;
class TModulJezyka;

class TModelKomunikatow : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModelKomunikatow(const std::vector<TZdarzeniaPG>& historia, QObject* rodzic = nullptr)
        : QAbstractTableModel(rodzic), Historia_(historia) {}

    // With no entry the grid still has one empty row under its header.
    int rowCount(const QModelIndex& rodzic = {}) const override;
    int columnCount(const QModelIndex& rodzic = {}) const override;
    QVariant data(const QModelIndex& indeks, int rola) const override;
    QVariant headerData(int sekcja, Qt::Orientation kierunek, int rola) const override;

    // The newest entry was appended to the history (it becomes row 0).
    void DodanoNajnowszy();
    // The history changed in any other way.
    void Odswiez();
    void UstawNaglowki(const QStringList& naglowki);

private:
    const std::vector<TZdarzeniaPG>& Historia_;
    QStringList Naglowki_;
};

class TFrmPGKomunikaty : public TOknoPomocnicze {
    Q_OBJECT
public:
    TFrmPGKomunikaty(QWidget* wlasciciel, const std::vector<TZdarzeniaPG>& historia);

    // Column widths: number 40, time 120, the text the rest.
    void sgridHistoriaKomunikatowResize();
    // Every cell centred horizontally and at the bottom of the cell.
    static Qt::Alignment sgridHistoriaKomunikatowGetAlignment() { return Qt::AlignHCenter | Qt::AlignBottom; }
    void UstawNaglowki(TModulJezyka& jezyk);

    TModelKomunikatow* Model = nullptr;
    QTableView* sgridHistoriaKomunikatow = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
};
