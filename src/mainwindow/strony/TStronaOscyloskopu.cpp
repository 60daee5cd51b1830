/*
 * Builds and runs the oscilloscope page: a tool bar of painted buttons above the main scope, a
 * second scope in the calibration panel, menu items that save and open recordings, and the trace
 * legends on the side panel's controls. UtworzOscyloskopy has to run before most other methods do
 * anything, because they check the scope pointers it creates. The dispatcher's operations pass
 * frames, clearing and refreshes to the chosen scope. Trace styles changed through the settings
 * window or by a legend's right click are written to the options store, and they are read back
 * when channels are added. The page also saves pictures and CSV exports, keeps the report sender's
 * contact fields in the options, and can move the scope panel into a separate window and back.
 */
#include "TStronaOscyloskopu.h"

#include "EksportCsvOscyloskopu.h"
#include "KolorWin.h"
#include "OknaPomocnicze.h"
#include "PolaczenieInternetowe.h"
#include "StaleOkna.h"
#include "TCzesciOkna.h"
#include "TFrmUstawieniaWykresu.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TOknoStron.h"
#include "TOpcjeProgramuRejestr.h"
#include "TPytajacy.h"
#include "TScope.h"
#include "TStanOkna.h"
#include "TSterownik.h"
#include "TStronaParametrow.h"
#include "TStrony.h"
#include "TlumaczFormularz.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using PrzebiegiOscyloskopu::NazwaOpcji;
using PrzebiegiOscyloskopu::TPole;

// Glyphs of the tool bar, drawn here so they follow no picture file.
enum class TGlif {
    Pauza,
    Start,
    Kasuj,
    JednaLinia,
    Automatycznie,
    Recznie,
    LiniaZerowa,
    Pomniejsz,
    Powieksz,
    Zapisz,
    Odczytaj,
    Obraz,
    Ustawienia,
    Csv,
    NoweOkno,
    Zgloszenie
};

// Each icon is painted anew on a transparent 24x24 pixmap. The last five kinds share one plain
// square outline.
QIcon Glif(TGlif g) {
    QPixmap obraz(24, 24);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ciemny(0x20, 0x50, 0x20);
    p.setPen(QPen(ciemny, 2));
    switch (g) {
    case TGlif::Pauza:
        p.fillRect(6, 5, 4, 14, ciemny);
        p.fillRect(14, 5, 4, 14, ciemny);
        break;
    case TGlif::Start: {
        QPainterPath t;
        t.moveTo(7, 5);
        t.lineTo(19, 12);
        t.lineTo(7, 19);
        t.closeSubpath();
        p.fillPath(t, QColor(0x00, 0x80, 0x00));
        break;
    }
    case TGlif::Kasuj:
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 3));
        p.drawLine(6, 6, 18, 18);
        p.drawLine(18, 6, 6, 18);
        break;
    case TGlif::JednaLinia:
        p.setPen(QPen(QColor(0xC0, 0, 0), 2));
        p.drawPolyline(QPolygon({{3, 12}, {8, 8}, {12, 15}, {16, 9}, {21, 12}}));
        p.setPen(QPen(QColor(0, 0, 0xC0), 2));
        p.drawPolyline(QPolygon({{3, 13}, {8, 14}, {12, 10}, {16, 14}, {21, 13}}));
        break;
    case TGlif::Automatycznie:
    case TGlif::Recznie:
        // Three wavy lines are drawn at y 6, 12 and 18. The manual kind adds a red upward arrow
        // near the right edge.
        for (int i = 0; i < 3; ++i) {
            const int y = 6 + i * 6;
            p.drawPolyline(QPolygon({{3, y}, {8, y - 2}, {13, y + 2}, {21, y}}));
        }
        if (g == TGlif::Recznie) {
            p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
            p.drawLine(20, 4, 20, 20);
            p.drawLine(17, 7, 20, 4);
            p.drawLine(23, 7, 20, 4);
        }
        break;
    case TGlif::LiniaZerowa:
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.drawLine(2, 16, 22, 16);
        p.setPen(QPen(ciemny, 2));
        p.drawPolyline(QPolygon({{3, 16}, {8, 8}, {13, 16}, {18, 10}, {21, 16}}));
        break;
    case TGlif::Pomniejsz:
    case TGlif::Powieksz:
        p.drawEllipse(QPoint(10, 10), 6, 6);
        p.drawLine(14, 14, 20, 20);
        p.drawLine(7, 10, 13, 10);
        // Both kinds draw a magnifier with a minus, and the vertical stroke turns the minus into a
        // plus for zooming in.
        if (g == TGlif::Powieksz) p.drawLine(10, 7, 10, 13);
        break;
    case TGlif::Zapisz:
        p.drawRect(4, 4, 16, 16);
        p.fillRect(8, 4, 8, 6, ciemny);
        p.drawRect(7, 13, 10, 7);
        break;
    case TGlif::Odczytaj:
        p.drawPolyline(QPolygon({{3, 19}, {3, 6}, {9, 6}, {11, 8}, {19, 8}, {19, 11}}));
        p.drawPolygon(QPolygon({{3, 19}, {7, 11}, {22, 11}, {18, 19}}));
        break;
    case TGlif::Obraz:
    case TGlif::Ustawienia:
    case TGlif::Csv:
    case TGlif::NoweOkno:
    case TGlif::Zgloszenie:
        p.drawRect(4, 4, 16, 16);
        break;
    }
    return QIcon(obraz);
}

// "MARK_MODEL" from the car information, trimmed and upper-cased.
QString MarkaModel(const QString& marka, const QString& model) {
    const QString m = marka.trimmed().toUpper();
    const QString n = model.trimmed().toUpper();
    // Empty parts fall back to "Mark" and "Model". Example: "  abc " with an empty model gives
    // "ABC_Model".
    return (m.isEmpty() ? QStringLiteral("Mark") : m) + u'_' + (n.isEmpty() ? QStringLiteral("Model") : n);
}

} // namespace

