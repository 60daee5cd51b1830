/*
 * Wraps the map chart's pure wykres3d operations in a Qt widget. Each input or edit call takes a
 * fresh snapshot of the controller's images (ObrazyWykresu) and runs one operation that fills a
 * TSkutki record. Zastosuj then turns that record into Qt actions: beeps, focus, a timer restart,
 * hiding or refreshing the grid, relayout and repaint. Events the operations report go through
 * Zglaszaj to OnZdarzenie. The widget also owns hidden helpers on its parent (a focus receiver and
 * a read-only text edit) and the rpm-correction grid, whose cells it paints through a cache of
 * cell images. A slow timer polls the operations and, while they report work, keeps the helpers in
 * place and writes simulator values to the registry.
 */
#include "TWykres3D.h"

#include "KolorWin.h"
#include "Registry.h"
#include "TSterownik.h"
#include "TWykres3DRysunki.h"
#include "Wykres3D.h"

#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

#include <cmath>
#include <optional>

namespace {

// Keeps Qt key codes out of the pure operations. Every modifier key collapses into Modyfikator,
// and any key not listed becomes Inny.
wykres3d::TKlawisz KlawiszWykresu(int klawisz) {
    using wykres3d::TKlawisz;
    switch (klawisz) {
    case Qt::Key_1:
        return TKlawisz::Jeden;
    case Qt::Key_PageUp:
        return TKlawisz::PageUp;
    case Qt::Key_PageDown:
        return TKlawisz::PageDown;
    case Qt::Key_Home:
        return TKlawisz::Home;
    case Qt::Key_End:
        return TKlawisz::End;
    case Qt::Key_Left:
        return TKlawisz::Lewo;
    case Qt::Key_Right:
        return TKlawisz::Prawo;
    case Qt::Key_Up:
        return TKlawisz::Gora;
    case Qt::Key_Down:
        return TKlawisz::Dol;
    case Qt::Key_Insert:
        return TKlawisz::Insert;
    case Qt::Key_Delete:
        return TKlawisz::Delete;
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return TKlawisz::Modyfikator;
    default:
        return TKlawisz::Inny;
    }
}

int ModyfikatoryWykresu(Qt::KeyboardModifiers m) {
    // Meta is not mapped, so a Meta-only press gives MBrak.
    int wynik = wykres3d::MBrak;
    if (m & Qt::ControlModifier) wynik |= wykres3d::MCtrl;
    if (m & Qt::AltModifier) wynik |= wykres3d::MAlt;
    if (m & Qt::ShiftModifier) wynik |= wykres3d::MShift;
    return wynik;
}

} // namespace

// ---------------------------------------------------------------------------

TOdbiorcaFokusu::TOdbiorcaFokusu(QWidget* rodzic) : QWidget(rodzic) {
    setObjectName(QStringLiteral("edtFokus"));
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(-1, 0, 1, 1);
    QPalette p = palette();
    // The one column of the receiver that can reach the parent is filled with the chart's backdrop
    // colour.
    p.setColor(QPalette::Window, KolorWin(wykres3d::KolorPodkladu));
    setPalette(p);
    setAutoFillBackground(true);
}

// The receiver only holds the focus for the chart: the main window sees its
// keys before it and hands the map page's keys to the chart once; the receiver
// leaves them, as a control without keys of its own does.
void TOdbiorcaFokusu::keyPressEvent(QKeyEvent* e) {
    e->ignore();
}

void TOdbiorcaFokusu::keyReleaseEvent(QKeyEvent* e) {
    e->ignore();
}

// ---------------------------------------------------------------------------
// Construction.

