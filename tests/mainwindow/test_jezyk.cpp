// The Language menu, the product names in two option lists and the order of
// the language application over the recording pages.
#include "NazwyProduktu.h"
#include "OknoTestowe.h"
#include "StaleOkna.h"
#include "TFrmPGKomunikaty.h"
#include "TFrmParametrBiezacy.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramuRejestr.h"
#include "TStronaParametrow.h"
#include "TlumaczFormularz.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>

using namespace testy_okna;

namespace {

// Returns the first Language menu action whose "numerJezyka" property equals numer, or nullptr if
// none does; the tests call trigger() on the result directly, so they only pass numbers the menu
// carries (2, 3, 6, 8).
QAction* Pozycja(TFrmGui& f, int numer) {
    for (QAction* a : f.Komponenty().menuJezyk->actions())
        if (a->property("numerJezyka").toInt() == numer) return a;
    return nullptr;
}

// Calls menuJezykClick() first so the menu ticks the current language as it does before it shows,
// then collects the numbers of the checked actions in menu order; a correct menu gives exactly
// one.
std::vector<int> Zaznaczone(TFrmGui& f) {
    f.menuJezykClick();
    std::vector<int> w;
    for (QAction* a : f.Komponenty().menuJezyk->actions())
        if (a->isChecked()) w.push_back(a->property("numerJezyka").toInt());
    return w;
}

// Exactly four entries in a fixed order, each with a non-null icon, and at start only English
// (number 2) is ticked.
TEST(MenuJezyka, CzteryJezykiZeStalymiPodpisamiIFlagami) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    const QList<QAction*> pozycje = f.Komponenty().menuJezyk->actions();
    // ASSERT rather than EXPECT because the loop below indexes four entries.
    ASSERT_EQ(pozycje.size(), 4);
    const QStringList podpisy{QStringLiteral("English"), QStringLiteral("Russian (Русский)"),
                              QStringLiteral("Turkish (Türkçe)"), QStringLiteral("Thai (ภาษาไทย)")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pozycje[i]->text(), podpisy[i]);
        EXPECT_FALSE(pozycje[i]->icon().isNull()) << i;
    }
    // The Cyrillic Р, not a Latin P that merely looks like it.
    EXPECT_EQ(pozycje[1]->text().at(9).unicode(), 0x0420);
    EXPECT_EQ(Zaznaczone(f), std::vector<int>{2});
}

// Number 5 has no language resource, so DodajJezykDoMenu must skip it and leave the count at four.
TEST(MenuJezyka, JezykBezZasobuNieDostajePozycji) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    EXPECT_FALSE(f.CzyJestZasobJezyka(5));
    f.DodajJezykDoMenu(5, QStringLiteral("Other"));
    EXPECT_EQ(f.Komponenty().menuJezyk->actions().size(), 4);
}

// Picking Russian (3) must reach the window options, the language module and the stored option "0"
// together, and retranslate the menus; picking English again must bring back the exact first
// title.
TEST(MenuJezyka, WyborZapisujeITlumaczy) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    // The connection menu's title serves as a sample of translated text.
    const QString angielski = f.Komponenty().menuPolaczenie->title();
    Pozycja(f, 3)->trigger();
    EXPECT_EQ(f.OpcjeOkna().JezykProgramu, 3);
    EXPECT_EQ(f.Jezyk()->IdJezyka(), 3);
    EXPECT_EQ(f.Opcje()->CzytajInt(QStringLiteral("0"), 0), 3);
    EXPECT_NE(f.Komponenty().menuPolaczenie->title(), angielski);
    EXPECT_EQ(Zaznaczone(f), std::vector<int>{3});
    Pozycja(f, 2)->trigger();
    EXPECT_EQ(f.Komponenty().menuPolaczenie->title(), angielski);
    EXPECT_EQ(f.Opcje()->CzytajInt(QStringLiteral("0"), 0), 2);
}

