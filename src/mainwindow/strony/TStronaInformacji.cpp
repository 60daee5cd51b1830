/*
 * Builds and runs the main window's information pages: the vehicle form with its service reminder,
 * the controller fields with their change history and test buttons, the firmware list with its
 * upload button, and the OBD pages for PIDs, settings and error codes. The constructor creates
 * every widget inside the window parts (Czesci), then adds the menu items and the resize filters.
 * The Pokaz and Wypelnij methods later refill those widgets from the controller object
 * (Sterownik), while user edits go back through the Zadaj, Zapisz and Zmien methods; the vehicle
 * form saves through a restartable timer. While a fill runs, Wypelnianie_ and WypelnianieObd_ are
 * set so the change handlers do not send the filled values back to the controller. Firmware mode
 * moves pnlFirmware between its own page and the main panel.
 */
#include "TStronaInformacji.h"

#include "KolorWin.h"
#include "RegulyInformacji.h"
#include "Rozruch.h"
#include "StaleOkna.h"
#include "TBlokadaOdswiezania.h"
#include "TCzesciOkna.h"
#include "TFrmDzwiekPrzelaczenia.h"
#include "TFrmHistoriaZmianSterownik.h"
#include "TModulJezyka.h"
#include "TOknoStron.h"
#include "TOpcjeProgramuRejestr.h"
#include "TPasekPostepu.h"
#include "TPytajacy.h"
#include "TStanOkna.h"
#include "TSterownik.h"
#include "TStronaParametrow.h"
#include "TStrony.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <functional>

namespace {

// Vehicle texts travel as single bytes separated by carriage returns: a
// character outside Latin-1 (or a control character) is refused with a beep.
class TWalidatorPojazdu : public QValidator {
public:
    using QValidator::QValidator;
    // Checks the whole text, not only the newly typed character. The first refused character beeps
    // once and rejects the edit, so the line edit keeps its previous text. The cursor position is
    // not used.
    State validate(QString& tekst, int&) const override {
        for (QChar z : tekst)
            if (!RegulyInformacji::ZnakPojazduDozwolony(z)) {
                QApplication::beep();
                return Invalid;
            }
        // The result is never Intermediate: a text is either entirely allowed or refused.
        return Acceptable;
    }
};

// This is the column of sgridObdPidy that holds the "0x" key. Column 0 holds the check box, column
// 2 the name and column 3 the unit.
constexpr int KolumnaPid = 1;

// Calls `akcja` whenever the watched widget is resized or shown: the grids'
// column widths follow their width, which a hidden page does not know yet.
class TPoZmianieRozmiaru : public QObject {
public:
    // The filter is a child of the watched widget, so it is deleted along with that widget; the
    // constructor's bare `new` calls need no other owner.
    TPoZmianieRozmiaru(QWidget* w, std::function<void()> akcja) : QObject(w), Akcja_(std::move(akcja)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        // The action runs and the event still goes on, because the base result is returned; no
        // resize or show is ever consumed here.
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show) Akcja_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> Akcja_;
};

// The page's layout: the one the page already has (a page object made again
// for the same window), else a new one.
QVBoxLayout* UkladStrony(QWidget* strona) {
    // A widget accepts only one layout, so a page object built again for the same window reuses
    // the vertical layout it finds instead of stacking a second one.
    if (auto* u = qobject_cast<QVBoxLayout*>(strona->layout())) return u;
    return new QVBoxLayout(strona);
}

// Short locale format. It is used for the date column of the firmware grid and the first column of
// the history grid.
QString TekstDaty(const QDateTime& data) {
    return QLocale().toString(data, QLocale::ShortFormat);
}
QString TekstDaty(const QDate& data) {
    return QLocale().toString(data, QLocale::ShortFormat);
}

} // namespace

// The four page builders create the grids that the filters below watch, so they must run first.
// ZbudujMenu adds its actions to menus owned by the window.
TStronaInformacji::TStronaInformacji(const TKontekstStrony& kontekst) : TStrona(kontekst) {
    ZbudujPojazd();
    ZbudujSterownik();
    ZbudujFirmware();
    ZbudujObd();
    ZbudujMenu();
    // The viewport is watched, not the grid itself, so the widths follow the area the columns
    // really fill. Both OBD grids call SzerokosciObd, which sizes both of them.
    new TPoZmianieRozmiaru(sgridHistoriaZmian->viewport(), [this] { SzerokosciHistorii(); });
    new TPoZmianieRozmiaru(asgridFirmware->viewport(), [this] { SzerokosciFirmware(); });
    new TPoZmianieRozmiaru(sgridObdPidy->viewport(), [this] { SzerokosciObd(); });
    new TPoZmianieRozmiaru(sgridUstawieniaOBD->viewport(), [this] { SzerokosciObd(); });
    // The context object is the receiver, so this connection lasts as long as that object, not as
    // long as this page.
    QObject::connect(Czesci.tmrZapisInformacjiAuta, &QTimer::timeout, Kontekst_.get(),
                     [this] { tmrZapisInformacjiAutaTimer(); });
    // Leaving the vehicle page saves what was typed there, after the same delay.
    QObject::connect(Czesci.PageControlMain, &QStackedWidget::currentChanged, Kontekst_.get(),
                     [this, poprzednia = Czesci.PageControlMain->currentWidget()](int) mutable {
                         if (poprzednia == Czesci.tbsInformacjeAuta) ZadajZapisInformacjiSamochodu();
                         poprzednia = Czesci.PageControlMain->currentWidget();
                     });
    // The list is filled, then its first item is chosen explicitly; at construction there is no
    // earlier choice for WypelnijOkresyPrzegladu to restore.
    WypelnijOkresyPrzegladu();
    cbxInfoCzasDoPrzegladu->setCurrentIndex(0);
}

// The actions were added to the window's menus, which outlive this page object. Deleting them here
// keeps a page object built again from leaving a second set of items in those menus.
TStronaInformacji::~TStronaInformacji() {
    for (QAction* a : {menuAktualizacjaFirmware.data(), menuInformacjeSterownik.data(),
                       menuTestBuzzera.data(), menuTestSzczelnosci.data(), menuHistoriaZmian.data()})
        delete a;
    // The window's own firmware components go back to their page before the
    // panel that holds them goes.
    if (!Czesci.tbsFirmware || !pnlFirmware) return;
    // A widget is moved only if it still sits in pnlFirmware. A part the window has already
    // reparented stays where it is, and a missing part is skipped.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Czesci.pnlInfoBSterownik, Czesci.pnlInfoBWersjaOprogramowania, Czesci.pnlInfoBNumerSeryjny,
             Czesci.pnlInfoBStanProgramu, Czesci.memoInfoBoot})
        if (w && w->parentWidget() == pnlFirmware) w->setParent(Czesci.tbsFirmware);
}

// Builds one labelled row. The panel's own text (not set here) sits at the left indent. The
// editors go into its horizontal layout, whose 200-pixel left margin keeps them to the right of
// that text until UstawMarginesy sets the margins from the window width.
QLabel* TStronaInformacji::Wiersz(QWidget* rodzic, const char* nazwa, int tag) {
    auto* p = Utworz<QLabel>(rodzic, nazwa);
    p->setProperty("tag", tag);
    p->setFrameShape(QFrame::StyledPanel);
    p->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    p->setIndent(8);
    // UstawMarginesy centres the editors vertically from this height. For example, a 30-pixel row
    // and a 24-pixel combo hint give margins of 3 above and below.
    p->setMinimumHeight(30);
    auto* u = new QHBoxLayout(p);
    u->setContentsMargins(200, 3, 4, 3);
    u->setSpacing(2);
    return p;
}

