/*
 * Builds the calibration page's button bar, progress bars and slider, the map page's drawn tab bar
 * and the chart colour menu, and wires them to timers and windows kept in the window's parts. A
 * calibration runs this way: Start opens the start window, whose start action calls
 * RozpocznijKalibracje. That method checks the connection, asks about non-default corrections,
 * starts the controller and switches the interface into calibration mode.
 * UstawTrybKalibracji(false) stops the controller and resets the page, and the stop timer enables
 * Start again. The message window's buttons come back through ObsluzPrzyciskKalibracji. Each
 * map-chart method passes its call to Wykres3D only when it exists.
 */
#include "TStronaKalibracji.h"

#include "KolorWin.h"
#include "RegulyKalibracji.h"
#include "Rozruch.h"
#include "TBlokadaOdswiezania.h"
#include "TCzesciOkna.h"
#include "TFrmAdaptacja.h"
#include "TFrmKalibracjaPomijanie.h"
#include "TFrmKalibracjaStart.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TOknoStron.h"
#include "TOpcjeProgramuRejestr.h"
#include "TPasekPostepu.h"
#include "TPytajacy.h"
#include "TStanOkna.h"
#include "TSterownik.h"
#include "TStronaBledow.h"
#include "TStronaParametrow.h"
#include "TStrony.h"
#include "TSuwak.h"
#include "TWykres3D.h"
#include "TZakladkiRysowane.h"
#include "TlumaczFormularz.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The map tab bar gets this many tabs, each added with empty text; Tlumacz gives texts to tabs 0,
// 2, 4 and 5, and RegulyKalibracji decides which are visible.
constexpr int LiczbaZakladekMapy = 8;

// Centres `okno` on the frame of `nad`; e.g. a 400x300 window over a frame centred at (640,400)
// moves to (440,250). A null pointer on either side leaves the window where it is.
void Wysrodkuj(QWidget* okno, QWidget* nad) {
    if (!okno || !nad) return;
    const QRect r = nad->frameGeometry();
    okno->move(r.center() - QPoint(okno->width() / 2, okno->height() / 2));
}

// Finds a check box among the window's children by object name; a missing box reads as unchecked
// rather than failing.
bool Zaznaczone(QWidget* okno, const char* nazwa) {
    const auto* c = okno->findChild<QCheckBox*>(QLatin1String(nazwa));
    return c && c->isChecked();
}

} // namespace

// The widgets are built first because the connections below call methods that use the buttons and
// the slider. Every connection uses Kontekst_ as its context, so it ends when this page is
// destroyed even though the timers and the page stack outlive it.
TStronaKalibracji::TStronaKalibracji(const TKontekstStrony& kontekst) : TStrona(kontekst) {
    ZbudujKalibracje();
    ZbudujMape();
    ZbudujMenuKolorow();
    QObject::connect(Czesci.tmrStartKalibracja, &QTimer::timeout, Kontekst_.get(),
                     [this] { tmrStartKalibracjaTimer(); });
    QObject::connect(Czesci.tmrStopKalibracja, &QTimer::timeout, Kontekst_.get(),
                     [this] { tmrStopKalibracjaTimer(); });
    QObject::connect(Czesci.tmrKalibracjaKomunikatyPrzyciski, &QTimer::timeout, Kontekst_.get(),
                     [this] { tmrKalibracjaKomunikatyPrzyciskiTimer(); });
    // The slider belongs to the calibration page alone.
    QObject::connect(Czesci.PageControlMain, &QStackedWidget::currentChanged, Kontekst_.get(), [this] {
        // Hides the slider whenever another page becomes current; only UstawWidocznoscSuwaka shows
        // it again.
        if (Okno.AktywnaStrona() != Czesci.tbsKalibracja && Suwak && !Suwak->isHidden()) Suwak->hide();
    });
    // The start window's start action and the message window's button action call back into this
    // page; the destructor clears both.
    if (Czesci.FrmKalibracjaStart)
        Czesci.FrmKalibracjaStart->UstawOnStart([this] { RozpocznijKalibracje(); });
    if (Czesci.FrmKalibracjaPomijanie)
        Czesci.FrmKalibracjaPomijanie->OnPrzycisk = [this](const QString& n) { ObsluzPrzyciskKalibracji(n); };
}

