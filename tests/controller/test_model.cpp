/*
 * Unit tests for TSterownik, the controller model, and for its built-in definitions of settings,
 * current parameters and OBD PIDs. Each test builds a fresh TSterownik with its default
 * identification, drives it only through public calls and checks the returned values, the byte
 * images and the event codes seen by a callback. The rules covered are range clamping, the
 * coupling of settings 36 and 44, activity and visibility rules that depend on other settings,
 * firmware or hardware, the request-flag states and the callback bundle. No state is shared
 * between tests, so their order does not matter.
 */
#include "NumeryNastaw.h"
#include "TSterownik.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Collects event codes raised by a controller. Podlacz clears the list after installing the
// callback, because installing it raises ObslugaUstawiona and then NastawyOdczytane, so the list
// holds only the events that later calls raise.
struct Zdarzenia {
    std::vector<TZdarzenie> kody;
    void Podlacz(TSterownik& s) {
        s.UstawObslugeZdarzen([this](TZdarzenie kod, const TDaneZdarzenia&) { kody.push_back(kod); });
        kody.clear();
    }
};

// Setting 1 starts at its maximum: value 8 in the range 1..8, active and visible. The info image
// keeps its bytes at offsets 4 to 7 (8, 1, 1, 8), and the value image is indexed directly by
// setting id.
TEST(ModelSterownika, SettingOneRightAfterConstruction) {
    TSterownik s;
    const TNastawa n = s.PobierzNastawe(1);
    EXPECT_EQ(n.Id, 1);
    EXPECT_EQ(n.Wartosc, 8);
    EXPECT_EQ(n.Minimum, 1);
    EXPECT_EQ(n.Maksimum, 8);
    EXPECT_EQ(n.Aktywna, 1);
    EXPECT_EQ(n.Widoczna, 1);
    const std::span<const std::uint8_t> info = s.ObrazInformacjiNastaw();
    EXPECT_EQ(info[4], 8);
    EXPECT_EQ(info[5], 1);
    EXPECT_EQ(info[6], 1);
    EXPECT_EQ(info[7], 8);
    EXPECT_EQ(s.ObrazNastaw()[1], 8);
}

// Undefined or out-of-range settings read back as a prototype with Id 500, parameters as Id 0 and
// units as Numer 0, so callers never index past the tables. Changes aimed at such ids, and a
// channel update with 8, raise no event, and setting a value on an invalid id returns false.
TEST(ModelSterownika, UndefinedAndOutOfRangeIdsReadAsPrototype) {
    TSterownik s;
    for (int id : {10, 255, -1, 256, 100000})
        EXPECT_EQ(s.PobierzNastawe(id).Id, 500) << id;
    for (int id : {0, 35, 255, -3, 256})
        EXPECT_EQ(s.PobierzParametrBiezacy(id).Id, 0) << id;
    EXPECT_EQ(s.PobierzJednostke(-1).Numer, 0);
    EXPECT_EQ(s.PobierzJednostke(50).Numer, 0);
    EXPECT_EQ(s.PobierzJednostke(16).Numer, 0);

    Zdarzenia z;
    z.Podlacz(s);
    s.ZwiekszNastawe(-5);
    s.ZmniejszNastawe(300);
    EXPECT_FALSE(s.UstawWartoscNastawy(1000, 4));
    s.UstawParametryWtryskow(8);
    EXPECT_TRUE(z.kody.empty());
}

// An event raised before any callback is installed is lost, not queued. Installing the callback
// then raises exactly two events, in this order.
TEST(ModelSterownika, EventCallbackRaisesZeroAndFour) {
    TSterownik s;
    std::vector<TZdarzenie> kody;
    s.ZglosZdarzenie(TZdarzenie::DaneBiezace); // dropped: no callback yet
    s.UstawObslugeZdarzen([&](TZdarzenie kod, const TDaneZdarzenia&) { kody.push_back(kod); });
    EXPECT_EQ(kody, (std::vector<TZdarzenie>{TZdarzenie::ObslugaUstawiona, TZdarzenie::NastawyOdczytane}));
}

