// Every text the side panel shows fits its box: the live values and their names
// (with and without the legend column), at every window size from the smallest
// to a full-HD screen, in every language, on every page. The window is connected
// to the simulator, so the values are the ones a user sees.
#include "CzekajAz.h"
#include "OknoTestowe.h"
#include "Rozruch.h"
#include "StanowiskoSymulatora.h"
#include "TKontrolkaPB.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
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

constexpr QSize Rozmiary[] = {{810, 625}, {1024, 700}, {1366, 768}, {1920, 1080}};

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

void SprawdzEtykiete(const QLabel* l, const std::string& gdzie, std::vector<TUciety>& uciete) {
    const QString tekst = l->text();
    if (tekst.isEmpty() || l->wordWrap()) return;
    const int potrzeba = l->fontMetrics().horizontalAdvance(tekst);
    const int miejsce = MiejsceEtykiety(l);
    if (potrzeba > miejsce) uciete.push_back({gdzie, tekst, potrzeba, miejsce});
}

std::string Nazwa(const QWidget* w) {
    std::string s = w->objectName().toStdString();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->inherits("TKontrolkaPB") || p->inherits("TKontrolkaNastaw") || p->inherits("TKontrolkaCW"))
            return p->objectName().toStdString() + "/" + s;
    return s;
}

// The texts of the side panel's live values: names and values, in the injector rows too.
std::vector<TUciety> Uciete(TFrmGui& f) {
    std::vector<TUciety> uciete;
    for (TKontrolkaPB* k : f.findChildren<TKontrolkaPB*>()) {
        if (!Widoczny(k, &f)) continue;
        SprawdzEtykiete(k->NazwaPanel(), Nazwa(k->NazwaPanel()), uciete);
        SprawdzEtykiete(k->WartoscPanel(), Nazwa(k->WartoscPanel()), uciete);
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

INSTANTIATE_TEST_SUITE_P(Jezyki, TekstyWRamkach,
                         ::testing::Values(TJezykTestu{2, "English"}, TJezykTestu{3, "Russian"},
                                           TJezykTestu{6, "Turkish"}, TJezykTestu{8, "Thai"}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

} // namespace