void TStronaInformacji::ZbudujPojazd() {
    QWidget* strona = Czesci.tbsInformacjeAuta;
    QVBoxLayout* uklad = UkladStrony(strona);
    uklad->setContentsMargins(8, 8, 8, 8);
    uklad->setSpacing(2);
    // Every text edit limits its length and characters. textEdited fires only for user edits, not
    // for setText, so a fill never schedules a save through this path.
    auto tekst = [&](QWidget* p, const char* nazwa) {
        auto* e = Utworz<QLineEdit>(p, nazwa);
        e->setMaxLength(RegulyInformacji::MaksDlugoscTekstuPojazdu);
        e->setValidator(new TWalidatorPojazdu(e));
        QObject::connect(e, &QLineEdit::textEdited, e, [this] { ZadajZapisInformacjiSamochodu(); });
        p->layout()->addWidget(e);
        return e;
    };
    // Lists start hidden, so each pair shows its edit until PrzelaczListe swaps them. activated
    // fires only when the user picks an item.
    auto lista = [&](QWidget* p, const char* nazwa) {
        auto* c = Utworz<QComboBox>(p, nazwa);
        c->hide();
        QObject::connect(c, &QComboBox::activated, c, [this] { ZadajZapisInformacjiSamochodu(); });
        p->layout()->addWidget(c);
        return c;
    };
    // The range runs from 0 to maks. QSpinBox clamps typed and set values into that range.
    auto liczba = [&](QWidget* p, const char* nazwa, int maks) {
        auto* s = Utworz<QSpinBox>(p, nazwa);
        s->setRange(0, maks);
        // Every change by the user, arrows and typing alike; a fill blocks it.
        QObject::connect(s, &QSpinBox::valueChanged, s, [this, s](int v) {
            if (v < 0) s->setValue(0);
            // valueChanged also fires for setValue. The Wypelnianie_ guard keeps fills, and the
            // year default below, from scheduling a save.
            if (!Wypelnianie_) ZadajZapisInformacjiSamochodu();
        });
        p->layout()->addWidget(s);
        return s;
    };
    // para indexes both spdbtnInfo_ and the pair table in PrzelaczListe: 0 is Marka, 1 is Model, 2
    // is ReduktorProducent and 3 is ReduktorModel. The numbers passed below must keep that order.
    auto przelacznik = [&](QWidget* p, const char* nazwa, int para) {
        auto* b = Utworz<QToolButton>(p, nazwa);
        b->setText(QStringLiteral("..."));
        QObject::connect(b, &QToolButton::clicked, b, [this, para] { PrzelaczListe(para); });
        p->layout()->addWidget(b);
        spdbtnInfo_[static_cast<std::size_t>(para)] = b;
    };

    // Rows are built in display order and pushed to PanelePojazdu_. UstawMarginesy treats the
    // next-to-last entry (the reminder row pushed at 338) on its own, so the push order matters.
    QLabel* p = Wiersz(strona, "pnlInfoMarka", 400);
    cbxInfoMarka = lista(p, "cbxInfoMarka");
    edtInfoMarka = tekst(p, "edtInfoMarka");
    przelacznik(p, "spdbtnInfoMarka", 0);
    PanelePojazdu_.push_back(p);
    p = Wiersz(strona, "pnlInfoModel", 401);
    cbxInfoModel = lista(p, "cbxInfoModel");
    edtInfoModel = tekst(p, "edtInfoModel");
    przelacznik(p, "spdbtnInfoModel", 1);
    PanelePojazdu_.push_back(p);
    p = Wiersz(strona, "pnlInfoVin", 402);
    edtInfoVin = tekst(p, "edtInfoVin");
    PanelePojazdu_.push_back(p);
    p = Wiersz(strona, "pnlInfoKodSilnika", 403);
    edtInfoKodSilnika = tekst(p, "edtInfoKodSilnika");
    PanelePojazdu_.push_back(p);
    p = Wiersz(strona, "pnlInfoMocSilnika", 404);
    edtInfoMocSilnika = liczba(p, "edtInfoMocSilnika", 999);
    PanelePojazdu_.push_back(p);
    p = Wiersz(strona, "pnlInfoPojemnosc", 405);
    edtInfoPojemnosc = liczba(p, "edtInfoPojemnosc", 10000);
    PanelePojazdu_.push_back(p);
    p = Wiersz(strona, "pnlInfoRok", 406);
    edtInfoRok = liczba(p, "edtInfoRok", 2200);
    PanelePojazdu_.push_back(p);
    p = Wiersz(strona, "pnlInfoPrzegieg", 407);
    edtInfoPrzebieg = liczba(p, "edtInfoPrzebieg", 3000000);
    PanelePojazdu_.push_back(p);
    p = Wiersz(strona, "pnlInfoReduktorProducent", 408);
    cbxInfoReduktorProducent = lista(p, "cbxInfoReduktorProducent");
    edtInfoReduktorProd = tekst(p, "edtInfoReduktorProd");
    przelacznik(p, "spdbtnInfoReduktorProducent", 2);
    PanelePojazdu_.push_back(p);
    p = Wiersz(strona, "pnlInfoReduktorModel", 409);
    cbxInfoReduktorModel = lista(p, "cbxInfoReduktorModel");
    edtInfoReduktorModel = tekst(p, "edtInfoReduktorModel");
    przelacznik(p, "spdbtnInfoReduktorModel", 3);
    PanelePojazdu_.push_back(p);
    Wypelnianie_ = true;
    // The year starts at the current year. The flag keeps this default from scheduling a save,
    // even though ZadajZapisInformacjiSamochodu would also refuse before the window is shown.
    edtInfoRok->setValue(QDate::currentDate().year());
    Wypelnianie_ = false;
    // The rows are added to the layout only after all of them exist, in push order.
    for (QLabel* w : PanelePojazdu_)
        uklad->addWidget(w);

    // Service reminder: the interval list or the countdown, and the km per engine hour.
    uklad->addSpacing(12);
    // cbxInfoCzasDoPrzegladu carries the intervals, with their km as item data (0 for the
    // switched-off entry, see PokazCzasDoPrzegladu). edtInfoCzasDoPrzegladu shows the countdown,
    // and spdbtnUstawieniePrzegladu swaps which of the two is visible.
    p = Wiersz(strona, "pnlInfoCzasDoPrzegladu", 410);
    cbxInfoCzasDoPrzegladu = Utworz<QComboBox>(p, "cbxInfoCzasDoPrzegladu");
    edtInfoCzasDoPrzegladu = Utworz<QLineEdit>(p, "edtInfoCzasDoPrzegladu");
    edtInfoCzasDoPrzegladu->setReadOnly(true);
    edtInfoCzasDoPrzegladu->setText(QStringLiteral("-"));
    edtInfoCzasDoPrzegladu->hide();
    spdbtnUstawieniePrzegladu = Utworz<QToolButton>(p, "spdbtnUstawieniePrzegladu");
    spdbtnUstawieniePrzegladu->setText(QStringLiteral("..."));
    p->layout()->addWidget(cbxInfoCzasDoPrzegladu);
    p->layout()->addWidget(edtInfoCzasDoPrzegladu);
    p->layout()->addWidget(spdbtnUstawieniePrzegladu);
    QObject::connect(cbxInfoCzasDoPrzegladu, &QComboBox::activated, cbxInfoCzasDoPrzegladu,
                     [this] { PokazCzasDoPrzegladu(); });
    QObject::connect(spdbtnUstawieniePrzegladu, &QToolButton::clicked, spdbtnUstawieniePrzegladu,
                     [this] { spdbtnUstawieniePrzegladuClick(); });
    uklad->addWidget(p);
    PanelePojazdu_.push_back(p);
    // The panel keeps the object name pnlInfoUstawieniePrzegladu, while the nazwaDol property
    // carries a second name.
    pnlInfoUstawieniePrzegladuDol = Wiersz(strona, "pnlInfoUstawieniePrzegladu", 411);
    pnlInfoUstawieniePrzegladuDol->setProperty("nazwaDol", QStringLiteral("pnlInfoUstawieniePrzegladuDol"));
    edtInfoKMH = Utworz<QSpinBox>(pnlInfoUstawieniePrzegladuDol, "edtInfoKMH");
    edtInfoKMH->setRange(0, 999);
    // Starts from the stored km-per-hour value, raised to at least 1, because edtInfoKMHChange
    // never keeps 0. This setValue comes before the connect below, so it triggers nothing.
    edtInfoKMH->setValue(std::max(1, StanOkna.KmNaGodzine));
    lblInfoKMWH = Utworz<QLabel>(pnlInfoUstawieniePrzegladuDol, "lblInfoKMWH");
    lblInfoKMWH->setProperty("tag", 412);
    pnlInfoUstawieniePrzegladuDol->layout()->addWidget(edtInfoKMH);
    pnlInfoUstawieniePrzegladuDol->layout()->addWidget(lblInfoKMWH);
    // Any later setValue made outside a fill counts as a user change: it stores the value and may
    // recompute the reminder.
    QObject::connect(edtInfoKMH, &QSpinBox::valueChanged, edtInfoKMH, [this] {
        if (!Wypelnianie_) edtInfoKMHChange();
    });
    uklad->addWidget(pnlInfoUstawieniePrzegladuDol);
    PanelePojazdu_.push_back(pnlInfoUstawieniePrzegladuDol);
    uklad->addStretch(1);
}