// The window installs every callback in one call and drops them all in one call.
TEST(ModelSterownika, OneCallbackSetInstalledAndClearedTogether) {
    // One TObslugaSterownika carries the event, log, parameter-menu and 3D-chart callbacks. Each
    // one forwards its argument unchanged, here "linia", 5 and 2.
    TSterownik s;
    std::vector<TZdarzenie> kody;
    std::vector<QString> log;
    std::vector<int> menu, wykres;
    TObslugaSterownika o;
    o.Zdarzenia = [&](TZdarzenie kod, const TDaneZdarzenia&) { kody.push_back(kod); };
    o.Log = [&](const QString& t, unsigned) { log.push_back(t); };
    o.MenuParametrow = [&](int id) { menu.push_back(id); };
    o.Wykres3D = [&](int rodzaj) { wykres.push_back(rodzaj); };
    s.UstawObsluge(o);
    EXPECT_EQ(kody, (std::vector<TZdarzenie>{TZdarzenie::ObslugaUstawiona, TZdarzenie::NastawyOdczytane}));
    s.Loguj(QStringLiteral("linia"), 0);
    s.WybranoParametrZMenu(5);
    s.PowiadomWykres3D(2);
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("linia")});
    EXPECT_EQ(menu, std::vector<int>{5});
    EXPECT_EQ(wykres, std::vector<int>{2});

    // After WyczyscObsluge none of the four channels reaches its old callback, so every counter
    // stays at the single entry recorded before.
    s.WyczyscObsluge();
    kody.clear();
    s.ZglosZdarzenie(TZdarzenie::NastawaZmieniona);
    s.Loguj(QStringLiteral("po"), 0);
    s.WybranoParametrZMenu(6);
    s.PowiadomWykres3D(1);
    EXPECT_TRUE(kody.empty());
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(menu.size(), 1u);
    EXPECT_EQ(wykres.size(), 1u);

    // Without an event callback nothing is announced.
    s.UstawObsluge({});
    // Installing a bundle whose event callback is empty raises neither ObslugaUstawiona nor
    // NastawyOdczytane.
    EXPECT_TRUE(kody.empty());
}

// NazwaZdarzenia returns the enumerator's own name. A value with no enumerator, here 29, falls
// back to "Zdarzenie" followed by the number. Streaming an event prints the name with its numeric
// value in parentheses.
TEST(ModelSterownika, EventNamesForLogsAndTestOutput) {
    EXPECT_EQ(NazwaZdarzenia(TZdarzenie::DaneBiezace), QStringLiteral("DaneBiezace"));
    EXPECT_EQ(NazwaZdarzenia(TZdarzenie::ZapisUtraconyPrzyResecie),
              QStringLiteral("ZapisUtraconyPrzyResecie"));
    EXPECT_EQ(NazwaZdarzenia(static_cast<TZdarzenie>(29)), QStringLiteral("Zdarzenie 29"));
    std::ostringstream os;
    os << TZdarzenie::BladFirmware;
    EXPECT_EQ(os.str(), "BladFirmware (62)");
}

// Settings 36 and 44 are coupled: with both at 60, stepping 44 up or 36 down would cross the
// other. The step is refused, the value stays 60 and a boundary event specific to that setting is
// raised instead of NastawaZmieniona.
TEST(ModelSterownika, PairOfSwitchOverAndMinimumGasRpm) {
    TSterownik s;
    Zdarzenia z;
    z.Podlacz(s);
    s.UstawWartoscNastawy(36, 60);
    s.UstawWartoscNastawy(44, 60);
    z.kody.clear();

    s.ZwiekszNastawe(44);
    EXPECT_EQ(z.kody, (std::vector<TZdarzenie>{TZdarzenie::Nastawa44NaGranicy}));
    EXPECT_EQ(s.PobierzNastawe(44).Wartosc, 60);

    z.kody.clear();
    s.ZmniejszNastawe(36);
    EXPECT_EQ(z.kody, (std::vector<TZdarzenie>{TZdarzenie::Nastawa36NaGranicy}));
    EXPECT_EQ(s.PobierzNastawe(36).Wartosc, 60);

    // Equality is allowed: 44 at 59 may step up to 60, which equals 36, and this raises
    // NastawaZmieniona and updates the value image.
    s.UstawWartoscNastawy(44, 59);
    z.kody.clear();
    s.ZwiekszNastawe(44);
    EXPECT_EQ(z.kody, (std::vector<TZdarzenie>{TZdarzenie::NastawaZmieniona}));
    EXPECT_EQ(s.PobierzNastawe(44).Wartosc, 60);
    EXPECT_EQ(s.ObrazNastaw()[44], 60);
}

// A step at either end of a setting's own range changes nothing and raises no event. Here setting
// 1 stays at its maximum 8 and setting 2 stays at its minimum 1.
TEST(ModelSterownika, StepsStopSilentlyAtLimits) {
    TSterownik s;
    Zdarzenia z;
    z.Podlacz(s);
    s.ZwiekszNastawe(1); // already at its maximum 8
    s.UstawWartoscNastawy(2, 1);
    z.kody.clear();
    s.ZmniejszNastawe(2); // at its minimum 1
    EXPECT_TRUE(z.kody.empty());
    EXPECT_EQ(s.PobierzNastawe(1).Wartosc, 8);
    EXPECT_EQ(s.PobierzNastawe(2).Wartosc, 1);
}

