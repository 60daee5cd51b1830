// Every text of the side panel and the setting controls fits its box: the live
// values and their names (with and without the legend column), the captions,
// lists and values of the settings, at every window size from the smallest
// to a full-HD screen, in every language, on every page. The window is connected
// to the simulator, so the values are the ones a user sees.
#include "CzekajAz.h"
#include "OknoTestowe.h"
#include "Rozruch.h"
#include "StanowiskoSymulatora.h"
#include "TKontrolkaNastaw.h"
#include "TKontrolkaPB.h"
#include "TStronaBledow.h"
#include "TStrony.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testy_okna;

namespace {

struct TJezykTestu {
    int Numer;
    const char* Nazwa;
};

void PrintTo(const TJezykTestu& j, std::ostream* os) {
    *os << j.Nazwa;
}

struct TStronaTestu {
    const char* Nazwa;
    const char* Przycisk; // the side button that shows the page; none: a hot key's page
};

// From the smallest window the program allows to a full-HD screen, with the
// common laptop sizes between: the fonts change in steps, and a step can cut.
constexpr QSize Rozmiary[] = {{810, 625},  {900, 650},  {1024, 700}, {1024, 768},
                              {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}};

constexpr TStronaTestu Strony[] = {{"tbsTrybZaawansowany", "pnlPrzyciskParametry"},
                                   {"tbsKalibracja", "pnlPrzyciskKalibracja"},
                                   {"tbsMapa", "pnlPrzyciskMapa"},
                                   {"tbsOscyloskop", "pnlPrzyciskOscyloskop"},
                                   {"tbsBledy", "pnlPrzyciskBledy"},
                                   {"tbsInformacjeAuta", nullptr}};

// A text cut by its box: where, what, the pixels it needs and those it has.
struct TUciety {
    std::string Gdzie;
    QString Tekst;
    int Potrzeba;
    int Miejsce;
};

std::string Opis(const std::vector<TUciety>& u) {
    std::string s;
    for (const TUciety& c : u)
        s += "\n  " + c.Gdzie + " \"" + c.Tekst.toStdString() + "\" needs " + std::to_string(c.Potrzeba) +
             " px, has " + std::to_string(c.Miejsce);
    return s;
}

QString Tekst(const QTableWidget* g, int r, int k) {
    const QTableWidgetItem* it = g->item(r, k);
    return it ? it->text() : QString();
}

bool Widoczny(const QWidget* w, const QWidget* okno) {
    return w->isVisibleTo(okno) && w->width() > 0 && w->height() > 0;
}

// The room a one-line label gives its text: the contents without the margin and
// the indent Qt puts on the text's side.
int MiejsceEtykiety(const QLabel* l) {
    int miejsce = l->contentsRect().width() - 2 * l->margin();
    int wciecie = l->indent();
    if (wciecie < 0 && l->frameWidth() > 0)
        wciecie = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (wciecie > 0 && (l->alignment() & (Qt::AlignLeft | Qt::AlignRight))) miejsce -= wciecie;
    return miejsce;
}

// A label that breaks its text into lines: no word wider than the label, and the
// lines no taller than it.
void SprawdzEtykiete(const QLabel* l, const std::string& gdzie, std::vector<TUciety>& uciete) {
    const QString tekst = l->text();
    if (tekst.isEmpty()) return;
    const QFontMetrics m = l->fontMetrics();
    const int miejsce = MiejsceEtykiety(l);
    if (!l->wordWrap()) {
        const int potrzeba = m.horizontalAdvance(tekst);
        if (potrzeba > miejsce) uciete.push_back({gdzie, tekst, potrzeba, miejsce});
        return;
    }
    for (const QString& slowo : tekst.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (m.horizontalAdvance(slowo) > miejsce)
            uciete.push_back({gdzie, slowo, m.horizontalAdvance(slowo), miejsce});
    const int wysokosc = m.boundingRect(QRect(0, 0, miejsce, 10000), Qt::TextWordWrap, tekst).height();
    if (wysokosc > l->contentsRect().height())
        uciete.push_back({gdzie + " (height)", tekst, wysokosc, l->contentsRect().height()});
}

// A list shows its current text in the edit field of its frame, one pixel in on each side.
void SprawdzListe(const QComboBox* c, const std::string& gdzie, std::vector<TUciety>& uciete) {
    const QString tekst = c->currentText();
    if (tekst.isEmpty()) return;
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    o.currentText = tekst;
    const QRect pole = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
    const int potrzeba = c->fontMetrics().horizontalAdvance(tekst);
    const int miejsce = pole.width() - 2;
    if (potrzeba > miejsce) uciete.push_back({gdzie, tekst, potrzeba, miejsce});
}

// A read-only field shows its text in its contents, two pixels in on each side.
void SprawdzPole(const QLineEdit* e, const std::string& gdzie, std::vector<TUciety>& uciete) {
    const QString tekst = e->text();
    if (tekst.isEmpty() || !e->isReadOnly()) return;
    QStyleOptionFrame o;
    o.initFrom(e);
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    const QRect pole = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e);
    const QMargins m = e->textMargins();
    const int potrzeba = e->fontMetrics().horizontalAdvance(tekst);
    const int miejsce = pole.width() - m.left() - m.right() - 4;
    if (potrzeba > miejsce) uciete.push_back({gdzie, tekst, potrzeba, miejsce});
}

std::string Nazwa(const QWidget* w) {
    std::string s = w->objectName().toStdString();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->inherits("TKontrolkaPB") || p->inherits("TKontrolkaNastaw") || p->inherits("TKontrolkaCW"))
            return p->objectName().toStdString() + "/" + s;
    return s;
}

