/*
 * Draws and drives an owner-drawn vertical slider. A background image holding the face, bevel,
 * scale and track is built for one size and enabled state and then copied on each paint, with the
 * knob and the value text drawn over it. A press on the knob starts a drag, moves turn the
 * pointer's y into a value through GeometriaSuwaka, and arrow keys handed in by the owner step the
 * value; each such change calls OnZmiana. Focus is held by a 1 x 1 widget on the parent, created
 * with the first background, and its focus events repaint the slider so the knob shows whether it
 * has focus.
 */
#include "TSuwak.h"

#include "FormatLiczb.h"
#include "KolorWin.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Turns a colour kept as an integer into a QColor through KolorWin.
QColor Kolor(unsigned k) {
    return KolorWin(k);
}

// Packs a QColor back into an integer: red in the low byte, green in the next, blue above it, the
// layout Odcien shifts through.
unsigned BgrZ(const QColor& c) {
    return static_cast<unsigned>(c.red()) | (static_cast<unsigned>(c.green()) << 8) |
           (static_cast<unsigned>(c.blue()) << 16);
}

constexpr unsigned Szary = 0x808080;
constexpr unsigned Granat = 0x800000;
constexpr unsigned Fiolet = 0x800080;
constexpr unsigned Pomarancz = 0xA0FF;

} // namespace

TSuwak::TSuwak(QWidget* rodzic) : QWidget(rodzic) {
    setObjectName(QStringLiteral("Suwak"));
    setFixedWidth(74);
    setMouseTracking(false);
    // The face is the application's button colour, and the bevel shades are that colour moved by
    // +10 and -10 on each channel; a button colour of 0xF0F0F0 gives 0xFAFAFA and 0xE6E6E6.
    KolorTla = BgrZ(QApplication::palette().color(QPalette::Button));
    KolorJasny = Odcien(KolorTla, 10);
    KolorCiemny = Odcien(KolorTla, -10);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
}

TSuwak::~TSuwak() {
    // The handler is dropped first, so nothing reaches the owner while the slider is torn down.
    OnZmiana = nullptr;
    if (edtFokus) {
        // The holder is a child of the parent, not of the slider, so it is deleted here. Removing
        // the filter first keeps the focus events of that deletion away from a slider being
        // destroyed. If the parent went first, the QPointer is already null.
        edtFokus->removeEventFilter(this);
        delete edtFokus.data();
    }
}

unsigned TSuwak::Odcien(unsigned kolor, int przesuniecie) {
    // Each channel is shifted out, moved and clamped on its own, so it never carries into its
    // neighbour: 0x0000F0FF with +10 gives 0x000AFAFF, because red stays at 0xFF.
    auto kanal = [&](int przes) {
        const int v = static_cast<int>((kolor >> przes) & 0xFF) + przesuniecie;
        return static_cast<unsigned>(std::clamp(v, 0, 255)) << przes;
    };
    return kanal(0) | kanal(8) | kanal(16);
}

QString TSuwak::TekstWartosci(int wartosc) {
    return u' ' + FormatFloat(u"0.0", wartosc * 0.1) + u' ';
}

void TSuwak::Przelicz() {
    // Caches the track's bottom and length for the current height, and the horizontal centre.
    // Every handler calls it first, because the size may have changed since the last paint.
    const auto tor = GeometriaSuwaka::Tor(height());
    SrodekX = width() / 2;
    DolToru = tor.Dol;
    DlugoscToru = tor.Dlugosc;
}

void TSuwak::UstawWartosc(int wartosc) {
    // With the defaults, 80 becomes 50; the handler then sees the clamped value.
    Wartosc = std::clamp(wartosc, Minimum, Maksimum);
    WywolajOnZmiana();
    update();
}

void TSuwak::UstawWartoscCicho(int wartosc) {
    Wartosc = std::clamp(wartosc, Minimum, Maksimum);
    update();
}

void TSuwak::SetEnabled(bool wlaczony) {
    Wlaczony = wlaczony;
    // The background holds the track's fill, which differs when disabled, so it is rebuilt at
    // once.
    RysujTlo();
    update();
}

void TSuwak::WywolajOnZmiana() {
    if (OnZmiana) OnZmiana(this);
}

