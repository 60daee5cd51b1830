// The calibration and map pages on the real window: the start window and its
// boxes, the button timers, the message window, the slider's setting, the map
// sub-tabs and the chart's commands, driven through their named widgets.
#include "CzekajAz.h"
#include "KolorWin.h"
#include "OknoTestowe.h"
#include "SygnalyZakonczenia.h"
#include "TOpcjeProgramuRejestr.h"
#include "TStronaKalibracji.h"
#include "TSuwak.h"
#include "TWykres3D.h"
#include "TZakladkiRysowane.h"
#include "ZadaniaSterownika.h"

#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

using namespace testy_okna;

namespace {

// Same lookup as on the information page: the object name is searched under the widget, and a miss
// fails the test but still returns null.
template <typename T> T* Nazwany(QWidget* w, const char* nazwa) {
    auto* c = w->findChild<T*>(QLatin1String(nazwa));
    EXPECT_NE(c, nullptr) << nazwa;
    return c;
}

struct OknoKalibracji : OknoTestowe {
    // Built with OknoTestowe(false) and shown at once, so visibility checks in these tests apply
    // to a shown window.
    OknoKalibracji() : OknoTestowe(false) { F->show(); }
    TStronaKalibracji& K() { return *F->Strony().Kalibracji; }
    void Polaczony(bool tak = true) { F->Sterownik()->UstawTransmisjeAktywna(tak); }
    // An RPM-correction cell off its neutral 100: the corrections are not default.
    void KorektaNiedomyslna() {
        // Setting 256 in the chart's images is given 120. The non-default flags must then be
        // non-zero. As a helper, the ASSERT only returns from here, and the calling test goes on.
        F->Sterownik()->ObrazyWykresu().Nastawy[256] = 120;
        ASSERT_NE(F->Czesci().Wykres3D->FlagiKorektNiedomyslnych(), 0);
    }
    // Two buttons share the name "btnStartKalibracja". One is on the page and opens the start
    // window; the other is inside that window and starts the calibration.
    void KliknijStart() {
        QTest::mouseClick(Nazwany<QPushButton>(F.get(), "btnStartKalibracja"), Qt::LeftButton);
    }
    void KliknijStartOkna() {
        QTest::mouseClick(Nazwany<QPushButton>(F->Czesci().FrmKalibracjaStart, "btnStartKalibracja"),
                          Qt::LeftButton);
    }
};

TEST(StronaKalibracji, BezPolaczeniaAlboNieNicNieRusza) {
    OknoKalibracji o;
    // The page's button always opens the start window and the calibration tab, even without a
    // connection.
    o.KliknijStart();
    EXPECT_TRUE(o.K().Stan().OknoStartu);
    EXPECT_EQ(o.F->AktywnaStrona(), o.F->Czesci().tbsKalibracja);
    EXPECT_EQ(o.F->Czesci().FrmKalibracjaStart->Memo1->toPlainText().left(40),
              QStringLiteral("Leave the engine running on low rotation"));
    o.KliknijStartOkna();
    ASSERT_EQ(o.Pytajacy.Pytania.size(), 1u);
    EXPECT_EQ(o.Pytajacy.Pytania[0].Tekst, QStringLiteral("No connection with controller"));
    // The warning is owned by the start window, which stays open so the user can retry.
    EXPECT_EQ(o.Pytajacy.Pytania[0].Wlasciciel, o.F->Czesci().FrmKalibracjaStart);
    EXPECT_TRUE(o.K().Stan().OknoStartu); // stays open after a failed check
    EXPECT_FALSE(o.F->Sterownik()->CzyKalibracjaAktywna());

    o.Polaczony();
    o.KorektaNiedomyslna();
    o.Pytajacy.Pytania.clear();
    o.Pytajacy.Odpowiedz = false;
    // With a non-default correction the user is asked first. Answering no closes the window
    // without starting and keeps Start enabled.
    o.KliknijStartOkna();
    ASSERT_EQ(o.Pytajacy.Pytania.size(), 1u);
    EXPECT_TRUE(o.Pytajacy.Pytania[0].Tekst.startsWith(
        QStringLiteral("Following corrections are not default:\n\n - RPM correction\n")));
    EXPECT_TRUE(o.Pytajacy.Pytania[0].Tekst.endsWith(QStringLiteral("(not recommended) ??")));
    EXPECT_FALSE(o.K().Stan().OknoStartu); // No closes the window
    EXPECT_FALSE(o.F->Sterownik()->CzyKalibracjaAktywna());
    EXPECT_TRUE(o.K().Stan().StartDostepny);
}

TEST(StronaKalibracji, DomyslneKorektyBezPytaniaKazdePoleSwojaOpcja) {
    const char* pola[] = {"chbxSprawdzenieNastaw", "chbxTestPodlaczenia", "chbxBezKontroliCisnienia",
                          "chbxWszystkieWtryskiwaczeJednoczesnie"};
    // A fresh window for each box, so no state carries over. Exactly one box is ticked in each
    // pass and must switch on only its own option.
    for (int i = 0; i < 4; ++i) {
        OknoKalibracji o;
        o.Polaczony();
        o.KliknijStart();
        for (int k = 0; k < 4; ++k)
            Nazwany<QCheckBox>(o.F->Czesci().FrmKalibracjaStart, pola[k])->setChecked(k == i);
        o.KliknijStartOkna();
        // The corrections are all default here, so the calibration starts without a question. It
        // also starts the start timer and swaps which of Start and Stop is enabled.
        EXPECT_TRUE(o.Pytajacy.Pytania.empty()) << pola[i];
        ASSERT_TRUE(o.F->Sterownik()->CzyKalibracjaAktywna()) << pola[i];
        const auto op = o.F->Sterownik()->PobierzOpcjeKalibracji();
        const bool opcje[] = {op.SprawdzenieNastaw, op.TestPodlaczenia, op.BezKontroliCisnienia,
                              op.WszystkieWtryskiwaczeJednoczesnie};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(opcje[k], k == i) << pola[i] << " -> option " << k;
        const TStanStronyKalibracji s = o.K().Stan();
        EXPECT_FALSE(s.OknoStartu);
        EXPECT_FALSE(s.StartDostepny);
        EXPECT_TRUE(s.StopDostepny); // the calibration mode switched on at once
        EXPECT_TRUE(o.F->Czesci().tmrStartKalibracja->isActive());
    }
}

TEST(StronaKalibracji, KoniecZaraz200msZostawiaStartDostepny) {
    OknoKalibracji o;
    o.Polaczony();
    o.KliknijStart();
    o.KliknijStartOkna();
    ASSERT_TRUE(o.F->Sterownik()->CzyKalibracjaAktywna());
    // The engine was off: the controller ends the calibration at its first cycle.
    o.K().UstawTrybKalibracji(false);
    EXPECT_FALSE(o.F->Czesci().tmrStartKalibracja->isActive());
    // The start timer was stopped; the stop timer ends itself when its time has passed.
    ASSERT_TRUE(CzekajAz([&] { return !o.F->Czesci().tmrStopKalibracja->isActive(); }, 30000));
    EXPECT_FALSE(o.F->Czesci().tmrStartKalibracja->isActive());
    const TStanStronyKalibracji s = o.K().Stan();
    EXPECT_TRUE(s.StartDostepny);
    EXPECT_FALSE(s.StopDostepny);
    EXPECT_FALSE(o.F->Sterownik()->CzyKalibracjaAktywna());
}

// A signal that ends the session (here raised in this process) closes the
// window while a calibration runs with live data, which the close rules refuse,
// and nothing is asked.
TEST(StronaKalibracji, SygnalKonczacyZamykaMimoKalibracji) {
    OknoKalibracji o;
    o.Polaczony();
    o.KliknijStart();
    o.KliknijStartOkna();
    ASSERT_TRUE(o.F->Sterownik()->CzyKalibracjaAktywna());
    ASSERT_TRUE(o.F->Sterownik()->PobierzTransmisjeBiezaca().TransmisjaAktywna);
    o.Pytajacy.Pytania.clear();
    // The normal close is refused while a calibration runs with live data, and it shows one
    // message.
    EXPECT_FALSE(o.F->FormCloseQuery()); // the user's close is refused
    ASSERT_EQ(o.Pytajacy.Pytania.size(), 1u);
    o.Pytajacy.Pytania.clear();

    std::vector<int> odebrane;
    // The handler records each signal it receives and ends the window through ZakonczBezPytan,
    // which skips the close rules and asks nothing.
    TSygnalyZakonczenia sygnaly([&](int s) {
        odebrane.push_back(s);
        o.F->ZakonczBezPytan();
    });
    ASSERT_TRUE(sygnaly.Zainstalowane());
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(CzekajAz([&] { return !o.F->isVisible(); }, 30000));
    EXPECT_EQ(odebrane, std::vector<int>{SIGTERM});
    // The streamed message is only evaluated when the check fails, so front() is reached only when
    // the list is not empty.
    EXPECT_TRUE(o.Pytajacy.Teksty().empty()) << o.Pytajacy.Teksty().front();
    EXPECT_FALSE(o.F->Czesci().FrmKalibracjaStart->isVisible());
}

TEST(StronaKalibracji, StopPytaIKonczy) {
    OknoKalibracji o;
    o.Polaczony();
    o.KliknijStart();
    o.KliknijStartOkna();
    // The start phase is finished by calling its timer slot directly, before Stop is tried.
    o.K().tmrStartKalibracjaTimer();
    o.Pytajacy.Odpowiedz = false;
    QTest::mouseClick(Nazwany<QPushButton>(o.F.get(), "btnStopKalibracja"), Qt::LeftButton);
    EXPECT_TRUE(o.F->Sterownik()->CzyKalibracjaAktywna());
    o.Pytajacy.Odpowiedz = true;
    QTest::mouseClick(Nazwany<QPushButton>(o.F.get(), "btnStopKalibracja"), Qt::LeftButton);
    EXPECT_FALSE(o.F->Sterownik()->CzyKalibracjaAktywna());
    EXPECT_EQ(o.Pytajacy.Pytania.back().Tekst, QStringLiteral("Are you sure you want to stop calibration ?"));
    // The stop question is owned by the main window, unlike the start window's warning.
    EXPECT_EQ(o.Pytajacy.Pytania.back().Wlasciciel, o.F.get());
    // Only the stop timer's slot makes Start available again.
    o.K().tmrStopKalibracjaTimer();
    EXPECT_TRUE(o.K().Stan().StartDostepny);
}

TEST(StronaKalibracji, KontynuujDwaRazyJednaOdpowiedz) {
    OknoKalibracji o;
    o.Transmisja([](TTransmisjaBiezaca& t) {
        t.TransmisjaAktywna = true;
        // Waiting reason 3 maps to ignoring the engine speed and reason 4 to ignoring the
        // pressure. Each click of Continue answers the reason current at that moment.
        t.PowodOczekiwania = 3; // engine speed below the window
    });
    o.K().PokazKomunikatKalibracji(1, QStringLiteral("RPM too low. Do you want to continue ?"));
    auto* kontynuuj = Nazwany<QPushButton>(o.F->Czesci().FrmKalibracjaPomijanie, "btnKontynuuj");
    QTest::mouseClick(kontynuuj, Qt::LeftButton);
    EXPECT_TRUE(o.F->Sterownik()->PobierzOpcjeKalibracji().IgnorujObroty);
    // After a click, Continue stays disabled until its button timer runs, so one message cannot be
    // answered twice by a quick second click.
    EXPECT_FALSE(kontynuuj->isEnabled());
    o.Transmisja([](TTransmisjaBiezaca& t) { t.PowodOczekiwania = 4; });
    QTest::mouseClick(kontynuuj, Qt::LeftButton); // within 200 ms: disabled
    EXPECT_FALSE(o.F->Sterownik()->PobierzOpcjeKalibracji().IgnorujCisnienie);
    o.K().tmrKalibracjaKomunikatyPrzyciskiTimer();
    EXPECT_TRUE(kontynuuj->isEnabled());
    QTest::mouseClick(kontynuuj, Qt::LeftButton);
    EXPECT_TRUE(o.F->Sterownik()->PobierzOpcjeKalibracji().IgnorujCisnienie);
}

TEST(StronaKalibracji, TenSamKomunikatBezPrzebudowy) {
    OknoKalibracji o;
    auto* okno = o.F->Czesci().FrmKalibracjaPomijanie;
    // Showing the window again with the same type and text does not rebuild it. Changing the text
    // rebuilds it once.
    o.K().PokazKomunikatKalibracji(1, QStringLiteral("MAP too high. Do you want to continue ?"));
    ASSERT_TRUE(okno->isVisible());
    const int przebudowy = okno->LiczbaPrzebudowan();
    o.K().PokazKomunikatKalibracji(1, QStringLiteral("MAP too high. Do you want to continue ?"));
    EXPECT_EQ(okno->LiczbaPrzebudowan(), przebudowy);
    o.K().PokazKomunikatKalibracji(1, QStringLiteral("RPM too high. Do you want to continue ?"));
    EXPECT_EQ(okno->LiczbaPrzebudowan(), przebudowy + 1);
    EXPECT_EQ(okno->Typ(), 1);
    // Type 2 is a final message: it has its own colour and no Continue button, and it is closed
    // with its close button.
    o.K().PokazKomunikatKalibracji(2, QStringLiteral("Calibration finished successfully !"));
    EXPECT_EQ(okno->Typ(), 2);
    EXPECT_EQ(okno->Kolor(), 0xB75Bu);
    EXPECT_FALSE(okno->btnKontynuuj->isVisible());
    QTest::mouseClick(okno->btnZamknijOkno, Qt::LeftButton);
    EXPECT_FALSE(okno->isVisible());
}

TEST(StronaKalibracji, SuwakUstawiaNastawe55IPonownaBaza) {
    OknoKalibracji o;
    o.Polaczony();
    o.F->UstawStrone(o.F->IndeksStrony(o.F->Czesci().tbsKalibracja));
    TSterownik& s = *o.F->Sterownik();
    // Makes the slider visible with base 150 and offset 0, on the calibration page while
    // connected.
    o.K().UstawWidocznoscSuwaka(true);
    o.K().UstawTagSuwaka(150);
    o.K().UstawWartoscSuwaka(0);
    ASSERT_TRUE(o.K().SuwakWidoczny());
    TSuwak* suwak = o.K().Suwak;
    // Painted once: its focus holder exists.
    ASSERT_TRUE(CzekajAz([&] { return suwak->edtFokus != nullptr; }, 30000));
    for (int i = 0; i < 5; ++i)
        suwak->ObsluzKlawisz(Qt::Key_Up);
    // Each Up step adds 1 to the base, so five steps give 150 + 5 = 155 in setting 55.
    EXPECT_EQ(s.PobierzNastawe(55).Wartosc, 155);
    // The controller's settings read back: the base now holds the offset.
    o.K().UstawTagSuwaka(155);
    EXPECT_EQ(suwak->Wartosc, 0);
    suwak->ObsluzKlawisz(Qt::Key_Up);
    EXPECT_EQ(s.PobierzNastawe(55).Wartosc, 156);
    // Another page hides the slider.
    o.F->PokazStrone(0);
    EXPECT_FALSE(o.K().SuwakWidoczny());
}

TEST(StronaMapy, ZakladkiWidokiIKolory) {
    OknoKalibracji o;
    // Page 2 holds the map sub-tabs. Of their eight tabs, 1, 3, 6 and 7 are hidden.
    o.F->PokazStrone(2);
    auto* zakladki = Nazwany<TZakladkiRysowane>(o.F.get(), "pgctrlMapyZakladki");
    ASSERT_EQ(zakladki->count(), 8);
    for (int i : {1, 3, 6, 7})
        EXPECT_FALSE(zakladki->isTabVisible(i)) << i;
    EXPECT_EQ(zakladki->tabText(5), QStringLiteral("Correction"));
    // Clicking a tab sets both the chart's view and the page's recorded tab to its index.
    QTest::mouseClick(zakladki, Qt::LeftButton, {}, zakladki->tabRect(4).center());
    EXPECT_EQ(o.F->Czesci().Wykres3D->Widok, 4);
    EXPECT_EQ(o.K().Stan().ZakladkaMapy, 4);

    // The corrections tab turns red while a correction is not default and it is not active.
    o.KorektaNiedomyslna();
    // The tabs are rendered to an image, and a pixel 3,3 inside each tab's top-left corner is
    // read. Tab 5 (non-default and not active), active tab 4 and plain tab 0 must each give a
    // different colour.
    QImage obraz(zakladki->size(), QImage::Format_RGB32);
    zakladki->render(&obraz);
    const QPoint srodek = zakladki->tabRect(5).topLeft() + QPoint(3, 3);
    EXPECT_EQ(obraz.pixelColor(srodek), KolorWin(0x5353FF));
    EXPECT_EQ(obraz.pixelColor(zakladki->tabRect(4).topLeft() + QPoint(3, 3)), KolorWin(0xFFFFFF));
    EXPECT_EQ(obraz.pixelColor(zakladki->tabRect(0).topLeft() + QPoint(3, 3)), KolorWin(0xFAF1E9));
}

TEST(StronaMapy, PoleceniaWykresuPytajaIOknoKalibracji) {
    OknoKalibracji o;
    TSterownik& s = *o.F->Sterownik();
    // Offline: the erase asks nothing and does nothing; a write goes on unasked.
    o.F->Czesci().Wykres3D->WywolajOnZdarzenie(1, 0, 0);
    EXPECT_EQ(o.Pytajacy.Teksty(), std::vector<std::string>{"O:No connection with controller"});
    EXPECT_EQ(s.Flaga(Zadanie::KasowanieMapyWtryskowBenzyna), 0);
    o.Polaczony();
    o.Pytajacy.Pytania.clear();
    o.Pytajacy.Odpowiedz = true;
    // Once connected, the gas map erase (event 2) is asked first. A yes flags the task.
    o.F->Czesci().Wykres3D->WywolajOnZdarzenie(2, 0, 0);
    EXPECT_EQ(o.Pytajacy.Teksty(), std::vector<std::string>{"P:Do you want to erase gas map ??"});
    EXPECT_EQ(s.Flaga(Zadanie::KasowanieMapyWtryskowGaz), 1);
    // Event 11 opens the calibration start window on the calibration tab.
    o.F->Czesci().Wykres3D->WywolajOnZdarzenie(11, 0, 0);
    EXPECT_TRUE(o.K().Stan().OknoStartu);
    EXPECT_EQ(o.F->AktywnaStrona(), o.F->Czesci().tbsKalibracja);
}

TEST(StronaMapy, MenuKolorowUkryteAleDziala) {
    OknoKalibracji o;
    // The colour menu's entry is hidden, but its actions still run when triggered.
    EXPECT_FALSE(o.F->Czesci().menuKolorystyka->menuAction()->isVisible());
    auto* a = o.F->findChild<QAction*>(QStringLiteral("menuWykresBenzyna"));
    ASSERT_NE(a, nullptr);
    // With no colour chosen, the chooser is treated as cancelled. The petrol colour stays
    // 0xFF0000, though the window still moves to the map tab.
    a->trigger(); // cancelled
    EXPECT_EQ(o.F->Czesci().Wykres3D->KolorBenzyny, 0xFF0000u);
    EXPECT_EQ(o.F->AktywnaStrona(), o.F->Czesci().tbsMapa);
    o.Pytajacy.Kolor = QColor(0x10, 0x20, 0x30);
    a->trigger();
    // The colour is stored with red in the low byte. Red 0x10, green 0x20 and blue 0x30 become
    // 0x302010, in the chart and in option "20".
    EXPECT_EQ(o.F->Czesci().Wykres3D->KolorBenzyny, 0x302010u);
    EXPECT_EQ(o.F->Opcje()->CzytajInt(QStringLiteral("20"), 0), 0x302010);
}

} // namespace
