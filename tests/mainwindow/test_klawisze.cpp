// The main window's keys pressed as a user presses them: key events sent to
// whichever widget has the focus, through the whole window. Every press is one
// step: the focused control takes what it handles, the window the rest, once.
#include "CzekajAz.h"
#include "OknoTestowe.h"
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
    std::function<void(Klawisze&)> Fokus; // brings the page and gives a control the focus
    bool AltPierwszy;                     // Alt let go before F8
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
    p.Fokus(*this);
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

void FokusPolaNastawy(Klawisze& k) {
    k.F.PokazStrone(0);
    auto* k36 = k.F.findChild<TKontrolkaNastaw*>(QStringLiteral("TKontrolkaNastaw_36_0"));
    ASSERT_NE(k36, nullptr);
    k36->edtWartosc->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), k36->edtWartosc);
}

void FokusListyNastawy(Klawisze& k) {
    k.F.PokazStrone(0);
    for (TKontrolkaNastaw* n : k.F.Strony().Nastaw->KontrolkiNastaw())
        if (n->cbxWartosc && n->cbxWartosc->isVisible()) {
            n->cbxWartosc->setFocus();
            break;
        }
    ASSERT_NE(qobject_cast<QComboBox*>(QApplication::focusWidget()), nullptr);
}

void FokusWykresu(Klawisze& k) {
    k.F.PokazStrone(2);
    k.F.Czesci().Wykres3D->UstawFokus();
    ASSERT_EQ(QApplication::focusWidget(), k.F.Czesci().Wykres3D->edtFokus);
}

void FokusOscyloskopu(Klawisze& k) {
    k.F.PokazStrone(3);
    ASSERT_EQ(QApplication::focusWidget(), k.F.Czesci().pnlOscyloskop);
}

void FokusSuwaka(Klawisze& k) {
    k.F.Sterownik()->UstawTransmisjeAktywna(true);
    k.F.PokazStrone(1);
    TStronaKalibracji& s = *k.F.Strony().Kalibracji;
    s.UstawWidocznoscSuwaka(true);
    ASSERT_TRUE(CzekajAz([&] { return s.Suwak->edtFokus != nullptr; }, 5000)); // made at its first paint
    QTest::mouseClick(s.Suwak, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(QApplication::focusWidget(), s.Suwak->edtFokus);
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

} // namespace
