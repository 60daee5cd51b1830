// The administration area: the access code, the log window, AFR names, the
// ABS suffix, and the log and Boot ON against the simulator.
#include "CzekajAz.h"
#include "KolorWin.h"
#include "KoloryLogu.h"
#include "OknoTestowe.h"
#include "PtyTransport.h"
#include "StanowiskoSymulatora.h"
#include "Symulator.h"
#include "TFrmAdminPass.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramuRejestr.h"
#include "TScope.h"
#include "TStronaOpcji.h"
#include "TlumaczFormularz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace testy_okna;

namespace {

// The access code that KodAdministracji returns is a fixed four-character upper-case string, and
// the dialog and menu tests below use this exact value.
TEST(Administracja, KodZDwochBajtow) {
    const QString kod = KodAdministracji();
    EXPECT_EQ(kod, QStringLiteral("D74E"));
}

// Lower-case letters typed into the masked field come back from Tekst in upper case, so a
// lower-case entry still yields the code. Return accepts the dialog and hides it.
TEST(Administracja, OknoDostepuPiszeWielkimiLiteramiIZamykaSieEnterem) {
    TFrmAdminPass d(nullptr);
    d.show();
    QTest::keyClicks(d.Edit1, QStringLiteral("d74e"));
    EXPECT_EQ(d.Edit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.Tekst(), QStringLiteral("D74E"));
    QTest::keyClick(d.Edit1, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
}

// Alt+F8 asks for the code through the injected callback, and the ADM menu appears only on an
// exact match. The rejected cases are: empty, one character off, one character too many, and lower
// case. The window itself does not upper-case the answer, unlike the dialog.
TEST(Administracja, DobryKodPokazujeMenuZlyNic) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    QAction* adm = f.Komponenty().menuAdministracja->menuAction();
    EXPECT_FALSE(adm->isVisible());
    // After each wrong answer the menu must still be hidden. The last answer that failed is the
    // one that would pass if the case were ignored.
    for (const char* zly : {"", "D74F", "D74E0", "d74e"}) {
        f.UstawPytajKodAdministracji([zly] { return QString::fromLatin1(zly); });
        QTest::keyClick(&f, Qt::Key_F8, Qt::AltModifier);
        EXPECT_FALSE(adm->isVisible()) << zly;
    }
    f.UstawPytajKodAdministracji([] { return QStringLiteral("D74E"); });
    QTest::keyClick(&f, Qt::Key_F8, Qt::AltModifier);
    EXPECT_TRUE(adm->isVisible());
    EXPECT_EQ(adm->text(), QStringLiteral("ADM"));
}

// Covers four rules: lines are dropped while the window is hidden, markup stays literal, the
// colour value is converted, and a double-click clears the log.
TEST(Administracja, LogTylkoGdyWidocznyDoslownyZKoloremIDwuklikCzysci) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    TFrmAdministracja& a = *f.Czesci().FrmAdministracja;
    // This line is added before the window is shown, so it must never appear later.
    f.DodajLinieLogu(QStringLiteral("hidden"), 0xFF);
    f.menuAdministracjaClick();
    ASSERT_TRUE(a.isVisible());
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Administracja"));
    EXPECT_TRUE(a.memoLogi->document()->isEmpty());
    // Markup and entities stay as typed, because the log treats each line as plain text.
    f.DodajLinieLogu(QStringLiteral("<b>TX</b> &amp;"), 0x0000FF);
    f.DodajLinieLogu(QStringLiteral("RX"), 0x008000);
    EXPECT_EQ(a.memoLogi->toPlainText(), QStringLiteral("<b>TX</b> &amp;\nRX"));
    const QTextBlock pierwszy = a.memoLogi->document()->firstBlock();
    ASSERT_FALSE(pierwszy.textFormats().isEmpty());
    // 0x0000FF comes out as QColor(255, 0, 0), so the lowest byte is red. 0x008000 stays green at
    // (0, 128, 0).
    EXPECT_EQ(pierwszy.textFormats().first().format.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(pierwszy.next().textFormats().first().format.foreground().color(), QColor(0, 128, 0));
    QTest::mouseDClick(a.memoLogi->viewport(), Qt::LeftButton);
    EXPECT_TRUE(a.memoLogi->document()->isEmpty());
    // A first line that opens with a break leaves no empty line on top.
    f.DodajLinieLogu(QStringLiteral("\nAutoszukanie aktywne\n"), 0x008000);
    f.DodajLinieLogu(QStringLiteral("TX"), 0x808000);
    // Only the leading break is dropped. The trailing break makes the empty line that comes before
    // TX.
    EXPECT_EQ(a.memoLogi->toPlainText(), QStringLiteral("Autoszukanie aktywne\n\nTX"));
    EXPECT_EQ(a.memoLogi->document()->firstBlock().textFormats().first().format.foreground().color(),
              QColor(0, 128, 0));
    QTest::mouseDClick(a.memoLogi->viewport(), Qt::LeftButton);
    // Once the window is closed, new lines are ignored again, so the document emptied by the
    // double-click stays empty.
    a.close();
    f.DodajLinieLogu(QStringLiteral("after"), 0);
    EXPECT_TRUE(a.memoLogi->document()->isEmpty());
}

// With LimitLinii + 5 lines added, the five oldest (0 to 4) are dropped. The first line kept is 5
// and the last is LimitLinii + 4.
TEST(Administracja, LogTrzymaNajnowszeLinie) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    f.menuAdministracjaClick();
    for (int i = 0; i < TFrmAdministracja::LimitLinii + 5; ++i)
        f.DodajLinieLogu(QString::number(i), 0);
    QTextDocument* d = f.Czesci().FrmAdministracja->memoLogi->document();
    EXPECT_EQ(d->blockCount(), TFrmAdministracja::LimitLinii);
    EXPECT_EQ(d->firstBlock().text(), QStringLiteral("5"));
    EXPECT_EQ(d->lastBlock().text(), QString::number(TFrmAdministracja::LimitLinii + 4));
}