// UstawWartoscNastawy returns false and stays silent only when the new value equals the current
// one. A value outside the range also returns true and raises NastawaZmieniona but leaves the old
// value, so 1 = 9 keeps 8. Setting 3 accepts 200, but 4 lies below its minimum, so it keeps its
// default 60.
TEST(ModelSterownika, SettingValues) {
    struct Przypadek {
        int id, wartosc;
        bool zwraca;
        int wynik;
        // Whether the last event recorded was NastawaZmieniona.
        bool zdarzenie1;
    };
    const Przypadek przypadki[] = {
        {1, 8, false, 8, false},                          // equal to the current value
        {1, 4, true, 4, true},     {1, 9, true, 8, true}, // out of range: kept, callback still runs
        {3, 200, true, 200, true}, {3, 4, true, 60, true},
    };
    for (const auto& p : przypadki) {
        TSterownik s;
        Zdarzenia z;
        z.Podlacz(s);
        EXPECT_EQ(s.UstawWartoscNastawy(p.id, p.wartosc), p.zwraca) << p.id << "=" << p.wartosc;
        EXPECT_EQ(s.PobierzNastawe(p.id).Wartosc, p.wynik);
        EXPECT_EQ(s.ObrazNastaw()[p.id], p.wynik);
        EXPECT_EQ(!z.kody.empty() && z.kody.back() == TZdarzenie::NastawaZmieniona, p.zdarzenie1);
    }
}

// While live data is not flowing, a change only records which setting and which byte changed last
// and queues nothing. Once transmission is active, a change queues ZapisJednejNastawy, except
// setting 63, which queues ZmianaAlgorytmu instead of a single-setting write.
TEST(ModelSterownika, WritesAreQueuedOnlyWhileLiveDataFlows) {
    TSterownik s;
    s.UstawWartoscNastawy(1, 4);
    EXPECT_EQ(s.Flaga(Zadanie::ZapisJednejNastawy), 0);
    EXPECT_EQ(s.OstatnioZmienionaNastawa(), 1);
    EXPECT_EQ(s.OstatnioZmienionyBajt(), 4);

    s.UstawTransmisjeAktywna(true);
    s.UstawWartoscNastawy(1, 5);
    EXPECT_EQ(s.Flaga(Zadanie::ZapisJednejNastawy), 1);
    EXPECT_EQ(s.Flaga(Zadanie::ZmianaAlgorytmu), 0);

    s.KasujFlagi();
    s.UstawWartoscNastawy(63, 0);
    EXPECT_EQ(s.Flaga(Zadanie::ZmianaAlgorytmu), 1);
    EXPECT_EQ(s.Flaga(Zadanie::ZapisJednejNastawy), 0);
}

// A request flag acts as a small state word: 1 requested, 2 sent, 3 sent and requested again.
// ZakonczZadanie moves 3 back to 1, so the repeat request is still sent, and moves 2 to 0.
TEST(ModelSterownika, RequestWords) {
    TSterownik s;
    s.UstawFlage(Zadanie::ZapisJednejNastawy);
    EXPECT_EQ(s.Flaga(Zadanie::ZapisJednejNastawy), 1);
    s.OznaczWyslane(Zadanie::ZapisJednejNastawy);
    EXPECT_EQ(s.Flaga(Zadanie::ZapisJednejNastawy), 2);
    s.UstawFlage(Zadanie::ZapisJednejNastawy); // asked again while in flight
    EXPECT_EQ(s.Flaga(Zadanie::ZapisJednejNastawy), 3);
    s.ZakonczZadanie(Zadanie::ZapisJednejNastawy);
    EXPECT_EQ(s.Flaga(Zadanie::ZapisJednejNastawy), 1);
    s.OznaczWyslane(Zadanie::ZapisJednejNastawy);
    s.ZakonczZadanie(Zadanie::ZapisJednejNastawy);
    EXPECT_EQ(s.Flaga(Zadanie::ZapisJednejNastawy), 0);
    s.UstawFlage(Zadanie::MnoznikKalibracji);
    s.UstawFlage(Zadanie::Identyfikacja);
    // Numbers that are not request numbers are ignored by UstawFlage and read back as 0.
    // KasujFlagi clears every flag at once.
    s.UstawFlage(4);   // not a request number
    s.UstawFlage(323); // beyond the last
    EXPECT_EQ(s.Flaga(Zadanie::MnoznikKalibracji), 1);
    EXPECT_EQ(s.Flaga(Zadanie::Identyfikacja), 1);
    EXPECT_EQ(s.Flaga(4), 0);
    s.KasujFlagi();
    EXPECT_EQ(s.Flaga(Zadanie::MnoznikKalibracji), 0);
    EXPECT_EQ(s.Flaga(Zadanie::Identyfikacja), 0);
}