// The About window left open names the language the user switches to, with its file's
// version, as it does when opened afresh.
TEST(MenuJezyka, OtwarteOknoOProgramieNazywaNowyJezyk) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    f.show();
    // The window is shown first so the click opens a visible About form.
    QTest::mouseClick(f.Komponenty().pnlPrzyciskAbout, Qt::LeftButton);
    TFrmAbout& about = *f.Komponenty().FrmAbout;
    ASSERT_TRUE(about.isVisible());
    ASSERT_EQ(about.lblJezykAplikacji->text(), QStringLiteral("English"));
    // The list ends with English so the window finishes in its starting language; each name is the
    // language's own name for itself.
    const std::pair<int, const char*> jezyki[] = {
        {3, "Русский"}, {6, "Türkçe"}, {8, "ภาษาไทย"}, {2, "English"}};
    for (const auto& [numer, nazwa] : jezyki) {
        Pozycja(f, numer)->trigger();
        ASSERT_TRUE(about.isVisible()) << numer;
        EXPECT_EQ(about.lblJezykAplikacji->text().toStdString(), nazwa) << numer;
        // The version is compared with the loaded language's own Wersja rather than a literal.
        EXPECT_EQ(about.lblWersjaJezyka->text().toStdString(), f.Jezyk()->PobierzJezyk().Wersja.toStdString())
            << numer;
        // Looked up afresh on each pass; its text must equal control text 6 of the new language,
        // so static captions are retranslated too.
        auto* podpis = about.findChild<QLabel*>(QStringLiteral("lblTytul6"));
        ASSERT_NE(podpis, nullptr);
        EXPECT_EQ(podpis->text().toStdString(), f.Jezyk()->TekstKontrolki(6).toStdString()) << numer;
    }
}

// Pixels of two same-sized pictures that differ clearly (a faint frame does not count).
int WyraznieRozne(const QImage& a, const QImage& b) {
    // Compares only the overlapping area and counts pixels whose largest channel difference
    // exceeds 80; e.g. red 200 against 100 differs by 100 and counts, grey 30 against 90 differs
    // by 60 and does not.
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            n += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                           std::abs(p.blue() - q.blue())}) > 80;
        }
    return n;
}

// Desktop styles draw a checked item's icon in place of its check mark (Fusion adds no
// more than a faint frame): the current language's row must still look clearly different.
TEST(MenuJezyka, ZaznaczenieWidacWStylachPulpitu) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    QMenu& menu = *f.Komponenty().menuJezyk;
    // The menu as it shows: aboutToShow ticks the current language.
    const auto wiersze = [&] {
        // popup() then processEvents() lets aboutToShow run and the menu lay out before grab();
        // hiding it afterwards lets the next call's popup show it again.
        menu.popup(QPoint(0, 0));
        QApplication::processEvents();
        const QImage obraz = menu.grab().toImage();
        menu.hide();
        std::map<int, QImage> w;
        for (QAction* a : menu.actions())
            w[a->property("numerJezyka").toInt()] = obraz.copy(menu.actionGeometry(a));
        return w;
    };
    for (const char* nazwa : {"Fusion", "Windows"}) {
        SCOPED_TRACE(nazwa);
        // The unique_ptr owns the style; the menu is set back to nullptr (the application style)
        // before the style is destroyed at the end of the pass.
        std::unique_ptr<QStyle> styl(QStyleFactory::create(QString::fromLatin1(nazwa)));
        ASSERT_NE(styl, nullptr);
        menu.setStyle(styl.get());
        // English is picked first so each style starts from the same state whatever the previous
        // pass left.
        Pozycja(f, 2)->trigger();
        const std::map<int, QImage> angielski = wiersze();
        Pozycja(f, 3)->trigger();
        const std::map<int, QImage> rosyjski = wiersze();
        // Only the two rows whose state changed look different, and clearly so.
        EXPECT_GT(WyraznieRozne(angielski.at(2), rosyjski.at(2)), 20);
        EXPECT_GT(WyraznieRozne(angielski.at(3), rosyjski.at(3)), 20);
        // QImage equality compares pixels: the untouched Turkish and Thai rows must not change at
        // all.
        EXPECT_EQ(angielski.at(6), rosyjski.at(6));
        EXPECT_EQ(angielski.at(8), rosyjski.at(8));
        menu.setStyle(nullptr);
    }
}

// A failed load (number 5, which has no resource) must leave every trace of the current Turkish
// (6) choice in place.
TEST(MenuJezyka, NieudaneWczytanieNicNieZmienia) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    Pozycja(f, 6)->trigger();
    const QString turecki = f.Komponenty().menuPolaczenie->title();
    // A stand-alone action outside the menu; WybierzJezyk reads only its "numerJezyka" property.
    QAction obcy;
    obcy.setProperty("numerJezyka", 5);
    f.WybierzJezyk(&obcy);
    EXPECT_EQ(f.OpcjeOkna().JezykProgramu, 6);
    EXPECT_EQ(f.Jezyk()->IdJezyka(), 6);
    EXPECT_EQ(f.Opcje()->CzytajInt(QStringLiteral("0"), 0), 6);
    EXPECT_EQ(f.Komponenty().menuPolaczenie->title(), turecki);
    EXPECT_EQ(Zaznaczone(f), std::vector<int>{6});
}

