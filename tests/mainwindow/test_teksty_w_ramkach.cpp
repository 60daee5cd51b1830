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
#include "TSterownik.h"
#include "TStronaBledow.h"
#include "TStrony.h"
#include "TWykres3D.h"
#include "TWykres3DRysunki.h"
#include "Wykres3DRysowanie.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <algorithm>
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

// --- The map chart's tables ---

// The least room left between two texts of a table side by side, and below a
// text's right end and the cell's edge: closer, neighbours read as one
// ("-0.1-0.2-0.2").
constexpr int OdstepTekstow = 2;

struct TWidokTabeli {
    const char* Nazwa;
    int Widok;
    bool Slupki;  // view 4: the bar chart under the table
    bool Korekta; // view 5: the rpm-correction grid with the table
};

constexpr TWidokTabeli WidokiTabel[] = {{"table with bar chart", wykres3d::WidokTabeli, true, false},
                                        {"table blocks", wykres3d::WidokTabeli, false, false},
                                        {"correction table and grid", wykres3d::WidokKorekty, false, true}};

void UstawWidokTabeli(TWykres3D& w, const TWidokTabeli& v) {
    if (w.Widok != v.Widok) w.UstawWidok(v.Widok);
    w.Przyciski[wykres3d::PSlupki].Zaznaczony = v.Slupki;
    if (v.Korekta) {
        for (int i = wykres3d::PKorektaObrotow; i <= wykres3d::PKorekta5; ++i)
            w.Przyciski[static_cast<std::size_t>(i)].Zaznaczony = i == wykres3d::PKorektaObrotow;
        w.Przyciski[wykres3d::PTabela].Zaznaczony = true;
        w.Przyciski[wykres3d::PObd].Zaznaczony = false;
    }
    w.PrzeliczUklad();
    w.Rysuj();
}

struct TTekstTabeli {
    QRect Pole;     // the advance and the line height from where it is drawn
    QRect Atrament; // the pixels its glyphs cover
    std::string Tekst;
    int Rozmiar;
    int Rozciagniecie; // letter width, percent
};

// The texts the chart draws inside its table (headers, block values), with
// the chart's own layout and painters and the fonts its bitmaps use.
std::vector<TTekstTabeli> TekstyTabeli(const TWykres3D& w, TSterownik& sterownik, wykres3d::TStanWykresu& s) {
    s = w;
    const TObrazyWykresu o = sterownik.ObrazyWykresu();
    wykres3d::TTekstyWykresu teksty;
    for (std::size_t i = 0; i < teksty.size(); ++i)
        teksty[i] = w.TekstyWykresu[i].toStdString();
    TNarzedziaQt n;
    const wykres3d::TKontekstRysowania k{o, teksty, w.width(), w.height(), false, &n};
    wykres3d::TPlotno tlo(n), bufor(n);
    wykres3d::PrzeliczUklad(s, k, tlo);
    wykres3d::Rysuj(s, k, tlo, bufor);
    const QRect tabela(QPoint(s.TabelaLewa, s.TabelaDol - wykres3d::WierszeTabeli * s.WysokoscWiersza),
                       QPoint(s.TabelaLewa + wykres3d::KolumnyTabeli * s.SzerokoscKolumny, s.TabelaDol));
    std::vector<TTekstTabeli> wynik;
    for (const wykres3d::TPlotno* p : {&tlo, &bufor})
        for (const wykres3d::TRysunek& r : p->Rysunki) {
            if (r.Rodzaj != wykres3d::TRodzajRysunku::Tekst || r.Tekst.empty()) continue;
            const QFontMetrics& m =
                n.Miara(r.Czcionka.Rozmiar, r.Czcionka.Pogrubiona, r.Czcionka.Rozciagniecie);
            const QString t = QString::fromStdString(r.Tekst);
            const QRect pole(r.X1, r.Y1, m.horizontalAdvance(t), m.height());
            const QRect atrament = m.tightBoundingRect(t).translated(r.X1, r.Y1 + m.ascent());
            if (tabela.contains(pole.center()))
                wynik.push_back({pole, atrament, r.Tekst, r.Czcionka.Rozmiar, r.Czcionka.Rozciagniecie});
        }
    return wynik;
}

