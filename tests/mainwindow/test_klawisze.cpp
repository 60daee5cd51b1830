// The main window's keys pressed as a user presses them: key events sent to
// whichever widget has the focus, through the whole window. The window sees
// every key of its controls once, before the control: each press is one step.
#include "CzekajAz.h"
#include "OknoTestowe.h"
#include "ScenaZrzutu.h"
#include "StanowiskoSymulatora.h"
#include "TFrmAdministracja.h"
#include "TKontrolkaNastaw.h"
#include "TOpcjeProgramuRejestr.h"
#include "TScope.h"
#include "TStronaKalibracji.h"
#include "TStronaOscyloskopu.h"
#include "TSuwak.h"
#include "TWykres3D.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace testy_okna;

namespace {

struct Klawisze : ::testing::Test {
    OknoTestowe O{false};
    TFrmGui& F = *O.F;

    void SetUp() override {
        F.StanOkna().OknoPokazane = true; // shown already: no start-up action
        F.show();
        F.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&F));
    }
    // One press and release on the focused widget, as the keyboard sends it.
    static void Nacisnij(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, k, m);
    }
    int Ostrzezenia(const QString& tekst) const {
        int n = 0;
        for (const auto& p : O.Pytajacy.Pytania)
            n += p.Rodzaj == 'O' && p.Tekst == tekst;
        return n;
    }
    // A paused main oscilloscope holding more frames than its trace shows.
    void NagranieWstrzymane() {
        O.Informacje([](TInformacjeSterownik& i) {
            i.UkladRamki = 8;
            i.RozmiarRamki = 128;
            i.OkresProbkowania = 100;
        });
        TStronaOscyloskopu& s = *F.Strony().Oscyloskopu;
        s.UstawKanalyOscyloskopu(0, false);
        std::vector<std::uint8_t> ramka(128, 0);
        for (int i = 0; i < 6000; ++i) {
            ramka[7] = static_cast<std::uint8_t>(i);
            s.DodajRamke(TOscyloskop::Glowny, ramka, false);
        }
        s.ScopeMain->Wstrzymaj();
    }
};

TEST_F(Klawisze, OscyloskopJedenKrokNaNacisniecie) {
    NagranieWstrzymane();
    F.PokazStrone(3);
    ASSERT_EQ(QApplication::focusWidget(), F.Czesci().pnlOscyloskop);
    TScope& scope = *F.Strony().Oscyloskopu->ScopeMain;
    ASSERT_EQ(scope.ProbekNaPiksel(), 1);
    // Every zoom level is reached, one per press.
    for (int oczekiwane : {2, 5, 10, 20, 50, 100, 200}) {
        Nacisnij(Qt::Key_Up);
        EXPECT_EQ(scope.ProbekNaPiksel(), oczekiwane);
    }
    for (int oczekiwane : {100, 50, 20, 10, 5, 2, 1}) {
        Nacisnij(Qt::Key_Down);
        EXPECT_EQ(scope.ProbekNaPiksel(), oczekiwane);
    }
    // Zooming showed the oldest frames: Right comes ten samples forward, Left
    // looks ten back.
    const int przed = scope.Przesuniecie();
    ASSERT_GT(przed, 100);
    Nacisnij(Qt::Key_Right);
    EXPECT_EQ(scope.Przesuniecie(), przed - 10);
    Nacisnij(Qt::Key_Right);
    EXPECT_EQ(scope.Przesuniecie(), przed - 20);
    Nacisnij(Qt::Key_Left);
    EXPECT_EQ(scope.Przesuniecie(), przed - 10);
}