TStronaKalibracji::~TStronaKalibracji() {
    // The colour actions were added to the window's menu, so they are deleted here by hand; an
    // action already gone gives a null pointer, and deleting null does nothing.
    for (QAction* a :
         {menuWykresBenzyna.data(), menuWykresGaz.data(), menuWykresRoznicaGaz.data(), menuKursor.data()})
        delete a;
    if (Czesci.FrmKalibracjaStart) Czesci.FrmKalibracjaStart->UstawOnStart(nullptr);
    if (Czesci.FrmKalibracjaPomijanie) Czesci.FrmKalibracjaPomijanie->OnPrzycisk = nullptr;
    // The slider's parent is the window's calibration page, so it can outlive this object;
    // clearing the handler keeps its changes from calling into it.
    if (Suwak) Suwak->OnZmiana = nullptr;
}

void TStronaKalibracji::ZbudujKalibracje() {
    QWidget* strona = Czesci.tbsKalibracja;
    // Reuses the page's vertical layout and creates one only when the page has none.
    auto* uklad = qobject_cast<QVBoxLayout*>(strona->layout());
    if (!uklad) uklad = new QVBoxLayout(strona);

    QWidget* pasek = Utworz<QWidget>(strona, "pnlKalibracjaPrzyciski");
    auto* up = new QHBoxLayout(pasek);
    up->setContentsMargins(0, 0, 0, 0);
    btnStartKalibracja = Utworz<QPushButton>(pasek, "btnStartKalibracja");
    btnStartKalibracja->setProperty("tag", 20);
    btnStopKalibracja = Utworz<QPushButton>(pasek, "btnStopKalibracja");
    btnStopKalibracja->setProperty("tag", 21);
    // Stop starts disabled because no calibration runs yet.
    btnStopKalibracja->setEnabled(false);
    for (QPushButton* b : {btnStartKalibracja, btnStopKalibracja}) {
        b->setMinimumSize(110, 34);
        up->addWidget(b);
    }
    auto* paski = new QVBoxLayout;
    pbarAutoKalibracja = Utworz<TPasekPostepu>(pasek, "pbarAutoKalibracja");
    // The overall bar runs from 0 to 160; the step bar keeps its default range.
    pbarAutoKalibracja->setRange(0, 160);
    pbarAutoKalibracja->setValue(0);
    pbarKalibracjaKrok = Utworz<TPasekPostepu>(pasek, "pbarKalibracjaKrok");
    pbarKalibracjaKrok->setValue(0);
    paski->addWidget(pbarAutoKalibracja);
    paski->addWidget(pbarKalibracjaKrok);
    up->addLayout(paski, 1);
    QObject::connect(btnStartKalibracja, &QPushButton::clicked, btnStartKalibracja,
                     [this] { btnStartKalibracjaClick(); });
    QObject::connect(btnStopKalibracja, &QPushButton::clicked, btnStopKalibracja,
                     [this] { btnStopKalibracjaClick(); });
    // The bar goes right after the stage-name panel; with no panel, or a panel outside this layout
    // (indexOf gives -1, so 0), it goes at the top.
    const int poNazwie = Czesci.pnlNazwaEtapu ? uklad->indexOf(Czesci.pnlNazwaEtapu) + 1 : 0;
    uklad->insertWidget(poNazwie, pasek);

    // The slider stands at the right edge of the calibration panel, as tall as it.
    Suwak = Utworz<TSuwak>(strona, "Suwak");
    Suwak->setFixedWidth(80);
    Suwak->hide();
    Suwak->OnZmiana = [this](TSuwak*) { ObsluzZmianeSuwaka(); };
    // The calibration panel is taken out of the vertical layout and put back at the same index
    // inside a horizontal row with the slider, keeping its stretch factor, so the slider gets the
    // panel's height.
    if (Czesci.pnlKalibracja) {
        const int i = uklad->indexOf(Czesci.pnlKalibracja);
        if (i >= 0) {
            const int rozciagniecie = uklad->stretch(i);
            uklad->removeWidget(Czesci.pnlKalibracja);
            auto* wiersz = new QHBoxLayout;
            wiersz->setContentsMargins(0, 0, 0, 0);
            wiersz->addWidget(Czesci.pnlKalibracja, 1);
            wiersz->addWidget(Suwak);
            uklad->insertLayout(i, wiersz, rozciagniecie);
        } else if (auto* wiersz = qobject_cast<QBoxLayout*>(Czesci.pnlKalibracja->parentWidget()->layout())) {
            wiersz->addWidget(Suwak);
        }
    }
}

