// The main window's form, its pages and side buttons, the page switch, the keys
// and the relayout that fits the window's size and the loaded language.
#include "TFrmGui.h"

#include "TStronaOscyloskopu.h"

#include "KolorWin.h"
#include "StaleOkna.h"
#include "TBlokadaOdswiezania.h"
#include "TKontrolkaNastaw.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramu.h"
#include "TOpcjeProgramuRejestr.h"
#include "TSterownik.h"
#include "TStronaInformacji.h"
#include "TStronaKalibracji.h"
#include "TStronaNastaw.h"
#include "TStronaParametrow.h"
#include "TWykres3D.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

namespace {

void UstawRozmiar(QWidget* w, int rozmiar) {
    if (!w) return;
    QFont f = w->font();
    f.setPointSize(std::max(1, rozmiar));
    w->setFont(f);
}

template <typename T> T* Nazwij(T* w, const char* nazwa, int tag = 0) {
    w->setObjectName(QLatin1String(nazwa));
    if (tag) w->setProperty("tag", tag);
    return w;
}

// Live values are never drawn smaller than this, however narrow their panel.
constexpr int NajmniejszaCzcionkaPB = 8;

constexpr int IdsParametrow[] = {1, 2, 3, 4, 5, 6, 11, 7, 8, 9, 10, 12, 29, 30, 31, 32, 33, 34};

// Lays out the panels from `gora` down to the parent of `w` now, each in the
// size its parent gives it. Qt lays a panel out only once it is shown and only
// when the event loop gets to it; a page of a stack that is not the current one
// is not even resized.
void RozmiescDo(QWidget* w, QWidget* gora) {
    std::vector<QWidget*> lancuch;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        lancuch.push_back(p);
        if (p == gora) break;
    }
    if (lancuch.empty() || lancuch.back() != gora) return;
    for (auto it = lancuch.rbegin(); it != lancuch.rend(); ++it) {
        QWidget* p = *it;
        if (auto* stos = qobject_cast<QStackedWidget*>(p)) {
            if (it + 1 != lancuch.rend()) (*(it + 1))->setGeometry(stos->contentsRect());
            continue;
        }
        if (QLayout* l = p->layout()) {
            l->activate();
            l->setGeometry(p->contentsRect());
        }
    }
}

// The width a list needs to show `tekst` whole in its current font.
int SzerokoscListy(const QComboBox* lista, const QString& tekst) {
    QStyleOptionComboBox opcje;
    opcje.initFrom(lista);
    opcje.editable = lista->isEditable();
    const QFontMetrics m(lista->font());
    return lista->style()
        ->sizeFromContents(QStyle::CT_ComboBox, &opcje, QSize(m.horizontalAdvance(tekst), m.height()), lista)
        .width();
}

// The narrowest width at which `tekst`, broken into lines as a word-wrapping
// label breaks it, is no taller than `wysokosc` and has none of its words cut.
int SzerokoscWWysokosci(const QFontMetrics& m, const QString& tekst, int wysokosc) {
    int od = 1;
    for (const QString& slowo : tekst.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        od = std::max(od, m.horizontalAdvance(slowo) + 1);
    int d = std::max(od, m.horizontalAdvance(tekst) + 1);
    while (od < d) {
        const int s = (od + d) / 2;
        if (m.boundingRect(QRect(0, 0, s, 10000), Qt::TextWordWrap, tekst).height() <= wysokosc)
            d = s;
        else
            od = s + 1;
    }
    return d;
}

} // namespace

// ---------------------------------------------------------------------------
// The form.

void TFrmGui::ZbudujFormularz() {
    ZbudujMenu();
    auto* centralny = new QWidget(this);
    centralny->setObjectName(QStringLiteral("pnlCentralny"));
    auto* uklad = new QHBoxLayout(centralny);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    setCentralWidget(centralny);

    ZbudujPrzyciski();
    uklad->addWidget(pnlPrzyciski);

    pnlGlowny = Nazwij(new QWidget(centralny), "pnlGlowny");
    auto* ukladGlowny = new QVBoxLayout(pnlGlowny);
    ukladGlowny->setContentsMargins(4, 4, 4, 4);
    ukladGlowny->setSpacing(4);
    pnlInfo = Nazwij(new QLabel(pnlGlowny), "pnlInfo");
    pnlInfo->hide(); // the information bar gets its contents with the connection page
    imgDornaltLogo = Nazwij(new QLabel(pnlGlowny), "imgDornaltLogo");
    imgDornaltLogo->setAlignment(Qt::AlignCenter);
    imgDornaltLogo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    imgDornaltLogo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    imgDornaltLogo->hide();
    ZbudujStrony();
    edtpnlDolnyInfo = Nazwij(new QLineEdit(pnlGlowny), "edtpnlDolnyInfo");
    edtpnlDolnyInfo->setReadOnly(true);
    edtpnlDolnyInfo->setFocusPolicy(Qt::NoFocus);
    ukladGlowny->addWidget(pnlInfo);
    ukladGlowny->addWidget(imgDornaltLogo, 1);
    ukladGlowny->addWidget(PageControlMain, 1);
    ukladGlowny->addWidget(edtpnlDolnyInfo);
    uklad->addWidget(pnlGlowny, 1);

    ZbudujPanelBoczny();
    uklad->addWidget(pnlBoczny);
    ZbudujPolaczenie();
}

