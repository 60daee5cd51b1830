// The program options at start, the working mode, erasing every option, the
// main menu's items, the documentation folder and the driver installers.
#include "CzekajAz.h"
#include "OknoTestowe.h"
#include "PtyTransport.h"
#include "Symulator.h"
#include "TFrmGui.h"
#include "TOpcjeProgramu.h"
#include "TOpcjeProgramuRejestr.h"
#include "TScope.h"
#include "TSterownik.h"
#include "TStronaInformacji.h"
#include "TStronaOscyloskopu.h"
#include "TlumaczFormularz.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

using Pytajacy = testy_okna::PytajacyNagrywajacy;

// One workstation: its options folder and documents survive the windows
// started on it, as they do between two runs of the program.
struct Stanowisko {
    // Declared before F, so the folder outlives every window started on it.
    QTemporaryDir Katalog;
    Pytajacy Pytania;
    std::unique_ptr<TFrmGui> F;

    QString FolderKonfiguracji() const { return Katalog.filePath(QStringLiteral("config")); }
    QString FolderDanych() const {
        // The expected default for options 12, 13 and 14, checked by the first-start test.
        return QDir(Katalog.filePath(QStringLiteral("docs"))).filePath(NazwaFolderuDanych);
    }

    TFrmGui& Uruchom() {
        TParametryStartu s;
        s.FolderKonfiguracji = FolderKonfiguracji();
        s.FolderDokumentow = Katalog.filePath(QStringLiteral("docs"));
        s.Pytajacy = &Pytania;
        // The new window is built before the old one is destroyed by this assignment, so tests
        // that need a real shutdown between starts reset F first.
        F = std::make_unique<TFrmGui>(s);
        return *F;
    }
    // The options as another reader sees them on disk.
    std::unique_ptr<TOpcjeProgramuRejestr> Rejestr() const {
        // A separate reader on the same folder; the result of OtworzKlucz is not checked.
        auto r = std::make_unique<TOpcjeProgramuRejestr>(FolderKonfiguracji());
        r->OtworzKlucz(KluczOpcjiProgramu);
        return r;
    }
    QStringList Nazwy() const {
        // Sorted, so two lists compare equal whatever the store's own order.
        QStringList n = Rejestr()->Rejestr().valueNames();
        n.sort();
        return n;
    }
};

// Lists compared as one line, readable when they differ.
std::string Lista(const QStringList& l) {
    return l.join(u' ').toStdString();
}

QStringList BezPrzebiegow(QStringList nazwy) {
    // The per-trace values belong to the oscilloscope's own options.
    static const QRegularExpression przebieg(QStringLiteral("^W\\d{5}$"));
    nazwy.removeIf([](const QString& n) { return przebieg.match(n).hasMatch(); });
    nazwy.sort();
    return nazwy;
}

} // namespace

// After the first start the store holds every option read at start with its
// default, and no window geometry.
TEST(OpcjeProgramu, PierwszyStartZapisujeDomyslne) {
    Stanowisko s;
    s.Uruchom();
    const auto r = s.Rejestr();
    platform::Registry& rej = r->Rejestr();

    // One expected stored value: compared as an integer when Liczba is set, otherwise as text
    // against Tekst; an empty Tekst stands for options 17 and 30 to 32.
    struct Wartosc {
        const char* Nazwa;
        std::optional<quint32> Liczba; // none: a text
        QString Tekst;
    };
    const QString dane = s.FolderDanych();
    const Wartosc oczekiwane[] = {
        {"0", 2, {}},       {"1", 1, {}},       {"2", 0, {}},       {"3", 0, {}},       {"4", 1, {}},
        {"5", 1, {}},       {"6", 0, {}},       {"11", 50, {}},     {"12", {}, dane},   {"13", {}, dane},
        {"14", {}, dane},   {"15", 1, {}},      {"16", 1, {}},      {"17", {}, {}},     {"18", 1, {}},
        {"19", 0, {}},      {"25", 1, {}},      {"26", 1, {}},      {"27", 1, {}},      {"30", {}, {}},
        {"31", {}, {}},     {"32", {}, {}},     {"H_KEY_0", 0, {}}, {"H_KEY_1", 0, {}}, {"H_KEY_2", 0, {}},
        {"H_KEY_3", 0, {}}, {"H_KEY_4", 0, {}}, {"H_KEY_5", 0, {}}, {"H_KEY_6", 0, {}},
    };
    QStringList nazwy;
    // Collects the expected names while checking each value, for the comparison of the whole list
    // below.
    for (const Wartosc& w : oczekiwane) {
        SCOPED_TRACE(w.Nazwa);
        const QString n = QLatin1String(w.Nazwa);
        nazwy << n;
        if (w.Liczba) {
            EXPECT_EQ(rej.readInteger(n), *w.Liczba);
        } else {
            EXPECT_EQ(rej.readString(n), w.Tekst);
        }
    }
    nazwy.sort();
    // Nothing more: no geometry ("7".."10") and no chart colours ("20".."23").
    EXPECT_EQ(Lista(BezPrzebiegow(s.Nazwy())), Lista(nazwy));
    // The start creates the data folder as well as storing it.
    EXPECT_TRUE(QDir(dane).exists());
}

