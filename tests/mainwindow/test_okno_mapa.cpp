// The map page of the main window: the chart made on it, its caption texts from
// the language, the correction-lookup callback and the page's keys.
#include "TFrmGui.h"
#include "TOpcjeProgramuRejestr.h"
#include "TSterownik.h"
#include "TWykres3D.h"
#include "Wykres3D.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Question asker that shows nothing and answers No to every yes/no question, so no dialog can
// block the window under test.
struct PytajacyCichy : TPytajacy {
    void Ostrzezenie(QWidget*, const QString&, const QString&) override {}
    void Informacja(QWidget*, const QString&, const QString&) override {}
    bool PytanieTakNie(QWidget*, const QString&, const QString&) override { return false; }
};

// Members are destroyed in reverse order, so the window F goes first, before the asker it points
// to and before the temporary folder that holds its options is removed.
struct OknoMapy {
    QTemporaryDir Katalog;
    PytajacyCichy Pytajacy;
    std::unique_ptr<TFrmGui> F;
    OknoMapy() {
        TParametryStartu s;
        // Both folders lie inside a fresh temporary folder, so each test starts with an empty
        // options store.
        s.FolderKonfiguracji = Katalog.filePath(QStringLiteral("config"));
        s.FolderDokumentow = Katalog.filePath(QStringLiteral("docs"));
        s.Pytajacy = &Pytajacy;
        F = std::make_unique<TFrmGui>(s);
    }
};

// The chart is built on the map page, shares the window's controller object and starts with its
// view, bank mode, two colours and an event callback already set.
TEST(OknoMapa, WykresNaStronieMapy) {
    OknoMapy o;
    TFrmGui& f = *o.F;
    ASSERT_NE(f.Czesci().Wykres3D, nullptr);
    TWykres3D& w = *f.Czesci().Wykres3D;
    EXPECT_EQ(w.parentWidget(), f.Czesci().tbsMapa);
    EXPECT_EQ(w.Sterownik, f.Sterownik());
    EXPECT_EQ(w.Widok, wykres3d::WidokOdchylki);
    EXPECT_EQ(w.TrybBankowObd, 0);
    EXPECT_EQ(w.KolorBenzyny, 0xFF0000u);
    EXPECT_EQ(w.KolorGazu, 0x8000u);
    EXPECT_TRUE(w.OnZdarzenie != nullptr);
    // Caption texts from the chart-labels section, by the chart's own index table.
    EXPECT_EQ(w.TekstyWykresu[0], QStringLiteral("RPM"));
    EXPECT_EQ(w.TekstyWykresu[9], QStringLiteral("Calibration"));
    EXPECT_EQ(w.TekstyWykresu[11], QStringLiteral("Adaptation"));
    EXPECT_EQ(w.TekstyWykresu[14], QStringLiteral("PRO"));
    EXPECT_EQ(w.TekstyWykresu[36], QStringLiteral("Table"));
    EXPECT_EQ(w.TekstyWykresu[39], QStringLiteral("Bar chart"));
    EXPECT_EQ(w.TekstyWykresu[40], QStringLiteral("Idle"));
    EXPECT_EQ(w.TekstyWykresu[52], QStringLiteral("Maps collecting status"));
    EXPECT_EQ(w.TekstyWykresu[53], QStringLiteral("[ms]"));
    EXPECT_EQ(w.TekstyWykresu[55], QStringLiteral("P-G"));
    EXPECT_EQ(w.TekstyWykresu[59], QStringLiteral("%/rpm"));
    // A missing text would read "[19] -NN".
    for (const QString& t : w.TekstyWykresu)
        EXPECT_FALSE(t.isEmpty() || t.startsWith(QStringLiteral("[19] -"))) << t.toStdString();
}

TEST(OknoMapa, SterownikPrzeliczaKrzywaPrzezWykres) {
    OknoMapy o;
    // The copy is const, yet writing its Nastawy reaches the controller's settings, because the
    // result is later read back through the same copy.
    const TObrazyWykresu obrazy = o.F->Sterownik()->ObrazyWykresu();
    obrazy.Nastawy[128] = 0;
    obrazy.Nastawy[129] = 160;
    obrazy.Nastawy[142] = 255;
    obrazy.Nastawy[143] = 100;
    // Setting 128=0 with 129=160 gives TablicaKorekty[0]=160, and 142=255 with 143=100 gives
    // TablicaKorekty[255]=100.
    o.F->Sterownik()->PowiadomWykres3D(0);
    EXPECT_EQ(obrazy.TablicaKorekty[0], 160);
    EXPECT_EQ(obrazy.TablicaKorekty[255], 100);
}

TEST(OknoMapa, KlawiszeStronyMapyIdaDoWykresuRaz) {
    OknoMapy o;
    TFrmGui& f = *o.F;
    // Key clicks reach the focus widget only once the window is active, hence the wait that
    // follows.
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    TWykres3D& w = *f.Czesci().Wykres3D;
    const TObrazyWykresu obrazy = f.Sterownik()->ObrazyWykresu();
    obrazy.Nastawy[63] = 0;
    obrazy.Nastawy[64] = 0;
    obrazy.Nastawy[65] = 120;
    obrazy.Nastawy[66] = 60;
    obrazy.Nastawy[67] = 110;
    obrazy.Nastawy[94] = 200;
    obrazy.Nastawy[95] = 98;
    // The selected point is fixed before any key, so each arrow acts on known values.
    w.WybranyPunktMnoznika = 1;

    // Another page: the chart hears nothing.
    f.PokazStrone(0);
    // Sends Up to whatever holds the focus, or to the window itself when nothing does.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_Up);
    EXPECT_EQ(obrazy.Nastawy[67], 110);

    f.PokazStrone(2);
    ASSERT_EQ(f.Czesci().PageControlMain->currentWidget(), f.Czesci().tbsMapa);
    ASSERT_NE(w.edtFokus, nullptr);
    // UstawFokus moves the focus to edtFokus, the widget that receives the chart's keys.
    w.UstawFokus();
    ASSERT_TRUE(w.edtFokus->hasFocus());
    QTest::keyClick(w.edtFokus, Qt::Key_Up);
    // 111 and not 112 shows the key was handled exactly once.
    EXPECT_EQ(obrazy.Nastawy[67], 111);
    QTest::keyClick(w.edtFokus, Qt::Key_Right);
    EXPECT_EQ(obrazy.Nastawy[66], 61);
    // A page hot key still works while the chart's receiver has the focus: it
    // is no text field. Function 6 (errors page) on F7.
    TOpcjeProgramuRejestr r(o.Katalog.filePath(QStringLiteral("config")));
    ASSERT_TRUE(r.OtworzKlucz(f.KluczOpcji()));
    // The shortcut is written to the store first, because WczytajSkroty reads the shortcuts from
    // it.
    r.ZapiszInt(QStringLiteral("H_KEY_6"), 0x76);
    f.WczytajSkroty();
    QTest::keyClick(w.edtFokus, Qt::Key_F7);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsBledy);
}

} // namespace
