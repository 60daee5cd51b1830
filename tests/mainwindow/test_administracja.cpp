// The administration area: the access code, the log window, AFR names, the
// ABS suffix, and the log and Boot ON against the simulator.
#include "CzekajAz.h"
#include "OknoTestowe.h"
#include "PtyTransport.h"
#include "Symulator.h"
#include "TFrmAdminPass.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramuRejestr.h"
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

#include <ostream>

using namespace testy_okna;

namespace {

TEST(Administracja, KodZDwochBajtow) {
    const QString kod = KodAdministracji();
    EXPECT_EQ(kod, QStringLiteral("D74E"));
}

TEST(Administracja, OknoDostepuPiszeWielkimiLiteramiIZamykaSieEnterem) {
    TFrmAdminPass d(nullptr);
    d.show();
    QTest::keyClicks(d.Edit1, QStringLiteral("d74e"));
    EXPECT_EQ(d.Edit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.Tekst(), QStringLiteral("D74E"));
    QTest::keyClick(d.Edit1, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
}

TEST(Administracja, DobryKodPokazujeMenuZlyNic) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    QAction* adm = f.menuAdministracja->menuAction();
    EXPECT_FALSE(adm->isVisible());
    for (const char* zly : {"", "D74F", "D74E0", "d74e"}) {
        f.PytajKodAdministracji = [zly] { return QString::fromLatin1(zly); };
        QKeyEvent e(QEvent::KeyRelease, Qt::Key_F8, Qt::AltModifier);
        f.ObsluzKlawiszPuszczony(&e);
        EXPECT_FALSE(adm->isVisible()) << zly;
    }
    f.PytajKodAdministracji = [] { return QStringLiteral("D74E"); };
    QKeyEvent e(QEvent::KeyRelease, Qt::Key_F8, Qt::AltModifier);
    f.ObsluzKlawiszPuszczony(&e);
    EXPECT_TRUE(adm->isVisible());
    EXPECT_EQ(adm->text(), QStringLiteral("ADM"));
}

TEST(Administracja, LogTylkoGdyWidocznyDoslownyZKoloremIDwuklikCzysci) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    TFrmAdministracja& a = *f.FrmAdministracja;
    f.DodajLinieLogu(QStringLiteral("hidden"), 0xFF);
    f.menuAdministracjaClick();
    ASSERT_TRUE(a.isVisible());
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Administracja"));
    EXPECT_TRUE(a.memoLogi->document()->isEmpty());
    f.DodajLinieLogu(QStringLiteral("<b>TX</b> &amp;"), 0x0000FF);
    f.DodajLinieLogu(QStringLiteral("RX"), 0x008000);
    EXPECT_EQ(a.memoLogi->toPlainText(), QStringLiteral("<b>TX</b> &amp;\nRX"));
    const QTextBlock pierwszy = a.memoLogi->document()->firstBlock();
    ASSERT_FALSE(pierwszy.textFormats().isEmpty());
    EXPECT_EQ(pierwszy.textFormats().first().format.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(pierwszy.next().textFormats().first().format.foreground().color(), QColor(0, 128, 0));
    QTest::mouseDClick(a.memoLogi->viewport(), Qt::LeftButton);
    EXPECT_TRUE(a.memoLogi->document()->isEmpty());
    a.close();
    f.DodajLinieLogu(QStringLiteral("after"), 0);
    EXPECT_TRUE(a.memoLogi->document()->isEmpty());
}

TEST(Administracja, LogTrzymaNajnowszeLinie) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    f.menuAdministracjaClick();
    for (int i = 0; i < TFrmAdministracja::LimitLinii + 5; ++i)
        f.DodajLinieLogu(QString::number(i), 0);
    QTextDocument* d = f.FrmAdministracja->memoLogi->document();
    EXPECT_EQ(d->blockCount(), TFrmAdministracja::LimitLinii);
    EXPECT_EQ(d->firstBlock().text(), QStringLiteral("5"));
    EXPECT_EQ(d->lastBlock().text(), QString::number(TFrmAdministracja::LimitLinii + 4));
}

TKontrolkaPB* Kontrolka(TFrmGui& f, int id) {
    for (TKontrolkaPB* k : f.KontrolkiPB)
        if (k->IdParametru == id) return k;
    return nullptr;
}

struct PrzypadekAfr {
    const char* Nazwa;
    bool Obsluga;
    int Zrodlo;
    bool Lambda2;
    bool Afr7, Afr8;
};
void PrintTo(const PrzypadekAfr& p, std::ostream* os) {
    *os << p.Nazwa;
}
class NazwyAfr : public testing::TestWithParam<PrzypadekAfr> {};

