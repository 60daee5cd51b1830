// The settings page, its windows and the settings files, driven as an
// installer drives them: keys and clicks on named components.
#include "CzekajAz.h"
#include "InterakcjaTestowa.h"
#include "OknoTestowe.h"
#include "PtyTransport.h"
#include "Symulator.h"
#include "TKontrolkaNastaw.h"
#include "TModulJezyka.h"
#include "TStronaKalibracji.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testy_okna;

namespace {

TKontrolkaNastaw* Kontrolka(TFrmGui& f, const char* nazwa) {
    return f.findChild<TKontrolkaNastaw*>(QLatin1String(nazwa));
}

// A list item chosen as the user chooses it.
void Wybierz(QComboBox* lista, int obiekt) {
    const int i = lista->findData(obiekt);
    lista->setCurrentIndex(i);
    emit lista->activated(i);
}

std::string Rodzic(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) return p->objectName().toStdString();
    return {};
}

// --- Creation ---

TEST(StronaNastaw, SeventyFiveControlsNamedAndPlaced) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    ASSERT_EQ(f.Strony().Nastaw->KontrolkiNastaw().size(), 75u);
    TKontrolkaNastaw* pierwsza = f.Strony().Nastaw->KontrolkiNastaw().front();
    EXPECT_EQ(pierwsza->objectName(), "TKontrolkaNastaw_0_0");
    EXPECT_EQ(pierwsza->Rodzaj, 1);
    EXPECT_EQ(Rodzic(pierwsza), "pnlNastawyPierwszy");
    EXPECT_EQ(Rodzic(Kontrolka(f, "TKontrolkaNastaw_4_0")), "grdpnlUstawieniaAuta");
    EXPECT_EQ(Rodzic(Kontrolka(f, "TKontrolkaNastaw_9_1")), "pnlWtryskiwacz");
    EXPECT_EQ(Rodzic(Kontrolka(f, "TKontrolkaNastaw_9_2")), "GridPanel2");
    EXPECT_EQ(Rodzic(Kontrolka(f, "TKontrolkaNastaw_0_1")), "grdpnl");
    EXPECT_EQ(Kontrolka(f, "TKontrolkaNastaw_0_1")->window(), f.Czesci().FrmTypSilnika);
    EXPECT_EQ(Kontrolka(f, "TKontrolkaNastaw_24_0")->window(), f.Czesci().FrmAdministracja);
    EXPECT_EQ(Kontrolka(f, "TKontrolkaNastaw_24_0")->Rodzaj, 4);
    EXPECT_EQ(Kontrolka(f, "TKontrolkaNastaw_104_0")->RodzajUkladu, 6);
    EXPECT_EQ(Kontrolka(f, "TKontrolkaNastaw_96_0")->RodzajUkladu, 5);
    EXPECT_EQ(Kontrolka(f, "TKontrolkaNastaw_16_0")->RodzajUkladu, 2);
    EXPECT_EQ(Kontrolka(f, "TKontrolkaNastaw_3_0")->Rodzaj, 3);
    EXPECT_EQ(Kontrolka(f, "TKontrolkaNastaw_15_0")->Rodzaj, 1);
    // Setting 9's three controls, numbered in creation order.
    int dziewiec = 0;
    for (const TKontrolkaNastaw* k : f.Strony().Nastaw->KontrolkiNastaw())
        if (k->IdNastawy == 9) {
            EXPECT_EQ(k->Numer, dziewiec++);
        }
    EXPECT_EQ(dziewiec, 3);
}

// --- Refresh ---

struct Odswiezenie : ::testing::Test {
    OknoTestowe O{false};
    TFrmGui& F = *O.F;
    QString Tekst(const char* nazwa) { return Kontrolka(F, nazwa)->edtWartosc->text(); }
};

TEST_F(Odswiezenie, NumbersInTheirPatternsAndUnits) {
    F.Strony().Nastaw->OdswiezNastawy(false);
    EXPECT_EQ(Tekst("TKontrolkaNastaw_3_0"), "3.60 [V]");
    EXPECT_EQ(Tekst("TKontrolkaNastaw_32_0"), "35 [°C]");
    EXPECT_EQ(Tekst("TKontrolkaNastaw_104_0"), "0.000 [ms]");
}

