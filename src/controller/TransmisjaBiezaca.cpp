/*
 * Decodes one live-data reply: a fixed part (session, work mode, status bits, status code, engine
 * speed and load) and then a chain of length-prefixed blocks, namely parameters, injection times,
 * OBD, one map row and a trailing block. Each block's header sits right after the previous block's
 * last byte, so decoding stops at the first block that is missing or does not lie wholly inside
 * the payload. TStan carries the dual-mode latch and the blink counters from one frame to the
 * next. Decoded values are written through the spans in TCel, and what the caller still has to do
 * is gathered in TSkutki.
 */
#include "TransmisjaBiezaca.h"

#include "BlokiDanych.h"
#include "NumeryNastaw.h"

#include <algorithm>

namespace RamkaBiezaca {

namespace {

using Ladunek = std::span<const std::uint8_t>;

// A block: header byte at `poczatek` holding its length; its bytes are
// poczatek+1 .. poczatek+length, cut at the end of the payload.
struct TBlok {
    // Payload offset of the block's length byte; the block's data begins one byte after it.
    std::size_t Poczatek = 0;
    // The length byte as sent, not clipped to the payload, so Poczatek+Dlugosc is where the block
    // claims to end.
    std::size_t Dlugosc = 0;
    std::size_t Koniec = 0; // last readable byte of the block (inclusive)