void TStronaInformacji::ZbudujSterownik() {
    QWidget* strona = Czesci.atbsSterownikInformacje;
    QVBoxLayout* uklad = UkladStrony(strona);
    uklad->setContentsMargins(8, 8, 8, 8);
    uklad->setSpacing(2);
    // Each read-only field gets its own row panel. The panel is added to the page and kept in
    // PaneleSterownika_ so UstawMarginesy can align it with the vehicle rows.
    auto pole = [&](const char* panel, int tag, const char* nazwa) {
        QLabel* p = Wiersz(strona, panel, tag);
        auto* e = Utworz<QLineEdit>(p, nazwa);
        e->setReadOnly(true);
        p->layout()->addWidget(e);
        uklad->addWidget(p);
        PaneleSterownika_.push_back(p);
        return e;
    };
    edtInfoNazwaSterownika = pole("pnlInfoNazwaSterownika", 413, "edtInfoNazwaSterownika");
    edtInfWersjaFirmware = pole("pnlInfoWersjaFirmware", 414, "edtInfWersjaFirmware");
    edtInfoNumerSeryjny = pole("pnlInfoNumerSeryjny", 415, "edtInfoNumerSeryjny");
    edtInfoCzasPracyBenzyna = pole("pnlInfoCzasPracyBenzyna", 416, "edtInfoCzasPracyBenzyna");
    edtInfoCzasPracyGaz = pole("pnlInfoCzasPracyGaz", 55, "edtInfoCzasPracyGaz");
    edtLicznikAwaryjnych = pole("pnlLicznikAwaryjnych", 178, "edtLicznikAwaryjnych");
    // The emergency-start window is reached from beside its counter.
    spdbtnLicznikAwaryjnyWiecej =
        Utworz<QToolButton>(edtLicznikAwaryjnych->parentWidget(), "spdbtnLicznikAwaryjnyWiecej");
    spdbtnLicznikAwaryjnyWiecej->setText(QStringLiteral("..."));
    edtLicznikAwaryjnych->parentWidget()->layout()->addWidget(spdbtnLicznikAwaryjnyWiecej);
    QObject::connect(spdbtnLicznikAwaryjnyWiecej, &QToolButton::clicked, spdbtnLicznikAwaryjnyWiecej,
                     [this] { Okno.PokazStartyAwaryjne(); });

    // The history grid has three columns, filled by PokazHistorieZmian in this order: date,
    // translated kind of change, computer code. It cannot be edited or selected.
    auto* grupa = Utworz<QGroupBox>(strona, "grpbxHistoriaZmian");
    grupa->setProperty("tag", 417);
    auto* ug = new QVBoxLayout(grupa);
    sgridHistoriaZmian = Utworz<QTableWidget>(grupa, "sgridHistoriaZmian");
    sgridHistoriaZmian->setColumnCount(3);
    sgridHistoriaZmian->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgridHistoriaZmian->setSelectionMode(QAbstractItemView::NoSelection);
    sgridHistoriaZmian->verticalHeader()->hide();
    ug->addWidget(sgridHistoriaZmian);
    // Stretch 1 gives the history group all spare height, so the buttons below keep their size.
    uklad->addWidget(grupa, 1);

    auto* przyciski = new QHBoxLayout;
    btnDiagTestBuzzera = Utworz<QPushButton>(strona, "btnDiagTestBuzzera");
    btnDiagTestBuzzera->setProperty("tag", 418);
    btnDiagTestSzczelnosci = Utworz<QPushButton>(strona, "btnDiagTestSzczelnosci");
    btnDiagTestSzczelnosci->setProperty("tag", 419);
    for (QPushButton* b : {btnDiagTestBuzzera, btnDiagTestSzczelnosci}) {
        b->setMinimumHeight(32);
        przyciski->addWidget(b);
    }
    przyciski->addStretch(1);
    uklad->addLayout(przyciski);
    // The button and the menu item run the same methods, so both paths go through the same
    // connection check.
    QObject::connect(btnDiagTestBuzzera, &QPushButton::clicked, btnDiagTestBuzzera,
                     [this] { TestBuzzera(); });
    QObject::connect(btnDiagTestSzczelnosci, &QPushButton::clicked, btnDiagTestSzczelnosci,
                     [this] { menuTestSzczelnosciClick(); });
}

void TStronaInformacji::ZbudujFirmware() {
    // The window's controller block and memo move into one panel, which firmware
    // mode lifts out of the page onto the whole main area.
    QWidget* strona = Czesci.tbsFirmware;
    pnlFirmware = Utworz<QWidget>(strona, "pnlFirmware");
    auto* uf = new QVBoxLayout(pnlFirmware);
    uf->setContentsMargins(8, 8, 8, 8);
    // Each part is moved from wherever the window placed it into pnlFirmware. A null part is
    // skipped, so a window without one still builds.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Czesci.pnlInfoBSterownik, Czesci.pnlInfoBWersjaOprogramowania,
                                         Czesci.pnlInfoBNumerSeryjny, Czesci.pnlInfoBStanProgramu})
        if (w) {
            w->setParent(pnlFirmware);
            uf->addWidget(w);
        }
    if (Czesci.pnlInfoBSterownik) Czesci.pnlInfoBSterownik->setProperty("tag", 413);
    if (Czesci.pnlInfoBWersjaOprogramowania) Czesci.pnlInfoBWersjaOprogramowania->setProperty("tag", 414);
    if (Czesci.pnlInfoBNumerSeryjny) Czesci.pnlInfoBNumerSeryjny->setProperty("tag", 415);
    // Only a panel without a layout gets one. A page object built again for the same window finds
    // the layout already in place and keeps it, so pnlStanProgramu is not added a second time.
    if (Czesci.pnlInfoBStanProgramu && !Czesci.pnlInfoBStanProgramu->layout()) {
        Czesci.pnlInfoBStanProgramu->setProperty("tag", 420);
        Czesci.pnlInfoBStanProgramu->setMinimumHeight(28);
        auto* u = new QHBoxLayout(Czesci.pnlInfoBStanProgramu);
        u->setContentsMargins(0, 2, 0, 2);
        u->addStretch(1);
        u->addWidget(Czesci.pnlStanProgramu, 1);
        Czesci.pnlStanProgramu->setAlignment(Qt::AlignCenter);
        Czesci.pnlStanProgramu->setAutoFillBackground(true);
    }
    for (QLabel* l : {Czesci.pnlInfoBSterownik, Czesci.pnlInfoBWersjaOprogramowania,
                      Czesci.pnlInfoBNumerSeryjny, Czesci.pnlInfoBStanProgramu})
        if (l) {
            l->setFrameShape(QFrame::StyledPanel);
            l->setIndent(8);
        }

    // Two columns, version and date (see PokazListeFirmware). It starts with one blank row until a
    // list arrives.
    asgridFirmware = Utworz<QTableWidget>(pnlFirmware, "asgridFirmware");
    asgridFirmware->setColumnCount(2);
    asgridFirmware->setRowCount(1);
    asgridFirmware->setEditTriggers(QAbstractItemView::NoEditTriggers);
    asgridFirmware->setSelectionBehavior(QAbstractItemView::SelectRows);
    asgridFirmware->setSelectionMode(QAbstractItemView::SingleSelection);
    asgridFirmware->verticalHeader()->hide();
    uf->addWidget(asgridFirmware, 2);
    // Upload is possible only while the current row maps to an entry of ListaFirmware_. The blank
    // row of an empty list gives nullopt, which disables Button1.
    QObject::connect(asgridFirmware, &QTableWidget::currentCellChanged, asgridFirmware,
                     [this] { Button1->setEnabled(WybranyFirmware().has_value()); });

    auto* wiersz = new QHBoxLayout;
    Button1 = Utworz<QPushButton>(pnlFirmware, "Button1");
    Button1->setProperty("tag", 19);
    Button1->setMinimumHeight(32);
    Button1->setEnabled(false);
    QObject::connect(Button1, &QPushButton::clicked, Button1, [this] { Button1Click(); });
    pbarAktualizacja = Utworz<TPasekPostepu>(pnlFirmware, "pbarAktualizacja");
    pbarAktualizacja->setRange(0, 223);
    pbarAktualizacja->setValue(0);
    wiersz->addWidget(Button1);
    wiersz->addWidget(pbarAktualizacja, 1);
    uf->addLayout(wiersz);
    // The memo goes under the button row. With stretch 1 against the grid's 2, the grid takes two
    // thirds of the spare height and the memo one third.
    if (Czesci.memoInfoBoot) {
        Czesci.memoInfoBoot->setParent(pnlFirmware);
        uf->addWidget(Czesci.memoInfoBoot, 1);
    }
    // pnlFirmware fills the page with no margin. UstawTrybFirmware later moves it to pnlGlowny and
    // back into this same layout.
    QVBoxLayout* us = UkladStrony(strona);
    us->setContentsMargins(0, 0, 0, 0);
    us->addWidget(pnlFirmware);
}

