/*
 * Builds the trace-settings dialog and keeps its controls and the owner in step. Wypelnij loads a
 * name and TStylWykresu into the controls, Styl reads them back, and every user change to
 * position, gain, visibility or colour goes through Zglos to OnZmiana. The colour lives only in
 * Kolor_, packed as 0x00BBGGRR, and PokazKolor paints it onto pnlKolor. The colour picker and the
 * defaults action are callbacks the owner or tests can replace.
 */
#include "TFrmUstawieniaWykresu.h"

#include "KolorWin.h"
#include "TPanelKlik.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

template <typename T> T* Nazwany(T* w, const char* nazwa, int tag = 0) {
    w->setObjectName(QLatin1String(nazwa));
    if (tag) w->setProperty("tag", tag);
    return w;
}

// Red goes in the low byte and alpha is dropped; example: red 255, green 128, blue 0 gives
// 0x0080FF.
unsigned ZKoloru(const QColor& c) {
    return static_cast<unsigned>(c.red()) | static_cast<unsigned>(c.green()) << 8 |
           static_cast<unsigned>(c.blue()) << 16;
}

} // namespace

TFrmUstawieniaWykresu::TFrmUstawieniaWykresu(QWidget* wlasciciel)
    : TOknoPomocnicze(wlasciciel, QStringLiteral("FrmUstawieniaWykresu"), 302, 169, true) {
    setProperty("tag", 26);
    setMinimumSize(302, 169);
    auto* uklad = new QVBoxLayout(this);
    edtNazwa = Nazwany(new QLineEdit(this), "edtNazwa");
    edtNazwa->setReadOnly(true);
    uklad->addWidget(edtNazwa);

    auto* siatka = new QGridLayout;
    lblPozycja = Nazwany(new QLabel(this), "lblPozycja", 195);
    spnPozycja = Nazwany(new QSpinBox(this), "spnPozycja");
    // QSpinBox clamps values outside its range, so Wypelnij with PozycjaY 0 shows 1 and Styl then
    // returns 1.
    spnPozycja->setRange(1, 100);
    lblWzmocnienie = Nazwany(new QLabel(this), "lblWzmocnienie", 196);
    spnWzmocnienie = Nazwany(new QSpinBox(this), "spnWzmocnienie");
    spnWzmocnienie->setRange(1, 50);
    lblKolor = Nazwany(new QLabel(this), "lblKolor", 197);
    pnlKolor = Nazwany(new TPanelKlik(this), "pnlKolor");
    pnlKolor->setFrameShape(QFrame::Panel);
    pnlKolor->setFrameShadow(QFrame::Sunken);
    pnlKolor->setMinimumSize(60, 20);
    pnlKolor->setCursor(Qt::PointingHandCursor);
    chkWidoczny = Nazwany(new QCheckBox(this), "chkWidoczny", 198);
    siatka->addWidget(lblPozycja, 0, 0);
    siatka->addWidget(spnPozycja, 0, 1);
    siatka->addWidget(lblWzmocnienie, 1, 0);
    siatka->addWidget(spnWzmocnienie, 1, 1);
    siatka->addWidget(lblKolor, 2, 0);
    siatka->addWidget(pnlKolor, 2, 1);
    siatka->addWidget(chkWidoczny, 3, 0, 1, 2);
    uklad->addLayout(siatka);

    auto* przyciski = new QHBoxLayout;
    btnDomyslne = Nazwany(new QPushButton(this), "btnDomyslne", 194);
    btnOK = Nazwany(new QPushButton(this), "btnOK", 204);
    btnDomyslne->setAutoDefault(false);
    btnOK->setAutoDefault(false);
    przyciski->addWidget(btnDomyslne);
    przyciski->addStretch();
    przyciski->addWidget(btnOK);
    uklad->addLayout(przyciski);

    // QColorDialog returns an invalid colour on cancel, which becomes nothing here.
    WybierzKolor = [this](const QColor& poczatkowy) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(poczatkowy, this);
        if (!c.isValid()) return std::nullopt;
        return c;
    };
    connect(spnPozycja, &QSpinBox::valueChanged, this, [this](int v) { Zglos(Pozycja, v); });
    connect(spnWzmocnienie, &QSpinBox::valueChanged, this, [this](int v) { Zglos(Wzmocnienie, v); });
    connect(chkWidoczny, &QCheckBox::toggled, this, [this](bool v) { Zglos(Widocznosc, v ? 1 : 0); });
    pnlKolor->OnKlik = [this] { pnlKolorClick(); };
    connect(btnDomyslne, &QPushButton::clicked, this, [this] {
        if (OnDomyslne) OnDomyslne();
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::close);
    // Paints the starting colour 0 until Wypelnij sets one.
    PokazKolor();
}

void TFrmUstawieniaWykresu::Wypelnij(const QString& nazwa, const TStylWykresu& styl) {
    // The setters below raise valueChanged and toggled at once; with this flag set Zglos drops
    // them, so filling never reports a change. The flag must be cleared only after the last
    // setter.
    Wypelnianie_ = true;
    edtNazwa->setText(nazwa);
    spnPozycja->setValue(styl.PozycjaY);
    spnWzmocnienie->setValue(styl.Wzmocnienie);
    chkWidoczny->setChecked(styl.Widoczny);
    // Only the low 24 bits are kept; example: 0x01FF0000 becomes 0xFF0000.
    Kolor_ = styl.Kolor & 0xFFFFFF;
    PokazKolor();
    Wypelnianie_ = false;
}

TStylWykresu TFrmUstawieniaWykresu::Styl() const {
    // Values go in the order gain, colour, position, visible, which TStylWykresu's braced
    // initialiser must accept.
    return {spnWzmocnienie->value(), Kolor_, spnPozycja->value(), chkWidoczny->isChecked()};
}

void TFrmUstawieniaWykresu::Zglos(int rodzaj, int wartosc) {
    if (Wypelnianie_ || !OnZmiana) return;
    OnZmiana(rodzaj, wartosc);
}

void TFrmUstawieniaWykresu::pnlKolorClick() {
    if (!WybierzKolor) return;
    const std::optional<QColor> c = WybierzKolor(KolorWin(Kolor_));
    if (!c || !c->isValid()) return;
    Kolor_ = ZKoloru(*c);
    PokazKolor();
    // Reported as kind 3 with the packed value; it is at most 0xFFFFFF, so the int cast keeps it
    // unchanged.
    Zglos(Kolor, static_cast<int>(Kolor_));
}

void TFrmUstawieniaWykresu::PokazKolor() {
    UstawTlo(pnlKolor, Kolor_);
}

void TFrmUstawieniaWykresu::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}
