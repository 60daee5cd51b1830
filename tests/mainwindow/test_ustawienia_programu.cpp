// The program settings window: its boxes and folders, the page hot keys it
// assigns, and restoring the default options so that they survive a restart.
#include "OknoTestowe.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramu.h"
#include "TOpcjeProgramuRejestr.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>

using namespace testy_okna;

namespace {

// A second view of the options file the window under test uses.
struct Rejestr {
    TOpcjeProgramuRejestr R;
    explicit Rejestr(const OknoTestowe& o) : R(o.Katalog.filePath(QStringLiteral("config"))) {
        R.OtworzKlucz(KluczOpcjiProgramu);
    }
    bool Jest(const char* nazwa) const { return R.CzyIstnieje(QLatin1String(nazwa)); }
    int Int(const char* nazwa) { return R.Rejestr().readInteger(QLatin1String(nazwa)).value_or(-1); }
};

// Opens the settings window from its menu handler, as the user would, runs
// `dzialanie` while it is shown modally, then closes it (if still open).
void WOknieUstawien(TFrmGui& f, const std::function<void(TFrmUstawieniaProgramu&)>& dzialanie) {
    TFrmUstawieniaProgramu& u = *f.Komponenty().FrmUstawieniaProgramu;
    bool uruchomione = false;
    QTimer::singleShot(0, &u, [&] {
        uruchomione = true;
        if (u.isVisible()) dzialanie(u);
        if (u.isVisible()) QTest::mouseClick(u.btnZamknijOkno, Qt::LeftButton);
    });
    f.menuUstawieniaProgramuClick();
    EXPECT_TRUE(uruchomione);
    EXPECT_FALSE(u.isVisible());
}

// A click on the box itself: a check box reacts on its box and caption only.
void Kliknij(QCheckBox* c) {
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
}

TEST(UstawieniaProgramu, KodKlawiszaITekstZnaku) {
    EXPECT_EQ(KodKlawisza(Qt::Key_A), 65);
    EXPECT_EQ(KodKlawisza(Qt::Key_Z), 90);
    EXPECT_EQ(KodKlawisza(Qt::Key_0), 48);
    EXPECT_EQ(KodKlawisza(Qt::Key_5, Qt::KeypadModifier), 0x65);
    EXPECT_EQ(KodKlawisza(Qt::Key_F1), 0x70);
    EXPECT_EQ(KodKlawisza(Qt::Key_Semicolon), -1);
    EXPECT_EQ(TekstZnaku(65), QStringLiteral("A"));
    EXPECT_EQ(TekstZnaku(0x141), QStringLiteral("A")); // the low byte only
    EXPECT_EQ(TekstZnaku(57), QStringLiteral("9"));
    EXPECT_EQ(TekstZnaku(0), QString());
}

// A key pressed in a hot-key edit. Before it, function 2 (settings page) holds "B".
struct PrzypadekSkrotu {
    const char* Nazwa;
    int Funkcja;
    int Kod;          // a key code given to the handler directly ...
    Qt::Key Klawisz;  // ... or, when Kod is 0, this key typed into the edit
    QString Widac;    // the edit's text afterwards
    int Zapisane;     // the function's stored code after the window closes
    bool Ostrzezenie; // [11]/037 shown
};

void PrintTo(const PrzypadekSkrotu& p, std::ostream* os) {
    *os << p.Nazwa;
}

class Skroty : public testing::TestWithParam<PrzypadekSkrotu> {};

TEST_P(Skroty, Przypisanie) {
    const PrzypadekSkrotu& p = GetParam();
    OknoTestowe o;
    TFrmGui& f = *o.F;
    Rejestr r(o);
    r.R.ZapiszInt(QStringLiteral("H_KEY_2"), 66); // read again when the window shows
    WOknieUstawien(f, [&](TFrmUstawieniaProgramu& u) {
        EXPECT_EQ(u.edtzNastawyZaa->text(), QStringLiteral("b"));
        QLineEdit* e = u.EdytorFunkcji(p.Funkcja);
        ASSERT_NE(e, nullptr);
        if (p.Kod)
            u.edtzInfoAutaKeyDown(e, p.Kod, {});
        else
            QTest::keyClick(e, p.Klawisz);
        EXPECT_EQ(e->text(), p.Widac);
        EXPECT_EQ(u.edtzNastawyZaa->text(), p.Funkcja == 2 ? p.Widac : QStringLiteral("b"));
    });
    ASSERT_EQ(o.Pytajacy.Pytania.size(), p.Ostrzezenie ? 1u : 0u);
    if (p.Ostrzezenie) {
        EXPECT_EQ(o.Pytajacy.Pytania[0].Rodzaj, 'O');
        EXPECT_EQ(o.Pytajacy.Pytania[0].Wlasciciel, f.Komponenty().FrmUstawieniaProgramu);
        EXPECT_EQ(o.Pytajacy.Pytania[0].Tekst, f.Jezyk()->Komunikat(37));
    }
    Rejestr po(o);
    EXPECT_EQ(po.Int(QStringLiteral("H_KEY_%1").arg(p.Funkcja).toLatin1().constData()), p.Zapisane);
    EXPECT_EQ(po.Int("H_KEY_2"), p.Funkcja == 2 ? p.Zapisane : 66);
    // The page mirrors follow what was written.
    EXPECT_EQ(f.OpcjeOkna().SkrotTrybZaawansowany, p.Funkcja == 2 ? p.Zapisane : 66);
    if (p.Funkcja == 1) {
        EXPECT_EQ(f.OpcjeOkna().SkrotInformacjeAuta, p.Zapisane);
    }
}

INSTANTIATE_TEST_SUITE_P(
    UstawieniaProgramu, Skroty,
    testing::Values(
        PrzypadekSkrotu{"Kod47Pominiety", 1, 47, Qt::Key_unknown, QString(), 0, false},
        PrzypadekSkrotu{"Kod48Przyjety", 1, 48, Qt::Key_unknown, QStringLiteral("0"), 48, false},
        PrzypadekSkrotu{"Kod89Przyjety", 1, 89, Qt::Key_unknown, QStringLiteral("y"), 89, false},
        PrzypadekSkrotu{"Kod90Pominiety", 1, 90, Qt::Key_unknown, QString(), 0, false},
        PrzypadekSkrotu{"KlawiszA", 1, 0, Qt::Key_A, QStringLiteral("a"), 65, false},
        PrzypadekSkrotu{"KlawiszZPominiety", 1, 0, Qt::Key_Z, QString(), 0, false},
        PrzypadekSkrotu{"KlawiszF2Pominiety", 1, 0, Qt::Key_F2, QString(), 0, false},
        PrzypadekSkrotu{"CyfraZKlawiatury", 1, 0, Qt::Key_7, QStringLiteral("7"), 55, false},
        PrzypadekSkrotu{"ZajetyPrzezInnaFunkcje", 1, 0, Qt::Key_B, QString(), 0, true},
        PrzypadekSkrotu{"TenSamDlaTejSamejFunkcji", 2, 0, Qt::Key_B, QStringLiteral("b"), 66, false},
        PrzypadekSkrotu{"ZmianaKlawiszaFunkcji", 2, 0, Qt::Key_K, QStringLiteral("k"), 75, false}),
    [](const testing::TestParamInfo<PrzypadekSkrotu>& i) { return std::string(i.param.Nazwa); });

// The page keys compare the copies loaded with the options; a key-up never
// reads the options (it runs on every key of the window).
TEST(UstawieniaProgramu, KlawiszPrzelaczaStroneWedlugKopii) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    WOknieUstawien(f, [](TFrmUstawieniaProgramu& u) {
        QTest::keyClick(u.edtzBledy, Qt::Key_E);
        QTest::keyClick(u.edtzKalibracja, Qt::Key_K);
        QTest::keyClick(u.edtzInfoAuta, Qt::Key_1);
    });
    EXPECT_EQ(f.OpcjeOkna().SkrotBledy, 'E');
    EXPECT_EQ(f.OpcjeOkna().SkrotKalibracja, 'K');
    // Changed behind the window's back: not seen until the keys are loaded again.
    Rejestr r(o);
    r.R.ZapiszInt(QStringLiteral("H_KEY_6"), 'Q');