// Paints the legend cells and takes their clicks: a plain object, since the
// page itself is none.
class TStronaOscyloskopu::TFiltrLegend : public QObject {
public:
    // The filter holds the page by reference, so it must not outlive the page. The page owns it
    // through FiltrLegend_.
    explicit TFiltrLegend(TStronaOscyloskopu& strona) : Strona(strona) {}
    TStronaOscyloskopu& Strona;

protected:
    // Only widgets that are some control's legend are handled, and every other object passes
    // through untouched. Paint events are consumed, so the colour bar replaces the legend's own
    // painting. Mouse events still return false, so the widget sees them too. Exceptions from the
    // page's handlers are swallowed, so none escapes into Qt's event dispatch.
    bool eventFilter(QObject* obiekt, QEvent* e) override {
        auto* legenda = qobject_cast<QWidget*>(obiekt);
        auto* kontrolka = legenda ? Kontrolka(legenda) : nullptr;
        if (!kontrolka) return false;
        try {
            switch (e->type()) {
            case QEvent::Paint:
                Strona.RysujPasekKoloruPB(kontrolka);
                return true;
            case QEvent::MouseButtonPress:
                if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
                    Strona.UkryjPrzebiegPB(kontrolka);
                break;
            case QEvent::MouseButtonRelease:
                // A left click counts only when the button is released inside the legend, so
                // dragging off the legend opens nothing.
                if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
                    legenda->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
                    Strona.PokazUstawieniaPrzebiegu(kontrolka->IdParametru);
                break;
            default:
                break;
            }
        } catch (...) {
        }
        return false;
    }

private:
    // By the controls' own lists: the side panel's layout may hand a control's
    // cells to a shared grid, so the legend need not lie inside its control.
    TKontrolkaPB* Kontrolka(QWidget* legenda) const {
        for (TKontrolkaPB* k : Strona.Strony.Parametrow->KontrolkiPB())
            if (k && k->Legenda() == legenda) return k;
        // Each paired control offers both its pbBenzyna and pbGaz controls, and either of them may
        // be null.
        for (TKontrolkaCW* w : Strona.Strony.Parametrow->KontrolkiCW())
            for (TKontrolkaPB* k : {w->pbBenzyna, w->pbGaz})
                if (k && k->Legenda() == legenda) return k;
        return nullptr;
    }
};

// Sets up only the report form and the two callbacks. The scopes, the tool bar and the menu items
// wait for UtworzOscyloskopy.
TStronaOscyloskopu::TStronaOscyloskopu(const TKontekstStrony& kontekst) : TStrona(kontekst) {
    Czesci.FrmWysylanieZgloszenia->setProperty("tag", 25);
    QWidget* zgloszenie = Schowek(Czesci.FrmWysylanieZgloszenia);
    edtEmail = Utworz<QLineEdit>(zgloszenie, "edtEmail");
    edtImieNazwisko = Utworz<QLineEdit>(zgloszenie, "edtImieNazwisko");
    edtTelefon = Utworz<QLineEdit>(zgloszenie, "edtTelefon");
    edtZalacznik1 = Utworz<QLineEdit>(zgloszenie, "edtZalacznik1");
    spdbtnZalacznik = Utworz<QToolButton>(zgloszenie, "spdbtnZalacznik");
    memOpis = Utworz<QPlainTextEdit>(zgloszenie, "memOpis");
    // textEdited fires on user edits and not on setText, so filling these fields from code does
    // not write the options back.
    QObject::connect(edtImieNazwisko, &QLineEdit::textEdited, [this] { edtImieNazwiskoChange(); });
    QObject::connect(edtEmail, &QLineEdit::textEdited, [this] { edtEmailChange(); });
    QObject::connect(edtTelefon, &QLineEdit::textEdited, [this] { edtTelefonChange(); });

    // Kept as a std::function. spdbtnWyslijZgloszenieClick skips the connection check when it is
    // empty.
    CzyPolaczenie = [] { return CzyPolaczenieZInternetem(); };
    // Pictures and CSV files have no overwrite question of the program's: the
    // dialog's own asks before a file is replaced. It knows the extension, so a
    // name typed without one is asked about, and returned, with it.
    WybierzPlikZapisu = [this](const QString& filtr, const QString& propozycja, const QString& rozszerzenie) {
        QFileDialog d(Okno.OknoGlowne(), QString(), propozycja, filtr);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.setDefaultSuffix(rozszerzenie);
        // Cancelling returns an empty string, and every caller takes that as "no file chosen".
        if (d.exec() != QDialog::Accepted) return QString();
        // value(0) yields an empty string when the dialog gives no selection.
        return d.selectedFiles().value(0);
    };
    // PodlaczLegendy installs this filter on the legends once the scopes exist.
    FiltrLegend_ = std::make_unique<TFiltrLegend>(*this);
}

// Deletes the three menu actions this page created. A QPointer reads null for an action already
// destroyed with its menu, and deleting null does nothing. The windows' callbacks into this page
// are cleared only when UtworzOscyloskopy recorded those windows, so a destroyed page is never
// called back.
TStronaOscyloskopu::~TStronaOscyloskopu() {
    for (const QPointer<QAction>& a : Akcje_)
        delete a.data();
    if (OknoOscyloskopu_) Czesci.FrmOscyloskop->OnZamkniecie = nullptr;
    if (OknoUstawien_) {
        Czesci.FrmUstawieniaWykresu->OnZmiana = nullptr;
        Czesci.FrmUstawieniaWykresu->OnDomyslne = nullptr;
    }
}

