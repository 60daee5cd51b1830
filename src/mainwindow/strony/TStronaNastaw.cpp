/*
 * Builds and drives the settings page: setting controls spread over the settings grid and the
 * setting panels of the main window's helper windows. Each control's change, double-click and
 * focus event reaches whichever page is current through the window context, and then the
 * controller object. OdswiezNastawy repaints every control from the controller's values and
 * refills a list only when its key in KluczeList_ is out of date. KluczeList_ runs parallel to
 * KontrolkiNastaw_ index for index. The constructor must run before UtworzKontrolkiNastaw, because
 * that call needs the grid layout and panel pointers the constructor finds or builds.
 */
#include "TStronaNastaw.h"

#include "KolorWin.h"
#include "NazwyProduktu.h"
#include "RegulyNastaw.h"
#include "StaleOkna.h"
#include "TBlokadaOdswiezania.h"
#include "TCzesciOkna.h"
#include "TFrmAdaptacja.h"
#include "TFrmAdministracja.h"
#include "TFrmDzwiekPrzelaczenia.h"
#include "TFrmFiltrObrotow.h"
#include "TFrmKalibracjaStart.h"
#include "TFrmNastawaPomoc.h"
#include "TFrmOpoznieniePrzelaczenia.h"
#include "TFrmStartyAwaryjne.h"
#include "TFrmSzybkiStart.h"
#include "TFrmTypSilnika.h"
#include "TFrmTypWtrysku.h"
#include "TFrmWgrywanieUstawienPostep.h"
#include "TFrmWskaznikPoziomuGazu.h"
#include "TFrmWtryskiwaczGazowy.h"
#include "TKontrolkaNastaw.h"
#include "TModulJezyka.h"
#include "TOknoStron.h"
#include "TPytajacy.h"
#include "TStanOkna.h"
#include "TSterownik.h"
#include "TStronaKalibracji.h"
#include "TStronaParametrow.h"
#include "TStrony.h"
#include "TekstWartosci.h"
#include "TlumaczFormularz.h"
#include "UkladKontrolek.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace {

// Appends `w` to `panel`. A TPanelKontrolek takes it through its own Dodaj. A box layout or any
// other layout takes it with addWidget. A panel with no layout first gets a new margin-free
// vertical layout.
void DodajDoPanelu(QWidget* panel, QWidget* w) {
    if (auto* p = qobject_cast<TPanelKontrolek*>(panel)) {
        p->Dodaj(w);
        return;
    }
    auto* uklad = qobject_cast<QBoxLayout*>(panel->layout());
    if (!uklad) {
        if (panel->layout()) {
            panel->layout()->addWidget(w);
            return;
        }
        uklad = new QVBoxLayout(panel);
        uklad->setContentsMargins(0, 0, 0, 0);
    }
    uklad->addWidget(w);
}

// A panel named `nazwa` on `wlasciciel` made by another page, or a new one.
QWidget* PanelNastaw(QWidget* wlasciciel, const char* nazwa) {
    // The object name is the key. A later page finds the panel made by the first page and adds no
    // second one.
    if (auto* w = wlasciciel->findChild<QWidget*>(QLatin1String(nazwa))) return w;
    auto* panel = new TPanelKontrolek(1, wlasciciel);
    panel->setObjectName(QLatin1String(nazwa));
    // A new panel goes to the top of a box layout, or onto a fresh vertical layout when the owner
    // has none. With any other layout kind it is left only as a child.
    if (auto* uklad = qobject_cast<QBoxLayout*>(wlasciciel->layout()))
        uklad->insertWidget(0, panel);
    else if (!wlasciciel->layout())
        (new QVBoxLayout(wlasciciel))->addWidget(panel);
    return panel;
}

void NaSrodku(QWidget* okno, const QWidget* nad) {
    // Example: if `nad` is centred at (600,400) and `okno` is 200×100, `okno` moves to (500,350).
    okno->move(nad->geometry().center() - QPoint(okno->width() / 2, okno->height() / 2));
}

} // namespace

