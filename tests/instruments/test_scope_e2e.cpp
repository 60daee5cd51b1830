// The oscilloscope fed by the controller object connected to the simulator
// over a pseudo-terminal, with the frames its live-data event carries: every channel reads
// what the controller's own live decoder read from the same frame, although
// the simulator puts its blocks three bytes before the channel table's places.
#include "E2e.h"
#include "NagraniaSymulatora.h"
#include "TScope.h"

#include <gtest/gtest.h>

namespace {

TEST(ScopeE2e, KanalyCzytaneJakDekoderSterownika) {
    auto konfiguracja = testy::Konfiguracja(12, 7);
    konfiguracja.Popraw();
    StanowiskoE2e st(konfiguracja);
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();

    struct Kanal {
        int Id, Pozycja, Kodowanie;
    };
    const Kanal kanaly[] = {{1, 12, 11},   {2, 14, 10},  {3, 19, 11},   {4, 21, 11}, {7, 23, 11},
                            {8, 25, 11},   {9, 27, 10},  {5, 29, 11},   {6, 31, 11}, {10, 33, 11},
                            {13, 44, 110}, {14, 46, 11}, {27, 72, 110}, {28, 74, 11}};
    TScope s;
    bool kanalyDodane = false;
    int porownane = 0;
    st.ObslugaZdarzenia = [&](TZdarzenie kod, const TDaneZdarzenia& dane) {
        if (kod != TZdarzenie::DaneBiezace) return;
        if (!kanalyDodane) {
            // As the main window builds them once the controller is identified.
            for (const Kanal& k : kanaly) {
                const TParametrBiezacy p = st.S.PobierzParametrBiezacy(k.Id);
                s.DodajWykres(k.Id, p.Nazwa, p.TekstJednostki, k.Pozycja, k.Kodowanie, 0, p.Skala, 1, true,
                              p.Format, p.Przesuniecie, 0);
            }
            const TInformacjeSterownik info = st.S.PobierzInformacjeSterownik();
            s.StartRejestracji(info.OkresProbkowania, info.RozmiarRamki);
            kanalyDodane = true;
        }
        s.DodajRamke(dane.RamkaDanychBiezacych(), false);
        const int najnowsza = s.LiczbaRamek() - 1;
        for (std::size_t i = 0; i < std::size(kanaly); ++i) {
            const wykres& w = s.Wykresy()[i];
            const double wartosc =
                (s.WartoscProbki(static_cast<int>(i), najnowsza, 0) + w.PrzesuniecieWartosci) * w.Mnoznik;
            EXPECT_NEAR(wartosc, st.S.PobierzWartoscParametru(w.Id), 1e-9) << "id " << w.Id;
        }
        ++porownane;
    };
    st.Polacz();
    ASSERT_TRUE(st.CzekajAz([&] { return porownane >= 15; }, 30000)) << porownane << " frames";
    EXPECT_EQ(s.RozmiarRamki, 128);
    EXPECT_EQ(s.LiczbaRamek(), porownane);
    st.S.Rozlacz();
}

} // namespace
