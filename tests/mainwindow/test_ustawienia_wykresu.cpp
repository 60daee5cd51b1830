// The trace settings window driven as a user would: spin edits, the colour
// panel, the check box, the buttons and Esc; filling it reports nothing.
#include "TFrmUstawieniaWykresu.h"
#include "TModulJezyka.h"
#include "TPanelKlik.h"
#include "TlumaczFormularz.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Each test gets a parentless window whose reports are captured: every OnZmiana call lands in
// zmiany as a (kind, value) pair and every OnDomyslne call increments domyslne.
struct OknoUstawien : ::testing::Test {
    TFrmUstawieniaWykresu okno{nullptr};
    std::vector<std::pair<int, int>> zmiany;
    int domyslne = 0;
    void SetUp() override {
        // The handlers are set before Wypelnij, so any report the filling made would be recorded;
        // WypelnienieNicNieZglasza checks that none is.
        okno.OnZmiana = [this](int r, int w) { zmiany.emplace_back(r, w); };
        okno.OnDomyslne = [this] { ++domyslne; };
        // Gain 4, colour 0x000080, position 50, visible: the red part sits in the low byte, so the
        // colour panel shows QColor(0x80, 0, 0).
        okno.Wypelnij("Reducer temp.", {4, 0x000080, 50, true});
        okno.show();
        // Mouse and key clicks below need the window actually exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    }
    // findChild returns null for a missing name or wrong type, and the tests dereference the
    // result unchecked.
    template <typename T> T* Znajdz(const char* nazwa) { return okno.findChild<T*>(QLatin1String(nazwa)); }
};

TEST_F(OknoUstawien, WypelnienieNicNieZglasza) {
    EXPECT_TRUE(zmiany.empty());
    EXPECT_EQ(Znajdz<QLineEdit>("edtNazwa")->text(), QStringLiteral("Reducer temp."));
    EXPECT_EQ(Znajdz<QSpinBox>("spnPozycja")->value(), 50);
    EXPECT_EQ(Znajdz<QSpinBox>("spnWzmocnienie")->value(), 4);
    EXPECT_TRUE(Znajdz<QCheckBox>("chkWidoczny")->isChecked());
    EXPECT_EQ(okno.Styl(), (TStylWykresu{4, 0x000080, 50, true}));
    EXPECT_EQ(Znajdz<QLabel>("pnlKolor")->palette().color(QPalette::Window), QColor(0x80, 0, 0));
}

TEST_F(OknoUstawien, KazdaKontrolkaZglaszaSwojRodzaj) {
    QSpinBox* pozycja = Znajdz<QSpinBox>("spnPozycja");
    pozycja->setFocus();
    QTest::keyClick(pozycja, Qt::Key_Up);
    QSpinBox* wzmocnienie = Znajdz<QSpinBox>("spnWzmocnienie");
    wzmocnienie->setFocus();
    QTest::keyClick(wzmocnienie, Qt::Key_Down);
    QCheckBox* widoczny = Znajdz<QCheckBox>("chkWidoczny");
    // Clicks at x = 6, on the box itself, which unticks it from its filled state.
    QTest::mouseClick(widoczny, Qt::LeftButton, {}, QPoint(6, widoczny->height() / 2));
    QColor poczatkowy;
    // Stands in for the colour dialog: it gets the current colour and returns the chosen one, or
    // nullopt for a cancel.
    okno.WybierzKolor = [&poczatkowy](const QColor& c) -> std::optional<QColor> {
        poczatkowy = c;
        return QColor(0x12, 0x34, 0x56);
    };
    QTest::mouseClick(Znajdz<TPanelKlik>("pnlKolor"), Qt::LeftButton);
    EXPECT_EQ(poczatkowy, QColor(0x80, 0, 0));
    // Kinds 1 position (50 up to 51), 2 gain (4 down to 3), 4 visibility (0), 3 colour:
    // QColor(0x12, 0x34, 0x56) packs as 0x563412, red lowest.
    const std::vector<std::pair<int, int>> oczekiwane = {{1, 51}, {2, 3}, {4, 0}, {3, 0x563412}};
    EXPECT_EQ(zmiany, oczekiwane);
    // A cancelled colour dialog changes nothing.
    okno.WybierzKolor = [](const QColor&) -> std::optional<QColor> { return std::nullopt; };
    QTest::mouseClick(Znajdz<TPanelKlik>("pnlKolor"), Qt::LeftButton);
    EXPECT_EQ(zmiany.size(), oczekiwane.size());
    EXPECT_EQ(okno.Styl().Kolor, 0x563412u);
}

TEST_F(OknoUstawien, ZakresyPolEdycji) {
    QSpinBox* pozycja = Znajdz<QSpinBox>("spnPozycja");
    QSpinBox* wzmocnienie = Znajdz<QSpinBox>("spnWzmocnienie");
    EXPECT_EQ(pozycja->minimum(), 1);
    EXPECT_EQ(pozycja->maximum(), 100);
    EXPECT_EQ(wzmocnienie->minimum(), 1);
    EXPECT_EQ(wzmocnienie->maximum(), 50);
}

// Defaults reports through OnDomyslne and leaves the window open; OK and Esc both close it without
// any OnZmiana report.
TEST_F(OknoUstawien, PrzyciskiIEsc) {
    QTest::mouseClick(Znajdz<QPushButton>("btnDomyslne"), Qt::LeftButton);
    EXPECT_EQ(domyslne, 1);
    EXPECT_TRUE(okno.isVisible());
    QTest::mouseClick(Znajdz<QPushButton>("btnOK"), Qt::LeftButton);
    EXPECT_FALSE(okno.isVisible());
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QTest::keyClick(&okno, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_TRUE(zmiany.empty());
}

TEST(OknoUstawienTlumaczenie, TekstyZModuluJezyka) {
    TModulJezyka jezyk;
    ASSERT_TRUE(jezyk.WczytajJezyk(2));
    TFrmUstawieniaWykresu okno(nullptr);
    TlumaczFormularz(jezyk, &okno);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Trace settings"));
    EXPECT_EQ(okno.lblPozycja->text(), QStringLiteral("Y position in %"));
    // Trimmed because these two captions may carry padding around the translated text.
    EXPECT_EQ(okno.lblWzmocnienie->text().trimmed(), QStringLiteral("Gain"));
    EXPECT_EQ(okno.lblKolor->text().trimmed(), QStringLiteral("Colour"));
    EXPECT_EQ(okno.chkWidoczny->text(), QStringLiteral("Visible"));
    EXPECT_EQ(okno.btnDomyslne->text(), QStringLiteral("Default settings"));
    EXPECT_EQ(okno.btnOK->text(), QStringLiteral("OK"));
}

} // namespace
