/*
 * An oscilloscope. Frames come from live reception (DodajRamke) or from a file (WczytajDane) and
 * are kept in Nagranie_. Rysuj limits how often the picture is made, and Renderuj draws the whole
 * picture into Bitmapa_: background, traces, labels, markers and outline. paintEvent copies the
 * changed areas of that picture and draws the overlay on top; the mouse handlers fill the overlay,
 * which holds the cross-hair, the values and the measurement. The view is set by ProbekNaPiksel_
 * (samples per screen column) and Przesuniecie_ (samples back from the newest). A live picture
 * keeps its background in Tlo_ and marks the pixels its traces cover in Maska_, for the
 * incremental path.
 */
#include "TScope.h"

#include "FormatLiczb.h"
#include "KolorWin.h"
#include "ObrazWPasach.h"
#include "ZapisPliku.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace KanalyOscyloskopu;

namespace {

constexpr unsigned KolorSiatki = 0xC0C0C0;
constexpr unsigned KolorRamki = 0x808080;
constexpr unsigned KolorZnacznikow = 0x400040;
constexpr unsigned KolorPomiaru = 0x00FF00;
constexpr unsigned KolorKrzyza = 0x3F3F3F; // what the old inverted cross-hair looked like on white

// Pixel of a value: gains and recorded words can put a trace far off the
// control; beyond this it is off-screen anyway and must not overflow an int.
int Piksel(double v) {
    return static_cast<int>(std::clamp(v, -1.0e6, 1.0e6));
}

// Text with its top-left corner at (x, y) on a white box, as the picture's
// texts have always been written.
void Tekst(QPainter& p, int x, int y, const QString& tekst, unsigned kolor) {
    // The white box is exactly the text's advance wide and one line high.
    const QFontMetrics fm(p.font());
    p.fillRect(QRect(x, y, fm.horizontalAdvance(tekst), fm.height()), Qt::white);
    p.setPen(KolorWin(kolor));
    p.drawText(x, y + fm.ascent(), tekst);
}

// A label in the right margin moves left just enough to be read whole when the
// name is longer than the margin is wide (trailing blanks only wipe).
int XEtykiety(const QPainter& p, int x, const QString& tekst, int szerokosc) {
    const int potrzeba = QFontMetrics(p.font()).horizontalAdvance(tekst.trimmed());
    return std::max(0, std::min(x, szerokosc - 1 - potrzeba));
}

// A rectangle given by its corners, the right and bottom ones outside it; a
// one-pixel outline is drawn one pixel right of and below a QRect's edges.
QRect Prostokat(int x1, int y1, int x2, int y2) {
    // Example: Prostokat(10, 10, 400, 15) is QRect(10, 10, 389, 4), whose one-pixel outline covers
    // x 10 to 399 and y 10 to 14.
    return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

bool CzyStan(const wykres& w) {
    return w.Id == IdStanu || w.Id == IdZnacznika;
}

bool CzyRysowany(const wykres& w) {
    // A status-coded channel with no place in the frame is skipped, even when it is set visible.
    return w.Widoczny && !(w.Kodowanie == -1 && w.PozycjaWRamce == -1);
}

} // namespace

TScope::TScope(QWidget* rodzic) : QWidget(rodzic) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Its own compact font: the labels share a 98-pixel margin and the bands
    // of up to thirty traces.
    QFont wlasna = font();
    wlasna.setPointSize(7);
    setFont(wlasna);
    // Tracking lets the cross-hair follow the mouse without a pressed button.
    setMouseTracking(true);
    // The scope never takes the focus; its keys arrive through KlawiszWcisniety.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TScope::~TScope() = default;

// --- Recording ---

void TScope::StartRejestracji(int okresMs, int rozmiarRamki) {
    // Starts a live recording: zoom 1, newest view, no markers, and an empty recording cut into
    // frames of rozmiarRamki bytes. Pokolenie_ counts the recordings replaced.
    OkresProbki = okresMs;
    RozmiarRamki = rozmiarRamki;
    NaZywo_ = true;
    ProbekNaPiksel_ = 1;
    Przesuniecie_ = 0;
    KasujZnaczniki();
    Nagranie_.Start(rozmiarRamki);
    DodaneRamki_ = 0;
    ++Pokolenie_;
}

void TScope::DodajRamke(std::span<const std::uint8_t> ramka, bool rysuj) {
    // While paused, frames are dropped rather than kept for later.
    if (Wstrzymany_) return;
    if (!Nagranie_.Dodaj(ramka)) return;
    ++DodaneRamki_;
    // With rysuj false a caller can add several frames and draw once.
    if (rysuj) Rysuj();
}

void TScope::Wyczysc() {
    // A paused live view keeps its recording.
    if (NaZywo_ && Wstrzymany_) return;
    Nagranie_.Wyczysc();
    ++Pokolenie_;
    // Setting the counter to ProbekNaPiksel_ makes the Rysuj below render at once instead of
    // counting the call.
    LicznikOdswiezen_ = ProbekNaPiksel_;
    Rysuj();
}

bool TScope::WczytajDane(std::span<const std::uint8_t> dane) {
    // The whole file must fit the recording's buffer; a larger one is refused with a message.
    if (dane.size() > static_cast<std::size_t>(TNagranieOscyloskopu::RozmiarBufora)) {
        if (OnKomunikat) OnKomunikat(QStringLiteral("Warning"), QStringLiteral("File is to big"));
        return false;
    }
    // The file is cut into frames of the size the last StartRejestracji set.
    if (!Nagranie_.Wczytaj(dane, RozmiarRamki)) return false;
    ++Pokolenie_;
    NaZywo_ = false;
    Wstrzymany_ = false;
    ProbekNaPiksel_ = 1;
    Przesuniecie_ = 0;
    KasujZnaczniki();
    Rysuj();
    return true;
}

double TScope::CzasRejestracji() const {
    // Received frames times the period in milliseconds, in seconds: 600 frames at 100 ms give 60
    // s.
    return static_cast<double>(Nagranie_.Odebrane()) * OkresProbki / 1000.0;
}

void TScope::Wstrzymaj() {
    Wstrzymany_ = true;
    KasujZnaczniki();
    Rysuj();
}

void TScope::Wznow() {
    // Resuming returns to the newest frames but draws nothing itself; the counter makes the next
    // Rysuj render at once.
    Wstrzymany_ = false;
    KasujZnaczniki();
    Przesuniecie_ = 0;
    LicznikOdswiezen_ = ProbekNaPiksel_;
}

// --- Channels ---

void TScope::DodajWykres(int id, const QString& nazwa, const QString& jednostka, int pozycjaWRamce,
                         int kodowanie, unsigned kolor, double mnoznik, double wzmocnienie, bool widoczny,
                         const QString& format, int przesuniecieWartosci, int pozycjaY) {
    wykres w;
    w.Id = id;
    w.Nazwa = nazwa;
    w.Jednostka = jednostka;
    w.PozycjaWRamce = pozycjaWRamce;
    w.Kodowanie = kodowanie;
    w.Kolor = kolor;
    w.Mnoznik = mnoznik;
    w.Wzmocnienie = wzmocnienie;
    w.Widoczny = widoczny;
    w.Format = format;
    w.PrzesuniecieWartosci = przesuniecieWartosci;
    w.PozycjaY = pozycjaY;
    // Channels are kept in the order they are added; that position is the channel number
    // WartoscProbki takes.
    Wykresy_.push_back(std::move(w));
}

TStylWykresu TScope::PobierzWykres(int id) const {
    for (const wykres& w : Wykresy_)
        if (w.Id == id)
            return {static_cast<int>(std::clamp(w.Wzmocnienie, -1.0e9, 1.0e9)), w.Kolor, w.PozycjaY,
                    w.Widoczny};
    return {};
}

// kanal is a position in Wykresy_, not an id. It also keeps the frame's status for
// WywolajOnWartosci. The status codings -1 and -2 only record a colour or the marker flag and
// return 0. With wysokosc 0 the raw value is returned; otherwise the raw value is converted for
// drawing on the plot.
double TScope::WartoscProbki(int kanal, int probka, double wysokosc) {
    if (kanal < 0 || kanal >= static_cast<int>(Wykresy_.size())) return 0.0;
    const TRamka ramka = Nagranie_.Ramka(probka);
    if (ramka.empty()) return 0.0;
    StanRamki_ = Stan(ramka);
    const wykres& w = Wykresy_[static_cast<std::size_t>(kanal)];
    const TBloki bloki = Bloki(ramka);
    if (w.Kodowanie == -1 || w.Kodowanie == -2) {
        const int p = Pozycja(ramka, bloki, w.Id, w.PozycjaWRamce, w.Kodowanie);
        if (p < 0) return 0.0;
        const std::uint8_t b = ramka[static_cast<std::size_t>(p)];
        if (w.Kodowanie == -1) {
            KolorStanu1_ = KolorStanu(b);
        } else {
            FlagaZnacznika_ = Znacznik(b);
            KolorStanu2_ = FlagaZnacznika_ ? KolorZnacznika : KolorBezZnacznika;
        }
        return 0.0;
    }
    const TKanalKolumn k = KanalRysowania(w, 0.0);
    const int surowa = KolumnyOscyloskopu::Surowa(ramka, bloki, k);
    return wysokosc == 0.0 ? surowa : NaWykresie(surowa, w.Kodowanie, wysokosc, w.Wzmocnienie);
}

TKanalKolumn TScope::KanalRysowania(const wykres& w, double skala) const {
    TKanalKolumn k(w.Id, w.PozycjaWRamce, w.Kodowanie, skala);
    // The partner is looked up by id at every use, so no stale index survives
    // a rebuilt channel list.
    if (SumowanieKanalow_ && w.Id == KanalSumy1_)
        for (const wykres& partner : Wykresy_)
            if (partner.Id == KanalSumy2_) {
                k.DodajSume(partner.Id, partner.PozycjaWRamce);
                break;
            }
    return k;
}

void TScope::UstawKanalyLambda(int id1, int id2, const QString& nazwa1, const QString& nazwa2,
                               double wspolczynnik) {
    // The names are kept so that UstawTrybAFR can give them back when a channel stops showing AFR.
    KanalLambda1_ = id1;
    KanalLambda2_ = id2;
    NazwaLambda1_ = nazwa1;
    NazwaLambda2_ = nazwa2;
    WspolczynnikLambda_ = wspolczynnik;
}

// Mode 0 turns AFR off and modes 1 and 2 show the first or second channel as AFR; other modes
// change nothing. The channel not shown as AFR gets its lambda name back, so UstawKanalyLambda
// must come first. The AFR value is the channel's value times a plus b.
void TScope::UstawTrybAFR(int id1, int id2, double b, double a, int tryb) {
    if (tryb < 0 || tryb > 2) return;
    TrybAFR_ = tryb != 0;
    // Mode 0 uses -1000 as the AFR id, so for ordinary ids both channels take back their lambda
    // names.
    const int afr = tryb == 1 ? id1 : (tryb == 2 ? id2 : -1000);
    for (wykres& w : Wykresy_) {
        if (w.Id == afr) {
            w.Nazwa = QStringLiteral("AFR");
            w.AfrA = a;
            w.AfrB = b;
            w.Afr = true;
        } else if (w.Id == id1) {
            w.Nazwa = NazwaLambda1_;
            w.Afr = false;
        } else if (w.Id == id2) {
            w.Nazwa = NazwaLambda2_;
            w.Afr = false;
        }
    }
}

void TScope::UstawSumowanieKanalow(int id1, int id2, bool wlacz) {
    SumowanieKanalow_ = wlacz;
    KanalSumy1_ = id1;
    KanalSumy2_ = id2;
}

void TScope::WywolajOnWartosci(int id, double wartosc) {
    // Values are reported only in a view that is not live, with the marker flag and status of the
    // last WartoscProbki.
    if (NaZywo_ || !OnWartosci) return;
    OnWartosci(id, FlagaZnacznika_, wartosc, StanRamki_.Bity8, StanRamki_.Bit9, StanRamki_.Bajt10,
               StanRamki_.Bajt11);
}

// --- Display ---

void TScope::UstawUklad(TUklad uklad) {
    if (uklad == Uklad_) return;
    Uklad_ = uklad;
    // A running live picture is redrawn by the next frame anyway.
    if (!NaZywoIBiegnie()) Rysuj();
}

QString TScope::OpisPodzialki() const {
    // Grid lines are 50 columns apart, so one division holds P × period × 50 / 1000 seconds, cut
    // to a whole number: P = 2 at 100 ms gives 10, and P = 1 at 10 ms gives 0.
    const long long sekundy = static_cast<long long>(ProbekNaPiksel_) * OkresProbki * 50 / 1000;
    return QString::number(sekundy) + QStringLiteral(" [") + TekstSekundNaDzialke + QLatin1Char(']');
}

void TScope::PokazOpisPodzialki(bool pokaz) {
    OpisPodzialkiWidoczny_ = pokaz;
    Rysuj();
}

double TScope::CzasKolumny(int x) const {
    // The time in seconds of the sample under screen x.
    return static_cast<double>(KolumnyOscyloskopu::ProbkaPodX(x, PierwszaKolumna_, ProbekNaPiksel_)) *
           OkresProbki * 0.001;
}

double TScope::CzasZnacznika(int k) const {
    // Only markers 0 and 1 exist; any other index gives 0.
    if (k < 0 || k > 1) return 0.0;
    return static_cast<double>(Znaczniki_[static_cast<std::size_t>(k)].Probka) * OkresProbki * 0.001;
}

long long TScope::XZnacznika(int k) const {
    if (k < 0 || k > 1) return -1;
    return KolumnyOscyloskopu::XProbki(Znaczniki_[static_cast<std::size_t>(k)].Probka, PierwszaKolumna_,
                                       ProbekNaPiksel_);
}

int TScope::NajwiekszePrzesuniecie() const {
    // The samples that do not fit in the view: 5000 samples, a width of 390 and P = 10 give 1100.
    return std::max(0, Nagranie_.Liczba() - SzerokoscPrzebiegu_ * ProbekNaPiksel_);
}

bool TScope::WObszarzeRysowania(int x, int y) const {
    // The plot leaves 10 pixels on the left, 100 on the right and 40 at the top and bottom; the
    // position bar is the top 25 rows.
    return x > 10 && x < width() - 100 && y > 40 && y < height() - 40;
}

bool TScope::WObszarzePaska(int x, int y) const {
    return x > 10 && x < width() - 100 && y < 25;
}

void TScope::Rysuj() {
    // Live frames arrive ten times a second; a zoomed-out picture changes only
    // once per ProbekNaPiksel of them.
    if (NaZywoIBiegnie() && LicznikOdswiezen_ != ProbekNaPiksel_) {
        // With P = 5, four calls only count and the fifth renders, and Renderuj sets the counter
        // back to 1.
        ++LicznikOdswiezen_;
        return;
    }
    Renderuj();
}

void TScope::Renderuj() {
    ++LiczbaRenderowan_;
    LicznikOdswiezen_ = 1;
    // The overlay and the drag start belonged to the old picture, so they are dropped.
    KursorX_ = KursorY_ = StartX_ = StartY_ = -1;
    Nakladka_ = {};
    const int W = width();
    const int H = height();
    // The picture is at least 1×1 pixel, even for an empty widget.
    if (Bitmapa_.size() != size()) Bitmapa_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // 10 pixels of left margin and 100 of right margin: the traces get W − 110 columns.
    SzerokoscPrzebiegu_ = std::max(0, W - 110);
    const int n = Nagranie_.Liczba();
    const int P = ProbekNaPiksel_;
    // The column index at the plot's left edge: n = 1000, P = 1, no shift and a width of 390 give
    // 610. A recording shorter than the view makes it negative, and its traces then start further
    // right.
    PierwszaKolumna_ = n / P - Przesuniecie_ / P - SzerokoscPrzebiegu_;
    // Too small for a plot: only the background.
    if (W < 110 || H < 80) {
        Przyrost_.Wazny = false;
        Bitmapa_.fill(Qt::white);
        update();
        return;
    }
    // When the incremental path has drawn the picture, nothing more is done.
    if (RenderujPrzyrostowo()) return;
    update();

    int amplituda = 1;
    const std::vector<TKanalObrazu> kanaly = KanalyObrazu(amplituda);
    // A live picture keeps its background and which pixels are traces: the
    // next one moves the traces and draws only the new columns.
    const bool naZywo = NaZywoIBiegnie() && !Nagranie_.TrybPliku();
    if (naZywo) {
        const TKluczObrazu klucz = KluczObrazu();
        // The background is drawn again only when the size or the picture key changes.
        if (Tlo_.size() != size() || !(KluczTla_ == klucz)) {
            Tlo_ = QImage(size(), QImage::Format_RGB32);
            Tlo_.fill(Qt::white);
            QPainter t(&Tlo_);
            RysujTlo(t, kanaly, n);
            KluczTla_ = klucz;
            PoprawkiDla_ = 0;
        }
        Bitmapa_ = Tlo_.copy();
        if (Maska_.size() != size()) Maska_ = QImage(size(), QImage::Format_Grayscale8);
        // Each trace is drawn white into the cleared mask, so the mask shows which pixels the
        // traces cover.
        Maska_.fill(0);
    } else {
        Przyrost_.Wazny = false;
        Bitmapa_.fill(Qt::white);
    }
    QPainter p(&Bitmapa_);
    if (!naZywo) RysujTlo(p, kanaly, n);
    p.setFont(font());

    // One pass over the frames for every drawn channel. Traces run only over
    // the columns that hold frames: nothing is drawn for times before the
    // recording began.
    const TZakresKolumn zakres = KolumnyOscyloskopu::Oblicz(Nagranie_, PierwszaKolumna_, P,
                                                            SzerokoscPrzebiegu_, KanalyRysowania_, Kolumny_);
    std::optional<QPainter> m;
    if (naZywo) m.emplace(&Maska_);
    RysujPrzebiegi(p, m ? &*m : nullptr, kanaly, zakres, 10);
    // The mask's painter must end before ZasiegWierszy reads the mask.
    m.reset();

    const std::vector<TEtykieta> etykiety = Etykiety(font(), kanaly);
    // Labels are drawn only on a running live picture.
    if (NaZywoIBiegnie()) RysujEtykiety(p, etykiety);

    // Markers show only in a paused live view or a file view.
    if ((NaZywo_ && Wstrzymany_) || Nagranie_.TrybPliku()) RysujZnaczniki(p);
    // The painter is ended before RysujRamke writes pixels straight into the image.
    p.end();
    RysujRamke(Bitmapa_);
    if (naZywo) {
        ZasiegWierszy(Maska_, 0, false);
        ZapamietajObraz(etykiety);
    }
}

// Each visible non-status channel gets a band of (H − 80) / count rows: H = 480 and 4 channels
// give 100. The automatic layout puts the bases at 140, 240, 340 and 440. The one-line layout puts
// every base at H/2 + 20, which is 260 for H = 480. The manual layout places a base at (H − 40) ×
// (100 − PozycjaY) / 100: 440 for PozycjaY 0 and 0 for 100. Status channels keep base 0.
std::vector<TScope::TKanalObrazu> TScope::KanalyObrazu(int& amplituda) {
    const int H = height();
    int widoczne = 0;
    for (const wykres& w : Wykresy_)
        if (w.Widoczny && !CzyStan(w)) ++widoczne;
    const int pasmo = widoczne > 0 ? (H - 80) / widoczne : H - 80;
    amplituda = std::max(1, Uklad_ == TUklad::Reczny ? 50 : pasmo);

    std::vector<TKanalObrazu> kanaly;
    // KanalyRysowania_ is rebuilt in step with the returned list, so entry k of both and of
    // Kolumny_ describe the same channel.
    KanalyRysowania_.clear();
    int podstawa = pasmo + 40;
    for (std::size_t i = 0; i < Wykresy_.size(); ++i) {
        const wykres& w = Wykresy_[i];
        if (!CzyRysowany(w)) continue;
        TKanalObrazu k{i, 0};
        KanalyRysowania_.push_back(KanalRysowania(w, Skala(w.Kodowanie, amplituda, w.Wzmocnienie)));
        if (!(CzyStan(w) || w.Kodowanie == -1 || w.Kodowanie == -2)) {
            k.Baza = podstawa;
            if (Uklad_ == TUklad::JednaLinia) k.Baza = static_cast<int>((50.0 * H - 2000) * 0.01) + 40;
            if (Uklad_ == TUklad::Reczny) k.Baza = static_cast<int>((H - 40) * (100 - w.PozycjaY) * 0.01);
            if (Uklad_ == TUklad::Automatyczny) podstawa += pasmo;
        }
        kanaly.push_back(k);
    }
    return kanaly;
}

// What stays put under the traces: the grid, the position bar, the division
// and every channel's zero line. It also readies the channels' decimation.
void TScope::RysujTlo(QPainter& p, const std::vector<TKanalObrazu>& kanaly, int n) {
    const int W = width();
    const int H = height();
    p.setFont(font());
    p.setPen(QPen(KolorWin(KolorSiatki), 1, Qt::DashLine));
    // Vertical grid lines are dashed and 50 pixels apart, starting at x = 60.
    for (int x = 60; x < SzerokoscPrzebiegu_; x += 50)
        p.drawLine(x, 40, x, H - 32);

    // The position bar shows in a paused live view or when the recording holds data.
    if ((NaZywo_ && Wstrzymany_) || (Nagranie_.DlugoscDanych() != 0 && Nagranie_.RozmiarRamki() != 0))
        RysujPasek(p, n);

    if (OpisPodzialkiWidoczny_) {
        QFont pogrubiona = p.font();
        pogrubiona.setBold(true);
        p.setFont(pogrubiona);
        Tekst(p, W - 100, H - 24, OpisPodzialki(), 0x000000);
        p.setFont(font());
    }

    // Zero lines are optional and are clipped to the plot, so a base outside the plot draws
    // nothing in the margins.
    if (!LiniaZerowa) return;
    p.setClipRect(QRect(10, 40, W - 109, H - 79));
    for (const TKanalObrazu& k : kanaly) {
        const wykres& w = Wykresy_[k.Indeks];
        if (CzyStan(w) || w.Kodowanie == -1 || w.Kodowanie == -2) continue;
        p.setPen(QPen(KolorWin(w.Kolor), 1, Qt::DotLine));
        p.drawLine(10, k.Baza, W - 100, k.Baza);
    }
    p.setClipping(false);
}

// The traces of columns zakres.Od .. zakres.Do - 1 of Kolumny_, whose column 0
// is at screen x `x0`; with `maska`, which pixels they cover goes there too.
void TScope::RysujPrzebiegi(QPainter& p, QPainter* maska, const std::vector<TKanalObrazu>& kanaly,
                            const TZakresKolumn& zakres, int x0) {
    const int W = width();
    const int H = height();
    const int P = ProbekNaPiksel_;
    // A trace that a gain lifts out of its band stays inside the plot.
    const QRect obszarWykresu(10, 40, W - 109, H - 79);
    // On the mask every trace is white, because the mask records only which pixels are covered.
    const auto pioro = [maska](QPainter& q, QPen pen, unsigned kolor) {
        pen.setColor(&q == maska ? QColor(Qt::white) : KolorWin(kolor));
        q.setPen(pen);
    };
    QPolygon linia;
    for (std::size_t k = 0; k < kanaly.size(); ++k) {
        const wykres& w = Wykresy_[kanaly[k].Indeks];
        const TKolumnyKanalu& kol = Kolumny_[k];
        if (CzyStan(w) || w.Kodowanie == -1 || w.Kodowanie == -2) {
            if (kol.Kolory.empty()) continue;
            const bool stan = w.Kodowanie != -2;
            // Status runs go 3 pixels thick just under the plot's top edge; marker runs go 4 thick
            // in the bar area.
            const int y = stan ? 42 : 27;
            const QPen gruby(Qt::black, stan ? 3 : 4, Qt::SolidLine, Qt::FlatCap);
            // Runs of one colour, each column ending where its frame's status changes.
            for (std::size_t b = 0; b < kol.Kolory.size();) {
                const unsigned kolor = kol.Kolory[b];
                std::size_t e = b + 1;
                while (e < kol.Kolory.size() && kol.Kolory[e] == kolor)
                    ++e;
                // Example: colours A, A, B draw A from column 0 to 2 and B from 2 to 3; runs with
                // no colour are left blank.
                if (kolor != KolumnyOscyloskopu::BrakKoloru)
                    for (QPainter* q : {&p, maska}) {
                        if (!q) continue;
                        pioro(*q, gruby, kolor);
                        q->drawLine(static_cast<int>(b) + x0, y, static_cast<int>(e) + x0, y);
                    }
                b = e;
            }
            continue;
        }
        const int baza = kanaly[k].Baza;
        linia.resize(0);
        for (int b = zakres.Od; b < zakres.Do; ++b) {
            const std::size_t i = static_cast<std::size_t>(b);
            // At one sample per column each column gets one point. Otherwise a column gets its
            // minimum and its maximum, so the polyline draws a vertical stroke through that
            // column's range. Values are subtracted from the base because screen y grows downward.
            if (P == 1) {
                linia << QPoint(b + x0, Piksel(baza - kol.Min[i]));
            } else {
                linia << QPoint(b + x0, baza + Piksel(-kol.Min[i]));
                linia << QPoint(b + x0, baza + Piksel(-kol.Max[i]));
            }
        }
        for (QPainter* q : {&p, maska}) {
            if (!q) continue;
            q->setClipRect(obszarWykresu);
            pioro(*q, QPen(Qt::black, 1), w.Kolor);
            q->drawPolyline(linia);
            q->setClipping(false);
        }
    }
}

// Each channel's name and newest value beside its base line (not in the one-line
// arrangement); its place is kept for the cross-hair's values.
std::vector<TScope::TEtykieta> TScope::Etykiety(const QFont& czcionka,
                                                const std::vector<TKanalObrazu>& kanaly) {
    std::vector<TEtykieta> etykiety;
    if (Uklad_ == TUklad::JednaLinia) return etykiety;
    // Text widths depend on the font, so a new font empties the cache.
    if (!(CzcionkaEtykiet_ == czcionka)) {
        TekstyEtykiet_.clear();
        CzcionkaEtykiet_ = czcionka;
    }
    const int W = width();
    const int wysokosc = QFontMetrics(czcionka).height();
    // An empty recording gives an empty frame, and every label then shows 0.
    const TRamka najnowsza = Nagranie_.Ramka(Nagranie_.Liczba() - 1);
    const TBloki blokiNajnowszej = Bloki(najnowsza);
    for (std::size_t k = 0; k < kanaly.size(); ++k) {
        wykres& w = Wykresy_[kanaly[k].Indeks];
        if (CzyStan(w) || w.Kodowanie == -1 || w.Kodowanie == -2) continue;
        const int surowa = najnowsza.empty()
                               ? 0
                               : KolumnyOscyloskopu::Surowa(najnowsza, blokiNajnowszej, KanalyRysowania_[k]);
        // The shown value is (raw + offset) × multiplier: raw 512, offset −12 and multiplier 0.1
        // give 50.
        const double v = (surowa + w.PrzesuniecieWartosci) * w.Mnoznik;
        QString tekst;
        if (w.Afr)
            tekst = w.Nazwa + QStringLiteral("= ") + FormatFloat(u"0.0", v * w.AfrA + w.AfrB);
        else if (SumowanieKanalow_ && w.Id == KanalSumy1_)
            tekst = QStringLiteral("C abs = ") + FormatFloat(w.Format, v) + QStringLiteral(" [") +
                    w.Jednostka + QLatin1Char(']');
        else
            tekst = w.Nazwa + QStringLiteral("= ") + FormatFloat(w.Format, v) + QStringLiteral(" [") +
                    w.Jednostka + QLatin1Char(']');
        // The label's place is stored in the channel, and the cross-hair overlay writes its values
        // there.
        w.EtykietaX = W - 98;
        w.EtykietaY = kanaly[k].Baza - 8;
        const TTekstEtykiety& t = TekstEtykiety(tekst);
        // A label moves left just enough to be read whole when the name is
        // longer than the margin is wide (trailing blanks only wipe).
        const int x = std::max(0, std::min(w.EtykietaX, W - 1 - t.SzerokoscBezOdstepow));
        const QRect pole(x, w.EtykietaY, t.Szerokosc, wysokosc);
        etykiety.push_back({x, w.EtykietaY, w.Kolor, std::move(tekst), pole});
    }
    return etykiety;
}

const TScope::TTekstEtykiety& TScope::TekstEtykiety(const QString& tekst) {
    if (const auto i = TekstyEtykiet_.constFind(tekst); i != TekstyEtykiet_.constEnd()) return *i;
    // The cache is emptied whole once it holds more than 2000 texts, which keeps its size bounded.
    if (TekstyEtykiet_.size() > 2000) TekstyEtykiet_.clear();
    const QFontMetrics fm(CzcionkaEtykiet_);
    TTekstEtykiety t;
    t.Szerokosc = fm.horizontalAdvance(tekst);
    t.SzerokoscBezOdstepow = fm.horizontalAdvance(tekst.trimmed());
    t.Uklad.setTextFormat(Qt::PlainText);
    t.Uklad.setText(tekst);
    // The text is laid out once for the label font and then drawn from the cache.
    t.Uklad.prepare(QTransform(), CzcionkaEtykiet_);
    return *TekstyEtykiet_.insert(tekst, t);
}

// Labels as every text of the picture is written: on a white box.
void TScope::RysujEtykiety(QPainter& p, const std::vector<TEtykieta>& etykiety) {
    p.setFont(CzcionkaEtykiet_);
    for (const TEtykieta& e : etykiety) {
        p.fillRect(e.Pole, Qt::white);
        p.setPen(KolorWin(e.Kolor));
        p.drawStaticText(e.X, e.Y, TekstEtykiety(e.Tekst).Uklad);
    }
}

// The plot's one-pixel outline, the last thing drawn.
void TScope::RysujRamke(QImage& obraz) const {
    // The corners are included: x runs from 10 to W − 101 and y from 40 to H − 41. Nothing is
    // drawn if the image is too small for them.
    const int x1 = 10, y1 = 40, x2 = width() - 101, y2 = height() - 41;
    if (x2 < x1 || y2 < y1 || obraz.width() <= x2 || obraz.height() <= y2) return;
    const quint32 kolor = KolorWin(KolorRamki).rgb();
    // The image is RGB32, so each pixel is written as one quint32.
    uchar* bity = obraz.bits(); // one detach check, not one a row
    const qsizetype bpl = obraz.bytesPerLine();
    const auto wiersz = [&](int y) { return reinterpret_cast<quint32*>(bity + y * bpl); };
    for (int y : {y1, y2})
        std::fill(wiersz(y) + x1, wiersz(y) + x2 + 1, kolor);
    for (int y = y1; y <= y2; ++y) {
        quint32* w = wiersz(y);
        w[x1] = kolor;
        w[x2] = kolor;
    }
}

void TScope::RysujPasek(QPainter& p, int n) {
    const int W = width();
    const double szer = SzerokoscPrzebiegu_;
    double t = 0.0;
    double u = 0.0;
    // The thumb shrinks to the share of the recording in view and moves with the shift. With a
    // width of 390, n = 7800 and P = 1, u is 370.5, so the thumb is about 16 wide and runs from
    // 382 to 398 for W = 500 and no shift; a shift of 3900 moves it 195 to the left. A recording
    // no wider than the view gives a thumb as long as the whole track.
    if (SzerokoscPrzebiegu_ <= n && n > 0) {
        t = Przesuniecie_ / static_cast<double>(n) * szer;
        u = std::max(0.0, szer - ProbekNaPiksel_ * szer / n * szer);
    }
    p.setPen(QPen(KolorWin(0xC0C0C0), 1));
    p.setBrush(KolorWin(0x808080));
    p.drawRect(Prostokat(10, 10, W - 100, 15));
    p.drawRect(Prostokat(static_cast<int>(12 + u - t), 5, static_cast<int>(W - 102 - t), 20));
    p.setBrush(Qt::NoBrush);
}

void TScope::RysujZnaczniki(QPainter& p) {
    const int H = height();
    const QString s = TekstSekund;
    const QString M = TekstKursora;
    const QString odstep = QStringLiteral("]        ");
    double czasy[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
        if (!Znaczniki_[static_cast<std::size_t>(k)].Ustawiony) continue;
        // A marker's time counts in the text even when its line is scrolled out of view.
        czasy[k] = CzasZnacznika(k);
        // Drawn only while the view shows its sample.
        const long long x = XZnacznika(k);
        if (x < 10 || x >= 10 + SzerokoscPrzebiegu_) continue;
        p.setPen(QPen(KolorWin(KolorZnacznikow), 1, k == 0 ? Qt::DotLine : Qt::DashDotLine));
        p.drawLine(static_cast<int>(x), 40, static_cast<int>(x), H - 40);
    }
    const auto czas = [](double t) { return FormatFloat(u"0.0", t); };
    QString tekst;
    const bool z1 = Znaczniki_[0].Ustawiony;
    const bool z2 = Znaczniki_[1].Ustawiony;
    // The text shows one marker's time, or both times and their difference, at x 130 above the
    // bottom edge.
    if (z1 && !z2)
        tekst = M + QStringLiteral("1 = ") + czas(czasy[0]) + QStringLiteral(" [") + s + QLatin1Char(']');
    if (z2 && !z1)
        tekst = M + QStringLiteral("2 = ") + czas(czasy[1]) + QStringLiteral(" [") + s + QLatin1Char(']');
    if (z1 && z2)
        tekst = M + QStringLiteral("1 = ") + czas(czasy[0]) + QStringLiteral(" [") + s + odstep + M +
                QStringLiteral("2 = ") + czas(czasy[1]) + QStringLiteral(" [") + s + odstep + M +
                QStringLiteral("2-") + M + QStringLiteral("1 = ") + czas(czasy[1] - czasy[0]) +
                QStringLiteral(" [") + s + QLatin1Char(']');
    if (!tekst.isEmpty()) Tekst(p, 130, H - 28, tekst, KolorZnacznikow);
}

// --- Keys and mouse ---

void TScope::KlawiszWcisniety(int klawisz, Qt::KeyboardModifiers modyfikatory) {
    const int n = Nagranie_.Liczba();
    const int P = ProbekNaPiksel_;
    switch (klawisz) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        static constexpr int wiecej[][2] = {{1, 2},   {2, 5},    {5, 10},   {10, 20},
                                            {20, 50}, {50, 100}, {100, 200}};
        static constexpr int mniej[][2] = {{2, 1},   {5, 2},    {10, 5},    {20, 10},
                                           {50, 20}, {100, 50}, {200, 100}, {500, 200}};
        int nowy = klawisz == Qt::Key_Up ? 200 : 1;
        if (klawisz == Qt::Key_Up) {
            for (const auto& z : wiecej)
                if (z[0] == P) nowy = z[1];
        } else {
            for (const auto& z : mniej)
                if (z[0] == P) nowy = z[1];
        }
        ProbekNaPiksel_ = nowy;
        // In live mode the counter is set to the new zoom, so the next Rysuj renders at once.
        if (NaZywo_) LicznikOdswiezen_ = nowy;
        // Zooming while looking back shows the recording from its oldest frame.
        Przesuniecie_ = NaZywoIBiegnie() ? 0 : NajwiekszePrzesuniecie();
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Scrolling needs a view that is not a running live one and a recording wider than the
        // view, in samples and in columns. Each step is 10 columns, and Left goes back in time.
        if (NaZywoIBiegnie() || SzerokoscPrzebiegu_ > n || SzerokoscPrzebiegu_ > n / P) return;
        const int krok = 10 * P;
        const int poprzednie = Przesuniecie_;
        // At the oldest view Left stays put, so the next Right is one step again.
        if (klawisz == Qt::Key_Left)
            Przesuniecie_ = std::min(Przesuniecie_ + krok, NajwiekszePrzesuniecie());
        else
            Przesuniecie_ = std::max(0, Przesuniecie_ - krok);
        // A step that changes nothing also redraws nothing.
        if (Przesuniecie_ == poprzednie) return;
        break;
    }
    case Qt::Key_F3:
    case Qt::Key_F4:
        // A marker needs a cross-hair position; without one there is no time to mark.
        if (KursorX_ < 0) return;
        // F3 sets the first marker and F4 the second, each at the sample under the cross-hair.
        Znaczniki_[klawisz == Qt::Key_F3 ? 0 : 1] = {
            KolumnyOscyloskopu::ProbkaPodX(KursorX_, PierwszaKolumna_, ProbekNaPiksel_), true};
        break;
    case Qt::Key_F5:
        KasujZnaczniki();
        break;
    default:
        return;
    }
    // Renderuj forgets the cursor, so it is saved first, and MouseMove then puts the cross-hair
    // and its values back.
    const int x = KursorX_;
    const int y = KursorY_;
    Rysuj();
    if (x > 0 && y > 0) MouseMove(modyfikatory, x, y);
}