// The first window stores 5 as the language and is destroyed at the end of the block, before a
// second window opens on the same folders; that one must fall back to English.
TEST(MenuJezyka, StartZNiedostepnymJezykiemUzywaAngielskiego) {
    QTemporaryDir katalog;
    TParametryStartu s;
    s.FolderKonfiguracji = katalog.filePath(QStringLiteral("config"));
    s.FolderDokumentow = katalog.filePath(QStringLiteral("docs"));
    PytajacyNagrywajacy pytajacy;
    s.Pytajacy = &pytajacy;
    {
        TFrmGui f(s);
        f.Opcje()->ZapiszInt(QStringLiteral("0"), 5);
    }
    TFrmGui f(s);
    EXPECT_EQ(f.OpcjeOkna().JezykProgramu, 2);
    EXPECT_EQ(f.Jezyk()->IdJezyka(), 2);
    EXPECT_EQ(Zaznaczone(f), std::vector<int>{2});
    // The stored choice is left for a build that carries it.
    EXPECT_EQ(f.Opcje()->CzytajInt(QStringLiteral("0"), 0), 5);
}

// One product-name case: Nazwa names the test, Nastawa is passed to NadajNazwyProduktu, Wejscie
// holds text and second-value pairs, and Wynik the texts expected in the same order.
struct PrzypadekNazw {
    const char* Nazwa;
    int Nastawa;
    std::vector<std::pair<QString, int>> Wejscie;
    std::vector<QString> Wynik;
};
// Lets gtest print a case as its name instead of a byte dump.
void PrintTo(const PrzypadekNazw& p, std::ostream* os) {
    *os << p.Nazwa;
}

class NazwyProduktu : public testing::TestWithParam<PrzypadekNazw> {};

TEST_P(NazwyProduktu, Tabela) {
    const PrzypadekNazw& p = GetParam();
    TListaPozycji lista;
    for (const auto& [t, o] : p.Wejscie)
        lista.append(TPozycjaListy{t, o});
    NadajNazwyProduktu(p.Nastawa, lista);
    // The size check confirms NadajNazwyProduktu adds and removes no items; texts are then
    // compared index by index.
    ASSERT_EQ(lista.size(), static_cast<qsizetype>(p.Wynik.size()));
    for (std::size_t i = 0; i < p.Wynik.size(); ++i)
        EXPECT_EQ(lista[static_cast<qsizetype>(i)].Tekst, p.Wynik[i]) << i;
}

// With 63 only "Extended" changes while "Other" with the same second value stays; with 9 "Type"
// and "Typ" both take the product prefix, keeping the rest including the double space, and second
// value 3 gives a whole new name; 10 changes nothing. Test names come from Nazwa, so each must be
// a unique identifier.
INSTANTIATE_TEST_SUITE_P(
    Listy, NazwyProduktu,
    testing::Values(
        PrzypadekNazw{
            "Algorytm", 63, {{"Standard", 0}, {"Extended", 1}, {"Other", 1}}, {"Standard", "PRO", "Other"}},
        PrzypadekNazw{"Wtryskiwacz",
                      9,
                      {{"Type 1 low impedance", 0}, {"Anything", 3}, {"Single", 4}, {"Typ  double", 5}},
                      {"Dornalt 1 low impedance", "Dornalt KVEL", "Dornalt Single", "Dornalt  double"}},
        PrzypadekNazw{"InnaNastawa", 10, {{"Type 1", 1}, {"x y", 3}}, {"Type 1", "x y"}}),
    [](const testing::TestParamInfo<PrzypadekNazw>& i) { return std::string(i.param.Nazwa); });