void TStronaInformacji::ZbudujObd() {
    QWidget* strona = Czesci.tbsOBD;
    QVBoxLayout* uklad = UkladStrony(strona);
    pgctrlObd = Utworz<QTabWidget>(strona, "pgctrlObd");
    uklad->addWidget(pgctrlObd);
    tbsObdUstawienia = Utworz<QWidget>(pgctrlObd, "tbsObdUstawienia");
    tbsObdUstawienia->setProperty("tag", 17);
    tbsObdBledy = Utworz<QWidget>(pgctrlObd, "tbsObdBledy");
    tbsObdBledy->setProperty("tag", 68);
    pgctrlObd->addTab(tbsObdUstawienia, QString());
    pgctrlObd->addTab(tbsObdBledy, QString());

    auto* uu = new QVBoxLayout(tbsObdUstawienia);
    sgridObdPidy = Utworz<QTableWidget>(tbsObdUstawienia, "sgridObdPidy");
    sgridObdPidy->setColumnCount(4);
    sgridObdPidy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgridObdPidy->verticalHeader()->hide();
    sgridObdPidy->setMouseTracking(true);
    // Only the check-box column reacts, and only outside WypelnijPidyObd, which sets check states
    // itself. Each toggle by the user resends the whole selection.
    QObject::connect(sgridObdPidy, &QTableWidget::itemChanged, sgridObdPidy, [this](QTableWidgetItem* i) {
        if (!WypelnianieObd_ && i->column() == 0) sgridObdPidyCheckBoxChange();
    });
    // The cursor says whether the box under it can be changed.
    QObject::connect(sgridObdPidy, &QTableWidget::cellEntered, sgridObdPidy, [this](int w, int k) {
        Qt::CursorShape ksztalt = Qt::ArrowCursor;
        // This needs the mouse tracking set above. In column 0, a user-checkable row gets a hand
        // cursor and any other row a forbidden sign; every other column gets the arrow back.
        if (k == 0 && w >= 0) {
            const QTableWidgetItem* i = sgridObdPidy->item(w, 0);
            ksztalt =
                i && (i->flags() & Qt::ItemIsUserCheckable) ? Qt::PointingHandCursor : Qt::ForbiddenCursor;
        }
        sgridObdPidy->viewport()->setCursor(ksztalt);
    });
    uu->addWidget(sgridObdPidy, 1);
    btnWspieranePidy = Utworz<QPushButton>(tbsObdUstawienia, "btnWspieranePidy");
    btnWspieranePidy->setProperty("tag", 421);
    uu->addWidget(btnWspieranePidy);
    sgridUstawieniaOBD = Utworz<QTableWidget>(tbsObdUstawienia, "sgridUstawieniaOBD");
    sgridUstawieniaOBD->setColumnCount(3);
    sgridUstawieniaOBD->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgridUstawieniaOBD->verticalHeader()->hide();
    uu->addWidget(sgridUstawieniaOBD, 1);
    QObject::connect(btnWspieranePidy, &QPushButton::clicked, btnWspieranePidy, [this] {
        // Each OBD request is sent only after Okno.SprawdzPolaczenie succeeds.
        if (Okno.SprawdzPolaczenie()) Sterownik.ZadajOdczytWspieranychPidow();
    });

    auto* ub = new QVBoxLayout(tbsObdBledy);
    rchedtBledyObd = Utworz<QPlainTextEdit>(tbsObdBledy, "rchedtBledyObd");
    rchedtBledyObd->setReadOnly(true);
    ub->addWidget(rchedtBledyObd, 1);
    auto* przyciski = new QHBoxLayout;
    btnBledyBiezace = Utworz<QPushButton>(tbsObdBledy, "btnBledyBiezace");
    btnBledyBiezace->setProperty("tag", 422);
    btnObdKasujBledy = Utworz<QPushButton>(tbsObdBledy, "btnObdKasujBledy");
    btnObdKasujBledy->setProperty("tag", 13);
    przyciski->addWidget(btnBledyBiezace);
    przyciski->addWidget(btnObdKasujBledy);
    przyciski->addStretch(1);
    ub->addLayout(przyciski);
    QObject::connect(btnBledyBiezace, &QPushButton::clicked, btnBledyBiezace, [this] {
        if (Okno.SprawdzPolaczenie()) Sterownik.ZadajOdczytBledowObd();
    });
    QObject::connect(btnObdKasujBledy, &QPushButton::clicked, btnObdKasujBledy, [this] {
        if (Okno.SprawdzPolaczenie()) Sterownik.ZadajKasowanieBledowObd();
    });
}

void TStronaInformacji::ZbudujMenu() {
    // Actions are created with empty text and get only an object name and the tag property. The
    // destructor deletes all five.
    auto pozycja = [](QMenu* m, const char* nazwa, int tag) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QLatin1String(nazwa));
        a->setProperty("tag", tag);
        return a;
    };
    menuAktualizacjaFirmware = pozycja(Czesci.menuSterownik, "menuAktualizacjaFirmware", 18);
    menuInformacjeSterownik = pozycja(Czesci.menuSterownik, "menuInformacjeSterownik", 36);
    menuTestBuzzera = pozycja(Czesci.menuSterownik, "menuTestBuzzera", 23);
    menuTestSzczelnosci = pozycja(Czesci.menuSterownik, "menuTestSzczelnosci", 24);
    // The context object is the receiver, so these connections last as long as it does.
    QObject::connect(menuAktualizacjaFirmware, &QAction::triggered, Kontekst_.get(),
                     [this] { menuAktualizacjaFirmwareClick(); });
    QObject::connect(menuInformacjeSterownik, &QAction::triggered, Kontekst_.get(),
                     [this] { menuInformacjeSterownikClick(); });
    QObject::connect(menuTestBuzzera, &QAction::triggered, Kontekst_.get(), [this] { TestBuzzera(); });
    QObject::connect(menuTestSzczelnosci, &QAction::triggered, Kontekst_.get(),
                     [this] { menuTestSzczelnosciClick(); });
    // Built and wired, but this build never shows it.
    menuHistoriaZmian = pozycja(Czesci.menuWidok, "menuHistoriaZmian", 35);
    menuHistoriaZmian->setVisible(false);
    QObject::connect(menuHistoriaZmian, &QAction::triggered, Kontekst_.get(),
                     [this] { PokazOknoHistoriiZmian(); });
}

bool TStronaInformacji::TransmisjaAktywna() const {
    // True only while the controller object reports an active transmission. ZapiszPrzeglad sends
    // nothing otherwise.
    return Sterownik.PobierzTransmisjeBiezaca().TransmisjaAktywna;
}

// ---------------------------------------------------------------------------
// Vehicle.

void TStronaInformacji::PokazInformacjeSamochodu() {
    const TInformacjeSamochod s = Sterownik.PobierzInformacjeSamochodu();
    TBlokadaOdswiezania blokada(Okno.OknoGlowne());
    // The guard stops the spin boxes' valueChanged from scheduling a save. The edits need no
    // guard, because setText does not emit textEdited.
    Wypelnianie_ = true;
    // Every pair goes back to its edit, whatever PrzelaczListe left on screen.
    for (QComboBox* c : {cbxInfoMarka, cbxInfoModel, cbxInfoReduktorProducent, cbxInfoReduktorModel})
        c->hide();
    for (QLineEdit* e : {edtInfoMarka, edtInfoModel, edtInfoReduktorProd, edtInfoReduktorModel})
        e->show();
    // A text the controller holds is shown whole, whatever its length.
    const auto tekst = [](QLineEdit* e, const QString& t) {
        // The limit comes from the stored text through RegulyInformacji::DlugoscPolaPojazdu,
        // because QLineEdit cuts off any text longer than its maxLength.
        e->setMaxLength(RegulyInformacji::DlugoscPolaPojazdu(t));
        e->setText(t);
    };
    tekst(edtInfoMarka, s.Marka);
    tekst(edtInfoModel, s.Model);
    tekst(edtInfoVin, s.Vin);
    tekst(edtInfoKodSilnika, s.KodSilnika);
    // The spin boxes clamp to their build-time ranges, so a stored power of 1200 would show as
    // 999. The next save would then send 999 back.
    edtInfoMocSilnika->setValue(s.Moc);
    edtInfoPojemnosc->setValue(s.Pojemnosc);
    edtInfoRok->setValue(s.RokProdukcji);
    edtInfoPrzebieg->setValue(s.Przebieg);
    tekst(edtInfoReduktorProd, s.MarkaReduktora);
    tekst(edtInfoReduktorModel, s.ModelReduktora);
    Wypelnianie_ = false;
}

void TStronaInformacji::PrzelaczListe(int para) {
    const std::array<std::pair<QComboBox*, QLineEdit*>, 4> pary{
        {{cbxInfoMarka, edtInfoMarka},
         {cbxInfoModel, edtInfoModel},
         {cbxInfoReduktorProducent, edtInfoReduktorProd},
         {cbxInfoReduktorModel, edtInfoReduktorModel}}};
    // A para outside 0..3 does nothing.
    if (para < 0 || para >= 4) return;
    TBlokadaOdswiezania blokada(Okno.OknoGlowne());
    auto [lista, edycja] = pary[static_cast<std::size_t>(para)];
    // isHidden reads the widget's own flag, not the visibility of its page, so the swap also works
    // on a page that is not shown. For example, if the edit is shown and the list hidden, the list
    // is shown and the edit hidden.
    const bool naListe = lista->isHidden();
    lista->setVisible(naListe);
    edycja->setVisible(!naListe);
}

void TStronaInformacji::ZadajZapisInformacjiSamochodu() {
    // Nothing is scheduled before the window is shown or while saving is not allowed. Otherwise
    // stop and start restart the delay, so a burst of keystrokes ends in one save after the last
    // key.
    if (!StanOkna.OknoPokazane || !StanOkna.ZapisAutaDozwolony) return;
    Czesci.tmrZapisInformacjiAuta->stop();
    Czesci.tmrZapisInformacjiAuta->start();
}

void TStronaInformacji::tmrZapisInformacjiAutaTimer() {
    // The timer is stopped first, so one timeout gives exactly one save even if the timer repeats.
    Czesci.tmrZapisInformacjiAuta->stop();
    ZapiszInformacjeSamochodu();
}