TEST(ModelSterownika, CylinderRules) {
    struct Przypadek {
        int cylindry, v118;
        int aktywneKorekty, aktywneDodatkowe;
    };
    const Przypadek przypadki[] = {
        {4, 0, 4, 0}, {4, 2, 4, 4}, {8, 2, 8, 8}, {1, 0, 1, 0}, {6, 255, 6, 6},
    };
    for (const auto& p : przypadki) {
        TSterownik s;
        // Setting 118 comes first, and the rule is checked after setting 1 changes, so both values
        // are in place when it is evaluated.
        s.UstawWartoscNastawy(118, p.v118);
        s.UstawWartoscNastawy(1, p.cylindry);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(s.PobierzNastawe(96 + i).Aktywna, i < p.aktywneKorekty ? 1 : 0)
                << p.cylindry << " " << i;
            EXPECT_EQ(s.PobierzNastawe(104 + i).Aktywna, i < p.aktywneDodatkowe ? 1 : 0)
                << p.cylindry << " " << i;
        }
    }
}

// Visibility follows the firmware number. Setting 23 is shown from firmware 35, and settings
// 57..59 from firmware 39. The rule is applied by UaktualnijDostepnoscNastaw, not by
// UstawInformacjeSterownika alone.
TEST(ModelSterownika, FirmwareNumberRules) {
    struct Przypadek {
        int firmware;
        bool widoczna23, widoczne57;
    };
    const Przypadek przypadki[] = {
        {34, false, false}, {35, true, false}, {38, true, false}, {39, true, true}};
    for (const auto& p : przypadki) {
        TSterownik s;
        TInformacjeSterownik info;
        info.NumerFirmware = p.firmware;
        s.UstawInformacjeSterownika(info);
        s.UaktualnijDostepnoscNastaw(true);
        EXPECT_EQ(s.PobierzNastawe(23).Widoczna == 1, p.widoczna23) << p.firmware;
        for (int id : {57, 58, 59})
            EXPECT_EQ(s.PobierzNastawe(id).Widoczna == 1, p.widoczne57) << p.firmware;
        // Once hidden, a setting change does not show it again.
        s.UstawWartoscNastawy(1, 4);
        EXPECT_EQ(s.PobierzNastawe(57).Widoczna == 1, p.widoczne57);
    }
}

// Engine type 1 activates setting 7 and deactivates 21. Type 0 deactivates 7 and 22.
TEST(ModelSterownika, OtherSettingRules) {
    TSterownik s;
    // Engine type selects boost pressure or the MAF pair.
    s.UstawWartoscNastawy(0, 1);
    EXPECT_EQ(s.PobierzNastawe(7).Aktywna, 1);
    EXPECT_EQ(s.PobierzNastawe(21).Aktywna, 0);
    s.UstawWartoscNastawy(0, 0);
    EXPECT_EQ(s.PobierzNastawe(7).Aktywna, 0);
    EXPECT_EQ(s.PobierzNastawe(22).Aktywna, 0);
    // Algorithm 1 shows adaptation and hides leaning.
    EXPECT_EQ(s.PobierzNastawe(184).Widoczna, 1);
    EXPECT_EQ(s.PobierzNastawe(176).Widoczna, 0);
    EXPECT_EQ(s.PobierzNastawe(48).Aktywna, 0);
    // Setting 63 to 0 switches the algorithm: setting 184 becomes hidden and inactive, 176 becomes
    // visible and 49 becomes active.
    s.UstawWartoscNastawy(63, 0);
    EXPECT_EQ(s.PobierzNastawe(184).Widoczna, 0);
    EXPECT_EQ(s.PobierzNastawe(184).Aktywna, 0);
    EXPECT_EQ(s.PobierzNastawe(176).Widoczna, 1);
    EXPECT_EQ(s.PobierzNastawe(49).Aktywna, 1);
    // Kind 0 hides the rail-pressure emulator.
    EXPECT_EQ(s.PobierzNastawe(182).Widoczna, 0);
    // Fast start temperature, injector heating threshold, fast switch-off.
    EXPECT_EQ(s.PobierzNastawe(178).Aktywna, 0);
    // Each dependent setting here starts inactive or active and follows one controlling setting:
    // 177 = 2 opens 178, 37 = 1 opens 35, 4 = 2 closes 113 and 57 = 1 opens 58.
    s.UstawWartoscNastawy(177, 2);
    EXPECT_EQ(s.PobierzNastawe(178).Aktywna, 1);
    EXPECT_EQ(s.PobierzNastawe(35).Aktywna, 0);
    s.UstawWartoscNastawy(37, 1);
    EXPECT_EQ(s.PobierzNastawe(35).Aktywna, 1);
    EXPECT_EQ(s.PobierzNastawe(113).Aktywna, 1);
    s.UstawWartoscNastawy(4, 2);
    EXPECT_EQ(s.PobierzNastawe(113).Aktywna, 0);
    s.UstawWartoscNastawy(57, 1);
    EXPECT_EQ(s.PobierzNastawe(58).Aktywna, 1);
    // 190 and 191 are always open.
    const TNastawa n190 = s.PobierzNastawe(190);
    EXPECT_EQ(n190.Aktywna, 1);
    EXPECT_EQ(n190.Maksimum, 255);
    // Kind 5 shows read-only.
    EXPECT_EQ(s.PobierzNastawe(24).Zablokowana, 1);
    EXPECT_EQ(s.PobierzNastawe(25).Widoczna, 0);
}