void TStronaOscyloskopu::UtworzOscyloskopy() {
    // Later calls return here, so the panel never gets a second layout or tool bar.
    if (ScopeMain) return;
    auto* panel = Czesci.pnlOscyloskop;
    auto* uklad = new QVBoxLayout(panel);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(2);

    pnlScopePrzyciski = Utworz<QWidget>(panel, "pnlScopePrzyciski");
    auto* pasek = new QHBoxLayout(pnlScopePrzyciski);
    pasek->setContentsMargins(2, 2, 2, 2);
    pasek->setSpacing(2);
    // Each button swallows any exception from its handler, so a failing action never leaves the
    // clicked signal by an exception.
    auto przycisk = [this, pasek](const char* nazwa, TGlif glif, std::function<void()> klik) {
        auto* b = Utworz<QToolButton>(pnlScopePrzyciski, nazwa);
        b->setIcon(Glif(glif));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        pasek->addWidget(b);
        QObject::connect(b, &QToolButton::clicked, [klik = std::move(klik)] {
            try {
                klik();
            } catch (...) {
            }
        });
        return b;
    };
    spdbtnScopePause = przycisk("spdbtnScopePause", TGlif::Pauza, [this] { spdbtnScopePauseClick(); });
    spdbtnScopeKasujPrzebiegi =
        przycisk("spdbtnScopeKasujPrzebiegi", TGlif::Kasuj, [this] { spdbtnScopeKasujPrzebiegiClick(); });
    pasek->addSpacing(8);
    spdbtnScopeWszystkieLinia = przycisk("spdbtnScopeWszystkieLinia", TGlif::JednaLinia,
                                         [this] { spdbtnScopeWszystkieLiniaClick(); });
    spdbtnScopeAutoRozmieszenie = przycisk("spdbtnScopeAutoRozmieszenie", TGlif::Automatycznie,
                                           [this] { spdbtnScopeAutoRozmieszenieClick(); });
    spdbtnScopeReczneRozmieszczenie = przycisk("spdbtnScopeReczneRozmieszczenie", TGlif::Recznie,
                                               [this] { spdbtnScopeReczneRozmieszczenieClick(); });
    // One arrangement at a time, as a group of buttons that stay down.
    auto* uklady = new QButtonGroup(pnlScopePrzyciski);
    uklady->setExclusive(true);
    for (QToolButton* b :
         {spdbtnScopeWszystkieLinia, spdbtnScopeAutoRozmieszenie, spdbtnScopeReczneRozmieszczenie}) {
        b->setCheckable(true);
        uklady->addButton(b);
    }
    // The zero-line button toggles on its own, outside the arrangement group.
    spdbtnScopeMiejsceZerowe =
        przycisk("spdbtnScopeMiejsceZerowe", TGlif::LiniaZerowa, [this] { spdbtnScopeMiejsceZeroweClick(); });
    spdbtnScopeMiejsceZerowe->setCheckable(true);
    pasek->addSpacing(8);
    spdbtnScopeZoomOut =
        przycisk("spdbtnScopeZoomOut", TGlif::Pomniejsz, [this] { spdbtnScopeZoomOutClick(); });
    spdbtnScopeZoomIn = przycisk("spdbtnScopeZoomIn", TGlif::Powieksz, [this] { spdbtnScopeZoomInClick(); });
    pasek->addSpacing(8);
    spdbtnScopeZapisz = przycisk("spdbtnScopeZapisz", TGlif::Zapisz, [this] { spdbtnScopeZapiszClick(); });
    spdbtnScopeOdczytaj =
        przycisk("spdbtnScopeOdczytaj", TGlif::Odczytaj, [this] { spdbtnScopeOdczytajClick(); });
    spdbtnScopeObraz = przycisk("spdbtnScopeObraz", TGlif::Obraz, [this] { spdbtnScopeObrazClick(); });
    spdbtnScopeUstawienia = przycisk("spdbtnScopeUstawienia", TGlif::Ustawienia, [] {});
    spdbtnScopeExportCSV =
        przycisk("spdbtnScopeExportCSV", TGlif::Csv, [this] { spdbtnScopeExportCSVClick(); });
    spdbtnScopeNoweOkno =
        przycisk("spdbtnScopeNoweOkno", TGlif::NoweOkno, [this] { Oscyloskopwnowymoknie1Click(); });
    spdbtnWyslijZgloszenie =
        przycisk("spdbtnWyslijZgloszenie", TGlif::Zgloszenie, [this] { spdbtnWyslijZgloszenieClick(); });
    // These five buttons are created and connected but hidden.
    for (QToolButton* b : {spdbtnScopeObraz, spdbtnScopeUstawienia, spdbtnScopeExportCSV, spdbtnScopeNoweOkno,
                           spdbtnWyslijZgloszenie})
        b->hide();
    pasek->addStretch(1);
    uklad->addWidget(pnlScopePrzyciski);

    // The main scope takes all spare height (stretch 1) below the tool bar.
    ScopeMain = Utworz<TScope>(panel, "ScopeMain");
    uklad->addWidget(ScopeMain, 1);
    ScopeMain->PokazOpisPodzialki(true);
    ScopeMain->OnKomunikat = [this](const QString& tytul, const QString& tekst) {
        Pytajacy.Ostrzezenie(Okno.OknoGlowne(), tytul, tekst);
    };
    // A stopped recording under the cross-hair drives the side panel: live
    // values, ignition, work mode and the errors label.
    ScopeMain->OnWartosci = [this](int id, bool znacznik, double wartosc, int bity8, int bit9, int bajt10,
                                   int bajt11) {
        try {
            if (Strony.Parametrow)
                Strony.Parametrow->PokazWartoscZOscyloskopu(id, znacznik, wartosc, bity8, bit9, bajt10,
                                                            bajt11);
        } catch (...) {
        }
    };

    QWidget* kalibracja = Czesci.pnlKalibracja;
    ScopeKalibracja = Utworz<TScope>(kalibracja, "ScopeKalibracja");
    ScopeKalibracja->PokazOpisPodzialki(true);
    // The calibration slider shares this panel, to the scope's right.
    if (auto* l = qobject_cast<QBoxLayout*>(kalibracja->layout())) {
        l->insertWidget(0, ScopeKalibracja, 1);
    } else if (!kalibracja->layout()) {
        auto* uk = new QHBoxLayout(kalibracja);
        uk->setContentsMargins(0, 0, 0, 0);
        uk->addWidget(ScopeKalibracja, 1);
    }

    // Menu items: save and open a recording, and the hidden separate window.
    QAction* przed = Czesci.menuZakoncz;
    auto pozycja = [](QMenu* menu, QAction* przed, const char* nazwa, int tag) {
        auto* a = new QAction(menu);
        a->setObjectName(QLatin1String(nazwa));
        a->setProperty("tag", tag);
        menu->insertAction(przed, a);
        return a;
    };
    menuZapiszOscyloskop = pozycja(Czesci.menuProgram, przed, "menuZapiszOscyloskop", 21);
    menuZapiszOscyloskop->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    QObject::connect(menuZapiszOscyloskop, &QAction::triggered, [this] { spdbtnScopeZapiszClick(); });
    menuOdczytajOscyloskop = pozycja(Czesci.menuProgram, przed, "menuOdczytajOscyloskop", 22);
    menuOdczytajOscyloskop->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    QObject::connect(menuOdczytajOscyloskop, &QAction::triggered, [this] { spdbtnScopeOdczytajClick(); });
    Oscyloskopwnowymoknie1 = pozycja(Czesci.menuWidok, nullptr, "Oscyloskopwnowymoknie1", 16);
    Oscyloskopwnowymoknie1->setVisible(false);
    QObject::connect(Oscyloskopwnowymoknie1, &QAction::triggered, [this] { Oscyloskopwnowymoknie1Click(); });

    // Kept so that the destructor can delete these actions.
    Akcje_ = {menuZapiszOscyloskop, menuOdczytajOscyloskop, Oscyloskopwnowymoknie1};
    OknoOscyloskopu_ = Czesci.FrmOscyloskop;
    OknoUstawien_ = Czesci.FrmUstawieniaWykresu;
    // Closing the separate window through its frame puts the panel back on its tab.
    // Oscyloskopwnowymoknie1Click sets WlasneZamkniecieOkna_ around its own close, so in that path
    // the panel moves back only once, after the close.
    Czesci.FrmOscyloskop->OnZamkniecie = [this] {
        if (!WlasneZamkniecieOkna_) PrzywrocOscyloskopDoZakladki();
    };
    TFrmUstawieniaWykresu* ustawienia = Czesci.FrmUstawieniaWykresu;
    ustawienia->OnZmiana = [this](int rodzaj, int wartosc) { ZmienUstawieniePrzebiegu(rodzaj, wartosc); };
    ustawienia->OnDomyslne = [this] { PrzywrocDomyslnyPrzebieg(); };

    // Starting tool bar state: the pause glyph, the automatic arrangement, and the zero-line
    // button matching the scope's flag. ZastosujOpcje can later set the last two from stored
    // values.
    UstawPrzyciskPauzy(false);
    spdbtnScopeAutoRozmieszenie->setChecked(true);
    spdbtnScopeMiejsceZerowe->setChecked(ScopeMain->LiniaZerowa);
    // The report sender's contact fields start from the stored options, with empty text as the
    // default.
    ImieNazwisko = Opcje.CzytajTekst(QLatin1String(OpcjaProgramu::ImieNazwisko), QString());
    Email = Opcje.CzytajTekst(QLatin1String(OpcjaProgramu::Email), QString());
    Telefon = Opcje.CzytajTekst(QLatin1String(OpcjaProgramu::Telefon), QString());
    PodlaczLegendy();
}

