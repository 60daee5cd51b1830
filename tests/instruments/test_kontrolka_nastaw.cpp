// Setting control: the event records each user action raises, per kind.
#include "TKontrolkaNastaw.h"
#include "TlumaczFormularz.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// One raised event reduced to its kind, direction and value; the defaulted equality lets a whole
// recorded sequence be compared with a single EXPECT_EQ.
struct Z {
    int Rodzaj, Kierunek, Wartosc;
    bool operator==(const Z&) const = default;
};

// A control named "Nastawa_7_0" with setting id 7 and two list items, "Off" carrying 0 and "On"
// carrying 3. The handler is installed before the kind and items are set, so any event those steps
// raised would also land in z.
struct Rig {
    TKontrolkaNastaw k;
    std::vector<Z> z;
    // With zObsluga false no handler is installed, which BezObslugiNicNieWysyla relies on.
    explicit Rig(int rodzaj, bool zObsluga = true) {
        k.setObjectName(QStringLiteral("Nastawa_7_0"));
        k.IdNastawy = 7;
        if (zObsluga)
            k.UstawOnZmiana([this](TZdarzenieNastawa e) {
                EXPECT_EQ(e.IdNastawy, 7);
                EXPECT_EQ(e.NazwaKontrolki, QStringLiteral("Nastawa_7_0"));
                // Each event must carry the id and object name set above; only kind, direction and
                // value are kept for comparison.
                z.push_back({e.Rodzaj, e.Kierunek, e.Wartosc});
            });
        k.UstawRodzaj(rodzaj);
        k.DodajPozycje(QStringLiteral("Off"), 0);
        k.DodajPozycje(QStringLiteral("On"), 3);
    }
};

enum class Akcja { Gora, Dol, StrzalkaPrawo, StrzalkaLewo, Szczegoly, Lista };

// Keys go to the edit field and the arrow and details buttons are clicked. setCurrentIndex does
// not raise QComboBox::activated, so the list case emits it itself, for index 1, the "On" item
// whose value is 3.
void Wykonaj(Rig& r, Akcja a) {
    switch (a) {
    case Akcja::Gora:
        QTest::keyClick(r.k.edtWartosc, Qt::Key_Up);
        break;
    case Akcja::Dol:
        QTest::keyClick(r.k.edtWartosc, Qt::Key_Down);
        break;
    case Akcja::StrzalkaPrawo:
        r.k.updWartosc->Prawa()->click();
        break;
    case Akcja::StrzalkaLewo:
        r.k.updWartosc->Lewa()->click();
        break;
    case Akcja::Szczegoly:
        r.k.btnSzczegoly->click();
        break;
    case Akcja::Lista:
        r.k.cbxWartosc->setCurrentIndex(1);
        emit r.k.cbxWartosc->activated(1);
        break;
    }
}

// In the expected rows, Up and right arrow give direction 0, Down and left arrow give direction 1,
// and the list gives direction 2 with the chosen item's value 3. Most actions raise a kind-0 event
// followed by a kind-2 one, details raises one kind-1 event, and kind 4 raises nothing.
TEST(KontrolkaNastaw, ZdarzeniaWedlugAkcjiIRodzaju) {
    struct P {
        int rodzaj;
        Akcja akcja;
        std::vector<Z> oczekiwane;
    };
    const std::vector<P> tabela = {
        {2, Akcja::Gora, {{0, 0, 0}, {2, 0, 0}}},
        {2, Akcja::Dol, {{0, 1, 0}, {2, 1, 0}}},
        {3, Akcja::StrzalkaPrawo, {{0, 0, 0}, {2, 0, 0}}},
        {3, Akcja::StrzalkaLewo, {{0, 1, 0}, {2, 1, 0}}},
        {3, Akcja::Szczegoly, {{1, 0, 0}}},
        {1, Akcja::Szczegoly, {{1, 0, 0}}},
        {0, Akcja::Lista, {{0, 2, 3}, {2, 2, 3}}},
        {4, Akcja::Gora, {}},
        {4, Akcja::StrzalkaPrawo, {}},
    };
    for (const P& p : tabela) {
        // A fresh Rig for each row keeps events from earlier rows out of the comparison.
        Rig r(p.rodzaj);
        Wykonaj(r, p.akcja);
        EXPECT_EQ(r.z, p.oczekiwane) << "kind " << p.rodzaj << " action " << int(p.akcja);
    }
}

TEST(KontrolkaNastaw, BezObslugiNicNieWysyla) {
    Rig r(2, false);
    r.k.Zwieksz(); // must not crash
    EXPECT_TRUE(r.z.empty());
}

// isHidden is checked rather than isVisible: the control is never shown, so isVisible would be
// false for every child. The rows cover list only, list with details, field with arrows, field
// with arrows and details, and field alone for kinds 0 to 4.
TEST(KontrolkaNastaw, WidocznoscWedlugRodzaju) {
    struct P {
        int rodzaj;
        bool lista, pole, strzalki, szczegoly;
    };
    for (const P& p :
         {P{0, true, false, false, false}, P{1, true, false, false, true}, P{2, false, true, true, false},
          P{3, false, true, true, true}, P{4, false, true, false, false}}) {
        TKontrolkaNastaw k;
        k.UstawRodzaj(p.rodzaj);
        EXPECT_EQ(!k.cbxWartosc->isHidden(), p.lista) << p.rodzaj;
        EXPECT_EQ(!k.edtWartosc->isHidden(), p.pole) << p.rodzaj;
        EXPECT_EQ(!k.pnlStrzalki->isHidden(), p.strzalki) << p.rodzaj;
        EXPECT_EQ(!k.pnlSzczegoly->isHidden(), p.szczegoly) << p.rodzaj;
        EXPECT_EQ(k.CzyPoleLiczbowe(), p.rodzaj >= 2);
        EXPECT_EQ(k.ZdarzeniaWylaczone, p.rodzaj == 4);
    }
    // Kind 4 also hides updWartosc itself, not only the arrow panel.
    TKontrolkaNastaw k;
    k.UstawRodzaj(4);
    EXPECT_TRUE(k.updWartosc->isHidden());
}

