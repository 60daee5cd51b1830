#pragma once
// The oscilloscope control. It records the controller's raw live frames in its
// own ring (TNagranieOscyloskopu), decodes its channels from each frame
// (KanalyOscyloskopu) and draws them as traces; the same control shows a
// recording loaded from a file.
//
// Drawing goes to the off-screen picture Bitmapa() only when something
// changed; a repaint copies the changed part and adds what follows the mouse
// (cross-hair, its time and values, the measuring line), which the next
// rendering clears. While live frames arrive, a new picture moves the traces
// of the last one left and draws only the columns that came in, the same
// pixels a whole rendering gives (TScopePrzyrost.cpp).
// The control never takes the keyboard focus: its owner forwards the keys
// (KlawiszWcisniety) and the zoom buttons.
#include "KolumnyOscyloskopu.h"
#include "NagranieOscyloskopu.h"
#include "PrzebiegiOscyloskopu.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// One channel (trace) of the oscilloscope.
struct wykres {
    int Id = 0;             // live-parameter id, -1 / -2 for the status traces
    QString Nazwa;          // label name ("AFR" in AFR mode)
    QString Jednostka;      // unit text
    int PozycjaWRamce = -1; // table offset of the channel's first byte (KanalyOscyloskopu)
    int Kodowanie = -1;
    unsigned Kolor = 0;   // 0x00BBGGRR
    double Mnoznik = 1.0; // shown value = (raw + PrzesuniecieWartosci) x Mnoznik
    double Wzmocnienie = 1.0;
    bool Widoczny = true;
    QString Format; // FormatFloat pattern of the value
    int PrzesuniecieWartosci = 0;
    int PozycjaY = 0;  // base line in percent of the height (manual arrangement)
    int EtykietaX = 0; // where the label was last placed
    int EtykietaY = 0;
    double AfrA = 1.0; // AFR = shown value x AfrA + AfrB
    double AfrB = 0.0;
    bool Afr = false;
};

class TScope : public QWidget {
    Q_OBJECT
public:
    // Value under the cross-hair: channel id, event-marker flag, value, and the
    // status fields of the frame (byte 8 bits 0-1, byte 9 bit 0, bytes 10, 11).
    using TOnWartosci = std::function<void(int id, bool znacznik, double wartosc, int bity8, int bit9,
                                           int bajt10, int bajt11)>;
    // A message for the user (title, text); the owner shows it.
    using TOnKomunikat = std::function<void(const QString& tytul, const QString& tekst)>;

    enum class TUklad { Reczny, JednaLinia, Automatyczny };
    // A time marker stays on its sample when the view is zoomed or scrolled.
    struct TZnacznik {
        long long Probka = 0; // first sample of the column it was set on
        bool Ustawiony = false;
    };
    // What follows the mouse, drawn over the picture until the next rendering.
    struct TTekstNakladki {
        int X = 0;
        int Y = 0;
        unsigned Kolor = 0;
        QString Tekst;
    };
    struct TNakladka {
        bool Krzyz = false;
        int X = -1;
        int Y = -1;
        std::vector<TTekstNakladki> Teksty; // the cross-hair's time and channel values
        bool Pomiar = false;                // the right-button measuring line
        int PomiarX1 = 0;
        int PomiarX2 = 0;
        int PomiarY = 0;
        TTekstNakladki TekstPomiaru;
    };

    // A channel's label in a live picture.
    struct TEtykieta {
        int X = 0;
        int Y = 0;
        unsigned Kolor = 0;
        QString Tekst;
        QRect Pole; // its white box
    };

    explicit TScope(QWidget* rodzic = nullptr);
    ~TScope() override;