// Any value other than Glowny yields the calibration scope. Both pointers are null before
// UtworzOscyloskopy.
TScope* TStronaOscyloskopu::Oscyloskop(TOscyloskop ktory) const {
    return ktory == TOscyloskop::Glowny ? ScopeMain : ScopeKalibracja;
}

void TStronaOscyloskopu::PodlaczLegendy() {
    auto podlacz = [this](TKontrolkaPB* k) {
        if (!k || !k->Legenda()) return;
        // Removing the filter before installing it leaves only one copy of it when this method is
        // called again.
        k->Legenda()->removeEventFilter(FiltrLegend_.get());
        k->Legenda()->installEventFilter(FiltrLegend_.get());
    };
    for (TKontrolkaPB* k : Strony.Parametrow->KontrolkiPB())
        podlacz(k);
    for (TKontrolkaCW* k : Strony.Parametrow->KontrolkiCW()) {
        podlacz(k->pbBenzyna);
        podlacz(k->pbGaz);
    }
}

// --- Operations of the dispatcher ---

void TStronaOscyloskopu::DodajRamke(TOscyloskop ktory, std::span<const std::uint8_t> ramka, bool rysuj) {
    // This operation and the three below do nothing while the chosen scope does not exist.
    if (TScope* s = Oscyloskop(ktory)) s->DodajRamke(ramka, rysuj);
}

void TStronaOscyloskopu::Wyczysc(TOscyloskop ktory) {
    if (TScope* s = Oscyloskop(ktory)) s->Wyczysc();
}

void TStronaOscyloskopu::UsunWykresy(TOscyloskop ktory) {
    if (TScope* s = Oscyloskop(ktory)) s->UsunWykresy();
}

void TStronaOscyloskopu::Odswiez(TOscyloskop ktory) {
    if (TScope* s = Oscyloskop(ktory)) s->Odswiez();
}

// The frame size and the sample period are set on the scope before WczytajDane reads the data.
void TStronaOscyloskopu::WczytajDane(int rozmiarRamki, int okresProbki, std::span<const std::uint8_t> dane) {
    if (!ScopeMain) return;
    ScopeMain->RozmiarRamki = rozmiarRamki;
    ScopeMain->OkresProbki = okresProbki;
    ScopeMain->WczytajDane(dane);
}

bool TStronaOscyloskopu::Wstrzymany() const {
    return ScopeMain && ScopeMain->Wstrzymany();
}

void TStronaOscyloskopu::UstawWstrzymanie(bool wstrzymany) {
    // Returns without a call when the state already matches, so Wstrzymaj and Wznow are never
    // repeated from here.
    if (!ScopeMain || ScopeMain->Wstrzymany() == wstrzymany) return;
    if (wstrzymany)
        ScopeMain->Wstrzymaj();
    else
        ScopeMain->Wznow();
}

void TStronaOscyloskopu::UstawPrzyciskPauzy(bool wstrzymany) {
    if (!spdbtnScopePause) return;
    spdbtnScopePause->setIcon(Glif(wstrzymany ? TGlif::Start : TGlif::Pauza));
    // The tag and the tooltip number change together with the glyph, so TlumaczOscyloskopy picks
    // the text for the current state.
    spdbtnScopePause->setProperty("tag", wstrzymany ? 184 : 183);
    spdbtnScopePause->setToolTip(Jezyk.PodpowiedzKontrolki(wstrzymany ? 184 : 183));
}

void TStronaOscyloskopu::UstawKanalyOscyloskopu(int rodzaj, bool zachowajNagranie) {
    (void)rodzaj;
    if (!ScopeMain) return;
    const TSterownik& s = Sterownik;
    const TInformacjeSterownik info = s.PobierzInformacjeSterownik();
    PrzebiegiOscyloskopu::TWarunki w;
    w.Parametr8 = s.CzyDostepnyParametr8();
    w.Parametr11 = s.CzyDostepnyParametr11();
    // Parametr12 follows bit 0 of the function flags setting. Example: a value of 5 gives true and
    // 4 gives false.
    w.Parametr12 = (s.PobierzNastawe(NumerNastawy::FlagiFunkcji).Wartosc & 1) != 0;
    w.UkladRamki = info.UkladRamki;
    // Starting from its initial value, w.Cylindry rises while the controller reports at least one
    // more injector, up to a cap of 16. Example: starting from 0 with 4 injectors, the checks for
    // 1 to 4 pass, the check for 5 fails, and the count stays at 4.
    while (w.Cylindry < 16 && s.CzyLiczbaWtryskiwaczyCoNajmniej(w.Cylindry + 1))
        ++w.Cylindry;
    // All traces are dropped and rebuilt, so the main scope's styles are read fresh from the
    // options store.
    ScopeMain->UsunWykresy();
    for (const PrzebiegiOscyloskopu::TKanal& k : PrzebiegiOscyloskopu::KanalyGlowne(w))
        DodajKanalOscyloskopu(ScopeMain, k.Id, k.Pozycja, k.Kodowanie);
    // With zachowajNagranie the recorded frames stay. Otherwise a new recording starts with the
    // controller's sample period and frame size.
    if (!zachowajNagranie) ScopeMain->StartRejestracji(info.OkresProbkowania, info.RozmiarRamki);
    // Ids of 0 or below have no legend to repaint.
    for (const wykres& k : ScopeMain->Wykresy())
        if (k.Id > 0) OdswiezLegende(k.Id);
}