TEST_F(Odswiezenie, ListsShowTheirValueOrNothing) {
    F.Sterownik()->UstawWartoscNastawy(9, 5);
    F.Strony().Nastaw->OdswiezNastawy(false);
    for (const char* n : {"TKontrolkaNastaw_9_0", "TKontrolkaNastaw_9_1", "TKontrolkaNastaw_9_2"}) {
        QComboBox* c = Kontrolka(F, n)->cbxWartosc;
        EXPECT_EQ(c->count(), 7) << n; // options 3..9, the setting's limits
        EXPECT_EQ(c->currentData().toInt(), 5) << n;
    }
    // A value no item carries (here: a language without that option's text)
    // shows an empty choice, not the one before.
    QComboBox* c = Kontrolka(F, "TKontrolkaNastaw_9_0")->cbxWartosc;
    c->removeItem(c->findData(6));
    F.Sterownik()->UstawWartoscNastawy(9, 6);
    F.Strony().Nastaw->OdswiezNastawy(false);
    EXPECT_EQ(c->currentIndex(), -1);
    EXPECT_EQ(Kontrolka(F, "TKontrolkaNastaw_9_1")->cbxWartosc->currentData().toInt(), 6);
}

TEST_F(Odswiezenie, TheWidestOptionIsKnownAgainAfterATranslation) {
    // The settings page's font is fitted to the widest option; a translation
    // of the window forgets it.
    F.Jezyk()->ZerujSledzenie();
    F.Strony().Nastaw->OdswiezNastawy(false);
    EXPECT_FALSE(F.Jezyk()->NajszerszaOpcjaNastawy().isEmpty());
}

TEST_F(Odswiezenie, AFileStaysLockedAcrossALanguageChange) {
    F.UstawTrybOdczytuZPliku(true);
    F.Strony().Nastaw->OdswiezNastawy(true);
    TKontrolkaNastaw* k = Kontrolka(F, "TKontrolkaNastaw_36_0");
    EXPECT_FALSE(k->edtWartosc->isEnabled());
    EXPECT_TRUE(k->pnlStrzalki->isHidden());
    F.Jezyk()->WczytajJezyk(3);
    F.Strony().Nastaw->OdswiezNastawy(false); // as after a language change
    EXPECT_FALSE(k->edtWartosc->isEnabled());
    EXPECT_TRUE(k->pnlStrzalki->isHidden());
    // A read from the controller unlocks.
    F.UstawTrybOdczytuZPliku(false);
    F.Strony().Nastaw->OdswiezNastawy(false);
    EXPECT_TRUE(k->edtWartosc->isEnabled());
    EXPECT_FALSE(k->pnlStrzalki->isHidden());
}

// --- Setting events ---

TEST_F(Odswiezenie, AChangeMovesTheHighlightAndTheHint) {
    TKontrolkaNastaw* a = Kontrolka(F, "TKontrolkaNastaw_9_0");
    TKontrolkaNastaw* b = Kontrolka(F, "TKontrolkaNastaw_9_1");
    Wybierz(a->cbxWartosc, 5);
    EXPECT_EQ(F.Strony().Nastaw->NazwaAktywnejKontrolki, "TKontrolkaNastaw_9_0");
    EXPECT_TRUE(a->lblNazwa->font().underline());
    Wybierz(b->cbxWartosc, 7);
    EXPECT_FALSE(a->lblNazwa->font().underline());
    EXPECT_TRUE(b->lblNazwa->font().underline());
    EXPECT_EQ(F.Strony().Nastaw->NazwaAktywnejKontrolki, "TKontrolkaNastaw_9_1");
    EXPECT_EQ(F.Sterownik()->PobierzNastawe(9).Wartosc, 7);
    // The refresh after the change shows it in all three.
    for (const char* n : {"TKontrolkaNastaw_9_0", "TKontrolkaNastaw_9_1", "TKontrolkaNastaw_9_2"})
        EXPECT_EQ(Kontrolka(F, n)->cbxWartosc->currentData().toInt(), 7) << n;
    EXPECT_EQ(F.Strony().Nastaw->AktywnaNastawa, 9);
    EXPECT_EQ(F.Strony().Nastaw->rchEdtHint->toPlainText(), F.Jezyk()->OpisNastawy(9));
}

