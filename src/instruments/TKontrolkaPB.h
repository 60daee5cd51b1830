#pragma once
// Live-value controls of the main window's side panel: one value as legend,
// name and value cells in a row (TKontrolkaPB), and one injector as its petrol
// and gas time cells with an on/off check box (TKontrolkaCW). They hold no
// controller data: the main window fills their texts and wires their events.
#include <QFrame>
#include <QImage>
#include <QString>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;

// The one-row grid of percentage columns that holds the cells.
class TSiatkaKomorek : public QWidget {
    Q_OBJECT
public:
    explicit TSiatkaKomorek(QWidget* rodzic = nullptr);
    // Replaces the columns; the cells are placed into them in order.
    void UstawKolumny(const std::vector<int>& procenty, const std::vector<QWidget*>& komorki);
    const std::vector<int>& Kolumny() const { return Kolumny_; }
    // Hidden widgets get their resize events only when shown; the fit tests
    // need the cell sizes at once.
    void Rozmiesc();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    std::vector<int> Kolumny_;
    std::vector<QWidget*> Komorki_;
};

class TKontrolkaPB : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int IdParametru MEMBER IdParametru)
public:
    explicit TKontrolkaPB(QWidget* rodzic = nullptr);
    ~TKontrolkaPB() override;

    void UstawNazwe(const QString& tekst);
    void UstawWartosc(const QString& tekst);
    void UstawPodpowiedz(const QString& tekst);
    void UstawRozmiarCzcionki(int rozmiar);
    void UstawUklad(bool zLegenda);
    void UstawWylaczony(bool wylaczony);

    // Brings the cells to the control's current size.
    void Synchronizuj();

    bool CzyNadNazwa(int w, int h) const;
    bool CzyNadWartoscia(int w, int h) const;
    bool CzyWObszarzeLegendy(int x) const;

    // Cursor over the legend cell and over the name, by mouse x in the cell.
    void pbxLegendaMouseMove(int x);
    void pnlNazwaMouseMove(int x);

    QLabel* NazwaPanel() const { return pnlNazwa; }
    QLabel* WartoscPanel() const { return pnlWartosc; }
    QWidget* Legenda() const { return pbxLegenda; }
    TSiatkaKomorek* Siatka() const { return grdpnlKomorki; }
    // How many times a text of the name or the value was actually replaced.
    int LiczbaZmianTekstu() const { return LiczbaZmian_; }
    int Tag = -1;

public slots:
    void UstawPodpowiedzNazwy(const QString& tekst) { UstawPodpowiedz(tekst); }

signals:
    void NazwaDwuklik(TKontrolkaPB* kontrolka);
    void NazwaKlik(TKontrolkaPB* kontrolka);

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void resizeEvent(QResizeEvent* e) override;

public:
    QImage bmpPomiar;
    int SzerokoscNazwy = 0;
    TSiatkaKomorek* grdpnlKomorki = nullptr;
    QWidget* pbxLegenda = nullptr;
    bool Klikalna = false;
    bool UkladZLegenda = false;
    QLabel* pnlNazwa = nullptr;
    QLabel* pnlWartosc = nullptr;
    int ProcentLegendy = 12, ProcentNazwy = 54, ProcentWartosci = 34;
    int IdParametru = 0;

private:
    int LiczbaZmian_ = 0;
};

class TKontrolkaCW : public QFrame {
    Q_OBJECT
public:
    explicit TKontrolkaCW(QWidget* rodzic = nullptr);
    ~TKontrolkaCW() override;

    void UstawZaznaczenie(bool zaznaczony);
    void UstawWylaczony(bool wylaczony);
    void UstawPodpowiedz(const QString& tekst);
    void UstawRozmiarZnacznika(int rozmiar);
    int Tag = -1;

    QFrame* pnlZnacznik = nullptr;
    TSiatkaKomorek* grdpnlKomorki = nullptr;
    bool Wylaczony = false;
    QCheckBox* chbxAktywny = nullptr;
    TKontrolkaPB* pbBenzyna = nullptr;
    TKontrolkaPB* pbGaz = nullptr;

    // Places the marker strip and the cells; call after showing or hiding the strip.
    void Rozmiesc();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
};