    // --- Recording ---
    // Live recording from now on: an empty ring of frames of this size; the
    // view follows the newest frame. Nothing is drawn.
    void StartRejestracji(int okresMs, int rozmiarRamki);
    // Appends one received frame (ignored while paused, in file mode, before a
    // frame size is known, or when its length is outside 1..1029); with
    // `rysuj`, renders (every ProbekNaPiksel-th frame while running).
    void DodajRamke(std::span<const std::uint8_t> ramka, bool rysuj);
    // Forgets the live frames and renders; refused while live and paused.
    void Wyczysc();
    // Shows a stored recording of RozmiarRamki-byte frames (file mode). A
    // recording above 10 MiB is refused with a message; an empty one, or one
    // without a frame size, silently. False when refused.
    bool WczytajDane(std::span<const std::uint8_t> dane);
    // Recorded time in seconds: frames received x period / 1000; it keeps
    // counting once the ring is full and drops its oldest frames.
    double CzasRejestracji() const;
    // The frames shown, oldest first (live: those received; file mode: the
    // file's whole frames). This is what a save or an export writes.
    std::vector<std::uint8_t> KopiaNagrania() const { return Nagranie_.Kopia(); }
    const TNagranieOscyloskopu& Nagranie() const { return Nagranie_; }
    int LiczbaRamek() const { return Nagranie_.Liczba(); }
    int DlugoscDanych() const { return Nagranie_.DlugoscDanych(); }
    bool NaZywo() const { return NaZywo_; }
    bool Wstrzymany() const { return Wstrzymany_; }
    // Pause: frames are dropped from now on, the markers cleared, the picture
    // redrawn with its position bar.
    void Wstrzymaj();
    // Run again: the view jumps to the newest frame and the next frame draws.
    void Wznow();

    // --- Channels ---
    void DodajWykres(int id, const QString& nazwa, const QString& jednostka, int pozycjaWRamce, int kodowanie,
                     unsigned kolor, double mnoznik, double wzmocnienie, bool widoczny, const QString& format,
                     int przesuniecieWartosci, int pozycjaY);
    void UsunWykresy() { Wykresy_.clear(); }
    // Style of the first channel with the id; {1, 0xFFFFFF, 0, false} when none.
    TStylWykresu PobierzWykres(int id) const;
    // The channels in drawing order; the owner changes their styles and redraws.
    std::vector<wykres>& Wykresy() { return Wykresy_; }
    const std::vector<wykres>& Wykresy() const { return Wykresy_; }
    // Decoded value of channel `kanal` (index) at frame `probka` (0 oldest) for
    // a trace `wysokosc` pixels high; 0 outside the recording. With height 0
    // the raw value. Keeps the frame's status fields for the value callback.
    double WartoscProbki(int kanal, int probka, double wysokosc);
    void UstawKanalyLambda(int id1, int id2, const QString& nazwa1, const QString& nazwa2,
                           double wspolczynnik);
    // AFR display: mode 0 off, 1 channel id1 as AFR, 2 channel id2 as AFR.
    void UstawTrybAFR(int id1, int id2, double b, double a, int tryb);
    // Absolute pressure: the word of channel id1 is shown as its own plus that
    // of channel id2 in the same frame.
    void UstawSumowanieKanalow(int id1, int id2, bool wlacz);
    bool TrybAFR() const { return TrybAFR_; }
    bool SumowanieKanalow() const { return SumowanieKanalow_; }
    // The value callback, only while not recording live.
    void WywolajOnWartosci(int id, double wartosc);

    // --- Display ---
    // Renders; while live and running only every ProbekNaPiksel-th call does.
    void Rysuj();
    void Odswiez() { Rysuj(); }
    void UkladReczny() { UstawUklad(TUklad::Reczny); }
    void UkladJednaLinia() { UstawUklad(TUklad::JednaLinia); }
    void UkladAutomatyczny() { UstawUklad(TUklad::Automatyczny); }
    TUklad Uklad() const { return Uklad_; }
    // "5 [s/div]": whole seconds per 50-column division.
    QString OpisPodzialki() const;
    void PokazOpisPodzialki(bool pokaz);
    // Up / Down zoom out / in, Left / Right scroll by 10 columns, F3 / F4 set
    // marker 1 / 2 at the cross-hair, F5 clears both. Other keys do nothing.
    void KlawiszWcisniety(int klawisz, Qt::KeyboardModifiers modyfikatory);
    void MouseDown(Qt::MouseButton przycisk, Qt::KeyboardModifiers modyfikatory, int x, int y);
    void MouseMove(Qt::KeyboardModifiers modyfikatory, int x, int y);
    void MouseUp(Qt::MouseButton przycisk, Qt::KeyboardModifiers modyfikatory, int x, int y);
    // Saves the last rendering (without what follows the mouse) by the file's
    // extension, compared exactly: ".bmp", ".jpeg" (quality 90) or ".png".
    // False, and no file, for any other extension or a failed write.
    bool ZapiszObraz(const QString& plik) const;