TWykres3D::TWykres3D(QWidget* wlasciciel, QString folderRejestru)
    : QWidget(wlasciciel), FolderRejestru_(std::move(folderRejestru)),
      Narzedzia_(std::make_unique<TNarzedziaQt>()), NarzedziaSiatki_(std::make_unique<TNarzedziaQt>(this)) {
    setObjectName(QStringLiteral("Wykres3D"));
    // Everything is drawn from the buffer: no background to fill first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking delivers hover moves too, but MouseMove drops them unless a slider is being
    // dragged.
    setMouseTracking(true);
    tmrAnimacja = new QTimer(this);
    tmrAnimacja->setInterval(35);
    tmrWolny = new QTimer(this);
    tmrWolny->setInterval(2000);
    // Any exception from TimerWolny is dropped here so it does not escape into Qt's event loop,
    // and the timer keeps running.
    connect(tmrWolny, &QTimer::timeout, this, [this] {
        try {
            TimerWolny();
        } catch (...) {
        }
    });
    // The first tick comes after 2000 ms; TimerWolny then sets 500 ms, so later ticks come every
    // half second.
    tmrWolny->start();

    // The simulator key is looked for once: created later, it is not written.
    {
        platform::Registry rejestr(FolderRejestru_);
        const QString plik = rejestr.fileForKey(KluczSymulatora);
        // True only when the registry names a file for the key and that file exists.
        ZurororadObecny = !plik.isEmpty() && QFileInfo::exists(plik);
    }
}

TWykres3D::~TWykres3D() {
    tmrWolny->stop();
    tmrAnimacja->stop();
    // The edits live on the parent; they go with the chart.
    delete edtFokus.data();
    delete redtUkryty.data();
    delete sgridKorekty.data();
}

// ---------------------------------------------------------------------------
// The pure operations and what they ask for.

wykres3d::TSkutki TWykres3D::NoweSkutki() {
    // Every operation reports events through this record, which calls back into this chart.
    wykres3d::TSkutki k;
    k.Zglaszaj = [this](const wykres3d::TZdarzenieWykresu& z) { WywolajOnZdarzenie(z.Kod, z.A, z.B); };
    return k;
}

template <typename F> void TWykres3D::Wykonaj(F&& operacja) {
    // Without a controller there is no snapshot, so the operation does not run and no effects are
    // applied.
    if (!Sterownik) return;
    wykres3d::TSkutki k = NoweSkutki();
    // The snapshot is taken once before the operation, and the effects are applied only after it
    // returns.
    const TObrazyWykresu o = Sterownik->ObrazyWykresu();
    operacja(o, k);
    Zastosuj(k);
}

void TWykres3D::Zastosuj(const wykres3d::TSkutki& k) {
    // Effects run in a fixed order. Beeps come first. The receiver is created before it is
    // focused. The grid is hidden before a refresh, and the layout is recomputed before the
    // repaint, so a relayout alone also repaints.
    for (int i = 0; i < k.Sygnaly; ++i)
        QApplication::beep();
    if (k.Fokus) UtworzFokus();
    if (k.Fokus && edtFokus) edtFokus->setFocus();
    // Restarting at 1000 ms delays the next tick; that tick sets 500 ms again.
    if (k.RestartTimera) tmrWolny->start(1000);
    if (k.UkryjSiatke && sgridKorekty) sgridKorekty->hide();
    if (k.OdswiezSiatke) OdswiezSiatke();
    if (k.Przelicz) PrzeliczUklad();
    if (k.Odmaluj || k.Przelicz) Rysuj();
}

void TWykres3D::WywolajOnZdarzenie(int kod, int a, int b) {
    // The handler runs at once; no pending messages are processed around it, so
    // no other input can reach the chart in the middle of an operation.
    if (OnZdarzenie) OnZdarzenie(this, kod, a, b);
}

// --- Colours and modes ---

