// A settings upload through the window against the controller simulator: the
// file opened with Ctrl+O and uploaded, its progress bar, the box that ends it
// and the reconnection after it, an upload given up, and maps too large to write,
// from the upload and from the map chart's correction grid.
#include "CzekajAz.h"
#include "InterakcjaTestowa.h"
#include "OknoTestowe.h"
#include "StanowiskoSymulatora.h"
#include "Symulator.h"
#include "TKontrolkaNastaw.h"
#include "TModulJezyka.h"
#include "TSterownik.h"
#include "TStronaNastaw.h"
#include "TWykres3D.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <numeric>
#include <span>

using namespace testy_okna;

namespace {

TWyborOdczytuUstawien Wybor(bool nastawy, bool mapaBenzyny, bool mapaGazu, bool korektaObrotow) {
    TWyborOdczytuUstawien w;
    w.Tryb = 1;
    w.Nastawy = nastawy;
    w.MapaBenzyny = mapaBenzyny;
    w.MapaGazu = mapaGazu;
    w.KorektaObrotow = korektaObrotow;
    return w;
}

struct WgrywanieWOknie {
    StanowiskoSymulatora St;
    symulator::Symulator& Sim = St.Sim;
    std::unique_ptr<OknoTestowe> O;
    TInterakcjaTestowa U;

    explicit WgrywanieWOknie(const symulator::KonfiguracjaSymulatora& k) : St(k) {}
    ~WgrywanieWOknie() {
        if (O) O->F->Rozlacz();
    }
    TFrmGui& F() { return *O->F; }