    f.show();
    QApplication::setActiveWindow(&f);
    f.Czesci().pnlOscyloskop->setFocus();
    const auto pusc = [&](Qt::Key k) { QTest::keyClick(f.Czesci().pnlOscyloskop, k); };
    pusc(Qt::Key_E);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsBledy);
    pusc(Qt::Key_K);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsKalibracja);
    pusc(Qt::Key_1);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsInformacjeAuta);
    pusc(Qt::Key_Q);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsInformacjeAuta);

    // Functions in the order 1, 2, 3, 5, 4, 6: the oscilloscope before the map.
    f.OpcjeOkna().SkrotOscyloskop = f.OpcjeOkna().SkrotMapa = 'M';
    pusc(Qt::Key_M);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsOscyloskop);
    f.WczytajSkroty();
    pusc(Qt::Key_Q);
    EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsBledy);
}

TEST(UstawieniaProgramu, PoPrzywroceniuKlawiszeStronNieDzialaja) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    {
        Rejestr r(o);
        r.R.ZapiszInt(QStringLiteral("H_KEY_0"), 'X');
        r.R.ZapiszInt(QStringLiteral("H_KEY_6"), 'E');
        r.R.ZapiszInt(QStringLiteral("H_KEY_5"), 'O');
    }
    f.WczytajSkroty();
    o.Pytajacy.Odpowiedz = true;
    WOknieUstawien(f, [&](TFrmUstawieniaProgramu& u) {
        EXPECT_EQ(u.edtzBledy->text(), QStringLiteral("e"));
        QTest::mouseClick(u.btnUstawieniaFabryczne, Qt::LeftButton);
        for (int n = 1; n <= 6; ++n)
            EXPECT_TRUE(u.EdytorFunkcji(n)->text().isEmpty()) << n;
        EXPECT_TRUE(u.Skroty.empty());
        EXPECT_FALSE(Rejestr(o).Jest("H_KEY_6"));
        EXPECT_FALSE(Rejestr(o).Jest("H_KEY_0"));
    });
    // The question was asked over the settings window.
    ASSERT_EQ(o.Pytajacy.Pytania.size(), 1u);
    EXPECT_EQ(o.Pytajacy.Pytania[0].Rodzaj, 'P');
    EXPECT_EQ(o.Pytajacy.Pytania[0].Wlasciciel, f.Komponenty().FrmUstawieniaProgramu);
    EXPECT_EQ(o.Pytajacy.Pytania[0].Tekst, f.Jezyk()->Komunikat(39));
    // Loaded again as the window closed: every value back, at 0.
    Rejestr r(o);
    for (int n = 0; n <= 6; ++n)
        EXPECT_EQ(r.Int(QStringLiteral("H_KEY_%1").arg(n).toLatin1().constData()), 0) << n;

    f.show();
    QApplication::setActiveWindow(&f);
    f.Czesci().pnlOscyloskop->setFocus();
    for (Qt::Key k : {Qt::Key_E, Qt::Key_O, Qt::Key_X}) {
        QTest::keyClick(f.Czesci().pnlOscyloskop, k);
        EXPECT_EQ(f.AktywnaStrona(), f.Czesci().tbsTrybZaawansowany) << k;
    }
}

