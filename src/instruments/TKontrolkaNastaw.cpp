/*
 * The editor for one controller setting: a caption on the left, then either a drop-down list of
 * options or a read-only value with a pair of horizontal arrows, and optionally a "..." button at
 * the right edge. Arrow clicks, arrow keys in the value, a list choice, the "..." button and focus
 * entering an editor all pass through Zwieksz, Zmniejsz, Ustaw, btnSzczegolyClick or EdytorEnter.
 * These fill the one shared Zdarzenie record and pass it to OnZmiana through WyslijZdarzenie.
 * UstawRodzaj picks the editor and stamps the record's identity. Rozmiesc places every child by
 * hand, working in from the right edge.
 */
#include "TKontrolkaNastaw.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

// Drops each '&' that has a character after it and keeps that character, so "&&" gives "&" and
// "&Save" gives "Save"; a lone '&' at the very end is kept, because nothing follows it.
QString TekstPodpisu(const QString& podpis) {
    QString wynik;
    wynik.reserve(podpis.size());
    for (qsizetype i = 0; i < podpis.size(); ++i) {
        // Trace for "&&x": at i=0 the '&' is skipped and i becomes 1, so the second '&' is
        // appended; at i=2 'x' is appended, giving "&x".
        if (podpis[i] == QLatin1Char('&') && i + 1 < podpis.size()) ++i;
        wynik += podpis[i];
    }
    return wynik;
}

// Both buttons auto-repeat, so holding one down gives repeated clicks and one Zmiana per click:
// false from the left arrow, true from the right.
TStrzalkiPoziome::TStrzalkiPoziome(QWidget* rodzic) : QWidget(rodzic) {
    Lewa_ = new QToolButton(this);
    Lewa_->setObjectName(QStringLiteral("btnWDol"));
    Lewa_->setArrowType(Qt::LeftArrow);
    Lewa_->setAutoRepeat(true);
    Prawa_ = new QToolButton(this);
    Prawa_->setObjectName(QStringLiteral("btnWGore"));
    Prawa_->setArrowType(Qt::RightArrow);
    Prawa_->setAutoRepeat(true);
    connect(Lewa_, &QToolButton::clicked, this, [this] { emit Zmiana(false); });
    connect(Prawa_, &QToolButton::clicked, this, [this] { emit Zmiana(true); });
}

void TStrzalkiPoziome::resizeEvent(QResizeEvent*) {
    // The right button takes the odd pixel: a width of 21 gives 10 pixels on the left and 11 on
    // the right.
    const int pol = width() / 2;
    Lewa_->setGeometry(0, 0, pol, height());
    Prawa_->setGeometry(pol, 0, width() - pol, height());
}