    // True when bytes pozycja..pozycja+ile-1 are all data bytes of the block that lie inside the
    // payload; the header byte never counts. With Poczatek 5 and Koniec 9, Ma(6, 2) is true and
    // Ma(9, 2) is false.
    bool Ma(std::size_t pozycja, std::size_t ile = 1) const {
        return pozycja > Poczatek && pozycja + ile - 1 <= Koniec;
    }
};

// Fails only when the header would lie past the payload. Koniec is clipped to the last payload
// byte: with a payload of 10 bytes, a block at 5 with length 8 gets Koniec min(13, 9) = 9.
bool CzytajBlok(Ladunek p, std::size_t poczatek, TBlok& blok) {
    if (poczatek >= p.size()) return false;
    blok.Poczatek = poczatek;
    blok.Dlugosc = p[poczatek];
    blok.Koniec = std::min(poczatek + blok.Dlugosc, p.size() - 1);
    return true;
}

// The next block is only where the previous one ended inside the payload.
bool Kompletny(Ladunek p, const TBlok& blok) {
    // The last claimed byte, Poczatek+Dlugosc, must be inside the payload. With size 10 and
    // Poczatek 5, a length of 4 is complete and 5 is not.
    return blok.Poczatek + blok.Dlugosc < p.size();
}

// Little-endian; bytes 0x34, 0x12 give 0x1234 = 4660. The caller has checked both bytes with Ma(i,
// 2).
int U16(Ladunek p, std::size_t i) {
    return p[i] | (p[i + 1] << 8);
}

// An id outside the parameter span is dropped without any error.
void UstawParametr(std::span<TParametrBiezacy> par, int id, double wartosc) {
    if (id >= 0 && static_cast<std::size_t>(id) < par.size())
        par[static_cast<std::size_t>(id)].Wartosc = wartosc;
}

// Shared by the three lookups below, so an id with no parameter reads as scale 0, offset 0 and
// value 0.
const TParametrBiezacy* Parametr(std::span<TParametrBiezacy> par, int id) {
    return (id >= 0 && static_cast<std::size_t>(id) < par.size()) ? &par[static_cast<std::size_t>(id)]
                                                                  : nullptr;
}

double Skala(std::span<TParametrBiezacy> par, int id) {
    const TParametrBiezacy* p = Parametr(par, id);
    return p ? p->Skala : 0.0;
}

int Przesuniecie(std::span<TParametrBiezacy> par, int id) {
    const TParametrBiezacy* p = Parametr(par, id);
    return p ? p->Przesuniecie : 0;
}

double Wartosc(std::span<TParametrBiezacy> par, int id) {
    const TParametrBiezacy* p = Parametr(par, id);
    return p ? p->Wartosc : 0.0;
}

// Counters count 0..99 and wrap; each is tested before it advances.
bool Co(int& licznik, int okres) {
    // Each counter runs independently, so every branch of PoziomGazu keeps its own rhythm. With
    // period 3 the counter is true at 0, 3, …, 99 and, after the wrap, at 0 again, so the frames
    // at 99 and 0 are both true.
    const bool teraz = licznik % okres == 0;
    licznik = licznik >= 99 ? 0 : licznik + 1;
    return teraz;
}

// Rows are fixed 32-byte strides. Row 3 with 10 bytes fills offsets 96..105 and leaves the rest of
// the row as it was. A row past the map or past the span is skipped.
void ZapiszWiersz(std::span<std::uint8_t> mapa, int wiersz, Ladunek dane) {
    if (wiersz < 0 || wiersz >= WierszeMapy) return;
    const std::size_t od = static_cast<std::size_t>(wiersz) * KolumnyMapy;
    if (od >= mapa.size()) return;
    const std::size_t ile = std::min({dane.size(), static_cast<std::size_t>(KolumnyMapy), mapa.size() - od});
    std::copy_n(dane.begin(), ile, mapa.begin() + static_cast<std::ptrdiff_t>(od));
}

// Takes the displayed level from the highest set bit among the low five bits of parameter-block
// byte 10, then works out Miganie from the mode and status bits, in the order of the branches
// below.
void PoziomGazu(Ladunek p, const TBlok& b1, const TUstawienia& ust, TStan& stan, TTransmisjaBiezaca& t) {
    const std::size_t pozycja = b1.Poczatek + 10;
    // When the frame has no parameter block, the caller passes a block for which Ma is false at
    // every position, and the level from the previous frame stays. The same happens when none of
    // the five bits is set. Bits 0x0B give level 3.
    if (b1.Ma(pozycja)) {
        const std::uint8_t bity = p[pozycja] & 0x1F;
        for (int n = 4; n >= 0; --n)
            if (bity & (1 << n)) {
                t.PoziomGazuWyswietlany = n;
                break;
            }
    }
    // Copied before the branches below may blank the displayed level to -1, so PoziomGazu still
    // holds the level that was read.
    t.PoziomGazu = t.PoziomGazuWyswietlany;
    t.Miganie = 0;
    const bool bezWskazania = ust.BajtIdentyfikacji3 == 5 || ust.BajtIdentyfikacji3 == 8;

    // Status byte 3 bit 2 overrides every mode: Miganie is 1 on one frame in 30.
    if (t.StatusB3Bit2) {
        t.Miganie = Co(stan.LicznikCo30, 30) ? 1 : 0;
    } else if (t.TrybPracy == Benzyna && t.StatusB2Bit4 && t.StanStacyjki == 2 && p[6] == 0 && p[7] == 0) {
        t.Miganie = Co(stan.LicznikCo3A, 3) ? 1 : 0;
        if (bezWskazania) t.PoziomGazuWyswietlany = -1;
    } else if (t.TrybPracy == Benzyna) {
        // A petrol frame clears the memory of gas, so a later switch-over shows Miganie 1.
        stan.GazBylWlaczony = false;
        t.Miganie = 0;
        if (bezWskazania) {
            t.PoziomGazuWyswietlany = -1;
            if (t.StatusB3Bit1) t.Miganie = Co(stan.LicznikCo15, 15) ? 1 : 0;
        }
    } else if (t.TrybPracy == Gaz) {
        stan.GazBylWlaczony = true;
        t.Miganie = 1;
    } else if (t.TrybPracy == Oczekiwanie) {
        t.Miganie = Co(stan.LicznikCo3B, 3) ? 1 : 0;
        if (bezWskazania) t.PoziomGazuWyswietlany = -1;
    } else if (t.TrybPracy == Przelaczanie) {
        // Dualny and any other mode match no branch and keep Miganie 0.
        t.Miganie = stan.GazBylWlaczony ? 0 : 1;
    }
}

// Linear search; the first PID with the number wins.
TPidObd* ZnajdzPid(std::span<TPidObd> pidy, int numer) {
    for (TPidObd& p : pidy)
        if (p.Numer == numer) return &p;
    return nullptr;
}

void BlokObd(Ladunek p, const TBlok& b3, TCel& cel, TTransmisjaBiezaca& t) {
    t.ObdObecne = true;
    if (b3.Ma(b3.Poczatek + 2)) {
        const std::uint8_t s = p[b3.Poczatek + 2];
        // Byte 0 maps to state 1, byte 1 to state 2, and any other byte to 0.
        t.StanObd = s == 0 ? 1 : (s == 1 ? 2 : 0);
    }
    // Byte h holds H, the distance from h to the first PID record.
    const std::size_t h = b3.Poczatek + 6;
    if (!b3.Ma(h)) return;
    const std::size_t H = p[h];
    // A map row needs 12 bytes: the kind (0..3 selects the OBD map), the row number and 10 data
    // bytes.
    if (b3.Ma(h + 1, 12)) {
        const int rodzaj = p[h + 1];
        if (rodzaj >= 0 && rodzaj < 4)
            ZapiszWiersz(cel.MapyObd[static_cast<std::size_t>(rodzaj)], p[h + 2], p.subspan(h + 3, 10));
    }
    // PID records: number byte, then the data bytes the PID's definition gives.
    std::ptrdiff_t reszta = static_cast<std::ptrdiff_t>(b3.Dlugosc) - static_cast<std::ptrdiff_t>(H) - 6;
    // Example: with Dlugosc 20 and H 4, reszta starts at 10, and a PID with 2 data bytes uses 3 of
    // it, leaving 7.
    std::size_t q = h + H;
    while (reszta > 0 && b3.Ma(q)) {
        // PID numbers in the table are stored as 256 plus the record's number byte.
        const int numer = 256 + p[q];
        TPidObd* pid = ZnajdzPid(cel.Pidy, numer);
        // The record length comes from the definition alone; an unknown PID
        // leaves no way to find the next record, so the list ends here.
        if (!pid || pid->DlugoscDanych < 0) break;
        const std::size_t L = static_cast<std::size_t>(pid->DlugoscDanych);
        // A zero-length PID has only its number byte, which the loop condition has already
        // checked.
        if (L > 0 && !b3.Ma(q + 1, L)) break;
        const TWartoscPid w = ObliczPid(pid->Wzor, pid->DlugoscDanych, pid->Skala, p.subspan(q + 1, L));
        pid->Wartosc = w.Wartosc;
        pid->Wartosc2 = w.Wartosc2;
        reszta -= static_cast<std::ptrdiff_t>(L) + 1;
        q += L + 1;
    }
}

} // namespace

// b() gives 0 for any index at or past dlugosc or the data, so a short record never reads out of
// range.
TWartoscPid ObliczPid(int wzor, int dlugosc, double skala, std::span<const std::uint8_t> x) {
    const auto b = [&](std::size_t i) -> int {
        return (i < x.size() && static_cast<int>(i) < dlugosc) ? x[i] : 0;
    };
    const int x0 = b(0), x1 = b(1), x2 = b(2), x3 = b(3);
    TWartoscPid w;
    switch (wzor) {
    // The last byte is the most significant: dlugosc 2 with {0x10, 0x02} gives 0x0210 = 528.
    case 0:
        if (dlugosc >= 1 && dlugosc <= 4) {
            std::uint32_t v = 0;
            for (int i = dlugosc - 1; i >= 0; --i)
                v = (v << 8) | static_cast<std::uint32_t>(b(static_cast<std::size_t>(i)));
            w.Wartosc = v;
        }
        break;
    case 1:
        w.Wartosc = x0 * 100.0 / 255.0;
        break;
    case 2:
        w.Wartosc = x0 - 40;
        break;
    case 3:
        // Byte 128 gives 0, byte 0 gives -100 and byte 255 gives about 99.2.
        w.Wartosc = (x0 - 128) * 100.0 / 128.0;
        break;
    case 4:
        w.Wartosc = x0 * 3;
        break;
    case 5:
        w.Wartosc = x0;
        break;
    case 6:
        // 0x1F, 0x40 give 8000 / 4 = 2000.
        w.Wartosc = (256 * x0 + x1) / 4.0;
        break;
    case 7:
        // Integer division: 201 gives 100 - 64 = 36.
        w.Wartosc = x0 / 2 - 64;
        break; // whole degrees
    case 8:
        w.Wartosc = (256 * x0 + x1) * 0.01;
        break;
    case 9: {
        // Fuel-system status: of the bits 0x01..0x10 the last one set decides.
        static constexpr int wynik[] = {1, 0, 1, 1, 0};
        // Bits 0x03 give 0, because bit 1 overrides bit 0. With no bit set the value stays 0.
        for (int n = 0; n < 5; ++n)
            if (x0 & (1 << n)) w.Wartosc = wynik[n];
        break;
    }
    case 10:
        w.Wartosc = x0 * 0.005;
        // A second byte of 128 gives 0 and 0 gives -100.
        w.Wartosc2 = (100.0 * x1 - 12800.0) / 128.0;
        break;
    case 11:
        w.Wartosc = (256 * x0 + x1) * skala;
        break;
    case 12:
        w.Wartosc = (256 * x0 + x1) * 2.0 / 65535.0;
        w.Wartosc2 = (256 * x2 + x3) * 8.0 / 65535.0;
        break;
    default:
        break;
    }
    return w;
}

// j counts the cylinders whose mask bit is clear. The tests run in order, so with 2 cylinders j =
// 2 returns 1 and not 2. With 4 cylinders, mask 0b1100 gives j = 2 and type 1.
int WykryjTypWtrysku(std::uint8_t maska, int cylindry, double obroty) {
    if (obroty >= 1200) return -1;
    cylindry = std::clamp(cylindry, 0, 8);
    int j = 0;
    for (int i = 0; i < cylindry; ++i)
        if (!(maska & (1 << i))) ++j;
    if (j == 1) return 0;
    if (j == cylindry / 2 || j == 2) return 1;
    if (j == cylindry) return 2;
    return -1;
}

// What a status code asks for, and the end of a dual-mode stretch.
void AkcjeKoduStatusu(TTransmisjaBiezaca& t, TStan& stan, TSkutki& skutki) {
    switch (t.KodStatusu) {
    case 10:
        t.KodKomunikatu = 1000;
        skutki.Zdarzenia.push_back(TZdarzenie::KomunikatStanuPracy);
        break;
    case 32:
        t.KodKomunikatu = 1001;
        skutki.Zdarzenia.push_back(TZdarzenie::KomunikatStanuPracy);
        stan.ZdarzenieDualne = true;
        break;
    case 252:
        skutki.ZadajOdczytNastaw = true;
        break;
    case 253:
        // Argument 2 gives message code 255.
        t.KodKomunikatu = 253 + t.ArgumentStatusu;
        skutki.Zdarzenia.push_back(TZdarzenie::KomunikatStanuPracy);
        break;
    case 255:
        t.MaskaWtryskiwaczy = t.ArgumentStatusu;
        skutki.Zdarzenia.push_back(TZdarzenie::AktywneWtryskiwacze);
        break;
    default:
        break;
    }
    // Code 33 keeps a pending dual-mode end; any other code except 32 raises KoniecTrybuDualnego
    // once and clears it.
    if (t.KodStatusu != 32 && t.KodStatusu != 33 && stan.ZdarzenieDualne) {
        stan.ZdarzenieDualne = false;
        skutki.Zdarzenia.push_back(TZdarzenie::KoniecTrybuDualnego);
    }
}

void Dekoduj(std::span<std::uint8_t> ramka, const TUstawienia& ust, TStan& stan, TCel& cel, TSkutki& skutki) {
    // Cleared first, so effects from the previous frame are never reported again.
    skutki.Wyczysc();
    // At least one payload byte is needed for the session.
    if (!cel.Transmisja || ramka.size() <= DlugoscNaglowka) return;
    TTransmisjaBiezaca& t = *cel.Transmisja;
    const std::span<std::uint8_t> ladunek = ramka.subspan(DlugoscNaglowka);
    const Ladunek p = ladunek;
    auto& par = cel.Parametry;

    // 1. Session and connection state.
    t.Zdarzenia.clear();
    // Any frame that reaches this point sets connection state 3, even when it is too short for the
    // fixed part.
    t.StanPolaczenia = 3;
    t.Sesja = p[0];
    // The fixed part (status bytes, rpm, load) is nine bytes; a shorter reply
    // carries nothing else worth reading.
    if (p.size() < 9) return;

    // 2., 3. Work mode and status bits.
    static constexpr int tryby[] = {Benzyna, Oczekiwanie, Przelaczanie, Gaz};
    // The low two bits index the table: 0 petrol, 1 waiting, 2 switching, 3 gas.
    t.TrybPracy = tryby[p[2] & 3];
    t.StatusB2Bit5 = p[2] & 0x20;
    t.StatusB2Bit6 = p[2] & 0x40;
    t.StatusB3Bit5 = p[3] & 0x20;
    t.StatusB2Bit5lub6 = t.StatusB2Bit5 || t.StatusB2Bit6;
    t.StanStacyjki = (p[3] & 0x01) ? 2 : 1;
    t.StatusB3Bit1 = p[3] & 0x02;
    t.StatusB3Bit2 = p[3] & 0x04;
    t.StatusB2Bit4 = p[2] & 0x10;

    // 4. Status code and the active controller events.
    t.KodStatusu = p[4];
    t.ArgumentStatusu = p[5];
    BlokiDanych::DekodujZdarzenia(t.KodStatusu, t.ArgumentStatusu, t.Zdarzenia);

    // 5. Dual mode.
    if (t.TrybPracy == Gaz) {
        // The latch moves only in gas mode: code 32 sets it, codes below 32 clear it and codes
        // from 33 up keep it.
        if (t.KodStatusu == 32)
            stan.TrybDualny = true;
        else if (t.KodStatusu < 32)
            stan.TrybDualny = false;
    }
    // Writes through to the caller's frame; p views the same bytes.
    ladunek[2] = static_cast<std::uint8_t>((ladunek[2] & 0x7F) | (stan.TrybDualny ? 0x80 : 0));
    // Replaces the mode after the latch is updated, so the status actions and PoziomGazu see
    // Dualny.
    if (stan.TrybDualny) t.TrybPracy = Dualny;

    // 6. Status code actions.
    AkcjeKoduStatusu(t, stan, skutki);

    // 7. Engine speed and load.
    UstawParametr(par, NumerParametru::Obroty, U16(p, 6) * 10.0);
    UstawParametr(par, NumerParametru::Obciazenie, p[8]);

    // 8. Parameter block. Fields that the block does not carry keep their values.
    TBlok b1;
    // The parameter block follows the p[1] bytes after byte 1: p[1] = 7 puts its header at offset
    // 9.
    const bool jestB1 = CzytajBlok(p, 2 + static_cast<std::size_t>(p[1]), b1);
    if (jestB1) {
        const std::size_t q = b1.Poczatek;
        // Each two-byte field is checked on its own, so a short block fills the fields it carries
        // and leaves the others unchanged.
        const auto razy = [&](std::size_t poz, int id) {
            if (b1.Ma(poz, 2)) UstawParametr(par, id, U16(p, poz) * Skala(par, id));
        };
        const auto plus = [&](std::size_t poz, int id) {
            if (b1.Ma(poz, 2)) UstawParametr(par, id, U16(p, poz) + Przesuniecie(par, id));
        };
        razy(q + 1, NumerParametru::CisnienieKolektora);
        if (b1.Ma(q + 3, 2)) {
            double cisnienie = U16(p, q + 3) * Skala(par, NumerParametru::CisnienieGazu);
            // Adds the manifold pressure decoded just above, or the value from an earlier frame if
            // this block lacked it.
            if (ust.CisnienieAbsolutne) cisnienie += Wartosc(par, NumerParametru::CisnienieKolektora);
            UstawParametr(par, NumerParametru::CisnienieGazu, cisnienie);
        }
        razy(q + 5, NumerParametru::Lambda1);
        razy(q + 7, NumerParametru::Lambda2);
        if (b1.Ma(q + 9))
            UstawParametr(par, NumerParametru::PoziomGazu, p[q + 9] * Skala(par, NumerParametru::PoziomGazu));
        plus(q + 11, NumerParametru::TemperaturaReduktora);
        plus(q + 13, NumerParametru::TemperaturaGazu);
        razy(q + 15, NumerParametru::NapiecieAkumulatora);
        razy(q + 17, NumerParametru::CisnienieListwy);
        plus(q + 19, NumerParametru::TemperaturaSterownika);
        plus(q + 21, NumerParametru::TemperaturaDodatkowa);
        for (int i = 0; i < 5; ++i)
            razy(q + 23 + 2 * static_cast<std::size_t>(i), NumerParametru::NapiecieDodatkowe(i));
    }

    // 9. Gas level and its blink phase run on every frame.
    PoziomGazu(p, jestB1 ? b1 : TBlok{p.size(), 0, 0}, ust, stan, t);

    // Reset on every frame, so a reply without a trailing block leaves them empty.
    t.WartosciDodatkowe = {};
    t.WykrytyTypWtrysku = -1;
    if (!jestB1 || !Kompletny(p, b1)) return;

    // 10. Injection times.
    TBlok b2;
    if (!CzytajBlok(p, b1.Poczatek + b1.Dlugosc + 1, b2)) return;
    // Four bytes per cylinder: 20 bytes give 5 pairs, which count as 6 cylinders, covering ids up
    // to the gas time of cylinder 6.
    const std::size_t pary = b2.Dlugosc / 4;
    const int ostatni = NumerParametru::CzasWtryskuGazu(pary > 6 ? 8 : (pary > 4 ? 6 : 4));
    // Ids alternate petrol and gas. Odd ids take SkalaWtrysku1, and each id's word sits 2 × (id −
    // first id) bytes past the header.
    for (int id = NumerParametru::CzasWtryskuBenzyny(1); id <= ostatni; ++id) {
        const std::size_t poz =
            b2.Poczatek + 1 + 2 * static_cast<std::size_t>(id - NumerParametru::CzasWtryskuBenzyny(1));
        // Stops at the first time the block does not hold.
        if (!b2.Ma(poz, 2)) break;
        UstawParametr(par, id, U16(p, poz) * (id % 2 ? ust.SkalaWtrysku1 : ust.SkalaWtrysku2));
    }
    if (!Kompletny(p, b2)) return;

    // 11. OBD block.
    TBlok b3;
    if (!CzytajBlok(p, b2.Poczatek + b2.Dlugosc + 1, b3)) return;
    // An empty OBD block leaves ObdObecne and the PID values as they were.
    if (b3.Dlugosc > 0) BlokObd(p, b3, cel, t);
    if (!Kompletny(p, b3)) return;

    // 12. One row of the petrol or gas map.
    TBlok b4;
    if (!CzytajBlok(p, b3.Poczatek + b3.Dlugosc + 1, b4)) return;
    // The whole block must lie in the payload: a kind byte, a row byte, then Dlugosc−2 row bytes.
    // Kinds other than 2 and 3 are ignored.
    if (b4.Dlugosc >= 2 && b4.Ma(b4.Poczatek + 1, b4.Dlugosc)) {
        const int rodzaj = p[b4.Poczatek + 1];
        const Ladunek wiersz = p.subspan(b4.Poczatek + 3, b4.Dlugosc - 2);
        if (rodzaj == 2)
            ZapiszWiersz(cel.MapaBenzyny, p[b4.Poczatek + 2], wiersz);
        else if (rodzaj == 3)
            ZapiszWiersz(cel.MapaGazu, p[b4.Poczatek + 2], wiersz);
    }
    if (!Kompletny(p, b4)) return;

    // 13. Trailing block: present only before the frame's last byte.
    const std::size_t q5 = b4.Poczatek + b4.Dlugosc + 1;
    // The header and at least one byte after it must be inside the payload. This also ensures that
    // the read of the trailing block's header always succeeds.
    if (q5 + 1 >= p.size()) return;
    TBlok b5;
    CzytajBlok(p, q5, b5);
    if (b5.Dlugosc == 0) return;
    // The first data byte is handed to the caller as the calibration stage.
    if (b5.Ma(q5 + 1)) skutki.EtapKalibracjiSterownika = p[q5 + 1];
    // Controllers send blocks of different lengths: each value is taken when its own
    // byte is in the block, as in the other blocks, and nothing is read past it.
    if (b5.Ma(q5 + 5))
        t.WykrytyTypWtrysku = WykryjTypWtrysku(p[q5 + 5], ust.LiczbaCylindrow, Wartosc(par, 1));
    // Byte 64 at index 2 gives 0.5, and byte 150 at index 0 gives 1.5.
    static constexpr double skale[] = {0.01, 0.01, 1 / 128.0, 1 / 128.0, 0.01};
    for (std::size_t i = 0; i < t.WartosciDodatkowe.size(); ++i)
        if (b5.Ma(q5 + 6 + i)) t.WartosciDodatkowe[i] = p[q5 + 6 + i] * skale[i];
}

} // namespace RamkaBiezaca