TEST_F(Klawisze, SuwakKalibracjiJedenKrokNastawy55) {
    F.Sterownik()->UstawTransmisjeAktywna(true);
    F.PokazStrone(1);
    TStronaKalibracji& k = *F.Strony().Kalibracji;
    k.UstawWidocznoscSuwaka(true);
    k.UstawTagSuwaka(150);
    k.UstawWartoscSuwaka(0);
    ASSERT_TRUE(k.SuwakWidoczny());
    QTest::qWait(50); // painted once: its focus holder exists
    ASSERT_NE(k.Suwak->edtFokus, nullptr);
    k.Suwak->UstawFokus();
    ASSERT_EQ(QApplication::focusWidget(), k.Suwak->edtFokus);
    Nacisnij(Qt::Key_Up);
    EXPECT_EQ(F.Sterownik()->PobierzNastawe(55).Wartosc, 151);
    Nacisnij(Qt::Key_Up);
    EXPECT_EQ(F.Sterownik()->PobierzNastawe(55).Wartosc, 152);
    Nacisnij(Qt::Key_Down);
    EXPECT_EQ(F.Sterownik()->PobierzNastawe(55).Wartosc, 151);
}

// While the slider shows, the arrows are its own from whichever control of the
// window has the focus (the side panel's scroll area scrolled with them): one
// step of setting 55 each, nothing else moves, and the slider takes the focus.
TEST_F(Klawisze, SuwakBierzeStrzalkiZKazdejKontrolki) {
    F.Sterownik()->UstawTransmisjeAktywna(true);
    F.PokazStrone(1);
    TStronaKalibracji& k = *F.Strony().Kalibracji;
    k.UstawWidocznoscSuwaka(true);
    k.UstawTagSuwaka(150);
    k.UstawWartoscSuwaka(0);
    ASSERT_TRUE(CzekajAz([&] { return k.Suwak->edtFokus != nullptr; }, 5000));
    const auto n55 = [&] { return F.Sterownik()->PobierzNastawe(55).Wartosc; };
    const auto obraz = [&] {
        const auto o = F.Sterownik()->ObrazNastaw();
        return std::vector<std::uint8_t>(o.begin(), o.end());
    };
    for (QWidget* w : {F.findChild<QWidget*>(QStringLiteral("sboxParametryBiezace")),
                       static_cast<QWidget*>(k.btnStartKalibracja)}) {
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_EQ(n55(), 150);
        const std::vector<std::uint8_t> przed = obraz();
        w->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w);
        Nacisnij(Qt::Key_Up);
        EXPECT_EQ(n55(), 151);
        EXPECT_EQ(QApplication::focusWidget(), k.Suwak->edtFokus);
        Nacisnij(Qt::Key_Down);
        EXPECT_EQ(n55(), 150);
        EXPECT_EQ(obraz(), przed);
    }
}

TEST_F(Klawisze, WykresMapyJedenKrok) {
    const TObrazyWykresu obrazy = F.Sterownik()->ObrazyWykresu();
    obrazy.Nastawy[63] = 0;
    obrazy.Nastawy[64] = 0;
    obrazy.Nastawy[65] = 120;
    obrazy.Nastawy[66] = 60;
    obrazy.Nastawy[67] = 110;
    obrazy.Nastawy[94] = 200;
    obrazy.Nastawy[95] = 98;
    TWykres3D& w = *F.Czesci().Wykres3D;
    w.WybranyPunktMnoznika = 1;
    F.PokazStrone(2);
    ASSERT_NE(w.edtFokus, nullptr);
    w.UstawFokus();
    ASSERT_EQ(QApplication::focusWidget(), w.edtFokus);
    Nacisnij(Qt::Key_Up);
    EXPECT_EQ(obrazy.Nastawy[67], 111);
    Nacisnij(Qt::Key_Right);
    EXPECT_EQ(obrazy.Nastawy[66], 61);
    // On another page the chart hears nothing.
    F.PokazStrone(4);
    QWidget* fokus = QApplication::focusWidget() ? QApplication::focusWidget() : &F;
    QTest::keyClick(fokus, Qt::Key_Up);
    EXPECT_EQ(obrazy.Nastawy[67], 111);
}

TEST_F(Klawisze, NastawaJedenKrokZPolaEdycji) {
    F.PokazStrone(0);
    auto* k36 = F.findChild<TKontrolkaNastaw*>(QStringLiteral("TKontrolkaNastaw_36_0"));
    ASSERT_NE(k36, nullptr);
    const int przed = F.Sterownik()->PobierzNastawe(36).Wartosc;
    k36->edtWartosc->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), k36->edtWartosc);
    Nacisnij(Qt::Key_Up);
    EXPECT_EQ(F.Sterownik()->PobierzNastawe(36).Wartosc, przed + 1);
    Nacisnij(Qt::Key_Down);
    EXPECT_EQ(F.Sterownik()->PobierzNastawe(36).Wartosc, przed);
}