TStronaNastaw::TStronaNastaw(const TKontekstStrony& kontekst) : TStrona(kontekst) {
    // Everything that outlives a page (the panels the setting controls stand in,
    // the timer, the menu commands) belongs to the window and is made once; its
    // handlers reach the page through the window, so a page put in place of
    // another takes them over.
    const TKontekstStrony o = Kontekst();

    // Gas-level window: five lamps, silver until live data colours them, and the level.
    QWidget* lampki = Czesci.FrmWskaznikPoziomuGazu->pnlLampki;
    // There are five names, one for each element of LED, so the table and the loop stay in step.
    static const char* const nazwy[] = {"LED0", "LED1", "LED2", "LED3", "LED4"};
    for (std::size_t i = 0; i < LED.size(); ++i) {
        LED[i] = Utworz<QFrame>(lampki, nazwy[i]);
        LED[i]->setFrameShape(QFrame::Box);
        LED[i]->setFixedSize(28, 28);
        UstawTlo(LED[i], 0xC0C0C0);
        lampki->layout()->addWidget(LED[i]);
    }
    pnlPoziomGazu = Utworz<QLabel>(lampki, "pnlPoziomGazu");
    pnlPoziomGazu->setMinimumWidth(90);
    // With stretch 1 the level label takes the spare width beside the fixed 28×28 lamps. The cast
    // requires the lamp panel's layout to be a box layout.
    static_cast<QBoxLayout*>(lampki->layout())->addWidget(pnlPoziomGazu, 1);
    // The context is captured by value and the page is looked up at call time. So a window closed
    // after a page swap reaches the new page, and with no page the handler does nothing.
    Czesci.FrmWskaznikPoziomuGazu->OnZamkniecie = [o] {
        if (o.Strony.Nastaw) o.Strony.Nastaw->PoZamknieciuOknaPoziomuGazu();
    };

    pnlWykrytyTypWtrysku = Utworz<QLabel>(Czesci.FrmTypWtrysku->pnlWynik, "pnlWykrytyTypWtrysku");
    pnlWykrytyTypWtrysku->setAlignment(Qt::AlignCenter);
    pnlWykrytyTypWtrysku->setMinimumHeight(24);
    Czesci.FrmTypWtrysku->pnlWynik->layout()->addWidget(pnlWykrytyTypWtrysku);
    // This switches off the calibration data that OtworzOknoNastawy switches on with true when it
    // opens this window.
    Czesci.FrmTypWtrysku->OnZamkniecie = [o] { o.Sterownik.UstawDaneKalibracji(false); };

    edtLicznikAwaryjnych = Utworz<QLineEdit>(Czesci.FrmStartyAwaryjne->pnlLicznik, "edtLicznikAwaryjnych");
    edtLicznikAwaryjnych->setReadOnly(true);
    edtLicznikAwaryjnych->setMaximumWidth(80);
    Czesci.FrmStartyAwaryjne->pnlLicznik->layout()->addWidget(edtLicznikAwaryjnych);

    pbarWgrywanie = Utworz<QProgressBar>(Czesci.FrmWgrywanieUstawienPostep->GroupBox1, "pbarWgrywanie");
    pbarWgrywanie->setTextVisible(false);
    Czesci.FrmWgrywanieUstawienPostep->GroupBox1->layout()->addWidget(pbarWgrywanie);

    QWidget* strona = Czesci.tbsTrybZaawansowany;
    // A page built earlier left these widgets on the settings tab under these names. So only the
    // first page builds them; later pages just find them.
    grdpnlNatawyGlowny = strona->findChild<QWidget*>(QStringLiteral("grdpnlNatawyGlowny"));
    if (!grdpnlNatawyGlowny) ZbudujStroneNastaw();
    grdpnlUstawieniaAuta = strona->findChild<QWidget*>(QStringLiteral("grdpnlUstawieniaAuta"));
    rchEdtHint = strona->findChild<QPlainTextEdit*>(QStringLiteral("rchEdtHint"));

    GridPanel2 = PanelNastaw(Czesci.tbsInformacjeAuta, "GridPanel2");
    grdpnlAdministracja = PanelNastaw(Czesci.FrmAdministracja, "grdpnl");

    // The dynamic property on the window-owned timer records that the handlers and menu commands
    // exist. Without it, every new page would add another set of connections and two more menu
    // items.
    if (!Czesci.tmrDefocus->property("polaczony").toBool()) {
        Czesci.tmrDefocus->setProperty("polaczony", true);
        // Single shot, so each start made by OdlozOstrzezenie leads to one tmrDefocusTimer call.
        Czesci.tmrDefocus->setSingleShot(true);
        // The main window is the context object, so these connections end when it is destroyed.
        QObject::connect(Czesci.tmrDefocus, &QTimer::timeout, Okno.OknoGlowne(), [o] {
            if (o.Strony.Nastaw) o.Strony.Nastaw->tmrDefocusTimer();
        });
        // focusChanged fires on every focus move in the application. ZmianaAktywnejKontrolki
        // itself ignores the moves that happen outside the visible settings page.
        QObject::connect(qApp, &QApplication::focusChanged, Okno.OknoGlowne(), [o] {
            if (o.Strony.Nastaw) o.Strony.Nastaw->ZmianaAktywnejKontrolki();
        });
        // Each command is inserted above menuZakoncz with its tag and shortcut. The member pointer
        // is called on whichever page is current when the command is triggered.
        auto polecenie = [o](const char* nazwa, int tag, QKeyCombination klawisze,
                             void (TStronaNastaw::*m)()) {
            auto* a = new QAction(o.Czesci.menuProgram);
            a->setObjectName(QLatin1String(nazwa));
            a->setProperty("tag", tag);
            a->setShortcut(QKeySequence(klawisze));
            o.Czesci.menuProgram->insertAction(o.Czesci.menuZakoncz, a);
            QObject::connect(a, &QAction::triggered, a, [o, m] {
                if (o.Strony.Nastaw) (o.Strony.Nastaw.get()->*m)();
            });
        };
        polecenie("menuZapiszUstawienia", 19, Qt::CTRL | Qt::Key_S,
                  &TStronaNastaw::menuZapiszUstawieniaClick);
        polecenie("menuOdczytajUstawienia", 20, Qt::CTRL | Qt::Key_O,
                  &TStronaNastaw::menuOdczytajUstawieniaClick);
        // The separator goes in after both commands, so it sits between them and menuZakoncz.
        o.Czesci.menuProgram->insertSeparator(o.Czesci.menuZakoncz);
    }
}