void TStronaOscyloskopu::UstawKanalyOscyloskopuKalibracji() {
    if (!ScopeKalibracja) return;
    const TSterownik& s = Sterownik;
    const TInformacjeSterownik info = s.PobierzInformacjeSterownik();
    PrzebiegiOscyloskopu::TWarunki w;
    w.Parametr8 = s.CzyDostepnyParametr8();
    // Only Parametr8 shapes the calibration channel list, and the calibration recording always
    // restarts.
    ScopeKalibracja->UsunWykresy();
    for (const PrzebiegiOscyloskopu::TKanal& k : PrzebiegiOscyloskopu::KanalyKalibracji(w))
        DodajKanalOscyloskopu(ScopeKalibracja, k.Id, k.Pozycja, k.Kodowanie);
    ScopeKalibracja->StartRejestracji(info.OkresProbkowania, info.RozmiarRamki);
}

void TStronaOscyloskopu::DodajKanalOscyloskopu(TScope* scope, int id, int pozycja, int kodowanie) {
    if (!scope) return;
    QString nazwa, jednostka, format;
    double mnoznik = 1.0;
    int przesuniecie = 0;
    TStylWykresu styl;
    // Channels with an id of 0 or below get no name, unit or scaling; they are only made visible
    // with the default style.
    if (id > 0) {
        const TParametrBiezacy p = Sterownik.PobierzParametrBiezacy(id);
        {
            nazwa = Jezyk.NazwaSkroconaParametru(id);
            jednostka = Jezyk.Jednostka(p.Jednostka);
        }
        mnoznik = p.Skala;
        przesuniecie = p.Przesuniecie;
        format = p.Format;
        styl = PrzebiegiOscyloskopu::DomyslnyStylPrzebiegu(id);
        // Only the main scope's traces use stored styles. Each stored value defaults to the
        // built-in one, so an option that was never written keeps the default.
        if (scope == ScopeMain) {
            TOpcjeProgramuRejestr& o = Opcje;
            // Visibility is stored as 0 or 1.
            styl.Widoczny = o.CzytajInt(NazwaOpcji(id, TPole::Widoczny), styl.Widoczny ? 1 : 0) != 0;
            styl.PozycjaY = o.CzytajInt(NazwaOpcji(id, TPole::PozycjaY), styl.PozycjaY);
            styl.Wzmocnienie = o.CzytajInt(NazwaOpcji(id, TPole::Wzmocnienie), styl.Wzmocnienie);
            styl.Kolor = static_cast<unsigned>(
                o.CzytajInt(NazwaOpcji(id, TPole::Kolor), static_cast<int>(styl.Kolor)));
        }
    } else {
        styl.Widoczny = true;
    }
    // The colour is cut to its low 24 bits before it reaches the scope.
    scope->DodajWykres(id, nazwa, jednostka, pozycja, kodowanie, styl.Kolor & 0xFFFFFF, mnoznik,
                       styl.Wzmocnienie, styl.Widoczny, format, przesuniecie, styl.PozycjaY);
}

// uklad 0 is manual, 1 automatic and 2 one line, the same numbers the arrangement handlers store.
// Any other uklad leaves the arrangement as it is, and a liniaZerowa outside 0 and 1 leaves the
// zero line as it is.
void TStronaOscyloskopu::ZastosujOpcje(int uklad, int liniaZerowa) {
    if (!ScopeMain) return;
    switch (uklad) {
    case 0:
        spdbtnScopeReczneRozmieszczenie->setChecked(true);
        ScopeMain->UkladReczny();
        break;
    case 1:
        spdbtnScopeAutoRozmieszenie->setChecked(true);
        ScopeMain->UkladAutomatyczny();
        break;
    case 2:
        spdbtnScopeWszystkieLinia->setChecked(true);
        ScopeMain->UkladJednaLinia();
        break;
    default:
        break;
    }
    if (liniaZerowa == 0 || liniaZerowa == 1) {
        ScopeMain->LiniaZerowa = liniaZerowa == 1;
        spdbtnScopeMiejsceZerowe->setChecked(liniaZerowa == 1);
    }
    ScopeMain->Odswiez();
}

void TStronaOscyloskopu::TlumaczOscyloskopy() {
    TModulJezyka& j = Jezyk;
    for (TScope* s : {ScopeMain, ScopeKalibracja}) {
        if (!s) continue;
        for (wykres& w : s->Wykresy()) {
            // Traces with negative ids are skipped. AFR traces keep their name but still get a
            // fresh unit.
            if (w.Id < 0) continue;
            if (!w.Afr) w.Nazwa = j.NazwaSkroconaParametru(w.Id);
            w.Jednostka = j.Jednostka(Sterownik.PobierzParametrBiezacy(w.Id).Jednostka);
        }
        s->TekstSekundNaDzialke = j.TekstDodatkowy(75);
        s->TekstKursora = j.TekstDodatkowy(76);
        s->TekstSekund = j.Jednostka(8);
        s->Odswiez();
    }
    UstawPrzyciskPauzy(Wstrzymany());
}

void TStronaOscyloskopu::KlawiszWcisniety(int klawisz, Qt::KeyboardModifiers modyfikatory) {
    if (ScopeMain) ScopeMain->KlawiszWcisniety(klawisz, modyfikatory);
}

// --- Tool bar ---

bool TStronaOscyloskopu::DaneBiezace() const {
    return Sterownik.PobierzTransmisjeBiezaca().TransmisjaAktywna;
}

bool TStronaOscyloskopu::ZajetyTrybem() const {
    return StanOkna.TrybFirmware || StanOkna.TrybLaczenia;
}