bool TSuwak::FokusEdycji() const {
    return edtFokus && edtFokus->hasFocus();
}

void TSuwak::UstawFokus() {
    // Returns early when the holder is missing, hidden or already focused, or when the slider is
    // disabled, so repeated calls cost nothing.
    if (!edtFokus || !edtFokus->isVisible() || !Wlaczony || edtFokus->hasFocus()) return;
    edtFokus->setFocus(Qt::OtherFocusReason);
    update();
}

bool TSuwak::ObsluzKlawisz(int klawisz) {
    if (!isVisible() || !Wlaczony || !edtFokus) return false;
    // Any key moves the focus to the holder first, even a key that is then refused. Only Up and
    // Down change the value, and the change is painted before the handler runs.
    if (!edtFokus->hasFocus()) UstawFokus();
    using GeometriaSuwaka::TKlawisz;
    const TKlawisz k = klawisz == Qt::Key_Up     ? TKlawisz::Gora
                       : klawisz == Qt::Key_Down ? TKlawisz::Dol
                                                 : TKlawisz::Inny;
    if (k == TKlawisz::Inny) return false;
    Wartosc = GeometriaSuwaka::PoKlawiszu(Wartosc, k, Minimum, Maksimum);
    update();
    WywolajOnZmiana();
    return true;
}

void TSuwak::ObsluzMouseDown(int x, int y) {
    if (!Wlaczony) return;
    UstawFokus();
    Przelicz();
    // The knob's position is computed from the value here instead of being taken from the last
    // paint, which may be stale. A press off the knob takes focus but neither moves the value nor
    // starts a drag.
    PozycjaGalkiY = GeometriaSuwaka::PozycjaGalki(Wartosc, {DolToru, DlugoscToru}, Minimum, Maksimum);
    if (GeometriaSuwaka::TrafiaGalke(x, y, SrodekX, PozycjaGalkiY)) Przeciaganie = true;
}

void TSuwak::ObsluzMouseMove(int, int y) {
    // Without mouse tracking, moves arrive only while a button is held.
    if (!Wlaczony || !Przeciaganie) return;
    Przelicz();
    const auto w = GeometriaSuwaka::WartoscZPolozenia(y, {DolToru, DlugoscToru}, Minimum, Maksimum);
    // A position for which GeometriaSuwaka gives no value is ignored, and the value is kept.
    if (!w) return;
    Wartosc = *w;
    update();
    WywolajOnZmiana();
}

void TSuwak::ObsluzMouseUp() {
    Przeciaganie = false;
}

void TSuwak::edtFokusExit() {
    update();
}

void TSuwak::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    ObsluzMouseDown(p.x(), p.y());
}

void TSuwak::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    ObsluzMouseMove(p.x(), p.y());
}

void TSuwak::mouseReleaseEvent(QMouseEvent*) {
    ObsluzMouseUp();
}

bool TSuwak::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    // Both focus changes of the holder repaint, because the knob's centre colour follows
    // FokusEdycji. The event still goes on to the base filter.
    if (obiekt == edtFokus && (zdarzenie->type() == QEvent::FocusOut || zdarzenie->type() == QEvent::FocusIn))
        zdarzenie->type() == QEvent::FocusOut ? edtFokusExit() : update();
    return QWidget::eventFilter(obiekt, zdarzenie);
}

