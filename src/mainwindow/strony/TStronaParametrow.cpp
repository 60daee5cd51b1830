/*
 * Runs the side panel's live values: it makes the live-value cells and injector rows, owns them in
 * two lists, fills them with the controller's values and names, and draws the injector picture
 * from the active-injector mask. Clicks on the picture, on a row's check box, on a gas cell's name
 * or on the gas-injector window's panel reach whichever page is the context's Strony.Parametrow at
 * that moment, so a page that replaces this one and takes over its controls with PrzejmijKontrolki
 * also gets their events. Switching an injector off for good updates the row and the gas-injector
 * window first and the controller last. Single-parameter windows sit in one slot per id in the
 * window's parts and are freed with deleteLater.
 */
#include "TStronaParametrow.h"

#include "KolorWin.h"
#include "RegulyWtryskiwaczy.h"
#include "StaleOkna.h"
#include "TBlokadaOdswiezania.h"
#include "TCzesciOkna.h"
#include "TFrmParametrBiezacy.h"
#include "TFrmWtryskiwaczGazowy.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TOknoStron.h"
#include "TOpcjeProgramuRejestr.h"
#include "TPytajacy.h"
#include "TStanOkna.h"
#include "TSterownik.h"
#include "TStronaBledow.h"
#include "TStrony.h"
#include "TekstWartosci.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <set>
#include <utility>

namespace W = RegulyWtryskiwaczy;

// Forwards the position in the label's own coordinates, then lets QLabel handle the event as
// usual.
void TObrazWtryskiwaczy::mouseMoveEvent(QMouseEvent* e) {
    if (OnRuch) OnRuch(e->position().toPoint());
    QLabel::mouseMoveEvent(e);
}

// The position is reported before the button, so imgWtryskiwaczMouseDown sees the
// WybranyWtryskiwacz and cursor that imgWtryskiwaczMouseMove has just set for this point.
void TObrazWtryskiwaczy::mousePressEvent(QMouseEvent* e) {
    if (OnRuch) OnRuch(e->position().toPoint());
    if (OnKlik) OnKlik(e->button());
    QLabel::mousePressEvent(e);
}

namespace {

// Loads each resource image on first use from ":/images/" and caches it by name for the rest of
// the program; an image that fails to load stays null and is tried again on the next call. The
// returned reference stays valid because std::map never moves its elements.
const QImage& Obraz(const char* nazwa) {
    static std::map<std::string, QImage> obrazy;
    QImage& o = obrazy[nazwa];
    if (o.isNull()) o = QImage(QStringLiteral(":/images/") + QLatin1String(nazwa));
    return o;
}

// Colour of a gas cell's name while the injectors are heating.
constexpr unsigned KolorGrzania = 0x5831F7;

} // namespace

TStronaParametrow::TStronaParametrow(const TKontekstStrony& kontekst) : TStrona(kontekst) {
    // The picture belongs to the window (made once); its handlers reach the
    // page through the window, so a page put in place of another takes them over.
    const TKontekstStrony o = Kontekst();
    // Looked up by object name first, so a second page built for the same window reuses the
    // picture instead of adding another label.
    imgWtryskiwacz = Czesci.pnlBoczny->findChild<TObrazWtryskiwaczy*>(QStringLiteral("imgWtryskiwacz"));
    if (!imgWtryskiwacz) {
        imgWtryskiwacz = new TObrazWtryskiwaczy(Czesci.pnlBoczny);
        imgWtryskiwacz->setObjectName(QStringLiteral("imgWtryskiwacz"));
        imgWtryskiwacz->setAlignment(Qt::AlignCenter);
        imgWtryskiwacz->setFixedHeight(W::WysokoscObrazu + 4);
        imgWtryskiwacz->setMouseTracking(true);
        // Placed just below the injector panel; if the side panel's layout is not a box layout,
        // the label is left unplaced.
        if (auto* uklad = qobject_cast<QBoxLayout*>(Czesci.pnlBoczny->layout()))
            uklad->insertWidget(uklad->indexOf(Czesci.pnlWtryskiwacze) + 1, imgWtryskiwacz);
    }
    // The handlers capture a copy of the context, not this page, so each event goes to the current
    // parameters page and is dropped when there is none.
    imgWtryskiwacz->OnRuch = [o](QPoint p) {
        if (o.Strony.Parametrow) o.Strony.Parametrow->imgWtryskiwaczMouseMove(p);
    };
    imgWtryskiwacz->OnKlik = [o](Qt::MouseButton b) {
        if (o.Strony.Parametrow) o.Strony.Parametrow->imgWtryskiwaczMouseDown(b);
    };
    Czesci.FrmWtryskiwaczGazowy->OnKlikWtryskiwacza = [o](int n) {
        if (o.Strony.Parametrow) o.Strony.Parametrow->PrzelaczWtryskiwaczGazowy(n);
    };
}