// A click on the box itself: a check box laid out over a whole row takes
// clicks only on its mark and its text.
void Kliknij(QCheckBox* c) {
    // x = 6, halfway down the box, lands on the mark at its left edge.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
}

// Returns the live-value control whose IdParametru matches on the parameters page, or nullptr if
// there is none.
TKontrolkaPB* Kontrolka(TFrmGui& f, int id) {
    for (TKontrolkaPB* k : f.Strony().Parametrow->KontrolkiPB())
        if (k->IdParametru == id) return k;
    return nullptr;
}

// Both lambda channels on both oscilloscopes, named as the language names them.
void KanalyLambda(TFrmGui& f) {
    // After UsunWykresy, only channels 7 and 8 are added to each oscilloscope, so Kanal can find
    // both of them on either scope.
    for (TOscyloskop ktory : {TOscyloskop::Glowny, TOscyloskop::Kalibracji}) {
        TScope* s = f.Strony().Oscyloskopu->Oscyloskop(ktory);
        s->UsunWykresy();
        for (int id : {7, 8})
            s->DodajWykres(id, f.Jezyk()->NazwaSkroconaParametru(id), QString(), 0, 10, 0xFF, 0.005, 1, true,
                           QStringLiteral("0.00"), 0, 50);
    }
}

// Returns the first chart with that id, or nullptr if there is none.
const wykres* Kanal(TScope* s, int id) {
    for (const wykres& w : s->Wykresy())
        if (w.Id == id) return &w;
    return nullptr;
}

// AFR support x source chosen x second lambda input: the live-value names and
// both oscilloscopes' lambda channels, driven through the window.
struct PrzypadekAfr {
    const char* Nazwa;
    // Whether the AFR support box ends ticked.
    bool Obsluga;
    int Zrodlo; // the source the user tries to choose
    // Whether the controller reports a second lambda input, which is checked as parameter 8 being
    // available.
    bool Lambda2;
    int ZrodloWynik; // 0: no AFR shown anywhere
};
void PrintTo(const PrzypadekAfr& p, std::ostream* os) {
    *os << p.Nazwa;
}
class NazwyAfr : public testing::TestWithParam<PrzypadekAfr> {};