// Parameter 12 needs hardware 9 with configuration 1. Hardware 3 removes parameters 8 and 11,
// which the default hardware 7 offers.
TEST(ModelSterownika, FeatureTests) {
    TSterownik s; // default identification: hardware 7, configuration 0
    EXPECT_FALSE(s.CzyDostepnyParametr12());
    EXPECT_TRUE(s.CzyDostepnyParametr8());
    EXPECT_TRUE(s.CzyDostepnyParametr11());
    TInformacjeSterownik info;
    info.Hardware = 9;
    info.Konfiguracja = 1;
    s.UstawInformacjeSterownika(info);
    EXPECT_TRUE(s.CzyDostepnyParametr12());
    info.Hardware = 3;
    s.UstawInformacjeSterownika(info);
    EXPECT_FALSE(s.CzyDostepnyParametr8());
    EXPECT_FALSE(s.CzyDostepnyParametr11());
    // 0x41 sets bits 0 and 6 of setting 119, and 0x01 sets only bit 0 of setting 118, so the bit-1
    // test of 118 stays false.
    s.UstawWartoscNastawy(119, 0x41);
    s.UstawWartoscNastawy(118, 0x01);
    EXPECT_TRUE(s.CzyFunkcja119Bit0());
    EXPECT_TRUE(s.CzyFunkcja119Bit6());
    EXPECT_TRUE(s.CzyTrwaleWylaczanieWtryskiwaczy());
    EXPECT_FALSE(s.CzyFunkcja118Bit1());
}

// Parameters 13..28 come in two per channel, so those up to 12 + 2 * channels are available and
// shown and the rest are not. Four channels give 13..20, six give 13..24 and eight give all of
// 13..28.
TEST(ModelSterownika, InjectorParametersByChannels) {
    for (int kanaly : {4, 6, 8}) {
        TSterownik s;
        s.UstawParametryWtryskow(kanaly);
        for (int id = 13; id <= 28; ++id) {
            const auto p = s.PobierzParametrBiezacy(id);
            const int oczekiwane = id <= 12 + 2 * kanaly ? 1 : 0;
            EXPECT_EQ(p.Dostepny, oczekiwane) << kanaly << " " << id;
            EXPECT_EQ(p.Wyswietlany, oczekiwane) << kanaly << " " << id;
        }
    }
    TSterownik s;
    s.UstawParametryWtryskow(4);
    // A channel count with no rule leaves the previous state, so the four-channel layout remains
    // and 20 is the last available parameter.
    s.UstawParametryWtryskow(5); // no rule: unchanged
    EXPECT_EQ(s.PobierzParametrBiezacy(21).Dostepny, 0);
    EXPECT_EQ(s.PobierzParametrBiezacy(20).Dostepny, 1);
}

// Only parameters that are both available and shown are counted.
TEST(ModelSterownika, SelectedParameterCount) {
    TSterownik s;
    // Parameters 1..11 are available and shown; 12 is not; 29..34 are not shown.
    EXPECT_EQ(s.PoliczWybraneParametry(), 11);
}