TEST(UstawieniaProgramu, OdmowaPrzywroceniaNicNieZmienia) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    f.OpcjeOkna().PotwierdzZamkniecie = false;
    f.OpcjeOkna().SkrotBledy = 'E';
    o.Pytajacy.Odpowiedz = false;
    WOknieUstawien(f, [&](TFrmUstawieniaProgramu& u) {
        u.Skroty[6] = 'E';
        QTest::mouseClick(u.btnUstawieniaFabryczne, Qt::LeftButton);
        EXPECT_FALSE(u.chbxKomunikatZamkniecia->isChecked());
        EXPECT_EQ(u.Skroty.at(6), 'E');
    });
    EXPECT_EQ(o.Pytajacy.Pytania.size(), 1u);
    EXPECT_FALSE(f.OpcjeOkna().PotwierdzZamkniecie);
    EXPECT_EQ(f.OpcjeOkna().SkrotBledy, 'E');
}

// Restoring the defaults used to be lost: the copies were reset at once, the
// closing compared the boxes with them, found nothing changed and wrote
// nothing, and the next start read the old values again.
TEST(UstawieniaProgramu, UstawieniaFabrycznePrzetrwajaRestart) {
    OknoTestowe o;
    // The user's own settings, the boxes ticked in the window itself ...
    WOknieUstawien(*o.F, [](TFrmUstawieniaProgramu& u) {
        Kliknij(u.chbxPolozenieOkna);
        Kliknij(u.chbxRozmiarOkna);
        Kliknij(u.chbxKomunikatZamkniecia);
        Kliknij(u.chbxInformacjaSterownikiFtdi);
    });
    o.F.reset();
    // ... and what it shows but cannot change.
    const QString inny = o.Katalog.filePath(QStringLiteral("inne"));
    {
        Rejestr r(o);
        r.R.ZapiszBool(QStringLiteral("6"), true);
        r.R.ZapiszBool(QStringLiteral("19"), true);
        r.R.ZapiszTekst(QStringLiteral("12"), inny);
        r.R.ZapiszTekst(QStringLiteral("13"), inny);
        r.R.ZapiszTekst(QStringLiteral("14"), inny);
        r.R.ZapiszInt(QStringLiteral("H_KEY_1"), 'A');
    }
    TParametryStartu s;
    s.FolderKonfiguracji = o.Katalog.filePath(QStringLiteral("config"));
    s.FolderDokumentow = o.Katalog.filePath(QStringLiteral("docs"));
    s.Pytajacy = &o.Pytajacy;
    o.F = std::make_unique<TFrmGui>(s);
    TFrmGui& f = *o.F;
    ASSERT_FALSE(f.OpcjeOkna().PotwierdzZamkniecie);
    ASSERT_FALSE(f.OpcjeOkna().UwagaFtdi);
    ASSERT_TRUE(f.OpcjeOkna().UwagaFtdiZawsze);
    ASSERT_TRUE(f.OpcjeOkna().DzwiekBledow);
    ASSERT_EQ(f.OpcjeOkna().FolderInnych, inny);
    ASSERT_EQ(f.OpcjeOkna().SkrotInformacjeAuta, 'A');
    f.Czesci().FrmAdministracja->chbxObslugaAFR->setChecked(true);
    ASSERT_TRUE(f.StanOkna().ObslugaAfr);

    o.Pytajacy.Odpowiedz = true;
    WOknieUstawien(f, [&](TFrmUstawieniaProgramu& u) {
        EXPECT_TRUE(u.chbxPolozenieOkna->isChecked());
        EXPECT_TRUE(u.chbxRozmiarOkna->isChecked());
        EXPECT_FALSE(u.chbxKomunikatZamkniecia->isChecked());
        EXPECT_TRUE(u.chbxDzwiekBledow->isChecked());
        EXPECT_FALSE(u.chbxInformacjaSterownikiFtdi->isChecked());
        EXPECT_EQ(u.edtSciezkaInne->text(), inny);
        QTest::mouseClick(u.btnUstawieniaFabryczne, Qt::LeftButton);
        EXPECT_FALSE(u.chbxPolozenieOkna->isChecked());
        EXPECT_FALSE(u.chbxRozmiarOkna->isChecked());
        EXPECT_TRUE(u.chbxKomunikatZamkniecia->isChecked());
        EXPECT_FALSE(u.chbxDzwiekBledow->isChecked());
        EXPECT_TRUE(u.chbxInformacjaSterownikiFtdi->isChecked());
        EXPECT_FALSE(u.chbxInformujPrzyKazdymPolaczeniu->isChecked());
        EXPECT_TRUE(u.chbxInformujPrzyKazdymPolaczeniu->isEnabled());
        for (QLineEdit* e : {u.edtSciezkaUstawienia, u.edtSciezkaOscyloskop, u.edtSciezkaInne})
            EXPECT_EQ(e->text(), f.StanOkna().FolderDanych);
    });
    EXPECT_FALSE(f.Czesci().FrmAdministracja->chbxObslugaAFR->isChecked());
    EXPECT_FALSE(f.StanOkna().ObslugaAfr);
    // The folders reached the controller object.
    EXPECT_EQ(f.Sterownik()->PobierzSciezkiZapisu().Ustawienia, f.StanOkna().FolderDanych);
    EXPECT_EQ(f.Sterownik()->PobierzSciezkiZapisu().Oscyloskop, f.StanOkna().FolderDanych);

    // Restart from the same options.
    const QString folderDanych = f.StanOkna().FolderDanych;
    o.F.reset();
    o.F = std::make_unique<TFrmGui>(s);
    TFrmGui& g = *o.F;
    EXPECT_TRUE(g.OpcjeOkna().PotwierdzZamkniecie);
    EXPECT_FALSE(g.OpcjeOkna().DzwiekBledow);
    EXPECT_TRUE(g.OpcjeOkna().UwagaFtdi);
    EXPECT_FALSE(g.OpcjeOkna().UwagaFtdiZawsze);
    EXPECT_FALSE(g.Opcje()->CzyPamietacPolozenie());
    EXPECT_FALSE(g.Opcje()->CzyPamietacRozmiar());
    EXPECT_EQ(g.OpcjeOkna().SciezkiZapisu.Ustawienia, folderDanych);
    EXPECT_EQ(g.OpcjeOkna().SciezkiZapisu.Oscyloskop, folderDanych);
    EXPECT_EQ(g.OpcjeOkna().FolderInnych, folderDanych);
    EXPECT_EQ(g.OpcjeOkna().SkrotInformacjeAuta, 0);
    g.PrzygotujOknoUstawien();
    TFrmUstawieniaProgramu& u = *g.Komponenty().FrmUstawieniaProgramu;
    EXPECT_TRUE(u.chbxKomunikatZamkniecia->isChecked());
    EXPECT_FALSE(u.chbxPolozenieOkna->isChecked());
    EXPECT_EQ(u.edtSciezkaInne->text(), folderDanych);
}