TEST_P(NazwyAfr, Tabela) {
    const PrzypadekAfr& p = GetParam();
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    // As the next assertion checks, Hardware 5 makes parameter 8 available and Hardware 1 does
    // not.
    o.Informacje([&](TInformacjeSterownik& i) { i.Hardware = p.Lambda2 ? 5 : 1; });
    ASSERT_EQ(f.Sterownik()->CzyDostepnyParametr8(), p.Lambda2);
    TKontrolkaPB* k7 = Kontrolka(f, 7);
    TKontrolkaPB* k8 = Kontrolka(f, 8);
    ASSERT_TRUE(k7 && k8);
    KanalyLambda(f);
    f.menuAdministracjaClick();
    TFrmAdministracja& a = *f.Czesci().FrmAdministracja;
    // Opens the AFR tab so its widgets are shown and can take real mouse clicks.
    a.pgcKalibracja->setCurrentWidget(a.findChild<QWidget*>(QStringLiteral("tbsObslugaAFR")));
    // The source list offers lambda 2 only when the second input is present.
    EXPECT_EQ(a.cbxAFR->count(), p.Lambda2 ? 2 : 1);
    // The first click ticks the box, and that enables the source list; a source can only be chosen
    // while the list is enabled.
    Kliknij(a.chbxObslugaAFR);
    ASSERT_TRUE(a.cbxAFR->isEnabled());
    // Down moves from lambda 1 to lambda 2. With a single entry it stays on lambda 1, which is why
    // Lambda2BezDrugiejSondy expects source 1.
    if (p.Zrodlo == 2) QTest::keyClick(a.cbxAFR, Qt::Key_Down);
    // Unticking after the choice shows that turning support off removes AFR whatever source was
    // picked.
    if (!p.Obsluga) Kliknij(a.chbxObslugaAFR);
    EXPECT_EQ(a.cbxAFR->isEnabled(), p.Obsluga);
    EXPECT_EQ(f.StanOkna().ObslugaAfr, p.Obsluga);

    const QString afr = QStringLiteral("AFR");
    EXPECT_EQ(k7->NazwaPanel()->text() == afr, p.ZrodloWynik == 1);
    EXPECT_EQ(k8->NazwaPanel()->text() == afr, p.ZrodloWynik == 2);
    for (TOscyloskop ktory : {TOscyloskop::Glowny, TOscyloskop::Kalibracji}) {
        TScope* s = f.Strony().Oscyloskopu->Oscyloskop(ktory);
        SCOPED_TRACE(ktory == TOscyloskop::Glowny ? "main" : "calibration");
        EXPECT_EQ(s->TrybAFR(), p.ZrodloWynik != 0);
        for (int id : {7, 8}) {
            const wykres* w = Kanal(s, id);
            ASSERT_TRUE(w);
            // Channel 7 is source 1 and channel 8 is source 2, so id - 6 gives the channel's
            // source number.
            const bool tenAfr = p.ZrodloWynik == id - 6;
            EXPECT_EQ(w->Afr, tenAfr) << id;
            EXPECT_EQ(w->Nazwa, tenAfr ? afr : f.Jezyk()->NazwaSkroconaParametru(id)) << id;
            if (tenAfr) {
                // Just below 3, not 3 itself.
                EXPECT_EQ(w->AfrA, std::nextafter(3.0, 0.0));
                EXPECT_LT(w->AfrA, 3.0);
                EXPECT_EQ(w->AfrB, 7.35);
            }
        }
    }
}

// The eight cases: with support off, neither source and neither probe count shows AFR. With
// support on, the chosen source gets AFR, except that lambda 2 chosen without a second input falls
// back to lambda 1.
INSTANTIATE_TEST_SUITE_P(Administracja, NazwyAfr,
                         testing::Values(PrzypadekAfr{"WylaczonaLambda1", false, 1, false, 0},
                                         PrzypadekAfr{"WylaczonaLambda1DwieSondy", false, 1, true, 0},
                                         PrzypadekAfr{"WylaczonaLambda2", false, 2, false, 0},
                                         PrzypadekAfr{"WylaczonaLambda2DwieSondy", false, 2, true, 0},
                                         PrzypadekAfr{"Lambda1", true, 1, false, 1},
                                         PrzypadekAfr{"Lambda1DwieSondy", true, 1, true, 1},
                                         PrzypadekAfr{"Lambda2BezDrugiejSondy", true, 2, false, 1},
                                         PrzypadekAfr{"Lambda2DwieSondy", true, 2, true, 2}),
                         [](const testing::TestParamInfo<PrzypadekAfr>& i) {
                             return std::string(i.param.Nazwa);
                         });