void TFrmGui::ZbudujMenu() {
    auto menu = [this](const char* nazwa, int tag) {
        QMenu* m = menuBar()->addMenu(QString());
        m->setObjectName(QLatin1String(nazwa));
        m->menuAction()->setObjectName(QLatin1String(nazwa) + QStringLiteral("Akcja"));
        m->menuAction()->setProperty("tag", tag);
        return m;
    };
    auto pozycja = [](QWidget* m, const char* nazwa, int tag) {
        auto* a = new QAction(m);
        a->setObjectName(QLatin1String(nazwa));
        if (tag) a->setProperty("tag", tag);
        m->addAction(a);
        return a;
    };
    // Items this build keeps hidden are built and wired all the same; nothing shows them.
    auto ukryta = [&](QWidget* m, const char* nazwa, int tag) {
        QAction* a = pozycja(m, nazwa, tag);
        a->setVisible(false);
        return a;
    };
    // The pages add their own items (settings and recording files, controller
    // commands, ...); UlozMenu puts everything in order once they have.
    menuProgram = menu("menuProgram", 1);
    menuUstawieniaProgramu = ukryta(menuProgram, "menuUstawieniaProgramu", 13);
    menuWyslijZgloszenie = ukryta(menuProgram, "menuWyslijZgloszenie", 44);
    Skasujustawienia1 = ukryta(menuProgram, "Skasujustawienia1", 40);
    connect(Skasujustawienia1, &QAction::triggered, this, [this] { Skasujustawienia1Click(); });
    menuZakoncz = pozycja(menuProgram, "menuZakoncz", 3);
    menuZakoncz->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(menuZakoncz, &QAction::triggered, this, [this] { menuZakonczClick(); });

    menuTrybPracy = menu("menuTrybPracy", 10);
    menuTrybPracy->menuAction()->setVisible(false);
    menuTrybPodstawowy = pozycja(menuTrybPracy, "menuTrybPodstawowy", 11);
    menuWizard = ukryta(menuTrybPracy, "menuWizard", 14);
    menuTrybZaawansowany = pozycja(menuTrybPracy, "menuTrybZaawansowany", 12);
    for (QAction* a : {menuTrybPodstawowy, menuWizard, menuTrybZaawansowany})
        a->setCheckable(true);
    connect(menuTrybPodstawowy, &QAction::triggered, this, [this] { menuTrybPodstawowyClick(); });
    connect(menuWizard, &QAction::triggered, this, [this] { menuWizardClick(); });
    connect(menuTrybZaawansowany, &QAction::triggered, this, [this] { menuTrybZaawansowanyClick(); });

    menuPolaczenie = menu("menuPolaczenie", 4);
    menuPolaczRozlacz = pozycja(menuPolaczenie, "menuPolaczRozlacz", 0);
    connect(menuPolaczRozlacz, &QAction::triggered, this, [this] { menuPolaczRozlaczClick(); });
    menuPolaczenie->addSeparator();
    menuAutowyszukiwanie = pozycja(menuPolaczenie, "menuAutowyszukiwanie", 25);
    menuAutowyszukiwanie->setCheckable(true);
    menuPolaczenie->addSeparator();
    menuWskazniki = menu("menuWskazniki", 5);
    menuWskazniki->menuAction()->setVisible(false);
    menuJezyk = menu("menuJezyk", 2);
    ZbudujMenuJezyka();
    menuSterownik = menu("menuSterownik", 6);
    menuDokumentacja = ukryta(menuBar(), "menuDokumentacja", 7);
    connect(menuDokumentacja, &QAction::triggered, this, [this] { menuDokumentacjaClick(); });
    menuWidok = menu("menuWidok", 15);
    menuWidok->menuAction()->setVisible(false);
    Zamknijwszystkieotwarteokna1 = ukryta(menuWidok, "Zamknijwszystkieotwarteokna1", 41);
    connect(Zamknijwszystkieotwarteokna1, &QAction::triggered, this, [this] { ZamknijWszystkieOkna(); });
    Pokaukryjwskazaniasondlambda1 = ukryta(menuWidok, "Pokaukryjwskazaniasondlambda1", 39);
    connect(Pokaukryjwskazaniasondlambda1, &QAction::triggered, this, [this] {
        if (Strony_.Parametrow) Strony_.Parametrow->UkladWskazanLambda();
    });
    menuKolorystyka = menu("menuKolorystyka", 29);
    menuKolorystyka->menuAction()->setVisible(false);
    menuPomoc = menu("menuPomoc", 8);
    menuOProgramie = pozycja(menuPomoc, "menuOProgramie", 9);
    connect(menuOProgramie, &QAction::triggered, this, [this] { PokazOProgramie(); });
    menuInstalujFTDI = ukryta(menuPomoc, "menuInstalujFTDI", 42);
    connect(menuInstalujFTDI, &QAction::triggered, this, [this] { menuInstalujFTDIClick(); });
    menuInstalacjaPL2303 = ukryta(menuPomoc, "menuInstalacjaPL2303", 43);
    connect(menuInstalacjaPL2303, &QAction::triggered, this, [this] { menuInstalacjaPL2303Click(); });
    menuAdministracja = menu("menuAdministracja", 0);
    XX1 = ukryta(menuBar(), "XX1", 0);
    XX1->setText(QStringLiteral("XX"));
}

void TFrmGui::ZbudujPrzyciski() {
    pnlPrzyciski = Nazwij(new QWidget(this), "pnlPrzyciski");
    auto* uklad = new QVBoxLayout(pnlPrzyciski);
    uklad->setContentsMargins(4, 6, 4, 6);
    uklad->setSpacing(4);
    // Each page button is a panel whose label fills it and carries the caption.
    auto przycisk = [&](const char* panel, const char* etykieta, int tag, QLabel*& lbl,
                        std::function<void()> klik) {
        auto* p = Nazwij(new TPanelKlik(pnlPrzyciski), panel);
        p->setFrameShape(QFrame::StyledPanel);
        p->setCursor(Qt::PointingHandCursor);
        p->setAlignment(Qt::AlignCenter);
        p->setMinimumHeight(44);
        auto* l = Nazwij(new QLabel(p), etykieta, tag);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(10);
        l->setFont(f);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* ul = new QVBoxLayout(p);
        ul->setContentsMargins(2, 2, 2, 2);
        ul->addWidget(l);
        p->OnKlik = std::move(klik);
        uklad->addWidget(p);
        lbl = l;
        return p;
    };
    pnlPrzyciskParametry = przycisk("pnlPrzyciskParametry", "Label5", 17, Label5, [this] { PokazStrone(0); });
    pnlPrzyciskKalibracja =
        przycisk("pnlPrzyciskKalibracja", "Label6", 30, Label6, [this] { PokazStrone(1); });
    pnlPrzyciskOscyloskop =
        przycisk("pnlPrzyciskOscyloskop", "Label7", 67, Label7, [this] { PokazStrone(3); });
    pnlPrzyciskMapa = przycisk("pnlPrzyciskMapa", "Label8", 66, Label8, [this] { PokazStrone(2); });
    pnlPrzyciskBledy = przycisk("pnlPrzyciskBledy", "lblBledy", 68, lblBledy, [this] { PokazStrone(4); });
    pnlPrzyciskAbout = przycisk("pnlPrzyciskAbout", "Label11", 223, Label11, [this] { PokazOProgramie(); });
    pnlPrzyciskParametryBiezace = przycisk("pnlPrzyciskParametryBiezace", "lblDisplay", 224, lblDisplay,
                                           [this] { pnlPrzyciskParametryBiezaceClick(); });
    pnlPrzyciskParametryBiezace->hide();

    auto panelStanu = [&](const char* nazwa) {
        auto* p = Nazwij(new TPanelKlik(pnlPrzyciski), nazwa);
        p->setAlignment(Qt::AlignCenter);
        p->setWordWrap(true);
        p->setMinimumHeight(28);
        QFont f = p->font();
        f.setBold(true);
        f.setPointSize(9);
        p->setFont(f);
        p->setAutoFillBackground(true);
        return p;
    };
    uklad->addSpacing(8);
    pnlStanStacyjki = panelStanu("pnlStanStacyjki");
    pnlTrybPracy = panelStanu("pnlTrybPracy");
    uklad->addWidget(pnlStanStacyjki);
    uklad->addWidget(pnlTrybPracy);
    uklad->addStretch(1);

    pnlCentralkaStanPolaczenia = Nazwij(new QWidget(pnlPrzyciski), "pnlCentralkaStanPolaczenia");
    auto* uc = new QVBoxLayout(pnlCentralkaStanPolaczenia);
    uc->setContentsMargins(2, 2, 2, 2);
    pnlStanPolaczenia = panelStanu("pnlStanPolaczenia");
    pnlStanPolaczenia->setMinimumHeight(36);
    uc->addWidget(pnlStanPolaczenia);
    uklad->addWidget(pnlCentralkaStanPolaczenia);

    imgLogoMale = Nazwij(new QLabel(pnlPrzyciski), "imgLogoMale");
    imgLogoMale->setAlignment(Qt::AlignCenter);
    imgLogoMale->setPixmap(QPixmap(QStringLiteral(":/images/logo_small.png")));
    uklad->addWidget(imgLogoMale);
    Label21 = Nazwij(new TPanelKlik(pnlPrzyciski), "Label21");
    Label21->setAlignment(Qt::AlignCenter);
    Label21->setCursor(Qt::PointingHandCursor);
    Label21->OnKlik = [this] { QDesktopServices::openUrl(QUrl(Label21->text())); };
    uklad->addWidget(Label21);
}