// Only a box that differs from the stored value is written; position and size always.
TEST(UstawieniaProgramu, ZamkniecieZapisujeZmienionePola) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    WOknieUstawien(f, [](TFrmUstawieniaProgramu& u) {
        EXPECT_TRUE(u.chbxKomunikatZamkniecia->isChecked());
        Kliknij(u.chbxKomunikatZamkniecia);
        Kliknij(u.chbxPolozenieOkna);
    });
    EXPECT_FALSE(f.OpcjeOkna().PotwierdzZamkniecie);
    EXPECT_TRUE(f.Opcje()->CzyPamietacPolozenie());
    EXPECT_FALSE(f.Opcje()->CzyPamietacRozmiar());
    Rejestr r(o);
    EXPECT_EQ(r.Int("4"), 0);
    EXPECT_EQ(r.Int("18"), 1);
}

TEST(UstawieniaProgramu, PolaIFoldery) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    f.OpcjeOkna().UwagaFtdi = false;
    f.OpcjeOkna().UwagaFtdiZawsze = true; // inconsistent copy: the window shows it unticked
    f.OpcjeOkna().FolderInnych = QStringLiteral("/tmp/inne");
    std::vector<QString> otwarte;
    f.Komponenty().FrmUstawieniaProgramu->Otworz = [&](const QString& s) { otwarte.push_back(s); };
    WOknieUstawien(f, [&](TFrmUstawieniaProgramu& u) {
        EXPECT_EQ(u.windowTitle(), f.Jezyk()->PobierzTekst(QStringLiteral("4"), QStringLiteral("2"), false));
        EXPECT_TRUE(u.chbxDzwiekBledow->isHidden());
        EXPECT_TRUE(u.chbxAktualizacjeOnline->isHidden());
        EXPECT_FALSE(u.chbxInformacjaSterownikiFtdi->isChecked());
        EXPECT_FALSE(u.chbxInformujPrzyKazdymPolaczeniu->isChecked());
        EXPECT_FALSE(u.chbxInformujPrzyKazdymPolaczeniu->isEnabled());
        Kliknij(u.chbxInformacjaSterownikiFtdi);
        EXPECT_TRUE(u.chbxInformujPrzyKazdymPolaczeniu->isEnabled());
        Kliknij(u.chbxInformujPrzyKazdymPolaczeniu);
        EXPECT_TRUE(u.chbxInformujPrzyKazdymPolaczeniu->isChecked());
        Kliknij(u.chbxInformacjaSterownikiFtdi);
        EXPECT_FALSE(u.chbxInformujPrzyKazdymPolaczeniu->isChecked());
        EXPECT_FALSE(u.chbxInformujPrzyKazdymPolaczeniu->isEnabled());
        Kliknij(u.chbxInformacjaSterownikiFtdi);

        for (QLineEdit* e : {u.edtSciezkaUstawienia, u.edtSciezkaOscyloskop, u.edtSciezkaInne})
            EXPECT_TRUE(e->isReadOnly());
        EXPECT_EQ(u.edtSciezkaUstawienia->text(), f.OpcjeOkna().SciezkiZapisu.Ustawienia);
        EXPECT_EQ(u.edtSciezkaInne->text(), QStringLiteral("/tmp/inne"));
        QTest::mouseClick(u.SpeedButton2, Qt::LeftButton);
        QTest::mouseClick(u.SpeedButton3, Qt::LeftButton);
        QTest::mouseClick(u.SpeedButton4, Qt::LeftButton);
        // Esc closes, also from a hot-key edit.
        QTest::keyClick(u.edtzMapa, Qt::Key_Escape);
        EXPECT_FALSE(u.isVisible());
    });
    EXPECT_EQ(otwarte,
              (std::vector<QString>{f.OpcjeOkna().SciezkiZapisu.Ustawienia,
                                    f.OpcjeOkna().SciezkiZapisu.Oscyloskop, QStringLiteral("/tmp/inne")}));
    EXPECT_TRUE(f.OpcjeOkna().UwagaFtdi);
    EXPECT_FALSE(f.OpcjeOkna().UwagaFtdiZawsze);
}