void TWykres3D::UstawKolorTla(unsigned kolor) {
    // Each colour and mode setter below hands the chart to the matching wykres3d function and
    // applies no effects of its own.
    wykres3d::UstawKolorTla(*this, kolor);
}
void TWykres3D::UstawKolorBenzyny(unsigned kolor) {
    wykres3d::UstawKolorBenzyny(*this, kolor);
}
void TWykres3D::UstawKolorGazu(unsigned kolor) {
    wykres3d::UstawKolorGazu(*this, kolor);
}
void TWykres3D::UstawKolorRoznicy(unsigned kolor) {
    wykres3d::UstawKolorRoznicy(*this, kolor);
}
void TWykres3D::UstawKolorSondy1(unsigned kolor) {
    wykres3d::UstawKolorSondy1(*this, kolor);
}
void TWykres3D::UstawKolorSondy2(unsigned kolor) {
    wykres3d::UstawKolorSondy2(*this, kolor);
}
void TWykres3D::UstawKolorKursora(unsigned kolor) {
    wykres3d::UstawKolorKursora(*this, kolor);
}
unsigned TWykres3D::Odcien(unsigned kolor, int krok) {
    return wykres3d::Odcien(kolor, krok);
}
void TWykres3D::UstawLiczbeSondLambda(int n) {
    wykres3d::UstawLiczbeSondLambda(*this, n);
}
void TWykres3D::UstawLiczbeBankowObd(int m) {
    wykres3d::UstawLiczbeBankowObd(*this, m);
}
void TWykres3D::UstawUkrycieKrzywej(bool ukryj) {
    wykres3d::UstawUkrycieKrzywej(*this, ukryj);
}

void TWykres3D::UstawWidok(int widok) {
    // Without a controller the view is only stored, and no effects run.
    if (!Sterownik) {
        Widok = widok;
        return;
    }
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) { wykres3d::UstawWidok(*this, o, widok, k); });
}

// --- Data and refresh ---

void TWykres3D::NoweDaneBiezace(std::span<const std::uint8_t> ramka) {
    if (!Sterownik) return;
    const bool widoczny = isVisible();
    // A hidden chart still hands the frame to the operation, which is told it is hidden; it is
    // neither repainted nor has its cursor moved.
    const auto w = wykres3d::NoweDaneBiezace(*this, Sterownik->ObrazyWykresu(), ramka, widoczny);
    if (!w.Przyjeta || !widoczny) return;
    if (w.Odmaluj) Rysuj();
    KursorZRamki(ramka);
}

void TWykres3D::FiltrujMapy() {
    if (!Sterownik) return;
    // The operation returns true when the maps it filtered need a new layout.
    if (wykres3d::FiltrujMapy(*this, Sterownik->ObrazyWykresu())) PrzeliczUklad();
}

void TWykres3D::Odswiez() {
    // The layout is recomputed and repainted even when filtering changed nothing.
    FiltrujMapy();
    PrzeliczUklad();
    Rysuj();
}

QString TWykres3D::TekstKomorki(int rekord, int wiersz) const {
    // Without a controller every cell is empty.
    if (!Sterownik) return {};
    return QString::fromStdString(wykres3d::TekstKomorki(Sterownik->ObrazyWykresu(), rekord, wiersz));
}

int TWykres3D::FlagiKorektNiedomyslnych() const {
    return Sterownik ? wykres3d::FlagiKorektNiedomyslnych(Sterownik->ObrazyWykresu()) : 0;
}

void TWykres3D::UstawFokus() {
    // Focus effects are applied only when the focus actually moves to the receiver.
    if (!edtFokus || !edtFokus->isVisible() || edtFokus->hasFocus()) return;
    edtFokus->setFocus();
    wykres3d::TSkutki k = NoweSkutki();
    wykres3d::UstawFokus(*this, k);
    Zastosuj(k);
}

// --- Input ---

void TWykres3D::MouseDown(Qt::MouseButton przycisk, Qt::KeyboardModifiers, int x, int y) {
    // Any button other than left or right becomes Inny, and the modifiers are not used.
    const auto p = przycisk == Qt::LeftButton    ? wykres3d::TPrzyciskMyszy::Lewy
                   : przycisk == Qt::RightButton ? wykres3d::TPrzyciskMyszy::Prawy
                                                 : wykres3d::TPrzyciskMyszy::Inny;
    Wykonaj(
        [&](const TObrazyWykresu& o, wykres3d::TSkutki& k) { wykres3d::MouseDown(*this, o, p, x, y, k); });
}

void TWykres3D::MouseMove(Qt::KeyboardModifiers, int x, int y) {
    // Returns before taking a snapshot when neither slider is dragged, so plain hovering costs
    // nothing.
    if (!SuwakGlowny.Przeciagany && !SuwakBiegJalowy.Przeciagany) return;
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) { wykres3d::MouseMove(*this, o, x, y, k); });
}