TKontrolkaNastaw::TKontrolkaNastaw(QWidget* rodzic) : QFrame(rodzic) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setCursor(Qt::WhatsThisCursor);
    resize(270, 24);

    lblNazwa = new QLabel(this);
    lblNazwa->setObjectName(QStringLiteral("lblNazwa"));
    lblNazwa->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Clicks and the help cursor belong to the control, not to its caption.
    lblNazwa->setAttribute(Qt::WA_TransparentForMouseEvents);

    pnlEdytor = new QWidget(this);
    pnlEdytor->setObjectName(QStringLiteral("pnlEdytor"));
    pnlStrzalki = new QWidget(this);
    pnlStrzalki->setObjectName(QStringLiteral("pnlStrzalki"));
    pnlSzczegoly = new QWidget(this);
    pnlSzczegoly->setObjectName(QStringLiteral("pnlSzczegoly"));

    // The button never takes the focus, so a click on it leaves the focus, and any FocusIn, with
    // the editors.
    btnSzczegoly = new QPushButton(QStringLiteral("..."), pnlSzczegoly);
    btnSzczegoly->setObjectName(QStringLiteral("btnSzczegoly"));
    btnSzczegoly->setCursor(Qt::PointingHandCursor);
    btnSzczegoly->setFocusPolicy(Qt::NoFocus);
    connect(btnSzczegoly, &QPushButton::clicked, this, [this] { btnSzczegolyClick(); });

    // The editors are made with the font they show: set on an empty panel, it
    // costs nothing, while a font change on a made combo box measures it anew
    // (most of the start's time for the settings page's few hundred controls).
    QFont pogrubiona = font();
    pogrubiona.setBold(true);
    pogrubiona.setPointSize(7);
    pnlEdytor->setFont(pogrubiona);

    cbxWartosc = new QComboBox(pnlEdytor);
    cbxWartosc->setObjectName(QStringLiteral("cbxWartosc"));
    cbxWartosc->setMaxVisibleItems(50);
    // The list's focus-in events reach eventFilter, which turns them into follow-up events.
    cbxWartosc->installEventFilter(this);
    // activated comes only from a user choice, and it comes even when the same item is picked
    // again, so re-choosing the current option still sends a set event.
    connect(cbxWartosc, &QComboBox::activated, this, [this](int i) { cbxWartoscChange(i); });

    edtWartosc = new QLineEdit(pnlEdytor);
    edtWartosc->setObjectName(QStringLiteral("edtWartosc"));
    // The value is shown only; it is changed through the arrows and the arrow keys, which
    // eventFilter receives.
    edtWartosc->setReadOnly(true);
    edtWartosc->installEventFilter(this);

    updWartosc = new TStrzalkiPoziome(pnlStrzalki);
    updWartosc->setObjectName(QStringLiteral("updWartosc"));
    connect(updWartosc, &TStrzalkiPoziome::Zmiana, this, [this](bool g) { updWartoscChangingEx(g); });

    // The caption starts 100 pixels wide. The arrow strip and the "..." strip are as wide as their
    // editor's hinted height, so they stay about square.
    MarginesEdytora_ = 100;
    SzerokoscStrzalek_ = edtWartosc->sizeHint().height();
    SzerokoscSzczegolow_ = cbxWartosc->sizeHint().height();
    // The "..." strip stays hidden until UstawRodzaj selects kind 1 or 3.
    pnlSzczegoly->hide();
    Rozmiesc();
}

TKontrolkaNastaw::~TKontrolkaNastaw() = default;

void TKontrolkaNastaw::WyslijZdarzenie() {
    // Nothing is sent while events are switched off (kind 4, or UstawWidocznosc with wstrzymaj) or
    // while no handler is set.
    if (ZdarzeniaWylaczone || !OnZmiana) return;
    const TZdarzenieNastawa kopia = Zdarzenie;
    OnZmiana(kopia);
}

// One user step sends two events: a change (Rodzaj 0, Kierunek 0) and then, unless highlighting is
// in progress, a follow-up (Rodzaj 2) that keeps the same direction and value.
void TKontrolkaNastaw::Zwieksz() {
    Zdarzenie.Rodzaj = 0;
    Zdarzenie.Kierunek = 0;
    WyslijZdarzenie();
    ZdarzenieUzupelniajace();
}

void TKontrolkaNastaw::Zmniejsz() {
    Zdarzenie.Rodzaj = 0;
    Zdarzenie.Kierunek = 1;
    WyslijZdarzenie();
    ZdarzenieUzupelniajace();
}

// Wartosc is written only here, so up and down events carry whatever value the last set left in
// the shared record.
void TKontrolkaNastaw::Ustaw(int wartosc) {
    Zdarzenie.Rodzaj = 0;
    Zdarzenie.Kierunek = 2;
    Zdarzenie.Wartosc = wartosc;
    WyslijZdarzenie();
    ZdarzenieUzupelniajace();
}

void TKontrolkaNastaw::ZdarzenieUzupelniajace() {
    if (Podswietlanie) return;
    // Only Rodzaj is overwritten; IdNastawy, Kierunek and Wartosc stay as the last change left
    // them.
    Zdarzenie.Rodzaj = 2;
    WyslijZdarzenie();
}

void TKontrolkaNastaw::btnSzczegolyClick() {
    // The "..." event sends no follow-up, and its Kierunek and Wartosc are whatever the last
    // change left.
    Zdarzenie.Rodzaj = 1;
    WyslijZdarzenie();
}

void TKontrolkaNastaw::EdytorEnter() {
    // Focus entering an editor reports only a follow-up, with no change.
    ZdarzenieUzupelniajace();
}

