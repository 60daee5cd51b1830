/*
 * Live-value cells. TSiatkaKomorek places a row of widgets in percentage columns. TKontrolkaPB
 * puts its legend, name and value labels, or only the name and value, into one such grid.
 * TKontrolkaCW puts two TKontrolkaPB into a two-column grid beside a strip holding a check box.
 * The cells are made without a parent; the grids adopt them, and TKontrolkaPB detaches and
 * re-adopts them when its layout changes. Mouse events on the name and legend reach
 * TKontrolkaPB::eventFilter, which sets cursors and emits the click signals.
 */
#include "TKontrolkaPB.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

TSiatkaKomorek::TSiatkaKomorek(QWidget* rodzic) : QWidget(rodzic) {}

// The grid adopts and shows every cell it is given, then places them at once.
void TSiatkaKomorek::UstawKolumny(const std::vector<int>& procenty, const std::vector<QWidget*>& komorki) {
    Kolumny_ = procenty;
    Komorki_ = komorki;
    for (QWidget* k : Komorki_) {
        k->setParent(this);
        k->show();
    }
    Rozmiesc();
}

void TSiatkaKomorek::resizeEvent(QResizeEvent*) {
    Rozmiesc();
}

// Cells are placed by hand rather than by a layout, so their sizes are right the
// moment the columns or the control change: the font fitting measures them at once.
void TSiatkaKomorek::Rozmiesc() {
    int suma = 0;
    for (int p : Kolumny_)
        suma += p;
    // An empty or zero-sum column list leaves the cells where they are.
    if (suma <= 0) return;
    const int szer = width();
    int x = 0;
    for (std::size_t i = 0; i < Komorki_.size() && i < Kolumny_.size(); ++i) {
        // The last cell takes the remainder, so rounding never leaves a gap. With a width of 101
        // and columns {58, 42}, the first cell gets 58 and the last gets 43.
        const int w = (i + 1 == Komorki_.size()) ? szer - x : szer * Kolumny_[i] / suma;
        Komorki_[i]->setGeometry(x, 0, std::max(0, w), height());
        x += w;
    }
}

namespace {

// The legend cell is painted by its user; without one it stays blank.
class TLegenda : public QWidget {
public:
    using QWidget::QWidget;
};

} // namespace

TKontrolkaPB::TKontrolkaPB(QWidget* rodzic) : QFrame(rodzic) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setContentsMargins(0, 0, 0, 0);

    grdpnlKomorki = new TSiatkaKomorek(this);
    grdpnlKomorki->setAutoFillBackground(true);

    // Mouse tracking lets moves without a pressed button reach eventFilter for the cursor changes.
    pbxLegenda = new TLegenda(nullptr);
    pbxLegenda->setObjectName(QStringLiteral("pbxLegenda"));
    pbxLegenda->setContentsMargins(1, 1, 1, 1);
    pbxLegenda->setMouseTracking(true);
    pbxLegenda->installEventFilter(this);

    pnlNazwa = new QLabel(nullptr);
    pnlNazwa->setObjectName(QStringLiteral("pnlNazwa"));
    QFont f = pnlNazwa->font();
    f.setPointSize(9);
    pnlNazwa->setFont(f);
    pnlNazwa->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlNazwa->setContentsMargins(3, 0, 0, 0);
    pnlNazwa->setAutoFillBackground(true);
    pnlNazwa->setMouseTracking(true);
    pnlNazwa->installEventFilter(this);

    pnlWartosc = new QLabel(nullptr);
    pnlWartosc->setObjectName(QStringLiteral("pnlWartosc"));
    f.setBold(true);
    pnlWartosc->setFont(f);
    pnlWartosc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnlWartosc->setContentsMargins(0, 0, 2, 0);
    pnlWartosc->setAutoFillBackground(true);

    // A one-pixel image serves as the device against which UstawRozmiarCzcionki measures the
    // name's width.
    bmpPomiar = QImage(1, 1, QImage::Format_RGB32);
    // The cells get their parent from UstawUklad; the plain layout is the start.
    UstawUklad(false);
}

TKontrolkaPB::~TKontrolkaPB() {
    // A detached cell has no parent to delete it.
    for (QWidget* w : {pbxLegenda, static_cast<QWidget*>(pnlNazwa), static_cast<QWidget*>(pnlWartosc)})
        if (w && !w->parent()) delete w;
}