void TFrmGui::ZbudujStrony() {
    PageControlMain = Nazwij(new QStackedWidget(pnlGlowny), "PageControlMain");
    auto strona = [this](const char* nazwa) {
        auto* w = Nazwij(new QWidget(PageControlMain), nazwa);
        PageControlMain->addWidget(w);
        return w;
    };
    // Page order follows the page numbers the side buttons use (0..4), then the rest.
    tbsTrybZaawansowany = strona("tbsTrybZaawansowany");
    tbsKalibracja = strona("tbsKalibracja");
    tbsMapa = strona("tbsMapa");
    tbsOscyloskop = strona("tbsOscyloskop");
    tbsBledy = strona("tbsBledy");
    tbsFirmware = strona("tbsFirmware");
    tbsInformacjeAuta = strona("tbsInformacjeAuta");
    tbsTrybProsty = strona("tbsTrybProsty");
    tbsOBD = strona("tbsOBD");
    atbsSterownikInformacje = strona("atbsSterownikInformacje");

    auto* un = new QVBoxLayout(tbsTrybZaawansowany);
    pnlNastawyPierwszy = Nazwij(new QWidget(tbsTrybZaawansowany), "pnlNastawyPierwszy");
    un->addWidget(pnlNastawyPierwszy);
    un->addStretch(1);

    auto* uk = new QVBoxLayout(tbsKalibracja);
    pnlNazwaEtapu = Nazwij(new QLabel(tbsKalibracja), "pnlNazwaEtapu");
    pnlNazwaEtapu->setMinimumHeight(28);
    pnlKalibracja = Nazwij(new QWidget(tbsKalibracja), "pnlKalibracja");
    uk->addWidget(pnlNazwaEtapu);
    uk->addWidget(pnlKalibracja, 1);

    auto* uo = new QVBoxLayout(tbsOscyloskop);
    pnlOscyloskop = Nazwij(new QWidget(tbsOscyloskop), "pnlOscyloskop");
    pnlOscyloskop->setFocusPolicy(Qt::StrongFocus);
    uo->addWidget(pnlOscyloskop);

    // Firmware page: the controller block at its top.
    auto* uf = new QVBoxLayout(tbsFirmware);
    auto wiersz = [&](const char* panel, const char* edycja, QLabel*& p, QLineEdit*& e) {
        p = Nazwij(new QLabel(tbsFirmware), panel);
        p->setMinimumHeight(24);
        auto* u = new QHBoxLayout(p);
        u->setContentsMargins(0, 0, 0, 0);
        e = Nazwij(new QLineEdit(p), edycja);
        e->setReadOnly(true);
        u->addStretch(1);
        u->addWidget(e, 1);
        uf->addWidget(p);
    };
    wiersz("pnlInfoBSterownik", "edtInfoBSterownik", pnlInfoBSterownik, edtInfoBSterownik);
    wiersz("pnlInfoBWersjaOprogramowania", "edtInfoBWersjaOprogramowania", pnlInfoBWersjaOprogramowania,
           edtInfoBWersjaOprogramowania);
    wiersz("pnlInfoBNumerSeryjny", "edtInfoBNumerSeryjny", pnlInfoBNumerSeryjny, edtInfoBNumerSeryjny);
    pnlInfoBStanProgramu = Nazwij(new QLabel(tbsFirmware), "pnlInfoBStanProgramu");
    pnlStanProgramu = Nazwij(new QLabel(pnlInfoBStanProgramu), "pnlStanProgramu");
    uf->addWidget(pnlInfoBStanProgramu);
    memoInfoBoot = Nazwij(new QPlainTextEdit(tbsFirmware), "memoInfoBoot");
    static_cast<QPlainTextEdit*>(memoInfoBoot)->setReadOnly(true);
    uf->addWidget(memoInfoBoot, 1);
}

void TFrmGui::ZbudujPanelBoczny() {
    pnlBoczny = Nazwij(new QWidget(this), "pnlBoczny");
    auto* uklad = new QVBoxLayout(pnlBoczny);
    uklad->setContentsMargins(2, 4, 4, 4);
    uklad->setSpacing(4);
    pnlParametryBiezace = Nazwij(new QWidget(pnlBoczny), "pnlParametryBiezace");
    auto* up = new QVBoxLayout(pnlParametryBiezace);
    up->setContentsMargins(0, 0, 0, 0);
    sboxParametryBiezace = Nazwij(new QScrollArea(pnlParametryBiezace), "sboxParametryBiezace");
    sboxParametryBiezace->setFrameShape(QFrame::StyledPanel);
    sboxParametryBiezace->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sboxParametryBiezace->setWidgetResizable(true);
    sboxZawartosc = Nazwij(new QWidget, "sboxZawartosc");
    auto* us = new QVBoxLayout(sboxZawartosc);
    us->setContentsMargins(0, 2, 0, 2);
    us->setSpacing(0);
    us->addStretch(1);
    sboxParametryBiezace->setWidget(sboxZawartosc);
    up->addWidget(sboxParametryBiezace);
    uklad->addWidget(pnlParametryBiezace);

    pnlWtryskiwacze = Nazwij(new QWidget(pnlBoczny), "pnlWtryskiwacze");
    auto* uw = new QVBoxLayout(pnlWtryskiwacze);
    uw->setContentsMargins(0, 0, 0, 0);
    uw->setSpacing(0);
    pnlCzasWtryskuNaglowek = Nazwij(new QLabel(pnlWtryskiwacze), "pnlCzasWtryskuNaglowek");
    pnlCzasWtryskuNaglowek->setAlignment(Qt::AlignCenter);
    pnlCzasWtryskuNaglowek->setFixedHeight(22);
    QFont f = pnlCzasWtryskuNaglowek->font();
    f.setBold(true);
    pnlCzasWtryskuNaglowek->setFont(f);
    pnlCzasWtrysku = Nazwij(new QWidget(pnlWtryskiwacze), "pnlCzasWtrysku");
    auto* uc = new QVBoxLayout(pnlCzasWtrysku);
    uc->setContentsMargins(0, 2, 0, 2);
    uc->setSpacing(0);
    uc->addStretch(1);
    uw->addWidget(pnlCzasWtryskuNaglowek);
    uw->addWidget(pnlCzasWtrysku, 1);
    uklad->addWidget(pnlWtryskiwacze);
    uklad->addStretch(1);
}

