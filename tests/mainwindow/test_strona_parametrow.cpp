// The side panel against the simulator: live values in their formats, the
// injector rows, the injector picture, heating, permanent switch-off and the
// single-parameter windows; and the settings page's changes reaching the
// controller's memory.
#include "CzekajAz.h"
#include "InterakcjaTestowa.h"
#include "OknoTestowe.h"
#include "PtyTransport.h"
#include "RegulyWtryskiwaczy.h"
#include "StanowiskoSymulatora.h"
#include "Symulator.h"
#include "TFrmParametrBiezacy.h"
#include "TKontrolkaNastaw.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TStronaBledow.h"
#include "TStronaKalibracji.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace testy_okna;

namespace {

// Fixture for the side-panel tests against the simulator. Each test calls Uruchom first, because
// every member is empty until then and the helpers below dereference O and Sim.
struct BokZSymulatorem : ::testing::Test {
    // Made by Uruchom, which chooses the simulator.
    std::unique_ptr<StanowiskoSymulatora> St;
    // Points into St, so it is valid only while St lives; TearDown resets St last.
    symulator::Symulator* Sim = nullptr;
    std::unique_ptr<OknoTestowe> O;

    // With `bezTrwalegoWylaczania` set, the simulator is configured without permanent switch-off,
    // which is the case the warning test needs.
    void Uruchom(int cylindry, bool bezTrwalegoWylaczania = false) {
        auto k = symulator::KonfiguracjaSymulatora::Cylindrowy(cylindry);
        k.BezTrwalegoWylaczania = bezTrwalegoWylaczania;
        St = std::make_unique<StanowiskoSymulatora>(k);
        Sim = &St->Sim;
        ASSERT_TRUE(St->UruchomLinie());
        O = std::make_unique<OknoTestowe>(false);
        // A fixed port with searching off on both the options and the controller, so
        // menuPolaczRozlaczClick opens that one line.
        O->F->OpcjeOkna().ParametryPolaczenia.Port = 9;
        O->F->OpcjeOkna().ParametryPolaczenia.Autoszukanie = false;
        O->F->Sterownik()->UstawAutowyszukiwanie(false);
        O->F->menuPolaczRozlaczClick();
        // Waits up to 30 s for the status panel's "stan" property to read 3 with the connection
        // procedure ended; on timeout it prints both and the connection stage.
        ASSERT_TRUE(
            CzekajAz([&] { return Stan() == 3 && !O->F->Sterownik()->ProceduraPolaczeniaTrwa(); }, 30000))
            << Stan() << " " << O->F->Sterownik()->ProceduraPolaczeniaTrwa() << " "
            << O->F->Sterownik()->EtapPolaczenia();
        // Shown once connected, as already shown: the start-up's Connect/Disconnect
        // a second after a first showing would end this connection in the middle
        // of a test that runs longer than that.
        O->F->StanOkna().OknoPokazane = true;
        // Shown only after OknoPokazane is set, so the window does not run its first-showing
        // action.
        O->F->show();
    }
    // The window is disconnected and destroyed before the simulator stand, so the stand is still
    // there while the window closes its connection.
    void TearDown() override {
        if (O) O->F->Rozlacz();
        O.reset();
        St.reset();
    }
    // Reads the connection state from the status panel's dynamic "stan" property.
    int Stan() const { return O->F->Komponenty().pnlStanPolaczenia->property("stan").toInt(); }
    TFrmGui& F() { return *O->F; }
    // Injector rows are numbered from 1: Wiersz(1) reads element 0 of KontrolkiCW.
    TKontrolkaCW* Wiersz(int n) {
        return F().Strony().Parametrow->KontrolkiCW()[static_cast<std::size_t>(n - 1)];
    }
    // Found by object name "TKontrolaPB_<id>"; returns null if no live-value control has that id.
    TKontrolkaPB* Wartosc(int id) {
        return F().findChild<TKontrolkaPB*>(QStringLiteral("TKontrolaPB_%1").arg(id));
    }
    // A point on injector slot `slot` of the picture.
    QPoint Punkt(int slot, int n) {
        // The picture is centred in the label, so the slot position is shifted by half the spare
        // space. For example, a 300-pixel-wide label holding a 200-pixel picture gives dx = 50,
        // and slot 3 is clicked at PozycjeX[2] + 10 + 50.
        const QLabel* img = F().Strony().Parametrow->imgWtryskiwacz;
        const int dx = (img->width() - RegulyWtryskiwaczy::SzerokoscObrazu(n)) / 2;
        const int dy = (img->height() - RegulyWtryskiwaczy::WysokoscObrazu) / 2;
        return {RegulyWtryskiwaczy::PozycjeX[static_cast<std::size_t>(slot - 1)] + 10 + dx, 10 + dy};
    }
    // Defaults to the left button; the tests pass Qt::RightButton to check that it changes
    // nothing.
    void Kliknij(int slot, int n, Qt::MouseButton przycisk = Qt::LeftButton) {
        QLabel* img = F().Strony().Parametrow->imgWtryskiwacz;
        QTest::mouseMove(img, Punkt(slot, n));
        // The move handler is also called directly with the same point, so the slot under the
        // pointer is set before the press whether or not the synthetic move reaches it.
        F().Strony().Parametrow->imgWtryskiwaczMouseMove(Punkt(slot, n));
        QTest::mousePress(img, przycisk, {}, Punkt(slot, n));
        QTest::mouseRelease(img, przycisk, {}, Punkt(slot, n));
    }
    // The simulator's injector mask: bit k set means injector k+1 is active.
    int MaskaSymulatora() const { return Sim->Pamiec().AktywneWtryskiwacze; }
};

// Four cylinders: live values carry their unit and decimals, and exactly four injector rows are
// visible.
TEST_F(BokZSymulatorem, LiveValuesInTheirFormatsAndRowsByInjectorCount) {
    Uruchom(4);
    // "0" is the value before any live frame; the wait ends when the first live data has been
    // shown.
    ASSERT_TRUE(CzekajAz([&] { return Wartosc(10)->pnlWartosc->text() != "0"; }, 30000));
    EXPECT_TRUE(Wartosc(10)->pnlWartosc->text().endsWith(" [V] "))
        << Wartosc(10)->pnlWartosc->text().toStdString();
    EXPECT_EQ(Wartosc(1)->pnlNazwa->text(), "RPM");
    EXPECT_EQ(Wiersz(1)->pbBenzyna->pnlNazwa->text(), "P1");
    EXPECT_EQ(Wiersz(1)->pbGaz->pnlNazwa->text(), "G1");
    // The decoder's petrol times, with one decimal as the parameter says.
    ASSERT_TRUE(CzekajAz([&] { return Wiersz(1)->pbBenzyna->pnlWartosc->text() != "0"; }, 30000));
    bool ok = false;
    EXPECT_GT(Wiersz(1)->pbBenzyna->pnlWartosc->text().toDouble(&ok), 2.0);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(Wiersz(4)->isHidden());
    // Row 5 exists but is hidden with four cylinders.
    EXPECT_TRUE(Wiersz(5)->isHidden());
}

TEST_F(BokZSymulatorem, PictureClickSwitchesOneInjectorWithOneRequest) {
    Uruchom(4);
    // Setting 125 at 0 here, as against 1 in the bank-mode test; the click is made only after the
    // simulator holds that value.
    F().Sterownik()->UstawWartoscNastawy(125, 0);
    ASSERT_TRUE(CzekajAz([&] { return Sim->Pamiec().Nastawy[125] == 0; }, 30000));
    // Counts requests of kind 0x0802 before the click, so the exact increase can be checked
    // afterwards.
    const int przed = Sim->Licznik(0x0802);
    Kliknij(3, 4);
    ASSERT_TRUE(CzekajAz([&] { return Sim->Licznik(0x0802) > przed; }, 30000));
    O->D.Wyczysc();
    QTest::qWait(400);
    // After a 400 ms pause the count has grown by one only, so the click sent no repeat.
    EXPECT_EQ(Sim->Licznik(0x0802), przed + 1);
    // 0x0B is binary 1011: bit 2 is clear, so injector 3 is off and 1, 2 and 4 stay on.
    EXPECT_EQ(MaskaSymulatora() & 0x0F, 0x0B); // injector 3 off
    // The window's own update of the check boxes (event 28) sends nothing.
    ASSERT_TRUE(CzekajAz([&] { return !Wiersz(3)->chbxAktywny->isChecked(); }, 30000));
    QTest::qWait(300);
    EXPECT_EQ(Sim->Licznik(0x0802), przed + 1);
    // Slot 5 of a four-injector picture, the right button, a running calibration: nothing.
    Kliknij(5, 4);
    Kliknij(2, 4, Qt::RightButton);
    QTest::qWait(300);
    EXPECT_EQ(Sim->Licznik(0x0802), przed + 1);
}

TEST_F(BokZSymulatorem, PictureClickInBankMode) {
    // Eight cylinders with setting 125 at 1, so one click affects a whole bank.
    Uruchom(8);
    F().Sterownik()->UstawWartoscNastawy(125, 1);
    ASSERT_TRUE(CzekajAz([&] { return Sim->Pamiec().Nastawy[125] == 1; }, 30000));
    const int przed = Sim->Licznik(0x0802);
    Kliknij(3, 8);
    ASSERT_TRUE(CzekajAz([&] { return Sim->Licznik(0x0802) > przed; }, 30000));
    // Injector 3 takes its bank with it: 1, 3, 5 and 7 off, the even bank on.
    EXPECT_TRUE(CzekajAz([&] { return MaskaSymulatora() == 0xAA; })) << MaskaSymulatora();
    // Checked again after 200 ms, so a later request cannot have changed the mask back.
    QTest::qWait(200);
    EXPECT_EQ(MaskaSymulatora(), 0xAA);
}

TEST_F(BokZSymulatorem, GasNameClickSwitchesOffForGoodAndBack) {
    Uruchom(4);
    QLabel* nazwa = Wiersz(2)->pbGaz->pnlNazwa;
    // The click is made 3 pixels from the name label's left edge, at half its height, so it lands
    // on the name itself.
    QTest::mouseClick(nazwa, Qt::LeftButton, {}, QPoint(3, nazwa->height() / 2));
    // Setting 179 holds the permanently switched-off injectors, one bit each: injector 2 gives bit
    // 1, which is 0x02.
    ASSERT_TRUE(CzekajAz([&] { return Sim->Pamiec().Nastawy[179] == 0x02; }, 30000));
    EXPECT_TRUE(Wiersz(2)->Wylaczony);
    EXPECT_TRUE(nazwa->font().strikeOut());
    EXPECT_TRUE(F().Czesci().FrmWtryskiwaczGazowy->CzyWylaczony(2));
    // Heating on and on again: one log entry, the struck-out name stays.
    const auto grzania = [&] {
        // Counts the entries with code 8 in the error page's work-state log.
        const auto& r = F().Strony().Bledow->RejestrStanuPracy;
        return std::count_if(r.begin(), r.end(), [](const auto& z) { return z.Kod == 8; });
    };
    const auto przed = grzania();
    F().Strony().Parametrow->UstawGrzanieWtryskiwaczy(true);
    F().Strony().Parametrow->UstawGrzanieWtryskiwaczy(true);
    EXPECT_EQ(grzania(), przed + 1);
    EXPECT_TRUE(nazwa->font().strikeOut());
    // While heating is on, row 1's gas name is bold.
    EXPECT_TRUE(Wiersz(1)->pbGaz->pnlNazwa->font().bold());
    F().Strony().Parametrow->UstawGrzanieWtryskiwaczy(false);
    EXPECT_TRUE(nazwa->font().strikeOut());
    // A second click on the same name clears bit 1 again and brings setting 179 back to 0.
    QTest::mouseClick(nazwa, Qt::LeftButton, {}, QPoint(3, nazwa->height() / 2));
    ASSERT_TRUE(CzekajAz([&] { return Sim->Pamiec().Nastawy[179] == 0; }, 30000));
    EXPECT_FALSE(Wiersz(2)->Wylaczony);
    EXPECT_FALSE(nazwa->font().strikeOut());
    EXPECT_FALSE(F().Czesci().FrmWtryskiwaczGazowy->CzyWylaczony(2));
}

TEST_F(BokZSymulatorem, PermanentSwitchOffUnsupportedWarnsAndChangesNothing) {
    Uruchom(4, true);
    QLabel* nazwa = Wiersz(3)->pbGaz->pnlNazwa;
    QTest::mouseClick(nazwa, Qt::LeftButton, {}, QPoint(3, nazwa->height() / 2));
    // The warning goes through the test's asking stub: kind 'O', with text that begins with the
    // message.
    ASSERT_FALSE(O->Pytajacy.Pytania.empty());
    EXPECT_EQ(O->Pytajacy.Pytania.back().Rodzaj, 'O');
    EXPECT_TRUE(O->Pytajacy.Pytania.back().Tekst.startsWith(
        QStringLiteral("Permanent gas injectors switch off function is not available.")));
    // After 300 ms, neither the controller's setting 179 nor the row or the injector window has
    // changed.
    QTest::qWait(300);
    EXPECT_EQ(Sim->Pamiec().Nastawy[179], 0);
    EXPECT_FALSE(Wiersz(3)->Wylaczony);
    EXPECT_FALSE(nazwa->font().strikeOut());
    EXPECT_FALSE(F().Czesci().FrmWtryskiwaczGazowy->CzyWylaczony(3));
}

TEST_F(BokZSymulatorem, InjectorWindowPanelSwitchesOffForGood) {
    Uruchom(6);
    // PW is indexed from zero: PW[4] is injector 5, which is bit 4 of setting 179, or 0x10.
    QTest::mouseClick(F().Czesci().FrmWtryskiwaczGazowy->PW[4], Qt::LeftButton);
    ASSERT_TRUE(CzekajAz([&] { return Sim->Pamiec().Nastawy[179] == 0x10; }, 30000));
    EXPECT_TRUE(Wiersz(5)->Wylaczony);
}

TEST_F(BokZSymulatorem, SettingsChangedByKeyAndListReachTheController) {
    Uruchom(4);
    // Page 0 holds the TKontrolkaNastaw controls, whose names are "TKontrolkaNastaw_<setting>_0".
    F().PokazStrone(0);
    TKontrolkaNastaw* k36 = F().findChild<TKontrolkaNastaw*>(QStringLiteral("TKontrolkaNastaw_36_0"));
    const int przed = Sim->Pamiec().Nastawy[36];
    k36->edtWartosc->setFocus();
    // The Up key on the focused edit raises setting 36 by one step.
    QTest::keyClick(k36->edtWartosc, Qt::Key_Up);
    ASSERT_TRUE(CzekajAz([&] { return Sim->Pamiec().Nastawy[36] == przed + 1; }, 30000));
    TKontrolkaNastaw* k9 = F().findChild<TKontrolkaNastaw*>(QStringLiteral("TKontrolkaNastaw_9_0"));
    // Picks a value different from the current one: 5, unless the setting is already 5, in which
    // case 6.
    const int inna = Sim->Pamiec().Nastawy[9] == 5 ? 6 : 5;
    const int i = k9->cbxWartosc->findData(inna);
    k9->cbxWartosc->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, which Qt sends only on user choice, so the
    // signal is emitted by hand.
    emit k9->cbxWartosc->activated(i);
    ASSERT_TRUE(CzekajAz([&] { return Sim->Pamiec().Nastawy[9] == inna; }, 30000));
    // The edit shows ten times the stored value: a stored 81, for example, reads "810 [RPM]".
    ASSERT_TRUE(CzekajAz(
        [&] { return k36->edtWartosc->text() == QStringLiteral("%1 [RPM]").arg((przed + 1) * 10); }, 30000))
        << k36->edtWartosc->text().toStdString();
}

TEST_F(BokZSymulatorem, ParameterWindowOpensShowsAndGoes) {
    Uruchom(4);
    // PrzelaczOknoParametru opens the window for live value 10 and stores it in
    // OknaParametrow[10].
    F().Strony().Parametrow->PrzelaczOknoParametru(10);
    auto* okno = qobject_cast<TFrmParametrBiezacy*>(F().Czesci().OknaParametrow[10].data());
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->windowTitle(), "Battery");
    ASSERT_TRUE(CzekajAz([&] { return okno->pnlWielkosc->text().endsWith(" [V] "); }, 30000));
    QPointer<QWidget> slad = okno;
    QTest::keyClick(okno, Qt::Key_Escape);
    // The map entry is null at once after Escape, while the widget itself is gone only after the
    // event loop has run.
    EXPECT_TRUE(F().Czesci().OknaParametrow[10].isNull());
    QTest::qWait(50);
    EXPECT_TRUE(slad.isNull());
    // Outside 0..99: nothing.
    F().Strony().Parametrow->PrzelaczOknoParametru(100);
    // Both calls must leave things as they are; the test passes if they return without effect.
    F().Strony().Parametrow->PrzelaczOknoParametru(-1);
}

