#pragma once
// The map chart on a page of its own window, with a controller object whose
// images hold a Standard curve. The chart's owner events are recorded, each
// with whether the chart was painting when it came.
#include "TSterownik.h"
#include "TWykres3D.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace testy {

struct TZdarzenieWykresu {
    int Kod, A, B;
    bool Rysowanie = false; // the chart was painting when it came
    bool operator==(const TZdarzenieWykresu&) const = default;
};

inline void PrintTo(const TZdarzenieWykresu& z, std::ostream* os) {
    *os << "(" << z.Kod << ", " << z.A << ", " << z.B << (z.Rysowanie ? ", in a paint)" : ")");
}

struct TStronaWykresu {
    QTemporaryDir Rejestr;
    TSterownik S;
    QWidget Okno;
    TWykres3D* W = nullptr;
    std::vector<TZdarzenieWykresu> Zdarzenia;

    // With `zSymulatorem` the simulator's key file is in the registry folder
    // before the chart starts. The page is not shown: Pokaz and Odslon do that.
    explicit TStronaWykresu(bool zSymulatorem = false) {
        if (zSymulatorem) {
            QFile plik(Rejestr.filePath(QStringLiteral("Zurororad.ini")));
            plik.open(QIODevice::WriteOnly);
        }
        Okno.resize(820, 620);
        W = new TWykres3D(&Okno, Rejestr.path());
        W->setGeometry(10, 10, 800, 600);
        W->Sterownik = &S;
        W->OnZdarzenie = [this](TWykres3D* nadawca, int kod, int a, int b) {
            EXPECT_EQ(nadawca, W);
            Zdarzenia.push_back({kod, a, b, W->Rysowanie});
        };
        const TObrazyWykresu o = S.ObrazyWykresu();
        o.Nastawy[63] = 0;
        const int punkty[][2] = {{0, 120}, {30, 118}, {60, 110}, {100, 104}, {120, 102}};
        for (int i = 0; i < 5; ++i) {
            o.Nastawy[static_cast<std::size_t>(64 + 2 * i)] = static_cast<std::uint8_t>(punkty[i][0]);
            o.Nastawy[static_cast<std::size_t>(65 + 2 * i)] = static_cast<std::uint8_t>(punkty[i][1]);
        }
        o.Nastawy[94] = 200;
        o.Nastawy[95] = 98;
    }
    TObrazyWykresu O() { return S.ObrazyWykresu(); }
    // Shown and the active window, so keys reach the chart.
    void Pokaz() {
        Okno.show();
        Okno.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Okno));
    }
    // Shown and painted; what the chart reported until then is forgotten.
    void Odslon() {
        Okno.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Okno));
        Zdarzenia.clear();
    }
    QImage Obraz() { return W->grab().toImage(); }
};

} // namespace testy
