/*
 * Builds and drives the errors page. It holds two grids of current and stored controller errors
 * with their titles and buttons, a hidden work-state log grid mirrored in a separate window, and
 * the hookup of the freeze-frame window. Errors and freeze frames come from the controller object
 * and pass through RegulyBledow into table rows. User actions go back as controller requests,
 * after a connection check and, for erasing errors, a Yes/No question. The log lives in
 * RejestrStanuPracy and is copied to the controller. DopiszDoSiatek appends one row at a time and
 * falls back to a full refill when a grid's row count is out of step. Column widths are refit
 * after every resize through a small event filter.
 */
#include "TStronaBledow.h"

#include "KolorWin.h"
#include "TCzesciOkna.h"
#include "TFrmRamkiZamrozone.h"
#include "TFrmRejestrStanuPracy.h"
#include "TModulJezyka.h"
#include "TOknoStron.h"
#include "TPytajacy.h"
#include "TStanOkna.h"
#include "TSterownik.h"
#include "TStrony.h"
#include "TlumaczFormularz.h"
#include "WyrownanieKomorek.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Calls `reakcja` whenever the watched widget is resized.
class TPoZmianieRozmiaru : public QObject {
public:
    // Parented to the watched widget, so Qt deletes the filter with that widget and it never
    // outlives it.
    TPoZmianieRozmiaru(QWidget* w, std::function<void()> reakcja) : QObject(w), Reakcja_(std::move(reakcja)) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize) Reakcja_();
        // Passes the event on unfiltered, so the widget still handles its own resize.
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> Reakcja_;
};

// Reuses an existing item, changing only its text, and creates one where the cell is empty.
void Komorka(QTableWidget* g, int r, int k, const QString& tekst) {
    if (QTableWidgetItem* it = g->item(r, k))
        it->setText(tekst);
    else
        g->setItem(r, k, new QTableWidgetItem(tekst));
}

void PrzygotujSiatke(QTableWidget* g) {
    g->setColumnCount(2);
    // One row from the start, so an empty grid still shows a blank line.
    g->setRowCount(1);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setWordWrap(false);
    // The delegate is parented to the grid. Every cell of every grid prepared here, the log grid
    // included, takes the alignment that advsgridBledyBiezaceGetAlignment returns.
    g->setItemDelegate(new TWyrownanieKomorek(
        [](int, int) { return TStronaBledow::advsgridBledyBiezaceGetAlignment(); }, g));
}

} // namespace