// Stored values reach their mirrors and controls, and the two folders the
// controller object keeps reach it; an empty folder is not written back.
TEST(OpcjeProgramu, ZapisaneWartosciTrafiajaNaMiejsce) {
    Stanowisko s;
    {
        const auto r = s.Rejestr();
        r->ZapiszTekst("12", "/w/ustawienia");
        // Option 13 is stored empty; the controller's oscilloscope folder stays empty rather than
        // falling back to a default.
        r->ZapiszTekst("13", "");
        r->ZapiszTekst("14", "/w/inne");
        r->ZapiszBool("15", false);
        // Port 1025 must come through unchanged, even though it is above 1024.
        r->ZapiszInt("16", 1025);
        r->ZapiszTekst("17", "FT123456");
        r->ZapiszBool("4", false);
        r->ZapiszBool("18", false);
        r->ZapiszBool("19", true);
        r->ZapiszInt("11", 70);
        // Options 25, 26 and 27 must reach the oscilloscope page's buttons, its zero line and the
        // lambda display.
        r->ZapiszInt("25", 2);
        r->ZapiszInt("26", 0);
        r->ZapiszBool("27", false);
        r->ZapiszTekst("30", "Jan Kowalski");
        r->ZapiszTekst("31", "jan@example.com");
        r->ZapiszTekst("32", "+48 600 000 000");
    }
    TFrmGui& f = s.Uruchom();
    const TSciezkiZapisu sciezki = f.Sterownik()->PobierzSciezkiZapisu();
    EXPECT_EQ(sciezki.Ustawienia, "/w/ustawienia");
    EXPECT_EQ(sciezki.Oscyloskop, "");
    EXPECT_EQ(f.OpcjeOkna().FolderInnych, "/w/inne");
    EXPECT_FALSE(f.OpcjeOkna().ParametryPolaczenia.Autoszukanie);
    EXPECT_FALSE(f.Komponenty().menuAutowyszukiwanie->isChecked());
    EXPECT_EQ(f.OpcjeOkna().ParametryPolaczenia.Port, 1025);
    EXPECT_EQ(f.OpcjeOkna().ParametryPolaczenia.Tekst, "FT123456");
    EXPECT_FALSE(f.OpcjeOkna().PotwierdzZamkniecie);
    EXPECT_FALSE(f.OpcjeOkna().UwagaFtdi);
    EXPECT_TRUE(f.OpcjeOkna().UwagaFtdiZawsze);
    EXPECT_EQ(f.StanOkna().KmNaGodzine, 70);
    EXPECT_EQ(f.Strony().Informacji->edtInfoKMH->value(), 70);
    EXPECT_FALSE(f.StanOkna().PokazLambda);
    TStronaOscyloskopu& osc = *f.Strony().Oscyloskopu;
    EXPECT_TRUE(osc.spdbtnScopeWszystkieLinia->isChecked());
    EXPECT_FALSE(osc.spdbtnScopeMiejsceZerowe->isChecked());
    EXPECT_FALSE(osc.ScopeMain->LiniaZerowa);
    EXPECT_EQ(osc.edtImieNazwisko->text(), "Jan Kowalski");
    EXPECT_EQ(osc.edtEmail->text(), "jan@example.com");
    EXPECT_EQ(osc.edtTelefon->text(), "+48 600 000 000");
    const auto r = s.Rejestr();
    // Read from disk after the start, so this checks the store, not the mirror.
    EXPECT_EQ(r->Rejestr().readString("13"), ""); // the dispatcher keeps only folders that are set
    // The 70 stored before the start is not overwritten by the default 50.
    EXPECT_EQ(r->Rejestr().readInteger("11"), 70u);
}