// Keys the window handles when they are let go: each asks or acts once, from a
// focused control that leaves them (the oscilloscope, the map chart).
struct KlawiszOkna {
    const char* Nazwa;
    int Strona;
    Qt::Key Klawisz;
    Qt::KeyboardModifiers Modyfikatory;
};

void PrintTo(const KlawiszOkna& k, std::ostream* o) {
    *o << k.Nazwa;
}

class KlawiszeOkna : public Klawisze, public ::testing::WithParamInterface<KlawiszOkna> {};

TEST_P(KlawiszeOkna, JednoPytanieNaNacisniecie) {
    const KlawiszOkna& p = GetParam();
    int pytania = 0;
    F.UstawPytajKodAdministracji([&] {
        ++pytania;
        return QString();
    });
    F.PokazStrone(p.Strona);
    if (p.Strona == 2) F.Czesci().Wykres3D->UstawFokus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    Nacisnij(p.Klawisz, p.Modyfikatory);
    if (p.Klawisz == Qt::Key_F8)
        EXPECT_EQ(pytania, 1);
    else // F1 without a controller
        EXPECT_EQ(Ostrzezenia(QStringLiteral("No connection with controller")), 1);
    EXPECT_EQ(O.Pytajacy.Pytania.size(), p.Klawisz == Qt::Key_F8 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Okno, KlawiszeOkna,
                         ::testing::Values(KlawiszOkna{"AltF8Oscyloskop", 3, Qt::Key_F8, Qt::AltModifier},
                                           KlawiszOkna{"F1Oscyloskop", 3, Qt::Key_F1, Qt::NoModifier},
                                           KlawiszOkna{"AltF8Mapa", 2, Qt::Key_F8, Qt::AltModifier},
                                           KlawiszOkna{"F1Mapa", 2, Qt::Key_F1, Qt::NoModifier}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

// Alt+F8 as people type it: Alt down, F8 down, then the two let go in either
// order; each event goes to whichever widget has the focus at that moment (the
// slider takes the focus at the first key). Let go Alt first and the release of
// F8 carries no Alt.
struct AltF8 {
    const char* Nazwa;
    std::function<void(TFrmGui&)> Fokus; // brings the page and gives a control the focus
    bool AltPierwszy;                    // Alt let go before F8
};

void PrintTo(const AltF8& a, std::ostream* o) {
    *o << a.Nazwa;
}

class KlawiszeAltF8 : public Klawisze, public ::testing::WithParamInterface<AltF8> {
protected:
    static void Zdarzenie(bool wcisniety, Qt::Key k, Qt::KeyboardModifiers m) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::simulateEvent(w, wcisniety, k, m, QString(), false);
    }
    static void NacisnijAltF8(bool altPierwszy) {
        Zdarzenie(true, Qt::Key_Alt, Qt::AltModifier);
        Zdarzenie(true, Qt::Key_F8, Qt::AltModifier);
        if (altPierwszy) {
            Zdarzenie(false, Qt::Key_Alt, Qt::NoModifier);
            Zdarzenie(false, Qt::Key_F8, Qt::NoModifier);
        } else {
            Zdarzenie(false, Qt::Key_F8, Qt::AltModifier);
            Zdarzenie(false, Qt::Key_Alt, Qt::NoModifier);
        }
    }
};

TEST_P(KlawiszeAltF8, JednoPytanieWKazdejKolejnosci) {
    const AltF8& p = GetParam();
    int pytania = 0;
    F.UstawPytajKodAdministracji([&] {
        ++pytania;
        return QString();
    });
    p.Fokus(F);
    ASSERT_FALSE(HasFatalFailure());
    NacisnijAltF8(p.AltPierwszy);
    EXPECT_EQ(pytania, 1);
    // F8 alone afterwards asks nothing: the Alt of the last press is forgotten.
    Nacisnij(Qt::Key_F8);
    EXPECT_EQ(pytania, 1);
    NacisnijAltF8(p.AltPierwszy);
    EXPECT_EQ(pytania, 2);
    EXPECT_TRUE(O.Pytajacy.Pytania.empty());
}

// A read-only setting field: setting 36's when the page shows it, else the
// first one shown (a connected controller decides which settings show).
void FokusPolaNastawy(TFrmGui& f) {
    f.PokazStrone(0);
    QLineEdit* pole = nullptr;
    if (auto* k36 = f.findChild<TKontrolkaNastaw*>(QStringLiteral("TKontrolkaNastaw_36_0"));
        k36 && k36->edtWartosc->isVisible())
        pole = k36->edtWartosc;
    for (TKontrolkaNastaw* n : f.Strony().Nastaw->KontrolkiNastaw())
        if (!pole && n->edtWartosc && n->edtWartosc->isVisible()) pole = n->edtWartosc;
    ASSERT_NE(pole, nullptr);
    ASSERT_TRUE(pole->isReadOnly());
    pole->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), pole);
}