// The setting-help window is shown and the recorder cleared, so only calls made by
// TlumaczFormularz are counted and the help window must be hidden afterwards.
TEST(ZastosujJezyk, KolejnoscNaStronachIDialogiSterownika) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    f.Czesci().FrmNastawaPomoc->show();
    o.D.Wyczysc();
    TlumaczFormularz(*f.Jezyk(), &f);
    const std::vector<std::string> oczekiwane{
        "Nastaw.OdswiezNastawy(false)",
        "Nastaw.PonowPodpowiedzNastawy()",
        "Informacji.OdswiezOkresyPrzegladu()",
        "Bledow.TlumaczNaglowkiSiatek()",
        "Informacji.TlumaczNaglowkiSiatek()",
        "Opcji.TlumaczMenuWskaznikow()",
        "Informacji.PokazHistorieZmian()",
        "Bledow.PokazBledy()",
        "Informacji.PokazStanProgramu()",
        "Informacji.PokazBledyObd(47,true)",
        "Informacji.PokazBledyObd(48,false)",
        "Informacji.PokazBledyObd(49,false)",
        "Informacji.WypelnijUstawieniaObd()",
        // the vehicle page's own translation
        "Informacji.PokazHistorieZmian()",
        "Informacji.PokazBledyObd(47,true)",
        "Informacji.PokazBledyObd(48,false)",
        "Informacji.PokazBledyObd(49,false)",
        "Informacji.WypelnijUstawieniaObd()",
        // the descriptions of the codes in the new language
        "Informacji.PokazBledyObd(47,true)",
        "Informacji.PokazBledyObd(48,false)",
        "Informacji.PokazBledyObd(49,false)",
        "Oscyloskopu.UstawPrzyciskPauzy(false)", // the pause button's hint, with the channel names
        "Oscyloskopu.Odswiez(Glowny)",
        "Oscyloskopu.Odswiez(Kalibracji)",
        "Opcji.UstawNazwyAfr()",
        "Bledow.OdswiezRejestrStanuPracy()",
    };
    // Entries starting with "Parametrow." are dropped (find returns 0 only for that prefix); their
    // count and order are not checked.
    std::vector<std::string> wpisy;
    for (const std::string& w : o.D.Wpisy)
        if (w.find("Parametrow.") != 0) wpisy.push_back(w);
    EXPECT_EQ(wpisy, oczekiwane);
    EXPECT_FALSE(f.Czesci().FrmNastawaPomoc->isVisible());
    // After translation the settings message title equals the product title, and the busy-key
    // message is message 37 of the loaded language.
    EXPECT_EQ(f.TytulKomunikatuUstawien(), f.StanOkna().TytulProduktu);
    EXPECT_EQ(f.KomunikatZajetegoKlawisza(), f.Jezyk()->Komunikat(37));
}

TEST(ZastosujJezyk, PodpowiedzNastawyWNowymJezyku) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    QPlainTextEdit* hint = f.Strony().Nastaw->rchEdtHint;
    // Nothing shown yet: nothing to show again.
    Pozycja(f, 3)->trigger();
    EXPECT_TRUE(hint->toPlainText().isEmpty());
    f.Strony().Nastaw->PokazPodpowiedzNastawy(9);
    const QString rosyjski = hint->toPlainText();
    ASSERT_FALSE(rosyjski.isEmpty());
    // Hint 9 shown in Russian must be rewritten in English after the switch, equal to
    // OpisNastawy(9).
    Pozycja(f, 2)->trigger();
    EXPECT_EQ(hint->toPlainText(), f.Jezyk()->OpisNastawy(9));
    EXPECT_NE(hint->toPlainText(), rosyjski);
}

TEST(ZastosujJezyk, WybranyOkresPrzegladuZostaje) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    QComboBox* c = f.Strony().Informacji->cbxInfoCzasDoPrzegladu;
    // The period is selected by its item data, not its position, so the check survives
    // retranslated texts.
    c->setCurrentIndex(c->findData(5000));
    ASSERT_EQ(c->currentData().toInt(), 5000);
    int zmiany = 0;
    QObject::connect(c, &QComboBox::currentIndexChanged, [&] { ++zmiany; });
    Pozycja(f, 6)->trigger();
    EXPECT_EQ(c->currentData().toInt(), 5000);
    EXPECT_EQ(c->itemText(0), f.Jezyk()->TekstDodatkowy(5));
    EXPECT_EQ(c->count(), 7);
    // A translation is no choice of the user's: nothing goes to the controller.
    EXPECT_EQ(zmiany, 0);
    // No choice stays no choice.
    c->setCurrentIndex(-1);
    // Index -1 means no selection; retranslation must not pick the first item.
    Pozycja(f, 2)->trigger();
    EXPECT_EQ(c->currentIndex(), -1);
    EXPECT_EQ(c->itemText(0), QStringLiteral("Switched off"));
}

// Open single-parameter windows take their parameter's name in the language
// now loaded, in the caption and the title panel: at a language change and at
// the end of every connection, which translates the window again.
struct OknaParametrowJezyk : ::testing::Test {
    // F is initialised from O, so O must stay declared before it.
    OknoTestowe O{false};
    TFrmGui& F = *O.F;
    // The two parameters whose single-parameter windows the tests open.
    static constexpr int Id[] = {NumerParametru::Obroty, NumerParametru::CisnienieGazu};