TStronaParametrow::~TStronaParametrow() {
    // The injection-time cells are among the live values, but their rows own them.
    std::set<const TKontrolkaPB*> komorki;
    // The rows' cells are collected first so that the loop below skips them; the rows are deleted
    // last.
    for (const TKontrolkaCW* w : KontrolkiCW_) {
        komorki.insert(w->pbBenzyna);
        komorki.insert(w->pbGaz);
    }
    for (TKontrolkaPB* k : KontrolkiPB_)
        if (!komorki.count(k)) delete k;
    for (TKontrolkaCW* k : KontrolkiCW_)
        delete k;
}

void TStronaParametrow::PrzejmijKontrolki(TStronaParametrow& poprzednia) {
    // std::exchange leaves the previous page with empty lists, so its destructor deletes nothing
    // this page now holds.
    KontrolkiPB_ = std::exchange(poprzednia.KontrolkiPB_, {});
    KontrolkiCW_ = std::exchange(poprzednia.KontrolkiCW_, {});
}

// Builds one live-value cell with the page's row height and font size. A live parameter the
// controller marks as not displayed is hidden; OBD PIDs (ids from PierwszyPidObd up) keep their
// default visibility. The cell is inserted before the last item of the parent's box layout.
TKontrolkaPB* TStronaParametrow::UtworzKontrolkePB(int id, QWidget* rodzic) {
    auto* k = new TKontrolkaPB(rodzic);
    k->setObjectName(QStringLiteral("TKontrolaPB_%1").arg(id));
    k->setProperty("tag", -1);
    k->setFixedHeight(StanOkna.WysokoscWierszaPB);
    k->IdParametru = id;
    if (id < NumerParametru::PierwszyPidObd)
        k->setVisible(Sterownik.PobierzParametrBiezacy(id).Wyswietlany != 0);
    // Widths of the legend, name and value parts as percentages of the cell, summing to 100.
    k->ProcentLegendy = 12;
    k->ProcentNazwy = 54;
    k->ProcentWartosci = 34;
    k->UstawWartosc(QStringLiteral("0"));
    k->UstawRozmiarCzcionki(StanOkna.RozmiarCzcionkiPB);
    k->UstawUklad(false);
    for (QWidget* w : {static_cast<QWidget*>(k->pnlNazwa), static_cast<QWidget*>(k->grdpnlKomorki),
                       static_cast<QWidget*>(k->pnlWartosc)})
        UstawTlo(w, 0xF0F0F0);
    if (auto* uklad = qobject_cast<QBoxLayout*>(rodzic->layout())) uklad->insertWidget(uklad->count() - 1, k);
    KontrolkiPB_.push_back(k);
    return k;
}