void TScope::PozycjonujZPaska(int x) {
    const int szer = SzerokoscPrzebiegu_;
    if (szer <= 0) return;
    // The left end of the bar gives the oldest view and the right end the newest. With n = 7800, a
    // width of 390 and P = 1 the range is 7410, so x = 205 gives a shift of 3705. A negative range
    // gives 0.
    const double zakres = Nagranie_.Liczba() - static_cast<double>(szer) * ProbekNaPiksel_;
    Przesuniecie_ = std::max(0, static_cast<int>((1.0 - (x - 10.0) / szer) * zakres));
    Rysuj();
}

void TScope::MouseDown(Qt::MouseButton przycisk, Qt::KeyboardModifiers, int x, int y) {
    // The press point is where a right-button measurement starts, in MouseUp.
    StartX_ = x;
    StartY_ = y;
    if (przycisk == Qt::LeftButton) {
        PrzeciaganieLewym_ = true;
        // A drag is measured from where it began, not from the last drag's end.
        OstatnieXPrzeciagania_ = x;
    }
    if (WObszarzePaska(x, y) && Przegladanie()) {
        PozycjonujZPaska(x);
        if (przycisk == Qt::LeftButton) setCursor(Qt::SizeHorCursor);
    } else if (WObszarzeRysowania(x, y) && Przegladanie() && przycisk == Qt::LeftButton) {
        setCursor(Qt::SizeHorCursor);
    }
}

