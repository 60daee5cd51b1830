// A sample of the request operations, checked at the controller's side.
#include "E2e.h"

#include <gtest/gtest.h>

namespace {

TEST(ZadaniaE2e, GroupWriteReachesTheControllerMemory) {
    StanowiskoE2e st;
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    // A single-setting write and a group write queued side by side both arrive.
    st.S.UstawWartoscNastawy(34, 5);
    st.S.ZapiszJednaNastawe(38, 25);
    st.S.ZapiszJednaNastawe(39, 1);
    ASSERT_TRUE(st.S.ZapiszNastawyGrupowo(38, 2));
    ASSERT_TRUE(st.CzekajAz([&] {
        const auto p = st.Sim.Pamiec();
        return p.Nastawy[34] == 5 && p.Nastawy[38] == 25 && p.Nastawy[39] == 1 &&
               st.S.Flaga(Zadanie::ZapisNastawGrupowo) == 0 && st.S.Flaga(Zadanie::ZapisJednejNastawy) == 0;
    }));
}

// The controller takes a setting write but its acknowledgements never come: the link
// is reset, and the settings read back show the value held, so nothing is reported lost.
TEST(ZadaniaE2e, WriteHeldByTheControllerIsNotReportedLost) {
    StanowiskoE2e st;
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    const int wartosc = st.Sim.Pamiec().Nastawy[38] == 26 ? 27 : 26;
    st.Sim.UstawUsterke(symulator::KlasaZadania::Zapis, symulator::Usterka::Pominiecie, -1);
    st.S.ZapiszJednaNastawe(38, wartosc);
    ASSERT_TRUE(st.CzekajAz([&] { return st.Ile(TZdarzenie::ZaDuzoBledowLacza) > 0; }, 20000));
    st.Sim.KasujUsterki();
    ASSERT_TRUE(st.CzekajNaPolaczenie(20000));
    EXPECT_EQ(st.Sim.Pamiec().Nastawy[38], wartosc);
    EXPECT_EQ(st.S.PobierzNastawe(38).Wartosc, wartosc);
    EXPECT_EQ(st.Ile(TZdarzenie::ZapisUtraconyPrzyResecie), 0);
    EXPECT_EQ(st.IleLinii(QStringLiteral("Zapis nastawy 38 potwierdzony odczytem nastaw")), 1);
}

TEST(ZadaniaE2e, CorrectionPageReadAndWrite) {
    StanowiskoE2e st;
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    st.Sim.ZmienPamiec([](symulator::PamiecSterownika& p) {
        for (int i = 0; i < 256; ++i)
            p.Korekty[3][static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    });
    ASSERT_TRUE(st.S.ZadajOdczytKorekty(0x93));
    ASSERT_TRUE(st.CzekajAz([&] { return st.S.Flaga(Zadanie::OdczytKorekty) == 0; }));
    EXPECT_EQ(st.S.ObrazKorekty()[200], 200);
    // Written back to another page.
    ASSERT_TRUE(st.S.ZapiszKorekte(0x94));
    ASSERT_TRUE(st.CzekajAz([&] { return st.Sim.Pamiec().Korekty[4][200] == 200; }));
}

TEST(ZadaniaE2e, InjectorSwitchingInBankMode) {
    StanowiskoE2e st;
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    st.S.ZapiszJednaNastawe(125, 1); // banks
    ASSERT_TRUE(st.CzekajAz([&] { return st.Sim.Pamiec().Nastawy[125] == 1; }));
    const int maska = st.S.PobierzTransmisjeBiezaca().MaskaWtryskiwaczy;
    st.S.UstawAktywnoscWtryskiwacza(3, false);
    const int oczekiwana = maska & ~0x05; // injectors 1 and 3 of four cylinders
    ASSERT_TRUE(st.CzekajAz([&] { return st.Sim.Pamiec().AktywneWtryskiwacze == oczekiwana; }));
    // The controller reports the new mask back in its live data.
    EXPECT_TRUE(st.CzekajAz([&] { return st.S.PobierzTransmisjeBiezaca().MaskaWtryskiwaczy == oczekiwana; }));
}

} // namespace