void TKontrolkaNastaw::cbxWartoscChange(int indeks) {
    // Skips calls made while items are added or selected in code, and skips an index outside the
    // list, such as -1 for an empty list.
    if (WypelnianieListy_ || indeks < 0 || indeks >= cbxWartosc->count()) return;
    // Sends the option number stored with the item, not its position. For the items ("Off", 0) and
    // ("On", 5), choosing "On" at index 1 calls Ustaw(5).
    Ustaw(cbxWartosc->itemData(indeks).toInt());
}

void TKontrolkaNastaw::edtWartoscKeyDown(int klawisz) {
    // Deselects first, so the read-only text is not left highlighted. Keys other than the four
    // arrows change nothing else.
    edtWartosc->deselect();
    if (klawisz == Qt::Key_Up || klawisz == Qt::Key_Right)
        Zwieksz();
    else if (klawisz == Qt::Key_Down || klawisz == Qt::Key_Left)
        Zmniejsz();
}

void TKontrolkaNastaw::updWartoscChangingEx(bool wGore) {
    if (wGore)
        Zwieksz();
    else
        Zmniejsz();
}

// Kinds 0 and 1 show the list (kind 1 adds "..."). Kinds 2 and 3 show the value with arrows (kind
// 3 adds "..."). Kind 4 shows the value alone and switches events off until UstawWidocznosc sets
// the flag again. Any other kind changes only the stored kind and the identity.
void TKontrolkaNastaw::UstawRodzaj(int rodzaj) {
    Rodzaj = rodzaj;
    // The event's identity is copied here, so IdNastawy and the object name must be set before
    // this call; changing them later does not reach the events.
    Zdarzenie.IdNastawy = IdNastawy;
    Zdarzenie.NazwaKontrolki = objectName();
    switch (rodzaj) {
    case 0:
    case 1:
        cbxWartosc->show();
        edtWartosc->hide();
        pnlStrzalki->hide();
        pnlSzczegoly->setVisible(rodzaj == 1);
        break;
    case 2:
    case 3:
        cbxWartosc->hide();
        edtWartosc->show();
        pnlStrzalki->show();
        updWartosc->show();
        pnlSzczegoly->setVisible(rodzaj == 3);
        break;
    case 4:
        cbxWartosc->hide();
        edtWartosc->show();
        pnlStrzalki->hide();
        updWartosc->hide();
        pnlSzczegoly->hide();
        ZdarzeniaWylaczone = true;
        break;
    default:
        break;
    }
    // The strips shown or hidden above change the space left for the editor.
    Rozmiesc();
}

void TKontrolkaNastaw::UstawTekstWartosci(const QString& tekst) {
    if (edtWartosc->text() != tekst) edtWartosc->setText(tekst);
}

void TKontrolkaNastaw::UstawPozycjeListy(int wartosc) {
    // Looks up the option number, not the position; a number not in the list leaves the selection
    // unchanged.
    const int i = cbxWartosc->findData(wartosc);
    if (i < 0) return;
    // A programmatic selection is no user action and raises nothing.
    WypelnianieListy_ = true;
    cbxWartosc->setCurrentIndex(i);
    WypelnianieListy_ = false;
}

void TKontrolkaNastaw::DodajPozycje(const QString& tekst, int obiekt) {
    // Adding the first item to an empty list makes it current; the guard keeps cbxWartoscChange
    // silent during that.
    WypelnianieListy_ = true;
    cbxWartosc->addItem(tekst, obiekt);
    WypelnianieListy_ = false;
}

void TKontrolkaNastaw::UstawNazwe(const QString& tekst) {
    // A label has no mnemonics: it would show the marks themselves.
    const QString podpis = TekstPodpisu(tekst);
    if (lblNazwa->text() != podpis) lblNazwa->setText(podpis);
}

QString TKontrolkaNastaw::Nazwa() const {
    // Returns the caption without its mnemonic marks, not the text that was passed to UstawNazwe.
    return lblNazwa->text();
}

void TKontrolkaNastaw::UstawPodpowiedz(const QString& tekst) {
    // Only the "..." button carries the hint.
    btnSzczegoly->setToolTip(tekst);
}

