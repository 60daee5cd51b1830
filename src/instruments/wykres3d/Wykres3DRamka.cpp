// The live frame's take and the slow timer.
#include "Wykres3D.h"
#include "Wykres3DWewn.h"

#include <optional>

namespace wykres3d {

using namespace wewn;

namespace {

constexpr int DlugoscWierszaObd = 27; // length byte of a block that carries one OBD table row
constexpr int BajtyWierszaObd = 25;

// Frame reads never pass the frame's end: a short or damaged frame yields
// nothing for the fields it does not hold.
struct TCzytnik {
    std::span<const std::uint8_t> Ramka;
    std::optional<int> Bajt(std::size_t i) const {
        if (i >= Ramka.size()) return std::nullopt;
        return Ramka[i];
    }
    std::optional<int> Slowo(std::size_t i) const {
        if (i + 1 >= Ramka.size()) return std::nullopt;
        return Ramka[i] | Ramka[i + 1] << 8;
    }
    // The block after the one starting at `blok` (each block starts with its length byte).
    std::optional<std::size_t> Nastepny(std::optional<std::size_t> blok) const {
        if (!blok) return std::nullopt;
        const auto dlugosc = Bajt(*blok);
        if (!dlugosc) return std::nullopt;
        return *blok + 1 + static_cast<std::size_t>(*dlugosc);
    }
};

void Zapisz32(std::span<std::uint8_t, 4 * TObrazyWykresu::LiczbaPrzedzialow> tablica, int przedzial, int v) {
    const auto u = static_cast<std::uint32_t>(v);
    const auto i = static_cast<std::size_t>(przedzial) * 4;
    tablica[i] = static_cast<std::uint8_t>(u);
    tablica[i + 1] = static_cast<std::uint8_t>(u >> 8);
    tablica[i + 2] = static_cast<std::uint8_t>(u >> 16);
    tablica[i + 3] = static_cast<std::uint8_t>(u >> 24);
}

} // namespace

TWynikRamki NoweDaneBiezace(TStanWykresu& s, const TObrazyWykresu& o, std::span<const std::uint8_t> ramka,
                            bool widoczny) {
    TWynikRamki w;
    const TCzytnik r{ramka};
    if (r.Bajt(4) != 0x26) return w;
    w.Przyjeta = true;
    const auto przesuniecie = r.Bajt(7);
    if (!przesuniecie) return w;
    const auto k = static_cast<std::size_t>(*przesuniecie);

    if (const auto t = r.Bajt(k + 19)) s.TemperaturaReduktora = *t - 128;
    if (const auto b = r.Bajt(8)) s.BitPaliwa = (*b >> 1) & 1;

    const auto lambda1 = r.Slowo(k + 13);
    const auto lambda2 = r.Slowo(k + 15);
    if (lambda1 && lambda2) {
        const auto p = static_cast<std::size_t>(s.PozycjaLambda);
        s.HistoriaLambda1[p] = static_cast<std::uint8_t>(std::min(*lambda1 / 4, 255));
        s.HistoriaLambda2[p] = static_cast<std::uint8_t>(std::min(*lambda2 / 4, 255));
        s.PozycjaLambda = (s.PozycjaLambda + 1) % DlugoscHistoriiLambda;
    }

    // The blocks are chained from the parameter block on (frame byte 8 + byte 7).
    const std::optional<std::size_t> blok1 = 8 + k;
    const auto blok2 = r.Nastepny(blok1);
    if (blok2) {
        const auto obroty = r.Slowo(*blok2 + 1);
        const auto gaz = r.Slowo(k + 11);
        const auto drugie = r.Slowo(k + 9);
        if (obroty && gaz && drugie) {
            const int przedzial = std::min(*obroty / 25, 250);
            Zapisz32(o.CisnieniaGazu, przedzial, *gaz);
            Zapisz32(o.SumyCisnien, przedzial, *gaz + *drugie);
        }
    }

    if (!widoczny) return w;

    const auto blok3 = r.Nastepny(blok2);
    if (blok3 && r.Bajt(*blok3) == DlugoscWierszaObd && *blok3 + DlugoscWierszaObd < ramka.size()) {
        const int bank = ramka[*blok3 + 1] & 0x0F;
        const int wiersz = ramka[*blok3 + 2];
        // Four tables of 32 rows: any other bank or row has no place.
        if (bank <= 3 && wiersz < KrokRekordu)
            std::copy_n(ramka.begin() + static_cast<std::ptrdiff_t>(*blok3 + 3), BajtyWierszaObd,
                        o.MapyObd[static_cast<std::size_t>(bank)].begin() + wiersz * KrokRekordu);
    }
    const auto blok4 = r.Nastepny(blok3);
    w.Odmaluj = !(blok4 && r.Bajt(*blok4) == DlugoscWierszaObd);
    return w;
}

bool TimerWolny(TStanWykresu& s, const TObrazyWykresu* o, TSkutki& k) {
    if (o && s.TrybPowtarzania >= 1 && s.TrybPowtarzania <= 4) {
        const int krok = s.TrybPowtarzania % 2 == 1 ? 1 : -1;
        if (s.TrybPowtarzania <= 2)
            ZmienPunktMnoznika(s, *o, 15, krok, k);
        else
            ZmienMnoznikBiegJalowy(s, *o, krok, k);
        k.Przelicz = true;
        k.Odmaluj = true;
    }
    if (++s.LicznikTykniec < 3) return false;
    s.LicznikTykniec = 0;
    if (o && FiltrujMapy(s, *o)) k.Przelicz = true;
    if (s.UkladDoPrzeliczenia) {
        s.UkladDoPrzeliczenia = false;
        k.Przelicz = true;
    }
    k.Odmaluj = true;
    if (s.OdliczanieSiatki != 0 && --s.OdliczanieSiatki == 0) k.OdswiezSiatke = true;
    return true;
}

} // namespace wykres3d