void TKontrolkaPB::UstawNazwe(const QString& tekst) {
    if (pnlNazwa->text() == tekst) return;
    pnlNazwa->setText(tekst);
    ++LiczbaZmian_;
}

void TKontrolkaPB::UstawWartosc(const QString& tekst) {
    // Called for every live frame: an unchanged value costs one comparison.
    if (pnlWartosc->text() == tekst) return;
    pnlWartosc->setText(tekst);
    ++LiczbaZmian_;
}

void TKontrolkaPB::UstawPodpowiedz(const QString& tekst) {
    pnlNazwa->setToolTip(tekst);
}

void TKontrolkaPB::UstawRozmiarCzcionki(int rozmiar) {
    // Both labels get the same size, at least 1 point.
    if (rozmiar < 1) rozmiar = 1;
    QFont fn = pnlNazwa->font();
    fn.setPointSize(rozmiar);
    pnlNazwa->setFont(fn);
    QFont fw = pnlWartosc->font();
    fw.setPointSize(rozmiar);
    pnlWartosc->setFont(fw);
    // The name's width is measured only here, so SzerokoscNazwy matches the text the name had at
    // this call.
    SzerokoscNazwy = QFontMetrics(fn, &bmpPomiar).horizontalAdvance(pnlNazwa->text());
}

void TKontrolkaPB::UstawUklad(bool zLegenda) {
    // All three cells are detached first, so a cell the new layout leaves out does not stay inside
    // the grid.
    pbxLegenda->setParent(nullptr);
    pnlNazwa->setParent(nullptr);
    pnlWartosc->setParent(nullptr);
    UkladZLegenda = zLegenda;
    if (zLegenda)
        grdpnlKomorki->UstawKolumny({ProcentLegendy, ProcentNazwy, ProcentWartosci},
                                    {pbxLegenda, pnlNazwa, pnlWartosc});
    else
        grdpnlKomorki->UstawKolumny({58, 42}, {pnlNazwa, pnlWartosc});
    Synchronizuj();
}

void TKontrolkaPB::Synchronizuj() {
    // Sizes the grid to the control, then places the cells at once rather than waiting for a
    // resize event.
    grdpnlKomorki->setGeometry(rect());
    grdpnlKomorki->Rozmiesc();
}

void TKontrolkaPB::UstawWylaczony(bool wylaczony) {
    QFont f = pnlNazwa->font();
    // Exactly bold and struck out, or exactly plain: styles set by others go too.
    f.setBold(wylaczony);
    f.setStrikeOut(wylaczony);
    f.setItalic(false);
    f.setUnderline(false);
    pnlNazwa->setFont(f);
    QPalette p = pnlNazwa->palette();
    p.setColor(QPalette::WindowText, wylaczony ? QColor(255, 0, 0) : QColor(0, 0, 0));
    pnlNazwa->setPalette(p);
}

bool TKontrolkaPB::CzyNadNazwa(int w, int h) const {
    // w and h are compared with the name cell's size, so they must be given in that cell's own
    // coordinates.
    return w < pnlNazwa->width() && h < pnlNazwa->height();
}

bool TKontrolkaPB::CzyNadWartoscia(int w, int h) const {
    return w < pnlWartosc->width() && h < pnlWartosc->height();
}

bool TKontrolkaPB::CzyWObszarzeLegendy(int x) const {
    // The legend is taken as what remains of the grid after the name and value cells, less 2: a
    // grid of 200 with cells of 108 and 68 gives x < 22.
    return x < grdpnlKomorki->width() - pnlNazwa->width() - pnlWartosc->width() - 2;
}