void TWykres3D::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    // Runs even without a controller; the drag state lives on the chart.
    wykres3d::MouseUp(*this);
}

void TWykres3D::ObsluzDblClick() {}

void TWykres3D::ObsluzKlawisz(int klawisz, Qt::KeyboardModifiers modyfikatory) {
    if (!isVisible()) return;
    // Keys are refused while the receiver exists but lacks focus. When no receiver exists yet,
    // keys go through.
    if (edtFokus && !edtFokus->hasFocus()) return;
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) {
        wykres3d::ObsluzKlawisz(*this, o, KlawiszWykresu(klawisz), ModyfikatoryWykresu(modyfikatory), k);
    });
}

void TWykres3D::TimerWolny() {
    tmrWolny->setInterval(500);
    wykres3d::TSkutki k = NoweSkutki();
    bool pracujacy = false;
    if (Sterownik) {
        const TObrazyWykresu o = Sterownik->ObrazyWykresu();
        // The operation gets a null snapshot when there is no controller, and it still runs.
        pracujacy = wykres3d::TimerWolny(*this, &o, k);
    } else {
        pracujacy = wykres3d::TimerWolny(*this, nullptr, k);
    }
    // Only while the operation reports work are the helpers created, and focus is taken back from
    // the hidden text edit for the receiver. The simulator values are written only when the
    // simulator key was found at construction. The effects are applied in every case.
    if (pracujacy) {
        UtworzEdycje();
        if (redtUkryty && redtUkryty->hasFocus() && edtFokus) edtFokus->setFocus();
        if (ZurororadObecny) ZapiszWartosciSymulatora();
    }
    Zastosuj(k);
}

void TWykres3D::ZapiszWartosciSymulatora() {
    // A failure to write is of no concern to the chart.
    platform::Registry rejestr(FolderRejestru_);
    if (!rejestr.openKey(KluczSymulatora)) return;
    rejestr.writeInteger(QStringLiteral("Paliwo"), static_cast<quint32>(BitPaliwa));
    // The multiplier is written only when a controller exists.
    if (Sterownik) rejestr.writeInteger(QStringLiteral("Mnoznik"), Sterownik->ObrazNastaw()[95]);
}

// --- Editing ---

void TWykres3D::NormalizujKrzywaMnoznika(int a, int b, bool zmieniony) {
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) {
        wykres3d::NormalizujKrzywaMnoznika(*this, o, a, b, zmieniony, k);
    });
}
void TWykres3D::ZmienPunktMnoznika(int punkt, int krok) {
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) {
        wykres3d::ZmienPunktMnoznika(*this, o, punkt, krok, k);
    });
}
void TWykres3D::UstawMnoznikGlowny(int wartosc) {
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) {
        wykres3d::UstawMnoznikGlowny(*this, o, wartosc, k);
    });
}
void TWykres3D::UstawMnoznikBiegJalowy(int wartosc) {
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) {
        wykres3d::UstawMnoznikBiegJalowy(*this, o, wartosc, k);
    });
}
void TWykres3D::ZmienMnoznikBiegJalowy(int krok) {
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) {
        wykres3d::ZmienMnoznikBiegJalowy(*this, o, krok, k);
    });
}
void TWykres3D::KrzywaPoKalibracji() {
    Wykonaj(
        [&](const TObrazyWykresu& o, wykres3d::TSkutki& k) { wykres3d::KrzywaPoKalibracji(*this, o, k); });
}
// Needs no snapshot, so it runs and applies effects even without a controller; the map-clearing
// calls below do the same.
void TWykres3D::WybierzKorekte(int krzywa) {
    wykres3d::TSkutki k = NoweSkutki();
    wykres3d::WybierzKorekte(*this, krzywa, k);
    Zastosuj(k);
}
void TWykres3D::NormalizujKrzywaKorekty(int a, int b) {
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) {
        wykres3d::NormalizujKrzywaKorekty(*this, o, a, b, k);
    });
}
void TWykres3D::PrzeliczKrzyweKorekt(int krzywa) {
    // Recomputes the curves in the images only: no effects and no repaint follow.
    if (Sterownik) wykres3d::PrzeliczKrzyweKorekt(Sterownik->ObrazyWykresu(), krzywa);
}
void TWykres3D::ZmienPunktKorekty(int punkt, int krok) {
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) {
        wykres3d::ZmienPunktKorekty(*this, o, punkt, krok, k);
    });
}
void TWykres3D::KasujKorekte() {
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) { wykres3d::KasujKorekte(*this, o, k); });
}
void TWykres3D::KasujMapeBenzyny() {
    wykres3d::TSkutki k = NoweSkutki();
    wykres3d::KasujMapeBenzyny(k);
    Zastosuj(k);
}
void TWykres3D::KasujMapeGazu(bool poUstawieniu) {
    wykres3d::TSkutki k = NoweSkutki();
    wykres3d::KasujMapeGazu(poUstawieniu, k);
    Zastosuj(k);
}
void TWykres3D::WykonajUstawienie() {
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) { wykres3d::WykonajUstawienie(*this, o, k); });
}
void TWykres3D::Adaptacja() {
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) { wykres3d::Adaptacja(o, k); });
}