void TStronaKalibracji::ZbudujMape() {
    QWidget* strona = Czesci.tbsMapa;
    auto* uklad = qobject_cast<QVBoxLayout*>(strona->layout());
    if (!uklad) {
        uklad = new QVBoxLayout(strona);
        uklad->setContentsMargins(0, 0, 0, 0);
    }
    pgctrlMapyZakladki = Utworz<TZakladkiRysowane>(strona, "pgctrlMapyZakladki");
    for (int i = 0; i < LiczbaZakladekMapy; ++i) {
        pgctrlMapyZakladki->addTab(QString());
        pgctrlMapyZakladki->setTabVisible(i, RegulyKalibracji::ZakladkaMapyWidoczna(i));
    }
    pgctrlMapyZakladki->setCurrentIndex(0);
    // Tab painting is done by pgctrlMapyZakladkiDrawTab, so the colours can follow the chart's
    // correction flags.
    pgctrlMapyZakladki->OnDrawTab = [this](QPainter& p, int i, const QRect& r, bool aktywna) {
        pgctrlMapyZakladkiDrawTab(p, i, r, aktywna);
    };
    QObject::connect(pgctrlMapyZakladki, &QTabBar::currentChanged, pgctrlMapyZakladki,
                     [this](int i) { pgctrlMapyZakladkiChange(i); });
    // The tab bar goes above everything the map page already holds.
    uklad->insertWidget(0, pgctrlMapyZakladki);
}

void TStronaKalibracji::ZbudujMenuKolorow() {
    QMenu* m = Czesci.menuKolorystyka;
    if (!m) return;
    // Adds one named, tagged action and connects its trigger to a member function; the Kontekst_
    // context stops the calls once the page is gone.
    auto pozycja = [&](const char* nazwa, int tag, void (TStronaKalibracji::*akcja)()) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QLatin1String(nazwa));
        a->setProperty("tag", tag);
        QObject::connect(a, &QAction::triggered, Kontekst_.get(), [this, akcja] { (this->*akcja)(); });
        return a;
    };
    menuWykresBenzyna = pozycja("menuWykresBenzyna", 30, &TStronaKalibracji::menuWykresBenzynaClick);
    menuWykresGaz = pozycja("menuWykresGaz", 31, &TStronaKalibracji::menuWykresGazClick);
    menuWykresRoznicaGaz = pozycja("menuWykresRoznicaGaz", 32, &TStronaKalibracji::menuWykresRoznicaGazClick);
    menuKursor = pozycja("menuKursor", 33, &TStronaKalibracji::menuKursorClick);
    // Built and wired, but this build never shows the menu.
    m->menuAction()->setVisible(false);
}

// ---------------------------------------------------------------------------
// Calibration.

void TStronaKalibracji::btnStartKalibracjaClick() {
    // Brings up page 1 first when another page is active, so the calibration page stands behind
    // the start window.
    if (Okno.AktywnaStrona() != Czesci.tbsKalibracja) Okno.PokazStrone(1);
    auto* okno = Czesci.FrmKalibracjaStart;
    if (!okno) return;
    Wysrodkuj(okno, Okno.OknoGlowne());
    {
        // The start window is translated each time it opens, so it follows a language change, and
        // its memo is reset to additional text 12.
        TlumaczFormularz(Jezyk, okno);
        okno->Memo1->setPlainText(Jezyk.TekstDodatkowy(12));
    }
    okno->show();
    okno->raise();
}

// A yes/no question titled with the product title; true on yes.
bool TStronaKalibracji::Zapytaj(QWidget* wlasciciel, const QString& tekst) {
    return Pytajacy.PytanieTakNie(wlasciciel, StanOkna.TytulProduktu, tekst);
}