void TStronaOscyloskopu::spdbtnScopePauseClick() {
    // Pausing needs a live transmission; without one the click does nothing.
    if (!ScopeMain || !DaneBiezace()) return;
    UstawWstrzymanie(!ScopeMain->Wstrzymany());
    // The button is set from the scope's actual state after the call.
    UstawPrzyciskPauzy(ScopeMain->Wstrzymany());
}

void TStronaOscyloskopu::spdbtnScopeKasujPrzebiegiClick() {
    if (!ScopeMain || !DaneBiezace()) return;
    // The scope is cleared only after the user confirms.
    if (Pytajacy.PytanieTakNie(Okno.OknoGlowne(), StanOkna.TytulProduktu, Jezyk.Komunikat(32)))
        ScopeMain->Wyczysc();
}

// Each arrangement handler stores its number (2, 1 or 0), which matches ZastosujOpcje's cases.
// These handlers use ScopeMain without a check, since their buttons are created together with it.
void TStronaOscyloskopu::spdbtnScopeWszystkieLiniaClick() {
    ScopeMain->UkladJednaLinia();
    spdbtnScopeWszystkieLinia->setChecked(true);
    Opcje.ZapiszInt(QLatin1String(OpcjaProgramu::UkladOscyloskopu), 2);
}

void TStronaOscyloskopu::spdbtnScopeAutoRozmieszenieClick() {
    ScopeMain->UkladAutomatyczny();
    spdbtnScopeAutoRozmieszenie->setChecked(true);
    Opcje.ZapiszInt(QLatin1String(OpcjaProgramu::UkladOscyloskopu), 1);
}

void TStronaOscyloskopu::spdbtnScopeReczneRozmieszczenieClick() {
    ScopeMain->UkladReczny();
    spdbtnScopeReczneRozmieszczenie->setChecked(true);
    Opcje.ZapiszInt(QLatin1String(OpcjaProgramu::UkladOscyloskopu), 0);
}

void TStronaOscyloskopu::spdbtnScopeMiejsceZeroweClick() {
    // The new state is the opposite of the scope's flag, not of the button's. A checkable button
    // has already toggled itself by the time it reports the click, and this brings the button and
    // the scope back into step.
    const bool bylaWlaczona = ScopeMain->LiniaZerowa;
    spdbtnScopeMiejsceZerowe->setChecked(!bylaWlaczona);
    Opcje.ZapiszInt(QLatin1String(OpcjaProgramu::LiniaZeraOscyloskopu), bylaWlaczona ? 0 : 1);
    ScopeMain->LiniaZerowa = spdbtnScopeMiejsceZerowe->isChecked();
    ScopeMain->Odswiez();
}

void TStronaOscyloskopu::spdbtnScopeZoomOutClick() {
    // Zooming out and in is forwarded to the scope as Up and Down key presses.
    ScopeMain->KlawiszWcisniety(Qt::Key_Up, Qt::NoModifier);
}

void TStronaOscyloskopu::spdbtnScopeZoomInClick() {
    ScopeMain->KlawiszWcisniety(Qt::Key_Down, Qt::NoModifier);
}

void TStronaOscyloskopu::spdbtnScopeZapiszClick() {
    if (!ScopeMain) return;
    // The frames shown, oldest first: those received, or the shown file's own.
    const std::vector<std::uint8_t> ramki = ScopeMain->KopiaNagrania();
    Sterownik.ZapiszOscyloskop(ramki.data(), static_cast<int>(ramki.size()));
}

void TStronaOscyloskopu::spdbtnScopeOdczytajClick() {
    Sterownik.OdczytajOscyloskop();
}

// --- Traces ---

TKontrolkaPB* TStronaOscyloskopu::KontrolkaLegendy(int id) const {
    // The first control with the id wins, and plain controls are searched before paired ones.
    for (TKontrolkaPB* k : Strony.Parametrow->KontrolkiPB())
        if (k->IdParametru == id) return k;
    for (TKontrolkaCW* k : Strony.Parametrow->KontrolkiCW())
        for (TKontrolkaPB* p : {k->pbBenzyna, k->pbGaz})
            if (p && p->IdParametru == id) return p;
    return nullptr;
}

void TStronaOscyloskopu::OdswiezLegende(int id) {
    // This only schedules a repaint; the legend filter's paint handling draws it.
    if (TKontrolkaPB* k = KontrolkaLegendy(id)) k->Legenda()->update();
}

// Draws a white square frame whose side is min(width, height), anchored at the left and spanning
// the full height. For a visible trace with the control's id it adds a thin bar in the trace's
// colour across the middle. Example: a 20x14 legend gives s = 14 and a bar from x 3 to 11 starting
// at y 7. A legend whose s is 6 or less gets the frame only.
void TStronaOscyloskopu::RysujPasekKoloruPB(TKontrolkaPB* kontrolka) {
    QWidget* legenda = kontrolka->Legenda();
    const int w = legenda->width();
    const int h = legenda->height();
    const int s = w < h ? w : h;
    QPainter p(legenda);
    p.setPen(QPen(KolorWin(0xC0C0C0), 1));
    p.setBrush(Qt::white);
    p.drawRect(0, 0, s - 1, h - 1);
    // With no scope, the legend stays an empty box.
    if (!ScopeMain) return;
    for (const wykres& k : ScopeMain->Wykresy()) {
        if (k.Id != kontrolka->IdParametru) continue;
        if (k.Widoczny && s > 6)
            p.fillRect(QRect(QPoint(3, h / 2), QPoint(s - 3, h / 2 + 2)), KolorWin(k.Kolor));
        break;
    }
}

void TStronaOscyloskopu::PokazUstawieniaPrzebiegu(int id) {
    if (ZajetyTrybem() || !ScopeMain) return;
    TFrmUstawieniaWykresu* okno = Czesci.FrmUstawieniaWykresu;
    // Clicking the legend of the trace that is already open closes the window. Another trace's
    // click refills the open window and leaves it where it is.
    if (okno->isVisible() && IdPrzebieguUstawien == id) {
        okno->close();
        return;
    }
    IdPrzebieguUstawien = id;
    okno->Wypelnij(Jezyk.NazwaParametru(id), ScopeMain->PobierzWykres(id));
    if (!okno->isVisible()) {
        // The window is translated and centred on the main window only when it opens.
        TlumaczFormularz(Jezyk, okno);
        const QRect g = Okno.OknoGlowne()->frameGeometry();
        okno->move(g.center() - QPoint(okno->width() / 2, okno->height() / 2));
        okno->show();
    }
    okno->raise();
}