void TStronaInformacji::ZapiszInformacjeSamochodu() {
    // The visible editor of each pair holds the text; a list with nothing chosen
    // gives way to its edit (the lists carry no items in this build).
    auto wartosc = [](QComboBox* lista, QLineEdit* edycja) {
        // A list counts only while it is shown and has an item chosen. In every other case the
        // edit's text is saved.
        if (!lista->isHidden() && lista->currentIndex() >= 0) return lista->currentText();
        return edycja->text();
    };
    // The record starts from the controller's current one, so fields this page does not edit keep
    // their values.
    TInformacjeSamochod s = Sterownik.PobierzInformacjeSamochodu();
    s.Marka = wartosc(cbxInfoMarka, edtInfoMarka);
    s.Model = wartosc(cbxInfoModel, edtInfoModel);
    s.MarkaReduktora = wartosc(cbxInfoReduktorProducent, edtInfoReduktorProd);
    s.ModelReduktora = wartosc(cbxInfoReduktorModel, edtInfoReduktorModel);
    s.Vin = edtInfoVin->text();
    s.KodSilnika = edtInfoKodSilnika->text();
    s.Moc = edtInfoMocSilnika->value();
    s.Pojemnosc = edtInfoPojemnosc->value();
    s.RokProdukcji = edtInfoRok->value();
    s.Przebieg = edtInfoPrzebieg->value();
    Sterownik.ZapiszInformacjeSamochodu(s);
}

std::vector<QWidget*> TStronaInformacji::EdytoryPojazdu() const {
    // These are the editable widgets of the vehicle and reminder rows, hidden lists included. The
    // read-only countdown edit is not among them.
    return {cbxInfoMarka,
            cbxInfoModel,
            edtInfoMarka,
            edtInfoModel,
            edtInfoVin,
            edtInfoKodSilnika,
            edtInfoMocSilnika,
            edtInfoPojemnosc,
            edtInfoRok,
            edtInfoPrzebieg,
            edtInfoReduktorProd,
            edtInfoReduktorModel,
            cbxInfoReduktorProducent,
            cbxInfoReduktorModel,
            edtInfoKMH,
            cbxInfoCzasDoPrzegladu};
}

// ---------------------------------------------------------------------------
// Service reminder.

void TStronaInformacji::WypelnijOkresyPrzegladu() {
    // The list is rebuilt with the translated switched-off text. The choice is restored by its km
    // data, not its index, so it survives a change of language. With signals blocked, neither
    // clear nor the restore emits a change.
    const QString wylaczony = Jezyk.TekstDodatkowy(5);
    const QVariant wybrany = cbxInfoCzasDoPrzegladu->currentData();
    const QSignalBlocker blokada(cbxInfoCzasDoPrzegladu);
    cbxInfoCzasDoPrzegladu->clear();
    for (const auto& [tekst, km] : RegulyInformacji::OkresyPrzegladu(wylaczony))
        cbxInfoCzasDoPrzegladu->addItem(tekst, km);
    // If the old km value is no longer in the list, findData gives -1 and nothing is shown as
    // chosen.
    if (wybrany.isValid()) cbxInfoCzasDoPrzegladu->setCurrentIndex(cbxInfoCzasDoPrzegladu->findData(wybrany));
}

void TStronaInformacji::ZapiszPrzeglad(bool wlaczony) {
    if (!TransmisjaAktywna()) return;
    // Sends 1 or 0, with PrzegladGodziny when on and 0 hours when off. Nothing is sent without an
    // active transmission.
    Sterownik.UstawPrzeglad(wlaczony ? 1 : 0, wlaczony ? PrzegladGodziny : 0);
}

void TStronaInformacji::PokazCzasDoPrzegladu() {
    const int i = cbxInfoCzasDoPrzegladu->currentIndex();
    // With no interval chosen, nothing is shown or sent.
    if (i < 0) return;
    const int km = cbxInfoCzasDoPrzegladu->itemData(i).toInt();
    // Item data 0 marks the switched-off entry. The countdown shows "-" and the reminder is turned
    // off.
    if (km == 0) {
        edtInfoCzasDoPrzegladu->setText(QStringLiteral("-"));
        ZapiszPrzeglad(false);
        return;
    }
    const TInformacjeSterownik info = Sterownik.PobierzInformacjeSterownik();
    // RegulyInformacji::GodzinyPrzegladu turns the interval km, the km-per-hour value and the gas
    // hours already worked into PrzegladGodziny. The value is kept for ZapiszPrzeglad and Stan,
    // and the text adds the controller's minutes and seconds.
    PrzegladGodziny = RegulyInformacji::GodzinyPrzegladu(km, StanOkna.KmNaGodzine, info.CzasPracyGazGodziny);
    edtInfoCzasDoPrzegladu->setText(RegulyInformacji::TekstCzasuDoPrzegladu(
        PrzegladGodziny, info.CzasPracyGazMinuty, info.CzasPracyGazSekundy));
    ZapiszPrzeglad(true);
}

void TStronaInformacji::edtInfoKMHChange() {
    // The range minimum is 0, so this catches exactly 0. It is replaced by 1 with signals blocked,
    // so the handler is not entered again: typing 0 shows and stores 1.
    if (edtInfoKMH->value() <= 0) {
        const QSignalBlocker blokada(edtInfoKMH);
        edtInfoKMH->setValue(1);
    }
    StanOkna.KmNaGodzine = edtInfoKMH->value();
    Opcje.ZapiszInt(QLatin1String(OpcjaProgramu::PredkoscSerwisowa), StanOkna.KmNaGodzine);
    // With nothing chosen, currentData is invalid and toInt gives 0, so no recompute happens. The
    // switched-off entry is skipped in the same way.
    if (cbxInfoCzasDoPrzegladu->currentData().toInt() != 0) PokazCzasDoPrzegladu();
}

void TStronaInformacji::spdbtnUstawieniePrzegladuClick() {
    TBlokadaOdswiezania blokada(Okno.OknoGlowne());
    // This toggle works like PrzelaczListe: whichever of the list and the countdown is hidden
    // becomes the shown one.
    const bool lista = cbxInfoCzasDoPrzegladu->isHidden();
    cbxInfoCzasDoPrzegladu->setVisible(lista);
    edtInfoCzasDoPrzegladu->setVisible(!lista);
}

// ---------------------------------------------------------------------------
// Controller.

void TStronaInformacji::menuInformacjeSterownikClick() {
    const TTransmisjaBiezaca& t = Sterownik.PobierzTransmisjeBiezaca();
    // Ignored while a transmission is active and calibration is running. Otherwise the page is set
    // directly, and each of the six labels is passed to Okno.ZgasEtykiete.
    if (t.TransmisjaAktywna && Sterownik.CzyKalibracjaAktywna()) return;
    Okno.UstawStrone(Okno.IndeksStrony(Czesci.atbsSterownikInformacje));
    for (QLabel* l :
         {Czesci.Label5, Czesci.Label6, Czesci.Label7, Czesci.Label8, Czesci.lblBledy, Czesci.Label11})
        Okno.ZgasEtykiete(l);
}

void TStronaInformacji::TestBuzzera() {
    // When the switching-sound window is visible, it is passed to SprawdzPolaczenie; otherwise
    // null is passed.
    QWidget* wlasciciel = Czesci.FrmDzwiekPrzelaczenia && Czesci.FrmDzwiekPrzelaczenia->isVisible()
                              ? static_cast<QWidget*>(Czesci.FrmDzwiekPrzelaczenia)
                              : nullptr;
    if (!Okno.SprawdzPolaczenie(wlasciciel)) return;
    Sterownik.ZadajTestBuzera();
}

void TStronaInformacji::menuTestSzczelnosciClick() {
    if (!Okno.SprawdzPolaczenie()) return;
    Sterownik.UruchomTestSzczelnosci(Jezyk.Komunikat(13));
}

void TStronaInformacji::btnNastawyFabryczneClick() {
    if (!Okno.SprawdzPolaczenie()) return;
    // Asking the controller to restore its defaults needs both a connection and a Yes to
    // Komunikat(10).
    if (Pytajacy.PytanieTakNieZapytanie(Okno.OknoGlowne(), StanOkna.TytulProduktu, Jezyk.Komunikat(10)))
        Sterownik.ZadajPrzywrocenieNastawDomyslnych();
}

void TStronaInformacji::PokazHistorieZmian() {
    const std::vector<TRekordZmiana> rekordy = Sterownik.PobierzHistorieZmian();
    // An empty history leaves the grid as it was, earlier rows included.
    if (rekordy.empty()) return;
    const auto wiersze = RegulyInformacji::WierszeHistorii(rekordy);
    auto* g = sgridHistoriaZmian;
    g->clearContents();
    g->setRowCount(static_cast<int>(wiersze.size()));
    for (std::size_t i = 0; i < wiersze.size(); ++i) {
        const auto& w = wiersze[i];
        // The three cells are the short-format date, the translated kind and the computer code.
        // Each is centred and coloured by the row's Kolor.
        const QString teksty[] = {TekstDaty(w.Data), Jezyk.RodzajZmiany(w.Rodzaj), w.KodKomputera};
        for (int k = 0; k < 3; ++k) {
            auto* c = new QTableWidgetItem(teksty[k]);
            c->setTextAlignment(Qt::AlignCenter);
            c->setBackground(KolorWin(w.Kolor));
            g->setItem(static_cast<int>(i), k, c);
        }
    }
    SzerokosciHistorii();
    // The separate history window, when it exists, gets a copy of the freshly filled grid.
    if (Czesci.FrmHistoriaZmianSterownik) Czesci.FrmHistoriaZmianSterownik->KopiujZ(*g);
}