void TStronaKalibracji::RozpocznijKalibracje() {
    auto* okno = Czesci.FrmKalibracjaStart;
    // Without a connection nothing starts and the start window is left as it is.
    if (!Okno.SprawdzPolaczenie(okno)) return;
    // Correction flags of the chart (0 without one) become text keys. With two keys a and b the
    // question reads "<73>:\n\n - <a>\n - <b>\n\n<74>".
    const int flagi = Czesci.Wykres3D ? Czesci.Wykres3D->FlagiKorektNiedomyslnych() : 0;
    const std::vector<int> korekty = RegulyKalibracji::KorektyNiedomyslne(flagi);
    if (!korekty.empty()) {
        QString lista;
        for (int k : korekty)
            lista += QStringLiteral(" - ") + Jezyk.TekstDodatkowy(k) + u'\n';
        const QString tekst =
            Jezyk.TekstDodatkowy(73) + QStringLiteral(":\n\n") + lista + u'\n' + Jezyk.TekstDodatkowy(74);
        // Answering no closes the start window and starts nothing.
        if (!Zapytaj(okno, tekst)) {
            if (okno) okno->close();
            return;
        }
    }
    // The boxes are read by their names: each option goes to its own parameter.
    Sterownik.RozpocznijKalibracje(Zaznaczone(okno, "chbxSprawdzenieNastaw"),
                                   Zaznaczone(okno, "chbxTestPodlaczenia"),
                                   Zaznaczone(okno, "chbxBezKontroliCisnienia"),
                                   Zaznaczone(okno, "chbxWszystkieWtryskiwaczeJednoczesnie"));
    // The slider is hidden for the run; the stop path enables it again only if it is still shown.
    if (Suwak && !Suwak->isHidden()) Suwak->hide();
    btnStartKalibracja->setEnabled(false);
    btnStopKalibracja->setEnabled(false);
    // An end within the first cycles must not be undone by a start timer still running.
    Czesci.tmrStopKalibracja->stop();
    // The start timer's tick again sets Start off and Stop on.
    Czesci.tmrStartKalibracja->start();
    UstawTrybKalibracji(true);
    // Register event 10 on the error page marks a start; 12 marks a stop.
    Strony.Bledow->DodajZdarzenieRejestru(10);
    if (okno) okno->close();
}

// On: Start off, Stop on, page 1 shown and the injector boxes locked. Off: see below.
void TStronaKalibracji::UstawTrybKalibracji(bool wlacz) {
    if (wlacz) {
        btnStartKalibracja->setEnabled(false);
        btnStopKalibracja->setEnabled(true);
        if (Okno.AktywnaStrona() != Czesci.tbsKalibracja) Okno.PokazStrone(1);
        UstawKontrolkiCWKalibracji(false);
        return;
    }
    // The Stop button and the message window's abort both reach the controller through here. The
    // slider is re-enabled if shown, the stage label is cleared and both bars go back to their
    // minimum.
    Sterownik.ZatrzymajKalibracje();
    if (Suwak && !Suwak->isHidden()) Suwak->SetEnabled(true);
    if (auto* etap = qobject_cast<QLabel*>(Czesci.pnlNazwaEtapu)) etap->clear();
    pbarAutoKalibracja->setValue(pbarAutoKalibracja->minimum());
    pbarKalibracjaKrok->setValue(pbarKalibracjaKrok->minimum());
    btnStopKalibracja->setEnabled(false);
    // The start timer of a calibration that ended at once would enable Stop again.
    Czesci.tmrStartKalibracja->stop();
    // Start comes back on the stop timer's tick, not at once.
    Czesci.tmrStopKalibracja->start();
    UstawKontrolkiCWKalibracji(true);
}

void TStronaKalibracji::tmrStartKalibracjaTimer() {
    // Each timer stops itself on its first tick, so it acts as a one-shot.
    Czesci.tmrStartKalibracja->stop();
    btnStartKalibracja->setEnabled(false);
    btnStopKalibracja->setEnabled(true);
}

void TStronaKalibracji::tmrStopKalibracjaTimer() {
    Czesci.tmrStopKalibracja->stop();
    btnStartKalibracja->setEnabled(true);
    btnStopKalibracja->setEnabled(false);
}

void TStronaKalibracji::UstawKontrolkiCWKalibracji(bool dostepne) {
    // Set only while the boxes change, so no switching requests follow.
    StanOkna.AktualizacjaWtryskiwaczy = true;
    // Only shown controls with an active box are touched. Unlocking also re-checks each of those
    // boxes.
    for (TKontrolkaCW* k : Strony.Parametrow->KontrolkiCW()) {
        if (!k || k->isHidden() || !k->chbxAktywny) continue;
        k->chbxAktywny->setEnabled(dostepne);
        if (dostepne) k->chbxAktywny->setChecked(true);
    }
    StanOkna.AktualizacjaWtryskiwaczy = false;
}