// A value stored with another type than the option's is written again with
// its default, and the default is used.
TEST(OpcjeProgramu, ZlyTypWartosciWracaDoDomyslnej) {
    Stanowisko s;
    {
        const auto r = s.Rejestr();
        // Each value has the wrong type: texts where integers belong, integers where texts belong,
        // including "H_KEY_3".
        r->ZapiszTekst("0", "English");
        r->ZapiszTekst("1", "advanced");
        r->ZapiszTekst("4", "yes");
        r->ZapiszInt("12", 7);
        r->ZapiszTekst("11", "fast");
        r->ZapiszTekst("27", "no");
        r->ZapiszInt("30", 5);
        r->ZapiszTekst("H_KEY_3", "a");
    }
    TFrmGui& f = s.Uruchom();
    EXPECT_EQ(f.OpcjeOkna().JezykProgramu, 2);
    EXPECT_EQ(f.OpcjeOkna().TrybProgramu, 1);
    EXPECT_TRUE(f.OpcjeOkna().PotwierdzZamkniecie);
    // An integer in folder option 12 falls back to the data folder.
    EXPECT_EQ(f.OpcjeOkna().SciezkiZapisu.Ustawienia, s.FolderDanych());
    EXPECT_EQ(f.StanOkna().KmNaGodzine, 50);
    EXPECT_TRUE(f.StanOkna().PokazLambda);
    const auto r = s.Rejestr();
    platform::Registry& rej = r->Rejestr();
    EXPECT_EQ(rej.readInteger("0"), 2u);
    EXPECT_EQ(rej.readInteger("1"), 1u);
    EXPECT_EQ(rej.readInteger("4"), 1u);
    EXPECT_EQ(rej.readString("12"), s.FolderDanych());
    EXPECT_EQ(rej.readInteger("11"), 50u);
    EXPECT_EQ(rej.readInteger("27"), 1u);
    // An integer in text option 30 becomes the empty default text.
    EXPECT_EQ(rej.readString("30"), "");
    EXPECT_EQ(rej.readInteger("H_KEY_3"), 0u);
}

// The working mode: 0 and 1 tick their item and, chosen from the menu, are
// written; any other value ticks nothing and is never written.
TEST(OpcjeProgramu, TrybProgramuPrzyStarcie) {
    // One stored mode and which of the two menu items must be ticked for it.
    struct Przypadek {
        int Zapisany;
        bool Podstawowy, Zaawansowany;
    };
    // 2 and -3 cover a value above the two ticking modes and a negative one.
    for (const Przypadek& p : {Przypadek{0, true, false}, Przypadek{1, false, true},
                               Przypadek{2, false, false}, Przypadek{-3, false, false}}) {
        SCOPED_TRACE(p.Zapisany);
        Stanowisko s;
        s.Rejestr()->ZapiszInt("1", p.Zapisany);
        TFrmGui& f = s.Uruchom();
        EXPECT_EQ(f.OpcjeOkna().TrybProgramu, p.Zapisany);
        EXPECT_EQ(f.Komponenty().menuTrybPodstawowy->isChecked(), p.Podstawowy);
        EXPECT_EQ(f.Komponenty().menuTrybZaawansowany->isChecked(), p.Zaawansowany);
        EXPECT_FALSE(f.Komponenty().menuWizard->isChecked());
        // The start ends on the settings page, whatever the mode.
        EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsTrybZaawansowany);
        // The value is read back unchanged; -3 converts to quint32 modulo 2^32, giving 4294967293
        // on both sides.
        EXPECT_EQ(s.Rejestr()->Rejestr().readInteger("1"), quint32(p.Zapisany));
    }
}