// Every text of the map chart's table views is readable at every window size
// and in every language: drawn at the smallest readable size or larger, within
// the table, the header column's within their column, no text running into
// another; the rpm headers whole (a run of joined cells where one column cannot
// hold four digits), the corner whole or in its tooltip. In the rpm-correction
// grid every header is whole in its cell, and a value or corner its cell cuts
// shows whole in its tooltip.
TEST_P(TekstyWRamkach, TekstyTabelWykresuCzytelne) {
    WybierzJezyk(GetParam().Numer);
    TWykres3D& w = *F().Czesci().Wykres3D;
    TSterownik& sterownik = *F().Sterownik();
    // The simulator's collected maps give every block a value.
    ASSERT_TRUE(CzekajAz([&] {
        const TObrazyWykresu o = sterownik.ObrazyWykresu();
        return std::any_of(o.MapaBenzyny.begin(), o.MapaBenzyny.end(), [](std::uint8_t b) { return b != 0; });
    }));
    for (const QSize& rozmiar : Rozmiary) {
        F().resize(rozmiar);
        Uspokoj();
        PokazStrone({"tbsMapa", "pnlPrzyciskMapa"});
        for (const TWidokTabeli& v : WidokiTabel) {
            UstawWidokTabeli(w, v);
            QApplication::processEvents();
            const std::string gdzie =
                std::to_string(rozmiar.width()) + "x" + std::to_string(rozmiar.height()) + " " + v.Nazwa;
            wykres3d::TStanWykresu s;
            const std::vector<TTekstTabeli> t = TekstyTabeli(w, sterownik, s);
            ASSERT_FALSE(t.empty()) << gdzie;
            const int lewa = s.TabelaLewa,
                      prawa = s.TabelaLewa + wykres3d::KolumnyTabeli * s.SzerokoscKolumny;
            int bloki = 0;
            for (const TTekstTabeli& a : t) {
                const std::string opis = gdzie + " \"" + a.Tekst + "\" at " + std::to_string(a.Pole.x()) +
                                         "," + std::to_string(a.Pole.y()) + " size " +
                                         std::to_string(a.Rozmiar);
                bloki += a.Rozmiar == s.CzcionkaBloku ? 1 : 0;
                EXPECT_GE(a.Rozmiar, wykres3d::NajmniejszaCzcionka) << opis;
                EXPECT_GE(a.Pole.left(), lewa + 1) << opis;
                EXPECT_LE(a.Pole.left() + a.Pole.width(), prawa + 1) << opis;
                // Header column (and corner): within the column, clear of its borders;
                // a corner cut there is shown whole in its tooltip.
                const bool podpowiedz = !s.PodpowiedzNaroznika.empty() && a.Tekst == s.PodpowiedzNaroznika;
                if (a.Pole.left() < lewa + s.SzerokoscKolumny && !podpowiedz) {
                    EXPECT_LE(a.Pole.left() + a.Pole.width(), lewa + s.SzerokoscKolumny - 1) << opis;
                }
                // A header's glyphs within its row.
                if (a.Rozmiar == s.CzcionkaNaglowkow.Rozmiar && a.Rozmiar != s.CzcionkaBloku) {
                    EXPECT_LE(a.Atrament.height(), s.WysokoscWiersza - 1) << opis;
                }
                for (const TTekstTabeli& b : t) {
                    if (&a == &b || a.Atrament.bottom() < b.Atrament.top() ||
                        b.Atrament.bottom() < a.Atrament.top())
                        continue;
                    if (b.Atrament.left() < a.Atrament.left()) continue;
                    EXPECT_GE(b.Atrament.left() - a.Atrament.right() - 1, OdstepTekstow)
                        << opis << " runs into \"" << b.Tekst << "\" at " << b.Pole.x() << "," << b.Pole.y();
                }
            }
            EXPECT_GT(bloki, 0) << gdzie << ": no block value drawn";
            if (!v.Korekta) continue;

            // The correction grid, as it paints its cells.
            const QTableWidget* g = w.sgridKorekty;
            ASSERT_NE(g, nullptr) << gdzie;
            ASSERT_TRUE(g->isVisible()) << gdzie;
            const TNarzedziaQt n(g->viewport());
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c) {
                    if (r == 0 && c > 0 && g->columnSpan(0, c) == 0) continue;
                    const QModelIndex i = g->model()->index(r, c);
                    const QRect komorka = g->visualRect(i); // without the grid's lines
                    if (komorka.width() <= 0) continue;     // inside a joined run
                    const bool naglowek = r == 0 || c == 0;
                    const int rozmiar = naglowek ? w.SiatkaCzcionkaNaglowka : w.SiatkaCzcionkaKomorki;
                    const int rozciagniecie = r == 0 && c == 0 ? w.SiatkaRozciagniecieNaroznika
                                              : naglowek       ? w.SiatkaRozciagniecieNaglowka
                                                               : w.SiatkaRozciagniecieKomorki;
                    const QFontMetrics& m = n.Miara(rozmiar, false, rozciagniecie);
                    const QString tekst = w.TekstSiatki(c, r);
                    const std::string opis = gdzie + " grid cell (" + std::to_string(c) + ", " +
                                             std::to_string(r) + ") \"" + tekst.toStdString() + "\" size " +
                                             std::to_string(rozmiar) + " width " +
                                             std::to_string(rozciagniecie) + "%";
                    EXPECT_GE(rozmiar, wykres3d::NajmniejszaCzcionka) << opis;
                    if (!tekst.isEmpty() && !(r == 0 && c == 0)) {
                        EXPECT_LE(m.tightBoundingRect(tekst).height(), komorka.height()) << opis;
                    }
                    const int potrzeba = m.horizontalAdvance(tekst), miejsce = komorka.width() - 2;
                    const bool cala = potrzeba <= miejsce;
                    if (naglowek && !(r == 0 && c == 0))
                        EXPECT_TRUE(cala) << opis << " needs " << potrzeba << " px, has " << miejsce;
                    else
                        EXPECT_TRUE(cala || w.PodpowiedzSiatki(c, r) == tekst)
                            << opis << " needs " << potrzeba << " px, has " << miejsce << ", no tooltip";
                }
            // A cut corner shows whole where the mouse rests on it.
            const QString naroznik = w.PodpowiedzSiatki(0, 0);
            if (!naroznik.isEmpty()) {
                const QPoint srodek = g->visualRect(g->model()->index(0, 0)).center();
                QHelpEvent e(QEvent::ToolTip, srodek, g->viewport()->mapToGlobal(srodek));
                QApplication::sendEvent(g->viewport(), &e);
                EXPECT_EQ(QToolTip::text(), naroznik) << gdzie;
                QToolTip::hideText();
            }
        }
    }
}