    const QImage& Bitmapa() const { return Bitmapa_; }
    const TNakladka& Nakladka() const { return Nakladka_; }
    int ProbekNaPiksel() const { return ProbekNaPiksel_; }
    int Przesuniecie() const { return Przesuniecie_; }
    int PierwszaKolumna() const { return PierwszaKolumna_; }
    int SzerokoscPrzebiegu() const { return SzerokoscPrzebiegu_; }
    int KursorX() const { return KursorX_; }
    int KursorY() const { return KursorY_; }
    const std::array<TZnacznik, 2>& Znaczniki() const { return Znaczniki_; }
    // Seconds at a screen x of the plot (the cross-hair's time, and a marker's
    // when set there).
    double CzasKolumny(int x) const;
    // A marker's time and where the present view shows it.
    double CzasZnacznika(int k) const;
    long long XZnacznika(int k) const;
    // How many pictures were rendered (the divider shows in tests).
    int LiczbaRenderowan() const { return LiczbaRenderowan_; }
    // How many of them only moved the last picture and drew the new columns.
    int LiczbaPrzyrostow() const { return LiczbaPrzyrostow_; }
    // Renders the whole picture now, never building on the last one.
    void RenderujCalosc() {
        Przyrost_.Wazny = false;
        Renderuj();
    }

    // --- Written by the owner ---
    bool LiniaZerowa = true;
    int RozmiarRamki = 0; // frame size of a recording about to be loaded
    int OkresProbki = 0;  // milliseconds between frames
    QString TekstSekundNaDzialke;
    QString TekstKursora;
    QString TekstSekund;
    TOnWartosci OnWartosci;
    TOnKomunikat OnKomunikat;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool NaZywoIBiegnie() const { return NaZywo_ && !Wstrzymany_; }
    bool Przegladanie() const { return Wstrzymany_ || Nagranie_.TrybPliku(); }
    bool WObszarzeRysowania(int x, int y) const;
    bool WObszarzePaska(int x, int y) const;
    int NajwiekszePrzesuniecie() const;
    void UstawUklad(TUklad uklad);
    TKanalKolumn KanalRysowania(const wykres& w, double skala) const;
    // Where a rendering puts the drawn channels.
    struct TKanalObrazu {
        std::size_t Indeks = 0; // in Wykresy_
        int Baza = 0;           // base line; status traces have none
    };
    // What a rendering's traces depend on besides the frames.
    struct TKluczObrazu {
        QSize Rozmiar;
        int ProbekNaPiksel = 0;
        TUklad Uklad = TUklad::Automatyczny;
        bool LiniaZerowa = true;
        bool Opis = true;
        QString TekstOpisu;
        QFont Czcionka;
        bool Suma = false;
        int Suma1 = 0, Suma2 = 0;
        std::vector<std::array<double, 7>> Kanaly;
        bool operator==(const TKluczObrazu&) const = default;
    };
    // The last live picture as the next one builds on it.
    struct TStanPrzyrostu {
        bool Wazny = false;
        TKluczObrazu Klucz;
        long long Pokolenie = 0;
        long long Poczatek = 0; // frame number (since the ring started) of screen column 0
        int LewaEtykiet = 0;    // leftmost x a label covers
        std::vector<TEtykieta> Etykiety;
    };
    TKluczObrazu KluczObrazu() const;
    std::vector<TKanalObrazu> KanalyObrazu(int& amplituda);
    void RysujTlo(class QPainter& p, const std::vector<TKanalObrazu>& kanaly, int n);
    void RysujPrzebiegi(class QPainter& p, class QPainter* maska, const std::vector<TKanalObrazu>& kanaly,
                        const TZakresKolumn& zakres, int x0);
    std::vector<TEtykieta> Etykiety(const QFont& czcionka, const std::vector<TKanalObrazu>& kanaly);
    void RysujEtykiety(class QPainter& p, const std::vector<TEtykieta>& etykiety);
    struct TTekstEtykiety {
        int Szerokosc = 0;
        int SzerokoscBezOdstepow = 0;
        QStaticText Uklad;
    };
    const TTekstEtykiety& TekstEtykiety(const QString& tekst);
    void RysujRamke(QImage& obraz) const;
    long long PoczatekObrazu() const;
    void ZapamietajObraz(const std::vector<TEtykieta>& etykiety);
    void ZasiegWierszy(const QImage& maska, int od, bool dolacz, int wierszOd = 0, int wierszDo = -1,
                       const std::vector<char>* tylko = nullptr);
    bool RenderujPrzyrostowo();
    void Renderuj();
    void RysujPasek(class QPainter& p, int n);
    void RysujZnaczniki(class QPainter& p);
    void PozycjonujZPaska(int x);
    void KasujZnaczniki() { Znaczniki_ = {}; }