// The settings page: the grid of settings over the hint box. The grid has two
// columns of 50 % and thirteen rows, the seventh a header row.
void TStronaNastaw::ZbudujStroneNastaw() {
    QWidget* strona = Czesci.tbsTrybZaawansowany;
    auto* ukladStrony = qobject_cast<QBoxLayout*>(strona->layout());
    if (!ukladStrony) ukladStrony = new QVBoxLayout(strona);
    // Spacers are removed back to front so the remaining indexes stay valid. A leftover stretch
    // would share the page's height with the grid.
    for (int i = ukladStrony->count() - 1; i >= 0; --i)
        if (ukladStrony->itemAt(i)->spacerItem()) delete ukladStrony->takeAt(i);
    grdpnlNatawyGlowny = new QWidget(strona);
    grdpnlNatawyGlowny->setObjectName(QStringLiteral("grdpnlNatawyGlowny"));
    auto* glowny = new QVBoxLayout(grdpnlNatawyGlowny);
    glowny->setContentsMargins(0, 0, 0, 0);
    auto* siatkaPanel = new QWidget(grdpnlNatawyGlowny);
    siatkaPanel->setObjectName(QStringLiteral("grdpnlUstawieniaAuta"));
    auto* siatka = new QGridLayout(siatkaPanel);
    siatka->setContentsMargins(0, 0, 0, 0);
    siatka->setHorizontalSpacing(6);
    siatka->setVerticalSpacing(2);
    siatka->setColumnStretch(0, 1);
    siatka->setColumnStretch(1, 1);
    // Only the header row has stretch 0. The other rows share the height equally, and the header
    // keeps its fixed 15 px.
    for (int w = 0; w < WierszeUstawienAuta; ++w)
        siatka->setRowStretch(w, w == WierszNaglowkaUstawienAuta ? 0 : 1);
    // The window's first-cell panel is moved into cell (0,0). UtworzKontrolkiNastaw later gives it
    // a layout and fills it.
    Czesci.pnlNastawyPierwszy->setParent(siatkaPanel);
    siatka->addWidget(Czesci.pnlNastawyPierwszy, 0, 0);
    // The header labels are made without text; only their name, tag, height, alignment and bold
    // font are set here.
    auto naglowek = [&](const char* nazwa, int tag, int kolumna) {
        auto* l = new QLabel(siatkaPanel);
        l->setObjectName(QLatin1String(nazwa));
        l->setProperty("tag", tag);
        l->setFixedHeight(15);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        siatka->addWidget(l, WierszNaglowkaUstawienAuta, kolumna);
    };
    naglowek("pnlPrzelaczenieNaGaz", 22, 0);
    naglowek("pnlPrzelaczenieNaBenzyne", 23, 1);
    auto* podpowiedz = new QPlainTextEdit(grdpnlNatawyGlowny);
    podpowiedz->setObjectName(QStringLiteral("rchEdtHint"));
    podpowiedz->setReadOnly(true);
    podpowiedz->setFixedHeight(64);
    // The grid takes all the spare height, and the hint box keeps its fixed 64 px below it. The
    // whole panel is placed first on the tab with stretch 1.
    glowny->addWidget(siatkaPanel, 1);
    glowny->addWidget(podpowiedz);
    ukladStrony->insertWidget(0, grdpnlNatawyGlowny, 1);
}

TStronaNastaw::~TStronaNastaw() {
    // After PrzejmijKontrolki the previous page's vector is empty, so that page deletes nothing
    // and each control is deleted exactly once.
    for (TKontrolkaNastaw* k : KontrolkiNastaw_)
        delete k;
}

void TStronaNastaw::PrzejmijKontrolki(TStronaNastaw& poprzednia) {
    // KluczeList_ is not taken over. The new page's empty key list is grown by OdswiezNastawy with
    // default keys, so every list is refilled on the first refresh.
    KontrolkiNastaw_ = std::exchange(poprzednia.KontrolkiNastaw_, {});
}

// Three of the panels are this page's own fields and the rest come from the window parts. The
// return after the switch covers a value outside the listed ones.
QWidget* TStronaNastaw::Panel(TPanelNastaw panel) const {
    TCzesciOkna& o = Czesci;
    switch (panel) {
    case TPanelNastaw::PierwszaKomorka:
        return o.pnlNastawyPierwszy;
    case TPanelNastaw::UstawieniaAuta:
        return grdpnlUstawieniaAuta;
    case TPanelNastaw::FiltrObrotow:
        return o.FrmFiltrObrotow->grdpnl;
    case TPanelNastaw::TypWtrysku:
        return o.FrmTypWtrysku->grdpnl;
    case TPanelNastaw::Wtryskiwacz:
        return o.FrmWtryskiwaczGazowy->pnlWtryskiwacz;
    case TPanelNastaw::BlokadaDotryskow:
        return o.FrmWtryskiwaczGazowy->pnlBlokadaDotryskow;
    case TPanelNastaw::Adaptacja:
        return o.FrmAdaptacja->grdpnl;
    case TPanelNastaw::WynikiAdaptacji:
        return o.FrmAdaptacja->grdpnlWynikiDzialaniaAdaptacji;
    case TPanelNastaw::PoziomGazuCzujnik:
        return o.FrmWskaznikPoziomuGazu->pnlWPG;
    case TPanelNastaw::PoziomGazuProgi:
        return o.FrmWskaznikPoziomuGazu->grdpnl;
    case TPanelNastaw::DzwiekPrzelaczenia:
        return o.FrmDzwiekPrzelaczenia->grdpnl;
    case TPanelNastaw::OpoznieniePrzelaczenia:
        return o.FrmOpoznieniePrzelaczenia->grdpnl;
    case TPanelNastaw::SzybkiStart:
        return o.FrmSzybkiStart->grdpnl;
    case TPanelNastaw::TypSilnika:
        return o.FrmTypSilnika->grdpnl;
    case TPanelNastaw::TypSilnikaTurbo:
        return o.FrmTypSilnika->grdpnlTurbo;
    case TPanelNastaw::TypSilnikaMAF:
        return o.FrmTypSilnika->grdPnlMAF;
    case TPanelNastaw::KorektyWtryskiwacza:
        return o.FrmWtryskiwaczGazowy->grdPnlKorektyWtryskiwacza;
    case TPanelNastaw::Samochod:
        return GridPanel2;
    case TPanelNastaw::Administracja:
        return grdpnlAdministracja;
    }
    return nullptr;
}