void TScope::MouseMove(Qt::KeyboardModifiers, int x, int y) {
    const int H = height();
    // Inside the plot the overlay gets the cross-hair, the time of the column and each channel's
    // value at that sample. A sample outside the recording reads 0, and it is still reported to
    // OnWartosci.
    if (WObszarzeRysowania(x, y) && Przegladanie()) {
        Nakladka_.Krzyz = true;
        Nakladka_.X = KursorX_ = x;
        Nakladka_.Y = KursorY_ = y;
        Nakladka_.Teksty.clear();
        const double czas = CzasKolumny(x);
        Nakladka_.Teksty.push_back(
            {10, H - 16, 0x000000,
             FloatToStr(czas) + QStringLiteral(" [") + TekstSekund + QStringLiteral("]        ")});
        const long long c = static_cast<long long>(x) - 10 + PierwszaKolumna_;
        const long long probka = c * ProbekNaPiksel_;
        for (std::size_t i = 0; i < Wykresy_.size(); ++i) {
            const wykres& w = Wykresy_[i];
            double wartosc = 0.0;
            if (c >= 0 && probka < Nagranie_.Liczba())
                wartosc = (WartoscProbki(static_cast<int>(i), static_cast<int>(probka), 0) +
                           w.PrzesuniecieWartosci) *
                          w.Mnoznik;
            WywolajOnWartosci(w.Id, wartosc);
            if (CzyRysowany(w) && !CzyStan(w) && Uklad_ != TUklad::JednaLinia)
                Nakladka_.Teksty.push_back({w.EtykietaX, w.EtykietaY, w.Kolor,
                                            w.Nazwa + QLatin1Char('=') + FormatFloat(w.Format, wartosc) +
                                                w.Jednostka + QStringLiteral("         ")});
        }
        update();
    }
    if (WObszarzePaska(x, y) && Przegladanie()) {
        if (PrzeciaganieLewym_) {
            setCursor(Qt::SizeHorCursor);
            PozycjonujZPaska(x);
        } else {
            setCursor(Qt::PointingHandCursor);
        }
        return;
    }
    if (WObszarzeRysowania(x, y) && Przegladanie()) {
        if (PrzeciaganieLewym_) {
            setCursor(Qt::SizeHorCursor);
            const int krok = 10 * ProbekNaPiksel_;
            // Each move event shifts the view by 10 columns, whatever its length: a move to the
            // right, or no move, goes toward newer samples, and a move to the left toward older
            // ones.
            Przesuniecie_ += x >= OstatnieXPrzeciagania_ ? -krok : krok;
            OstatnieXPrzeciagania_ = x;
            Przesuniecie_ = std::clamp(Przesuniecie_, 0, NajwiekszePrzesuniecie());
            Rysuj();
        } else {
            // The mouse pointer is hidden over the plot so that only the cross-hair marks the
            // spot.
            setCursor(Qt::BlankCursor);
        }
        return;
    }
    unsetCursor();
}