// Builds an injector row with a petrol cell tagged -2 and a gas cell tagged with `numer`. Both
// cells join KontrolkiPB_, so they receive values and names, and the row joins KontrolkiCW_. The
// check box's "numer" property is the number that PrzelaczWtryskiwacz sends to the controller.
TKontrolkaCW* TStronaParametrow::UtworzKontrolkeCW(int idBenzyny, int idGazu, QWidget* rodzic, int numer) {
    auto* w = new TKontrolkaCW(rodzic);
    w->setObjectName(QStringLiteral("TKontrolkaCW_%1_%2").arg(idBenzyny).arg(idGazu));
    w->setFixedHeight(StanOkna.WysokoscWierszaPB);
    w->chbxAktywny->setProperty("numer", numer);
    const TKontekstStrony o = Kontekst();
    // The row is the connection's context, so the connection ends when the row is deleted.
    QObject::connect(w->chbxAktywny, &QCheckBox::toggled, w, [o, w](bool zaznaczony) {
        if (o.Strony.Parametrow) o.Strony.Parametrow->PrzelaczWtryskiwacz(w, zaznaczony);
    });
    const TSterownik& s = Sterownik;
    TKontrolkaPB* b = w->pbBenzyna;
    b->ProcentLegendy = 25;
    b->ProcentNazwy = 20;
    b->ProcentWartosci = 55;
    b->IdParametru = idBenzyny;
    b->setVisible(s.PobierzParametrBiezacy(idBenzyny).Wyswietlany != 0);
    b->Tag = -2;
    TKontrolkaPB* g = w->pbGaz;
    g->ProcentLegendy = 26;
    g->ProcentNazwy = 20;
    g->ProcentWartosci = 54;
    g->IdParametru = idGazu;
    g->setVisible(s.PobierzParametrBiezacy(idGazu).Wyswietlany != 0);
    // WierszWtryskiwacza finds a row by this tag.
    g->Tag = numer;
    g->pnlNazwa->setProperty("numer", numer);
    QObject::connect(g, &TKontrolkaPB::NazwaKlik, w, [o, numer](TKontrolkaPB*) {
        if (o.Strony.Parametrow) o.Strony.Parametrow->PrzelaczTrwaleWylaczenieWtryskiwacza(numer);
    });
    for (TKontrolkaPB* k : {b, g}) {
        k->UstawUklad(false);
        k->UstawWartosc(QStringLiteral("0"));
        k->WartoscPanel()->setAlignment(Qt::AlignCenter);
        KontrolkiPB_.push_back(k);
    }
    // The check box keeps its state and is toggled through the injector picture.
    w->pnlZnacznik->hide();
    w->Rozmiesc();
    if (auto* uklad = qobject_cast<QBoxLayout*>(rodzic->layout())) uklad->insertWidget(uklad->count() - 1, w);
    KontrolkiCW_.push_back(w);
    return w;
}

// Only live parameters get names from the language module, and OBD PID cells are left as they are.
// Rows get extra text 2 as their hint and gas cells get text 1.
void TStronaParametrow::ZastosujJezyk() {
    TModulJezyka& j = Jezyk;
    for (TKontrolkaPB* k : KontrolkiPB_)
        if (k->IdParametru < NumerParametru::PierwszyPidObd)
            k->UstawNazwe(j.NazwaParametru(k->IdParametru).trimmed());
    for (TKontrolkaCW* w : KontrolkiCW_) {
        w->UstawPodpowiedz(j.TekstDodatkowy(2));
        w->pbGaz->UstawPodpowiedz(j.TekstDodatkowy(1));
    }
}

void TStronaParametrow::UkryjKontrolkiPB() {
    QWidget* skrzynka = Czesci.sboxZawartosc;
    auto* uklad = skrzynka ? qobject_cast<QBoxLayout*>(skrzynka->layout()) : nullptr;
    if (!uklad) return;
    // Taken out and put back before the closing stretch, in list order; the
    // injector rows' cells stand in their rows and stay there.
    std::vector<TKontrolkaPB*> kolejnosc;
    // Only cells whose parent is the scroll box are moved; a row's cells have the row as their
    // parent.
    for (TKontrolkaPB* k : KontrolkiPB_)
        if (k->parentWidget() == skrzynka) {
            uklad->removeWidget(k);
            kolejnosc.push_back(k);
        }
    // miejsce ends one past the last item that holds a widget. With items [row, stretch] it is 1,
    // so the cells go after the row and before the stretch; with no widget left they start at 0.
    int miejsce = 0;
    for (int i = 0; i < uklad->count(); ++i)
        if (uklad->itemAt(i)->widget()) miejsce = i + 1;
    for (TKontrolkaPB* k : kolejnosc)
        uklad->insertWidget(miejsce++, k);
}