// The display value is (Wartosc + Przesuniecie) * Skala. For setting 3 that is (60 + 0) * 0.06 =
// 3.6, shown with the "0.00" format.
TEST(DefinicjeSterownika, SpotChecks) {
    TSterownik s;
    const TNastawa n3 = s.PobierzNastawe(3);
    EXPECT_EQ(n3.Wartosc, 60);
    EXPECT_EQ(n3.Jednostka, 5);
    EXPECT_DOUBLE_EQ(n3.Skala, 0.06);
    EXPECT_EQ(n3.Format, "0.00");
    EXPECT_DOUBLE_EQ((n3.Wartosc + n3.Przesuniecie) * n3.Skala, 3.6);

    const TNastawa n32 = s.PobierzNastawe(32);
    EXPECT_EQ((n32.Wartosc + n32.Przesuniecie) * n32.Skala, 35);
    EXPECT_EQ(n32.Jednostka, 4);

    const TNastawa n9 = s.PobierzNastawe(9);
    EXPECT_EQ(n9.WariantTekstow, 1);
    EXPECT_EQ(n9.Minimum, 3);
    EXPECT_EQ(n9.Maksimum, 9);
    EXPECT_EQ(s.PobierzNastawe(15).WariantTekstow, 1);
    EXPECT_EQ(s.PobierzNastawe(15).Maksimum, 7);
    EXPECT_EQ(s.PobierzNastawe(19).Maksimum, 25);
    for (int id : {16, 17, 18})
        EXPECT_EQ(s.PobierzNastawe(id).Maksimum, 255);
    for (int id = 104; id <= 111; ++id) {
        EXPECT_EQ(s.PobierzNastawe(id).Format, "0.000");
        EXPECT_DOUBLE_EQ(s.PobierzNastawe(id).Skala, 0.025);
        EXPECT_EQ(s.PobierzNastawe(id).Przesuniecie, -128);
    }
    const TNastawa n185 = s.PobierzNastawe(185);
    EXPECT_EQ(n185.Rodzaj, 5);
    EXPECT_EQ(n185.Przesuniecie, -128);
    // These ids fall in gaps of the table and return the prototype. Exactly 96 of the ids 0..255
    // are defined.
    for (int id : {10, 14, 20, 26, 60, 62, 64, 114, 188, 192, 255})
        EXPECT_EQ(s.PobierzNastawe(id).Id, 500) << id;
    int zdefiniowane = 0;
    for (int id = 0; id < 256; ++id)
        zdefiniowane += s.PobierzNastawe(id).Id == id;
    EXPECT_EQ(zdefiniowane, 96);

    const auto p1 = s.PobierzParametrBiezacy(1);
    EXPECT_EQ(p1.Rodzaj, 1);
    EXPECT_EQ(p1.ZJednostka, 0);
    EXPECT_DOUBLE_EQ(p1.Skala, 10);
    EXPECT_EQ(p1.Jednostka, 1);
    // Parameter 29 is a different kind (2) and starts neither available nor shown, while 30..34
    // are available but hidden.
    const auto p29 = s.PobierzParametrBiezacy(29);
    EXPECT_EQ(p29.Rodzaj, 2);
    EXPECT_EQ(p29.Dostepny, 0);
    EXPECT_EQ(p29.Wyswietlany, 0);
    for (int id = 30; id <= 34; ++id) {
        EXPECT_EQ(s.PobierzParametrBiezacy(id).Dostepny, 1);
        EXPECT_EQ(s.PobierzParametrBiezacy(id).Wyswietlany, 0);
    }
    EXPECT_EQ(s.PobierzParametrBiezacy(5).Przesuniecie, -128);

    // PID numbers 256..303 map to table indexes 0..47, consistent with number minus 256, and
    // anything outside that range gives -1. An unknown PID reads back with Numer 0.
    EXPECT_EQ(s.ZnajdzPidObd(256), 0);
    EXPECT_EQ(s.ZnajdzPidObd(303), 47);
    EXPECT_EQ(s.ZnajdzPidObd(304), -1);
    const TPidObd pid0c = s.PobierzPidObd(268);
    EXPECT_EQ(pid0c.DlugoscDanych, 2);
    EXPECT_EQ(pid0c.Wzor, 6);
    EXPECT_EQ(pid0c.Jednostka, 1);
    EXPECT_EQ(pid0c.Obslugiwany, 1);
    EXPECT_EQ(s.PobierzPidObd(276).Wzor, 10);
    EXPECT_EQ(s.PobierzPidObd(292).Wzor, 12);
    EXPECT_EQ(s.PobierzPidObd(292).DlugoscDanych, 4);
    EXPECT_DOUBLE_EQ(s.PobierzPidObd(290).Skala, 0.079);
    EXPECT_EQ(s.PobierzPidObd(999).Numer, 0);
}