// The table's corner, with both maps shown or one: its text and the map buttons.
struct TNaroznikTabeli {
    const char* Nazwa;
    int Tekst;
    bool Benzyna;
    bool Gaz;
};

constexpr TNaroznikTabeli NaroznikiTabeli[] = {{"both maps", wykres3d::TekstNaroznikaObu, true, true},
                                               {"petrol map", wykres3d::TekstNaroznikaBenzyny, true, false},
                                               {"gas map", wykres3d::TekstNaroznikaGazu, false, true}};

// The corner of the map chart's table, in every table view at every window size,
// fitted as the correction grid's corner: the headers' size, never below the
// smallest readable one, narrower letters where it needs them; whole in its cell
// clear of the borders (and then without a tooltip) or, where even the narrowest
// letters are too wide, cut and shown whole in the tooltip of its cell.
TEST_P(TekstyWRamkach, NaroznikTabeliWykresuCalyLubWPodpowiedzi) {
    WybierzJezyk(GetParam().Numer);
    TWykres3D& w = *F().Czesci().Wykres3D;
    TSterownik& sterownik = *F().Sterownik();
    for (const QSize& rozmiar : Rozmiary) {
        F().resize(rozmiar);
        Uspokoj();
        PokazStrone({"tbsMapa", "pnlPrzyciskMapa"});
        for (const TWidokTabeli& v : WidokiTabel)
            for (const TNaroznikTabeli& n : NaroznikiTabeli) {
                UstawWidokTabeli(w, v);
                w.Przyciski[wykres3d::PBenzyna].Zaznaczony = n.Benzyna;
                w.Przyciski[wykres3d::PGaz].Zaznaczony = n.Gaz;
                w.PrzeliczUklad();
                w.Rysuj();
                QApplication::processEvents();
                const std::string tekst = w.TekstyWykresu[static_cast<std::size_t>(n.Tekst)].toStdString();
                const std::string gdzie = std::to_string(rozmiar.width()) + "x" +
                                          std::to_string(rozmiar.height()) + " " + v.Nazwa + ", " + n.Nazwa +
                                          " \"" + tekst + "\"";
                wykres3d::TStanWykresu s;
                const std::vector<TTekstTabeli> t = TekstyTabeli(w, sterownik, s);
                const int lewa = s.TabelaLewa, SK = s.SzerokoscKolumny;
                const auto a = std::find_if(t.begin(), t.end(), [&](const TTekstTabeli& e) {
                    return e.Tekst == tekst && e.Pole.left() < lewa + SK;
                });
                ASSERT_NE(a, t.end()) << gdzie << ": no corner drawn";
                const std::string opis = gdzie + " size " + std::to_string(a->Rozmiar) + " width " +
                                         std::to_string(a->Rozciagniecie) + "%, " +
                                         std::to_string(a->Pole.width()) + " px in a column of " +
                                         std::to_string(SK);
                EXPECT_EQ(a->Rozmiar, s.CzcionkaNaglowkow.Rozmiar) << opis;
                EXPECT_GE(a->Rozmiar, wykres3d::NajmniejszaCzcionka) << opis;
                const bool caly = a->Pole.left() >= lewa + 1 && a->Pole.right() + 1 <= lewa + SK - 1;
                if (!caly) {
                    EXPECT_EQ(a->Rozciagniecie,
                              wykres3d::Rozciagniecia[std::size(wykres3d::Rozciagniecia) - 1])
                        << opis << ": cut before the narrowest letters were tried";
                }
                // Where the mouse rests on the corner's cell.
                const QPoint srodek(lewa + SK / 2, s.TabelaDol - wykres3d::WierszeTabeli * s.WysokoscWiersza +
                                                       s.WysokoscWiersza / 2);
                QToolTip::hideText();
                QHelpEvent e(QEvent::ToolTip, srodek, w.mapToGlobal(srodek));
                QApplication::sendEvent(&w, &e);
                if (caly) {
                    EXPECT_FALSE(e.isAccepted()) << opis << ": a whole corner has a tooltip";
                } else {
                    EXPECT_TRUE(e.isAccepted()) << opis << ": cut, and no tooltip";
                    EXPECT_EQ(QToolTip::text().toStdString(), tekst) << opis << ": cut, and no tooltip";
                }
                QToolTip::hideText();
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Jezyki, TekstyWRamkach,
                         ::testing::Values(TJezykTestu{2, "English"}, TJezykTestu{3, "Russian"},
                                           TJezykTestu{6, "Turkish"}, TJezykTestu{8, "Thai"}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

} // namespace