TEST(OpcjeProgramu, TrybProgramuZMenu) {
    Stanowisko s;
    // Starting from 2 means neither item is ticked before the first trigger.
    s.Rejestr()->ZapiszInt("1", 2);
    TFrmGui& f = s.Uruchom();
    f.show();
    // Opens a fresh reader on each call, so every check sees what is on disk at that moment.
    const auto zapisany = [&s] { return s.Rejestr()->Rejestr().readInteger("1"); };

    // Choosing Basic writes 0 at once and switches to the simple page.
    f.Komponenty().menuTrybPodstawowy->trigger();
    EXPECT_EQ(zapisany(), 0u);
    EXPECT_TRUE(f.Komponenty().menuTrybPodstawowy->isChecked());
    EXPECT_FALSE(f.Komponenty().menuTrybZaawansowany->isChecked());
    EXPECT_EQ(f.AktywnaStrona(), f.Komponenty().tbsTrybProsty);

    f.Komponenty().menuTrybZaawansowany->trigger();
    EXPECT_EQ(zapisany(), 1u);
    EXPECT_FALSE(f.Komponenty().menuTrybPodstawowy->isChecked());
    EXPECT_TRUE(f.Komponenty().menuTrybZaawansowany->isChecked());
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsTrybZaawansowany);

    // The wizard this build lacks: the mirror takes 2, nothing is written or ticked anew.
    f.Komponenty().menuWizard->trigger();
    EXPECT_EQ(f.OpcjeOkna().TrybProgramu, 2);
    EXPECT_EQ(zapisany(), 1u);
    EXPECT_FALSE(f.Komponenty().menuWizard->isChecked());
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsTrybZaawansowany);
}