// The names the rules, the calibration and the window use: each stands for a
// setting or parameter the controller defines, of the kind its name says (a
// temperature in degrees, a pressure in bar, a time in ms, a switch without unit).
TEST(DefinicjeSterownika, NamedSettingsAndParametersAreDefinedWithTheirUnit) {
    namespace N = NumerNastawy;
    namespace P = NumerParametru;
    struct Przypadek {
        const char* nazwa;
        int id, jednostka;
    };
    // Unit numbers as the definitions use them. Wolt = 5 is the unit of setting 3, which UnitTexts
    // labels "V".
    constexpr int Brak = 0, Obroty = 1, Bar = 2, Procent = 3, Stopnie = 4, Wolt = 5, Ms = 6;
    const Przypadek nastawy[] = {
        {"TypSilnika", N::TypSilnika, Brak},
        {"LiczbaCylindrow", N::LiczbaCylindrow, Brak},
        {"TypWtryskuBenzyny", N::TypWtryskuBenzyny, Brak},
        {"CisnienieDoladowania", N::CisnienieDoladowania, Bar},
        {"RodzajPaliwa", N::RodzajPaliwa, Brak},
        {"TypWtryskiwacza", N::TypWtryskiwacza, Brak},
        {"CzujnikPoziomuGazu", N::CzujnikPoziomuGazu, Brak},
        {"PoziomWpg4", N::PoziomWpg4, Wolt},
        {"PoziomWpg1", N::PoziomWpg1, Wolt},
        {"WzmocnienieMaf", N::WzmocnienieMaf, Brak},
        {"PrzesuniecieMaf", N::PrzesuniecieMaf, Brak},
        {"NakladaniePaliw", N::NakladaniePaliw, Ms},
        {"ZasOtwarciaZamknieciaWb", N::ZasOtwarciaZamknieciaWb, Ms},
        {"BlokadaDotryskow", N::BlokadaDotryskow, Ms},
        {"ProgPodgrzewania", N::ProgPodgrzewania, Stopnie},
        {"ObrotyPrzelaczenia", N::ObrotyPrzelaczenia, Obroty},
        {"PodgrzewanieWtryskiwaczy", N::PodgrzewanieWtryskiwaczy, Brak},
        {"MinimalneObrotyGazu", N::MinimalneObrotyGazu, Obroty},
        {"TemperaturaGazuKalibracji", N::TemperaturaGazuKalibracji, Stopnie},
        {"CisnienieGazuKalibracji", N::CisnienieGazuKalibracji, Bar},
        {"TemperaturaReduktoraKalibracji", N::TemperaturaReduktoraKalibracji, Stopnie},
        {"CisnienieKolektoraKalibracji", N::CisnienieKolektoraKalibracji, Bar},
        {"CzasBenzynyBieguJalowegoL", N::CzasBenzynyBieguJalowegoL, Ms},
        {"CzasBenzynyBieguJalowegoH", N::CzasBenzynyBieguJalowegoH, Ms},
        {"MnoznikBieguJalowego", N::MnoznikBieguJalowego, Ms},
        {"MnoznikKalibracji", N::MnoznikKalibracji, Ms},
        {"KorektaBieguJalowego", N::KorektaBieguJalowego, Ms},
        {"Funkcja57", N::Funkcja57, Brak},
        {"CzasFunkcji57", N::CzasFunkcji57, Ms},
        {"TemperaturaFunkcji57", N::TemperaturaFunkcji57, Stopnie},
        {"EtapyKalibracji", N::EtapyKalibracji, Brak},
        {"AlgorytmSterowania", N::AlgorytmSterowania, Brak},
        {"MnoznikPoczatkowy", N::MnoznikPoczatkowy, Brak},
        {"MnoznikGlowny", N::MnoznikGlowny, Brak},
        {"KorektaWtryskiwacza(1)", N::KorektaWtryskiwacza(1), Procent},
        {"KorektaWtryskiwacza(8)", N::KorektaWtryskiwacza(8), Procent},
        {"KorektaCzasuWtryskiwacza(1)", N::KorektaCzasuWtryskiwacza(1), Ms},
        {"KorektaCzasuWtryskiwacza(8)", N::KorektaCzasuWtryskiwacza(8), Ms},
        {"SzybkieWylaczenie", N::SzybkieWylaczenie, Brak},
        {"DodatkoweFlagiFunkcji", N::DodatkoweFlagiFunkcji, Brak},
        {"FlagiFunkcji", N::FlagiFunkcji, Brak},
        {"Przeglad", N::Przeglad, Brak},
        {"CzasPrzegladuL", N::CzasPrzegladuL, Brak},
        {"CzasPrzegladuH", N::CzasPrzegladuH, Brak},
        {"TrybPrzelaczania", N::TrybPrzelaczania, Brak},
        {"ZubozenieMieszanki", N::ZubozenieMieszanki, Brak},
        {"SzybkiStart", N::SzybkiStart, Brak},
        {"TemperaturaSzybkiegoStartu", N::TemperaturaSzybkiegoStartu, Stopnie},
        {"TrwaleWylaczenieWtryskiwaczy", N::TrwaleWylaczenieWtryskiwaczy, Brak},
        {"EmulatorCisnieniaListwy", N::EmulatorCisnieniaListwy, Wolt},
        {"Adaptacja", N::Adaptacja, Brak},
        {"SkalaCzujnikaMin", N::SkalaCzujnikaMin, Wolt},
        {"SkalaCzujnikaMax", N::SkalaCzujnikaMax, Wolt},
    };
    const Przypadek parametry[] = {
        {"Obroty", P::Obroty, Obroty},
        {"Obciazenie", P::Obciazenie, Procent},
        {"CisnienieKolektora", P::CisnienieKolektora, Bar},
        {"CisnienieGazu", P::CisnienieGazu, Bar},
        {"TemperaturaReduktora", P::TemperaturaReduktora, Stopnie},
        {"TemperaturaGazu", P::TemperaturaGazu, Stopnie},
        {"Lambda1", P::Lambda1, Wolt},
        {"Lambda2", P::Lambda2, Wolt},
        {"PoziomGazu", P::PoziomGazu, Wolt},
        {"NapiecieAkumulatora", P::NapiecieAkumulatora, Wolt},
        {"TemperaturaSterownika", P::TemperaturaSterownika, Stopnie},
        {"CisnienieListwy", P::CisnienieListwy, Wolt},
        {"CzasWtryskuBenzyny(1)", P::CzasWtryskuBenzyny(1), Ms},
        {"CzasWtryskuGazu(8)", P::CzasWtryskuGazu(8), Ms},
        {"TemperaturaDodatkowa", P::TemperaturaDodatkowa, Stopnie},
        {"NapiecieDodatkowe(0)", P::NapiecieDodatkowe(0), Wolt},
        {"NapiecieDodatkowe(4)", P::NapiecieDodatkowe(4), Wolt},
    };
    // Each named id must resolve to its own entry, not to the prototype, and carry the expected
    // unit number.
    TSterownik s;
    for (const Przypadek& p : nastawy) {
        const TNastawa n = s.PobierzNastawe(p.id);
        EXPECT_EQ(n.Id, p.id) << p.nazwa;
        EXPECT_EQ(n.Jednostka, p.jednostka) << p.nazwa;
    }
    for (const Przypadek& p : parametry) {
        const TParametrBiezacy b = s.PobierzParametrBiezacy(p.id);
        EXPECT_EQ(b.Id, p.id) << p.nazwa;
        EXPECT_EQ(b.Jednostka, p.jednostka) << p.nazwa;
    }
    // The injection times run petrol, gas, cylinder by cylinder, and end where
    // the additional inputs begin.
    EXPECT_EQ(P::CzasWtryskuGazu(1), P::CzasWtryskuBenzyny(1) + 1);
    EXPECT_EQ(P::CzasWtryskuBenzyny(2), P::CzasWtryskuGazu(1) + 1);
    EXPECT_EQ(P::TemperaturaDodatkowa, P::CzasWtryskuGazu(8) + 1);
    EXPECT_EQ(s.PobierzParametrBiezacy(P::CzasWtryskuGazu(8) + 1).Rodzaj, 2);
    EXPECT_EQ(s.PobierzParametrBiezacy(P::CzasWtryskuGazu(8)).Rodzaj, 1);
}