// The texts of the side panel's live values (names and values, in the injector
// rows too) and of the setting controls on the page shown.
std::vector<TUciety> Uciete(TFrmGui& f) {
    std::vector<TUciety> uciete;
    for (TKontrolkaPB* k : f.findChildren<TKontrolkaPB*>()) {
        if (!Widoczny(k, &f)) continue;
        SprawdzEtykiete(k->NazwaPanel(), Nazwa(k->NazwaPanel()), uciete);
        SprawdzEtykiete(k->WartoscPanel(), Nazwa(k->WartoscPanel()), uciete);
    }
    for (TKontrolkaNastaw* k : f.findChildren<TKontrolkaNastaw*>()) {
        if (!Widoczny(k, &f) || k->window() != &f) continue;
        SprawdzEtykiete(k->lblNazwa, Nazwa(k->lblNazwa), uciete);
        if (Widoczny(k->cbxWartosc, &f)) SprawdzListe(k->cbxWartosc, Nazwa(k->cbxWartosc), uciete);
        if (Widoczny(k->edtWartosc, &f)) SprawdzPole(k->edtWartosc, Nazwa(k->edtWartosc), uciete);
    }
    return uciete;
}

class TekstyWRamkach : public ::testing::TestWithParam<TJezykTestu> {
protected:
    std::unique_ptr<StanowiskoSymulatora> St;
    std::unique_ptr<OknoTestowe> O;

    void SetUp() override {
        St = std::make_unique<StanowiskoSymulatora>(symulator::KonfiguracjaSymulatora::Cylindrowy(4));
        ASSERT_TRUE(St->UruchomLinie());
        O = std::make_unique<OknoTestowe>(false);
        F().OpcjeOkna().ParametryPolaczenia.Port = 9;
        F().OpcjeOkna().ParametryPolaczenia.Autoszukanie = false;
        F().Sterownik()->UstawAutowyszukiwanie(false);
        F().menuPolaczRozlaczClick();
        ASSERT_TRUE(
            CzekajAz([&] { return Stan() == 3 && !F().Sterownik()->ProceduraPolaczeniaTrwa(); }, 30000));
        F().StanOkna().OknoPokazane = true;
        F().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&F()));
        Uspokoj();
    }
    void TearDown() override {
        if (O) F().Rozlacz();
        O.reset();
        St.reset();
    }
    TFrmGui& F() { return *O->F; }
    int Stan() { return F().Komponenty().pnlStanPolaczenia->property("stan").toInt(); }
    void Uspokoj() {
        ASSERT_TRUE(CzekajAz([&] { return !F().PrzeliczenieUkladuOczekuje(); }));
        QApplication::processEvents();
        ASSERT_TRUE(CzekajAz([&] { return !F().PrzeliczenieUkladuOczekuje(); }));
    }
    void WybierzJezyk(int numer) {
        QAction* wybrana = nullptr;
        for (QAction* a : F().Komponenty().menuJezyk->actions())
            if (a->property("numerJezyka").toInt() == numer) wybrana = a;
        ASSERT_NE(wybrana, nullptr);
        wybrana->trigger();
        Uspokoj();
    }
    void PokazStrone(const TStronaTestu& s) {
        if (s.Przycisk) {
            auto* p = F().findChild<QWidget*>(QLatin1String(s.Przycisk));
            ASSERT_NE(p, nullptr);
            QTest::mouseClick(p, Qt::LeftButton, {}, p->rect().center());
        } else {
            F().UstawStrone(F().IndeksStrony(F().findChild<QWidget*>(QLatin1String(s.Nazwa))));
        }
        Uspokoj();
        ASSERT_EQ(F().AktywnaStrona()->objectName().toStdString(), s.Nazwa);
    }
};