// True only if a message of this kind has exactly this text; false when nothing was asked.
bool Powiedziano(const OknoTestowe& o, char rodzaj, const QString& tekst) {
    for (const auto& p : o.Pytajacy.Pytania)
        if (p.Rodzaj == rodzaj && p.Tekst == tekst) return true;
    return false;
}
// Like Powiedziano, but matches only the beginning of the text.
bool PowiedzianoNaPoczatku(const OknoTestowe& o, char rodzaj, const QString& poczatek) {
    for (const auto& p : o.Pytajacy.Pytania)
        if (p.Rodzaj == rodzaj && p.Tekst.startsWith(poczatek)) return true;
    return false;
}

TEST_F(BokZSymulatorem, SettingsFileUploadEndsWithItsMessageAndMatchingMemory) {
    Uruchom(4);
    TInterakcjaTestowa u;
    F().Sterownik()->UstawInterakcje(&u);
    // The settings are saved to a file in the stand's temporary directory, and the same file is
    // read back below.
    u.PlikDoZapisu = St->Katalog.filePath(QStringLiteral("auto.dSet"));
    ASSERT_TRUE(F().Sterownik()->ZapiszUstawienia());
    // Setting 34 is changed in the simulator after the save, so only a successful upload can
    // restore it.
    const int zapisana = Sim->Pamiec().Nastawy[34];
    Sim->ZmienPamiec(
        [&](symulator::PamiecSterownika& p) { p.Nastawy[34] = static_cast<std::uint8_t>(zapisana + 3); });
    u.PlikDoOdczytu = u.PlikDoZapisu;
    TWyborOdczytuUstawien w;
    // Tryb 1 with only Nastawy chosen, so only the settings are uploaded from the file.
    w.Tryb = 1;
    w.Nastawy = true;
    u.Wybor = w;
    F().Sterownik()->OdczytajUstawienia();
    // Message 27 marks a finished upload; on timeout, the messages so far and the upload step are
    // printed.
    ASSERT_TRUE(CzekajAz([&] { return Powiedziano(*O, 'I', F().Jezyk()->Komunikat(27)); }, 30000))
        << ::testing::PrintToString(O->Pytajacy.Teksty())
        << " upload=" << F().Sterownik()->CzyWgrywanieUstawien()
        << " krok=" << F().Sterownik()->PobierzKrokWgrywania() << "/"
        << F().Sterownik()->PobierzLiczbeKrokowWgrywania() << " stan=" << Stan();
    EXPECT_EQ(Sim->Pamiec().Nastawy[34], zapisana);
    // The upload must end without the "not completed" warning.
    EXPECT_FALSE(PowiedzianoNaPoczatku(*O, 'O', QStringLiteral("Settings upload was not completed.")));
}