// Turns AFR on through the window state and UstawNazwyAfr, without opening the administration
// window. It then checks that a language change leaves AFR on channel 7, and that
// ZmianaObslugiAfr(false) clears the scope's mode, the channel flag and the channel name.
TEST(Administracja, AfrWylaczonyWracaDoNazwLambdy) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    KanalyLambda(f);
    f.StanOkna().ObslugaAfr = true;
    f.Strony().Opcji->UstawNazwyAfr();
    TScope* s = f.Strony().Oscyloskopu->Oscyloskop(TOscyloskop::Glowny);
    ASSERT_EQ(Kanal(s, 7)->Nazwa, QStringLiteral("AFR"));
    // A language change renames the lambda channels; AFR keeps its name.
    ASSERT_TRUE(f.Jezyk()->WczytajJezyk(3));
    TlumaczFormularz(*f.Jezyk(), &f);
    EXPECT_EQ(Kanal(s, 7)->Nazwa, QStringLiteral("AFR"));
    EXPECT_EQ(Kanal(s, 8)->Nazwa, f.Jezyk()->NazwaSkroconaParametru(8));
    f.ZmianaObslugiAfr(false);
    EXPECT_FALSE(s->TrybAFR());
    EXPECT_FALSE(Kanal(s, 7)->Afr);
    EXPECT_EQ(Kanal(s, 7)->Nazwa, f.Jezyk()->NazwaSkroconaParametru(7));
}

// A stored source of 2 is brought down to 1 when the controller lacks parameter 8. Afterwards the
// list size, the window state and the selected item's data all agree. The list stays disabled
// until support is ticked.
TEST(Administracja, ListaZrodelAfrWybieraZrodlo) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    f.StanOkna().ZrodloAfr = 2;
    f.menuAdministracjaClick();
    QComboBox* cbx = f.Czesci().FrmAdministracja->cbxAFR;
    // Without a second lambda input the source falls back to lambda 1.
    const int oczekiwane = f.Sterownik()->CzyDostepnyParametr8() ? 2 : 1;
    EXPECT_EQ(cbx->count(), oczekiwane);
    EXPECT_EQ(f.StanOkna().ZrodloAfr, oczekiwane);
    EXPECT_EQ(cbx->currentData().toInt(), oczekiwane);
    EXPECT_FALSE(f.Czesci().FrmAdministracja->cbxAFR->isEnabled());
    // click() toggles the box without needing a mouse position, unlike Kliknij.
    f.Czesci().FrmAdministracja->chbxObslugaAFR->click();
    EXPECT_TRUE(f.StanOkna().ObslugaAfr);
    EXPECT_TRUE(f.Czesci().FrmAdministracja->cbxAFR->isEnabled());
}

// The ABS suffix is added to parameter 4's name, and it must be applied again after
// TlumaczFormularz rewrites the names in language 3. Unticking leaves only the trimmed translated
// name.
TEST(Administracja, PrzyrostekAbsPrzetrwaZmianeJezyka) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    TKontrolkaPB* k4 = Kontrolka(f, 4);
    ASSERT_TRUE(k4);
    f.menuAdministracjaClick();
    Kliknij(f.Czesci().FrmAdministracja->chbxCisnienieABS);
    EXPECT_TRUE(k4->NazwaPanel()->text().endsWith(QStringLiteral(" ABS")));
    ASSERT_TRUE(f.Jezyk()->WczytajJezyk(3));
    TlumaczFormularz(*f.Jezyk(), &f);
    EXPECT_EQ(k4->NazwaPanel()->text(), f.Jezyk()->NazwaParametru(4).trimmed() + QStringLiteral(" ABS"));
    Kliknij(f.Czesci().FrmAdministracja->chbxCisnienieABS);
    EXPECT_EQ(k4->NazwaPanel()->text(), f.Jezyk()->NazwaParametru(4).trimmed());
}

