#pragma once
// The control that edits one controller setting: its name as caption, then a
// drop-down list of the options or a read-only value with a horizontal up-down,
// optionally a "..." button. It never changes the setting: every user action
// becomes a TZdarzenieNastawa for the OnZmiana handler.
#include <QFrame>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

struct TZdarzenieNastawa {
    int IdNastawy = 0;
    int Rodzaj = 0;   // 0 change, 1 "..." pressed, 2 follow-up
    int Kierunek = 0; // for Rodzaj 0: 0 up, 1 down, 2 set to Wartosc
    int Wartosc = 0;
    QString NazwaKontrolki;
};

// A caption written with mnemonic marks as the language files keep them: "&&"
// stands for one "&", a single "&" only marks the next letter.
QString TekstPodpisu(const QString& podpis);

// A horizontal pair of arrows; only the direction of a click matters.
class TStrzalkiPoziome : public QWidget {
    Q_OBJECT
public:
    explicit TStrzalkiPoziome(QWidget* rodzic = nullptr);
    QToolButton* Lewa() const { return Lewa_; }
    QToolButton* Prawa() const { return Prawa_; }

signals:
    void Zmiana(bool wGore);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* Lewa_;
    QToolButton* Prawa_;
};

class TKontrolkaNastaw : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int IdNastawy MEMBER IdNastawy)
    Q_PROPERTY(int RodzajUkladu MEMBER RodzajUkladu)
public:
    using TObslugaZmiany = std::function<void(TZdarzenieNastawa)>;

    explicit TKontrolkaNastaw(QWidget* rodzic = nullptr);
    ~TKontrolkaNastaw() override;

    void WyslijZdarzenie();
    void Zwieksz();
    void Zmniejsz();
    void Ustaw(int wartosc);
    void ZdarzenieUzupelniajace();
    void btnSzczegolyClick();
    void EdytorEnter();
    void cbxWartoscChange(int indeks);
    void edtWartoscKeyDown(int klawisz);
    void updWartoscChangingEx(bool wGore);

    void UstawOnZmiana(TObslugaZmiany obsluga) { OnZmiana = std::move(obsluga); }
    void UstawRodzaj(int rodzaj);
    void UstawTekstWartosci(const QString& tekst);
    void UstawPozycjeListy(int wartosc);
    void UstawBlokade(bool blokada, bool odblokujWszystko);
    void UstawWidocznosc(bool widoczna, bool aktywna, bool wstrzymaj);
    void Podswietl(bool wlacz);
    void UstawCzcionke(int rozmiar, int margines);
    bool CzyPoleLiczbowe() const { return Rodzaj >= 2 && Rodzaj <= 4; }
    bool CzyListaWyboru() const { return !CzyPoleLiczbowe(); }
    bool CzyListaWidoczna() const;

    // Fills the list: the text and the option number carried with each item.
    void DodajPozycje(const QString& tekst, int obiekt);
    // Width of the editor area right of the caption.
    int SzerokoscEdytora() const;
    QString Nazwa() const;

public slots:
    void UstawNazwe(const QString& tekst);
    void UstawPodpowiedz(const QString& tekst);
    void UstawPodpowiedzPrzycisku(const QString& tekst) { UstawPodpowiedz(tekst); }

signals:
    void Dwuklik(TKontrolkaNastaw* kontrolka);

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

public:
    bool Podswietlanie = false;
    bool ZdarzeniaWylaczone = false;
    TZdarzenieNastawa Zdarzenie;
    int Rodzaj = 0;
    QPushButton* btnSzczegoly = nullptr;
    TObslugaZmiany OnZmiana;
    TStrzalkiPoziome* updWartosc = nullptr;
    int RozmiarCzcionki = 8;
    int MarginesLewy = 100;
    QLineEdit* edtWartosc = nullptr;
    QComboBox* cbxWartosc = nullptr;
    QWidget* pnlEdytor = nullptr;
    QWidget* pnlStrzalki = nullptr;
    QWidget* pnlSzczegoly = nullptr;
    QLabel* lblNazwa = nullptr; // the caption
    int IdNastawy = 0;
    int RodzajUkladu = 0;
    int Numer = 0;
    int Tag = -1;

private:
    void Rozmiesc();
    QWidget* Edytor() const;
    int MarginesGorny_ = 0;
    int MarginesEdytora_ = 100;
    int SzerokoscStrzalek_ = 20;
    int SzerokoscSzczegolow_ = 20;
    bool WypelnianieListy_ = false;
};
