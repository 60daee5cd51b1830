// Fonts fitted to the window as it is: the same page at the same size shows the same
// fonts at a fresh start, after the window grew to that size and after a language
// switch and back.
#include "OknoTestowe.h"
#include "Rozruch.h"
#include "TKontrolkaNastaw.h"
#include "TKontrolkaPB.h"

#include <QApplication>
#include <QComboBox>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace testy_okna;

namespace {

using TCzcionki = std::map<std::string, int>;

void Uspokoj(TFrmGui& f) {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        if (!f.PrzeliczenieUkladuOczekuje()) {
            QApplication::processEvents();
            if (!f.PrzeliczenieUkladuOczekuje()) return;
        }
    }
}

int Rozmiar(TFrmGui& f, const char* nazwa) {
    auto* w = f.findChild<QWidget*>(QLatin1String(nazwa));
    return w ? w->font().pointSize() : -1;
}

// The fonts of every page that fits them, each page shown as a user shows it.
TCzcionki Czcionki(TFrmGui& f) {
    TCzcionki c;
    for (const int strona : {0, 1, 2, 3, 4, StronaFirmware}) {
        f.PokazStrone(strona);
        Uspokoj(f);
        const std::string s = std::to_string(strona) + ".";
        c[s + "RozmiarCzcionkiPB"] = f.StanOkna().RozmiarCzcionkiPB;
        c[s + "WysokoscWierszaPB"] = f.StanOkna().WysokoscWierszaPB;
        c[s + "RozmiarCzcionkiNastaw"] = f.StanOkna().RozmiarCzcionkiNastaw;
        for (const char* n :
             {"Label5", "pnlStanPolaczenia", "pnlCzasWtryskuNaglowek", "pnlPrzelaczenieNaGaz",
              "pnlPrzelaczenieNaBenzyne", "pnlInfoBSterownik", "memoInfoBoot", "pnlInfoVin", "pnlNazwaEtapu"})
            c[s + n] = Rozmiar(f, n);
    }
    return c;
}

void WybierzJezyk(TFrmGui& f, int numer) {
    for (QAction* a : f.Komponenty().menuJezyk->actions())
        if (a->property("numerJezyka").toInt() == numer) a->trigger();
    Uspokoj(f);
}

TCzcionki NaStarcie(QSize rozmiar) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    f.resize(rozmiar);
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    Uspokoj(f);
    return Czcionki(f);
}

void Porownaj(const TCzcionki& oczekiwane, const TCzcionki& c, const char* kiedy) {
    for (const auto& [nazwa, rozmiar] : oczekiwane)
        EXPECT_EQ(c.at(nazwa), rozmiar) << nazwa << " " << kiedy;
}

} // namespace

TEST(UkladCzcionek, TeSameCzcionkiNaStarciePoZmianieRozmiaruIJezyka) {
    const QSize duzy(1920, 1080), maly(1366, 768);
    const TCzcionki startDuzy = NaStarcie(duzy);
    const TCzcionki startMaly = NaStarcie(maly);
    // The sizes matter: the larger window has larger live values.
    EXPECT_GT(startDuzy.at("0.RozmiarCzcionkiPB"), startMaly.at("0.RozmiarCzcionkiPB"));

    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    f.resize(maly);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Uspokoj(f);
    Porownaj(startMaly, Czcionki(f), "at start, small");
    f.resize(duzy);
    Uspokoj(f);
    Porownaj(startDuzy, Czcionki(f), "grown");
    WybierzJezyk(f, 8);
    WybierzJezyk(f, 2);
    Porownaj(startDuzy, Czcionki(f), "after a language switch and back");
    f.resize(maly);
    Uspokoj(f);
    Porownaj(startMaly, Czcionki(f), "shrunk");
}

// A value with a Thai unit is drawn in one face with its digits, as the values beside it;
// the vehicle page's rows (injector type, jet diameter) keep their editors whole in Thai
// at a large window.
TEST(UkladCzcionek, TajskiWJednejTwarzyIWierszeAutaCale) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    f.resize(1920, 1080);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Uspokoj(f);
    const QString domyslna = QApplication::font().family();
    const auto twarze = [](const QFont& czcionka, const QString& tekst) {
        QTextLayout uklad(tekst, czcionka);
        uklad.beginLayout();
        uklad.createLine();
        uklad.endLayout();
        std::set<std::string> w;
        for (const QGlyphRun& r : uklad.glyphRuns())
            w.insert(r.rawFont().familyName().toStdString());
        return w;
    };
    WybierzJezyk(f, 8);
    TKontrolkaNastaw* wartosc = nullptr;
    for (TKontrolkaNastaw* k : f.Strony().Nastaw->KontrolkiNastaw())
        if (k->RodzajUkladu == 0 && !k->edtWartosc->isHidden()) wartosc = k;
    ASSERT_NE(wartosc, nullptr);
    EXPECT_EQ(twarze(wartosc->edtWartosc->font(), QStringLiteral("600 [รอบ/นาที]")).size(), 1u);
    EXPECT_EQ(twarze(wartosc->edtWartosc->font(), QStringLiteral("600 [รอบ/นาที]")),
              twarze(wartosc->edtWartosc->font(), QStringLiteral("35 [°C]")));

    f.PokazStrone(0);
    int wiersze = 0;
    for (TKontrolkaNastaw* k : f.Strony().Nastaw->KontrolkiNastaw()) {
        if (k->RodzajUkladu != 4) continue;
        ++wiersze;
        const QWidget* edytor =
            k->cbxWartosc->isHidden() ? static_cast<QWidget*>(k->edtWartosc) : k->cbxWartosc;
        EXPECT_GE(edytor->height(), edytor->sizeHint().height()) << k->IdNastawy;
        EXPECT_LE(edytor->mapTo(k, QPoint(0, edytor->height())).y(), k->height()) << k->IdNastawy;
        EXPECT_GE(k->height(), QFontMetrics(k->lblNazwa->font()).height()) << k->IdNastawy;
    }
    EXPECT_EQ(wiersze, 2);

    WybierzJezyk(f, 2);
    EXPECT_EQ(QApplication::font().family(), domyslna);
}