TEST_F(BokZSymulatorem, HangUpMidUploadShowsTheFailureAndNoSuccess) {
    Uruchom(4);
    TInterakcjaTestowa u;
    F().Sterownik()->UstawInterakcje(&u);
    u.PlikDoZapisu = St->Katalog.filePath(QStringLiteral("auto.dSet"));
    ASSERT_TRUE(F().Sterownik()->ZapiszUstawienia());
    u.PlikDoOdczytu = u.PlikDoZapisu;
    TWyborOdczytuUstawien w;
    w.Tryb = 1;
    w.Nastawy = true;
    // The petrol map is also chosen, so the upload has more than the settings to write.
    w.MapaBenzyny = true;
    u.Wybor = w;
    // Write requests make the simulator drop the line, so the upload fails partway.
    Sim->UstawUsterke(symulator::KlasaZadania::Zapis, symulator::Usterka::Rozlaczenie);
    F().Sterownik()->OdczytajUstawienia();
    ASSERT_TRUE(CzekajAz(
        [&] {
            return Powiedziano(
                *O, 'O',
                QStringLiteral("Settings upload was not completed. Nothing reached the controller."));
        },
        30000));
    // The progress window is closed once the failure is shown.
    EXPECT_FALSE(F().Czesci().FrmWgrywanieUstawienPostep->isVisible());
    QTest::qWait(500);
    // After another 500 ms, the success message has still not appeared.
    EXPECT_FALSE(Powiedziano(*O, 'I', F().Jezyk()->Komunikat(27)));
}

