#pragma once
// The map page's chart. It reads and edits the controller's curves, maps and
// correction tables in place and reports every change to its owner through
// OnZdarzenie; it never talks to the controller itself. Its state and the
// arithmetic of every operation live in wykres3d (no widgets); this class
// carries that state as its own members, owns the timers and the page's focus
// receiver, and turns input into those operations.
#include "Wykres3DRysowanie.h"
#include "Wykres3DStan.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QHelpEvent;
class QPainter;
class QTableWidget;
class TNarzedziaQt;
class QTextEdit;
class QTimer;
class TSterownik;

// The map page's focus receiver: one pixel, a tab stop, no text. Being no text
// field, the window's hot keys keep working while it has the focus. It leaves the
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
    // The static picture of the view, drawn by the layout; every paint starts
    // from it in BuforBitmapa, which the paint event shows.
    QImage TloBitmapa;
    QImage BuforBitmapa;
    bool Rysowanie = false; // a paint is running: a nested one returns at once
    // The figures the last paint drew over TloBitmapa into BuforBitmapa. The
    // next paint draws again only where its figures differ from these, unless
    // the static picture or the buffer changed in between (PelneRysowanie).
    std::vector<wykres3d::TRysunek> OstatnieRysunki;
    bool PelneRysowanie = true;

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
    // The text grid cell (column, row) shows: a header, or the cell's value.
    QString TekstSiatki(int kolumna, int wiersz) const;
    // The whole text of a grid cell whose text its cell cuts; empty when it fits.
    QString PodpowiedzSiatki(int kolumna, int wiersz) const;
    // Where a grid cell's text goes in its rectangle.
    static QRect PoleTekstuSiatki(const QRect& prostokat, const QFont& kroj, const QString& tekst);
    // The whole text of the table's corner where its cell cuts it and (x, y) is
    // in that cell (put in `komorka`); empty elsewhere.
    QString PodpowiedzTabeli(int x, int y, QRect* komorka = nullptr) const;
    // Answers a tooltip event over `w`: the whole text of a cut one, shown while
    // the mouse stays in `komorka`; none (and the event ignored) when `tekst` is empty.
    static void PokazPodpowiedz(QHelpEvent* e, const QString& tekst, QWidget* w, const QRect& komorka);

    // --- Layout and paint ---
    // Lays the view out and draws its static picture into TloBitmapa.
    void PrzeliczUklad();
    // Paints the view into BuforBitmapa and asks for it to be shown; owner
    // events of the curve fix-ups go out after the paint.
    void Rysuj();
    // One table cell on the given bitmap (column -1 header column, row 25 header row).
    void RysujKomorkeTabeli(QImage& plotno, int kolumna, const QString& tekst, int rodzaj, int wiersz);

    // --- Painters (each draws on BuforBitmapa) ---
    void RysujKrzywe(int seria);
    void RysujTrendOdchylki(int flagi);
    void RysujTabeleMap(int tryb);
    void RysujTabeleObd(int tryb);
    void RysujKrzywaMnoznika();
    void RysujEdytorKorekty();
    void RysujPasekLambda();
    void RysujTrend(std::span<const wykres3d::TPunkt> punkty, int n, int szerokosc, Qt::PenStyle styl,
                    int stopien);
    static bool RegresjaWielomianowa(std::span<const double> x, std::span<const double> y, int stopien, int n,
                                     std::span<double> a);
    static void RozwiazUklad(std::span<double* const> wiersze, std::span<double> b, int m,
                             std::span<double> wynik);

    // --- Live cursor ---
    // Takes one live-data reply and moves the cursor.
    void KursorZRamki(std::span<const std::uint8_t> ramka);
    // The live cell moved to `komorka` (highlight on): its old and new cells are shown again.
    void PrzesunKomorkeKursora(wykres3d::TPunkt komorka);
    // The plot cursor has no XOR pen on a backing store: this asks for the
    // strips under the current cursor lines to be shown again, and the paint
    // event XORs the lines into its copy of those strips. Called before and
    // after the cursor moves, the old lines are restored from BuforBitmapa and
    // the new ones appear.
    void RysujKursorXor();
    // The correction grid's cross, drawn by a layer over the grid's cells.
    void KursorWTabeli();
    void OdswiezKomorke(int kolumna, int wiersz);
    // Draws the cross on the grid (the cross layer's paint).
    void RysujKrzyzSiatki(QPainter& p);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    wykres3d::TSkutki NoweSkutki();
    void Zastosuj(const wykres3d::TSkutki& k);
    // Runs one operation on the controller's images; nothing without a controller.
    template <typename F> void Wykonaj(F&& operacja);
    // The paint event: the buffer and the cursor, nothing else.
    void Odmaluj(const QRegion& obszar);
    void UtworzEdycje();
    void UtworzFokus();
    // Sets every grid text that differs from its value; true when one did.
    bool OdswiezSiatke();
    void ZapiszWartosciSymulatora();
    wykres3d::TTekstyWykresu TekstyUtf8() const;
    bool FokusOdbiorcy() const;
    void UstawSiatke(const wykres3d::TUkladSiatki& u);
    // Where the figures of two paints differ: every pixel either list draws
    // differently, within the buffer.
    QRegion ObszarZmian(std::span<const wykres3d::TRysunek> stare,
                        std::span<const wykres3d::TRysunek> nowe) const;
    // Runs a painter of the pure code on the bitmaps (the cell statuses it keeps
    // on TloBitmapa go on both).
    template <typename F> void Maluj(F&& malarz);

    QString FolderRejestru_;
    std::unique_ptr<TNarzedziaQt> Narzedzia_;       // the bitmaps' fonts
    std::unique_ptr<TNarzedziaQt> NarzedziaSiatki_; // the grid's fonts
    // Correction-grid cells as painted, by everything their pixels depend on.
    struct TKluczKomorki {
        QSize Rozmiar;
        unsigned Tlo1 = 0, Tlo2 = 0;
        int Czcionka = 0; // its size
        bool DoLewej = false, Naglowek = false;
        int DpiX = 0, DpiY = 0;
        QString Kroj; // the family (the language may change the application font)
        QString Tekst;
        bool operator==(const TKluczKomorki&) const = default;
        friend size_t qHash(const TKluczKomorki& k, size_t ziarno = 0) {
            return qHashMulti(ziarno, k.Rozmiar.width(), k.Rozmiar.height(), k.Tlo1, k.Tlo2, k.Czcionka,
                              k.DoLewej, k.Naglowek, k.DpiX, k.DpiY, k.Kroj, k.Tekst);
        }
    };
    QHash<TKluczKomorki, QImage> KomorkiSiatki_;
};