void FokusListyNastawy(TFrmGui& f) {
    f.PokazStrone(0);
    for (TKontrolkaNastaw* n : f.Strony().Nastaw->KontrolkiNastaw())
        if (n->cbxWartosc && n->cbxWartosc->isVisible()) {
            n->cbxWartosc->setFocus();
            break;
        }
    ASSERT_NE(qobject_cast<QComboBox*>(QApplication::focusWidget()), nullptr);
}

void FokusWykresu(TFrmGui& f) {
    f.PokazStrone(2);
    f.Czesci().Wykres3D->UstawFokus();
    ASSERT_EQ(QApplication::focusWidget(), f.Czesci().Wykres3D->edtFokus);
}

void FokusOscyloskopu(TFrmGui& f) {
    f.PokazStrone(3);
    ASSERT_EQ(QApplication::focusWidget(), f.Czesci().pnlOscyloskop);
}

void FokusSuwaka(TFrmGui& f) {
    f.Sterownik()->UstawTransmisjeAktywna(true);
    f.PokazStrone(1);
    TStronaKalibracji& s = *f.Strony().Kalibracji;
    s.UstawWidocznoscSuwaka(true);
    ASSERT_TRUE(CzekajAz([&] { return s.Suwak->edtFokus != nullptr; }, 5000)); // made at its first paint
    QTest::mouseClick(s.Suwak, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(QApplication::focusWidget(), s.Suwak->edtFokus);
}

// The errors button of the left column, clicked and then holding the focus.
void FokusPrzyciskuBocznego(TFrmGui& f) {
    QWidget* przycisk = f.Komponenty().pnlPrzyciskBledy;
    QTest::mouseClick(przycisk, Qt::LeftButton, {}, przycisk->rect().center());
    ASSERT_EQ(f.AktywnaStrona(), f.Czesci().tbsBledy);
    przycisk->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), przycisk);
}