void TStronaInformacji::PokazOknoHistoriiZmian() {
    auto* okno = Czesci.FrmHistoriaZmianSterownik;
    if (!okno) return;
    // The history window toggles: a visible window closes, and a hidden one is refreshed from the
    // page grid and the station code, then shown.
    if (okno->isVisible()) {
        okno->close();
        return;
    }
    okno->KopiujZ(*sgridHistoriaZmian);
    okno->UstawKodKomputera(Sterownik.PobierzKodStanowiska());
    okno->show();
}

// ---------------------------------------------------------------------------
// Firmware.

std::optional<TPlikFimware> TStronaInformacji::WybranyFirmware() const {
    // Maps the current row to ListaFirmware_. Row -1 gives nullopt, and so does the blank row 0 of
    // an empty list, since 0 is not below a size of 0. The entry is returned by value.
    const int w = asgridFirmware->currentRow();
    if (w < 0 || w >= static_cast<int>(ListaFirmware_.size())) return std::nullopt;
    return ListaFirmware_[static_cast<std::size_t>(w)];
}

void TStronaInformacji::PokazListeFirmware() {
    // The earlier choice is read before the list is replaced, so WierszPoOdswiezeniu can look for
    // it in the new list.
    const std::optional<TPlikFimware> wybrany = WybranyFirmware();
    ListaFirmware_ = Sterownik.PobierzListeFirmware();
    const TInformacjeSterownik info = Sterownik.PobierzInformacjeSterownik();
    auto* g = asgridFirmware;
    // Signals are blocked so the currentCellChanged handler does not run during the refill;
    // Button1 is set once at the end instead.
    const QSignalBlocker blokada(g);
    g->clearContents();
    // At least one row, so an empty list still shows one blank line.
    g->setRowCount(std::max<int>(1, static_cast<int>(ListaFirmware_.size())));
    QFont f = g->font();
    f.setPointSize(9);
    for (std::size_t i = 0; i < ListaFirmware_.size(); ++i) {
        const TPlikFimware& p = ListaFirmware_[i];
        const QString teksty[] = {p.Wersja, TekstDaty(p.Data)};
        for (int k = 0; k < 2; ++k) {
            auto* c = new QTableWidgetItem(teksty[k]);
            c->setFont(f);
            g->setItem(static_cast<int>(i), k, c);
        }
    }
    bool zalecany = false;
    // The recommendation is checked only for a non-empty list while the controller is not in its
    // bootloader. A recommended firmware puts key 43's text in the memo and opens the firmware
    // page; otherwise tbsTrybZaawansowany is shown and Label5 is highlighted.
    if (!ListaFirmware_.empty() && !info.Bootloader) {
        zalecany = RegulyInformacji::FirmwareZalecany(ListaFirmware_, info.NumerFirmware, info.Bootloader);
        if (zalecany) {
            PokazTekstFirmware(43);
            Okno.PokazStrone(StronaFirmware);
        } else {
            // Directly, not through the page guards: this runs while connecting.
            Okno.UstawStrone(Okno.IndeksStrony(Czesci.tbsTrybZaawansowany));
            Okno.PodswietlEtykiete(Czesci.Label5);
        }
    }
    if (!ListaFirmware_.empty()) {
        // WierszPoOdswiezeniu returns a 1-based row, hence the -1: a result of 3 selects grid row
        // 2, the third entry.
        const int w = RegulyInformacji::WierszPoOdswiezeniu(ListaFirmware_, wybrany, zalecany);
        g->setCurrentCell(w - 1, 0);
        g->selectRow(w - 1);
    } else {
        // Without a current cell, WybranyFirmware gives nullopt and Button1 ends up disabled.
        g->setCurrentCell(-1, -1);
    }
    SzerokosciFirmware();
    Button1->setEnabled(WybranyFirmware().has_value());
}

void TStronaInformacji::PokazStanProgramu() {
    const auto s = RegulyInformacji::StanProgramu(Sterownik.PobierzInformacjeSterownik().StanBootloadera);
    // If the bootloader state has no entry, or there is no panel, the panel keeps its text and
    // colour.
    if (!s || !Czesci.pnlStanProgramu) return;
    Czesci.pnlStanProgramu->setText(Jezyk.TekstDodatkowy(s->KluczTekstu));
    UstawTlo(Czesci.pnlStanProgramu, s->Kolor);
}

void TStronaInformacji::WyczyscStanProgramu() {
    QLabel* p = Czesci.pnlStanProgramu;
    if (!p) return;
    p->setText(QString());
    const QWidget* rodzic = p->parentWidget() ? p->parentWidget() : Okno.OknoGlowne();
    QPalette paleta = p->palette();
    // The background goes back to the parent's window colour, or the main window's when the panel
    // has no parent, replacing the colour UstawTlo set.
    paleta.setColor(QPalette::Window, rodzic->palette().color(QPalette::Window));
    p->setPalette(paleta);
    // The recommendation to update was about that controller; a report such as
    // a failed upload stays for the user to read.
    auto* memo = qobject_cast<QPlainTextEdit*>(Czesci.memoInfoBoot);
    // The memo is cleared only while it still shows exactly the key-43 text that
    // PokazTekstFirmware put there. Edited text or any other key's text stays.
    if (memo && KluczTekstuFirmware_ == 43 && memo->toPlainText() == TekstFirmware_) {
        memo->clear();
        KluczTekstuFirmware_ = 0;
        TekstFirmware_.clear();
    }
}

void TStronaInformacji::UstawTrybFirmware(bool wlacz) {
    TBlokadaOdswiezania blokada(Okno.OknoGlowne());
    StanOkna.TrybFirmware = wlacz;
    // While firmware mode is on, these six menus are disabled. They are enabled again when it
    // turns off.
    for (QMenu* m : {Czesci.menuWidok, Czesci.menuTrybPracy, Czesci.menuSterownik, Czesci.menuProgram,
                     Czesci.menuWskazniki, Czesci.menuKolorystyka})
        if (m) m->menuAction()->setEnabled(!wlacz);
    Strony.Parametrow->UstawBlokadeKontrolekCW(!wlacz);
    auto* glowny = qobject_cast<QBoxLayout*>(Czesci.pnlGlowny->layout());
    if (wlacz) {
        // The parent check makes a repeated call harmless, so the panel is inserted only once,
        // just before PageControlMain.
        if (pnlFirmware->parentWidget() != Czesci.pnlGlowny && glowny) {
            pnlFirmware->setParent(Czesci.pnlGlowny);
            glowny->insertWidget(glowny->indexOf(Czesci.PageControlMain), pnlFirmware, 1);
        }
        Czesci.PageControlMain->hide();
        pnlFirmware->show();
        if (Czesci.pnlInfo) Czesci.pnlInfo->hide();
        // Entering the mode clears the parameter values and reloads the firmware list, which may
        // also pick the recommended row.
        Strony.Parametrow->WyczyscWartosciPB();
        PokazListeFirmware();
    } else {
        if (pnlFirmware->parentWidget() != Czesci.tbsFirmware) {
            // The panel is taken out of the main layout before reparenting, then put back into
            // tbsFirmware's layout.
            if (glowny) glowny->removeWidget(pnlFirmware);
            pnlFirmware->setParent(Czesci.tbsFirmware);
            Czesci.tbsFirmware->layout()->addWidget(pnlFirmware);
            pnlFirmware->show();
            // PageControlMain is shown again only on an actual move back, and not while
            // TrybLaczenia is set. If the panel was already home, the page control stays as it
            // was.
            if (!StanOkna.TrybLaczenia) Czesci.PageControlMain->show();
        }
        Okno.ZadajPrzeliczenieUkladu();
    }
    Okno.PodswietlEtykieteStrony();
}

void TStronaInformacji::menuAktualizacjaFirmwareClick() {
    const TTransmisjaBiezaca& t = Sterownik.PobierzTransmisjeBiezaca();
    // Works like menuInformacjeSterownikClick, but opens tbsFirmware.
    if (t.TransmisjaAktywna && Sterownik.CzyKalibracjaAktywna()) return;
    Okno.UstawStrone(Okno.IndeksStrony(Czesci.tbsFirmware));
    for (QLabel* l :
         {Czesci.Label5, Czesci.Label6, Czesci.Label7, Czesci.Label8, Czesci.lblBledy, Czesci.Label11})
        Okno.ZgasEtykiete(l);
}