// Unit texts are stored per unit number and copied into the definitions only by
// UaktualnijTekstyJednostek. Unit 16 is not a defined unit, so its text is dropped.
TEST(DefinicjeSterownika, UnitTexts) {
    TSterownik s;
    s.UstawTekstJednostki(5, "V");
    s.UstawTekstJednostki(4, "°C");
    s.UstawTekstJednostki(16, "V | %"); // not a defined unit
    s.UaktualnijTekstyJednostek();
    EXPECT_EQ(s.PobierzNastawe(3).TekstJednostki, "V");
    EXPECT_EQ(s.PobierzParametrBiezacy(5).TekstJednostki, "°C");
    // The PID 276 unit got no text here, so its text stays empty.
    EXPECT_EQ(s.PobierzPidObd(276).TekstJednostki, "");
}

// A value for a known PID is stored as Wartosc. The unknown PID 999 is ignored.
TEST(DefinicjeSterownika, PidValues) {
    TSterownik s;
    s.UstawWartosciPidObd(268, 800, 0);
    s.UstawWartosciPidObd(999, 1, 1);
    EXPECT_DOUBLE_EQ(s.PobierzPidObd(268).Wartosc, 800);
}

// The first entry of each archive layout is its version number, and layout 1 has 0 at index 12.
TEST(ModelSterownika, ArchiveLayoutsAndInitialImages) {
    TSterownik s;
    const auto& v1 = s.OpisUkladuArchiwum(1);
    const auto& v2 = s.OpisUkladuArchiwum(2);
    EXPECT_EQ(v1[0], 1);
    EXPECT_EQ(v1[1], 512);
    EXPECT_EQ(v1[11], 10485760);
    EXPECT_EQ(v1[12], 0);
    EXPECT_EQ(v2[0], 2);
    EXPECT_EQ(v2[17], 1024);
    // The default identification reports firmware 39 and a connection state of 1. Transmission
    // starts inactive, which is why writes are not queued in WritesAreQueuedOnlyWhileLiveDataFlows
    // until it is switched on.
    EXPECT_EQ(s.PobierzInformacjeSterownik().NumerFirmware, 39);
    EXPECT_EQ(s.PobierzInformacjeSterownik().Wartosc69, 12);
    EXPECT_EQ(s.PobierzTransmisjeBiezaca().StanPolaczenia, 1);
    EXPECT_FALSE(s.PobierzTransmisjeBiezaca().TransmisjaAktywna);
}

} // namespace