INSTANTIATE_TEST_SUITE_P(Okno, KlawiszeAltF8,
                         ::testing::Values(AltF8{"PoleNastawyF8Pierwsze", FokusPolaNastawy, false},
                                           AltF8{"PoleNastawyAltPierwszy", FokusPolaNastawy, true},
                                           AltF8{"ListaNastawyF8Pierwsze", FokusListyNastawy, false},
                                           AltF8{"ListaNastawyAltPierwszy", FokusListyNastawy, true},
                                           AltF8{"WykresF8Pierwsze", FokusWykresu, false},
                                           AltF8{"WykresAltPierwszy", FokusWykresu, true},
                                           AltF8{"OscyloskopF8Pierwsze", FokusOscyloskopu, false},
                                           AltF8{"OscyloskopAltPierwszy", FokusOscyloskopu, true},
                                           AltF8{"SuwakF8Pierwsze", FokusSuwaka, false},
                                           AltF8{"SuwakAltPierwszy", FokusSuwaka, true}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

TEST_F(Klawisze, SkrotStronyZKontrolekBezPolaTekstowego) {
    TOpcjeProgramuRejestr r(O.Katalog.filePath(QStringLiteral("config")));
    ASSERT_TRUE(r.OtworzKlucz(F.KluczOpcji()));
    r.ZapiszInt(QStringLiteral("H_KEY_6"), 0x76); // errors page on F7
    r.ZapiszInt(QStringLiteral("H_KEY_5"), 0x4D); // map page on M
    F.WczytajSkroty();
    QSignalSpy zmiany(F.Czesci().PageControlMain, &QStackedWidget::currentChanged);
    F.PokazStrone(3);
    zmiany.clear();
    Nacisnij(Qt::Key_F7);
    EXPECT_EQ(F.AktywnaStrona(), F.Czesci().tbsBledy);
    EXPECT_EQ(zmiany.count(), 1);
    // Typing into a text field never switches pages.
    auto* pole = F.findChild<QLineEdit*>(QStringLiteral("edtInfoVin"));
    ASSERT_NE(pole, nullptr);
    F.UstawStrone(F.IndeksStrony(F.Czesci().tbsInformacjeAuta));
    pole->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), pole);
    Nacisnij(Qt::Key_M);
    EXPECT_EQ(F.AktywnaStrona(), F.Czesci().tbsInformacjeAuta);
    EXPECT_EQ(pole->text().toUpper(), QStringLiteral("M"));
}

// --- Keys let go: the window's key-up steps from every control ---

// The car-information page on "I", written into the options by hand as a
// workshop does (no window of this build edits the hot keys).
constexpr Qt::Key KlawiszSkrotu = Qt::Key_I;
constexpr int KodSkrotu = 0x49;

bool ZapiszSkrot(const QString& folderKonfiguracji, const QString& klucz) {
    TOpcjeProgramuRejestr r(folderKonfiguracji);
    return r.OtworzKlucz(klucz) && (r.ZapiszInt(QStringLiteral("H_KEY_1"), KodSkrotu), true);
}

QWidget* Fokus(TFrmGui& f) {
    QWidget* w = QApplication::focusWidget();
    return w ? w : &f;
}

struct KontrolkaZFokusem {
    const char* Nazwa;
    std::function<void(TFrmGui&)> Fokus;
};

const KontrolkaZFokusem PoleNastawy{"PoleNastawy", FokusPolaNastawy};
const KontrolkaZFokusem ListaNastawy{"ListaNastawy", FokusListyNastawy};
const KontrolkaZFokusem Wykres{"Wykres", FokusWykresu};
const KontrolkaZFokusem Oscyloskop{"Oscyloskop", FokusOscyloskopu};
const KontrolkaZFokusem Suwak{"Suwak", FokusSuwaka};
const KontrolkaZFokusem PrzyciskBoczny{"PrzyciskBoczny", FokusPrzyciskuBocznego};

void PrintTo(const KontrolkaZFokusem& k, std::ostream* o) {
    *o << k.Nazwa;
}

using KontrolkaIKlawisz = std::tuple<KontrolkaZFokusem, Qt::Key>;

std::string NazwaPrzypadku(const ::testing::TestParamInfo<KontrolkaIKlawisz>& i) {
    return std::string(std::get<0>(i.param).Nazwa) + (std::get<1>(i.param) == Qt::Key_F1 ? "F1" : "Skrot");
}

// Without a controller: F1 answers with the no-connection warning, so each
// request of the fuel switch shows, however many one key made.
class KlawiszePuszczone : public Klawisze, public ::testing::WithParamInterface<KontrolkaIKlawisz> {
protected:
    void SetUp() override {
        Klawisze::SetUp();
        ASSERT_TRUE(ZapiszSkrot(O.Katalog.filePath(QStringLiteral("config")), F.KluczOpcji()));
        F.WczytajSkroty();
    }
};