// --- Rpm correction grid ---

void TWykres3D::grdKorektySelectCell(int, int) {
    // The cell's column and row are not used; the operation reads the chart's own state.
    wykres3d::grdKorektySelectCell(*this);
}

void TWykres3D::grdKorektyKeyDown(int klawisz, Qt::KeyboardModifiers modyfikatory) {
    wykres3d::TZaznaczenieSiatki z;
    if (sgridKorekty) {
        // Only the first selection range is used. An empty selection leaves z at its defaults.
        const QList<QTableWidgetSelectionRange> zakresy = sgridKorekty->selectedRanges();
        if (!zakresy.isEmpty()) {
            const QTableWidgetSelectionRange& r = zakresy.front();
            const int wiersze = sgridKorekty->rowCount();
            // Column 0 is the header, so column c is record c - 1. Rows count bytes from the
            // bottom, so the top row gives the highest byte. With 17 rows, a selection of rows
            // 2..5 and columns 3..4 gives bytes 11..14 and records 2..3.
            z.PierwszyRekord = r.leftColumn() - 1;
            z.OstatniRekord = r.rightColumn() - 1;
            z.NajnizszyBajt = wiersze - 1 - r.bottomRow();
            z.NajwyzszyBajt = wiersze - 1 - r.topRow();
        }
    }
    Wykonaj([&](const TObrazyWykresu& o, wykres3d::TSkutki& k) {
        wykres3d::grdKorektyKeyDown(o, KlawiszWykresu(klawisz), ModyfikatoryWykresu(modyfikatory), z, k);
    });
}

QString TWykres3D::TekstSiatki(int kolumna, int wiersz) const {
    if (!sgridKorekty) return {};
    // Headers come from the grid's items, and data cells come from the images.
    if (kolumna == 0 || wiersz == 0) {
        // A joined run of rpm headers shows its last column's.
        const int ostatnia =
            wiersz == 0 && kolumna > 0 ? kolumna + sgridKorekty->columnSpan(0, kolumna) - 1 : kolumna;
        const QTableWidgetItem* e = sgridKorekty->item(wiersz, ostatnia);
        return e ? e->text() : QString();
    }
    const int wiersze = sgridKorekty->rowCount();
    // The same flip as in grdKorektyKeyDown: column 1 of the bottom row is record 0, byte 0.
    return TekstKomorki(kolumna - 1, wiersze - 1 - wiersz);
}

QRect TWykres3D::PoleTekstuSiatki(const QRect& prostokat, const QFont& kroj, const QString& tekst) {
    // Two pixels in from each side, one where the text needs that pixel.
    const QRect pole = prostokat.adjusted(2, 0, -2, 0);
    // For a 40 px cell the text may use 36 px; a text 37 px wide gets the 38 px field instead.
    if (QFontMetrics(kroj).horizontalAdvance(tekst) <= pole.width()) return pole;
    return prostokat.adjusted(1, 0, -1, 0);
}