void TFrmGui::UtworzKontrolkiPB() {
    for (int id : IdsParametrow)
        Strony_.Parametrow->UtworzKontrolkePB(id, sboxZawartosc);
}

void TFrmGui::UtworzKontrolkiCW() {
    for (int n = 1; n <= 8; ++n)
        Strony_.Parametrow->UtworzKontrolkeCW(NumerParametru::CzasWtryskuBenzyny(n),
                                              NumerParametru::CzasWtryskuGazu(n), pnlCzasWtrysku, n);
}

void TFrmGui::UtworzKontrolkiNastaw() {
    Strony_.Nastaw->UtworzKontrolkiNastaw();
}

void TFrmGui::UstawKolorPanelu(QWidget* panel, unsigned kolor, unsigned kolorNapisu, unsigned kolorKoncowy,
                               bool pionowo) {
    const QColor a = KolorWin(kolor), b = KolorWin(kolorKoncowy);
    QLinearGradient g(0, 0, pionowo ? 0 : 1, pionowo ? 1 : 0);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    QPalette p = panel->palette();
    p.setBrush(QPalette::Window, QBrush(g));
    p.setColor(QPalette::WindowText, KolorWin(kolorNapisu));
    panel->setPalette(p);
    panel->setAutoFillBackground(true);
}

// ---------------------------------------------------------------------------
// Navigation.

TStanNawigacji TFrmGui::StanNawigacji() const {
    TStanNawigacji s;
    s.UploadFirmware = UploadFirmwareOczekuje;
    s.TransmisjaAktywna = Sterownik_ && Sterownik_->PobierzTransmisjeBiezaca().TransmisjaAktywna;
    s.KalibracjaAktywna = Sterownik_ && Sterownik_->CzyKalibracjaAktywna();
    s.TrybLaczenia = TrybLaczenia;
    s.StronyUkryte = PageControlMain->isHidden();
    return s;
}

int TFrmGui::IndeksStrony(QWidget* strona) const {
    return PageControlMain->indexOf(strona);
}

QWidget* TFrmGui::AktywnaStrona() const {
    return PageControlMain->currentWidget();
}

void TFrmGui::PokazStrone(int strona) {
    if (!CzyStronaDozwolona(strona, StanNawigacji())) return;
    QWidget* cel = nullptr;
    QLabel* etykieta = nullptr;
    switch (strona) {
    case 0:
        cel = tbsTrybZaawansowany;
        etykieta = Label5;
        break;
    case 1:
        cel = tbsKalibracja;
        etykieta = Label6;
        break;
    case 2:
        cel = tbsMapa;
        etykieta = Label8;
        break;
    case 3:
        cel = tbsOscyloskop;
        etykieta = Label7;
        break;
    case 4:
        cel = tbsBledy;
        etykieta = lblBledy;
        break;
    case StronaFirmware:
        cel = tbsFirmware;
        break;
    default:
        return;
    }
    BiezacaStrona_ = strona;
    TBlokadaOdswiezania blokada(this);
    if (etykieta) PodswietlEtykiete(etykieta);
    if (strona == 1 || strona == 3) PokazPanelBoczny();
    UstawStrone(IndeksStrony(cel));
    if (strona == 0) DopasujCzcionkeNastaw();
    if (strona == 3) pnlOscyloskop->setFocus();
    if (strona != StronaFirmware) UstawUkladKontrolekPB(strona == 3);
}

void TFrmGui::UstawStrone(int strona) {
    if (strona < 0 || strona >= PageControlMain->count()) return;
    PageControlMain->setCurrentIndex(strona);
    PageControlMainChange();
}

void TFrmGui::PageControlMainChange() {
    QWidget* s = AktywnaStrona();
    if (s == tbsOscyloskop) {
        UstawUkladKontrolekPB(true);
        pnlOscyloskop->setFocus();
    } else {
        if (FrmUstawieniaWykresu->isVisible()) FrmUstawieniaWykresu->close();
        UstawUkladKontrolekPB(false);
    }
    Sterownik_->UstawOdczytBledow(s == tbsBledy);
    if (s == tbsKalibracja) {
        if (!StronaKalibracjiWidziana) {
            StronaKalibracjiWidziana = true;
            DopasujCzcionkeNastaw();
        }
        Sterownik_->UstawDaneKalibracji(true);
        return;
    }
    if (!FrmTypWtrysku->isVisible()) Sterownik_->UstawDaneKalibracji(false);
    // The calibration slider is hidden here once it exists.
}

void TFrmGui::ZgasEtykiete(QLabel* etykieta) {
    UstawKolorNapisu(etykieta, 0);
}

void TFrmGui::PodswietlEtykiete(QLabel* etykieta) {
    for (QLabel* l : {Label5, Label6, Label7, Label8, lblBledy, Label11})
        ZgasEtykiete(l);
    UstawKolorNapisu(etykieta, 0xFFFFFF);
}

void TFrmGui::PodswietlEtykieteStrony() {
    const QWidget* s = TrybFirmware ? nullptr : AktywnaStrona();
    QLabel* etykieta = s == tbsTrybZaawansowany ? Label5
                       : s == tbsKalibracja     ? Label6
                       : s == tbsMapa           ? Label8
                       : s == tbsOscyloskop     ? Label7
                       : s == tbsBledy          ? lblBledy
                                                : nullptr;
    if (etykieta) {
        PodswietlEtykiete(etykieta);
    } else {
        for (QLabel* l : {Label5, Label6, Label7, Label8, lblBledy, Label11})
            ZgasEtykiete(l);
    }
    // Errors the controller reports keep their label yellow on every page.
    if (BledyZapamietane_) UstawKolorNapisu(lblBledy, 0xFFFF);
}

void TFrmGui::UstawUkladKontrolekPB(bool zLegenda) {
    bool zmiana = false;
    for (TKontrolkaPB* k : Strony_.Parametrow->KontrolkiPB())
        if (k->UkladZLegenda != zLegenda) {
            k->UstawUklad(zLegenda);
            zmiana = true;
        }
    // The side panel's width depends on the layout.
    if (zmiana) ZadajPrzeliczenieUkladu();
}

void TFrmGui::pnlPrzyciskParametryBiezaceClick() {
    {
        TBlokadaOdswiezania blokada(this);
        const bool pokaz = pnlBoczny->isHidden();
        UstawKolorNapisu(lblDisplay, pokaz ? 0x8000 : 0);
        pnlBoczny->setVisible(pokaz);
    }
    ZadajPrzeliczenieUkladu();
}