TEST_P(TekstyWRamkach, KazdyTekstMiesciSieWSwojejRamce) {
    WybierzJezyk(GetParam().Numer);
    // The values come from the controller: wait until they do.
    auto* rpm = F().findChild<TKontrolkaPB*>(QStringLiteral("TKontrolaPB_3"));
    ASSERT_NE(rpm, nullptr);
    ASSERT_TRUE(CzekajAz([&] { return rpm->WartoscPanel()->text().contains(QLatin1Char('[')); }));
    for (const QSize& rozmiar : Rozmiary) {
        F().resize(rozmiar);
        Uspokoj();
        for (const TStronaTestu& s : Strony) {
            PokazStrone(s);
            const std::vector<TUciety> u = Uciete(F());
            EXPECT_TRUE(u.empty()) << rozmiar.width() << "x" << rozmiar.height() << " " << s.Nazwa << ":"
                                   << Opis(u);
        }
    }
}

// The error names of the simulator's controller (registered ones hold a cylinder
// error, the longest): each is whole in its cell or whole in its tooltip, the name
// column is as wide as its longest name needs (the grid scrolls sideways), and the
// column headers are whole.
TEST_P(TekstyWRamkach, NazwyBledowCaleWSiatceIWPodpowiedzi) {
    WybierzJezyk(GetParam().Numer);
    TStronaBledow& strona = *F().Strony().Bledow;
    ASSERT_TRUE(CzekajAz([&] { return !Tekst(strona.advsgridBledyZarejestrowane, 0, 1).isEmpty(); }));
    for (const QSize& rozmiar : Rozmiary) {
        F().resize(rozmiar);
        Uspokoj();
        PokazStrone({"tbsBledy", "pnlPrzyciskBledy"});
        for (QTableWidget* g : {strona.advsgridBledyBiezace, strona.advsgridBledyZarejestrowane}) {
            const std::string gdzie = std::to_string(rozmiar.width()) + "x" +
                                      std::to_string(rozmiar.height()) + " " + g->objectName().toStdString();
            // A cell's text has the focus frame's margin and a pixel on each side.
            const int margines = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
            const QFontMetrics m = g->fontMetrics();
            for (int k = 0; k < g->columnCount(); ++k) {
                const QString naglowek = g->horizontalHeaderItem(k)->text();
                EXPECT_LE(g->horizontalHeader()->sectionSizeHint(k), g->columnWidth(k))
                    << gdzie << " header \"" << naglowek.toStdString() << "\"";
            }
            for (int r = 0; r < g->rowCount(); ++r) {
                const QTableWidgetItem* it = g->item(r, 1);
                if (!it || it->text().isEmpty()) continue;
                const int potrzeba = m.horizontalAdvance(it->text()) + margines;
                const bool cala = potrzeba <= g->columnWidth(1);
                EXPECT_TRUE(cala || it->toolTip() == it->text())
                    << gdzie << " row " << r << " \"" << it->text().toStdString() << "\" needs " << potrzeba
                    << " px, has " << g->columnWidth(1) << ", tooltip \"" << it->toolTip().toStdString()
                    << "\"";
                EXPECT_GE(g->columnWidth(1), potrzeba)
                    << gdzie << " row " << r << ": the name column does not take the width its name needs";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Jezyki, TekstyWRamkach,
                         ::testing::Values(TJezykTestu{2, "English"}, TJezykTestu{3, "Russian"},
                                           TJezykTestu{6, "Turkish"}, TJezykTestu{8, "Thai"}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

} // namespace