QString TWykres3D::PodpowiedzSiatki(int kolumna, int wiersz) const {
    // Cells outside the grid give no tooltip.
    if (!sgridKorekty || kolumna < 0 || wiersz < 0 || kolumna >= sgridKorekty->columnCount() ||
        wiersz >= sgridKorekty->rowCount())
        return {};
    const QString tekst = TekstSiatki(kolumna, wiersz);
    const bool naglowek = kolumna == 0 || wiersz == 0;
    // The font is chosen exactly as grdKorektyDrawCell chooses it, so the fit test matches what is
    // painted.
    const int rozciagniecie = kolumna == 0 && wiersz == 0 ? SiatkaRozciagniecieNaroznika
                              : naglowek                  ? SiatkaRozciagniecieNaglowka
                                                          : SiatkaRozciagniecieKomorki;
    const QFont& kroj = NarzedziaSiatki_->Czcionka(naglowek ? SiatkaCzcionkaNaglowka : SiatkaCzcionkaKomorki,
                                                   false, rozciagniecie);
    // As the grid paints it (without its lines).
    const QRect komorka = sgridKorekty->visualRect(sgridKorekty->model()->index(wiersz, kolumna));
    const QRect pole = PoleTekstuSiatki(komorka, kroj, tekst);
    // The whole text is offered as a tooltip only when it does not fit even the wider field.
    return QFontMetrics(kroj).horizontalAdvance(tekst) > pole.width() ? tekst : QString();
}

QString TWykres3D::PodpowiedzTabeli(int x, int y, QRect* komorka) const {
    const wykres3d::TPodpowiedzTabeli p = wykres3d::PodpowiedzTabeli(*this, x, y);
    // The rectangle is filled only when asked for; it bounds where the tooltip stays up.
    if (komorka) *komorka = QRect(QPoint(p.Lewa, p.Gora), QPoint(p.Prawa, p.Dol));
    return QString::fromStdString(p.Tekst);
}

void TWykres3D::PokazPodpowiedz(QHelpEvent* e, const QString& tekst, QWidget* w, const QRect& komorka) {
    // An empty text hides any tooltip showing and leaves the event ignored.
    if (tekst.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        // Qt hides this tooltip once the cursor leaves the rectangle.
        QToolTip::showText(e->globalPos(), tekst, w, komorka);
    }
}