void TStronaInformacji::Button1Click() {
    using RegulyInformacji::TDecyzjaUploadu;
    // A pending upload blocks a second one. After that, a chosen row, a connection and a Yes to
    // Komunikat(6) are all needed.
    if (StanOkna.UploadFirmwareOczekuje) return;
    if (!WybranyFirmware()) return;
    if (!Okno.SprawdzPolaczenie()) return;
    if (!Pytajacy.PytanieTakNieZapytanie(Okno.OknoGlowne(), StanOkna.TytulProduktu, Jezyk.Komunikat(6)))
        return;
    const TInformacjeSterownik info = Sterownik.PobierzInformacjeSterownik();
    // DecyzjaUploadu decides from the pending flag (false at this point), the bootloader state and
    // the work mode. Oczekuj queues the upload; ZmienPaliwo first shows key 42 and asks for a
    // work-mode change; Odmow warns with Komunikat(7); Pomin and Nic do nothing.
    switch (RegulyInformacji::DecyzjaUploadu(StanOkna.UploadFirmwareOczekuje, info.Bootloader,
                                             Sterownik.PobierzTrybPracy())) {
    case TDecyzjaUploadu::Oczekuj:
        StanOkna.UploadFirmwareRozpoczety = false; // a new upload: the idle work starts it
        StanOkna.UploadFirmwareOczekuje = true;
        break;
    case TDecyzjaUploadu::ZmienPaliwo:
        PokazTekstFirmware(42);
        Sterownik.ZadajZmianeTrybuPracy();
        StanOkna.UploadFirmwareRozpoczety = false;
        StanOkna.UploadFirmwareOczekuje = true;
        break;
    case TDecyzjaUploadu::Odmow:
        Pytajacy.Ostrzezenie(Okno.OknoGlowne(), StanOkna.TytulProduktu, Jezyk.Komunikat(7));
        break;
    case TDecyzjaUploadu::Pomin:
    case TDecyzjaUploadu::Nic:
        break;
    }
    // The idle work starts a pending upload once the controller is ready.
    if (StanOkna.UploadFirmwareOczekuje && Czesci.tmrBezczynnosc && !Czesci.tmrBezczynnosc->isActive())
        Czesci.tmrBezczynnosc->start();
}

// ---------------------------------------------------------------------------
// OBD.

void TStronaInformacji::WypelnijPidyObd() {
    TModulJezyka& j = Jezyk;
    // Each setItem and setCheckState fires itemChanged. The flag keeps those from resending the
    // selection to the controller.
    WypelnianieObd_ = true;
    auto* g = sgridObdPidy;
    g->setHorizontalHeaderLabels(
        {j.TekstDodatkowy(46), j.TekstDodatkowy(44), j.TekstDodatkowy(11), j.TekstDodatkowy(45)});
    const std::vector<TPidObd>& pidy = Sterownik.PobierzPidyObd();
    g->setRowCount(static_cast<int>(pidy.size()));
    const std::vector<int>& wybrane = Sterownik.PobierzWybranePidy();
    for (std::size_t i = 0; i < pidy.size(); ++i) {
        const TPidObd& p = pidy[i];
        const int w = static_cast<int>(i);
        auto* pole = new QTableWidgetItem;
        Qt::ItemFlags flagi = Qt::ItemIsEnabled;
        // Only PIDs that PidEdytowalny accepts get a box the user can toggle. The others still
        // show their check state, and the cursor shows a forbidden sign over them.
        if (RegulyInformacji::PidEdytowalny(p)) flagi |= Qt::ItemIsUserCheckable;
        pole->setFlags(flagi);
        // A PID is checked when it says so itself, or when the chosen list holds the absolute
        // value of 256 minus its number. For example, Numer 12 matches 244 in the list, and Numer
        // 300 matches 44.
        const bool wybrany = p.Wybrany != 0 || std::find(wybrane.begin(), wybrane.end(),
                                                         std::abs(256 - p.Numer)) != wybrane.end();
        pole->setCheckState(wybrany ? Qt::Checked : Qt::Unchecked);
        // The PID number is stored under UserRole, so sgridObdPidyCheckBoxChange can read it back
        // without parsing text.
        pole->setData(Qt::UserRole, p.Numer);
        g->setItem(w, 0, pole);
        const QString klucz = RegulyInformacji::KluczPid(p.Numer);
        g->setItem(w, KolumnaPid, new QTableWidgetItem(QStringLiteral("0x") + klucz));
        g->setItem(w, 2, new QTableWidgetItem(j.NazwaPidObd(klucz)));
        g->setItem(w, 3,
                   new QTableWidgetItem(p.Jednostka == 0 ? QStringLiteral("-") : j.Jednostka(p.Jednostka)));
    }
    SzerokosciObd();
    WypelnianieObd_ = false;
}

void TStronaInformacji::sgridObdPidyCheckBoxChange() {
    // Collects a (number, checked) pair for each user-checkable row only.
    // RegulyInformacji::WybranePidy turns the pairs into the list sent to the controller.
    std::vector<std::pair<int, bool>> wiersze;
    for (int w = 0; w < sgridObdPidy->rowCount(); ++w) {
        const QTableWidgetItem* i = sgridObdPidy->item(w, 0);
        if (!i || !(i->flags() & Qt::ItemIsUserCheckable)) continue;
        wiersze.emplace_back(i->data(Qt::UserRole).toInt(), i->checkState() == Qt::Checked);
    }
    Sterownik.ZapiszWybranePidy(RegulyInformacji::WybranePidy(wiersze));
}

void TStronaInformacji::PokazBledyObd(int rodzaj, bool wyczysc) {
    // Each matching error adds the line "[kind text] code - description". With wyczysc false the
    // lines are appended, so Tlumacz clears only before the first kind.
    if (wyczysc) rchedtBledyObd->clear();
    for (const TBladObd& b : Sterownik.PobierzBledyObd())
        if (b.Rodzaj == rodzaj)
            rchedtBledyObd->appendPlainText(u'[' + Jezyk.TekstDodatkowy(rodzaj) + QStringLiteral("] ") +
                                            b.Kod + QStringLiteral(" - ") + Sterownik.PobierzOpisKodu(b.Kod));
}

void TStronaInformacji::WypelnijUstawieniaObd() {
    TModulJezyka& j = Jezyk;
    auto* g = sgridUstawieniaOBD;
    WypelnianieObd_ = true;
    g->clearContents();
    g->setHorizontalHeaderLabels({j.TekstDodatkowy(9), j.TekstDodatkowy(11), j.TekstDodatkowy(26)});
    const std::vector<TNastawaOBD> nastawy = Sterownik.PobierzNastawyObd();
    std::vector<TNastawaOBD> widoczne;
    // Settings with Id -1 get no row, and the rows follow the order of the remaining settings.
    std::copy_if(nastawy.begin(), nastawy.end(), std::back_inserter(widoczne),
                 [](const TNastawaOBD& n) { return n.Id != -1; });
    g->setRowCount(static_cast<int>(widoczne.size()));
    const auto tekst17 = [&j](const QString& klucz) {
        // Option texts are looked up in section "17" of the language module.
        return j.PobierzTekst(QStringLiteral("17"), klucz, true);
    };
    for (std::size_t i = 0; i < widoczne.size(); ++i) {
        const TNastawaOBD& n = widoczne[i];
        const int w = static_cast<int>(i);
        g->setItem(w, 0, new QTableWidgetItem(QString::number(n.Id)));
        g->setItem(w, 1, new QTableWidgetItem(j.NazwaNastawyObd(n.Id)));
        const std::vector<QString> opcje = RegulyInformacji::OpcjeNastawyObd(n.Id, tekst17);
        // A setting with option texts gets a combo whose item data is the option index; any other
        // setting gets a spin box.
        if (!opcje.empty()) {
            auto* c = new QComboBox(g);
            c->setObjectName(QStringLiteral("cbxNastawaObd%1").arg(n.Id));
            for (std::size_t k = 0; k < opcje.size(); ++k)
                c->addItem(opcje[k], static_cast<int>(k));
            // A stored value outside the options shows no choice (index -1).
            c->setCurrentIndex(n.Wartosc >= 0 && n.Wartosc < static_cast<int>(opcje.size()) ? n.Wartosc : -1);
            const int id = n.Id;
            // activated fires only on a user choice, so the combo needs no fill guard. The spin
            // box below does, because setValue emits valueChanged.
            QObject::connect(c, &QComboBox::activated, c,
                             [this, c, id] { ZmienNastaweObd(id, c->currentData().toInt()); });
            g->setCellWidget(w, 2, c);
        } else {
            auto* s = new QSpinBox(g);
            s->setObjectName(QStringLiteral("edtNastawaObd%1").arg(n.Id));
            // The maximum is never below the minimum. For example, Minimum 5 and Maksimum 2 give
            // the single value 5, and a stored value outside the range is clamped.
            s->setRange(n.Minimum, std::max(n.Minimum, n.Maksimum));
            s->setValue(n.Wartosc);
            const int id = n.Id;
            QObject::connect(s, &QSpinBox::valueChanged, s, [this, id](int v) {
                if (!WypelnianieObd_) ZmienNastaweObd(id, v);
            });
            g->setCellWidget(w, 2, s);
        }
    }
    SzerokosciObd();
    WypelnianieObd_ = false;
}

void TStronaInformacji::ZmienNastaweObd(int id, int wartosc) {
    // The controller takes a list position, not an Id. IndeksNastawyObd searches the full list, -1
    // entries included: Id 7 at position 3 sends 3. An Id that is not found sends nothing.
    const auto i = RegulyInformacji::IndeksNastawyObd(Sterownik.PobierzNastawyObd(), id);
    if (!i) return;
    Sterownik.UstawNastaweObd(static_cast<int>(*i), wartosc);
}

// ---------------------------------------------------------------------------
// Texts and layout.

void TStronaInformacji::SzerokosciHistorii() {
    const auto s = RegulyInformacji::SzerokosciKolumnHistorii(sgridHistoriaZmian->viewport()->width());
    for (int k = 0; k < 3; ++k)
        sgridHistoriaZmian->setColumnWidth(k, s[static_cast<std::size_t>(k)]);
}

