#pragma once
// Decoding of one live-data reply (command 0x26) into the live-data state,
// the live parameters, the OBD PID values and single rows of the OBD, petrol
// and gas maps. The controller object owns all of these and hands them in;
// the decoder itself holds no state beyond what it is given.
//
// The reply comes from the device: every block length is checked against the
// frame before a byte is read, and every map row against the map before a
// byte is written. A block that runs past the frame is read only as far as it
// lies inside it, and the blocks after it are not decoded.
#include "Rekordy.h"
#include "ZdarzeniaSterownika.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace RamkaBiezaca {

inline constexpr std::size_t DlugoscNaglowka = 6;
inline constexpr int WierszeMapy = 32;
inline constexpr int KolumnyMapy = 32;

// Work modes of the live-data state.
enum TTryb : int { Benzyna = 1, Gaz = 2, Oczekiwanie = 3, Przelaczanie = 4, Firmware = 5, Dualny = 6 };

// What the decoder keeps between frames.
struct TStan {
    bool TrybDualny = false;      // status code 32 in gas mode
    bool ZdarzenieDualne = false; // KomunikatStanuPracy went out for code 32; KoniecTrybuDualnego
                                  // follows when it ends
    int LicznikCo30 = 0;
    int LicznikCo3A = 0;
    int LicznikCo3B = 0;
    int LicznikCo15 = 0;
    bool GazBylWlaczony = false;
};

// Inputs the decoder reads from the rest of the controller object.
struct TUstawienia {
    bool CisnienieAbsolutne = false; // gas pressure shown as absolute: MAP added
    int BajtIdentyfikacji3 = 0;      // models 5 and 8 have no gas-level indication
    double SkalaWtrysku1 = 0.0;      // petrol injection times (odd parameter ids 13..27)
    double SkalaWtrysku2 = 0.0;      // gas injection times (even ids 14..28)
    int LiczbaCylindrow = 0;         // setting 1
};

// Where the decoded values go.
struct TCel {
    TTransmisjaBiezaca* Transmisja = nullptr;
    std::span<TParametrBiezacy> Parametry; // indexed by parameter id
    std::span<TPidObd> Pidy;               // looked up by PID number
    std::array<std::span<std::uint8_t>, 4> MapyObd{};
    std::span<std::uint8_t> MapaBenzyny;
    std::span<std::uint8_t> MapaGazu;
};

// What the controller object has to do after the frame.
struct TSkutki {
    std::vector<TZdarzenie> Zdarzenia; // controller events to raise, in order
    bool ZadajOdczytNastaw = false;    // status code 252
    int EtapKalibracjiSterownika = 0;

    void Wyczysc() {
        Zdarzenia.clear();
        ZadajOdczytNastaw = false;
        EtapKalibracjiSterownika = 0;
    }
};

// Value pair of one PID from its data bytes x (at most four are read; bytes
// beyond `dlugosc` count as 0).
struct TWartoscPid {
    double Wartosc = 0.0;
    double Wartosc2 = 0.0;
};
TWartoscPid ObliczPid(int wzor, int dlugosc, double skala, std::span<const std::uint8_t> x);

// Petrol-injection type from the injector mask of the trailing block:
// 0, 1, 2, or -1 when it cannot be told (also at 1200 rpm and above).
int WykryjTypWtrysku(std::uint8_t maska, int cylindry, double obroty);

// Decodes `ramka` (header and payload, exactly the frame's length). Bit 7 of
// payload byte 2 is rewritten with the dual-mode flag so that the frame handed
// on to the oscilloscopes carries it.
void Dekoduj(std::span<std::uint8_t> ramka, const TUstawienia& ust, TStan& stan, TCel& cel, TSkutki& skutki);

} // namespace RamkaBiezaca
