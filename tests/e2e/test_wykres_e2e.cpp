// Map-chart edits end to end: the chart's operations on the controller object's
// images, a handler that passes each owner event to the controller object as the
// main window does, and the simulated controller's memory at the other end.
#include "E2e.h"
#include "Wykres3D.h"

#include <gtest/gtest.h>

namespace {

using namespace wykres3d;

// What the window's handler does with the events that need no question.
void Wlasciciel(TSterownik& s, const TZdarzenieWykresu& z) {
    switch (z.Kod) {
    case 0:
        s.ZapiszNastawyGrupowo(z.A, z.B);
        break;
    case 3:
        s.ZapiszMnoznik2D();
        break;
    case 4:
        s.ZapiszKorekteObrotow(z.A, z.B);
        break;
    case 12:
        s.ZadajOdczytKorekty(z.A);
        break;
    case 13:
        s.ZapiszKorekte(z.A);
        break;
    case 14:
        s.UstawNowyMnoznik(z.A);
        break;
    default:
        break;
    }
}

struct Wykres {
    StanowiskoE2e St;
    TStanWykresu Stan;
    explicit Wykres(bool pro) : St(symulator::KonfiguracjaSymulatora::ZMapami(pro)) {}
    TSkutki Skutki() {
        TSkutki k;
        k.Zglaszaj = [this](const TZdarzenieWykresu& z) { Wlasciciel(St.S, z); };
        return k;
    }
    bool Wyslane() {
        return St.S.Flaga(203) == 0 && St.S.Flaga(215) == 0 && St.S.Flaga(219) == 0 && St.S.Flaga(199) == 0;
    }
};

TEST(WykresE2e, PrzesunietyPunktIKomorkiKorektyObrotow) {
    Wykres w(false);
    w.St.Polacz();
    ASSERT_TRUE(w.St.CzekajNaPolaczenie());
    const TObrazyWykresu o = w.St.S.ObrazyWykresu();
    ASSERT_EQ(o.Rekordy, 20);
    ASSERT_EQ(o.BajtyRekordu, 25);
    ASSERT_EQ(o.Nastawy[63], 0);
    ASSERT_EQ(o.Nastawy[66 + 2], 60); // point 2 of the driven controller's curve
    // Live frames with the parameter block at payload 12 decode as any other.
    EXPECT_GT(w.St.S.PobierzWartoscParametru(1), 600);
    EXPECT_GT(w.St.S.PobierzWartoscParametru(5), 10);
    EXPECT_GT(w.St.S.PobierzWartoscParametru(13), 2.0);

    // Point 2 one step right: its x byte and the whole lookup.
    w.Stan.Widok = WidokMapy2D;
    w.Stan.WybranyPunktMnoznika = 2;
    TSkutki k = w.Skutki();
    ObsluzKlawisz(w.Stan, o, TKlawisz::Prawo, MBrak, k);
    EXPECT_EQ(k.Zdarzenia, (std::vector<TZdarzenieWykresu>{{0, 68, 1}, {3, 0, 256}}));
    ASSERT_TRUE(w.St.CzekajAz([&] {
        const auto p = w.St.Sim.Pamiec();
        return w.Wyslane() && p.Nastawy[68] == 61 &&
               std::equal(o.Mnoznik.begin(), o.Mnoznik.end(), p.Mnoznik.begin());
    }));

    // Ctrl+Up on records 3..4, bytes 5..6 of the grid.
    const int przed = o.KorektaObrotow[3 * 32 + 5];
    k = w.Skutki();
    ASSERT_TRUE(grdKorektyKeyDown(o, TKlawisz::Gora, MCtrl, {3, 4, 5, 6}, k));
    EXPECT_EQ(k.Zdarzenia, (std::vector<TZdarzenieWykresu>{{4, 80, 27}}));
    ASSERT_TRUE(w.St.CzekajAz(
        [&] { return w.Wyslane() && w.St.Sim.Pamiec().KorektaObrotow[3 * 32 + 5] == przed + 1; }));
    const auto p = w.St.Sim.Pamiec();
    for (int r = 0; r < 20; ++r)
        for (int b = 0; b < 25; ++b)
            EXPECT_EQ(p.KorektaObrotow[static_cast<std::size_t>(r * 32 + b)],
                      o.KorektaObrotow[static_cast<std::size_t>(r * 32 + b)])
                << r << "/" << b;
    EXPECT_EQ(p.KorektaObrotow[4 * 32 + 6], o.KorektaObrotow[4 * 32 + 6]);

    // The whole table with Alt+Down.
    k = w.Skutki();
    ASSERT_TRUE(grdKorektyKeyDown(o, TKlawisz::Dol, MAlt, {}, k));
    EXPECT_EQ(k.Zdarzenia, (std::vector<TZdarzenieWykresu>{{4, 0, 500}}));
    ASSERT_TRUE(
        w.St.CzekajAz([&] { return w.Wyslane() && w.St.Sim.Pamiec().KorektaObrotow[19 * 32 + 24] == 99; }));
    EXPECT_EQ(w.St.Sim.Pamiec().KorektaObrotow[3 * 32 + 5], przed);
}

TEST(WykresE2e, KrokiPro) {
    Wykres w(true);
    w.St.Polacz();
    ASSERT_TRUE(w.St.CzekajNaPolaczenie());
    const TObrazyWykresu o = w.St.S.ObrazyWykresu();
    ASSERT_EQ(o.Nastawy[63], 1);
    ASSERT_EQ(o.Nastawy[56], 128);
    ASSERT_EQ(o.Nastawy[65], 115);
    w.Stan.Widok = WidokOdchylki;
    w.Stan.Przyciski[PMnoznik].Klikalny = true;
    w.Stan.Przyciski[PBiegJalowy].Klikalny = true;

    // Idle multiplier one step up: setting 56, and the main multiplier again.
    TSkutki k = w.Skutki();
    ObsluzKlawisz(w.Stan, o, TKlawisz::Dol, MBrak, k);
    ObsluzKlawisz(w.Stan, o, TKlawisz::Prawo, MBrak, k);
    EXPECT_EQ(k.Zdarzenia, (std::vector<TZdarzenieWykresu>{{0, 56, 1}, {14, 115, 0}}));
    ASSERT_TRUE(w.St.CzekajAz([&] {
        const auto p = w.St.Sim.Pamiec();
        return w.Wyslane() && p.Nastawy[56] == 129 && p.Nastawy[55] == 115;
    }));

    // Main multiplier one step up: the new multiplier command.
    k = w.Skutki();
    ObsluzKlawisz(w.Stan, o, TKlawisz::Gora, MBrak, k);
    ObsluzKlawisz(w.Stan, o, TKlawisz::Prawo, MBrak, k);
    EXPECT_EQ(k.Zdarzenia, (std::vector<TZdarzenieWykresu>{{14, 116, 0}}));
    ASSERT_TRUE(w.St.CzekajAz([&] { return w.Wyslane() && w.St.Sim.Pamiec().Nastawy[55] == 116; }));
    EXPECT_EQ(o.Nastawy[95], 116);
    EXPECT_EQ(o.Mnoznik[0], 116);
}

TEST(WykresE2e, ZmianaKrzywejKorektyIJejTablica) {
    Wykres w(false);
    w.St.Polacz();
    ASSERT_TRUE(w.St.CzekajNaPolaczenie());
    const TObrazyWykresu o = w.St.S.ObrazyWykresu();
    w.Stan.Widok = WidokKorekty;
    w.Stan.Przyciski[PKorektaObrotow].Zaznaczony = false;
    w.Stan.Przyciski[PKorektaTempReduktora].Zaznaczony = true;
    TSkutki k = w.Skutki();
    WybierzKorekte(w.Stan, 1, k);
    // The reducer temperature page is read into the shared lookup.
    ASSERT_TRUE(w.St.CzekajAz([&] { return w.St.S.Flaga(179) == 0; }));
    EXPECT_EQ(o.TablicaKorekty[98], 150);
    // Point 1 (120, 136) one up: its bytes and the rebuilt page.
    w.Stan.WybranyPunktKorekty = 1;
    k = w.Skutki();
    ObsluzKlawisz(w.Stan, o, TKlawisz::Gora, MBrak, k);
    EXPECT_EQ(k.Zdarzenia, (std::vector<TZdarzenieWykresu>{{0, 146, 2}, {13, 145, 0}}));
    ASSERT_TRUE(w.St.CzekajAz([&] {
        const auto p = w.St.Sim.Pamiec();
        return w.Wyslane() && w.St.S.Flaga(223) == 0 && p.Nastawy[147] == 137 && p.Korekty[1][120] == 137;
    }));
}

// The chart's rpm-correction writes on controllers whose maps differ from the
// 20 x 25 of the chart's grid: the cells go in the controller's own shape and
// the controller ends up holding the program's map, or, for maps no frame can
// carry, the write is refused before anything goes out.
struct MapaWykresu {
    int Wiersze, Kolumny;
    bool MiesciSie;
};
void PrintTo(const MapaWykresu& m, std::ostream* os) {
    *os << m.Wiersze << "x" << m.Kolumny;
}

class WykresWgMapy : public ::testing::TestWithParam<MapaWykresu> {};

TEST_P(WykresWgMapy, KorektaObrotowWKsztalcieSterownika) {
    const MapaWykresu& m = GetParam();
    symulator::KonfiguracjaSymulatora konf = symulator::KonfiguracjaSymulatora::ZMapami(false);
    konf.Wiersze = m.Wiersze;
    konf.Kolumny = m.Kolumny;
    konf.Popraw();
    StanowiskoE2e st(konf);
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    const TObrazyWykresu o = st.S.ObrazyWykresu();
    ASSERT_EQ(o.Rekordy, m.Wiersze);
    ASSERT_EQ(o.BajtyRekordu, m.Kolumny);
    const auto komorki = [&](std::span<const std::uint8_t> mapa) {
        std::vector<std::uint8_t> v;
        for (int r = 0; r < m.Wiersze; ++r)
            v.insert(v.end(), mapa.begin() + r * 32, mapa.begin() + r * 32 + m.Kolumny);
        return v;
    };
    const auto wPamieci = [&] { return komorki(st.Sim.Pamiec().KorektaObrotow); };
    const auto wProgramie = [&] { return komorki(o.KorektaObrotow); };
    ASSERT_EQ(wPamieci(), wProgramie());
    const std::vector<std::uint8_t> przed = wPamieci();
    st.Sim.KasujLiczniki();
    const auto zapisano = [&] {
        return st.S.Flaga(Zadanie::ZapisKorektyObrotow) == 0 && wPamieci() == wProgramie();
    };

    TSkutki k;
    k.Zglaszaj = [&](const TZdarzenieWykresu& z) {
        if (z.Kod == 4) st.S.ZapiszKorekteObrotow(z.A, z.B);
    };
    // Ctrl+Up on records 3..4, bytes 5..6, then Alt+Down on the whole table.
    ASSERT_TRUE(grdKorektyKeyDown(o, TKlawisz::Gora, MCtrl, {3, 4, 5, 6}, k));
    ASSERT_EQ(k.Zdarzenia.size(), 1u);
    EXPECT_EQ(k.Zdarzenia[0].A, m.Kolumny * 3 + 5);
    EXPECT_EQ(k.Zdarzenia[0].B, m.Kolumny + 2);
    if (m.MiesciSie) {
        ASSERT_TRUE(st.CzekajAz(zapisano)) << st.S.Flaga(Zadanie::ZapisKorektyObrotow);
    }
    ASSERT_TRUE(grdKorektyKeyDown(o, TKlawisz::Dol, MAlt, {}, k));
    ASSERT_EQ(k.Zdarzenia.size(), 2u);
    EXPECT_EQ(k.Zdarzenia[1].A, 0);
    EXPECT_EQ(k.Zdarzenia[1].B, m.Wiersze * m.Kolumny);
    if (m.MiesciSie) {
        ASSERT_TRUE(st.CzekajAz(zapisano)) << st.S.Flaga(Zadanie::ZapisKorektyObrotow);
        EXPECT_EQ(st.Sim.Licznik(0x04AF), 2);
        EXPECT_EQ(st.Ile(TZdarzenie::MapyZaDuzeDoZapisu), 0);
        EXPECT_EQ(st.Ile(TZdarzenie::ZapisUtraconyPrzyResecie), 0);
        return;
    }
    // Refused at once, each time, and never sent.
    EXPECT_EQ(st.Ile(TZdarzenie::MapyZaDuzeDoZapisu), 2);
    EXPECT_EQ(st.S.Flaga(Zadanie::ZapisKorektyObrotow), 0);
    st.Czekaj(600);
    EXPECT_EQ(st.Sim.Licznik(0x04AF), 0);
    EXPECT_EQ(wPamieci(), przed);
    EXPECT_EQ(st.Ile(TZdarzenie::ZapisUtraconyPrzyResecie), 0);
    EXPECT_EQ(st.Ile(TZdarzenie::ZaDuzoBledowLacza), 0);
    // The link goes on: a settings byte the chart changes still reaches the controller.
    const std::uint8_t nastawa = static_cast<std::uint8_t>(o.Nastawy[56] + 1);
    o.Nastawy[56] = nastawa;
    st.S.ZapiszNastawyGrupowo(56, 1);
    EXPECT_TRUE(st.CzekajAz([&] { return st.Sim.Pamiec().Nastawy[56] == nastawa; }));
}

INSTANTIATE_TEST_SUITE_P(Mapy, WykresWgMapy,
                         ::testing::Values(MapaWykresu{20, 25, true}, MapaWykresu{22, 23, true},
                                           MapaWykresu{20, 23, true}, MapaWykresu{22, 25, false}),
                         [](const ::testing::TestParamInfo<MapaWykresu>& i) {
                             return std::to_string(i.param.Wiersze) + "x" + std::to_string(i.param.Kolumny);
                         });

} // namespace