TEST_P(NazwyAfr, Tabela) {
    const PrzypadekAfr& p = GetParam();
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    TKontrolkaPB* k7 = Kontrolka(f, 7);
    TKontrolkaPB* k8 = Kontrolka(f, 8);
    ASSERT_TRUE(k7 && k8);
    f.ObslugaAfr = p.Obsluga;
    f.ZrodloAfr = p.Zrodlo;
    f.UstawNazwyAfr();
    EXPECT_EQ(k7->NazwaPanel()->text() == QStringLiteral("AFR"), p.Afr7);
    EXPECT_EQ(k8->NazwaPanel()->text() == QStringLiteral("AFR"), p.Afr8);
}

INSTANTIATE_TEST_SUITE_P(Administracja, NazwyAfr,
                         testing::Values(PrzypadekAfr{"Wylaczona", false, 1, false, false, false},
                                         PrzypadekAfr{"Lambda1", true, 1, false, true, false},
                                         PrzypadekAfr{"Lambda2", true, 2, true, false, true},
                                         PrzypadekAfr{"Lambda2Wylaczona", false, 2, true, false, false}),
                         [](const testing::TestParamInfo<PrzypadekAfr>& i) {
                             return std::string(i.param.Nazwa);
                         });

TEST(Administracja, ListaZrodelAfrWybieraZrodlo) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    f.ZrodloAfr = 2;
    f.menuAdministracjaClick();
    QComboBox* cbx = f.FrmAdministracja->cbxAFR;
    // Without a second lambda input the source falls back to lambda 1.
    const int oczekiwane = f.Sterownik->CzyDostepnyParametr8() ? 2 : 1;
    EXPECT_EQ(cbx->count(), oczekiwane);
    EXPECT_EQ(f.ZrodloAfr, oczekiwane);
    EXPECT_EQ(cbx->currentData().toInt(), oczekiwane);
    EXPECT_FALSE(f.FrmAdministracja->cbxAFR->isEnabled());
    f.FrmAdministracja->chbxObslugaAFR->click();
    EXPECT_TRUE(f.ObslugaAfr);
    EXPECT_TRUE(f.FrmAdministracja->cbxAFR->isEnabled());
}

TEST(Administracja, PrzyrostekAbsPrzetrwaZmianeJezyka) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    TKontrolkaPB* k4 = Kontrolka(f, 4);
    ASSERT_TRUE(k4);
    f.menuAdministracjaClick();
    QTest::mouseClick(f.FrmAdministracja->chbxCisnienieABS, Qt::LeftButton);
    EXPECT_TRUE(k4->NazwaPanel()->text().endsWith(QStringLiteral(" ABS")));
    ASSERT_TRUE(f.Jezyk->WczytajJezyk(3));
    TlumaczFormularz(*f.Jezyk, &f);
    EXPECT_EQ(k4->NazwaPanel()->text(), f.Jezyk->NazwaParametru(4).trimmed() + QStringLiteral(" ABS"));
    QTest::mouseClick(f.FrmAdministracja->chbxCisnienieABS, Qt::LeftButton);
    EXPECT_EQ(k4->NazwaPanel()->text(), f.Jezyk->NazwaParametru(4).trimmed());
}

TEST(Administracja, LogLaczaIBootOnZSymulatorem) {
    symulator::Symulator sim{symulator::KonfiguracjaSymulatora{}};
    QTemporaryDir katalog;
    const std::string link = katalog.filePath(QStringLiteral("ctl")).toStdString();
    symulator::PtyTransport pty(sim, link);
    ASSERT_TRUE(pty.start());
    qputenv("DORNALT_PORTS", QByteArray("9=") + QByteArray::fromStdString(link));
    PytajacyNagrywajacy pytajacy;
    TParametryStartu s;
    s.FolderKonfiguracji = katalog.filePath(QStringLiteral("config"));
    s.FolderDokumentow = katalog.filePath(QStringLiteral("docs"));
    s.Pytajacy = &pytajacy;
    {
        TOpcjeProgramuRejestr r(s.FolderKonfiguracji);
        ASSERT_TRUE(r.OtworzKlucz(QStringLiteral("Software\\Dornalt\\Dornalt System")));
        r.ZapiszInt(QStringLiteral("16"), 9);
        r.ZapiszBool(QStringLiteral("15"), false);
    }
    {
        TFrmGui f(s);
        f.Sterownik->UstawFunkcjeCzekania([](int) {}, [] {});
        f.show();
        f.menuAdministracjaClick();
        EXPECT_TRUE(CzekajAz([&] { return f.pnlStanPolaczenia->property("stan").toInt() == 3; }, 15000));
        EXPECT_TRUE(
            CzekajAz([&] { return f.FrmAdministracja->memoLogi->document()->blockCount() > 3; }, 5000));
        QTest::mouseClick(f.FrmAdministracja->btnBootOn, Qt::LeftButton);
        EXPECT_TRUE(CzekajAz([&] { return sim.CzyBootloader(); }, 10000));
        f.Rozlacz();
    }
    pty.stop();
    qunsetenv("DORNALT_PORTS");
}

} // namespace