void TStronaKalibracji::btnStopKalibracjaClick() {
    auto* komunikaty = Czesci.FrmKalibracjaPomijanie;
    // The question is attached to the message window while it shows, else to the main window, so
    // it appears over whichever is in front.
    QWidget* wlasciciel = komunikaty && komunikaty->isVisible() ? static_cast<QWidget*>(komunikaty)
                                                                : static_cast<QWidget*>(Okno.OknoGlowne());
    // Answering no leaves the calibration running.
    if (!Zapytaj(wlasciciel, Jezyk.Komunikat(12))) return;
    UstawTrybKalibracji(false);
    Strony.Bledow->DodajZdarzenieRejestru(12);
    if (komunikaty) komunikaty->close();
}

void TStronaKalibracji::PokazKomunikatKalibracji(int typ, const QString& tekst) {
    auto* okno = Czesci.FrmKalibracjaPomijanie;
    if (!okno) return;
    // A visible window of the same type only gets the new text: it is not re-centred or
    // retranslated, so a window the user moved stays put.
    if (okno->isVisible() && okno->Typ() == typ) {
        okno->UstawTekst(tekst);
        return;
    }
    {
        // The block holds back repaints while the type, position and texts change; it ends before
        // show().
        TBlokadaOdswiezania blokada(okno);
        okno->UstawTyp(typ);
        Wysrodkuj(okno, Okno.OknoGlowne());
        TlumaczFormularz(Jezyk, okno);
        okno->UstawTekst(tekst);
    }
    okno->show();
}

void TStronaKalibracji::ObsluzPrzyciskKalibracji(const QString& nazwa) {
    auto* okno = Czesci.FrmKalibracjaPomijanie;
    if (!okno) return;
    // The names are those of the window's buttons, passed in by its shared click action.
    if (nazwa == u"btnZamknijOkno") {
        okno->close();
    } else if (nazwa == u"btnKontynuuj") {
        // Both buttons stay locked until the message-buttons timer ticks, so quick repeated clicks
        // send at most one answer per tick.
        okno->btnKontynuuj->setEnabled(false);
        okno->btnPrzerwijKalibracje->setEnabled(false);
        Czesci.tmrKalibracjaKomunikatyPrzyciski->start();
        // The answer depends on the controller's current waiting reason; a reason with no answer
        // sends nothing, but the buttons are still locked until the tick.
        const int powod = Sterownik.PobierzTransmisjeBiezaca().PowodOczekiwania;
        if (const auto odpowiedz = RegulyKalibracji::OdpowiedzKontynuacji(powod))
            Sterownik.UstawOdpowiedzKalibracji(*odpowiedz);
    } else if (nazwa == u"btnPrzerwijKalibracje") {
        // The same question as the Stop button asks, and the same stop path.
        if (!Zapytaj(okno, Jezyk.Komunikat(12))) return;
        UstawTrybKalibracji(false);
        Strony.Bledow->DodajZdarzenieRejestru(12);
        okno->close();
    }
}

void TStronaKalibracji::tmrKalibracjaKomunikatyPrzyciskiTimer() {
    Czesci.tmrKalibracjaKomunikatyPrzyciski->stop();
    if (auto* okno = Czesci.FrmKalibracjaPomijanie) {
        okno->btnKontynuuj->setEnabled(true);
        okno->btnPrzerwijKalibracje->setEnabled(true);
    }
}

// ---------------------------------------------------------------------------
// Slider.

void TStronaKalibracji::ObsluzZmianeSuwaka() {
    if (!Suwak) return;
    // Every change sends setting 55, computed by Nastawa55 from the slider's value and its tag.
    Sterownik.UstawWartoscNastawy(55, RegulyKalibracji::Nastawa55(Suwak->Wartosc, Suwak->Tag));
}

bool TStronaKalibracji::ObsluzKlawiszSuwaka(int klawisz) {
    // False when there is no slider or it is hidden, so the window handles the key itself.
    return Suwak && !Suwak->isHidden() && Suwak->ObsluzKlawisz(klawisz);
}

void TStronaKalibracji::UstawTagSuwaka(int tag) {
    if (!Suwak) return;
    // The new base already holds the slider's offset: from here the slider counts from 0.
    if (tag != Suwak->Tag && Suwak->Wartosc != 0) Suwak->UstawWartoscCicho(0);
    // With the same tag the value is kept; a new tag with a value of 0 needs no reset.
    Suwak->Tag = tag;
}

bool TStronaKalibracji::SuwakWidoczny() const {
    return Suwak && !Suwak->isHidden();
}

