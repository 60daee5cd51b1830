// The calibration start and message windows and the change-history window,
// driven through their named widgets.
#include "TFrmHistoriaZmianSterownik.h"
#include "TFrmKalibracjaPomijanie.h"
#include "TFrmKalibracjaStart.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Nazwany records a non-fatal failure naming the child when it is missing and still returns the
// pointer, so the test goes on past a failed lookup.
template <typename T> T* Nazwany(QWidget& okno, const char* nazwa) {
    auto* w = okno.findChild<T*>(QLatin1String(nazwa));
    EXPECT_NE(w, nullptr) << nazwa;
    return w;
}

TEST(OknoKalibracjaStart, StartWywolujeAkcjeAnulujIEscZamykaja) {
    QWidget wlasciciel;
    TFrmKalibracjaStart okno(&wlasciciel);
    int starty = 0;
    okno.UstawOnStart([&] { ++starty; });
    okno.show();
    // chbxKalibracjaWolneObroty is the only box that starts ticked; the four boxes checked next
    // start cleared.
    EXPECT_TRUE(Nazwany<QCheckBox>(okno, "chbxKalibracjaWolneObroty")->isChecked());
    for (const char* n : {"chbxSprawdzenieNastaw", "chbxTestPodlaczenia", "chbxBezKontroliCisnienia",
                          "chbxWszystkieWtryskiwaczeJednoczesnie"})
        EXPECT_FALSE(Nazwany<QCheckBox>(okno, n)->isChecked()) << n;
    QTest::mouseClick(Nazwany<QPushButton>(okno, "btnStartKalibracja"), Qt::LeftButton);
    EXPECT_EQ(starty, 1);
    EXPECT_TRUE(okno.isVisible()); // the owner's start action decides whether it closes
    // The stop button and Escape both hide the window without calling the start action, so the
    // count stays at 1 through both.
    QTest::mouseClick(Nazwany<QPushButton>(okno, "btnStopKalibracja"), Qt::LeftButton);
    EXPECT_FALSE(okno.isVisible());
    okno.show();
    QTest::keyClick(&okno, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(starty, 1);
    okno.UstawOnStart(nullptr);
    okno.WywolajOnStart(); // no action: nothing happens
}

TEST(OknoKalibracjaPomijanie, TypyPrzyciskiIKolory) {
    QWidget wlasciciel;
    TFrmKalibracjaPomijanie okno(&wlasciciel);
    okno.show();
    auto* zamknij = Nazwany<QPushButton>(okno, "btnZamknijOkno");
    auto* kontynuuj = Nazwany<QPushButton>(okno, "btnKontynuuj");
    auto* przerwij = Nazwany<QPushButton>(okno, "btnPrzerwijKalibracje");
    // Type 1 hides the close button and shows continue and abort, with abort laid out to the right
    // of continue. Type 2 shows only close. Each type sets its own Kolor, and an unknown type
    // keeps the previous type and its colour.
    okno.UstawTyp(1);
    EXPECT_FALSE(zamknij->isVisible());
    EXPECT_TRUE(kontynuuj->isVisible());
    EXPECT_TRUE(przerwij->isVisible());
    EXPECT_EQ(okno.Kolor(), 0x91FFFFu);
    EXPECT_GT(przerwij->x(), kontynuuj->x());
    okno.UstawTyp(2);
    EXPECT_TRUE(zamknij->isVisible());
    EXPECT_FALSE(kontynuuj->isVisible() || przerwij->isVisible());
    EXPECT_EQ(okno.Typ(), 2);
    okno.UstawTyp(7); // unknown: nothing changes
    EXPECT_EQ(okno.Typ(), 2);
    EXPECT_EQ(okno.Kolor(), 0xB75Bu);

    // UstawTekst returns whether the text changed. Setting the same text again returns false and
    // leaves LiczbaPrzebudowan as it was, so an unchanged message does not rebuild the window.
    EXPECT_TRUE(okno.UstawTekst(QStringLiteral("RPM too high")));
    const int przebudowy = okno.LiczbaPrzebudowan();
    EXPECT_FALSE(okno.UstawTekst(QStringLiteral("RPM too high")));
    EXPECT_EQ(okno.LiczbaPrzebudowan(), przebudowy);

    QStringList klikniete;
    // OnPrzycisk receives the clicked button's object name. Close is clicked while type 2 shows
    // it, then type 1 is set so that continue and abort become visible and clickable.
    okno.OnPrzycisk = [&](const QString& n) { klikniete << n; };
    QTest::mouseClick(zamknij, Qt::LeftButton);
    okno.UstawTyp(1);
    QTest::mouseClick(kontynuuj, Qt::LeftButton);
    QTest::mouseClick(przerwij, Qt::LeftButton);
    EXPECT_EQ(klikniete, (QStringList{"btnZamknijOkno", "btnKontynuuj", "btnPrzerwijKalibracje"}));
}

TEST(OknoHistoriiZmian, KopiaSiatkiIEsc) {
    QWidget wlasciciel;
    TFrmHistoriaZmianSterownik okno(&wlasciciel);
    // The source has 2 rows, 3 columns and header labels, with a different background in each row.
    // The checks below can then tell whether KopiujZ carries over text, colour and headers.
    QTableWidget zrodlo(2, 3);
    zrodlo.setHorizontalHeaderLabels({"Date", "Change", "Pc ID"});
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < 3; ++k) {
            auto* c = new QTableWidgetItem(QStringLiteral("%1/%2").arg(w).arg(k));
            c->setBackground(QColor(w ? 0xA8 : 0xFF, 0xFF, w ? 0xD3 : 0xFF));
            zrodlo.setItem(w, k, c);
        }
    okno.KopiujZ(zrodlo);
    okno.UstawKodKomputera(QStringLiteral("PC-1"));
    okno.show();
    auto* g = Nazwany<QTableWidget>(okno, "sgridHistoriaZmian");
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(1, 2)->text(), QStringLiteral("1/2"));
    EXPECT_EQ(g->item(1, 0)->background().color(), QColor(0xA8, 0xFF, 0xD3));
    // The copied cells come out centred, although the source items keep their default alignment.
    EXPECT_EQ(g->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), QStringLiteral("Pc ID"));
    EXPECT_EQ(Nazwany<QLabel>(okno, "lblKodKomputera")->text(), QStringLiteral("PC-1"));
    // The first column takes a fifth of the grid's width, for example 100 on a grid 500 wide.
    EXPECT_EQ(g->columnWidth(0), g->width() / 5);
    QTest::keyClick(&okno, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
}

} // namespace