void TStronaInformacji::SzerokosciFirmware() {
    const int w = asgridFirmware->viewport()->width();
    // The version column takes half of the viewport and the date column half less 25. A 400-pixel
    // viewport gives 200 and 175.
    asgridFirmware->setColumnWidth(0, w / 2);
    asgridFirmware->setColumnWidth(1, std::max(0, w / 2 - 25));
}

void TStronaInformacji::SzerokosciObd() {
    const int w = sgridObdPidy->viewport()->width();
    sgridObdPidy->setColumnWidth(0, 70);
    sgridObdPidy->setColumnWidth(1, 70);
    sgridObdPidy->setColumnWidth(3, 80);
    // The name column takes what remains after the 70, 70 and 80 columns and 25 more, with at
    // least 40. A 500-pixel viewport gives 500 − 245 = 255.
    sgridObdPidy->setColumnWidth(2, std::max(40, w - 70 - 70 - 80 - 25));
    // The number and the name share half the width less 3; the value takes the rest.
    const int u = std::max(40, sgridUstawieniaOBD->viewport()->width() / 2 - 3);
    // For example, a 600-pixel viewport gives u = 297, so the number column is min(60, 99) = 60
    // and the name column 237. The value column stretches over the rest.
    sgridUstawieniaOBD->setColumnWidth(0, std::min(60, u / 3));
    sgridUstawieniaOBD->setColumnWidth(1, u - std::min(60, u / 3));
    sgridUstawieniaOBD->horizontalHeader()->setStretchLastSection(true);
}

void TStronaInformacji::OdswiezOkresyPrzegladu() {
    QComboBox* c = cbxInfoCzasDoPrzegladu;
    // An invalid QVariant stands for "nothing chosen", which ends below as index -1.
    const QVariant wybrany = c->currentIndex() >= 0 ? c->currentData() : QVariant();
    WypelnijOkresyPrzegladu();
    // Chosen again without a change event: the controller already holds it.
    // A list that showed no interval shows none again (a filled list would
    // otherwise show its first item, "switched off").
    const QSignalBlocker blokada(c);
    c->setCurrentIndex(wybrany.isValid() ? c->findData(wybrany) : -1);
}

void TStronaInformacji::TlumaczNaglowkiSiatek() {
    TModulJezyka& j = Jezyk;
    const QStringList historia{j.TekstDodatkowy(13), j.TekstDodatkowy(14), j.TekstDodatkowy(15)};
    sgridHistoriaZmian->setHorizontalHeaderLabels(historia);
    // The separate history window, when it exists, gets the same labels.
    if (Czesci.FrmHistoriaZmianSterownik)
        Czesci.FrmHistoriaZmianSterownik->sgridHistoriaZmian->setHorizontalHeaderLabels(historia);
    asgridFirmware->setHorizontalHeaderLabels({j.TekstDodatkowy(38), j.TekstDodatkowy(37)});
}

void TStronaInformacji::PokazTekstFirmware(int klucz) {
    auto* memo = qobject_cast<QPlainTextEdit*>(Czesci.memoInfoBoot);
    // With no plain-text memo, nothing is remembered. Otherwise the key and its translated text
    // are kept, so Tlumacz can translate it again and WyczyscStanProgramu can recognise it.
    if (!memo) return;
    KluczTekstuFirmware_ = klucz;
    TekstFirmware_ = Jezyk.TekstDodatkowy(klucz);
    memo->setPlainText(TekstFirmware_);
}

void TStronaInformacji::Tlumacz() {
    TModulJezyka& j = Jezyk;
    // The memo text is translated again only while the memo still shows the remembered text
    // unchanged. A report the user may have edited stays as it is.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Czesci.memoInfoBoot))
        if (KluczTekstuFirmware_ != 0 && memo->toPlainText() == TekstFirmware_)
            PokazTekstFirmware(KluczTekstuFirmware_);
    if (Czesci.FrmHistoriaZmianSterownik)
        Czesci.FrmHistoriaZmianSterownik->lblKodKomputeraOpis->setText(j.TekstDodatkowy(15) + u':');
    // Everything that holds translated text is refilled. The three OBD error kinds are written in
    // order and cleared only once.
    PokazHistorieZmian();
    WypelnijPidyObd();
    PokazBledyObd(RodzajBleduObd::Biezacy, true);
    PokazBledyObd(RodzajBleduObd::Oczekujacy, false);
    PokazBledyObd(RodzajBleduObd::Trwaly, false);
    WypelnijUstawieniaObd();
}

void TStronaInformacji::UstawMarginesy() {
    if (PanelePojazdu_.empty()) return;
    // From the page control, not the panel: a page never shown has not laid its
    // panels out yet.
    const int szerokosc = std::max(0, Czesci.PageControlMain->width() - 16);
    const int x = szerokosc * 100 / 167;
    const int lewy = std::max(0, szerokosc - x + 15);
    // The vertical margin centres the combo's hint height in the row's minimum height: (30 − 22) /
    // 2 = 4, and never below 0.
    const int l =
        std::max(0, (PanelePojazdu_.front()->minimumHeight() - cbxInfoMarka->sizeHint().height()) / 2);
    for (std::vector<QLabel*>* panele : {&PanelePojazdu_, &PaneleSterownika_})
        for (QLabel* p : *panele)
            if (auto* u = p->layout()) u->setContentsMargins(lewy, l, 4, l);
    // The two reminder rows use 5/11 of pnlGlowny's width instead, or lewy when there is no
    // pnlGlowny. A width of 1100 gives 500.
    const int szerokoscGlownego = Czesci.pnlGlowny ? Czesci.pnlGlowny->width() * 5 / 11 : lewy;
    // PanelePojazdu_[size − 2] is the interval row pushed after the ten vehicle rows, and the
    // bottom row is the last entry.
    for (QLabel* p : {PanelePojazdu_[PanelePojazdu_.size() - 2], pnlInfoUstawieniePrzegladuDol})
        if (auto* u = p->layout()) u->setContentsMargins(szerokoscGlownego, l, 4, l);
    // The buttons are made square from the first button's hint height, with at least 16 pixels;
    // the emergency-counter button is 3 pixels wider.
    const int bok = std::max(16, spdbtnInfo_[0]->sizeHint().height());
    for (QToolButton* b : spdbtnInfo_)
        b->setFixedWidth(bok);
    spdbtnUstawieniePrzegladu->setFixedWidth(bok);
    spdbtnLicznikAwaryjnyWiecej->setFixedWidth(bok + 3);
    const QFontMetrics fm(cbxInfoCzasDoPrzegladu->font());
    // The list is at least as wide as its first item's text plus 50 pixels. That first item is the
    // switched-off entry.
    cbxInfoCzasDoPrzegladu->setMinimumWidth(fm.horizontalAdvance(cbxInfoCzasDoPrzegladu->itemText(0)) + 30 +
                                            20);
}

TStanStronyInformacji TStronaInformacji::Stan() const {
    // Everything is read from widgets and fields only; nothing is asked of the controller. Text
    // values come from the edits even while their list is shown.
    TStanStronyInformacji s;
    s.Marka = edtInfoMarka->text();
    s.Model = edtInfoModel->text();
    s.Vin = edtInfoVin->text();
    s.KodSilnika = edtInfoKodSilnika->text();
    s.ReduktorProducent = edtInfoReduktorProd->text();
    s.ReduktorModel = edtInfoReduktorModel->text();
    s.Moc = edtInfoMocSilnika->value();
    s.Pojemnosc = edtInfoPojemnosc->value();
    s.Rok = edtInfoRok->value();
    s.Przebieg = edtInfoPrzebieg->value();
    s.ListaMarki = !cbxInfoMarka->isHidden();
    s.ZapisZaplanowany = Czesci.tmrZapisInformacjiAuta->isActive();
    s.CzasDoPrzegladu = edtInfoCzasDoPrzegladu->text();
    s.CzasDoPrzegladuWidoczny = !edtInfoCzasDoPrzegladu->isHidden();
    s.PrzegladGodziny = PrzegladGodziny;
    // Counts the rows whose first cell holds an item, so an empty grid gives 0.
    for (int w = 0; w < sgridHistoriaZmian->rowCount(); ++w)
        if (sgridHistoriaZmian->item(w, 0)) ++s.WierszeHistorii;
    s.WierszeFirmware = static_cast<int>(ListaFirmware_.size());
    // The row number is 1-based, matching WierszPoOdswiezeniu. It is -1 when the current row maps
    // to no entry.
    s.WybranyWierszFirmware = WybranyFirmware() ? asgridFirmware->currentRow() + 1 : -1;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Czesci.memoInfoBoot)) s.MemoBoot = memo->toPlainText();
    s.StanProgramu = Czesci.pnlStanProgramu ? Czesci.pnlStanProgramu->text() : QString();
    s.UploadDostepny = Button1->isEnabled();
    s.TrybFirmware = StanOkna.TrybFirmware;
    s.WierszePidow = sgridObdPidy->rowCount();
    s.WierszeNastawObd = sgridUstawieniaOBD->rowCount();
    s.BledyObd = rchedtBledyObd->toPlainText();
    return s;
}
