// The request table is whole: every request has one row, a way to build its
// frame and something that finishes it; every reply it names has a kind.
#include "TSterownik.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(TablicaZadan, EveryRequestHasExactlyOneRowAndTheFirmwarePageOneMore) {
    std::set<int> numery;
    for (const TDefinicjaZadania& d : TSterownik::DefinicjeZadan()) {
        EXPECT_TRUE(numery.insert(d.Nr).second) << d.Nazwa << " twice";
        EXPECT_TRUE(d.Nr == TSterownik::StronaFirmwareUploadu || TSterownik::CzyNumerZadania(d.Nr))
            << d.Nazwa;
    }
    for (int nr = 3; nr <= 319; nr += 4)
        EXPECT_TRUE(numery.count(nr)) << "request " << nr << " has no row";
    EXPECT_EQ(numery.size(), static_cast<std::size_t>(TSterownik::LiczbaZadan + 1));
}

TEST(TablicaZadan, EveryRowBuildsAFrameAndIsFinishedByAReplyOrAnAddress) {
    for (const TDefinicjaZadania& d : TSterownik::DefinicjeZadan()) {
        SCOPED_TRACE(d.Nazwa);
        ASSERT_NE(d.Nazwa, nullptr);
        ASSERT_NE(d.Opis, nullptr);
        EXPECT_FALSE(std::string(d.Opis).empty());
        EXPECT_TRUE(d.Komenda >= 0 && d.Komenda <= 0xFF && d.Podkomenda >= 0 && d.Podkomenda <= 0xFF);
        if (d.Budowa == TBudowaRamki::Wlasna) {
            EXPECT_NE(d.Wyslij, nullptr);
        } else {
            EXPECT_EQ(d.Wyslij, nullptr);
        }
        // Finished by a reply of a known kind, or by the acknowledgement of its address.
        ASSERT_TRUE(d.Odpowiedz != 0 || d.Adres >= 0);
        if (d.Odpowiedz != 0) {
            const TDefinicjaOdpowiedzi* o = TSterownik::DefinicjaOdpowiedzi(d.Odpowiedz);
            ASSERT_NE(o, nullptr) << std::hex << d.Odpowiedz;
            // The reply answers the request's command (0x2C is answered with 0x8C); the
            // boot loader's entry and exit are finished by the identification that follows.
            const int komenda = d.Komenda == 0x2C ? 0x8C : d.Komenda + 0x20;
            if (d.Nr != Zadanie::WejscieDoBootloadera && d.Nr != Zadanie::WyjscieZBootloadera)
                EXPECT_EQ(d.Odpowiedz >> 8, komenda);
            else
                EXPECT_EQ(d.Odpowiedz, Odpowiedz::Identyfikacja);
        }
        if (d.Budowa == TBudowaRamki::ZapisAdresu) {
            EXPECT_EQ(d.Adres, d.A.Stala) << "acknowledged by the address it writes";
            EXPECT_EQ(d.Odpowiedz, Odpowiedz::PotwierdzenieNastaw);
        }
    }
}

// A reply kind without a handler finishes the requests that name it: it must be
// named by at least one.
TEST(TablicaZadan, ReplyKindsDoNotOverlapAndPlainOnesFinishSomething) {
    const auto odpowiedzi = TSterownik::DefinicjeOdpowiedzi();
    for (std::size_t i = 0; i < odpowiedzi.size(); ++i) {
        const TDefinicjaOdpowiedzi& o = odpowiedzi[i];
        SCOPED_TRACE(o.Nazwa);
        EXPECT_LE(o.Od, o.Do);
        for (std::size_t j = i + 1; j < odpowiedzi.size(); ++j)
            EXPECT_TRUE(odpowiedzi[j].Do < o.Od || odpowiedzi[j].Od > o.Do) << odpowiedzi[j].Nazwa;
        if (o.Obsluz) continue;
        int konczy = 0;
        for (const TDefinicjaZadania& d : TSterownik::DefinicjeZadan())
            konczy += d.Odpowiedz >= o.Od && d.Odpowiedz <= o.Do;
        EXPECT_GT(konczy, 0);
    }
}

// Writes that a reset drops are reported by name: the rows that store data.
TEST(TablicaZadan, WritesAreMarked) {
    for (int nr : {Zadanie::ZapisJednejNastawy, Zadanie::ZapisNastawGrupowo, Zadanie::ZapisMapyBenzyny,
                   Zadanie::ZapisMapyGazu, Zadanie::ZapisKorektyObrotow, Zadanie::ZapisMnoznika2D,
                   Zadanie::ZapisKorekty, Zadanie::ZapisInformacjiSamochodu, Zadanie::MnoznikKalibracji})
        EXPECT_TRUE(TSterownik::DefinicjaZadania(nr)->Zapis) << nr;
    for (int nr :
         {Zadanie::OdczytNastaw, Zadanie::Identyfikacja, Zadanie::OdczytSesji, Zadanie::KasowanieBledow})
        EXPECT_FALSE(TSterownik::DefinicjaZadania(nr)->Zapis) << nr;
    EXPECT_EQ(TSterownik::DefinicjaZadania(1), nullptr);
}

} // namespace