void TStronaKalibracji::UstawWidocznoscSuwaka(bool widoczny) {
    if (!Suwak) return;
    // Its row gives it the calibration panel's height.
    if (widoczny) Suwak->setFixedWidth(80);
    Suwak->setVisible(widoczny);
}

void TStronaKalibracji::UstawDostepnoscSuwaka(bool dostepny) {
    // SetEnabled is called only on a real change.
    if (Suwak && Suwak->Wlaczony != dostepny) Suwak->SetEnabled(dostepny);
}

void TStronaKalibracji::UstawWartoscSuwaka(int wartosc) {
    if (Suwak) Suwak->UstawWartosc(wartosc);
}

// ---------------------------------------------------------------------------
// Map chart.

void TStronaKalibracji::Odswiez() {
    // This and the forwarders below do nothing without a chart; the tab bar is repainted because
    // its colours depend on the chart.
    if (Czesci.Wykres3D) Czesci.Wykres3D->Odswiez();
    pgctrlMapyZakladki->update();
}

void TStronaKalibracji::KrzywaPoKalibracji() {
    if (Czesci.Wykres3D) Czesci.Wykres3D->KrzywaPoKalibracji();
}

void TStronaKalibracji::UstawUkrycieKrzywej(bool ukryj) {
    if (Czesci.Wykres3D) Czesci.Wykres3D->UstawUkrycieKrzywej(ukryj);
}

void TStronaKalibracji::UstawLiczbeSondLambda(int liczba) {
    if (Czesci.Wykres3D) Czesci.Wykres3D->UstawLiczbeSondLambda(liczba);
}

int TStronaKalibracji::LiczbaBankowObd() const {
    // 0 when there is no chart.
    return Czesci.Wykres3D ? Czesci.Wykres3D->TrybBankowObd : 0;
}

void TStronaKalibracji::UstawLiczbeBankowObd(int liczba) {
    if (Czesci.Wykres3D) Czesci.Wykres3D->UstawLiczbeBankowObd(liczba);
}

void TStronaKalibracji::NoweDaneBiezace(std::span<const std::uint8_t> ramka) {
    if (Czesci.Wykres3D) Czesci.Wykres3D->NoweDaneBiezace(ramka);
}

// The rules module runs the chart command through these callbacks.
void TStronaKalibracji::ObsluzPolecenieWykresu3D(int kod, int a, int b) {
    RegulyKalibracji::TWykonawcaWykresu w;
    w.Zapytaj = [this](int klucz) {
        // A question without a connection counts as no.
        if (!Okno.SprawdzPolaczenie()) return false;
        return Zapytaj(Okno.OknoGlowne(), Jezyk.Komunikat(klucz));
    };
    w.OtworzKalibracje = [this] { btnStartKalibracjaClick(); };
    // Opens the adaptation window centred and translated; the argument is not used.
    w.OtworzAdaptacje = [this](int) {
        if (auto* okno = Czesci.FrmAdaptacja) {
            Wysrodkuj(okno, Okno.OknoGlowne());
            TlumaczFormularz(Jezyk, okno);
            okno->show();
        }
    };
    RegulyKalibracji::WykonajPolecenieWykresu(Sterownik, kod, a, b, w);
    // The tab bar is repainted after the command, since tab colours follow the chart's correction
    // flags.
    pgctrlMapyZakladki->update();
}

void TStronaKalibracji::pgctrlMapyZakladkiChange(int indeks) {
    // A negative index (no current tab) leaves the chart's view as it is.
    if (Czesci.Wykres3D && indeks >= 0) Czesci.Wykres3D->UstawWidok(indeks);
}

void TStronaKalibracji::pgctrlMapyZakladkiDrawTab(QPainter& p, int indeks, const QRect& prostokat,
                                                  bool aktywna) {
    const int flagi = Czesci.Wykres3D ? Czesci.Wykres3D->FlagiKorektNiedomyslnych() : 0;
    p.fillRect(prostokat, KolorWin(RegulyKalibracji::KolorZakladkiMapy(indeks, aktywna, flagi)));
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    // For the active tab the frame's bottom edge falls one pixel below the tab rectangle; inactive
    // frames fit inside it.
    p.drawRect(prostokat.adjusted(0, 0, -1, aktywna ? 0 : -1));
    QFont f = pgctrlMapyZakladki->font();
    // Tab text is never bold, whatever the bar's font.
    f.setBold(false);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(prostokat, Qt::AlignCenter, pgctrlMapyZakladki->tabText(indeks));
}