// Ticking ABS pressure turns channel summing on for the main oscilloscope only, and the
// calibration one is left unchanged. Unticking turns summing off again.
TEST(Administracja, CisnienieAbsSumujeTylkoNaGlownymOscyloskopie) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    TScope* glowny = f.Strony().Oscyloskopu->Oscyloskop(TOscyloskop::Glowny);
    TScope* kalibracji = f.Strony().Oscyloskopu->Oscyloskop(TOscyloskop::Kalibracji);
    f.menuAdministracjaClick();
    f.Czesci().FrmAdministracja->pgcKalibracja->setCurrentWidget(
        f.Czesci().FrmAdministracja->findChild<QWidget*>(QStringLiteral("tbsCisnienieABS")));
    Kliknij(f.Czesci().FrmAdministracja->chbxCisnienieABS);
    EXPECT_TRUE(glowny->SumowanieKanalow());
    EXPECT_FALSE(kalibracji->SumowanieKanalow());
    Kliknij(f.Czesci().FrmAdministracja->chbxCisnienieABS);
    EXPECT_FALSE(glowny->SumowanieKanalow());
}

// The twelve fields use seven, two or five decimals each. A default TTransmisjaBiezaca gives all
// zeros. Traced examples: MnoznikBiezacy 12345, counted in hundredths, shows as 123.45.
// MnoznikWolnych 1.005 shows as 1.01. The last extra value, 99.999, rounds to 100.00.
TEST(Administracja, WartosciKalibracjiWSwoichFormatach) {
    TTransmisjaBiezaca t;
    auto teksty = WartosciAdministracji(t);
    EXPECT_EQ(std::vector<QString>(teksty.begin(), teksty.end()),
              (std::vector<QString>{"0.0000000", "0.0000000", "0.0000000", "0.00", "0.0000000", "0.00",
                                    "0.00", "0.00", "0.00", "0.00000", "0.00000", "0.00"}));
    t.CzasOdniesienia = 3.14159265358;
    t.SredniCzasBenzyny = 12.5;
    t.SredniUsrednionyCzasBenzyny = -2.00000005;
    t.MnoznikBiezacy = 12345; // hundredths
    t.RoznicaCzasow = 1.23456789;
    t.MnoznikWolnych = 1.005;
    t.KrokKorekty = -0.5;
    t.WartosciDodatkowe = {1, 2.345, 0.123456, -7.000004, 99.999};
    teksty = WartosciAdministracji(t);
    EXPECT_EQ(std::vector<QString>(teksty.begin(), teksty.end()),
              (std::vector<QString>{"3.1415927", "12.5000000", "-2.0000001", "123.45", "1.2345679", "1.01",
                                    "-0.50", "1.00", "2.35", "0.12346", "-7.00000", "100.00"}));
}

// Live data fills the fields only while the window is visible. Before it opens they stay empty,
// and after it closes they keep their last values. MnoznikBiezacy 250 shows as 2.50, in hundredths
// as in the test above.
TEST(Administracja, DaneBiezaceWypelniajaPolaTylkoWidocznegoOkna) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    TFrmAdministracja& a = *f.Czesci().FrmAdministracja;
    // The frame is all zeros; the values checked are the ones set through o.Transmisja.
    const std::vector<std::uint8_t> ramka(30, 0);
    o.Transmisja([](TTransmisjaBiezaca& t) {
        t.CzasOdniesienia = 4.5;
        t.MnoznikBiezacy = 250;
        t.WartosciDodatkowe[3] = 0.25;
    });
    o.Zdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(ramka));
    for (QLineEdit* pole : a.PolaWartosci)
        EXPECT_TRUE(pole->text().isEmpty()) << pole->objectName().toStdString();
    f.menuAdministracjaClick();
    o.Zdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(ramka));
    auto pole = [&](const char* nazwa) {
        auto* e = a.findChild<QLineEdit*>(QLatin1String(nazwa));
        return e ? e->text() : QStringLiteral("(none)");
    };
    EXPECT_EQ(pole("wolneObrotyOdniesienieSrednia"), QStringLiteral("4.5000000"));
    EXPECT_EQ(pole("MnoznikVexa"), QStringLiteral("2.50"));
    EXPECT_EQ(pole("LabeledEdit4"), QStringLiteral("0.25000"));
    // A value that was not set shows as zero in its own format.
    EXPECT_EQ(pole("kwo_arytm_cwb"), QStringLiteral("0.0000000"));
    for (QLineEdit* pole : a.PolaWartosci)
        EXPECT_TRUE(pole->isReadOnly());
    a.close();
    o.Transmisja([](TTransmisjaBiezaca& t) { t.CzasOdniesienia = 9; });
    o.Zdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(ramka));
    EXPECT_EQ(pole("wolneObrotyOdniesienieSrednia"), QStringLiteral("4.5000000"));
}