TEST_F(Odswiezenie, TheButtonOpensTheDetailWindow) {
    F.show();
    F.Strony().Nastaw->OdswiezNastawy(false);
    TKontrolkaNastaw* k = Kontrolka(F, "TKontrolkaNastaw_3_0");
    QTest::mouseClick(k->btnSzczegoly, Qt::LeftButton);
    EXPECT_TRUE(F.Czesci().FrmFiltrObrotow->isVisible());
    EXPECT_EQ(F.Czesci().FrmFiltrObrotow->windowTitle(), "RPM settings");
    QTest::keyClick(F.Czesci().FrmFiltrObrotow, Qt::Key_Escape);
    EXPECT_FALSE(F.Czesci().FrmFiltrObrotow->isVisible());
}

TEST_F(Odswiezenie, NoChangeDuringAnUpload) {
    F.Strony().Nastaw->OdswiezNastawy(false);
    const int przed = F.Sterownik()->PobierzNastawe(36).Wartosc;
    F.StanOkna().UploadFirmwareRozpoczety = true;
    Kontrolka(F, "TKontrolkaNastaw_36_0")->Zwieksz();
    EXPECT_EQ(F.Sterownik()->PobierzNastawe(36).Wartosc, przed);
    F.StanOkna().UploadFirmwareRozpoczety = false;
    Kontrolka(F, "TKontrolkaNastaw_36_0")->Zwieksz();
    EXPECT_EQ(F.Sterownik()->PobierzNastawe(36).Wartosc, przed + 1);
}

// --- Algorithm ---

struct Algorytm : ::testing::Test {
    OknoTestowe O{false};
    TFrmGui& F = *O.F;
    TInterakcjaTestowa U;
    QTemporaryDir Katalog;
    void SetUp() override {
        F.Sterownik()->UstawInterakcje(&U);
        F.Sterownik()->UstawWartoscNastawy(63, 1);
        F.Strony().Nastaw->OdswiezNastawy(false);
    }
    int Wartosc() const { return F.Sterownik()->PobierzNastawe(63).Wartosc; }
    QComboBox* Lista() { return Kontrolka(F, "TKontrolkaNastaw_63_0")->cbxWartosc; }
};

TEST_F(Algorytm, SameValueAsksNothing) {
    Kontrolka(F, "TKontrolkaNastaw_63_0")->Ustaw(1);
    EXPECT_TRUE(O.Pytajacy.Pytania.empty());
    EXPECT_EQ(Wartosc(), 1);
}

TEST_F(Algorytm, YesSavesThenChanges) {
    O.Pytajacy.OdpowiedzTrojna = TPytajacy::TOdpowiedz::Tak;
    U.PlikDoZapisu = Katalog.filePath("przed.dSet");
    Kontrolka(F, "TKontrolkaNastaw_63_0")->Ustaw(0);
    ASSERT_EQ(U.DialogiZapisu.size(), 1u);
    EXPECT_TRUE(QFile::exists(U.PlikDoZapisu));
    EXPECT_EQ(Wartosc(), 0);
}

TEST_F(Algorytm, YesWithTheSaveCancelledChangesNothing) {
    O.Pytajacy.OdpowiedzTrojna = TPytajacy::TOdpowiedz::Tak;
    U.PlikDoZapisu.clear(); // the dialog cancelled
    Wybierz(Lista(), 0);
    EXPECT_EQ(U.DialogiZapisu.size(), 1u);
    EXPECT_EQ(Wartosc(), 1);
    EXPECT_EQ(Lista()->currentData().toInt(), 1);
    EXPECT_EQ(O.Pytajacy.Teksty().back(), "O:" + F.Jezyk()->Komunikat(21).toStdString());
}

TEST_F(Algorytm, NoChangesWithoutSaving) {
    O.Pytajacy.OdpowiedzTrojna = TPytajacy::TOdpowiedz::Nie;
    Kontrolka(F, "TKontrolkaNastaw_63_0")->Ustaw(0);
    EXPECT_TRUE(U.DialogiZapisu.empty());
    EXPECT_EQ(Wartosc(), 0);
}