void TStronaParametrow::UstawBlokadeKontrolekCW(bool dostepne) {
    // Hidden rows keep their check box as it was.
    for (TKontrolkaCW* k : KontrolkiCW_)
        if (!k->isHidden()) k->chbxAktywny->setEnabled(dostepne);
}

void TStronaParametrow::WyczyscWartosciPB() {
    for (TKontrolkaPB* k : KontrolkiPB_)
        if (k->IdParametru < NumerParametru::PierwszyPidObd) k->UstawWartosc(QStringLiteral("-"));
}

// Each cell is filled by its id: a live parameter below PierwszyPidObd, otherwise an OBD PID.
void TStronaParametrow::OdswiezWartosciPB() {
    const TSterownik& s = Sterownik;
    for (TKontrolkaPB* k : KontrolkiPB_)
        k->UstawWartosc(k->IdParametru < NumerParametru::PierwszyPidObd
                            ? TekstWartosciParametru(s.PobierzParametrBiezacy(k->IdParametru))
                            : TekstWartosciPidObd(s.PobierzPidObd(k->IdParametru)));
}

QString TStronaParametrow::TekstWartosciParametru(const TParametrBiezacy& parametr) const {
    // The :: prefix calls the free function of the same name instead of recursing into this
    // member.
    return ::TekstWartosciParametru(parametr);
}

QString TStronaParametrow::TekstWartosciPidObd(const TPidObd& pid) const {
    return ::TekstWartosciPidObd(pid);
}

bool TStronaParametrow::CzyPolecenieMozliwe() {
    return Okno.SprawdzPolaczenie();
}

TKontrolkaCW* TStronaParametrow::WierszWtryskiwacza(int numer) const {
    // Returns null when no visible row carries the number, for example for an injector beyond the
    // controller's count.
    for (TKontrolkaCW* w : KontrolkiCW_)
        if (!w->isHidden() && w->pbGaz->Tag == numer) return w;
    return nullptr;
}

// Being switched off takes precedence over heating, which takes precedence over the plain colour
// 0. The font is set only when it differs from the current one.
void TStronaParametrow::StylNazwyGazu(TKontrolkaCW* w) const {
    QLabel* nazwa = w->pbGaz->pnlNazwa;
    QFont f = nazwa->font();
    f.setBold(GrzanieWtryskiwaczy || w->Wylaczony);
    f.setStrikeOut(w->Wylaczony);
    if (f != nazwa->font()) nazwa->setFont(f);
    UstawKolorNapisu(nazwa, w->Wylaczony ? 255u : (GrzanieWtryskiwaczy ? KolorGrzania : 0u));
}

void TStronaParametrow::PrzelaczWtryskiwacz(TKontrolkaCW* wiersz, bool zaznaczony) {
    // While AktualizacjaWtryskiwaczy is set, the window itself is changing the rows, so the toggle
    // is not sent back to the controller.
    if (StanOkna.AktualizacjaWtryskiwaczy) return;
    Sterownik.UstawAktywnoscWtryskiwacza(wiersz->chbxAktywny->property("numer").toInt(), zaznaczony);
}