    // The window connected, the controller's settings saved with Ctrl+S as the file
    // to upload.
    void Przygotuj() {
        ASSERT_TRUE(St.UruchomLinie());
        O = std::make_unique<OknoTestowe>(false);
        TFrmGui& f = F();
        f.StanOkna().OknoPokazane = true; // shown already: no start-up action
        f.show();
        f.OpcjeOkna().ParametryPolaczenia.Port = 9;
        f.OpcjeOkna().ParametryPolaczenia.Autoszukanie = false;
        f.Sterownik()->UstawAutowyszukiwanie(false);
        f.Sterownik()->UstawInterakcje(&U);
        f.menuPolaczRozlaczClick();
        ASSERT_TRUE(Polaczony());
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        U.PlikDoZapisu = St.Katalog.filePath(QStringLiteral("wgrywanie.dSet"));
        Klawisz(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(QFileInfo(U.PlikDoZapisu).size() > 0);
        U.PlikDoOdczytu = U.PlikDoZapisu;
    }
    bool Polaczony() {
        return CzekajAz(
            [&] {
                return F().StanOkna().ZapisAutaDozwolony && !F().Sterownik()->ProceduraPolaczeniaTrwa() &&
                       F().Sterownik()->PobierzTransmisjeBiezaca().TransmisjaAktywna;
            },
            30000);
    }
    void Klawisz(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* fokus = QApplication::focusWidget() ? QApplication::focusWidget() : &F();
        QTest::keyClick(fokus, k, m);
    }
    int OdpytaniaBiezace() const {
        int n = 0;
        for (const auto& [klucz, ile] : Sim.Liczniki())
            if (klucz >> 8 == 0x06) n += ile;
        return n;
    }
    bool Okno(char rodzaj, const QString& poczatek) const {
        for (const auto& p : O->Pytajacy.Pytania)
            if (p.Rodzaj == rodzaj && p.Tekst.startsWith(poczatek)) return true;
        return false;
    }
    // After a long job the window is used again: one setting, by key, reaches the controller.
    void NastawaDochodzi() {
        TFrmGui& f = F();
        f.PokazStrone(0);
        auto* k36 = f.findChild<TKontrolkaNastaw*>(QStringLiteral("TKontrolkaNastaw_36_0"));
        ASSERT_NE(k36, nullptr);
        ASSERT_TRUE(
            CzekajAz([&] { return Sim.Pamiec().Nastawy[36] == f.Sterownik()->ObrazNastaw()[36]; }, 10000));
        const int przed = Sim.Pamiec().Nastawy[36];
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        k36->edtWartosc->setFocus();
        Klawisz(Qt::Key_Up);
        EXPECT_TRUE(CzekajAz([&] { return Sim.Pamiec().Nastawy[36] == przed + 1; }, 10000))
            << przed << " " << int(Sim.Pamiec().Nastawy[36]) << " "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-")
            << " " << f.Sterownik()->ObrazNastaw()[36];
    }
};

// The bar spans the steps the upload waits to see acknowledged and ends full; the
// box that tells the upload is done comes while the pages and the live data are
// still there, and only its closing starts the reconnection that ends the upload.
struct Kroki {
    const char* Nazwa;
    TWyborOdczytuUstawien Grupy;
    int Liczba;
};
void PrintTo(const Kroki& k, std::ostream* os) {
    *os << k.Nazwa;
}

class KoniecWgrywania : public ::testing::TestWithParam<Kroki> {};

TEST_P(KoniecWgrywania, PasekPelnyPotemOknoPotemPonownePolaczenie) {
    WgrywanieWOknie t(symulator::KonfiguracjaSymulatora::Cylindrowy(4));
    t.Przygotuj();
    ASSERT_FALSE(HasFatalFailure());
    TFrmGui& f = t.F();
    QProgressBar* pasek = f.Strony().Nastaw->pbarWgrywanie;

    struct {
        bool Otwarte = false, WgrywanieTrwa = false, TransmisjaAktywna = false, Laczenie = false;
        int Wartosc = -1, Maksimum = -1, Odpytania = 0;
    } wOknie;
    const QString gotowe = f.Jezyk()->Komunikat(27);
    t.O->Pytajacy.PrzyOknie = [&](const PytajacyNagrywajacy::Pytanie& p) {
        if (p.Tekst != gotowe) return;
        TSterownik& s = *f.Sterownik();
        wOknie.Otwarte = true;
        wOknie.Wartosc = pasek->value();
        wOknie.Maksimum = pasek->maximum();
        wOknie.WgrywanieTrwa = s.CzyWgrywanieUstawien();
        wOknie.TransmisjaAktywna = s.PobierzTransmisjeBiezaca().TransmisjaAktywna;
        // The box's own event loop: the link goes on polling behind it.
        const int przed = t.OdpytaniaBiezace();
        CzekajAz(
            [&] {
                wOknie.Laczenie = wOknie.Laczenie || f.StanOkna().TrybLaczenia;
                return t.OdpytaniaBiezace() >= przed + 3;
            },
            10000);
        wOknie.Odpytania = t.OdpytaniaBiezace() - przed;
        wOknie.Laczenie = wOknie.Laczenie || f.StanOkna().TrybLaczenia || !s.CzyWgrywanieUstawien();
    };

    t.U.Wybor = GetParam().Grupy;
    t.Klawisz(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(f.Sterownik()->CzyWgrywanieUstawien());
    EXPECT_TRUE(f.Czesci().FrmWgrywanieUstawienPostep->isVisible());
    // The upload is announced within the key's handling.
    EXPECT_EQ(pasek->maximum(), GetParam().Liczba) << "the bar's maximum when the upload is announced";
    EXPECT_EQ(pasek->value(), 0);
    EXPECT_EQ(pasek->minimum(), 0);

    ASSERT_TRUE(CzekajAz([&] { return wOknie.Otwarte; }, 30000)) << f.Sterownik()->PobierzKrokWgrywania();
    EXPECT_EQ(wOknie.Maksimum, GetParam().Liczba);
    EXPECT_EQ(wOknie.Wartosc, wOknie.Maksimum) << "the bar ends full";
    EXPECT_TRUE(wOknie.WgrywanieTrwa) << "the upload was ended before the box";
    EXPECT_TRUE(wOknie.TransmisjaAktywna);
    EXPECT_GE(wOknie.Odpytania, 3) << "no live data while the box was open";
    EXPECT_FALSE(wOknie.Laczenie) << "the pages went behind \"connecting\" while the box was open";
    EXPECT_FALSE(f.Czesci().FrmWgrywanieUstawienPostep->isVisible());

    // Closed, the box hands over to the reconnection, which reads everything back.
    ASSERT_TRUE(CzekajAz([&] { return !f.Sterownik()->CzyWgrywanieUstawien(); }, 10000));
    ASSERT_TRUE(t.Polaczony());
    EXPECT_FALSE(t.Okno('O', f.Jezyk()->Komunikat(62)));
    t.NastawaDochodzi();
}

INSTANTIATE_TEST_SUITE_P(Grupy, KoniecWgrywania,
                         ::testing::Values(Kroki{"PetrolMapOnly", Wybor(false, true, false, false), 1},
                                           Kroki{"SettingsAndGasMap", Wybor(true, false, true, false), 3}),
                         [](const ::testing::TestParamInfo<Kroki>& i) { return std::string(i.param.Nazwa); });

// Every write answered with a bad frame keeps the link alive, so the upload's own
// count gives it up and resets the link. The reset's requests go out from the top
// of the table: the identification, which draws the new session, before the
// session read.
TEST(WgrywaniePrzerwane, PoResecieNajpierwIdentyfikacja) {
    WgrywanieWOknie t(symulator::KonfiguracjaSymulatora::Cylindrowy(4));
    t.Przygotuj();
    ASSERT_FALSE(HasFatalFailure());
    TFrmGui& f = t.F();
    t.Sim.UstawUsterke(symulator::KlasaZadania::Zapis, symulator::Usterka::ZlaSuma, -1);
    t.Sim.ZapisujRamki(true);
    t.U.Wybor = Wybor(true, true, true, false);
    t.Klawisz(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(f.Sterownik()->CzyWgrywanieUstawien());
    const QString niedokonczone = f.Jezyk()->Komunikat(62);
    ASSERT_TRUE(CzekajAz([&] { return t.Okno('O', niedokonczone); }, 60000));
    EXPECT_FALSE(f.Sterownik()->CzyWgrywanieUstawien());
    EXPECT_FALSE(f.Czesci().FrmWgrywanieUstawienPostep->isVisible());
    t.Sim.KasujUsterki();
    ASSERT_TRUE(t.Polaczony());
    t.Sim.ZapisujRamki(false);

    const std::vector<symulator::Ramka> ramki = t.Sim.OdebraneRamki();
    std::size_t ostatniZapis = ramki.size();
    for (std::size_t i = 0; i < ramki.size(); ++i)
        if (ramki[i].Polecenie == 0x04) ostatniZapis = i;
    ASSERT_LT(ostatniZapis + 1, ramki.size());
    EXPECT_EQ(ramki[ostatniZapis].Klucz(), 0x048F) << "the settings write was the one stuck";
    EXPECT_EQ(ramki[ostatniZapis + 1].Klucz(), 0x0000)
        << "after the reset: " << std::hex << ramki[ostatniZapis + 1].Klucz();
    EXPECT_FALSE(t.Okno('I', f.Jezyk()->Komunikat(27)));
    t.NastawaDochodzi();
}

// Maps no frame can carry: the upload says so before anything is sent, and the
// settings alone still go.
TEST(WgrywanieMapZaDuzych, OdmowaPrzedWyslaniem) {
    symulator::KonfiguracjaSymulatora k = symulator::KonfiguracjaSymulatora::Cylindrowy(4);
    k.Wiersze = 22;
    k.Kolumny = 25;
    k.Popraw();
    WgrywanieWOknie t(k);
    t.Przygotuj();
    ASSERT_FALSE(HasFatalFailure());
    TFrmGui& f = t.F();
    const auto przed = t.Sim.Pamiec();
    t.Sim.KasujLiczniki();
    bool postep = false;
    t.O->Pytajacy.PrzyOknie = [&](const PytajacyNagrywajacy::Pytanie&) {
        postep = postep || f.Czesci().FrmWgrywanieUstawienPostep->isVisible();
    };
    t.U.Wybor = Wybor(true, true, true, true);
    t.Klawisz(Qt::Key_O, Qt::ControlModifier);
    const QString zaDuze = f.Jezyk()->Komunikat(63);
    ASSERT_TRUE(CzekajAz([&] { return t.Okno('O', zaDuze); }, 10000));
    EXPECT_EQ(
        zaDuze,
        QStringLiteral(
            "The maps of this controller are too large to be written. Nothing was sent to the controller."));
    EXPECT_FALSE(f.Sterownik()->CzyWgrywanieUstawien());
    EXPECT_FALSE(postep);
    EXPECT_FALSE(f.Czesci().FrmWgrywanieUstawienPostep->isVisible());
    EXPECT_FALSE(f.StanOkna().TrybOdczytuZPliku);
    CzekajAz([] { return false; }, 500);
    for (const auto& [klucz, ile] : t.Sim.Liczniki())
        EXPECT_NE(klucz >> 8, 0x04) << std::hex << klucz;
    EXPECT_EQ(t.Sim.Pamiec().Nastawy, przed.Nastawy);
    EXPECT_EQ(t.Sim.Pamiec().KorektaObrotow, przed.KorektaObrotow);

    t.U.Wybor = Wybor(true, false, false, false);
    t.Klawisz(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(CzekajAz([&] { return t.Okno('I', f.Jezyk()->Komunikat(27)); }, 30000));
    ASSERT_TRUE(t.Polaczony());
    t.NastawaDochodzi();
}

// Ctrl+Up pressed on the map chart's correction grid, as a user does: on a map a
// frame can carry, the one cell changed reaches the controller in one write; on
// one no frame can carry, the window warns and nothing is sent. One key press is
// one step, so a key handled twice shows as a cell two steps up.
struct MapaSterownika {
    int Wiersze, Kolumny;
    bool MiesciSie;
};
void PrintTo(const MapaSterownika& m, std::ostream* os) {
    *os << m.Wiersze << "x" << m.Kolumny;
}
class KorektaZWykresu : public ::testing::TestWithParam<MapaSterownika> {};

TEST_P(KorektaZWykresu, KlawiszNaSiatceKorekty) {
    const MapaSterownika& m = GetParam();
    symulator::KonfiguracjaSymulatora k = symulator::KonfiguracjaSymulatora::Cylindrowy(4);
    k.Wiersze = m.Wiersze;
    k.Kolumny = m.Kolumny;
    k.Popraw();
    WgrywanieWOknie t(k);
    t.Przygotuj();
    ASSERT_FALSE(HasFatalFailure());
    TFrmGui& f = t.F();
    const auto komorki = [&](std::span<const std::uint8_t> mapa) {
        std::vector<int> v;
        for (int r = 0; r < m.Wiersze; ++r)
            v.insert(v.end(), mapa.begin() + r * 32, mapa.begin() + r * 32 + m.Kolumny);
        return v;
    };
    const auto suma = [](const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); };
    const auto wProgramie = [&] { return komorki(f.Sterownik()->ObrazyWykresu().KorektaObrotow); };
    const auto wPamieci = [&] { return komorki(t.Sim.Pamiec().KorektaObrotow); };
    ASSERT_EQ(wProgramie(), wPamieci());
    const std::vector<int> przed = wProgramie();

    f.UstawStrone(f.IndeksStrony(f.Czesci().tbsMapa));
    TWykres3D* w = f.Czesci().Wykres3D;
    ASSERT_NE(w, nullptr);
    w->UstawWidok(wykres3d::WidokKorekty);
    ASSERT_NE(w->sgridKorekty, nullptr);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    w->sgridKorekty->setFocus();
    w->sgridKorekty->setCurrentCell(20, 4);
    ASSERT_EQ(QApplication::focusWidget(), w->sgridKorekty);
    t.Sim.KasujLiczniki();
    t.Klawisz(Qt::Key_Up, Qt::ControlModifier);

    if (m.MiesciSie) {
        ASSERT_TRUE(
            CzekajAz([&] { return t.Sim.Licznik(0x04AF) >= 1 && wPamieci() == wProgramie(); }, 10000));
        EXPECT_EQ(suma(wProgramie()), suma(przed) + 1);
        CzekajAz([] { return false; }, 500);
        EXPECT_EQ(t.Sim.Licznik(0x04AF), 1);
        EXPECT_FALSE(t.Okno('O', f.Jezyk()->Komunikat(63)));
    } else {
        ASSERT_TRUE(CzekajAz([&] { return t.Okno('O', f.Jezyk()->Komunikat(63)); }, 10000));
        CzekajAz([] { return false; }, 500);
        EXPECT_EQ(t.Sim.Licznik(0x04AF), 0);
        EXPECT_EQ(wPamieci(), przed);
    }
    t.NastawaDochodzi();
}

INSTANTIATE_TEST_SUITE_P(Mapy, KorektaZWykresu,
                         ::testing::Values(MapaSterownika{20, 25, true}, MapaSterownika{22, 23, true},
                                           MapaSterownika{20, 23, true}, MapaSterownika{22, 25, false}),
                         [](const ::testing::TestParamInfo<MapaSterownika>& i) {
                             return std::to_string(i.param.Wiersze) + "x" + std::to_string(i.param.Kolumny);
                         });

} // namespace
