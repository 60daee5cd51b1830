// The setting windows on their own, driven as a user drives them.
#include "TFrmFiltrObrotow.h"
#include "TFrmNastawaPomoc.h"
#include "TFrmOdczytWgrywanieUstawien.h"
#include "TFrmParametrBiezacy.h"
#include "TFrmWtryskiwaczGazowy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// wlasciciel is declared before okno, so it is destroyed after it. In the other order the parent
// would delete a window that is still a member.
struct OknoPliku {
    QWidget wlasciciel;
    TFrmOdczytWgrywanieUstawien okno{&wlasciciel};
    OknoPliku() {
        // Index 0 of the mode box is readout and index 1 is upload; the tests choose modes by
        // index.
        okno.cbxTrybPracy->addItems({QStringLiteral("Settings readout"), QStringLiteral("Settings upload")});
        okno.show();
    }
    // The click lands 6 px in from the box's left end, half way down, so it toggles the box as a
    // user's click would.
    void Kliknij(QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }
};

TEST(OknoPlikuUstawien, ReadoutDisablesTheParts) {
    OknoPliku o;
    EXPECT_EQ(o.okno.cbxTrybPracy->currentIndex(), 0);
    EXPECT_FALSE(o.okno.chbxNastawy->isEnabled());
    EXPECT_FALSE(o.okno.chbxKObroty->isEnabled());
    EXPECT_TRUE(o.okno.btnDalej->isEnabled());
    EXPECT_FALSE(o.okno.WyborGrup);
}

TEST(OknoPlikuUstawien, CorrectionsTickAndLockTheSettings) {
    OknoPliku o;
    // Switching to upload sets WyborGrup and enables the group boxes. With none of them ticked,
    // Next is disabled.
    o.okno.cbxTrybPracy->setCurrentIndex(1);
    EXPECT_TRUE(o.okno.WyborGrup);
    EXPECT_FALSE(o.okno.btnDalej->isEnabled()); // nothing ticked
    // Ticking the speed correction also ticks the settings box and locks it. Unticking the
    // correction unlocks the settings box but leaves it ticked, so the next click on it clears it
    // and leaves no group chosen.
    o.Kliknij(o.okno.chbxKObroty);
    EXPECT_TRUE(o.okno.chbxKObroty->isChecked());
    EXPECT_TRUE(o.okno.chbxNastawy->isChecked());
    EXPECT_FALSE(o.okno.chbxNastawy->isEnabled());
    EXPECT_TRUE(o.okno.btnDalej->isEnabled());
    o.Kliknij(o.okno.chbxKObroty);
    EXPECT_TRUE(o.okno.chbxNastawy->isEnabled());
    EXPECT_TRUE(o.okno.chbxNastawy->isChecked()); // still ticked
    o.Kliknij(o.okno.chbxNastawy);
    EXPECT_FALSE(o.okno.btnDalej->isEnabled());
    o.Kliknij(o.okno.chbxMG);
    EXPECT_TRUE(o.okno.btnDalej->isEnabled());
    // Wybor reports the final state: mode 1, with only the gas map ticked.
    const TWyborOdczytuUstawien w = o.okno.Wybor();
    EXPECT_EQ(w.Tryb, 1);
    EXPECT_TRUE(w.MapaGazu);
    EXPECT_FALSE(w.Nastawy);
    EXPECT_FALSE(w.KorektaObrotow);
}

TEST(OknoPlikuUstawien, NextAndCancelSetTheResult) {
    OknoPliku o;
    // Without OnDalej, Next closes the window with Wynik 1. Showing the window again resets Wynik
    // to 0, and Escape then closes it leaving 0.
    QTest::mouseClick(o.okno.btnDalej, Qt::LeftButton);
    EXPECT_EQ(o.okno.Wynik, 1);
    EXPECT_FALSE(o.okno.isVisible());
    o.okno.show();
    EXPECT_EQ(o.okno.Wynik, 0); // every showing starts afresh
    QTest::keyClick(&o.okno, Qt::Key_Escape);
    EXPECT_EQ(o.okno.Wynik, 0);
    EXPECT_FALSE(o.okno.isVisible());
}

TEST(OknoPlikuUstawien, NextAsksFirstAndMayStayOpen) {
    OknoPliku o;
    bool pozwol = false;
    // OnDalej is asked before closing. While it returns false the window stays open and Wynik
    // stays 0.
    o.okno.OnDalej = [&] { return pozwol; };
    QTest::mouseClick(o.okno.btnDalej, Qt::LeftButton);
    EXPECT_TRUE(o.okno.isVisible());
    EXPECT_EQ(o.okno.Wynik, 0);
    pozwol = true;
    QTest::mouseClick(o.okno.btnDalej, Qt::LeftButton);
    EXPECT_EQ(o.okno.Wynik, 1);
}