// Locking disables all three editors and, for the value kinds, hides the arrows. Unlocking shows
// the arrows again for kinds 2 and 3 in every case, but re-enables the editors only with
// odblokujWszystko, so without it the arrows show but stay disabled.
void TKontrolkaNastaw::UstawBlokade(bool blokada, bool odblokujWszystko) {
    if (blokada) {
        cbxWartosc->setEnabled(false);
        edtWartosc->setEnabled(false);
        updWartosc->setEnabled(false);
        if (!edtWartosc->isHidden()) pnlStrzalki->hide();
    } else {
        if (odblokujWszystko) {
            cbxWartosc->setEnabled(true);
            edtWartosc->setEnabled(true);
            updWartosc->setEnabled(true);
        }
        if (!edtWartosc->isHidden() && Rodzaj != 4) pnlStrzalki->show();
    }
    Rozmiesc();
}

void TKontrolkaNastaw::UstawWidocznosc(bool widoczna, bool aktywna, bool wstrzymaj) {
    // A control shown from hidden gets its font size and caption width from RozmiarCzcionki and
    // MarginesLewy.
    if (widoczna && isHidden()) {
        show();
        UstawCzcionke(RozmiarCzcionki, MarginesLewy);
    }
    // This overwrites the events-off flag, including the one kind 4 sets.
    ZdarzeniaWylaczone = wstrzymaj;
    setVisible(widoczna);
    // The enabled state applies to all three editors, whatever the kind.
    cbxWartosc->setEnabled(aktywna);
    edtWartosc->setEnabled(aktywna);
    updWartosc->setEnabled(aktywna);
}

void TKontrolkaNastaw::Podswietl(bool wlacz) {
    // Highlighting moves the focus to the shown editor, or to the control itself when that editor
    // is disabled, and underlines the caption. Unhighlighting clears bold, italic, strike-out and
    // underline.
    QFont f = lblNazwa->font();
    if (wlacz) {
        // The focus moves with Podswietlanie set, so the enter handler raises no
        // follow-up and highlighting never feeds back into the handler.
        Podswietlanie = true;
        // The test uses isHidden, so it depends on the kind and not on whether the control is on
        // screen.
        if (!cbxWartosc->isHidden()) {
            if (cbxWartosc->isEnabled())
                cbxWartosc->setFocus(Qt::OtherFocusReason);
            else
                setFocus(Qt::OtherFocusReason);
        } else if (!edtWartosc->isHidden()) {
            if (edtWartosc->isEnabled()) {
                edtWartosc->setFocus(Qt::OtherFocusReason);
                edtWartosc->deselect();
            } else {
                setFocus(Qt::OtherFocusReason);
            }
        }
        Podswietlanie = false;
        f.setBold(false);
        f.setItalic(false);
        f.setStrikeOut(false);
        f.setUnderline(true);
    } else {
        f.setBold(false);
        f.setItalic(false);
        f.setStrikeOut(false);
        f.setUnderline(false);
    }
    lblNazwa->setFont(f);
}

bool TKontrolkaNastaw::CzyListaWidoczna() const {
    // isHidden reads the list's own hidden state, so this answers by kind even while the whole
    // control is not shown.
    return !cbxWartosc->isHidden();
}

QWidget* TKontrolkaNastaw::Edytor() const {
    // Picks the editor that UstawRodzaj left shown; Rozmiesc takes the editors' height from it.
    return cbxWartosc->isHidden() ? static_cast<QWidget*>(edtWartosc) : static_cast<QWidget*>(cbxWartosc);
}

int TKontrolkaNastaw::SzerokoscEdytora() const {
    // The editor panel's width as Rozmiesc last set it.
    return pnlEdytor->width();
}