TEST_F(Algorytm, CancelReselectsTheValue) {
    O.Pytajacy.OdpowiedzTrojna = TPytajacy::TOdpowiedz::Anuluj;
    Wybierz(Lista(), 0);
    EXPECT_EQ(Wartosc(), 1);
    EXPECT_EQ(Lista()->currentData().toInt(), 1);
    EXPECT_TRUE(U.DialogiZapisu.empty());
}

// --- Deferred warning ---

TEST_F(Odswiezenie, Warning44AfterTheKeyWithTheFocusInItsEdit) {
    F.show();
    F.PokazStrone(0);
    F.Strony().Nastaw->OdswiezNastawy(false);
    TKontrolkaNastaw* k36 = Kontrolka(F, "TKontrolkaNastaw_36_0");
    k36->edtWartosc->setFocus();
    F.Strony().Nastaw->OdlozOstrzezenie(44);
    EXPECT_TRUE(O.Pytajacy.Pytania.empty()); // not while the key is handled
    ASSERT_TRUE(CzekajAz([&] { return !O.Pytajacy.Pytania.empty(); }, 30000));
    EXPECT_EQ(O.Pytajacy.Teksty().back(), "O:" + F.Jezyk()->Komunikat(45).toStdString());
    EXPECT_EQ(QApplication::focusWidget(), Kontrolka(F, "TKontrolkaNastaw_44_0")->edtWartosc);
}

// --- Settings-file window ---

TEST(OknoPlikuUstawienWOknie, UploadOnlyOnPetrolAndNextLooksAgain) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    o.Transmisja([](TTransmisjaBiezaca& t) {
        t.TransmisjaAktywna = true;
        t.TrybPracy = 2; // gas
    });
    TFrmOdczytWgrywanieUstawien* w = f.Komponenty().FrmOdczytWgrywanieUstawien;
    std::optional<TWyborOdczytuUstawien> wynik;
    QTimer::singleShot(0, &f, [&] {
        w->cbxTrybPracy->setCurrentIndex(1);
        EXPECT_EQ(w->cbxTrybPracy->currentIndex(), 0);
        EXPECT_EQ(o.Pytajacy.Teksty().back(), "O:" + f.Jezyk()->Komunikat(26).toStdString());
        // Back on petrol, upload chosen; the car leaves petrol before Next.
        o.Transmisja([](TTransmisjaBiezaca& t) { t.TrybPracy = 1; });
        w->cbxTrybPracy->setCurrentIndex(1);
        EXPECT_EQ(w->cbxTrybPracy->currentIndex(), 1);
        QTest::mouseClick(w->chbxMB, Qt::LeftButton, {}, QPoint(6, w->chbxMB->height() / 2));
        o.Transmisja([](TTransmisjaBiezaca& t) { t.TrybPracy = 2; });
        o.Pytajacy.Pytania.clear();
        QTest::mouseClick(w->btnDalej, Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->cbxTrybPracy->currentIndex(), 0);
        ASSERT_EQ(o.Pytajacy.Pytania.size(), 1u);
        EXPECT_EQ(o.Pytajacy.Pytania[0].Wlasciciel, w);
        QTest::mouseClick(w->btnDalej, Qt::LeftButton); // readout goes ahead
    });
    wynik = f.WybierzOdczytUstawien({QStringLiteral("Settings readout"), QStringLiteral("Settings upload")},
                                    true);
    ASSERT_TRUE(wynik);
    EXPECT_EQ(wynik->Tryb, 0);
}

// --- Upload not completed ---

TEST(WgrywanieWOknie, NotCompletedClosesTheProgressAndWarns) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    f.Czesci().FrmWgrywanieUstawienPostep->show();
    o.Zdarzenie(TZdarzenie::WgrywanieNiedokonczone);
    EXPECT_FALSE(f.Czesci().FrmWgrywanieUstawienPostep->isVisible());
    // Nothing of this upload was acknowledged, and the message says so.
    const char* tekst = "Settings upload was not completed. Nothing reached the controller.";
    EXPECT_EQ(o.Pytajacy.Teksty().back(), std::string("O:") + tekst);
    EXPECT_EQ(f.Komponenty().edtpnlDolnyInfo->text(), tekst);
}

} // namespace