// Every caption of the window comes from the loaded language, in each language.
TEST(UstawieniaProgramu, TekstyWKazdymJezyku) {
    OknoTestowe o;
    TFrmGui& f = *o.F;
    for (int jezyk : {2, 3, 6, 8}) {
        ASSERT_TRUE(f.Jezyk()->WczytajJezyk(jezyk)) << jezyk;
        f.PokazOknoDoZrzutu(QStringLiteral("FrmUstawieniaProgramu"));
        TFrmUstawieniaProgramu& u = *f.Komponenty().FrmUstawieniaProgramu;
        ASSERT_TRUE(u.isVisible());
        QStringList teksty{u.windowTitle()};
        for (QLabel* l : u.findChildren<QLabel*>())
            teksty << l->text();
        for (QAbstractButton* b : u.findChildren<QAbstractButton*>())
            if (!b->isHidden()) teksty << b->text();
        for (QGroupBox* g : u.findChildren<QGroupBox*>())
            teksty << g->title();
        for (const QString& t : teksty) {
            EXPECT_FALSE(t.trimmed().isEmpty()) << jezyk;
            EXPECT_FALSE(t.startsWith(u'[')) << jezyk << " " << t.toStdString();
        }
        // Nothing is cut: the window is as large as its contents ask.
        for (QWidget* w : u.findChildren<QWidget*>()) {
            if (w->isVisible() && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))) {
                EXPECT_GE(w->width(), w->minimumSizeHint().width())
                    << jezyk << " " << w->objectName().toStdString();
            }
        }
        u.close();
    }
}

} // namespace