// Erasing every option: asked first; on Yes the window closes without the
// closing question, the next start finds every default again, and a window
// geometry that was remembered is written once more at this shutdown.
TEST(OpcjeProgramu, KasowanieWszystkichOpcji) {
    // One erase scenario: the answer given, which geometry flags are stored, and the names
    // expected in the store after shutdown.
    struct Przypadek {
        const char* Opis;
        bool Tak, Polozenie, Rozmiar;
        // Compared as sorted text, so "10" comes before "9".
        QStringList PoZamknieciu; // the store after the shutdown; empty: untouched
    };
    const Przypadek przypadki[] = {
        {"answered No", false, false, false, {}},
        {"nothing remembered", true, false, false, QStringList{}},
        {"position remembered", true, true, false, {"7", "8"}},
        {"size remembered", true, false, true, {"10", "9"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        Stanowisko s;
        {
            const auto r = s.Rejestr();
            // Options 3 and 2 decide whether a position or a size is remembered; 11 and H_KEY_2
            // get non-default values so their reset can be seen.
            r->ZapiszBool("3", p.Polozenie);
            r->ZapiszBool("2", p.Rozmiar);
            r->ZapiszInt("11", 80);
            r->ZapiszInt("H_KEY_2", 65);
        }
        TFrmGui& f = s.Uruchom();
        f.show();
        // A second window, shown so the test can check that erasing closes it too.
        f.Czesci().FrmFiltrObrotow->show();
        // Questions asked during the start are dropped so only the erase question is counted.
        s.Pytania.Pytania.clear();
        s.Pytania.Odpowiedz = p.Tak;
        f.Komponenty().Skasujustawienia1->trigger();
        ASSERT_FALSE(s.Pytania.Pytania.empty());
        // The single question is recorded with kind 'P' and carries the language's message 38.
        EXPECT_EQ(s.Pytania.Pytania.front().Rodzaj, 'P');
        EXPECT_EQ(s.Pytania.Pytania.front().Tekst, f.Jezyk()->Komunikat(38));
        EXPECT_EQ(s.Pytania.Pytania.size(), 1u); // no closing question after it
        if (!p.Tak) {
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(f.Czesci().FrmFiltrObrotow->isVisible());
            EXPECT_EQ(s.Rejestr()->Rejestr().readInteger("11"), 80u);
            // With No the store is left as it was, so PoZamknieciu is not used.
            continue;
        }
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.Czesci().FrmFiltrObrotow->isVisible());
        EXPECT_TRUE(f.ZamknijBezPytania());
        s.F.reset(); // the shutdown
        // After the shutdown only the geometry names for what was remembered remain: none, 7 and
        // 8, or 9 and 10.
        EXPECT_EQ(Lista(s.Nazwy()), Lista(p.PoZamknieciu));

        // A second start on the same folder writes the defaults again.
        TFrmGui& g = s.Uruchom();
        EXPECT_EQ(g.StanOkna().KmNaGodzine, 50);
        const auto r = s.Rejestr();
        EXPECT_EQ(r->Rejestr().readInteger("11"), 50u);
        EXPECT_EQ(r->Rejestr().readInteger("H_KEY_2"), 0u);
        EXPECT_EQ(r->Rejestr().readInteger("3"), 0u);
        EXPECT_EQ(r->Rejestr().readInteger("2"), 0u);
        // Every option read at start exists again, not only the ones checked by value above.
        for (const char* n : {"0", "1", "4", "5", "6", "12", "13", "14", "15", "16", "17", "18", "19", "25",
                              "26", "27", "30", "31", "32"})
            EXPECT_TRUE(r->CzyIstnieje(QLatin1String(n))) << n;
    }
}

namespace {

// One expected menu item: the menu that holds it, its object name, the "tag" property, shortcut
// text, visibility and English caption.
struct PozycjaMenu {
    const char* Menu; // object name of the menu holding it; "" for the menu bar
    const char* Nazwa;
    int Tag;
    const char* Skrot;
    bool Widoczna;
    const char* Podpis; // English caption
};

// gtest uses this through PrintToString, so a failing row is named as menu/item.
void PrintTo(const PozycjaMenu& p, std::ostream* os) {
    *os << p.Menu << "/" << p.Nazwa;
}

// The two items at the end carry tag 0.
const PozycjaMenu TabelaMenu[] = {
    {"", "menuProgramAkcja", 1, "", true, "Program"},
    {"menuProgram", "menuUstawieniaProgramu", 13, "", false, "Program settings"},
    {"menuProgram", "menuZapiszUstawienia", 19, "Ctrl+S", true, "Save settings"},
    {"menuProgram", "menuOdczytajUstawienia", 20, "Ctrl+O", true, "Open settings"},
    {"menuProgram", "menuZapiszOscyloskop", 21, "Ctrl+Alt+S", true, "Save oscilloscope"},
    {"menuProgram", "menuOdczytajOscyloskop", 22, "Ctrl+Alt+O", true, "Open oscilloscope"},
    {"menuProgram", "menuWyslijZgloszenie", 44, "", false, "Send problem report"},
    {"menuProgram", "Skasujustawienia1", 40, "", false, "Erase all application settings"},
    {"menuProgram", "menuZakoncz", 3, "Ctrl+Z", true, "Exit"},
    {"", "menuTrybPracyAkcja", 10, "", false, "Working mode"},
    {"menuTrybPracy", "menuTrybPodstawowy", 11, "", true, "Basic"},
    {"menuTrybPracy", "menuWizard", 14, "", false, "Wizard"},
    {"menuTrybPracy", "menuTrybZaawansowany", 12, "", true, "Advanced"},
    {"", "menuPolaczenieAkcja", 4, "", true, "Connection"},
    {"menuPolaczenie", "menuAutowyszukiwanie", 25, "", true, "Controller auto-search"},
    {"", "menuWskaznikiAkcja", 5, "", false, "Gauges"},
    {"", "menuJezykAkcja", 2, "", true, "Language"},
    {"", "menuSterownikAkcja", 6, "", true, "Controller"},
    {"menuSterownik", "menuInformacjeSterownik", 36, "", true, "Information about controller"},
    {"menuSterownik", "menuAktualizacjaFirmware", 18, "", true, "Controller firmware update"},
    {"menuSterownik", "menuTestBuzzera", 23, "", true, "Buzzer test"},
    {"menuSterownik", "menuTestSzczelnosci", 24, "", true, "Tightness test"},
    {"menuSterownik", "menuJakoscTransmisji", 34, "", false, "Transmission quality"},
    {"", "menuDokumentacja", 7, "", false, "Documentation"},
    {"", "menuWidokAkcja", 15, "", false, "View"},
    {"menuWidok", "Oscyloskopwnowymoknie1", 16, "", false, "Oscilloscope in new window"},
    {"menuWidok", "menuHistoriaZmian", 35, "", false, "History of changes in controller in new window"},
    {"menuWidok", "Zamknijwszystkieotwarteokna1", 41, "", false, "Close all windows"},
    {"menuWidok", "Pokaukryjwskazaniasondlambda1", 39, "", false, "Lambda gauges"},
    {"", "menuKolorystykaAkcja", 29, "", false, "Colours"},
    {"menuKolorystyka", "menuWykresBenzyna", 30, "", true, "Petrol map colour"},
    {"menuKolorystyka", "menuWykresGaz", 31, "", true, "Gas map colour"},
    {"menuKolorystyka", "menuWykresRoznicaGaz", 32, "", true, "Petrol-gas difference colour"},
    {"menuKolorystyka", "menuKursor", 33, "", true, "Cursor colour"},
    {"", "menuPomocAkcja", 8, "", true, "Help"},
    {"menuPomoc", "menuOProgramie", 9, "", true, "About"},
    {"menuPomoc", "menuInstalujFTDI", 42, "", false, "Install FTDI drivers"},
    {"menuPomoc", "menuInstalacjaPL2303", 43, "", false, "Install PL2303 drivers"},
    {"", "menuAdministracjaAkcja", 0, "", false, "ADM"},
    {"", "XX1", 0, "", false, "XX"},
};

QWidget* Pojemnik(TFrmGui& f, const char* menu) {
    // An empty menu name means the menu bar; otherwise the menu is looked up by object name and is
    // null when no such menu exists.
    if (!*menu) return f.menuBar();
    return f.menuBar()->findChild<QMenu*>(QLatin1String(menu));
}

// The items of a menu in order: names, "-" a shown separator, "~" a hidden one.
QStringList Kolejnosc(const QWidget* w) {
    // Separators have no useful name, so only their visibility is recorded.
    QStringList k;
    for (const QAction* a : w->actions())
        k << (a->isSeparator() ? (a->isVisible() ? QStringLiteral("-") : QStringLiteral("~"))
                               : a->objectName());
    return k;
}

// ASSERT failures in this helper leave only the helper, so the test that called it goes on after a
// failure.
void SprawdzMenu(TFrmGui& f) {
    for (const PozycjaMenu& p : TabelaMenu) {
        SCOPED_TRACE(::testing::PrintToString(p));
        QWidget* pojemnik = Pojemnik(f, p.Menu);
        ASSERT_NE(pojemnik, nullptr);
        QAction* a = nullptr;
        // The last action with a matching name is used if the name occurs twice.
        for (QAction* x : pojemnik->actions())
            if (x->objectName() == QLatin1String(p.Nazwa)) a = x;
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->property("tag").toInt(), p.Tag);
        // An empty Skrot gives an empty key sequence, so items without a shortcut must have none.
        EXPECT_EQ(a->shortcut(), QKeySequence(QLatin1String(p.Skrot)));
        EXPECT_EQ(a->isVisible(), p.Widoczna);
        // The captions are stored as UTF-8 in the table.
        EXPECT_EQ(a->text(), QString::fromUtf8(p.Podpis));
    }
}

} // namespace