TEST_P(KlawiszePuszczone, RazZKazdejKontrolki) {
    const auto& [kontrolka, klawisz] = GetParam();
    kontrolka.Fokus(F);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* strona = F.AktywnaStrona();
    QSignalSpy zmiany(F.Czesci().PageControlMain, &QStackedWidget::currentChanged);
    QTest::keyPress(Fokus(F), klawisz);
    // Held down: nothing yet, the window acts as the key comes up.
    EXPECT_TRUE(O.Pytajacy.Pytania.empty());
    EXPECT_EQ(F.AktywnaStrona(), strona);
    QTest::keyRelease(Fokus(F), klawisz);
    if (klawisz == Qt::Key_F1) {
        EXPECT_EQ(Ostrzezenia(QStringLiteral("No connection with controller")), 1);
        EXPECT_EQ(O.Pytajacy.Pytania.size(), 1u);
        EXPECT_EQ(F.AktywnaStrona(), strona);
    } else {
        EXPECT_EQ(F.AktywnaStrona(), F.Czesci().tbsInformacjeAuta);
        EXPECT_EQ(zmiany.count(), 1);
        EXPECT_TRUE(O.Pytajacy.Pytania.empty());
    }
}

// While connecting, the pages are hidden and the keys do nothing, wherever the
// focus went.
TEST_P(KlawiszePuszczone, NicPodczasLaczenia) {
    const auto& [kontrolka, klawisz] = GetParam();
    kontrolka.Fokus(F);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* strona = F.AktywnaStrona();
    F.UstawTrybLaczenia(true); // as a connection stage past the identification sets it
    ASSERT_TRUE(F.StanOkna().TrybLaczenia);
    O.Pytajacy.Pytania.clear();
    QTest::keyPress(Fokus(F), klawisz);
    QTest::keyRelease(Fokus(F), klawisz);
    EXPECT_TRUE(O.Pytajacy.Pytania.empty());
    EXPECT_EQ(F.AktywnaStrona(), strona);
}

INSTANTIATE_TEST_SUITE_P(Okno, KlawiszePuszczone,
                         ::testing::Combine(::testing::Values(PoleNastawy, ListaNastawy, Wykres, Oscyloskop,
                                                              PrzyciskBoczny),
                                            ::testing::Values(Qt::Key_F1, KlawiszSkrotu)),
                         NazwaPrzypadku);

// Keys typed in a secondary window are that window's: from a setting field of
// the administration window neither F1 nor the hot key reaches the main window.
TEST_F(Klawisze, KlawiszeInnegoOknaNieSaOknaGlownego) {
    ASSERT_TRUE(ZapiszSkrot(O.Katalog.filePath(QStringLiteral("config")), F.KluczOpcji()));
    F.WczytajSkroty();
    F.PokazStrone(0);
    F.menuAdministracjaClick();
    QWidget* okno = F.Czesci().FrmAdministracja;
    okno->activateWindow();
    ASSERT_TRUE(CzekajAz([&] { return QApplication::activeWindow() == okno; }, 5000));
    QLineEdit* pole = nullptr;
    for (auto* e : okno->findChildren<QLineEdit*>(QStringLiteral("edtWartosc")))
        if (!pole && e->isVisible()) pole = e;
    ASSERT_NE(pole, nullptr);
    pole->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), pole);
    QWidget* strona = F.AktywnaStrona();
    for (Qt::Key k : {Qt::Key_F1, KlawiszSkrotu}) {
        QTest::keyPress(QApplication::focusWidget(), k);
        QTest::keyRelease(QApplication::focusWidget(), k);
    }
    EXPECT_TRUE(O.Pytajacy.Pytania.empty());
    EXPECT_EQ(F.AktywnaStrona(), strona);
    // Back in the main window the same keys work.
    F.activateWindow();
    ASSERT_TRUE(CzekajAz([&] { return QApplication::activeWindow() == &F; }, 5000));
    QTest::keyPress(Fokus(F), Qt::Key_F1);
    QTest::keyRelease(Fokus(F), Qt::Key_F1);
    EXPECT_EQ(Ostrzezenia(QStringLiteral("No connection with controller")), 1);
}