void TFrmGui::PokazPanelBoczny() {
    if (pnlBoczny->isHidden()) pnlPrzyciskParametryBiezaceClick();
}

// ---------------------------------------------------------------------------
// Keys. One path: the focused control takes what it handles and accepts it;
// what it leaves reaches this window's handlers once, on its way up the
// parents. (An application-wide preview of the same keys handled every key a
// control left a second time: two zoom steps, two questions for one press.)
// The page hot keys are ignored while a text field has the focus, so typing
// (a VIN, a name) never switches pages.

bool TFrmGui::CzyPoleTekstoweMaFokus() const {
    QWidget* f = QApplication::focusWidget();
    if (!f) return false;
    if (auto* e = qobject_cast<QLineEdit*>(f)) return !e->isReadOnly();
    if (qobject_cast<QTextEdit*>(f) || qobject_cast<QPlainTextEdit*>(f) || qobject_cast<QAbstractSpinBox*>(f))
        return true;
    if (auto* c = qobject_cast<QComboBox*>(f)) return c->isEditable();
    return false;
}

// Some keys are seen before the focused control sees them, once each, as they
// reach the control they were sent to (never again on the way up the parents):
// - While the calibration slider shows, every key down of the window's controls
//   is its own first. After a calibration the focus sat on the side panel's
//   scroll area, which took the arrows for scrolling, and the slider moved only
//   once it had been clicked.
// - Alt+F8 counts from the press of F8: people let Alt go before F8 as often as
//   after it, and then the release of F8 carries no Alt. Its release is taken
//   here too, as a read-only setting field keeps every release it gets.

bool TFrmGui::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    const QEvent::Type typ = zdarzenie->type();
    if ((typ == QEvent::KeyPress || typ == QEvent::KeyRelease) && !Zniszczony_ && obiekt->isWidgetType()) {
        try {
            if (PrzejmijKlawisz(static_cast<QWidget*>(obiekt), static_cast<QKeyEvent*>(zdarzenie)))
                return true;
        } catch (...) {
        }
    }
    return QMainWindow::eventFilter(obiekt, zdarzenie);
}

bool TFrmGui::PrzejmijKlawisz(QWidget* odbiorca, QKeyEvent* e) {
    QWidget* fokus = QApplication::focusWidget();
    if (odbiorca != (fokus ? fokus : this) || odbiorca->window() != this) return false;
    if (e->type() == QEvent::KeyPress) {
        if (e->key() == Qt::Key_F8)
            AltF8Wcisniety_ = (e->modifiers() & Qt::AltModifier) || (e->isAutoRepeat() && AltF8Wcisniety_);
        // The arrow moved the slider: the focused control must not act on it too.
        if (Strony_.Kalibracji && Strony_.Kalibracji->SuwakWidoczny() &&
            Strony_.Kalibracji->ObsluzKlawiszSuwaka(e->key())) {
            e->accept();
            return true;
        }
        return false;
    }
    if (e->key() != Qt::Key_F8 || e->isAutoRepeat()) return false;
    const bool zAlt = AltF8Wcisniety_ || (e->modifiers() & Qt::AltModifier);
    // Cleared before the dialog: one Alt+F8 asks once.
    AltF8Wcisniety_ = false;
    if (!zAlt) return false;
    e->accept();
    DostepAdministracji();
    return true;
}

void TFrmGui::keyPressEvent(QKeyEvent* e) {
    try {
        ObsluzKlawiszWcisniety(e);
    } catch (...) {
    }
    QMainWindow::keyPressEvent(e);
}

void TFrmGui::keyReleaseEvent(QKeyEvent* e) {
    try {
        ObsluzKlawiszPuszczony(e);
    } catch (...) {
    }
    QMainWindow::keyReleaseEvent(e);
}

void TFrmGui::ObsluzKlawiszWcisniety(QKeyEvent* e) {
    if (Wykres3D && PageControlMain->currentWidget() == tbsMapa)
        Wykres3D->ObsluzKlawisz(e->key(), e->modifiers());
    if (PageControlMain->currentWidget() == tbsOscyloskop)
        Strony_.Oscyloskopu->KlawiszWcisniety(e->key(), e->modifiers());
}

void TFrmGui::ObsluzKlawiszPuszczony(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    if (TrybLaczenia || TrybFirmware) return;
    if (!CzyPoleTekstoweMaFokus()) {
        const int kod = KodKlawisza(e->key(), e->modifiers());
        // Functions 1, 2, 3, 5, 4, 6 in this order; the first match wins. The
        // copies are compared, never the options: this runs on every key.
        const std::pair<int, QWidget*> skroty[] = {{SkrotInformacjeAuta, tbsInformacjeAuta},
                                                   {SkrotTrybZaawansowany, tbsTrybZaawansowany},
                                                   {SkrotKalibracja, tbsKalibracja},
                                                   {SkrotOscyloskop, tbsOscyloskop},
                                                   {SkrotMapa, tbsMapa},
                                                   {SkrotBledy, tbsBledy}};
        for (const auto& [klawisz, strona] : skroty) {
            if (kod > 0 && klawisz == kod) {
                PageControlMain->setCurrentWidget(strona);
                break;
            }
        }
    }
    if (e->key() == Qt::Key_F1) PrzelaczPaliwo();
}

// ---------------------------------------------------------------------------
// Relayout.

void TFrmGui::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    ZadajPrzeliczenieUkladu();
}

// The names are measured as the language tracks them (most characters) and as
// the side panel shows them: a shorter name of wider letters ("Нагрузка
// двигателя") was cut while the tracked one fitted. The values likewise: a real
// value carries its unit and a trailing blank, "0.47 [бар] ", wider than the
// pattern. Each width includes its label's margins, which the text never gets.
std::pair<int, int> TFrmGui::WzorcePB(const QFont& nazwa, const QFont& wartosc, bool sledzona) const {
    const QFontMetrics mn(nazwa), mw(wartosc);
    int n = sledzona ? mn.horizontalAdvance(Jezyk_->NajdluzszaNazwaParametru()) : 0;
    int w = mw.horizontalAdvance(QStringLiteral("0000 [xxxx]"));
    for (const TKontrolkaPB* k : Strony_.Parametrow->KontrolkiPB()) {
        if (k->parentWidget() != sboxZawartosc || k->isHidden()) continue;
        n = std::max(n, mn.horizontalAdvance(k->NazwaPanel()->text()));
        if (k->IdParametru >= NumerParametru::PierwszyPidObd) continue;
        const TParametrBiezacy p = Sterownik_->PobierzParametrBiezacy(k->IdParametru);
        if (p.ZJednostka && !p.WyswietlanieAFR)
            w = std::max(
                w, mw.horizontalAdvance(QStringLiteral("0000 [") + p.TekstJednostki + QStringLiteral("] ")));
    }
    const TKontrolkaPB* k = Strony_.Parametrow->KontrolkiPB().front();
    const QMargins marginesN = k->NazwaPanel()->contentsMargins();
    const QMargins marginesW = k->WartoscPanel()->contentsMargins();
    return {n + marginesN.left() + marginesN.right(), w + marginesW.left() + marginesW.right()};
}