void TKontrolkaNastaw::UstawCzcionke(int rozmiar, int margines) {
    // The editors use one point less than the caption, so a floor of 2 keeps them at 1 point or
    // more. For example, 8 gives an 8-point caption and 7-point editors.
    if (rozmiar < 2) rozmiar = 2;
    QFont f = lblNazwa->font();
    f.setPointSize(rozmiar);
    lblNazwa->setFont(f);
    MarginesEdytora_ = margines;

    // The font starts from the list's font, which inherits the panel's bold, so both editors stay
    // bold.
    QFont fe = cbxWartosc->font();
    fe.setPointSize(rozmiar - 1);
    const int wysokoscKontrolki = height();
    // Centres the editor vertically: a control 24 high with an editor hinted 20 high gives a top
    // margin of 2.
    auto gorny = [&](QWidget* edytor) { return (wysokoscKontrolki - edytor->sizeHint().height()) / 2; };
    switch (Rodzaj) {
    case 0:
    case 1:
        cbxWartosc->setFont(fe);
        btnSzczegoly->setFont(fe);
        MarginesGorny_ = gorny(cbxWartosc);
        // The "..." strip follows the editor's new height, so it stays square.
        SzerokoscSzczegolow_ = cbxWartosc->sizeHint().height();
        break;
    case 2:
    case 3:
    case 4:
        edtWartosc->setFont(fe);
        btnSzczegoly->setFont(fe);
        MarginesGorny_ = gorny(edtWartosc);
        SzerokoscStrzalek_ = edtWartosc->sizeHint().height();
        SzerokoscSzczegolow_ = edtWartosc->sizeHint().height();
        break;
    default:
        break;
    }
    // The dropped-down list is a little wider than the box, so long options show whole.
    if (auto* widok = cbxWartosc->view()) widok->setMinimumWidth(cbxWartosc->width() + 50);
    Rozmiesc();
}

// Works in from the right edge: first the "..." strip, then the arrow strip, each as tall as the
// control with its button centred. The editor panel takes the space from the caption margin to
// what remains, and the caption gets the margin. Example: width 270, margin 100 and two strips 20
// wide put "..." at 250, the arrows at 230, and the editor from 100 to 230.
void TKontrolkaNastaw::Rozmiesc() {
    const int h = height();
    int prawa = width();
    const QWidget* e = Edytor();
    // The editor is never taller than the control.
    const int he = std::min(h, e->sizeHint().height());
    // A negative top margin, from an editor taller than the control, becomes 0.
    const int gora = std::max(0, MarginesGorny_);
    if (!pnlSzczegoly->isHidden()) {
        prawa -= SzerokoscSzczegolow_;
        pnlSzczegoly->setGeometry(prawa, 0, SzerokoscSzczegolow_, h);
        btnSzczegoly->setGeometry(0, gora, SzerokoscSzczegolow_, he);
    }
    if (!pnlStrzalki->isHidden()) {
        prawa -= SzerokoscStrzalek_;
        pnlStrzalki->setGeometry(prawa, 0, SzerokoscStrzalek_, h);
        updWartosc->setGeometry(0, gora, SzerokoscStrzalek_, he);
    }
    const int lewa = std::max(0, MarginesEdytora_);
    // A control narrower than its caption gives the editor zero width rather than a negative one.
    pnlEdytor->setGeometry(lewa, 0, std::max(0, prawa - lewa), h);
    // Both editors get the same place; only the one that is shown is seen.
    cbxWartosc->setGeometry(0, gora, pnlEdytor->width(), he);
    edtWartosc->setGeometry(0, gora, pnlEdytor->width(), he);
    lblNazwa->setGeometry(0, 0, lewa, h);
}

void TKontrolkaNastaw::resizeEvent(QResizeEvent*) {
    Rozmiesc();
}

void TKontrolkaNastaw::mouseDoubleClickEvent(QMouseEvent*) {
    // Because the caption ignores the mouse, a double-click on it lands here too; double-clicks on
    // the editors go to the editors.
    emit Dwuklik(this);
}

bool TKontrolkaNastaw::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    // Focus entering either editor sends a follow-up, unless Podswietl is moving the focus.
    if ((obiekt == cbxWartosc || obiekt == edtWartosc) && zdarzenie->type() == QEvent::FocusIn) {
        EdytorEnter();
    } else if (obiekt == edtWartosc && zdarzenie->type() == QEvent::KeyPress) {
        // The key is not consumed: the edit still sees it.
        edtWartoscKeyDown(static_cast<QKeyEvent*>(zdarzenie)->key());
    }
    // The base returns false, so no event is filtered out.
    return QFrame::eventFilter(obiekt, zdarzenie);
}