TEST(OpcjeProgramu, MenuGlowne) {
    Stanowisko s;
    TFrmGui& f = s.Uruchom();
    SprawdzMenu(f);
    // The order of the bar includes the hidden menus, so a moved hidden menu fails too.
    EXPECT_EQ(Lista(Kolejnosc(f.menuBar())),
              Lista(QStringList({"menuProgramAkcja", "menuTrybPracyAkcja", "menuPolaczenieAkcja",
                                 "menuWskaznikiAkcja", "menuJezykAkcja", "menuSterownikAkcja",
                                 "menuDokumentacja", "menuWidokAkcja", "menuKolorystykaAkcja",
                                 "menuPomocAkcja", "menuAdministracjaAkcja", "XX1"})));
    // Hidden separators before the hidden items and before the settings files.
    EXPECT_EQ(
        Lista(Kolejnosc(f.Czesci().menuProgram)),
        Lista(QStringList({"menuUstawieniaProgramu", "~", "menuZapiszUstawienia", "menuOdczytajUstawienia",
                           "-", "menuZapiszOscyloskop", "menuOdczytajOscyloskop", "~", "menuWyslijZgloszenie",
                           "~", "Skasujustawienia1", "-", "menuZakoncz"})));
    EXPECT_EQ(Lista(Kolejnosc(f.Czesci().menuTrybPracy)),
              Lista(QStringList({"menuTrybPodstawowy", "menuWizard", "menuTrybZaawansowany"})));
    EXPECT_EQ(Lista(Kolejnosc(f.Czesci().menuSterownik)),
              Lista(QStringList({"menuInformacjeSterownik", "menuAktualizacjaFirmware", "menuTestBuzzera",
                                 "menuTestSzczelnosci", "~", "menuJakoscTransmisji"})));
    EXPECT_EQ(Lista(Kolejnosc(f.Czesci().menuWidok)),
              Lista(QStringList({"Oscyloskopwnowymoknie1", "menuHistoriaZmian",
                                 "Zamknijwszystkieotwarteokna1", "~", "Pokaukryjwskazaniasondlambda1"})));
    EXPECT_EQ(Lista(Kolejnosc(f.Komponenty().menuPomoc)),
              Lista(QStringList({"menuOProgramie", "~", "menuInstalujFTDI", "menuInstalacjaPL2303"})));
}