void TScope::MouseUp(Qt::MouseButton przycisk, Qt::KeyboardModifiers, int x, int y) {
    // A right-button drag in the plot, in a paused or file view, measures time: 50 pixels at P = 2
    // and 100 ms give 10 s, and a drag to the left gives a negative time. A redraw between press
    // and release sets StartX_ to −1 and cancels the measurement.
    if (przycisk == Qt::RightButton && WObszarzeRysowania(x, y) && x != StartX_ && StartX_ > 0 &&
        StartY_ > 0 && ((NaZywo_ && Wstrzymany_) || Nagranie_.TrybPliku())) {
        Nakladka_.Pomiar = true;
        Nakladka_.PomiarX1 = StartX_;
        Nakladka_.PomiarX2 = x;
        Nakladka_.PomiarY = StartY_;
        const double czas = (x - StartX_) * static_cast<double>(ProbekNaPiksel_) * OkresProbki * 0.001;
        Nakladka_.TekstPomiaru = {StartX_ + 3, StartY_ + 3, KolorPomiaru,
                                  FloatToStr(czas) + QLatin1Char('[') + TekstSekund + QLatin1Char(']')};
        update();
    }
    if (przycisk == Qt::LeftButton) PrzeciaganieLewym_ = false;
}

void TScope::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void TScope::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseMove(e->modifiers(), p.x(), p.y());
}