TEST(OknoWtryskiwacza, PanelsByCountColourAndClick) {
    QWidget wlasciciel;
    TFrmWtryskiwaczGazowy okno(&wlasciciel);
    okno.show();
    // With 6 injectors, panels up to PW6 are shown and PW7 is hidden.
    okno.UstawLiczbeWtryskiwaczy(6);
    EXPECT_TRUE(okno.findChild<QWidget*>(QStringLiteral("PW6"))->isVisible());
    EXPECT_FALSE(okno.findChild<QWidget*>(QStringLiteral("PW7"))->isVisible());
    // Injectors are numbered from 1 while PW is indexed from 0, so injector 3 is PW[2]. A
    // switched-off injector's panel is red and the others stay green.
    okno.UstawStanWtryskiwacza(3, true);
    EXPECT_TRUE(okno.CzyWylaczony(3));
    EXPECT_EQ(okno.PW[2]->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(okno.PW[1]->palette().color(QPalette::Window), QColor(0, 0x80, 0));
    // Numbers outside 1..8 are ignored both when setting and when asking, so CzyWylaczony(9) is
    // false.
    okno.UstawStanWtryskiwacza(0, true); // outside 1..8: nothing
    okno.UstawStanWtryskiwacza(9, true);
    EXPECT_FALSE(okno.CzyWylaczony(9));
    std::vector<int> klikniete;
    okno.OnKlikWtryskiwacza = [&](int n) { klikniete.push_back(n); };
    // Clicking PW[4] reports injector 5, the same 1-based numbering.
    QTest::mouseClick(okno.PW[4], Qt::LeftButton);
    EXPECT_EQ(klikniete, std::vector<int>{5});
}

TEST(OknaNastaw, EscAndTheCloseButtonClose) {
    QWidget wlasciciel;
    TFrmFiltrObrotow okno(&wlasciciel);
    okno.show();
    QTest::keyClick(&okno, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
    okno.show();
    QTest::mouseClick(okno.btnZamknijOkno, Qt::LeftButton);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_NE(okno.findChild<QWidget*>(QStringLiteral("grdpnl")), nullptr);
}

TEST(OknoPomocyNastawy, ClosesOnEscAndOnADoubleClickIntoTheText) {
    QWidget wlasciciel;
    TFrmNastawaPomoc okno(&wlasciciel);
    okno.show();
    QTest::keyClick(&okno, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
    okno.show();
    // The double-click goes to Memo1's viewport, which receives the text edit's mouse events.
    QTest::mouseDClick(okno.Memo1->viewport(), Qt::LeftButton);
    EXPECT_FALSE(okno.isVisible());
}

TEST(OknoParametru, ValueFontGrowsWithTheWindow) {
    QWidget wlasciciel;
    TFrmParametrBiezacy okno(&wlasciciel);
    okno.pnlWielkosc->setText(QStringLiteral("790 [RPM] "));
    okno.show();
    // processEvents after each resize lets the resize handler refit the value font before its
    // pixel size is read.
    okno.resize(300, 160);
    QCoreApplication::processEvents();
    const int mala = okno.pnlWielkosc->font().pixelSize();
    okno.resize(900, 500);
    QCoreApplication::processEvents();
    const int duza = okno.pnlWielkosc->font().pixelSize();
    EXPECT_GE(mala, 8);
    EXPECT_GT(duza, mala);
    EXPECT_LE(duza, TFrmParametrBiezacy::NajwiekszaCzcionka);
    const QFontMetrics m(okno.pnlWielkosc->font());
    // At the larger size the fitted font still leaves more than 40 px spare for a four-digit value
    // with a three-letter unit.
    EXPECT_LT(m.horizontalAdvance(QStringLiteral("0000 [xxx]")), okno.pnlWielkosc->width() - 40);
    // The design size is the least.
    okno.resize(100, 50);
    EXPECT_GE(okno.width(), 300);
}

TEST(OknoParametru, FontFittingStopsAtItsLimits) {
    QFont f;
    // The fitting stops at its bounds: a 5 by 5 box fits nothing, so it returns 8, its least
    // height, and a huge box returns the ceiling passed as the last argument, 199.
    EXPECT_EQ(DopasujWysokoscCzcionki(f, QStringLiteral("0000 [xxx]"), 5, 5, 199), 8);
    EXPECT_EQ(DopasujWysokoscCzcionki(f, QStringLiteral("0"), 100000, 100000, 199), 199);
}

} // namespace