// What the program does to its menus while it runs never shows a hidden one:
// connecting to the controller and losing it, the modes, a language applied.
TEST(OpcjeProgramu, UkryteMenuZostajaUkryte) {
    // The simulated controller is reached through a pseudo-terminal at "ctl" in the test folder.
    symulator::Symulator sim{symulator::KonfiguracjaSymulatora{}};
    Stanowisko s;
    const std::string link = s.Katalog.filePath(QStringLiteral("ctl")).toStdString();
    symulator::PtyTransport pty(sim, link);
    ASSERT_TRUE(pty.start());
    // Port 9 is mapped to that link and also stored as option 16, with option 15 off, so the
    // window connects to port 9 alone.
    qputenv("DORNALT_PORTS", QByteArray("9=") + QByteArray::fromStdString(link));
    {
        const auto r = s.Rejestr();
        r->ZapiszInt("16", 9);
        r->ZapiszBool("15", false);
    }
    TFrmGui& f = s.Uruchom();
    // Both wait callbacks given to the controller do nothing.
    f.Sterownik()->UstawFunkcjeCzekania([](int) {}, [] {});
    f.show(); // starts the start-up timer, which connects
    // Waits up to 30000 ms for the status panel's "stan" property to read 3; on failure it prints
    // the state, the connection stage and how many questions were asked.
    EXPECT_TRUE(
        CzekajAz([&] { return f.Komponenty().pnlStanPolaczenia->property("stan").toInt() == 3; }, 30000))
        << "state " << f.Komponenty().pnlStanPolaczenia->property("stan").toInt() << ", stage "
        << f.Sterownik()->EtapPolaczenia() << ", asked " << s.Pytania.Pytania.size();
    // First check while connected, before the changes below.
    SprawdzMenu(f);
    // Each mode below is switched on and then off, so both directions of every handler run.
    f.Rozlacz();
    f.UstawTrybLaczenia(true);
    f.UstawTrybLaczenia(false);
    f.Strony().Informacji->UstawTrybFirmware(true);
    f.Strony().Informacji->UstawTrybFirmware(false);
    f.UstawTrybOdczytuZPliku(true);
    f.UstawTrybOdczytuZPliku(false);
    f.Komponenty().menuTrybPodstawowy->trigger();
    f.Komponenty().menuTrybZaawansowany->trigger();
    TlumaczFormularz(*f.Jezyk(), &f);
    for (QMenu* m : {f.Czesci().menuProgram, f.Czesci().menuSterownik, f.Komponenty().menuPomoc,
                     f.Komponenty().menuPolaczenie}) {
        // Emitting aboutToShow runs the handlers that update a menu before it opens, without
        // opening it.
        emit m->aboutToShow();
        m->hide();
    }
    SprawdzMenu(f);
    // The window goes before the link is stopped and the port mapping removed.
    s.F.reset();
    pty.stop();
    qunsetenv("DORNALT_PORTS");
}