void TStronaParametrow::ZapiszTrwaleWylaczenie(int numer, bool wylaczony) {
    // The flag covers only the control updates; the controller is told after the flag is lowered.
    StanOkna.AktualizacjaWtryskiwaczy = true;
    if (TKontrolkaCW* w = WierszWtryskiwacza(numer)) {
        w->UstawWylaczony(wylaczony);
        StylNazwyGazu(w);
    }
    Czesci.FrmWtryskiwaczGazowy->UstawStanWtryskiwacza(numer, wylaczony);
    StanOkna.AktualizacjaWtryskiwaczy = false;
    Sterownik.UstawTrwaleWylaczenieWtryskiwacza(numer, wylaczony);
}

void TStronaParametrow::PrzelaczTrwaleWylaczenieWtryskiwacza(int numer) {
    // Ignored in firmware or connecting mode, for numbers outside 1..8 or beyond the controller's
    // injector count, and without a connection. A controller without permanent switch-off gets
    // warning 5 instead. The new state is the opposite of the row's, or off when no visible row
    // has the number.
    if (StanOkna.TrybFirmware || StanOkna.TrybLaczenia) return;
    if (numer < 1 || numer > 8 || !Sterownik.CzyLiczbaWtryskiwaczyCoNajmniej(numer)) return;
    if (!CzyPolecenieMozliwe()) return;
    if (!Sterownik.CzyTrwaleWylaczanieWtryskiwaczy()) {
        Pytajacy.Ostrzezenie(Okno.OknoGlowne(), StanOkna.TytulProduktu, Jezyk.Komunikat(5));
        return;
    }
    const TKontrolkaCW* w = WierszWtryskiwacza(numer);
    ZapiszTrwaleWylaczenie(numer, w ? !w->Wylaczony : true);
}

void TStronaParametrow::PrzelaczWtryskiwaczGazowy(int numer) {
    if (numer < 1 || numer > 8 || !Sterownik.CzyLiczbaWtryskiwaczyCoNajmniej(numer)) return;
    if (!CzyPolecenieMozliwe()) return;
    // The new state is the opposite of the gas-injector window's own state, and the picture is
    // redrawn afterwards.
    ZapiszTrwaleWylaczenie(numer, !Czesci.FrmWtryskiwaczGazowy->CzyWylaczony(numer));
    RysujWtryskiwacze();
}

void TStronaParametrow::UstawStanWtryskiwacza(int numer, bool wylaczony) {
    Czesci.FrmWtryskiwaczGazowy->UstawStanWtryskiwacza(numer, wylaczony);
    // The row's own switched-off look has just been set plain or struck out;
    // heating keeps its colour on top of it.
    if (numer >= 1 && numer <= static_cast<int>(KontrolkiCW_.size()))
        StylNazwyGazu(KontrolkiCW_[static_cast<std::size_t>(numer - 1)]);
}

void TStronaParametrow::UstawGrzanieWtryskiwaczy(bool grzanie) {
    // Only a real change is handled: it logs register event 8 when heating starts or 9 when it
    // stops, restyles every gas name and redraws.
    if (grzanie == GrzanieWtryskiwaczy) return;
    GrzanieWtryskiwaczy = grzanie;
    Strony.Bledow->DodajZdarzenieRejestru(grzanie ? 8 : 9);
    for (TKontrolkaCW* w : KontrolkiCW_)
        StylNazwyGazu(w);
    RysujWtryskiwacze();
}

// Counts by asking "at least n+1?" from 1 upward, stopping at the first no or at 16.
static int LiczbaWtryskiwaczy(const TSterownik& s) {
    int n = 0;
    while (n < 16 && s.CzyLiczbaWtryskiwaczyCoNajmniej(n + 1))
        ++n;
    return n;
}

