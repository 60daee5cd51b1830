#pragma once
// The map page's chart. It reads and edits the controller's curves, maps and
// correction tables in place and reports every change to its owner through
// OnZdarzenie; it never talks to the controller itself. Its state and the
// arithmetic of every operation live in wykres3d (no widgets); this class
// carries that state as its own members, owns the timers and the page's focus
// receiver, and turns input into those operations.
#include "Wykres3DStan.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class QPainter;
class QTableWidget;
class QTextEdit;
class QTimer;
class TSterownik;

// The map page's focus receiver: one pixel, a tab stop, no text. Being no text
// field, the window's hot keys keep working while it has the focus. It keeps the
// keys it gets; the main window has seen them first and forwards them to the chart.
class TOdbiorcaFokusu : public QWidget {
    Q_OBJECT
public:
    explicit TOdbiorcaFokusu(QWidget* rodzic);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
};

class TWykres3D : public QWidget, public wykres3d::TStanWykresu {
    Q_OBJECT
public:
    using TObslugaZdarzenia = std::function<void(TWykres3D* nadawca, int kod, int a, int b)>;
    // Where a workshop simulator listens for the fuel bit and the multiplier.
    static inline const QString KluczSymulatora = QStringLiteral("Software\\Zurororad");

    // folderRejestru: root of the registry files (empty: the user's configuration folder).
    explicit TWykres3D(QWidget* wlasciciel, QString folderRejestru = {});
    ~TWykres3D() override;
    TWykres3D(const TWykres3D&) = delete;
    TWykres3D& operator=(const TWykres3D&) = delete;

    TSterownik* Sterownik = nullptr;
    // Called at once for every change, with no pending messages processed.
    TObslugaZdarzenia OnZdarzenie;
    std::array<QString, wykres3d::LiczbaTekstow> TekstyWykresu;
    QTimer* tmrAnimacja = nullptr; // rotation of the 3D view, which is never offered: never started
    QTimer* tmrWolny = nullptr;
    QPointer<QWidget> edtFokus;
    QPointer<QTextEdit> redtUkryty;
    QPointer<QTableWidget> sgridKorekty; // made by the layout of the correction view
    QImage TloBitmapa;
    QImage BuforBitmapa;
    bool Rysowanie = false;

    // --- Colours and modes ---
    void UstawKolorTla(unsigned kolor);
    void UstawKolorBenzyny(unsigned kolor);
    void UstawKolorGazu(unsigned kolor);
    void UstawKolorRoznicy(unsigned kolor);
    void UstawKolorSondy1(unsigned kolor);
    void UstawKolorSondy2(unsigned kolor);
    void UstawKolorKursora(unsigned kolor);
    static unsigned Odcien(unsigned kolor, int krok);
    void UstawWidok(int widok);
    void UstawLiczbeSondLambda(int n);
    void UstawLiczbeBankowObd(int m);
    void UstawUkrycieKrzywej(bool ukryj);

    // --- Data and refresh ---
    void NoweDaneBiezace(std::span<const std::uint8_t> ramka);
    void Odswiez();
    QString TekstKomorki(int rekord, int wiersz) const;
    void UstawFokus();
    void WywolajOnZdarzenie(int kod, int a, int b);
    void FiltrujMapy();
    int FlagiKorektNiedomyslnych() const;

    // --- Input ---
    void MouseDown(Qt::MouseButton przycisk, Qt::KeyboardModifiers modyfikatory, int x, int y);
    void MouseMove(Qt::KeyboardModifiers modyfikatory, int x, int y);
    void MouseUp(Qt::MouseButton przycisk, Qt::KeyboardModifiers modyfikatory, int x, int y);
    void ObsluzDblClick();
    // Keys of the map page, forwarded by the main window.
    void ObsluzKlawisz(int klawisz, Qt::KeyboardModifiers modyfikatory);
    // The slow timer's tick (public so tests step it).
    void TimerWolny();

    // --- Editing ---
    void NormalizujKrzywaMnoznika(int a, int b, bool zmieniony);
    void ZmienPunktMnoznika(int punkt, int krok);
    void UstawMnoznikGlowny(int wartosc);
    void UstawMnoznikBiegJalowy(int wartosc);
    void ZmienMnoznikBiegJalowy(int krok);
    void KrzywaPoKalibracji();
    void WybierzKorekte(int krzywa);
    void NormalizujKrzywaKorekty(int a, int b);
    // The controller object calls this to rebuild a correction lookup; no event.
    void PrzeliczKrzyweKorekt(int krzywa);
    void ZmienPunktKorekty(int punkt, int krok);
    void KasujKorekte();
    void KasujMapeBenzyny();
    void KasujMapeGazu(bool poUstawieniu = false);
    void WykonajUstawienie();
    void Adaptacja();

    // --- Rpm correction grid (grid column r + 1 = record r, row count - 1 - j = byte j) ---
    void grdKorektySelectCell(int kolumna, int wiersz);
    void grdKorektyKeyDown(int klawisz, Qt::KeyboardModifiers modyfikatory);
    void grdKorektyDrawCell(QPainter& p, const QRect& prostokat, int kolumna, int wiersz, bool zaznaczona);
    void grdKorektyDblClick();

    // --- Layout and paint ---
    void PrzeliczUklad();
    void Rysuj();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    wykres3d::TSkutki NoweSkutki();
    void Zastosuj(const wykres3d::TSkutki& k);
    // Runs one operation on the controller's images; nothing without a controller.
    template <typename F> void Wykonaj(F&& operacja);
    void Odmaluj();
    void UtworzEdycje();
    void UtworzFokus();
    void OdswiezSiatke();
    void ZapiszWartosciSymulatora();

    QString FolderRejestru_;
};