// The driver installers are never run, even when a file of that name lies
// next to the program: the user is told the installer is missing.
TEST(OpcjeProgramu, InstalatorySterownikowNicNieUruchamiaja) {
    Stanowisko s;
    TFrmGui& f = s.Uruchom();
    std::vector<QUrl> otwarte;
    // The desktop opener is replaced by one that records each URL and reports success; it must
    // never be called.
    f.UstawOtworzWPowloce([&otwarte](const QUrl& u) {
        otwarte.push_back(u);
        return true;
    });
    QDir sterowniki(QCoreApplication::applicationDirPath() + QStringLiteral("/Drivers"));
    // Remembered so the folder is removed at the end only when this test made it.
    const bool byl = sterowniki.exists();
    ASSERT_TRUE(sterowniki.mkpath(QStringLiteral(".")));
    const QString znacznik = s.Katalog.filePath(QStringLiteral("uruchomiony"));
    QStringList utworzone;
    for (const char* plik : {"Ftdi.exe", "PL2303_Prolific_DriverInstaller_v1417.exe"}) {
        const QString sciezka = sterowniki.filePath(QLatin1String(plik));
        // An existing file is left untouched and is not added to the list, so only files made here
        // are deleted later.
        if (QFile::exists(sciezka)) continue;
        QFile skrypt(sciezka);
        ASSERT_TRUE(skrypt.open(QIODevice::WriteOnly));
        skrypt.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(znacznik).toUtf8());
        skrypt.close();
        // Marked executable so that a launch could succeed.
        skrypt.setPermissions(skrypt.permissions() | QFileDevice::ExeOwner);
        utworzone << sciezka;
    }
    for (QAction* a : {f.Komponenty().menuInstalujFTDI, f.Komponenty().menuInstalacjaPL2303}) {
        SCOPED_TRACE(a->objectName().toStdString());
        s.Pytania.Pytania.clear();
        a->trigger();
        // Waits for the first message, then gives a second one 50 ms to arrive before the count is
        // checked.
        ASSERT_TRUE(CzekajAz([&] { return !s.Pytania.Pytania.empty(); }));
        QTest::qWait(50);
        ASSERT_EQ(s.Pytania.Pytania.size(), 1u);
        EXPECT_EQ(s.Pytania.Pytania[0].Rodzaj, 'O');
        EXPECT_EQ(s.Pytania.Pytania[0].Wlasciciel, &f);
        EXPECT_EQ(s.Pytania.Pytania[0].Tekst, "Controller setup not found");
    }
    // The marker never appears, so neither file was run.
    EXPECT_FALSE(QFile::exists(znacznik));
    EXPECT_TRUE(otwarte.empty());
    for (const QString& p : utworzone)
        QFile::remove(p);
    // rmdir removes only an empty folder.
    if (!byl) sterowniki.rmdir(QStringLiteral("."));
}

// The documentation folder next to the program opens with the desktop; a
// failure is not reported.
TEST(OpcjeProgramu, FolderDokumentacji) {
    Stanowisko s;
    TFrmGui& f = s.Uruchom();
    std::vector<QUrl> otwarte;
    f.UstawOtworzWPowloce([&otwarte](const QUrl& u) {
        otwarte.push_back(u);
        // The opener reports failure, to show that a failure brings no message.
        return false;
    });
    s.Pytania.Pytania.clear();
    f.Komponenty().menuDokumentacja->trigger();
    ASSERT_EQ(otwarte.size(), 1u);
    // The URL points at the Docs folder beside the program, with a trailing slash.
    EXPECT_EQ(otwarte[0],
              QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/Docs/")));
    EXPECT_TRUE(s.Pytania.Pytania.empty());
}