void TStronaNastaw::UtworzKontrolkiNastaw() {
    // The first-cell panel gets its layout here, so this call is meant to run once. A second call
    // would make every control again.
    auto* pierwsza = new QVBoxLayout(Czesci.pnlNastawyPierwszy);
    pierwsza->setContentsMargins(0, 0, 0, 0);
    int wSiatce = 0;
    // This relies on the grid layout ZbudujStroneNastaw gives the grid panel.
    auto* siatka = static_cast<QGridLayout*>(grdpnlUstawieniaAuta->layout());
    for (const TPozycjaNastawy& p : TabelaKontrolekNastaw()) {
        QWidget* panel = Panel(p.Panel);
        TKontrolkaNastaw* k = UtworzKontrolkeNastawy(p.Id, p.Rodzaj, panel, p.Grupa);
        if (p.Panel == TPanelNastaw::UstawieniaAuta) {
            // wSiatce counts the grid's controls in table order, and KomorkaUstawienAuta turns the
            // n-th one into its row and column.
            const TKomorka c = KomorkaUstawienAuta(wSiatce++);
            siatka->addWidget(k, c.Wiersz, c.Kolumna);
        } else {
            // Outside the settings grid nothing stretches a control: it keeps
            // the height of its design.
            if (p.Panel != TPanelNastaw::PierwszaKomorka) k->setFixedHeight(28);
            DodajDoPanelu(panel, k);
        }
    }
}

TKontrolkaNastaw* TStronaNastaw::UtworzKontrolkeNastawy(int idNastawy, int rodzaj, QWidget* rodzic,
                                                        int grupa) {
    auto* k = new TKontrolkaNastaw(rodzic);
    k->setProperty("tag", 1);
    k->IdNastawy = idNastawy;
    // Numer counts the earlier controls of the same setting. Example: the second control of
    // setting 12 gets Numer 1 and the name TKontrolkaNastaw_12_1. That name is unique, and
    // ObsluzZdarzenieNastawy's highlighting compares by it.
    int numer = 0;
    for (const TKontrolkaNastaw* n : KontrolkiNastaw_)
        if (n->IdNastawy == idNastawy) ++numer;
    k->Numer = numer;
    k->RodzajUkladu = grupa;
    k->setObjectName(QStringLiteral("TKontrolkaNastaw_%1_%2").arg(idNastawy).arg(numer));
    const TKontekstStrony o = Kontekst();
    // Like the constructor's handlers, these look up the current page when they fire and do
    // nothing without one.
    QObject::connect(k, &TKontrolkaNastaw::Dwuklik, k, [o](TKontrolkaNastaw* n) {
        if (o.Strony.Nastaw) o.Strony.Nastaw->PokazPomocNastawy(n);
    });
    k->UstawRodzaj(rodzaj);
    k->UstawOnZmiana([o](TZdarzenieNastawa z) {
        if (o.Strony.Nastaw) o.Strony.Nastaw->ObsluzZdarzenieNastawy(z);
    });
    KontrolkiNastaw_.push_back(k);
    // A default key is pushed with each control so key i belongs to control i. Its -1 fields force
    // a list fill on the first refresh.
    KluczeList_.emplace_back();
    return k;
}

bool TStronaNastaw::CzyWgrywanie() const {
    // Any one of the three conditions is enough to count as an upload.
    return Sterownik.CzyWgrywanieUstawien() || Sterownik.CzyWgrywanieFirmware() ||
           StanOkna.UploadFirmwareRozpoczety;
}

TKontrolkaNastaw* TStronaNastaw::PierwszaKontrolka(int idNastawy) const {
    for (TKontrolkaNastaw* k : KontrolkiNastaw_)
        if (k->IdNastawy == idNastawy) return k;
    return nullptr;
}