// Draws the base image chosen by the injector count, then one overlay per slot 0..7. A negative
// index skips the slot, 2 gives one overlay and any other value the other. The result is kept in
// ObrazWtryskiwaczy and shown.
void TStronaParametrow::RysujWtryskiwacze() {
    const int n = LiczbaWtryskiwaczy(Sterownik);
    const int maska = Sterownik.PobierzTransmisjeBiezaca().MaskaWtryskiwaczy;
    QImage obraz(W::SzerokoscObrazu(n), W::WysokoscObrazu, QImage::Format_ARGB32_Premultiplied);
    // Parts not covered by the base image stay transparent.
    obraz.fill(Qt::transparent);
    {
        // The painter lives in its own block, so painting ends before the image is copied and
        // shown.
        QPainter p(&obraz);
        static const char* const podstawy[] = {"wtryskiwacze_4.png", "wtryskiwacze_6.png",
                                               "wtryskiwacze_8.png"};
        p.drawImage(0, 0, Obraz(podstawy[W::ObrazPodstawowy(n)]));
        for (int k = 0; k < 8; ++k) {
            const int i = W::ObrazWtryskiwacza(n, maska, k);
            if (i < 0) continue;
            p.drawImage(W::PozycjeX[static_cast<std::size_t>(k)], 0,
                        Obraz(i == 2 ? "wtryskiwacz_2.png" : "wtryskiwacz_0.png"));
        }
    }
    ObrazWtryskiwaczy = obraz;
    imgWtryskiwacz->setPixmap(QPixmap::fromImage(obraz));
}