// The side panel takes a fixed share of the window, which at the smallest window
// left the live values too narrow for their texts at the smallest font: names
// and values were cut. It is widened there just enough for them, in the layout
// the live values have now (the legend column of the oscilloscope page takes a
// share of its own).
int TFrmGui::NajwezszyPanelBoczny() const {
    const auto& kontrolki = Strony_.Parametrow->KontrolkiPB();
    if (kontrolki.empty()) return 0;
    const TKontrolkaPB* k = kontrolki.front();
    QFont fn = k->NazwaPanel()->font();
    fn.setPointSize(NajmniejszaCzcionkaPB);
    QFont fw = k->WartoscPanel()->font();
    fw.setPointSize(NajmniejszaCzcionkaPB);
    // Only the names shown: a hidden live value's longer name would take the page's room for nothing.
    const auto [nazwa, wartosc] = WzorcePB(fn, fw, false);
    const bool legenda = k->UkladZLegenda;
    const int suma = legenda ? k->ProcentLegendy + k->ProcentNazwy + k->ProcentWartosci : 100;
    const int procentNazwy = legenda ? k->ProcentNazwy : 58;
    const int procentWartosci = legenda ? k->ProcentWartosci : 42;
    if (procentNazwy <= 0 || procentWartosci <= 0) return 0;
    // The fit tests ask for less than the cell: one pixel more than the text.
    const int siatka =
        std::max((nazwa + 1) * suma / procentNazwy + 1, (wartosc + 1) * suma / procentWartosci + 1);
    // Around the rows: the panel's margins, the box's frame, its contents' margins
    // and its scroll bar while it shows.
    int wokol = 2 * sboxParametryBiezace->frameWidth();
    if (const QLayout* l = pnlBoczny->layout())
        wokol += l->contentsMargins().left() + l->contentsMargins().right();
    if (const QLayout* l = sboxZawartosc->layout())
        wokol += l->contentsMargins().left() + l->contentsMargins().right();
    if (sboxParametryBiezace->verticalScrollBar()->isVisibleTo(sboxParametryBiezace))
        wokol += sboxParametryBiezace->verticalScrollBar()->sizeHint().width();
    return siatka + wokol;
}

void TFrmGui::DopasujCzcionkePB() {
    if (Strony_.Parametrow->KontrolkiPB().empty()) return;
    int s = 25;
    const int wybrane = std::max(1, Sterownik_->PoliczWybraneParametry());
    // The viewport follows its box only when the box gets its resize event.
    int h = std::max(1, sboxParametryBiezace->maximumViewportSize().height() / wybrane);
    TKontrolkaPB* k = Strony_.Parametrow->KontrolkiPB().front();
    const bool uklad = k->UkladZLegenda;
    const int wysokosc = k->height();
    k->UstawUklad(true);
    k->resize(k->width(), h);
    k->Synchronizuj();
    // Each round shrinks the font or the row; both have floors, so it ends.
    for (;;) {
        QFont fn = k->NazwaPanel()->font();
        fn.setPointSize(s);
        QFont fw = k->WartoscPanel()->font();
        fw.setPointSize(s);
        const QFontMetrics mn(fn), mw(fw);
        const auto [szerNazwy, szerWartosci] = WzorcePB(fn, fw, true);
        const bool nazwa = k->CzyNadNazwa(szerNazwy, mn.height());
        const bool wartosc = k->CzyNadWartoscia(szerWartosci, mw.height());
        const bool legenda = k->CzyWObszarzeLegendy(h);
        if (nazwa && wartosc && legenda) break;
        if (!nazwa || !wartosc) {
            if (s <= 1) break;
            --s;
        }
        if (!legenda) {
            if (h <= 1) break;
            --h;
            k->resize(k->width(), h);
            k->Synchronizuj();
        }
        if ((!nazwa || !wartosc) && s <= 1 && (legenda || h <= 1)) break;
    }
    if (s < NajmniejszaCzcionkaPB) s = NajmniejszaCzcionkaPB;
    k->UstawUklad(uklad);
    k->resize(k->width(), wysokosc);
    k->Synchronizuj();
    RozmiarCzcionkiPB = s;
    WysokoscWierszaPB = h;
}

void TFrmGui::DopasujCzcionkeNastaw() {
    if (Strony_.Nastaw->KontrolkiNastaw().empty()) return;
    TKontrolkaNastaw* k = Strony_.Nastaw->KontrolkiNastaw().front();
    // Fitted to the size the settings page has now, not the one it was last
    // laid out at: a page that is not shown (the firmware page opens first, the
    // settings page comes by a hot key or while connecting) keeps its old size,
    // and the side panel set a moment ago in the relayout has not been applied
    // yet. A font fitted to the old width left the editors too narrow for it.
    // The window's own layout places the menu bar too; it has taken the window's
    // size already, so the client area is where the chain starts.
    RozmiescDo(k, centralWidget());
    QString nazwa = Jezyk_->NajszerszaNazwaNastawy();
    // The language's tracker is forgotten by every translation of the window and
    // learns lists as they are filled; the lists the page shows now count as well,
    // so a tracker that is empty or holds a shorter list's text (the font then
    // stayed at its largest) never decides alone.
    // The captions likewise.
    QString opcja = Jezyk_->NajszerszaOpcjaNastawy();
    if (Strony_.Nastaw) {
        const QString naStronie = Strony_.Nastaw->NajszerszaOpcjaStrony();
        const QFontMetrics m(k->cbxWartosc->font());
        if (m.horizontalAdvance(naStronie) > m.horizontalAdvance(opcja)) opcja = naStronie;
        const QString nazwaNaStronie = Strony_.Nastaw->NajszerszaNazwaStrony();
        const QFontMetrics mn(k->lblNazwa->font());
        if (mn.horizontalAdvance(nazwaNaStronie) > mn.horizontalAdvance(nazwa)) nazwa = nazwaNaStronie;
    }
    k->UstawCzcionke(25, 100);
    int s = 20;
    int w = 0;
    for (;;) {
        QFont f = k->lblNazwa->font();
        f.setPointSize(s);
        w = QFontMetrics(f).horizontalAdvance(nazwa) + 6;
        k->UstawCzcionke(s, w);
        // The option measured as its list shows it: in the list's own font, with
        // the list's frame and arrow around it.
        const int szerokoscOpcji = SzerokoscListy(k->cbxWartosc, opcja);
        if ((szerokoscOpcji < k->SzerokoscEdytora() && k->cbxWartosc->sizeHint().height() < k->height()) ||
            s <= 6)
            break;
        --s;
    }
    // At the smallest windows even the smallest font left the lists too narrow for
    // their longest option (the Russian injector types were cut): the captions then
    // break into lines, as many as the row holds, and give the lists the room they need.
    bool wLiniach = false;
    if (const int opcjaSzer = SzerokoscListy(k->cbxWartosc, opcja); opcjaSzer >= k->SzerokoscEdytora()) {
        QFont f = k->lblNazwa->font();
        f.setPointSize(s);
        const QFontMetrics m(f);
        int najwezsza = 0;
        for (TKontrolkaNastaw* n : Strony_.Nastaw->KontrolkiNastaw())
            if (n->RodzajUkladu == 0 || n->RodzajUkladu == 4)
                najwezsza = std::max(
                    najwezsza, SzerokoscWWysokosci(m, n->Nazwa(), std::min(k->height(), n->height()) - 2));
        const int nowa = std::max(najwezsza + 6, w - (opcjaSzer - k->SzerokoscEdytora() + 1));
        if (nowa < w) {
            w = nowa;
            wLiniach = true;
            k->UstawCzcionke(s, w);
        }
    }
    RozmiarCzcionkiNastaw = s;
    SzerokoscNazwNastaw = w;
    for (TKontrolkaNastaw* n : Strony_.Nastaw->KontrolkiNastaw())
        if (n->RodzajUkladu == 0 || n->RodzajUkladu == 4) {
            n->lblNazwa->setWordWrap(wLiniach);
            n->resize(std::max(0, pnlNastawyPierwszy->width() - 5), n->height());
            n->RozmiarCzcionki = s;
            n->MarginesLewy = w + 5;
            n->UstawCzcionke(s, w + 5);
            // The vehicle page's rows keep no grid cell: they grow with the font, so a
            // script taller than Latin (Thai) is not cut at a large window.
            if (n->RodzajUkladu == 4) {
                const int wysokosc =
                    std::max({n->cbxWartosc->sizeHint().height(), n->edtWartosc->sizeHint().height(),
                              QFontMetrics(n->lblNazwa->font()).height()}) +
                    4;
                if (n->height() != std::max(28, wysokosc)) {
                    n->setFixedHeight(std::max(28, wysokosc));
                    n->UstawCzcionke(s, w + 5);
                }
            }
        }
}