void TScope::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseUp(e->button(), e->modifiers(), p.x(), p.y());
}

void TScope::paintEvent(QPaintEvent* e) {
    // A picture that no longer matches the widget's size is rendered again before it is copied.
    if (Bitmapa_.size() != size()) Renderuj();
    QPainter p(this);
    // Only what changed: a live picture repaints the traces' rows and the new columns.
    for (const QRect& r : e->region())
        RysujObrazWPasach(p, r.topLeft(), Bitmapa_, r);
    // The overlay is drawn only on screen, so moving the cross-hair needs no new render, and a
    // saved picture does not include it.
    if (Nakladka_.Krzyz) {
        p.setPen(QPen(KolorWin(KolorKrzyza), 1));
        p.drawLine(Nakladka_.X, 40, Nakladka_.X, height() - 40);
        p.drawLine(10, Nakladka_.Y, width() - 100, Nakladka_.Y);
    }
    p.setFont(font());
    for (const TTekstNakladki& t : Nakladka_.Teksty)
        Tekst(p, XEtykiety(p, t.X, t.Tekst, width()), t.Y, t.Tekst, t.Kolor);
    if (Nakladka_.Pomiar) {
        p.setPen(QPen(KolorWin(KolorPomiaru), 1));
        p.drawLine(Nakladka_.PomiarX1, Nakladka_.PomiarY, Nakladka_.PomiarX2, Nakladka_.PomiarY);
        const TTekstNakladki& t = Nakladka_.TekstPomiaru;
        Tekst(p, t.X, t.Y, t.Tekst, t.Kolor);
    }
}

bool TScope::ZapiszObraz(const QString& plik) const {
    // Only the exact lower-case suffixes "bmp", "jpeg" and "png" are accepted; "jpg" or "PNG"
    // return false.
    const QString rozszerzenie = QFileInfo(plik).suffix();
    const char* format = nullptr;
    if (rozszerzenie == QLatin1String("bmp")) format = "bmp";
    if (rozszerzenie == QLatin1String("jpeg")) format = "jpeg";
    if (rozszerzenie == QLatin1String("png")) format = "png";
    if (!format || Bitmapa_.isNull()) return false;
    // Encoded first, then written beside the target and renamed with every
    // write checked, so a failed save (a full disk) leaves no half picture and
    // an older file of the same name whole.
    QByteArray obraz;
    {
        QBuffer bufor(&obraz);
        bufor.open(QIODevice::WriteOnly);
        QImageWriter pisarz(&bufor, format);
        if (rozszerzenie == QLatin1String("jpeg")) pisarz.setQuality(90);
        // A JPEG is written at quality 90.
        if (!pisarz.write(Bitmapa_)) return false;
    }
    TZapisPliku f(plik);
    return f.Otworz() && f.Pisz(obraz) && f.Zatwierdz();
}