void TStronaOscyloskopu::UkryjPrzebiegPB(TKontrolkaPB* kontrolka) {
    if (ZajetyTrybem() || !ScopeMain || Czesci.FrmUstawieniaWykresu->isVisible()) return;
    // Acts only while the legend shows the pointing-hand cursor.
    if (kontrolka->Legenda()->cursor().shape() != Qt::PointingHandCursor) return;
    IdPrzebieguUstawien = kontrolka->IdParametru;
    // A right click flips the trace's visibility. An id with no trace falls through to a hide
    // request, which matches no trace and only repaints and saves.
    for (const wykres& w : ScopeMain->Wykresy()) {
        if (w.Id == IdPrzebieguUstawien) {
            ZmienUstawieniePrzebiegu(TFrmUstawieniaWykresu::Widocznosc, w.Widoczny ? 0 : 1);
            return;
        }
    }
    ZmienUstawieniePrzebiegu(TFrmUstawieniaWykresu::Widocznosc, 0);
}

// Applies the change to every trace with the chosen id, then repaints, refreshes the legend and
// saves every trace's style. An unknown rodzaj changes nothing but still saves.
void TStronaOscyloskopu::ZmienUstawieniePrzebiegu(int rodzaj, int wartosc) {
    if (!ScopeMain) return;
    for (wykres& w : ScopeMain->Wykresy()) {
        if (w.Id != IdPrzebieguUstawien) continue;
        switch (rodzaj) {
        case TFrmUstawieniaWykresu::Pozycja:
            w.PozycjaY = wartosc;
            break;
        case TFrmUstawieniaWykresu::Wzmocnienie:
            w.Wzmocnienie = wartosc;
            break;
        case TFrmUstawieniaWykresu::Kolor:
            // The colour is kept to 24 bits, as in DodajKanalOscyloskopu.
            w.Kolor = static_cast<unsigned>(wartosc) & 0xFFFFFF;
            break;
        case TFrmUstawieniaWykresu::Widocznosc:
            w.Widoczny = wartosc != 0;
            break;
        default:
            break;
        }
    }
    ScopeMain->Odswiez();
    OdswiezLegende(IdPrzebieguUstawien);
    ZapiszUstawieniaPrzebiegow();
}

void TStronaOscyloskopu::PrzywrocDomyslnyPrzebieg() {
    if (!ScopeMain) return;
    TFrmUstawieniaWykresu* okno = Czesci.FrmUstawieniaWykresu;
    // The question is asked with the settings window as its parent.
    if (!Pytajacy.PytanieTakNie(okno, StanOkna.TytulProduktu, Jezyk.Komunikat(35))) return;
    const TStylWykresu d = PrzebiegiOscyloskopu::DomyslnyStylPrzebiegu(IdPrzebieguUstawien);
    for (wykres& w : ScopeMain->Wykresy()) {
        if (w.Id != IdPrzebieguUstawien) continue;
        w.Wzmocnienie = d.Wzmocnienie;
        w.PozycjaY = d.PozycjaY;
        w.Widoczny = d.Widoczny;
        w.Kolor = d.Kolor;
        // The window is refilled with the defaults, and its name box keeps the name shown.
        okno->Wypelnij(okno->edtNazwa->text(), d);
        break;
    }
    ScopeMain->Odswiez();
    OdswiezLegende(IdPrzebieguUstawien);
    // The restored style is kept like any other change; otherwise the next
    // start brought the old one back.
    ZapiszUstawieniaPrzebiegow();
}

// Writes all four style fields of every trace with an id of 0 or above, not only the trace that
// changed.
void TStronaOscyloskopu::ZapiszUstawieniaPrzebiegow() {
    if (!ScopeMain) return;
    TOpcjeProgramuRejestr& o = Opcje;
    for (const wykres& w : ScopeMain->Wykresy()) {
        if (w.Id < 0) continue;
        o.ZapiszInt(NazwaOpcji(w.Id, TPole::PozycjaY), w.PozycjaY);
        o.ZapiszInt(NazwaOpcji(w.Id, TPole::Wzmocnienie), static_cast<int>(w.Wzmocnienie));
        o.ZapiszInt(NazwaOpcji(w.Id, TPole::Kolor), static_cast<int>(w.Kolor));
        o.ZapiszInt(NazwaOpcji(w.Id, TPole::Widoczny), w.Widoczny ? 1 : 0);
    }
}

// --- Sender of a report ---

void TStronaOscyloskopu::edtImieNazwiskoChange() {
    // Each contact field is stored as soon as the user types, and the member keeps the same text.
    ImieNazwisko = edtImieNazwisko->text();
    Opcje.ZapiszTekst(QLatin1String(OpcjaProgramu::ImieNazwisko), ImieNazwisko);
}

void TStronaOscyloskopu::edtEmailChange() {
    Email = edtEmail->text();
    Opcje.ZapiszTekst(QLatin1String(OpcjaProgramu::Email), Email);
}

void TStronaOscyloskopu::edtTelefonChange() {
    Telefon = edtTelefon->text();
    Opcje.ZapiszTekst(QLatin1String(OpcjaProgramu::Telefon), Telefon);
}

// --- Hidden features ---

void TStronaOscyloskopu::Oscyloskopwnowymoknie1Click() {
    // The same action opens the separate window and closes it.
    TOknoPomocnicze* okno = Czesci.FrmOscyloskop;
    if (okno->isVisible()) {
        // The flag stops the window's close callback from moving the panel back, because that is
        // done once just below.
        WlasneZamkniecieOkna_ = true;
        okno->close();
        WlasneZamkniecieOkna_ = false;
        PrzywrocOscyloskopDoZakladki();
        return;
    }
    // The layout is created on first use and reused when the window opens again.
    if (!okno->layout()) {
        auto* l = new QVBoxLayout(okno);
        l->setContentsMargins(0, 0, 0, 0);
    }
    // Adding pnlOscyloskop to the window's layout reparents it away from its tab.
    okno->layout()->addWidget(Czesci.pnlOscyloskop);
    okno->setMinimumSize(600, 400);
    // At least 600 pixels wide, or as wide as the main window if that is wider.
    okno->resize(std::max(600, Okno.OknoGlowne()->width()), 400);
    const QRect g = Okno.OknoGlowne()->frameGeometry();
    okno->move(g.center() - QPoint(okno->width() / 2, okno->height() / 2));
    TlumaczFormularz(Jezyk, okno);
    okno->show();
}