void TKontrolkaPB::pbxLegendaMouseMove(int x) {
    // The pointing hand shows over the legend's leftmost square, where x is below its height.
    pbxLegenda->setCursor(x < pbxLegenda->height() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TKontrolkaPB::pnlNazwaMouseMove(int x) {
    if (!Klikalna) return;
    // Only a clickable control changes the name's cursor, and only over the measured width of the
    // text.
    pnlNazwa->setCursor(x < SzerokoscNazwy ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool TKontrolkaPB::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (zdarzenie->type() == QEvent::MouseMove) {
        const int x = static_cast<QMouseEvent*>(zdarzenie)->position().toPoint().x();
        if (obiekt == pbxLegenda) pbxLegendaMouseMove(x);
        if (obiekt == pnlNazwa) pnlNazwaMouseMove(x);
    } else if (obiekt == pnlNazwa && zdarzenie->type() == QEvent::MouseButtonDblClick) {
        emit NazwaDwuklik(this);
    } else if (obiekt == pnlNazwa && zdarzenie->type() == QEvent::MouseButtonRelease) {
        emit NazwaKlik(this);
    }
    // The event is not consumed and still reaches the cell.
    return QFrame::eventFilter(obiekt, zdarzenie);
}

void TKontrolkaPB::resizeEvent(QResizeEvent*) {
    Synchronizuj();
}

TKontrolkaCW::TKontrolkaCW(QWidget* rodzic) : QFrame(rodzic) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);

    pnlZnacznik = new QFrame(this);
    pnlZnacznik->setObjectName(QStringLiteral("pnlZnacznik"));
    pnlZnacznik->setFixedWidth(16);
    QFont fz = pnlZnacznik->font();
    fz.setBold(true);
    pnlZnacznik->setFont(fz);
    QPalette pz = pnlZnacznik->palette();
    pz.setColor(QPalette::WindowText, QColor(255, 0, 0));
    pnlZnacznik->setPalette(pz);

    chbxAktywny = new QCheckBox(pnlZnacznik);
    chbxAktywny->setObjectName(QStringLiteral("chbxAktywny"));
    // The check box starts checked.
    chbxAktywny->setChecked(true);
    chbxAktywny->setCursor(Qt::PointingHandCursor);

    grdpnlKomorki = new TSiatkaKomorek(this);
    pbBenzyna = new TKontrolkaPB(nullptr);
    pbBenzyna->setObjectName(QStringLiteral("pbBenzyna"));
    pbGaz = new TKontrolkaPB(nullptr);
    pbGaz->setObjectName(QStringLiteral("pbGaz"));
    pbGaz->setContentsMargins(5, 0, 0, 0);
    pbGaz->Klikalna = true;
    // Petrol takes 49% and gas 51%; only the gas cell is clickable and set in by 5 pixels.
    grdpnlKomorki->UstawKolumny({49, 51}, {pbBenzyna, pbGaz});
    Rozmiesc();
}

TKontrolkaCW::~TKontrolkaCW() = default;

void TKontrolkaCW::UstawZaznaczenie(bool zaznaczony) {
    chbxAktywny->setChecked(zaznaczony);
}

void TKontrolkaCW::UstawWylaczony(bool wylaczony) {
    // Disabling hides the check box and marks the gas cell's name as disabled.
    Wylaczony = wylaczony;
    chbxAktywny->setVisible(!wylaczony);
    pbGaz->UstawWylaczony(wylaczony);
}

void TKontrolkaCW::UstawPodpowiedz(const QString& tekst) {
    chbxAktywny->setToolTip(tekst);
}

void TKontrolkaCW::UstawRozmiarZnacznika(int rozmiar) {
    QFont f = pnlZnacznik->font();
    f.setPointSize(std::max(1, rozmiar));
    pnlZnacznik->setFont(f);
}

void TKontrolkaCW::resizeEvent(QResizeEvent*) {
    Rozmiesc();
}

void TKontrolkaCW::showEvent(QShowEvent*) {
    // Lays out again on showing, because the strip's visibility may have changed while the control
    // was hidden.
    Rozmiesc();
}

// The marker strip keeps its 16 pixels at the right (8 free on its left, 3 on its
// right) while it is shown; the two cells share the rest.
void TKontrolkaCW::Rozmiesc() {
    int prawa = width();
    if (!pnlZnacznik->isHidden()) {
        // Example: width 200 puts the strip at 181 to 197 and leaves the grid 173 pixels.
        pnlZnacznik->setGeometry(prawa - 3 - 16, 0, 16, height());
        chbxAktywny->setGeometry(0, 0, 16, height());
        prawa -= 3 + 16 + 8;
    }
    grdpnlKomorki->setGeometry(0, 0, std::max(0, prawa), height());
    grdpnlKomorki->Rozmiesc();
    // Each pair of cells is brought to the size the grid has just given it.
    pbBenzyna->Synchronizuj();
    pbGaz->Synchronizuj();
}