void TStronaNastaw::ObsluzZdarzenieNastawy(const TZdarzenieNastawa& z) {
    // An upload writes the controller's settings itself: a change now would be
    // lost or would cut across it.
    if (z.Rodzaj == 0 && CzyWgrywanie()) return;
    // The reaction decides what happens: a change to the value, a redraw of the switch, a chart
    // refresh, a detail window and a highlight. The steps below carry them out in that order.
    const TReakcjaNastawy r = ReakcjaNaZdarzenieNastawy(z.IdNastawy, z.Rodzaj, z.Kierunek);
    TSterownik& s = Sterownik;
    switch (r.Zmiana) {
    case TReakcjaNastawy::Zwieksz:
        s.ZwiekszNastawe(z.IdNastawy);
        break;
    case TReakcjaNastawy::Zmniejsz:
        s.ZmniejszNastawe(z.IdNastawy);
        break;
    case TReakcjaNastawy::Ustaw:
        s.UstawWartoscNastawy(z.IdNastawy, z.Wartosc);
        break;
    case TReakcjaNastawy::ZmienAlgorytm:
        // An algorithm change is not written directly; ZmienAlgorytm first asks the user.
        ZmienAlgorytm(z.Wartosc);
        break;
    case TReakcjaNastawy::BezZmiany:
        break;
    }
    if (r.RysujPrzelacznik) {
        // The switch picture follows the switch kind; drawn again even when its
        // level and lamp have not changed.
        const int poziom = StanOkna.PoziomCentralki, dioda = StanOkna.DiodaCentralki;
        // The saved level and lamp are passed back unchanged. The stored level is overwritten with
        // -100 just before the redraw.
        StanOkna.PoziomCentralki = -100;
        Okno.RysujCentralke(poziom, dioda);
    }
    if (r.OdswiezWykres && Strony.Kalibracji) Strony.Kalibracji->Odswiez();
    if (r.Okno != TOknoNastawy::Brak) OtworzOknoNastawy(z.IdNastawy);
    if (!r.Podswietl) return;
    // When the same control fires twice, both names are equal: it is unhighlighted and then
    // highlighted again in the same pass, so it stays marked.
    NazwaPoprzedniejKontrolki = NazwaAktywnejKontrolki;
    NazwaAktywnejKontrolki = z.NazwaKontrolki;
    AktywnaNastawa = z.IdNastawy;
    for (TKontrolkaNastaw* k : KontrolkiNastaw_) {
        const QString nazwa = k->objectName();
        if (nazwa == NazwaPoprzedniejKontrolki) k->Podswietl(false);
        if (nazwa == NazwaAktywnejKontrolki) k->Podswietl(true);
    }
    PokazPodpowiedzNastawy(AktywnaNastawa);
}

void TStronaNastaw::OtworzOknoNastawy(int idNastawy) {
    TCzesciOkna& o = Czesci;
    TOknoPomocnicze* okno = nullptr;
    // The gas-level and adaptation windows handle their own opening and return early. The other
    // windows share the translate, centre, show and raise steps below, and Brak returns before
    // `okno` is used.
    switch (OknoNastawy(idNastawy)) {
    case TOknoNastawy::PoziomGazu:
        PrzelaczOknoPoziomuGazu();
        return;
    case TOknoNastawy::Adaptacja:
        PokazOknoAdaptacji();
        return;
    case TOknoNastawy::TypSilnika:
        okno = o.FrmTypSilnika;
        break;
    case TOknoNastawy::FiltrObrotow:
        okno = o.FrmFiltrObrotow;
        break;
    case TOknoNastawy::TypWtrysku:
        // Calibration data is switched on for this window. Its OnZamkniecie, set in the
        // constructor, switches it off.
        Sterownik.UstawDaneKalibracji(true);
        o.FrmTypWtrysku->Memo1->setPlainText(Jezyk.TekstDodatkowy(6));
        okno = o.FrmTypWtrysku;
        break;
    case TOknoNastawy::WtryskiwaczGazowy:
        okno = o.FrmWtryskiwaczGazowy;
        break;
    case TOknoNastawy::OpoznieniePrzelaczenia:
        okno = o.FrmOpoznieniePrzelaczenia;
        break;
    case TOknoNastawy::DzwiekPrzelaczenia:
        okno = o.FrmDzwiekPrzelaczenia;
        break;
    case TOknoNastawy::SzybkiStart:
        okno = o.FrmSzybkiStart;
        break;
    case TOknoNastawy::Brak:
        return;
    }
    // The window is translated at every opening, so a language change since the last opening is
    // shown.
    TlumaczFormularz(Jezyk, okno);
    NaSrodku(okno, Okno.OknoGlowne());
    okno->show();
    // raise brings a window that was already open to the front.
    okno->raise();
}

void TStronaNastaw::ZmienAlgorytm(int wartosc) {
    TSterownik& s = Sterownik;
    // Choosing the value the controller already has asks nothing and changes nothing.
    if (s.PobierzNastawe(NumerNastawy::AlgorytmSterowania).Wartosc == wartosc) return;
    // The question is parented on the calibration start window while that is visible, so it
    // appears above it.
    QWidget* wlasciciel = Czesci.FrmKalibracjaStart->isVisible()
                              ? static_cast<QWidget*>(Czesci.FrmKalibracjaStart)
                              : Okno.OknoGlowne();
    bool zmien = false;
    switch (Pytajacy.PytanieTakNieAnuluj(wlasciciel, StanOkna.TytulProduktu, Jezyk.Komunikat(14))) {
    case TPytajacy::TOdpowiedz::Tak:
        // The settings are lost with the change: it waits for a file that was
        // really written.
        zmien = s.ZapiszUstawienia();
        if (!zmien) Pytajacy.Ostrzezenie(wlasciciel, StanOkna.TytulProduktu, Jezyk.Komunikat(21));
        break;
    case TPytajacy::TOdpowiedz::Nie:
        // "No" changes the algorithm without saving the settings.
        zmien = true;
        break;
    case TPytajacy::TOdpowiedz::Anuluj:
        break;
    }
    if (zmien)
        s.UstawWartoscNastawy(NumerNastawy::AlgorytmSterowania, wartosc);
    else if (TKontrolkaNastaw* k = PierwszaKontrolka(NumerNastawy::AlgorytmSterowania))
        k->UstawPozycjeListy(s.PobierzNastawe(NumerNastawy::AlgorytmSterowania).Wartosc);
    // The lock is held to the end of the function. The font is refitted and the sizes recomputed
    // in every case, cancel included.
    TBlokadaOdswiezania blokada(Okno.OknoGlowne());
    Okno.DopasujCzcionkeNastaw();
    Okno.UstawRozmiaryNastaw();
}