void TStronaParametrow::imgWtryskiwaczMouseMove(QPoint punkt) {
    const int n = LiczbaWtryskiwaczy(Sterownik);
    const int slot =
        W::TrafionyWtryskiwacz(punkt.x(), punkt.y(), imgWtryskiwacz->width(), imgWtryskiwacz->height(), n);
    // A point outside every slot keeps the previous choice; the cursor alone tells a later click
    // whether to act.
    if (slot > 0) WybranyWtryskiwacz = slot;
    imgWtryskiwacz->setCursor(W::KursorReki(slot, n) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TStronaParametrow::imgWtryskiwaczMouseDown(Qt::MouseButton przycisk) {
    // A left click toggles the chosen row's check box only outside calibration, with the hand
    // cursor, a number within both the injector count and the rows, and a connection. The change
    // then reaches PrzelaczWtryskiwacz through the check box's signal. The picture is redrawn
    // after every left click outside calibration.
    if (przycisk != Qt::LeftButton || Sterownik.CzyKalibracjaAktywna()) return;
    const int n = LiczbaWtryskiwaczy(Sterownik);
    const bool reka = imgWtryskiwacz->cursor().shape() == Qt::PointingHandCursor;
    if (WybranyWtryskiwacz >= 1 && WybranyWtryskiwacz <= n && reka &&
        WybranyWtryskiwacz <= static_cast<int>(KontrolkiCW_.size()) && CzyPolecenieMozliwe())
        KontrolkiCW_[static_cast<std::size_t>(WybranyWtryskiwacz - 1)]->chbxAktywny->toggle();
    RysujWtryskiwacze();
}

// If the id's window is open, it is closed and freed. Otherwise a new window is made, centred over
// the main window, showing the parameter's name and value, and the menu item whose "tag" equals
// the id is checked.
void TStronaParametrow::PrzelaczOknoParametru(int id) {
    if (id < 0 || id >= static_cast<int>(Czesci.OknaParametrow.size())) return;
    auto& slot = Czesci.OknaParametrow[static_cast<std::size_t>(id)];
    if (slot) {
        slot->close();
        ZwolnijOknoParametru(id);
        return;
    }
    auto* okno = new TFrmParametrBiezacy(Okno.OknoGlowne());
    slot = okno;
    const QString nazwa = Jezyk.NazwaParametru(id).trimmed();
    okno->setWindowTitle(nazwa);
    okno->pnlTytul->setText(nazwa);
    okno->Tag = id;
    okno->move(Okno.OknoGlowne()->geometry().center() - QPoint(okno->width() / 2, okno->height() / 2));
    const TKontekstStrony o = Kontekst();
    // Like the picture handlers, the close handler reaches the current page through the context.
    okno->OnZamkniecie = [o, id] {
        if (o.Strony.Parametrow) o.Strony.Parametrow->PoZamknieciuOknaParametru(id);
    };
    okno->pnlWielkosc->setText(TekstWartosciParametru(Sterownik.PobierzParametrBiezacy(id)));
    okno->show();
    for (QAction* a : Czesci.menuWskazniki->actions())
        if (a->property("tag").toInt() == id) a->setChecked(true);
}

void TStronaParametrow::PoZamknieciuOknaParametru(int id) {
    ZwolnijOknoParametru(id);
}

// Called from both the toggle and the close handler; a second call finds the slot empty and only
// unchecks the checkable menu item.
void TStronaParametrow::ZwolnijOknoParametru(int id) {
    if (id < 0 || id >= static_cast<int>(Czesci.OknaParametrow.size())) return;
    auto& slot = Czesci.OknaParametrow[static_cast<std::size_t>(id)];
    if (slot) {
        // Deleted once its close has finished: this runs inside its hide.
        slot->deleteLater();
        slot = nullptr;
    }
    for (QAction* a : Czesci.menuWskazniki->actions())
        if (a->property("tag").toInt() == id && a->isCheckable()) a->setChecked(false);
}

void TStronaParametrow::OdswiezOknaParametrow() {
    // Empty slots give null and are skipped by the cast.
    for (const auto& w : Czesci.OknaParametrow)
        if (auto* okno = qobject_cast<TFrmParametrBiezacy*>(w.data()))
            okno->pnlWielkosc->setText(TekstWartosciParametru(Sterownik.PobierzParametrBiezacy(okno->Tag)));
}

void TStronaParametrow::UkladWskazanLambda() {
    // Main-window refresh is blocked while the option is flipped and saved. Only Lambda cells
    // whose parameter is available change visibility. The cells are then restacked and a new
    // layout is requested.
    TBlokadaOdswiezania blokada(Okno.OknoGlowne());
    StanOkna.PokazLambda = !StanOkna.PokazLambda;
    Opcje.ZapiszBool(QLatin1String(OpcjaProgramu::WskaznikiLambda), StanOkna.PokazLambda);
    for (TKontrolkaPB* k : KontrolkiPB_)
        if ((k->IdParametru == NumerParametru::Lambda1 || k->IdParametru == NumerParametru::Lambda2) &&
            Sterownik.PobierzParametrBiezacy(k->IdParametru).Dostepny)
            k->setVisible(StanOkna.PokazLambda);
    UkryjKontrolkiPB();
    Okno.ZadajPrzeliczenieUkladu();
}

void TStronaParametrow::PokazWartoscZOscyloskopu(int id, bool znacznik, double wartosc, int bity8, int bit9,
                                                 int bajt10, int bajt11) {
    (void)bajt10;
    (void)bajt11;
    if (id >= 0) {
        const QString tekst = TekstWartosciZapisanej(Sterownik.PobierzParametrBiezacy(id), wartosc);
        for (TKontrolkaPB* k : KontrolkiPB_)
            if (k->IdParametru == id) {
                k->UstawWartosc(tekst);
                break;
            }
    }
    // The errors label shows the sample's error marker. The window's remembered
    // error flag is left alone: it belongs to the controller's live frames and
    // to the file's error lists, and the next live frame compares against it.
    const unsigned kolor = znacznik ? 0xFFFF : 0;
    // Only a change of colour repaints the page control.
    if (Czesci.lblBledy && Czesci.lblBledy->palette().color(QPalette::WindowText) != KolorWin(kolor)) {
        UstawKolorNapisu(Czesci.lblBledy, kolor);
        Czesci.PageControlMain->update();
    }
    // A set bit 9 gives ignition state 2, otherwise 1.
    Okno.UstawStanStacyjki(bit9 ? 2 : 1);
    // The two low bits of bity8 pick the mode (0→1, 1→3, 2→4, 3→2), and the mask keeps the index
    // inside the table.
    static constexpr int Tryby[] = {1, 3, 4, 2};
    Okno.UstawTrybPracy(Tryby[bity8 & 3]);
}