// --- Font fitting ---

namespace {

// The width a list needs to show `tekst` whole: its frame and arrow around the text.
int SzerokoscDlaTekstu(const QComboBox* c, const QString& tekst) {
    QStyleOptionComboBox o;
    o.initFrom(c);
    const QFontMetrics m(c->font());
    return c->style()
        ->sizeFromContents(QStyle::CT_ComboBox, &o, QSize(m.horizontalAdvance(tekst), m.height()), c)
        .width();
}

// Every caption and every list item of the settings grid shows whole.
void NicNieUciete(TFrmGui& f, const char* kiedy) {
    int listy = 0;
    for (TKontrolkaNastaw* k : f.Strony().Nastaw->KontrolkiNastaw()) {
        if (k->RodzajUkladu != 0 || k->isHidden()) continue;
        const QFontMetrics m(k->lblNazwa->font());
        EXPECT_LE(m.horizontalAdvance(k->Nazwa()), k->lblNazwa->width())
            << k->objectName().toStdString() << " " << kiedy;
        if (!k->CzyListaWyboru()) continue;
        ++listy;
        for (int j = 0; j < k->cbxWartosc->count(); ++j)
            EXPECT_LE(SzerokoscDlaTekstu(k->cbxWartosc, k->cbxWartosc->itemText(j)), k->cbxWartosc->width())
                << k->cbxWartosc->itemText(j).toStdString() << " " << kiedy;
    }
    EXPECT_GE(listy, 8) << kiedy;
}

struct Dopasowanie : ::testing::Test {
    OknoTestowe O{false};
    TFrmGui& F = *O.F;
    void Rozmiar(int w, int h) {
        F.resize(w, h);
        QApplication::processEvents();
        F.PrzeliczUklad();
        QApplication::processEvents();
    }
    void SetUp() override {
        F.show();
        Rozmiar(1366, 768);
    }
};

} // namespace

// The firmware page opens first; the window changes size meanwhile; the
// settings page then comes back without a page switch of its own (as while
// connecting, or by a hot key). The page hidden kept its old size, and the
// font fitted to it was far too large for the editors it came back to.
TEST_F(Dopasowanie, TheFontFitsThePageAsItComesBack) {
    const int przy1366 = F.StanOkna().RozmiarCzcionkiNastaw;
    Rozmiar(1920, 1080);
    const int przy1920 = F.StanOkna().RozmiarCzcionkiNastaw;
    EXPECT_GT(przy1920, przy1366);
    NicNieUciete(F, "1920");
    F.UstawStrone(F.IndeksStrony(F.Czesci().tbsFirmware));
    Rozmiar(1366, 768);
    EXPECT_EQ(F.StanOkna().RozmiarCzcionkiNastaw, przy1366);
    F.UstawStrone(F.IndeksStrony(F.Czesci().tbsTrybZaawansowany));
    QApplication::processEvents();
    NicNieUciete(F, "back at 1366");
    // The relayout's own change of the side panel counts at once, too.
    F.Czesci().pnlBoczny->hide();
    Rozmiar(1366, 768);
    EXPECT_GT(F.StanOkna().RozmiarCzcionkiNastaw, przy1366);
    F.Czesci().pnlBoczny->show();
    F.PrzeliczUklad();
    EXPECT_EQ(F.StanOkna().RozmiarCzcionkiNastaw, przy1366);
}

// The language's tracker of the widest option is forgotten by every
// translation of the window; forgotten, or holding a short list's text, it
// left the font at its largest, the captions wide and the lists clipped.
TEST_F(Dopasowanie, TheListsShownDecideWhateverTheTrackerHolds) {
    const int wlasciwy = F.StanOkna().RozmiarCzcionkiNastaw;
    for (const char* sledzone : {"", "Off"}) {
        F.Jezyk()->ZerujSledzenie();
        if (*sledzone) F.Jezyk()->SledzOpcjeNastawy(QString::fromLatin1(sledzone));
        F.PrzeliczUklad();
        QApplication::processEvents();
        EXPECT_EQ(F.StanOkna().RozmiarCzcionkiNastaw, wlasciwy) << "tracker \"" << sledzone << "\"";
        NicNieUciete(F, sledzone);
    }
}