void TFrmGui::UstawRozmiaryNastaw() {
    for (TKontrolkaNastaw* k : Strony_.Nastaw->KontrolkiNastaw()) {
        int s = 0, m = 0;
        switch (k->RodzajUkladu) {
        case 1:
            s = 11, m = 190;
            break;
        case 2:
            s = 11, m = 150;
            break;
        case 5:
            s = 11, m = 170;
            break;
        case 6:
            s = 11, m = -2;
            break;
        case 8:
            s = 10, m = 170;
            break;
        default:
            continue;
        }
        k->RozmiarCzcionki = s;
        k->MarginesLewy = m;
        k->UstawCzcionke(s, m);
    }
}

// The page buttons, the status panels and the injection-time header grow with
// the live values: at a large window the values doubled while these stayed at
// their small design size.
void TFrmGui::UstawPrzyciskiINaglowek() {
    const int przyciski = std::max(10, RozmiarCzcionkiPB * 5 / 6);
    for (QLabel* l : {Label5, Label6, Label7, Label8, lblBledy, Label11, lblDisplay}) {
        UstawRozmiar(l, przyciski);
        if (QWidget* p = l->parentWidget()) p->setMinimumHeight(std::max(44, 44 * przyciski / 10));
    }
    const int stany = std::max(9, RozmiarCzcionkiPB * 3 / 4);
    for (QLabel* p : {static_cast<QLabel*>(pnlStanStacyjki), static_cast<QLabel*>(pnlTrybPracy)}) {
        UstawRozmiar(p, stany);
        p->setMinimumHeight(std::max(28, 28 * stany / 9));
    }
    UstawRozmiar(pnlStanPolaczenia, stany);
    pnlStanPolaczenia->setMinimumHeight(std::max(36, 36 * stany / 9));
    // The button column keeps the width its longest caption needs.
    int szerPrzyciskow = 110;
    for (QLabel* l : {Label5, Label6, Label7, Label8, lblBledy, Label11})
        szerPrzyciskow = std::max(szerPrzyciskow, QFontMetrics(l->font()).horizontalAdvance(l->text()) + 24);
    pnlPrzyciski->setFixedWidth(std::min(szerPrzyciskow, width() / 6));
    const QPixmap logo(QStringLiteral(":/images/logo_small.png"));
    if (!logo.isNull())
        imgLogoMale->setPixmap(
            logo.scaledToWidth(std::min(logo.width(), pnlPrzyciski->width() - 8), Qt::SmoothTransformation));
    UstawRozmiar(pnlCzasWtryskuNaglowek, std::max(9, RozmiarCzcionkiPB - 2));
    pnlCzasWtryskuNaglowek->setFixedHeight(
        std::max(22, QFontMetrics(pnlCzasWtryskuNaglowek->font()).height() + 8));
}

// The fonts are fitted to panels that the fitting itself resizes (the side panel, the
// rows of the live values): a pass fitted to the sizes the panels had before Qt laid
// them out anew left a fresh start, a resize and a language switch each with other
// fonts at the same size. So the posted layout requests are carried out after each
// pass, and the fitting repeats until it no longer changes anything.
void TFrmGui::PrzeliczUklad() {
    if (PrzeliczanieUkladu) return;
    PrzeliczanieUkladu = true;
    TBlokadaOdswiezania blokada(this);
    // Only a new size, language, showing or layout of the live values changes the
    // panels under the fitting; any other relayout (lists refilled while connecting
    // or uploading) takes one pass.
    const bool legenda = !Strony_.Parametrow->KontrolkiPB().empty() &&
                         Strony_.Parametrow->KontrolkiPB().front()->UkladZLegenda;
    const auto stan = std::tuple(size(), JezykProgramu, isVisible(), legenda);
    const int przebiegi = stan == StanUkladu_ ? 1 : 4;
    StanUkladu_ = stan;
    for (int przebieg = 0; przebieg < przebiegi; ++przebieg) {
        const auto wynik = [this] {
            return std::tuple(RozmiarCzcionkiPB, WysokoscWierszaPB, RozmiarCzcionkiNastaw,
                              SzerokoscNazwNastaw, pnlParametryBiezace->height(), tbsFirmware->height(),
                              pnlNazwaEtapu->height());
        };
        const auto przed = wynik();
        PrzeliczUkladRaz();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (wynik() == przed) break;
    }
    PrzeliczenieUkladuOczekuje_ = false;
    PrzeliczanieUkladu = false;
}