TStronaBledow::TStronaBledow(const TKontekstStrony& kontekst) : TStrona(kontekst) {
    QWidget* strona = Czesci.tbsBledy;
    // A page made again on the same window (tests put their own in) lays the
    // page out anew.
    delete strona->layout();
    auto* uklad = new QGridLayout(strona);
    uklad->setContentsMargins(8, 8, 8, 8);
    uklad->setHorizontalSpacing(8);

    auto tytul = [this, strona](const char* nazwa, int tag) {
        auto* p = Utworz<QLabel>(strona, nazwa);
        p->setProperty("tag", tag);
        p->setAlignment(Qt::AlignCenter);
        p->setMinimumHeight(30);
        QFont f = p->font();
        f.setBold(true);
        p->setFont(f);
        Okno.UstawKolorPanelu(p, 0xECF7EA, 0, 0xA3DA9C, true);
        return p;
    };
    AdvSmoothPanel1 = tytul("AdvSmoothPanel1", 15);
    AdvSmoothPanel2 = tytul("AdvSmoothPanel2", 16);
    advsgridBledyBiezace = Utworz<QTableWidget>(strona, "advsgridBledyBiezace");
    advsgridBledyZarejestrowane = Utworz<QTableWidget>(strona, "advsgridBledyZarejestrowane");
    // Both error grids get the same setup and a 40-pixel number column, which DopasujKolumnyBledow
    // widens later as needed.
    for (QTableWidget* g : {advsgridBledyBiezace, advsgridBledyZarejestrowane}) {
        PrzygotujSiatke(g);
        g->setColumnWidth(0, 40);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // The lambdas capture this. The grids and their filters are page components, which TStrona's
    // destructor deletes along with the page.
    new TPoZmianieRozmiaru(advsgridBledyBiezace, [this] { advsgridBledyBiezaceResize(); });
    new TPoZmianieRozmiaru(advsgridBledyZarejestrowane, [this] { advsgridBledyZarejestrowaneResize(); });
    uklad->addWidget(AdvSmoothPanel1, 0, 0);
    uklad->addWidget(AdvSmoothPanel2, 0, 1);
    uklad->addWidget(advsgridBledyBiezace, 1, 0);
    uklad->addWidget(advsgridBledyZarejestrowane, 1, 1);

    auto* przyciski = new QHBoxLayout;
    auto przycisk = [this, strona, przyciski](const char* nazwa, int tag) {
        auto* b = Utworz<QPushButton>(strona, nazwa);
        b->setProperty("tag", tag);
        b->setMinimumSize(150, 30);
        przyciski->addWidget(b);
        return b;
    };
    btnKasujBledy = przycisk("btnKasujBledy", 13);
    btnRamkiZamrozone = przycisk("btnRamkiZamrozone", 14);
    btnKasujRejestrPracy = przycisk("btnKasujRejestrPracy", 24);
    przyciski->addStretch(1);
    uklad->addLayout(przyciski, 2, 0, 1, 2);
    // Only btnKasujBledy is visible at first.
    btnRamkiZamrozone->hide();
    btnKasujRejestrPracy->hide();
    // The button is the connection's context object, so the connection ends when the button is
    // deleted.
    QObject::connect(btnKasujBledy, &QPushButton::clicked, btnKasujBledy, [this] { btnKasujBledyClick(); });
    QObject::connect(btnRamkiZamrozone, &QPushButton::clicked, btnRamkiZamrozone,
                     [this] { btnRamkiZamrozoneClick(); });
    QObject::connect(btnKasujRejestrPracy, &QPushButton::clicked, btnKasujRejestrPracy,
                     [this] { btnKasujRejestrPracyClick(); });

    // The log's own page, never activated in this build.
    AdvTabSheet1 = Utworz<QWidget>(strona, "AdvTabSheet1");
    AdvTabSheet1->hide();
    auto* ul = new QVBoxLayout(AdvTabSheet1);
    advsgridRejestrStanuPracy = Utworz<QTableWidget>(AdvTabSheet1, "advsgridRejestrStanuPracy");
    PrzygotujSiatke(advsgridRejestrStanuPracy);
    new TPoZmianieRozmiaru(advsgridRejestrStanuPracy, [this] { advsgridRejestrStanuPracyResize(); });
    ul->addWidget(advsgridRejestrStanuPracy);
    btRejestrStanuPracyNoweOkno = Utworz<QPushButton>(AdvTabSheet1, "btRejestrStanuPracyNoweOkno");
    QObject::connect(btRejestrStanuPracyNoweOkno, &QPushButton::clicked, btRejestrStanuPracyNoweOkno,
                     [this] { btRejestrStanuPracyNoweOknoClick(); });
    ul->addWidget(btRejestrStanuPracyNoweOkno);

    // Choosing a frame in the window shows that frame's waiting reason. The destructor clears this
    // hook again.
    if (TFrmRamkiZamrozone* o = Czesci.FrmRamkiZamrozone)
        o->OnWyborRamki = [this](QObject*, int kod) { PokazPowodRamkiZamrozonej(kod); };
}

// The window outlives the page: it must not call back into it.
TStronaBledow::~TStronaBledow() {
    if (TFrmRamkiZamrozone* o = Czesci.FrmRamkiZamrozone) o->OnWyborRamki = nullptr;
}

// ---------------------------------------------------------------------------
// Errors.

void TStronaBledow::PokazBledy() {
    // Updates are off across both refills, so the window repaints once, not after each grid.
    Okno.OknoGlowne()->setUpdatesEnabled(false);
    WypelnijTabeleBledow(advsgridBledyBiezace, Sterownik.PobierzBledyBiezace());
    WypelnijTabeleBledow(advsgridBledyZarejestrowane, Sterownik.PobierzBledyZapamietane());
    Okno.OknoGlowne()->setUpdatesEnabled(true);
}

void TStronaBledow::WypelnijTabeleBledow(QTableWidget* siatka, const std::vector<TBladSterownika>& bledy) {
    TModulJezyka& j = Jezyk;
    // Headers are set on every fill, so a language change shows at the next refresh.
    siatka->setHorizontalHeaderLabels({j.TekstDodatkowy(9), j.TekstDodatkowy(11)});
    const std::vector<RegulyBledow::TWierszBledu> wiersze = RegulyBledow::WierszeBledow(bledy, j);
    // Old items are dropped first. An empty list then leaves one blank row, never zero rows.
    siatka->clearContents();
    siatka->setRowCount(std::max<int>(1, static_cast<int>(wiersze.size())));
    for (int r = 0; r < static_cast<int>(wiersze.size()); ++r) {
        const RegulyBledow::TWierszBledu& w = wiersze[static_cast<std::size_t>(r)];
        siatka->setItem(r, 0, new QTableWidgetItem(w.Numer));
        auto* nazwa = new QTableWidgetItem(w.Nazwa);
        // The grid may be narrower than a long name (Russian ones, a small
        // window): the whole name stays one hover away.
        nazwa->setToolTip(w.Nazwa);
        // Only rows that bring a colour get a background; the others keep the grid's default.
        if (w.Kolor) nazwa->setBackground(KolorWin(*w.Kolor));
        siatka->setItem(r, 1, nazwa);
    }
    // Refit after filling, because the longest name decides the minimum width of the name column.
    DopasujKolumnyBledow(siatka);
}

void TStronaBledow::btnKasujBledyClick() {
    // The connection is checked before the question, so nothing is asked while no live data flows.
    // A Yes only sends the erase request.
    if (!Okno.SprawdzPolaczenie()) return;
    if (!Pytajacy.PytanieTakNieZapytanie(Okno.OknoGlowne(), StanOkna.TytulProduktu, Jezyk.Komunikat(4)))
        return;
    Sterownik.ZadajKasowanieBledow();
}

void TStronaBledow::advsgridBledyBiezaceResize() {
    DopasujKolumnyBledow(advsgridBledyBiezace);
}

void TStronaBledow::advsgridBledyZarejestrowaneResize() {
    DopasujKolumnyBledow(advsgridBledyZarejestrowane);
}

// The name column fills the grid, and is never narrower than its longest name
// or its header: in a small window, or with long Russian names, the grid
// scrolls sideways rather than cutting them. The number column likewise keeps
// its header whole.
void TStronaBledow::DopasujKolumnyBledow(QTableWidget* g) {
    const QHeaderView* h = g->horizontalHeader();
    const QAbstractItemView* v = g;
    // At least 40 pixels, or wider if the header or a cell needs it. For example, a header hint of
    // 55 gives 55.
    g->setColumnWidth(0, std::max({40, h->sectionSizeHint(0), v->sizeHintForColumn(0)}));
    // Whatever is left after the number column, less a 25-pixel margin. Width 400 with a 55-pixel
    // number column leaves 320.
    const int wypelnienie = g->width() - g->columnWidth(0) - 25;
    // A floor of 0 guards against a negative fill in a very narrow grid. If the longest name needs
    // 500 pixels, 500 wins and the grid scrolls sideways.
    g->setColumnWidth(1, std::max({0, wypelnienie, h->sectionSizeHint(1), v->sizeHintForColumn(1)}));
}

// ---------------------------------------------------------------------------
// Freeze frames.

void TStronaBledow::OdczytajRamkiZamrozone() {
    if (!Okno.SprawdzPolaczenie()) return;
    // This only requests the read; PokazRamkiZamrozone fills the window from the controller's
    // frames.
    Sterownik.ZadajOdczytRamekZamrozonych();
}

void TStronaBledow::PokazRamkiZamrozone() {
    TFrmRamkiZamrozone* o = Czesci.FrmRamkiZamrozone;
    if (!o) return;
    const std::vector<TRamkaZamrozona> ramki = Sterownik.PobierzRamkiZamrozone();
    // With no frames, a warning is shown and the window is left untouched.
    if (ramki.empty()) {
        Pytajacy.Ostrzezenie(Okno.OknoGlowne(), StanOkna.TytulProduktu, Jezyk.Komunikat(24));
        return;
    }
    // The window is translated before its table is filled.
    TlumaczFormularz(Jezyk, o);
    o->UstawTabele(RegulyBledow::TabelaRamek(ramki, Sterownik.PobierzInformacjeSterownik().Kanaly, Jezyk));
    {
        // The signal is blocked so that selecting the cell fires no change handler.
        const QSignalBlocker blokada(o->asgridRamkiZamrozone);
        o->asgridRamkiZamrozone->setCurrentCell(1, 1);
    }
    // The handler is called once, explicitly. It therefore runs exactly once, even when cell (1,
    // 1) was already current and no signal would have fired.
    o->asgridRamkiZamrozoneCellChanging(1, 1);
    // Shown only when hidden, so a visible window keeps its place.
    if (o->isHidden()) o->show();
}

void TStronaBledow::PokazPowodRamkiZamrozonej(int kod) {
    if (Czesci.FrmRamkiZamrozone) Czesci.FrmRamkiZamrozone->Panel1->setText(Jezyk.StanOczekiwania(kod));
}

// ---------------------------------------------------------------------------
// Work-state log.

void TStronaBledow::DodajZdarzenieRejestru(int kod) {
    const bool dane = Sterownik.PobierzTransmisjeBiezaca().TransmisjaAktywna;
    // A rejected event leaves the page's log, the controller's copy and both grids untouched.
    if (!RegulaRejestru.Przyjmij(kod, dane)) return;
    // The time is 0.0 when no clock callback is set.
    const TZdarzenieRejestruStanuPracy z{kod, CzasRejestracji ? CzasRejestracji() : 0.0};
    // Pushed before DopiszDoSiatek, whose row arithmetic counts the new record.
    RejestrStanuPracy.push_back(z);
    Sterownik.DodajDoRejestruStanuPracy(z);
    DopiszDoSiatek(z);
}

void TStronaBledow::TlumaczNaglowkiSiatek() {
    const QStringList bledy{Jezyk.TekstDodatkowy(9), Jezyk.TekstDodatkowy(11)};
    advsgridBledyBiezace->setHorizontalHeaderLabels(bledy);
    advsgridBledyZarejestrowane->setHorizontalHeaderLabels(bledy);
    // Refit after the header change, because a header's size hint sets a column's minimum.
    DopasujKolumnyBledow(advsgridBledyBiezace);
    DopasujKolumnyBledow(advsgridBledyZarejestrowane);
    UstawNaglowkiRejestru(advsgridRejestrStanuPracy);
    if (Czesci.FrmRejestrStanuPracy)
        UstawNaglowkiRejestru(Czesci.FrmRejestrStanuPracy->advsgridRejestrStanuPracy);
}

void TStronaBledow::UstawNaglowkiRejestru(QTableWidget* siatka) {
    siatka->setHorizontalHeaderLabels({Jezyk.TekstDodatkowy(7), Jezyk.TekstDodatkowy(8)});
}

void TStronaBledow::DopiszDoSiatek(const TZdarzenieRejestruStanuPracy& z) {
    // n includes the record just pushed.
    const int n = static_cast<int>(RejestrStanuPracy.size());
    const QString zdarzenie = RegulyBledow::TekstZdarzenia(z.Kod, Jezyk);
    const QString czas = RegulyBledow::TekstCzasu(z.Czas, Jezyk);
    for (QTableWidget* g :
         {advsgridRejestrStanuPracy,
          Czesci.FrmRejestrStanuPracy ? Czesci.FrmRejestrStanuPracy->advsgridRejestrStanuPracy : nullptr}) {
        if (!g) continue;
        // The grid holds one row per record and at least one; a refill would
        // give exactly this.
        if (g->rowCount() != std::max(1, n - 1)) {
            // The refill rewrites both grids, so the loop stops here.
            OdswiezRejestrStanuPracy();
            return;
        }
        // First record: n = 1, the grid has its single blank row, which equals max(1, 0), and row
        // 0 is written. Second record: 1 row equals max(1, 1), so the grid grows to 2 and row 1 is
        // written.
        g->setRowCount(std::max(1, n));
        // Komorka reuses the blank row's items where they exist.
        Komorka(g, n - 1, 0, zdarzenie);
        Komorka(g, n - 1, 1, czas);
        g->setCurrentCell(n - 1, 0);
    }
}

void TStronaBledow::OdswiezRejestrStanuPracy() {
    QTableWidget* g = advsgridRejestrStanuPracy;
    UstawNaglowkiRejestru(g);
    // Setting the count to 0 drops every item before the rebuild.
    g->setRowCount(0);
    const int n = static_cast<int>(RejestrStanuPracy.size());
    g->setRowCount(std::max(1, n));
    for (int r = 0; r < n; ++r) {
        const TZdarzenieRejestruStanuPracy& z = RejestrStanuPracy[static_cast<std::size_t>(r)];
        g->setItem(r, 0, new QTableWidgetItem(RegulyBledow::TekstZdarzenia(z.Kod, Jezyk)));
        g->setItem(r, 1, new QTableWidgetItem(RegulyBledow::TekstCzasu(z.Czas, Jezyk)));
    }
    // The newest record becomes current, or the blank row when the log is empty.
    g->setCurrentCell(g->rowCount() - 1, 0);
    // The window's grid: a cell-by-cell copy of the same size.
    if (TFrmRejestrStanuPracy* o = Czesci.FrmRejestrStanuPracy) {
        QTableWidget* c = o->advsgridRejestrStanuPracy;
        UstawNaglowkiRejestru(c);
        c->setRowCount(0);
        c->setRowCount(g->rowCount());
        c->setColumnCount(g->columnCount());
        for (int r = 0; r < g->rowCount(); ++r)
            for (int k = 0; k < g->columnCount(); ++k)
                if (const QTableWidgetItem* it = g->item(r, k)) c->setItem(r, k, it->clone());
        c->setCurrentCell(c->rowCount() - 1, 0);
    }
}

void TStronaBledow::WyczyscRejestrStanuPracy() {
    // This clears the page's list, the controller's copy and both grids. The single blank row
    // matches what DopiszDoSiatek expects for an empty log, max(1, 0) = 1.
    RejestrStanuPracy.clear();
    Sterownik.UstawRejestrStanuPracy({});
    advsgridRejestrStanuPracy->setRowCount(1);
    advsgridRejestrStanuPracy->clearContents();
    if (TFrmRejestrStanuPracy* o = Czesci.FrmRejestrStanuPracy) {
        o->advsgridRejestrStanuPracy->setRowCount(1);
        o->advsgridRejestrStanuPracy->clearContents();
    }
}

void TStronaBledow::btnKasujRejestrPracyClick() {
    // This asks with PytanieTakNie and no connection check, unlike erasing errors.
    if (Pytajacy.PytanieTakNie(Okno.OknoGlowne(), StanOkna.TytulProduktu, Jezyk.Komunikat(31)))
        WyczyscRejestrStanuPracy();
}

void TStronaBledow::btRejestrStanuPracyNoweOknoClick() {
    TFrmRejestrStanuPracy* o = Czesci.FrmRejestrStanuPracy;
    if (!o) return;
    // The button toggles the window: a second press closes it.
    if (o->isVisible()) {
        o->close();
        return;
    }
    TlumaczFormularz(Jezyk, o);
    // The window is centred over the main window each time it opens.
    o->move(Okno.OknoGlowne()->geometry().center() - o->rect().center());
    o->show();
}

void TStronaBledow::advsgridRejestrStanuPracyResize() {
    QTableWidget* g = advsgridRejestrStanuPracy;
    // Each column takes half the width less 12 pixels. A 300-pixel grid gives 138 for each column.
    const int w = std::max(0, g->width() / 2 - 12);
    g->setColumnWidth(0, w);
    g->setColumnWidth(1, w);
}

// Opens the part named for a screenshot; false when the name is not one this page knows.
bool TStronaBledow::PokazDoZrzutu(const QString& nazwa) {
    if (nazwa == u"FrmRamkiZamrozone") {
        OdczytajRamkiZamrozone();
        return true;
    }
    if (nazwa == u"FrmRejestrStanuPracy") {
        btRejestrStanuPracyNoweOknoClick();
        return true;
    }
    if (nazwa == u"btnKasujBledy") {
        // Unlike the button, this erases without a Yes/No question.
        if (Okno.SprawdzPolaczenie()) Sterownik.ZadajKasowanieBledow();
        return true;
    }
    return false;
}