std::optional<unsigned> TStronaKalibracji::WybierzKolor(unsigned poczatkowy) {
    // The dialog starts from the stored colour converted by KolorWin; page 2 comes up whether a
    // colour was picked or not.
    const std::optional<QColor> c = Pytajacy.WybierzKolor(Okno.OknoGlowne(), KolorWin(poczatkowy));
    Okno.PokazStrone(2);
    if (!c) return std::nullopt;
    // Packs red into the low byte, then green, then blue: RGB(0x10,0x20,0x30) gives 0x302010.
    const unsigned k = static_cast<unsigned>(c->red()) | (static_cast<unsigned>(c->green()) << 8) |
                       (static_cast<unsigned>(c->blue()) << 16);
    // Kept so the cursor dialog starts from the colour last picked in any of these dialogs.
    OstatniKolor_ = k;
    return k;
}

void TStronaKalibracji::menuWykresBenzynaClick() {
    if (!Czesci.Wykres3D) return;
    if (const auto k = WybierzKolor(Czesci.Wykres3D->KolorBenzyny)) {
        Czesci.Wykres3D->UstawKolorBenzyny(*k);
        // The chart gets the colour first, then it is stored under this item's own option key.
        Opcje.ZapiszInt(QStringLiteral("20"), static_cast<int>(*k));
    }
}

void TStronaKalibracji::menuWykresGazClick() {
    if (!Czesci.Wykres3D) return;
    if (const auto k = WybierzKolor(Czesci.Wykres3D->KolorGazu)) {
        Czesci.Wykres3D->UstawKolorGazu(*k);
        Opcje.ZapiszInt(QStringLiteral("21"), static_cast<int>(*k));
    }
}

void TStronaKalibracji::menuWykresRoznicaGazClick() {
    if (!Czesci.Wykres3D) return;
    if (const auto k = WybierzKolor(Czesci.Wykres3D->KolorRoznicy)) {
        Czesci.Wykres3D->UstawKolorRoznicy(*k);
        Opcje.ZapiszInt(QStringLiteral("22"), static_cast<int>(*k));
    }
}

void TStronaKalibracji::menuKursorClick() {
    if (!Czesci.Wykres3D) return;
    // Starts from the last colour picked here (0 before any pick), not from the cursor's current
    // colour.
    if (const auto k = WybierzKolor(OstatniKolor_)) {
        Czesci.Wykres3D->UstawKolorKursora(*k);
        Opcje.ZapiszInt(QStringLiteral("23"), static_cast<int>(*k));
    }
}

// ---------------------------------------------------------------------------

void TStronaKalibracji::Tlumacz() {
    // Tab index paired with its control text tag; the other tabs keep empty text.
    static const std::pair<int, int> podpisy[] = {{0, 226}, {2, 143}, {4, 146}, {5, 147}};
    for (const auto& [zakladka, tag] : podpisy)
        pgctrlMapyZakladki->setTabText(zakladka, Jezyk.TekstKontrolki(tag));
    pgctrlMapyZakladki->update();
}

TStanStronyKalibracji TStronaKalibracji::Stan() const {
    TStanStronyKalibracji s;
    s.StartDostepny = btnStartKalibracja->isEnabled();
    s.StopDostepny = btnStopKalibracja->isEnabled();
    s.PostepOgolny = pbarAutoKalibracja->value();
    s.PostepKroku = pbarKalibracjaKrok->value();
    // Without a message window, its fields keep their defaults (type -1, hidden).
    if (auto* okno = Czesci.FrmKalibracjaPomijanie) {
        s.OknoKomunikatu = okno->isVisible();
        s.TypKomunikatu = okno->Typ();
        s.Komunikat = okno->Tekst();
        s.KontynuujDostepny = okno->btnKontynuuj->isEnabled();
    }
    s.OknoStartu = Czesci.FrmKalibracjaStart && Czesci.FrmKalibracjaStart->isVisible();
    s.SuwakWidoczny = SuwakWidoczny();
    s.SuwakDostepny = Suwak && Suwak->Wlaczony;
    s.WartoscSuwaka = Suwak ? Suwak->Wartosc : 0;
    s.TagSuwaka = Suwak ? Suwak->Tag : 0;
    s.ZakladkaMapy = pgctrlMapyZakladki->currentIndex();
    return s;
}