void TWykres3D::grdKorektyDrawCell(QPainter& p, const QRect& prostokat, int kolumna, int wiersz,
                                   bool zaznaczona) {
    // Without a grid, the row count falls back to WierszeTabeli.
    const int wiersze = sgridKorekty ? sgridKorekty->rowCount() : wykres3d::WierszeTabeli;
    const bool naglowek = kolumna == 0 || wiersz == 0;
    QString tekst;
    QColor kolor = Qt::white;
    if (naglowek) {
        tekst = TekstSiatki(kolumna, wiersz);
    } else {
        const int rekord = kolumna - 1, bajt = wiersze - 1 - wiersz;
        const auto o = Sterownik ? std::optional(Sterownik->ObrazyWykresu()) : std::nullopt;
        // The cell colour comes from KorektaObrotow at rekord * KrokRekordu + bajt, read only when
        // both indices lie below KrokRekordu. Otherwise the cell stays white.
        if (o && rekord >= 0 && rekord < wykres3d::KrokRekordu && bajt >= 0 && bajt < wykres3d::KrokRekordu)
            kolor = KolorWin(wykres3d::KolorKomorkiKorekty(
                o->KorektaObrotow[static_cast<std::size_t>(rekord * wykres3d::KrokRekordu + bajt)]));
        // The live cursor's cell takes the cursor colour over the correction colour, but only
        // while PodswietlenieKursora is 1.
        if (PodswietlenieKursora == 1 && KomorkaKursora.X == rekord && KomorkaKursora.Y == bajt)
            kolor = KolorWin(KolorKursora);
        tekst = TekstKomorki(rekord, bajt);
    }
    // Only a selected data cell of the focused grid is framed.
    const bool ramka = !naglowek && zaznaczona && sgridKorekty && sgridKorekty->hasFocus();
    const int czcionka = naglowek ? SiatkaCzcionkaNaglowka : SiatkaCzcionkaKomorki;
    const int rozciagniecie = kolumna == 0 && wiersz == 0 ? SiatkaRozciagniecieNaroznika
                              : naglowek                  ? SiatkaRozciagniecieNaglowka
                                                          : SiatkaRozciagniecieKomorki;
    const QFont& kroj = NarzedziaSiatki_->Czcionka(czcionka, false, rozciagniecie);
    // One drawing routine serves both the screen and the cached image, so a copied cell looks the
    // same as a painted one.
    const auto rysuj = [&](QPainter& q) {
        if (naglowek) {
            QLinearGradient gradient(prostokat.topLeft(), prostokat.bottomLeft());
            gradient.setColorAt(0, KolorWin(OdcienieTla[0]));
            gradient.setColorAt(1, KolorWin(OdcienieTla[1]));
            q.fillRect(prostokat, gradient);
        } else if (ramka) {
            // The framed cell is filled whole with the frame colour, then the cell colour is
            // painted over a shifted inner rectangle.
            q.fillRect(prostokat, KolorWin(0xFF00FF));
            q.fillRect(QRect(QPoint(prostokat.left() - 2, prostokat.top() + 2),
                             QPoint(prostokat.right() - 2, prostokat.bottom() - 2)),
                       kolor);
        } else {
            q.fillRect(prostokat, kolor);
        }
        q.setFont(kroj);
        q.setPen(KolorWin(naglowek ? 0x800000 : 0x000000));
        q.drawText(PoleTekstuSiatki(prostokat, kroj, tekst),
                   Qt::AlignVCenter | (kolumna == 0 ? Qt::AlignLeft : Qt::AlignRight), tekst);
    };
    // A cell covers its rectangle whole: as painted once, it is kept by what
    // its pixels depend on and copied the next times. The framed cell of the
    // focused grid reaches beyond its rectangle and is always painted.
    const QTransform& t = p.worldTransform();
    QPaintDevice* urzadzenie = p.device();
    // The cache is used only for plain integer translations at device pixel ratio 1, where copied
    // pixels line up exactly; every other case, and an empty cell, is painted directly.
    if (ramka || !urzadzenie || urzadzenie->devicePixelRatio() != 1 || t.type() > QTransform::TxTranslate ||
        t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) || prostokat.isEmpty()) {
        rysuj(p);
        return;
    }
    const int dpiX = urzadzenie->logicalDpiX(), dpiY = urzadzenie->logicalDpiY();
    // The key holds everything that can change the pixels. The font and stretch are joined into
    // one number: font 2 with stretch 90 gives 2090.
    const TKluczKomorki klucz{prostokat.size(),
                              naglowek ? OdcienieTla[0] : kolor.rgb(),
                              naglowek ? OdcienieTla[1] : 0u,
                              czcionka * 1000 + rozciagniecie,
                              kolumna == 0,
                              naglowek,
                              dpiX,
                              dpiY,
                              kroj.family(),
                              tekst};
    // On a hit, the stored image is copied in place of painting.
    if (const auto it = KomorkiSiatki_.constFind(klucz); it != KomorkiSiatki_.constEnd()) {
        p.drawImage(prostokat.topLeft(), *it);
        return;
    }
    // On a miss, the cell is painted on screen first, then once more into an image for the cache.
    rysuj(p);
    QImage obraz(prostokat.size(), QImage::Format_RGB32);
    // Texts come out in the grid's own resolution.
    obraz.setDotsPerMeterX(qRound(dpiX / 0.0254));
    obraz.setDotsPerMeterY(qRound(dpiY / 0.0254));
    // When the round trip does not return the same dpi, the cell stays painted but is not cached.
    if (obraz.logicalDpiX() != dpiX || obraz.logicalDpiY() != dpiY) return;
    {
        QPainter q(&obraz);
        q.setRenderHints(p.renderHints());
        // Shifts the painter so the cell's top-left corner lands at the image's origin.
        q.translate(-prostokat.topLeft());
        rysuj(q);
    }
    // At 1024 images the whole cache is dropped, not single entries.
    if (KomorkiSiatki_.size() >= 1024) KomorkiSiatki_.clear();
    KomorkiSiatki_.insert(klucz, obraz);
}