void TSuwak::RysujTlo() {
    Przelicz();
    const int w = std::max(1, width()), h = std::max(1, height());
    const int cx = SrodekX;
    bmpTlo = QImage(w, h, QImage::Format_RGB32);
    bmpTlo.fill(Qt::white);
    // Records the state the image was built for, so Rysuj can tell when the image is stale.
    TloWlaczone_ = Wlaczony;
    {
        QPainter p(&bmpTlo);
        p.setPen(QPen(Kolor(Szary), 1));
        p.setBrush(Kolor(KolorTla));
        p.drawRoundedRect(QRect(QPoint(cx - 33, 4), QPoint(cx + 33, h - 4)), 2.5, 2.5);
        p.setPen(QPen(Kolor(KolorJasny), 3));
        p.drawLine(cx - 31, 6, cx + 30, 6);
        p.drawLine(cx - 31, 6, cx - 31, h - 7);
        p.setPen(QPen(Kolor(KolorCiemny), 3));
        p.drawLine(cx - 30, h - 7, cx + 30, h - 7);
        p.drawLine(cx + 30, 6, cx + 30, h - 7);
        QFont f = font();
        f.setPointSize(8);
        p.setFont(f);
        // One tick for every 10 units, labelled in whole tenths. With -50..50 there are 10
        // intervals, so 11 ticks labelled -5..5 run from DolToru up to DolToru - DlugoscToru. A
        // range narrower than 10 gives a single tick at the bottom.
        const int dzialki = (Maksimum - Minimum) / 10;
        for (int i = 0; i <= dzialki; ++i) {
            const int y = DolToru - (dzialki > 0 ? DlugoscToru * i / dzialki : 0);
            p.setPen(QPen(Kolor(Granat), 1));
            p.drawLine(cx - 15, y, cx + 15, y);
            p.setPen(Qt::black);
            const QString t = QString::number(Minimum / 10 + i);
            p.drawText(QPoint(cx - 27, y - 7 + p.fontMetrics().ascent()), t);
            p.drawText(QPoint(cx + 20, y - 7 + p.fontMetrics().ascent()), t);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Kolor(Wlaczony ? Szary : KolorTla));
        p.drawRect(QRect(QPoint(cx - 3, DolToru - DlugoscToru), QPoint(cx + 3, DolToru + 1)));
    }
    // The focus holder is made here once a parent exists. At x = -1 it sits outside the parent's
    // area yet can still take keyboard focus.
    if (!edtFokus && parentWidget()) {
        auto* e = new QWidget(parentWidget());
        e->setObjectName(QStringLiteral("edtFokus"));
        e->setFocusPolicy(Qt::StrongFocus);
        e->setGeometry(-1, 0, 1, 1);
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
        e->installEventFilter(this);
        e->show();
        edtFokus = e;
    }
}

void TSuwak::Rysuj(QPainter& p) {
    Przelicz();
    // Rebuilds when the size or enabled state differs from what the image was built for, or while
    // the focus holder is still missing, which retries its creation.
    if (bmpTlo.size() != size() || TloWlaczone_ != Wlaczony || !edtFokus) RysujTlo();
    p.drawImage(0, 0, bmpTlo);
    const int cx = SrodekX;
    const int y = GeometriaSuwaka::PozycjaGalki(Wartosc, {DolToru, DlugoscToru}, Minimum, Maksimum);
    PozycjaGalkiY = y;
    p.setPen(QPen(Wlaczony ? QColor(Qt::black) : Kolor(Szary), 1));
    p.setBrush(Wlaczony ? QColor(Qt::white) : Kolor(KolorTla));
    p.drawRoundedRect(QRect(QPoint(cx - 14, y - 7), QPoint(cx + 14, y + 7)), 2.5, 2.5);

    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const QString tekst = TekstWartosci(Wartosc);
    const QFontMetrics fm(f);
    // The value text sits 10 pixels below the track, centred on it, and its box is filled with the
    // face colour before the text is drawn.
    const QRect r(cx - fm.horizontalAdvance(tekst) / 2, DolToru + 10, fm.horizontalAdvance(tekst),
                  fm.height());
    p.fillRect(r, Kolor(KolorTla));
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, tekst);

    // The bevel and the centre are drawn only when enabled. The centre takes one colour while the
    // holder has focus and another otherwise.
    if (Wlaczony) {
        p.setPen(QPen(Kolor(KolorJasny), 2));
        p.drawLine(cx - 8, y - 5, cx + 8, y - 5);
        p.setPen(QPen(Kolor(KolorCiemny), 2));
        p.drawLine(cx - 8, y + 5, cx + 8, y + 5);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Kolor(FokusEdycji() ? Pomarancz : Fiolet));
        p.drawRect(QRect(QPoint(cx - 8, y - 3), QPoint(cx + 8, y + 3)));
    }
}

// Goes through the same Rysuj as painting, so it can also rebuild the background and create the
// focus holder.
QImage TSuwak::Obraz() {
    QImage obraz(size(), QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    Rysuj(p);
    return obraz;
}

void TSuwak::paintEvent(QPaintEvent*) {
    if (!isVisible()) return;
    QPainter p(this);
    Rysuj(p);
}
