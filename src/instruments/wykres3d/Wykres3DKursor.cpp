// The live cursor: where a live frame puts it, and the lines it is drawn with.
#include "Wykres3DRysowanie.h"
#include "Wykres3DWewn.h"

namespace wykres3d {

using namespace wewn;

namespace {

constexpr std::size_t Naglowek = 6; // frame bytes before the payload
constexpr int KodDanychBiezacych = 0x26;

// Payload reads never pass the frame's end; a missing field reads 0.
struct TDane {
    std::span<const std::uint8_t> Ramka;
    int Bajt(std::size_t i) const {
        // Indices count from the payload, after the six header bytes.
        const std::size_t j = Naglowek + i;
        return j < Ramka.size() ? Ramka[j] : 0;
    }
    // The low byte comes first: payload bytes 0x34 and 0x12 give 0x1234.
    int Slowo(std::size_t i) const { return Bajt(i) | Bajt(i + 1) << 8; }
};

int Trunc(double v) {
    return static_cast<int>(v);
}

} // namespace

std::optional<TPolozenieKursora> PolozenieKursora(const TStanWykresu& s, const TObrazyWykresu& o,
                                                  std::span<const std::uint8_t> ramka) {
    if (ramka.size() <= 4 || ramka[4] != KodDanychBiezacych) return std::nullopt;
    const TDane d{ramka};
    // q1 comes from payload byte 1 and places every field read at q1 + n, so those fields shift
    // with it.
    const auto q1 = static_cast<std::size_t>(2 + d.Bajt(1));
    TPolozenieKursora p;
    p.Czas = std::min(d.Bajt(11), s.ZakresX);
    int obciazenie = d.Bajt(8);
    // With bit 1 of N(o, 31) set, the load comes from the word at q1 + 1 instead of byte 8, and is
    // halved when N(o, 0) is 1; either way it is capped at 100.
    if (N(o, 31) & 0x02) {
        obciazenie = d.Slowo(q1 + 1);
        if (N(o, 0) == 1) obciazenie /= 2;
    }
    p.Obciazenie = std::min(obciazenie, 100);
    // The word at 6 is scaled by 0.4 and truncated, so 500 gives 200; the result is capped at 256.
    p.Obroty = std::min(Trunc(d.Slowo(6) * 0.4), 256);
    if (s.Widok == WidokKorekty) {
        int e = 0;
        if (Zaznaczony(s, PKorektaTempReduktora))
            e = Trunc((d.Bajt(q1 + 11) - 98) * 1.98);
        else if (Zaznaczony(s, PKorektaTempGazu))
            e = Trunc((d.Bajt(q1 + 13) - 98) * 1.98);
        else if (Zaznaczony(s, PKorektaCisnieniaGazu))
            e = d.Slowo(q1 + 3);
        p.Korekta = std::clamp(e, 0, 256);
    } else {
        p.Korekta = s.KursorKorekty;
    }
    p.Komorka = {d.Bajt(9), d.Bajt(10)};
    return p;
}

bool InnyKursor(const TStanWykresu& s, const TPolozenieKursora& p) {
    // Komorka is not compared, so a frame that changes only the cell does not count as a new
    // cursor.
    return p.Obroty != s.KursorObroty || p.Obciazenie != s.KursorObciazenie || p.Czas != s.KursorCzas ||
           p.Korekta != s.KursorKorekty;
}

void UstawKursor(TStanWykresu& s, const TPolozenieKursora& p) {
    s.KursorObroty = p.Obroty;
    s.KursorObciazenie = p.Obciazenie;
    s.KursorCzas = p.Czas;
    s.KursorKorekty = p.Korekta;
}

int WierszKrzyza(const TObrazyWykresu& o, const TPolozenieKursora& p) {
    // PRO rows follow the load in steps of 4, other rows the time in steps of 8; for example, load
    // 60 gives row 15.
    return Pro(o) ? Trunc(p.Obciazenie * 0.25) : Trunc(p.Czas * 0.125);
}

std::vector<TLinia> LinieKursora(const TStanWykresu& s) {
    std::vector<TLinia> linie;
    if (s.KursorCzas == -1) return linie;
    const int L = s.ObszarLewy, D = s.ObszarDol, Hh = s.ObszarWysokosc, Sz = s.ObszarSzerokosc;
    // A range of 0 or less falls back to 200, keeping the division defined. For example, time 100
    // over a width of 400 at left 10 gives x 210.
    const int zakres = s.ZakresX > 0 ? s.ZakresX : 200;
    const auto pionowaCzasu = [&] {
        const int x = s.KursorCzas * Sz / zakres + L;
        linie.push_back({{x, D - Hh}, {x, D}});
    };
    if (s.Widok == WidokOdchylki) {
        pionowaCzasu();
    } else if (s.Widok == WidokMapy2D) {
        pionowaCzasu();
        const int y = D - s.KursorObciazenie * Hh / 100;
        linie.push_back({{L, y}, {L + Sz, y}});
    } else if ((s.Widok == WidokTabeli || s.Widok == WidokKorekty) &&
               (s.TabelaWidoczna || s.TabelaObdWidoczna)) {
        const int TL = s.TabelaLewa, TD = s.TabelaDol, WW = s.WysokoscWiersza, SK = s.SzerokoscKolumny;
        if (s.PodswietlenieKursora == 0) {
            // Load is clamped to 1..99 and rpm to 12..254 before scaling, so both lines land
            // inside the table's span of columns and rows.
            const int obciazenie = std::clamp(s.KursorObciazenie, 1, 99);
            const int obroty = std::clamp(s.KursorObroty, 12, 254);
            const int x = KolumnyTabeli * SK * obroty / 256 + TL;
            linie.push_back({{x, TD}, {x, TD - WierszeMap * WW}});
            const int y = TD - obciazenie * WierszeMap * WW / 100;
            linie.push_back({{TL + SK, y}, {TL + KolumnyTabeli * SK, y}});
        }
        if (s.Widok == WidokTabeli && Zaznaczony(s, PSlupki)) pionowaCzasu();
    } else if (s.Widok == WidokKorekty && s.EdytorKorekty) {
        const int x = s.KursorKorekty * Sz / 256 + L;
        linie.push_back({{x, D - Hh}, {x, D}});
    }
    return linie;
}

std::array<TLinia, 2> LinieKrzyza(const TStanWykresu& s, int wysokoscSiatki) {
    const int kolumna = std::clamp(s.KursorSiatkiKolumna, 12, 254);
    const int wiersz = std::clamp(s.KursorSiatkiWiersz, 1, 99);
    const int SSK = s.SiatkaSzerokoscKolumny;
    const int x = KolumnyTabeli * SSK * kolumna / 256;
    // Rows are the default row height plus the grid line apart: the grid's pitch.
    const int y = wysokoscSiatki - s.SiatkaWysokoscWiersza * wiersz;
    return {TLinia{{x, s.SiatkaWysokoscWiersza}, {x, wysokoscSiatki}},
            TLinia{{SSK, y}, {KolumnyTabeli * SSK, y}}};
}

} // namespace wykres3d