void TStronaNastaw::WypelnijListe(TKontrolkaNastaw* k, int wariant, int minimum, int maksimum) {
    TListaPozycji lista;
    Jezyk.WypelnijOpcjeNastawy(k->IdNastawy, wariant, minimum, maksimum, lista, k->RodzajUkladu == 0);
    // Named as the language application names them, or a refill after a change
    // of language showed other names than the start did.
    NadajNazwyProduktu(k->IdNastawy, lista);
    // Signals are blocked only around clear, so emptying the list raises no change for the
    // control.
    k->cbxWartosc->blockSignals(true);
    k->cbxWartosc->clear();
    k->cbxWartosc->blockSignals(false);
    for (const TPozycjaListy& p : lista)
        k->DodajPozycje(p.Tekst, p.Obiekt);
}

void TStronaNastaw::ZastosujJezyk() {
    // The units of the values come from the language: the controller object's
    // settings and parameters carry their texts.
    TSterownik& s = Sterownik;
    // Units 1 to 15 are copied from the language, with surrounding spaces trimmed, before the
    // controller object refreshes its unit texts.
    for (int n = 1; n <= 15; ++n)
        s.UstawTekstJednostki(n, Jezyk.Jednostka(n).trimmed());
    s.UaktualnijTekstyJednostek();
    if (Strony.Parametrow) Strony.Parametrow->ZastosujJezyk();
}

void TStronaNastaw::OdswiezNastawy(bool blokada) {
    const TSterownik& s = Sterownik;
    const auto& kontrolki = KontrolkiNastaw_;
    // A page that took controls over starts with fewer keys than controls. The added keys have
    // default fields, which force a refill.
    if (KluczeList_.size() < kontrolki.size()) KluczeList_.resize(kontrolki.size());
    // A list needs filling when its variant, limits, language object or language id differ from
    // its last fill, or when it is empty. Example: a maximum going from 4 to 6 refills that list.
    const auto listaDoWypelnienia = [&](std::size_t i, const TNastawa& n) {
        const TKontrolkaNastaw* k = kontrolki[i];
        const TKluczListy& klucz = KluczeList_[i];
        return klucz.Wariant != n.WariantTekstow || klucz.Minimum != n.Minimum ||
               klucz.Maksimum != n.Maksimum || klucz.Jezyk != static_cast<const void*>(&Jezyk) ||
               klucz.IdJezyka != Jezyk.IdJezyka() || k->cbxWartosc->count() == 0;
    };
    // A step of a value changes a few controls, each repainting only itself;
    // the window is locked only while lists are filled or texts translated,
    // so it never shows half of that.
    bool przebudowa = IdJezyka_ != Jezyk.IdJezyka() || Jezyk_ != &Jezyk;
    // The scan stops at the first list that needs filling. Numeric fields never need a fill.
    for (std::size_t i = 0; i < kontrolki.size() && !przebudowa; ++i)
        przebudowa = !kontrolki[i]->CzyPoleLiczbowe() &&
                     listaDoWypelnienia(i, s.PobierzNastawe(kontrolki[i]->IdNastawy));
    // The lock exists only when something is rebuilt, and it is released at the end of the
    // function.
    std::optional<TBlokadaOdswiezania> b;
    if (przebudowa) b.emplace(Okno.OknoGlowne());
    // The stored language id and object are updated before ZastosujJezyk, so the language change
    // is applied once.
    if (IdJezyka_ != Jezyk.IdJezyka() || Jezyk_ != &Jezyk) {
        IdJezyka_ = Jezyk.IdJezyka();
        Jezyk_ = &Jezyk;
        ZastosujJezyk();
    }
    // Translating the window forgets the widest option; the settings page's
    // font is fitted to it, so it is learnt again from the lists as they stand.
    const bool sledzOpcje = Jezyk.NajszerszaOpcjaNastawy().isEmpty();
    bool wypelniono = false;
    // A file shown stays a file shown: only a read from the controller unlocks.
    const bool zablokuj = blokada || StanOkna.TrybOdczytuZPliku;
    for (std::size_t i = 0; i < kontrolki.size(); ++i) {
        TKontrolkaNastaw* k = kontrolki[i];
        const TNastawa n = s.PobierzNastawe(k->IdNastawy);
        if (k->CzyPoleLiczbowe()) {
            k->UstawTekstWartosci(TekstWartosciNastawy(n));
        } else {
            TKluczListy& klucz = KluczeList_[i];
            if (listaDoWypelnienia(i, n)) {
                WypelnijListe(k, n.WariantTekstow, n.Minimum, n.Maksimum);
                wypelniono = true;
                // The key is stored only after the fill, so it describes what the list really
                // holds.
                klucz = {n.WariantTekstow, n.Minimum, n.Maksimum, &Jezyk, Jezyk.IdJezyka()};
            }
            // A value no item carries shows an empty choice, never the one before.
            if (k->cbxWartosc->findData(n.Wartosc) < 0) {
                // The index is reset only when it is not already -1.
                if (k->cbxWartosc->currentIndex() != -1) k->cbxWartosc->setCurrentIndex(-1);
            } else {
                k->UstawPozycjeListy(n.Wartosc);
            }
        }
        // Layout groups 0 and 4 take the page's font size and a left margin of the name width plus
        // 5. Example: a name width of 120 gives a margin of 125.
        if (k->RodzajUkladu == 0 || k->RodzajUkladu == 4) {
            k->RozmiarCzcionki = StanOkna.RozmiarCzcionkiNastaw;
            k->MarginesLewy = StanOkna.SzerokoscNazwNastaw + 5;
        }
        k->UstawWidocznosc(n.Widoczna != 0, n.Aktywna != 0, n.Zablokowana != 0);
        k->UstawBlokade(zablokuj, n.Aktywna != 0);
    }
    // The gas-injector window shows as many injectors as the cylinder-count setting holds.
    Czesci.FrmWtryskiwaczGazowy->UstawLiczbeWtryskiwaczy(
        s.PobierzNastawe(NumerNastawy::LiczbaCylindrow).Wartosc);
    // A list filled anew may have tracked only itself: all of them count.
    if (sledzOpcje || wypelniono) {
        // Only the grid's lists (group 0) are tracked. Afterwards the stored widest option is
        // renewed and a layout recalculation is requested.
        for (TKontrolkaNastaw* k : kontrolki)
            if (k->RodzajUkladu == 0 && !k->CzyPoleLiczbowe())
                for (int j = 0; j < k->cbxWartosc->count(); ++j)
                    Jezyk.SledzOpcjeNastawy(k->cbxWartosc->itemText(j));
        NajszerszaOpcja_ = Jezyk.NajszerszaOpcjaNastawy();
        Okno.ZadajPrzeliczenieUkladu();
    } else if (!NajszerszaOpcja_.isEmpty() && Jezyk.NajszerszaOpcjaNastawy() != NajszerszaOpcja_) {
        // Someone else's list was tracked after a translation forgot ours.
        Jezyk.SledzOpcjeNastawy(NajszerszaOpcja_);
        if (Jezyk.NajszerszaOpcjaNastawy() == NajszerszaOpcja_) Okno.ZadajPrzeliczenieUkladu();
    }
}