// UstawPozycjeListy picks an item by its value, not its index: value 3 selects index 1, and a
// value no item carries keeps the current selection. Neither call raises an event.
TEST(KontrolkaNastaw, PozycjaListyBezZdarzenia) {
    Rig r(0);
    r.k.UstawPozycjeListy(3);
    EXPECT_EQ(r.k.cbxWartosc->currentIndex(), 1);
    r.k.UstawPozycjeListy(9); // no item carries 9: unchanged
    EXPECT_EQ(r.k.cbxWartosc->currentIndex(), 1);
    EXPECT_TRUE(r.z.empty());
}

// The window is shown and made active so that focus can move at all. z is cleared after setup
// because entering the edit field raises an event of its own (see the next test), and showing may
// already have done that.
TEST(KontrolkaNastaw, PodswietlenieBezZdarzeniaUzupelniajacego) {
    QWidget okno;
    Rig r(2);
    r.k.setParent(&okno);
    okno.show();
    okno.activateWindow();
    QApplication::setActiveWindow(&okno);
    r.k.setFocus(); // showing may have focused the edit already
    QApplication::processEvents();
    r.z.clear();
    r.k.Podswietl(true);
    EXPECT_TRUE(r.z.empty());
    EXPECT_TRUE(r.k.lblNazwa->font().underline());
    EXPECT_TRUE(r.k.edtWartosc->hasFocus());
    r.k.Podswietl(false);
    EXPECT_FALSE(r.k.lblNazwa->font().underline());

    // A disabled editor leaves the focus on the control itself.
    Rig r2(0);
    r2.k.setParent(&okno);
    r2.k.setFocusPolicy(Qt::StrongFocus);
    r2.k.show();
    r2.k.cbxWartosc->setEnabled(false);
    r2.k.Podswietl(true);
    EXPECT_TRUE(r2.k.hasFocus());
    EXPECT_TRUE(r2.z.empty());
}

// Focus entering the edit field raises exactly one kind-2 event with direction 0 and value 0.
TEST(KontrolkaNastaw, WejscieDoEdytoraToZdarzenieUzupelniajace) {
    QWidget okno;
    Rig r(2);
    r.k.setParent(&okno);
    okno.show();
    QApplication::setActiveWindow(&okno);
    r.k.edtWartosc->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(r.z, (std::vector<Z>{{2, 0, 0}}));
}

// With a first argument of true the arrows are hidden and the edit field disabled. (false, false)
// brings the arrows back but leaves the field disabled; only a second argument of true enables the
// field and updWartosc.
TEST(KontrolkaNastaw, Blokada) {
    TKontrolkaNastaw k;
    k.UstawRodzaj(2);
    k.UstawBlokade(true, false);
    EXPECT_TRUE(k.pnlStrzalki->isHidden());
    EXPECT_FALSE(k.edtWartosc->isEnabled());
    k.UstawBlokade(false, false);
    EXPECT_FALSE(k.pnlStrzalki->isHidden());
    EXPECT_FALSE(k.edtWartosc->isEnabled());
    k.UstawBlokade(false, true);
    EXPECT_TRUE(k.edtWartosc->isEnabled());
    EXPECT_TRUE(k.updWartosc->isEnabled());
}

// The control is owned by okno through its parent and is deleted with it. With language 2 loaded,
// translating form "FrmTest" must reach the control, with id 0 and tag 1, and give it a non-empty
// name.
TEST(KontrolkaNastaw, TlumaczenieZnajdujeKontrolke) {
    TModulJezyka jezyk;
    ASSERT_TRUE(jezyk.WczytajJezyk(2));
    QWidget okno;
    okno.setObjectName(QStringLiteral("FrmTest"));
    auto* k = new TKontrolkaNastaw(&okno);
    k->IdNastawy = 0;
    k->setProperty("tag", 1);
    TlumaczFormularz(jezyk, &okno);
    EXPECT_FALSE(k->Nazwa().isEmpty());
}

// "&&" becomes one "&", a single "&" before a character is dropped ("A &&& B" gives "A & B"), a
// trailing lone "&" stays, and a null string stays null. UstawNazwe applies the same conversion to
// the label.
TEST(KontrolkaNastaw, CaptionShowsMnemonicMarksAsTheUserReadsThem) {
    const std::pair<QString, QString> przypadki[] = {
        {QStringLiteral("&& Min. gas press. time"), QStringLiteral("& Min. gas press. time")},
        {QStringLiteral("&Save"), QStringLiteral("Save")},
        {QStringLiteral("A &&& B"), QStringLiteral("A & B")},
        {QStringLiteral("Tail &"), QStringLiteral("Tail &")},
        {QString(), QString()},
    };
    for (const auto& [podpis, oczekiwany] : przypadki)
        EXPECT_EQ(TekstPodpisu(podpis), oczekiwany) << podpis.toStdString();
    TKontrolkaNastaw k;
    k.UstawNazwe(QStringLiteral("&& Max engine load"));
    EXPECT_EQ(k.lblNazwa->text(), QStringLiteral("& Max engine load"));
}

} // namespace