void TFrmGui::PrzeliczUkladRaz() {
    // 1. Side panel.
    // Never so wide that the page beside it goes: a third of the window at most.
    SzerokoscPaneluBocznegoPx =
        std::max(SzerokoscPaneluBocznego(width()), std::min(NajwezszyPanelBoczny(), width() / 3));
    pnlBoczny->setFixedWidth(SzerokoscPaneluBocznegoPx);
    // Everything below is measured at the window's size now.
    if (QLayout* l = layout()) l->activate();
    // 2. Live-value panel from the free height of the side panel.
    const QMargins mb = pnlBoczny->layout()->contentsMargins();
    const int wolna = height() - menuBar()->height() - mb.top() - mb.bottom() -
                      pnlCzasWtryskuNaglowek->height() - pnlBoczny->layout()->spacing() * 2;
    pnlParametryBiezace->setFixedHeight(std::max(20, WysokoscPaneluParametrow(wolna)));
    RozmiescDo(sboxParametryBiezace->viewport(), centralWidget());
    sboxParametryBiezace->resize(pnlParametryBiezace->width(), pnlParametryBiezace->height());
    // 3, 4. Font fitting of the live values and the row heights.
    DopasujCzcionkePB();
    for (TKontrolkaPB* k : Strony_.Parametrow->KontrolkiPB()) {
        k->UstawRozmiarCzcionki(RozmiarCzcionkiPB);
        if (k->IdParametru < NumerParametru::CzasWtryskuBenzyny(1) ||
            k->IdParametru > NumerParametru::CzasWtryskuGazu(8))
            k->setFixedHeight(WysokoscWierszaPB);
    }
    for (TKontrolkaCW* k : Strony_.Parametrow->KontrolkiCW()) {
        k->UstawRozmiarZnacznika(RozmiarCzcionkiPB - 1);
        k->pbBenzyna->UstawRozmiarCzcionki(RozmiarCzcionkiPB);
        k->pbGaz->UstawRozmiarCzcionki(RozmiarCzcionkiPB);
        k->setFixedHeight(WysokoscWierszaPB);
    }
    UstawPrzyciskiINaglowek();
    // 5. Panels sized to their rows.
    int cylindry = 0;
    while (cylindry < 8 && Sterownik_->CzyLiczbaWtryskiwaczyCoNajmniej(cylindry + 1))
        ++cylindry;
    int widoczneCW = 0;
    for (std::size_t i = 0; i < Strony_.Parametrow->KontrolkiCW().size(); ++i) {
        Strony_.Parametrow->KontrolkiCW()[i]->setVisible(static_cast<int>(i) < cylindry);
        if (static_cast<int>(i) < cylindry) ++widoczneCW;
    }
    pnlWtryskiwacze->setFixedHeight(
        WysokoscPaneluWtryskiwaczy(widoczneCW, WysokoscWierszaPB, pnlCzasWtryskuNaglowek->height()));
    // Only the rows the scroll box shows take room: counting the injector
    // rows' cells (or parameters selected but not shown) left an empty band
    // between the live values and the injection times.
    int widocznePB = 0;
    for (TKontrolkaPB* k : Strony_.Parametrow->KontrolkiPB())
        if (k->parentWidget() == sboxZawartosc && !k->isHidden()) ++widocznePB;
    pnlParametryBiezace->setFixedHeight(std::min(
        WysokoscPaneluWartosci(widocznePB, WysokoscWierszaPB) + 2 * sboxParametryBiezace->frameWidth(),
        std::max(20, pnlBoczny->height() - pnlWtryskiwacze->height() - 16)));
    // 6. Settings page fonts; the headings of its two columns go with them.
    DopasujCzcionkeNastaw();
    for (const char* n : {"pnlPrzelaczenieNaGaz", "pnlPrzelaczenieNaBenzyne"})
        if (auto* naglowek = findChild<QLabel*>(QLatin1String(n))) {
            UstawRozmiar(naglowek, RozmiarCzcionkiNastaw);
            naglowek->setFixedHeight(std::max(15, QFontMetrics(naglowek->font()).height() + 2));
        }
    // 7. Controller block of the firmware page, at the height the page has when shown.
    RozmiescDo(pnlInfoBSterownik, centralWidget());
    const int f = RozmiarCzcionkiFirmware(tbsFirmware->height());
    for (QWidget* w : std::initializer_list<QWidget*>{
             pnlInfoBSterownik, edtInfoBSterownik, pnlInfoBWersjaOprogramowania, edtInfoBWersjaOprogramowania,
             pnlInfoBNumerSeryjny, edtInfoBNumerSeryjny, pnlInfoBStanProgramu, pnlStanProgramu, memoInfoBoot})
        UstawRozmiar(w, f);
    const int lewy = static_cast<int>(pnlInfoBSterownik->width() * 0.5);
    for (QLineEdit* e : {edtInfoBSterownik, edtInfoBWersjaOprogramowania, edtInfoBNumerSeryjny})
        e->setMinimumWidth(std::max(0, pnlInfoBSterownik->width() - lewy));
    // 8. Vehicle and controller information: applied to those of its components
    // that exist, so the vehicle page only has to name them.
    const int si = RozmiarCzcionkiNastaw + 1;
    static const char* const informacje[] = {"pnlInfoVin",
                                             "pnlInfoMarka",
                                             "pnlInfoModel",
                                             "pnlInfoKodSilnika",
                                             "pnlInfoPojemnosc",
                                             "pnlInfoMocSilnika",
                                             "pnlInfoRok",
                                             "pnlInfoPrzegieg",
                                             "pnlInfoReduktorProducent",
                                             "pnlInfoReduktorModel",
                                             "pnlInfoCzasPracyBenzyna",
                                             "pnlInfoCzasPracyGaz",
                                             "pnlInfoCzasDoPrzegladu",
                                             "pnlInfoUstawieniePrzegladu",
                                             "pnlInfoNazwaSterownika",
                                             "pnlInfoWersjaFirmware",
                                             "pnlInfoNumerSeryjny",
                                             "pnlLicznikAwaryjnych",
                                             "pnlImieNazwisko",
                                             "lblInfoKMWH",
                                             "edtInfoVin",
                                             "cbxInfoMarka",
                                             "cbxInfoModel",
                                             "edtInfoKodSilnika",
                                             "edtInfoPojemnosc",
                                             "edtInfoMocSilnika",
                                             "edtInfoRok",
                                             "edtInfoPrzebieg",
                                             "cbxInfoReduktorProducent",
                                             "cbxInfoReduktorModel",
                                             "edtInfoKMH",
                                             "edtInfoNazwaSterownika",
                                             "edtInfoCzasPracyBenzyna",
                                             "edtInfoCzasPracyGaz",
                                             "edtInfoCzasDoPrzegladu",
                                             "cbxInfoCzasDoPrzegladu",
                                             "edtInfWersjaFirmware",
                                             "edtInfoNumerSeryjny",
                                             "edtLicznikAwaryjnych",
                                             "edtInfoMarka",
                                             "edtInfoModel",
                                             "edtInfoReduktorProd",
                                             "edtInfoReduktorModel"};
    for (const char* n : informacje)
        UstawRozmiar(findChild<QWidget*>(QLatin1String(n)), si);
    if (Strony_.Informacji) Strony_.Informacji->UstawMarginesy();
    // 9. Calibration stage name.
    RozmiescDo(pnlNazwaEtapu, centralWidget());
    UstawRozmiar(pnlNazwaEtapu, std::max(6, RozmiarCzcionkiEtapu(pnlNazwaEtapu->height())));
}