// Widths are in pixels, in each list's own font, not in characters. Starting at -1 lets even an
// empty item count; ties keep the first item found. The result is empty when no grid list has
// items.
QString TStronaNastaw::NajszerszaOpcjaStrony() const {
    QString najszersza;
    int szerokosc = -1;
    for (const TKontrolkaNastaw* k : KontrolkiNastaw_) {
        if (k->RodzajUkladu != 0 || k->CzyPoleLiczbowe()) continue;
        const QFontMetrics m(k->cbxWartosc->font());
        for (int j = 0; j < k->cbxWartosc->count(); ++j) {
            const QString tekst = k->cbxWartosc->itemText(j);
            const int s = m.horizontalAdvance(tekst);
            if (s > szerokosc) szerokosc = s, najszersza = tekst;
        }
    }
    return najszersza;
}

// Unlike the option search, every grid control counts here, numeric ones included.
QString TStronaNastaw::NajszerszaNazwaStrony() const {
    QString najszersza;
    int szerokosc = -1;
    for (const TKontrolkaNastaw* k : KontrolkiNastaw_) {
        if (k->RodzajUkladu != 0) continue;
        const QString tekst = k->Nazwa();
        const int s = QFontMetrics(k->lblNazwa->font()).horizontalAdvance(tekst);
        if (s > szerokosc) szerokosc = s, najszersza = tekst;
    }
    return najszersza;
}

QString TStronaNastaw::PokazPodpowiedzNastawy(int idNastawy) {
    const QString tekst = Jezyk.OpisNastawy(idNastawy);
    rchEdtHint->setPlainText(tekst);
    // The setting is remembered so PonowPodpowiedzNastawy can show its description again, for
    // example after a language change.
    NastawaPodpowiedzi = idNastawy;
    return tekst;
}

void TStronaNastaw::PonowPodpowiedzNastawy() {
    // NastawaPodpowiedzi stays -1 until the first hint is shown.
    if (NastawaPodpowiedzi >= 0) PokazPodpowiedzNastawy(NastawaPodpowiedzi);
}

void TStronaNastaw::OdlozOstrzezenie(int idNastawy) {
    IdOstrzezenia = idNastawy;
    // A second call before the timeout overwrites the id and restarts the timer, so only one
    // warning is shown.
    Czesci.tmrDefocus->start();
}