    // An ASSERT in SetUp stops the test before its body runs, so the body can use Okno(id) without
    // checking it.
    void SetUp() override {
        for (int id : Id)
            F.Strony().Parametrow->PrzelaczOknoParametru(id);
        for (int id : Id)
            ASSERT_NE(Okno(id), nullptr) << id;
    }
    // Indexes OknaParametrow by parameter number; qobject_cast gives nullptr when the entry holds
    // no TFrmParametrBiezacy.
    TFrmParametrBiezacy* Okno(int id) const {
        return qobject_cast<TFrmParametrBiezacy*>(
            F.Czesci().OknaParametrow[static_cast<std::size_t>(id)].data());
    }
    // Each window's caption and title panel against the loaded language's name.
    void SprawdzNazwy(const std::string& gdzie) {
        for (int id : Id) {
            const QString nazwa = F.Jezyk()->NazwaParametru(id).trimmed();
            // An ASSERT here returns only from this helper; the calling test goes on.
            ASSERT_FALSE(nazwa.startsWith(u'[')) << gdzie << " " << id;
            EXPECT_EQ(Okno(id)->windowTitle(), nazwa) << gdzie << " " << id;
            EXPECT_EQ(Okno(id)->pnlTytul->text(), nazwa) << gdzie << " " << id;
        }
    }
};

// Each non-English language must change the first window's title away from the English one
// recorded at start, and English at the end must restore it exactly.
TEST_F(OknaParametrowJezyk, ZmianaJezyka) {
    const QString obroty = Okno(Id[0])->windowTitle();
    for (int jezyk : {3, 6, 8, 2}) {
        Pozycja(F, jezyk)->trigger();
        ASSERT_EQ(F.Jezyk()->IdJezyka(), jezyk);
        SprawdzNazwy("language " + std::to_string(jezyk));
        if (jezyk != 2) {
            EXPECT_NE(Okno(Id[0])->windowTitle(), obroty) << jezyk;
        }
    }
    EXPECT_EQ(Okno(Id[0])->windowTitle(), obroty);
}

TEST_F(OknaParametrowJezyk, KoniecPolaczenia) {
    // Turkish is loaded first so a retranslation at the end of the connection can be told apart
    // from English.
    Pozycja(F, 6)->trigger();
    F.Sterownik()->UstawEtapPolaczenia(10);
    O.Zdarzenie(TZdarzenie::EtapPolaczenia);
    // Stage 10 delivered through the event must leave the window out of connecting mode.
    ASSERT_FALSE(F.StanOkna().TrybLaczenia);
    SprawdzNazwy("connected");
    // A closed window is left alone; the other keeps its name.
    Okno(Id[0])->close();
    O.Zdarzenie(TZdarzenie::EtapPolaczenia);
    EXPECT_EQ(Okno(Id[1])->windowTitle(), F.Jezyk()->NazwaParametru(Id[1]).trimmed());
}

// In Thai, each named grid's header columns must read TekstDodatkowy of the listed keys, in column
// order; findChildren checks every grid with that name.
TEST(ZastosujJezyk, NaglowkiSiatek) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    Pozycja(f, 8)->trigger();
    TModulJezyka& j = *f.Jezyk();
    const std::vector<std::pair<const char*, std::vector<int>>> siatki{
        {"advsgridBledyBiezace", {9, 11}},     {"advsgridBledyZarejestrowane", {9, 11}},
        {"advsgridRejestrStanuPracy", {7, 8}}, {"sgridHistoriaZmian", {13, 14, 15}},
        {"asgridFirmware", {38, 37}},
    };
    for (const auto& [nazwa, klucze] : siatki) {
        const QList<QTableWidget*> znalezione = f.findChildren<QTableWidget*>(QLatin1String(nazwa));
        ASSERT_FALSE(znalezione.isEmpty()) << nazwa;
        for (QTableWidget* g : znalezione)
            for (std::size_t k = 0; k < klucze.size(); ++k) {
                const QTableWidgetItem* it = g->horizontalHeaderItem(static_cast<int>(k));
                ASSERT_TRUE(it) << nazwa << " " << k;
                EXPECT_EQ(it->text(), j.TekstDodatkowy(klucze[k])) << nazwa << " " << k;
            }
    }
    // The two grids with a window of their own are translated there too.
    EXPECT_EQ(f.findChildren<QTableWidget*>(QStringLiteral("sgridHistoriaZmian")).size(), 2);
    EXPECT_EQ(f.findChildren<QTableWidget*>(QStringLiteral("advsgridRejestrStanuPracy")).size(), 2);
    QAbstractItemModel* m = f.Komponenty().FrmPGKomunikaty->Model;
    // The message window's table uses a model, so its three header columns are read through
    // headerData.
    const int klucze[] = {9, 13, 23};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(m->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString(), j.TekstDodatkowy(klucze[k]))
            << k;
}

} // namespace