// The screenshot scene's F1 goes where a keyboard sends it, to the focused
// setting field, and asks once.
TEST_F(Klawisze, F1SceneZrzutu) {
    FokusPolaNastawy(F);
    ASSERT_FALSE(HasFatalFailure());
    UruchomSceneZrzutu(F, QStringLiteral("F1@0"));
    ASSERT_TRUE(CzekajAz([&] { return !O.Pytajacy.Pytania.empty(); }, 30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(Ostrzezenia(QStringLiteral("No connection with controller")), 1);
    EXPECT_EQ(O.Pytajacy.Pytania.size(), 1u);
}

// A window started against the simulator, as a workstation that remembers it.
// The fuel switch is seen where the program sends it: the controller's 08/01.
class KlawiszeZSymulatorem : public ::testing::TestWithParam<KontrolkaIKlawisz> {
protected:
    StanowiskoSymulatora St;
    PytajacyNagrywajacy Pytajacy;
    std::unique_ptr<TFrmGui> F;

    void SetUp() override {
        ASSERT_TRUE(St.Przygotuj(&Pytajacy));
        ASSERT_TRUE(ZapiszSkrot(St.Parametry.FolderKonfiguracji,
                                QStringLiteral("Software\\Dornalt\\Dornalt System")));
        F = std::make_unique<TFrmGui>(St.Parametry);
        F->Sterownik()->UstawFunkcjeCzekania([](int) {}, [] {});
        F->show(); // starts the start-up timer: it connects
        F->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(F.get()));
    }
    void TearDown() override {
        if (F) F->Rozlacz();
        F.reset();
    }
    bool Polaczony() const { return F->Komponenty().pnlStanPolaczenia->property("stan").toInt() == 3; }
    int Przelaczenia() const { return St.Sim.Licznik(0x0801); }
    int Odpytania() const {
        int n = 0;
        for (const auto& [klucz, ile] : St.Sim.Liczniki())
            if ((klucz >> 8) == 0x06) n += ile;
        return n;
    }
    // The link goes on for a few live polls.
    [[nodiscard]] bool Odpytano(int ile) const {
        const int przed = Odpytania();
        return CzekajAz([&] { return Odpytania() >= przed + ile; }, 20000);
    }
};

TEST_P(KlawiszeZSymulatorem, PrzelaczeniePaliwaRazISkrotStrony) {
    const auto& [kontrolka, klawisz] = GetParam();
    // Generous limits: the machine may be loaded; only the conditions count.
    ASSERT_TRUE(CzekajAz([&] { return Polaczony(); }, 40000));
    kontrolka.Fokus(*F);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* strona = F->AktywnaStrona();
    const int przed = Przelaczenia();
    const bool gaz = St.Sim.Silnik().GazZadany;
    // Held down as a person holds a key, while the link goes on: the press asks nothing.
    QTest::keyPress(Fokus(*F), klawisz);
    ASSERT_TRUE(Odpytano(2));
    EXPECT_EQ(Przelaczenia(), przed);
    EXPECT_EQ(F->AktywnaStrona(), strona);
    QTest::keyRelease(Fokus(*F), klawisz);
    if (klawisz == Qt::Key_F1) {
        EXPECT_TRUE(CzekajAz([&] { return Przelaczenia() == przed + 1; }, 20000));
        EXPECT_EQ(F->AktywnaStrona(), strona);
    } else {
        EXPECT_EQ(F->AktywnaStrona(), F->Czesci().tbsInformacjeAuta);
    }
    // Nothing more follows.
    ASSERT_TRUE(Odpytano(3));
    EXPECT_EQ(Przelaczenia(), przed + (klawisz == Qt::Key_F1 ? 1 : 0));
    EXPECT_TRUE(Pytajacy.Pytania.empty());
    // The simulated car took the switch once, and the link goes on.
    EXPECT_EQ(St.Sim.Silnik().GazZadany, klawisz == Qt::Key_F1 ? !gaz : gaz);
    EXPECT_TRUE(Polaczony());
}

INSTANTIATE_TEST_SUITE_P(Okno, KlawiszeZSymulatorem,
                         ::testing::Combine(::testing::Values(PoleNastawy, ListaNastawy, Wykres, Oscyloskop,
                                                              Suwak, PrzyciskBoczny),
                                            ::testing::Values(Qt::Key_F1, KlawiszSkrotu)),
                         NazwaPrzypadku);

// The keys let go while the window connects to the simulator: no switch goes
// out and the page stays, also once the controller is connected.
TEST(KlawiszePodczasLaczenia, NicNieIdzieDoSterownika) {
    StanowiskoSymulatora st;
    PytajacyNagrywajacy pytajacy;
    ASSERT_TRUE(st.Przygotuj(&pytajacy));
    ASSERT_TRUE(
        ZapiszSkrot(st.Parametry.FolderKonfiguracji, QStringLiteral("Software\\Dornalt\\Dornalt System")));
    {
        TFrmGui f(st.Parametry);
        f.Sterownik()->UstawFunkcjeCzekania([](int) {}, [] {});
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ASSERT_TRUE(CzekajAz([&] { return f.StanOkna().TrybLaczenia; }, 40000));
        QWidget* strona = f.AktywnaStrona();
        for (Qt::Key k : {Qt::Key_F1, KlawiszSkrotu}) {
            QTest::keyPress(Fokus(f), k);
            QTest::keyRelease(Fokus(f), k);
        }
        ASSERT_TRUE(f.StanOkna().TrybLaczenia); // no event ran in between
        EXPECT_TRUE(
            CzekajAz([&] { return f.Komponenty().pnlStanPolaczenia->property("stan").toInt() == 3; }, 40000));
        const int przed = [&] {
            int n = 0;
            for (const auto& [klucz, ile] : st.Sim.Liczniki())
                if ((klucz >> 8) == 0x06) n += ile;
            return n;
        }();
        EXPECT_TRUE(CzekajAz(
            [&] {
                int n = 0;
                for (const auto& [klucz, ile] : st.Sim.Liczniki())
                    if ((klucz >> 8) == 0x06) n += ile;
                return n >= przed + 3;
            },
            20000));
        EXPECT_EQ(st.Sim.Licznik(0x0801), 0);
        EXPECT_EQ(f.AktywnaStrona(), strona);
        EXPECT_TRUE(pytajacy.Pytania.empty());
        f.Rozlacz();
    }
}

// --- Keys pressed: the oscilloscope's from every control of its page ---

// The side panel's scroll area keeps the arrows it gets (it scrolls), the left
// column's buttons leave them: the oscilloscope zooms one step each either way.
struct FokusStronyOscyloskopu {
    const char* Nazwa;
    std::function<QWidget*(TFrmGui&)> Kontrolka;
};

void PrintTo(const FokusStronyOscyloskopu& f, std::ostream* o) {
    *o << f.Nazwa;
}

class KlawiszeOscyloskopu : public Klawisze, public ::testing::WithParamInterface<FokusStronyOscyloskopu> {};

TEST_P(KlawiszeOscyloskopu, JedenKrokZKazdejKontrolki) {
    NagranieWstrzymane();
    F.PokazStrone(3);
    QWidget* w = GetParam().Kontrolka(F);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    w->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w);
    TScope& scope = *F.Strony().Oscyloskopu->ScopeMain;
    ASSERT_EQ(scope.ProbekNaPiksel(), 1);
    Nacisnij(Qt::Key_Up);
    EXPECT_EQ(scope.ProbekNaPiksel(), 2);
    Nacisnij(Qt::Key_Up);
    EXPECT_EQ(scope.ProbekNaPiksel(), 5);
    Nacisnij(Qt::Key_Down);
    EXPECT_EQ(scope.ProbekNaPiksel(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Okno, KlawiszeOscyloskopu,
    ::testing::Values(
        FokusStronyOscyloskopu{"PanelOscyloskopu",
                               [](TFrmGui& f) -> QWidget* { return f.Czesci().pnlOscyloskop; }},
        FokusStronyOscyloskopu{"PrzewijanyPanelBoczny",
                               [](TFrmGui& f) -> QWidget* {
                                   return f.findChild<QScrollArea*>(QStringLiteral("sboxParametryBiezace"));
                               }},
        FokusStronyOscyloskopu{"PrzyciskBoczny",
                               [](TFrmGui& f) -> QWidget* { return f.Komponenty().pnlPrzyciskOscyloskop; }}),
    [](const auto& i) { return std::string(i.param.Nazwa); });

} // namespace