    TNagranieOscyloskopu Nagranie_;
    std::vector<wykres> Wykresy_;
    std::vector<TKanalKolumn> KanalyRysowania_;
    std::vector<TKolumnyKanalu> Kolumny_;
    QImage Bitmapa_;
    TNakladka Nakladka_;
    // Live pictures: the background without traces, which pixels are traces,
    // and a scratch picture the new columns are drawn on.
    QImage Tlo_;
    TKluczObrazu KluczTla_;
    QImage Maska_;
    QImage Skrawek_;
    QImage SkrawekMaski_;
    std::vector<int> LewaWiersza_, PrawaWiersza_; // per row: trace pixels lie in Lewa .. Prawa - 1
    std::vector<char> WierszeSkrawka_;            // rows the new columns are drawn on
    // Columns, row by row, where the background differs from PoprawkiDla_
    // columns to the right (none found while 0).
    std::vector<int> Poprawki_, PoczatkiPoprawek_;
    int PoprawkiDla_ = 0;
    TStanPrzyrostu Przyrost_;
    // Label texts laid out before (a value comes back often), for this font.
    QHash<QString, TTekstEtykiety> TekstyEtykiet_;
    QFont CzcionkaEtykiet_;
    long long DodaneRamki_ = 0; // frames recorded since the ring started
    long long Pokolenie_ = 0;   // a new ring, a cleared one or a file
    int LiczbaPrzyrostow_ = 0;

    bool NaZywo_ = false;
    bool Wstrzymany_ = false;
    int ProbekNaPiksel_ = 1;
    int Przesuniecie_ = 0;
    int PierwszaKolumna_ = 0;
    int SzerokoscPrzebiegu_ = 0;
    TUklad Uklad_ = TUklad::Automatyczny;
    bool OpisPodzialkiWidoczny_ = true;
    std::array<TZnacznik, 2> Znaczniki_{};
    int KursorX_ = -1;
    int KursorY_ = -1;
    int StartX_ = -1;
    int StartY_ = -1;
    bool PrzeciaganieLewym_ = false;
    int OstatnieXPrzeciagania_ = 0;
    int LicznikOdswiezen_ = 1;
    int LiczbaRenderowan_ = 0;
    // State of the last decoded sample, for the value callback.
    bool FlagaZnacznika_ = false;
    unsigned KolorStanu1_ = 0x0079F2;
    unsigned KolorStanu2_ = 0xC0DCC0;
    KanalyOscyloskopu::TStanRamki StanRamki_;
    int KanalLambda1_ = 0;
    int KanalLambda2_ = 0;
    QString NazwaLambda1_;
    QString NazwaLambda2_;
    double WspolczynnikLambda_ = 0.0;
    bool TrybAFR_ = false;
    bool SumowanieKanalow_ = false;
    int KanalSumy1_ = 0;
    int KanalSumy2_ = 0;
};