void TStronaNastaw::tmrDefocusTimer() {
    Czesci.tmrDefocus->stop();
    // Only ids 44 and 36 have a message, texts 45 and 44 respectively. For any other id, only the
    // focus moves.
    if (IdOstrzezenia == 44)
        Pytajacy.Ostrzezenie(Okno.OknoGlowne(), StanOkna.TytulProduktu, Jezyk.Komunikat(45));
    else if (IdOstrzezenia == 36)
        Pytajacy.Ostrzezenie(Okno.OknoGlowne(), StanOkna.TytulProduktu, Jezyk.Komunikat(44));
    // A hidden control takes no focus; that is no fault.
    if (TKontrolkaNastaw* k = PierwszaKontrolka(IdOstrzezenia)) k->edtWartosc->setFocus();
}

void TStronaNastaw::ZmianaAktywnejKontrolki() {
    // Nothing happens unless the main window is visible and the settings tab is active.
    if (!Okno.OknoGlowne()->isVisible() || Okno.AktywnaStrona() != Czesci.tbsTrybZaawansowany) return;
    for (TKontrolkaNastaw* k : KontrolkiNastaw_) {
        if (k->isHidden()) continue;
        QWidget* edytor = nullptr;
        // The list is preferred over the edit field. A hidden or disabled editor does not count.
        if (!k->cbxWartosc->isHidden() && k->cbxWartosc->isEnabled())
            edytor = k->cbxWartosc;
        else if (!k->edtWartosc->isHidden() && k->edtWartosc->isEnabled())
            edytor = k->edtWartosc;
        if (!edytor) continue;
        const bool fokus = edytor->hasFocus();
        // The name label's underline stands for the highlight, so Podswietl is called only when it
        // differs from the focus.
        if (k->lblNazwa->font().underline() != fokus) k->Podswietl(fokus);
    }
}

void TStronaNastaw::PokazPomocNastawy(TKontrolkaNastaw* k) {
    TFrmNastawaPomoc* pomoc = Czesci.FrmNastawaPomoc;
    {
        // The lock ends with the block, so the title and text change in one repaint before the
        // window is shown.
        TBlokadaOdswiezania b(pomoc);
        pomoc->setWindowTitle(k->Nazwa());
        pomoc->Memo1->clear();
        pomoc->Memo1->setPlainText(k->toolTip());
    }
    // The window is placed only when it opens. One already open keeps its position and just gets
    // the new text. It is centred on the main window's screen; with no screen, it opens where it
    // stands.
    if (pomoc->isHidden()) {
        if (const QScreen* ekran = Okno.OknoGlowne()->screen())
            pomoc->move(ekran->availableGeometry().center() -
                        QPoint(pomoc->width() / 2, pomoc->height() / 2));
        pomoc->show();
    }
}

void TStronaNastaw::PrzelaczOknoPoziomuGazu() {
    TSterownik& s = Sterownik;
    // Without an active transmission, or during calibration, the window is neither opened nor
    // closed.
    if (!s.PobierzTransmisjeBiezaca().TransmisjaAktywna || s.CzyKalibracjaAktywna()) return;
    TFrmWskaznikPoziomuGazu* okno = Czesci.FrmWskaznikPoziomuGazu;
    if (okno->isVisible()) {
        // Closing runs the window's OnZamkniecie, which reaches PoZamknieciuOknaPoziomuGazu and
        // switches the level data off.
        okno->close();
        return;
    }
    TlumaczFormularz(Jezyk, okno);
    NaSrodku(okno, Okno.OknoGlowne());
    // Level data is switched on before the window is shown.
    s.UstawDanePoziomuGazu(true);
    okno->show();
}

void TStronaNastaw::PoZamknieciuOknaPoziomuGazu() {
    Sterownik.UstawDanePoziomuGazu(false);
}

void TStronaNastaw::PokazOknoAdaptacji() {
    TlumaczFormularz(Jezyk, Czesci.FrmAdaptacja);
    NaSrodku(Czesci.FrmAdaptacja, Okno.OknoGlowne());
    Czesci.FrmAdaptacja->show();
}

void TStronaNastaw::menuZapiszUstawieniaClick() {
    if (CzyWgrywanie()) return;
    // The result is not checked here, unlike in ZmienAlgorytm.
    Sterownik.ZapiszUstawienia();
}

void TStronaNastaw::menuOdczytajUstawieniaClick() {
    if (CzyWgrywanie()) return;
    Sterownik.OdczytajUstawienia();
}

void TStronaNastaw::WgrywanieNiedokonczone() {
    // The progress window is closed before the warning is shown.
    Czesci.FrmWgrywanieUstawienPostep->close();
    // What of the cut upload the controller acknowledged, by the captions of the
    // upload selection window.
    QStringList czesci;
    // Each acknowledged part is named by the caption of its control tag, trimmed.
    for (int tag : CzesciWgraneDoSterownika(Sterownik.PobierzPotwierdzoneZapisyWgrywania()))
        czesci << Jezyk.TekstKontrolki(tag).trimmed();
    // The text is message 62 followed by message 71 when nothing was acknowledged. Otherwise
    // message 70 follows, then the parts joined as "A, B" and a full stop. The text goes both into
    // the window's message list and into a warning.
    const QString tekst = Jezyk.Komunikat(62) + QLatin1Char(' ') +
                          (czesci.isEmpty() ? Jezyk.Komunikat(71)
                                            : Jezyk.Komunikat(70) + QLatin1Char(' ') +
                                                  czesci.join(QStringLiteral(", ")) + QLatin1Char('.'));
    Okno.DodajKomunikat(tekst);
    Pytajacy.Ostrzezenie(Okno.OknoGlowne(), StanOkna.TytulProduktu, tekst);
}
