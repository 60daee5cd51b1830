// The oscilloscope's ring of recorded frames and its file mode.
#include "NagranieOscyloskopu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A frame whose bytes name it: frame k starts with the 32-bit number k.
std::vector<std::uint8_t> Numerowana(std::uint32_t k, std::size_t dlugosc) {
    std::vector<std::uint8_t> r(dlugosc, 0xEE);
    std::memcpy(r.data(), &k, sizeof k);
    return r;
}

std::uint32_t Numer(std::span<const std::uint8_t> ramka) {
    std::uint32_t k = 0;
    std::memcpy(&k, ramka.data(), sizeof k);
    return k;
}

TEST(NagranieOscyloskopu, PierwszaRamkaJestRamkaZero) {
    TNagranieOscyloskopu n;
    n.Start(128);
    EXPECT_EQ(n.Pojemnosc(), 81920);
    EXPECT_EQ(n.Liczba(), 0);
    EXPECT_TRUE(n.Ramka(0).empty());
    ASSERT_TRUE(n.Dodaj(Numerowana(7, 128)));
    ASSERT_EQ(n.Liczba(), 1);
    EXPECT_EQ(Numer(n.Ramka(0)), 7u); // no never-received frame in front of it
    EXPECT_TRUE(n.Ramka(1).empty());
    EXPECT_TRUE(n.Ramka(-1).empty());
}

// The ring holds exactly its capacity; each frame beyond it replaces the
// oldest, and every reader sees the frames received, oldest first.
TEST(NagranieOscyloskopu, ZawiniecieZachowujeKolejnosc) {
    for (int rozmiar : {128, 1029}) {
        TNagranieOscyloskopu n;
        n.Start(rozmiar);
        const int pojemnosc = TNagranieOscyloskopu::RozmiarBufora / rozmiar;
        ASSERT_EQ(n.Pojemnosc(), pojemnosc);
        const int nadmiar = 5;
        for (int k = 0; k < pojemnosc + nadmiar; ++k)
            ASSERT_TRUE(
                n.Dodaj(Numerowana(static_cast<std::uint32_t>(k), static_cast<std::size_t>(rozmiar))));
        ASSERT_EQ(n.Liczba(), pojemnosc) << rozmiar;
        EXPECT_EQ(Numer(n.Ramka(0)), static_cast<std::uint32_t>(nadmiar)) << rozmiar;
        EXPECT_EQ(Numer(n.Ramka(pojemnosc - 1)), static_cast<std::uint32_t>(pojemnosc + nadmiar - 1));
        const auto f = n.Fragmenty();
        EXPECT_EQ(f[0].size() + f[1].size(),
                  static_cast<std::size_t>(pojemnosc) * static_cast<std::size_t>(rozmiar));
        const std::vector<std::uint8_t> kopia = n.Kopia();
        ASSERT_EQ(kopia.size(), static_cast<std::size_t>(pojemnosc) * static_cast<std::size_t>(rozmiar));
        for (int i : {0, pojemnosc - nadmiar - 1, pojemnosc - nadmiar, pojemnosc - 1})
            EXPECT_EQ(Numer(std::span(kopia).subspan(static_cast<std::size_t>(i) *
                                                     static_cast<std::size_t>(rozmiar))),
                      static_cast<std::uint32_t>(i + nadmiar))
                << rozmiar << " frame " << i;
    }
}

TEST(NagranieOscyloskopu, DlugoscRamkiPrzyjetej) {
    TNagranieOscyloskopu n;
    n.Start(16);
    // A longer frame keeps its first 16 bytes; a shorter one is padded with zeros,
    // even where the ring held an older frame.
    std::vector<std::uint8_t> dluga(40);
    for (std::size_t i = 0; i < dluga.size(); ++i)
        dluga[i] = static_cast<std::uint8_t>(i + 1);
    ASSERT_TRUE(n.Dodaj(dluga));
    EXPECT_TRUE(std::equal(n.Ramka(0).begin(), n.Ramka(0).end(), dluga.begin()));
    for (int k = 1; k < n.Pojemnosc(); ++k)
        ASSERT_TRUE(n.Dodaj(dluga));
    ASSERT_TRUE(n.Dodaj(std::vector<std::uint8_t>{9, 9, 9}));
    const auto r = n.Ramka(n.Liczba() - 1);
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin(), r.end()),
              (std::vector<std::uint8_t>{9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Empty and over-long frames are refused.
    EXPECT_FALSE(n.Dodaj({}));
    EXPECT_FALSE(n.Dodaj(std::vector<std::uint8_t>(1030, 1)));
    EXPECT_TRUE(n.Dodaj(std::vector<std::uint8_t>(1029, 1)));
}

TEST(NagranieOscyloskopu, BezRozmiaruRamkiNicNieNagrywa) {
    for (int rozmiar : {0, -1, 1030}) {
        TNagranieOscyloskopu n;
        n.Start(rozmiar);
        EXPECT_EQ(n.Pojemnosc(), 0);
        EXPECT_FALSE(n.Dodaj(std::vector<std::uint8_t>(128, 1))) << rozmiar;
        EXPECT_EQ(n.Liczba(), 0);
    }
}

TEST(NagranieOscyloskopu, PlikCzytanyCalymiRamkami) {
    TNagranieOscyloskopu n;
    n.Start(4);
    ASSERT_TRUE(n.Dodaj(Numerowana(1, 4)));
    // Two whole frames and a partial one: the tail is never read.
    std::vector<std::uint8_t> plik;
    for (std::uint32_t k : {10u, 11u}) {
        const auto r = Numerowana(k, 4);
        plik.insert(plik.end(), r.begin(), r.end());
    }
    plik.push_back(0x55);
    ASSERT_TRUE(n.Wczytaj(plik, 4));
    EXPECT_TRUE(n.TrybPliku());
    EXPECT_EQ(n.DlugoscDanych(), 9);
    EXPECT_EQ(n.Liczba(), 2);
    EXPECT_EQ(Numer(n.Ramka(1)), 11u);
    EXPECT_EQ(n.Kopia().size(), 8u);
    // File mode takes no live frames, and clearing leaves the file.
    EXPECT_FALSE(n.Dodaj(Numerowana(3, 4)));
    n.Wyczysc();
    EXPECT_EQ(n.Liczba(), 2);
    // A new start returns to an empty live ring.
    n.Start(4);
    EXPECT_FALSE(n.TrybPliku());
    EXPECT_EQ(n.Liczba(), 0);
}

TEST(NagranieOscyloskopu, PlikOdrzuconyZostawiaNagranie) {
    TNagranieOscyloskopu n;
    n.Start(128);
    ASSERT_TRUE(n.Dodaj(Numerowana(5, 128)));
    const std::vector<std::uint8_t> zaDuzy(TNagranieOscyloskopu::RozmiarBufora + 1, 1);
    EXPECT_FALSE(n.Wczytaj(zaDuzy, 128));
    EXPECT_FALSE(n.Wczytaj({}, 128));
    EXPECT_FALSE(n.Wczytaj(std::vector<std::uint8_t>(256, 1), 0));
    EXPECT_FALSE(n.TrybPliku());
    ASSERT_EQ(n.Liczba(), 1);
    EXPECT_EQ(Numer(n.Ramka(0)), 5u);
    const std::vector<std::uint8_t> pelny(TNagranieOscyloskopu::RozmiarBufora, 2);
    EXPECT_TRUE(n.Wczytaj(pelny, 128));
    EXPECT_EQ(n.Liczba(), 81920);
}

} // namespace