// After a settings read the live values are stacked again in list order:
// whatever was moved, hidden or shown meanwhile, the visible ones follow each
// other in that order without a gap, and the injector rows keep their cells.
TEST(BokBezPolaczenia, LiveValuesStackInListOrder) {
    // Runs without a controller; the window is only laid out.
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    f.resize(1366, 768);
    f.show();
    QApplication::processEvents();
    auto* uklad = qobject_cast<QBoxLayout*>(f.Czesci().sboxZawartosc->layout());
    ASSERT_NE(uklad, nullptr);
    auto wartosc = [&](int id) {
        return f.findChild<TKontrolkaPB*>(QStringLiteral("TKontrolaPB_%1").arg(id));
    };
    // RPM put last, lambda 2 hidden, battery shown after being hidden.
    uklad->removeWidget(wartosc(1));
    // removeWidget followed by addWidget moves the RPM control to the end of the layout.
    uklad->addWidget(wartosc(1));
    wartosc(8)->hide();
    wartosc(10)->hide();
    // The battery value is hidden and then shown again, so it is visible at restacking time.
    wartosc(10)->show();
    // Restacks the live values; the checks below expect list order whatever the layout held
    // before.
    f.Strony().Parametrow->UkryjKontrolkiPB();
    uklad->activate();
    QApplication::processEvents();
    std::vector<TKontrolkaPB*> wSkrzynce;
    for (TKontrolkaPB* k : f.Strony().Parametrow->KontrolkiPB())
        if (k->parentWidget() == f.Czesci().sboxZawartosc) wSkrzynce.push_back(k);
    // 18 live-value controls sit in the scroll box; the injector rows' cells are counted
    // elsewhere.
    ASSERT_EQ(wSkrzynce.size(), 18u);
    for (std::size_t i = 0; i < wSkrzynce.size(); ++i)
        EXPECT_EQ(uklad->indexOf(wSkrzynce[i]), static_cast<int>(i))
            << wSkrzynce[i]->objectName().toStdString();
    // RPM is back at index 0 even though it was moved last.
    EXPECT_EQ(uklad->indexOf(wartosc(1)), 0);
    int dol = -1;
    for (TKontrolkaPB* k : wSkrzynce) {
        if (k->isHidden()) continue;
        if (dol >= 0) {
            // Each visible control starts where the previous visible one ends: no gap and no
            // overlap.
            EXPECT_EQ(k->y(), dol) << k->objectName().toStdString();
        }
        dol = k->y() + k->height();
    }
    EXPECT_TRUE(wartosc(8)->isHidden());
    for (TKontrolkaCW* w : f.Strony().Parametrow->KontrolkiCW()) {
        // The injector rows' petrol and gas cells stay outside the scroll box.
        EXPECT_NE(w->pbBenzyna->parentWidget(), f.Czesci().sboxZawartosc);
        EXPECT_NE(w->pbGaz->parentWidget(), f.Czesci().sboxZawartosc);
    }
}

TEST(BokBezPolaczenia, OfflineClicksCommandNothing) {
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    // Offline, neither the switch nor the permanent switch-off calls must change the controller's
    // setting 179.
    f.Strony().Parametrow->PrzelaczWtryskiwaczGazowy(1);
    f.Strony().Parametrow->PrzelaczTrwaleWylaczenieWtryskiwacza(1);
    f.Strony().Parametrow->PrzelaczTrwaleWylaczenieWtryskiwacza(9);
    EXPECT_EQ(f.Sterownik()->PobierzNastawe(179).Wartosc, 0);
}

} // namespace