void TWykres3D::grdKorektyDblClick() {
    wykres3d::TSkutki k = NoweSkutki();
    wykres3d::grdKorektyDblClick(*this, k);
    Zastosuj(k);
}

// Header row and column 0 are left alone. Missing items are created as enabled and selectable but
// not editable, and existing items are touched only when their text changed. Returns true when any
// item was created or changed.
bool TWykres3D::OdswiezSiatke() {
    if (!sgridKorekty) return false;
    bool ustawiony = false;
    const int wiersze = sgridKorekty->rowCount();
    for (int kolumna = 1; kolumna < sgridKorekty->columnCount(); ++kolumna)
        for (int wiersz = 1; wiersz < wiersze; ++wiersz) {
            const QString tekst = TekstKomorki(kolumna - 1, wiersze - 1 - wiersz);
            QTableWidgetItem* e = sgridKorekty->item(wiersz, kolumna);
            if (!e) {
                e = new QTableWidgetItem(tekst);
                e->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                sgridKorekty->setItem(wiersz, kolumna, e);
                ustawiony = true;
            } else if (e->text() != tekst) {
                e->setText(tekst);
                ustawiony = true;
            }
        }
    return ustawiony;
}

// --- The page's hidden edits ---

void TWykres3D::UtworzFokus() {
    // Made once, and only when a parent exists; it lives on the parent, not on the chart.
    if (edtFokus || !parentWidget()) return;
    edtFokus = new TOdbiorcaFokusu(parentWidget());
    edtFokus->show();
}

void TWykres3D::UtworzEdycje() {
    UtworzFokus();
    // The read-only edit takes focus only by click and starts hidden.
    if (redtUkryty || !parentWidget()) return;
    redtUkryty = new QTextEdit(parentWidget());
    redtUkryty->setObjectName(QStringLiteral("redtUkryty"));
    redtUkryty->setReadOnly(true);
    redtUkryty->setFrameStyle(QFrame::NoFrame);
    redtUkryty->setFocusPolicy(Qt::ClickFocus);
    QFont f = redtUkryty->font();
    f.setPointSize(10);
    redtUkryty->setFont(f);
    redtUkryty->setTextColor(KolorWin(0xFF0000));
    redtUkryty->hide();
}

// --- Events of the widget ---

bool TWykres3D::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        // The table's corner, cut by its cell, is shown whole.
        auto* h = static_cast<QHelpEvent*>(e);
        QRect komorka;
        const QString tekst = PodpowiedzTabeli(h->pos().x(), h->pos().y(), &komorka);
        // The event counts as handled even when there is no text.
        PokazPodpowiedz(h, tekst, this, komorka);
        return true;
    }
    return QWidget::event(e);
}

void TWykres3D::paintEvent(QPaintEvent* e) {
    // Only the exposed region is repainted.
    Odmaluj(e->region());
}

void TWykres3D::resizeEvent(QResizeEvent*) {
    // A new size needs a new layout; the paint sees the size change and makes it.
    Rysuj();
}

void TWykres3D::moveEvent(QMoveEvent* e) {
    // The correction grid lives beside the chart on the parent: it moves along.
    if (sgridKorekty) sgridKorekty->move(sgridKorekty->pos() + e->pos() - e->oldPos());
}

void TWykres3D::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    try {
        // Exceptions from the press are dropped, so they do not escape into Qt's event loop.
        MouseDown(e->button(), e->modifiers(), p.x(), p.y());
    } catch (...) {
    }
}

void TWykres3D::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    try {
        MouseMove(e->modifiers(), p.x(), p.y());
    } catch (...) {
    }
}

void TWykres3D::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Unlike press and move, the release has no exception guard.
    MouseUp(e->button(), e->modifiers(), p.x(), p.y());
}

void TWykres3D::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click is a press like any other.
    mousePressEvent(e);
    ObsluzDblClick();
}