// Each gauge menu item carries a parameter number in its tag property and shows that parameter's
// trimmed name, except tag 37, which shows a menu text. Separators have no text, and tag 37 is the
// last item. The same rules hold after switching to language 3, where the last item is no longer
// the English text.
TEST(Administracja, MenuWskaznikowWJezykuProgramu) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    o.Zdarzenie(TZdarzenie::NastawyOdczytane);
    auto sprawdz = [&] {
        const QList<QAction*> menu = f.Czesci().menuWskazniki->actions();
        ASSERT_GE(menu.size(), 3);
        for (QAction* a : menu) {
            const int tag = a->property("tag").toInt();
            if (a->isSeparator()) {
                EXPECT_TRUE(a->text().isEmpty());
                continue;
            }
            const QString oczekiwany =
                tag == 37 ? f.Jezyk()->PozycjaMenu(37) : f.Jezyk()->NazwaParametru(tag).trimmed();
            EXPECT_FALSE(oczekiwany.isEmpty()) << tag;
            EXPECT_EQ(a->text(), oczekiwany) << tag;
        }
        EXPECT_EQ(menu.back()->property("tag").toInt(), 37);
    };
    sprawdz();
    EXPECT_EQ(f.Czesci().menuWskazniki->actions().back()->text(), QStringLiteral("Restore default gauges"));
    ASSERT_TRUE(f.Jezyk()->WczytajJezyk(3));
    TlumaczFormularz(*f.Jezyk(), &f);
    sprawdz();
    EXPECT_NE(f.Czesci().menuWskazniki->actions().back()->text(), QStringLiteral("Restore default gauges"));
}

// Runs the real window against the simulator. It waits for connection state 3 and for TX and RX
// lines in their colours. It then makes the simulator skip live-data replies to force a red
// time-out line, and presses Boot ON until the simulator reports bootloader mode. Each wait allows
// up to 30 s.
TEST(Administracja, LogLaczaIBootOnZSymulatorem) {
    StanowiskoSymulatora st;
    PytajacyNagrywajacy pytajacy;
    ASSERT_TRUE(st.Przygotuj(&pytajacy));
    const TParametryStartu& s = st.Parametry;
    {
        TFrmGui f(s);
        // Both waiting hooks are replaced with lambdas that do nothing.
        f.Sterownik()->UstawFunkcjeCzekania([](int) {}, [] {});
        f.show();
        f.menuAdministracjaClick();
        EXPECT_TRUE(
            CzekajAz([&] { return f.Komponenty().pnlStanPolaczenia->property("stan").toInt() == 3; }, 30000));
        QTextDocument* log = f.Czesci().FrmAdministracja->memoLogi->document();
        // The first line of the log in that colour that starts with the text.
        auto linia = [&](const QString& poczatek, unsigned kolor) {
            for (QTextBlock b = log->firstBlock(); b.isValid(); b = b.next())
                if (b.text().startsWith(poczatek) && !b.textFormats().isEmpty() &&
                    b.textFormats().first().format.foreground().color() == KolorWin(kolor))
                    return true;
            return false;
        };
        EXPECT_TRUE(CzekajAz([&] { return linia(QStringLiteral("    TX:"), KoloryLogu::Turkusowy); }, 30000));
        EXPECT_TRUE(CzekajAz([&] { return linia(QStringLiteral("    RX:"), KoloryLogu::Niebieski); }, 30000));
        // A reply that never comes shows as a time-out.
        st.Sim.UstawUsterke(symulator::KlasaZadania::DaneBiezace, symulator::Usterka::Pominiecie);
        EXPECT_TRUE(CzekajAz(
            [&] { return linia(QStringLiteral("Przekroczony czas odpowiedzi"), KoloryLogu::Czerwony); },
            30000));
        QTest::mouseClick(f.Czesci().FrmAdministracja->btnBootOn, Qt::LeftButton);
        EXPECT_TRUE(CzekajAz([&] { return st.Sim.CzyBootloader(); }, 30000));
        // Disconnects while the window still exists, before the block ends and destroys it.
        f.Rozlacz();
    }
    // Stops the line and clears the port variable here, ahead of st's destructor, which does the
    // same.
    st.Pty.stop();
    qunsetenv("DORNALT_PORTS");
}

} // namespace