void TStronaOscyloskopu::PrzywrocOscyloskopDoZakladki() {
    QWidget* strona = Czesci.tbsOscyloskop;
    // Returns at once when the panel is already on the tab, so both close paths may call this.
    if (Czesci.pnlOscyloskop->parentWidget() == strona) return;
    // Without a layout on the tab, the panel is only reparented.
    if (auto* l = strona->layout())
        l->addWidget(Czesci.pnlOscyloskop);
    else
        Czesci.pnlOscyloskop->setParent(strona);
    Czesci.pnlOscyloskop->show();
    // The oscilloscope tab becomes the current page.
    Okno.UstawStrone(Okno.IndeksStrony(strona));
}

QString TStronaOscyloskopu::NazwaPlikuZgloszenia(const QString& marka, const QString& model,
                                                 const QDateTime& czas) {
    // Joins MARK_MODEL, the date as yyyyMMdd and the time as HHmmss with underscores, and adds the
    // .dScope extension.
    return MarkaModel(marka, model) + u'_' + czas.toString(QStringLiteral("yyyyMMdd")) + u'_' +
           czas.toString(QStringLiteral("HHmmss")) + QStringLiteral(".dScope");
}

void TStronaOscyloskopu::spdbtnScopeObrazClick() {
    if (!ScopeMain || !WybierzPlikZapisu) return;
    // The suggested path is built from the data folder alone, with no file name.
    QString plik = WybierzPlikZapisu(QStringLiteral("JPEG Image File (*.jpeg);;Bitmaps (*.bmp)"),
                                     QDir(StanOkna.FolderDanych).filePath(QString()), QStringLiteral("jpeg"));
    if (plik.isEmpty()) return;
    // A name with an extension of another kind ("shot.v2") is still saved as a
    // JPEG picture, under a name the dialog did not ask about: the question of
    // replacing it is the program's.
    if (!plik.endsWith(QStringLiteral(".jpeg")) && !plik.endsWith(QStringLiteral(".bmp"))) {
        plik += QStringLiteral(".jpeg");
        if (QFileInfo::exists(plik) &&
            !Pytajacy.PytanieTakNie(Okno.OknoGlowne(), StanOkna.TytulProduktu, Jezyk.Komunikat(1)))
            return;
    }
    // A failed save only shows a warning.
    if (!ScopeMain->ZapiszObraz(plik)) BladZapisu(plik);
}

void TStronaOscyloskopu::BladZapisu(const QString& plik) {
    // The file on the disk is the one there before: nothing was replaced.
    Pytajacy.Ostrzezenie(Okno.OknoGlowne(), StanOkna.TytulProduktu,
                         Jezyk.Komunikat(22) + QStringLiteral("\n\n") + plik);
}

void TStronaOscyloskopu::spdbtnScopeExportCSVClick() {
    // There is nothing to export without at least one frame.
    if (!ScopeMain || ScopeMain->LiczbaRamek() < 1 || !WybierzPlikZapisu) return;
    const TInformacjeSamochod& auto_ = Sterownik.PobierzInformacjeSamochodu();
    const QString propozycja =
        QDir(StanOkna.FolderDanych)
            .filePath(MarkaModel(auto_.Marka, auto_.Model) + u'_' +
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    // No default suffix is passed here, so a name typed without .csv is kept as typed.
    const QString plik = WybierzPlikZapisu(QStringLiteral("CSV (*.csv)"), propozycja, QString());
    if (plik.isEmpty()) return;
    EksportCsvOscyloskopu::TUstawienia u;
    // The header is one extra text followed by one long parameter name for each exported column,
    // in IdKolumn's order.
    u.Naglowek << Jezyk.TekstDodatkowy(80);
    for (int id : EksportCsvOscyloskopu::IdKolumn)
        u.Naglowek << Jezyk.NazwaParametru(id);
    u.SkalaBenzyny = Sterownik.PobierzSkaleCzasuWtrysku1();
    u.SkalaGazu = Sterownik.PobierzSkaleCzasuWtrysku2();
    const QString separator = QLocale().decimalPoint();
    // The locale's decimal point is used only when it is a single character; otherwise the
    // export's default separator stays.
    if (separator.size() == 1) u.SeparatorDziesietny = separator.at(0);
    // A copy taken now: live frames arriving meanwhile change nothing.
    const std::vector<std::uint8_t> ramki = ScopeMain->KopiaNagrania();
    // The range starts at the frame count, and the progress callback then sets the maximum to the
    // exporter's own total.
    QProgressDialog postep(QString(), Jezyk.TekstKontrolki(80), 0, ScopeMain->LiczbaRamek(),
                           Okno.OknoGlowne());
    postep.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the export takes longer than half a second. The second callback
    // polls its Cancel button.
    postep.setMinimumDuration(500);
    const EksportCsvOscyloskopu::TRaport r = EksportCsvOscyloskopu::Zapisz(
        plik, ramki, ScopeMain->Nagranie().RozmiarRamki(), u,
        [&postep](int zrobione, int wszystkie) {
            postep.setMaximum(wszystkie);
            postep.setValue(zrobione);
        },
        [&postep] { return postep.wasCanceled(); });
    postep.reset();
    // Only the Blad result brings a warning.
    if (r.Wynik == EksportCsvOscyloskopu::TWynik::Blad) BladZapisu(plik);
}

void TStronaOscyloskopu::spdbtnWyslijZgloszenieClick() {
    if (!ScopeMain) return;
    // An empty CzyPolaczenie means that no connection check is made.
    if (CzyPolaczenie && !CzyPolaczenie()) {
        Pytajacy.Ostrzezenie(Okno.OknoGlowne(), StanOkna.TytulProduktu, Jezyk.Komunikat(41));
        return;
    }
    TSterownik& s = Sterownik;
    // The controller object is set for a report and given the frames shown before the settings
    // file is written.
    s.UstawZapisDoRaportu(true);
    const std::vector<std::uint8_t> ramki = ScopeMain->KopiaNagrania();
    s.UstawNagranie(ramki);
    const TInformacjeSamochod& auto_ = s.PobierzInformacjeSamochodu();
    // The target folder is the stored settings folder, with the data folder as the fallback.
    const QString folder =
        Opcje.CzytajTekst(QLatin1String(OpcjaProgramu::FolderUstawien), StanOkna.FolderDanych);
    s.ZapiszPlikUstawien(1, QDir(folder).filePath(NazwaPlikuZgloszenia(auto_.Marka, auto_.Model,
                                                                       QDateTime::currentDateTime())));
}
