#pragma once
// The simulated controller's memory: its configuration and every block it can be
// asked for or told to store.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace symulator {

struct KonfiguracjaSymulatora {
    int Cylindry = 4;                // 4, 6 or 8: injector channels (identification byte 4)
    int StronyNastaw = 2;            // 2..4 pages of settings information (byte 72)
    int Sprzet = -1;                 // hardware number (byte 1); -1 picks the model of the cylinder count
    int Rodzina = 3;                 // family (byte 5)
    int NumerFirmware = 39;          // byte 47
    int Wiersze = 16;                // petrol and gas map rows (byte 77)
    int Kolumny = 16;                // map columns (byte 78)
    int DlugoscMnoznika = 256;       // multiplier curve bytes (bytes 73..74)
    bool Bootloader = false;         // answers as the boot loader from the start
    bool NiezgodnaTozsamosc = false; // firmware copy of the identity (bytes 43..46) differs
    bool Obd = true;                 // live frames carry an OBD block
    int UkladRamki = 0;              // live-frame layout code (identification byte 68); layouts 8 and
                                     // 12 send a shorter parameter block (16 and 24 bytes, else 32)
    bool FlagaBledow = false;        // live frames raise the error flag while an error is active
    // Setting 118 bit 0 cleared: a firmware without permanent injector switch-off.
    bool BezTrwalegoWylaczania = false;
    std::string TekstTozsamosci = "SYM-00000001";
    unsigned Ziarno = 1; // seed of the random bits of byte 1
    // Payload byte 1 of live frames: 7 puts the parameter block at payload 9; 10
    // puts it at 12 and carries the live map cell (payload 9-10) and the petrol
    // time in 0.1 ms (payload 11) before it.
    int PrzesuniecieParametrow = 7;
    // Memory of a controller that has been driving: partly collected maps, the
    // multiplier and correction curves with their tables, a non-neutral rpm
    // correction. The algorithm is PRO or Standard.
    bool Mapy = false;
    bool AlgorytmPro = false;
    // Payload of the acknowledgement of a firmware page (0x24FF): the page's number,
    // nothing, or one fixed status byte (0..255).
    static constexpr int PotwierdzenieEcho = -1;
    static constexpr int PotwierdzeniePuste = -2;
    int PotwierdzenieFirmware = PotwierdzenieEcho;
    // How long the boot loader takes to write a page before it answers: a fixed time,
    // or one drawn between StronaMs and StronaDoMs (seeded by ZiarnoStron); the pages
    // WolnaCoIle - 1, 2 * WolnaCoIle - 1, ... take WolnaMs instead (a sector erase). A
    // deaf boot loader hears nothing while it writes: a frame that arrives before the
    // page's answer has started going out is lost. Every GubionaCoIle-th answer is
    // lost on the line (the page is written all the same). 0 switches each off.
    int StronaMs = 0;
    int StronaDoMs = 0;
    unsigned ZiarnoStron = 1;
    int WolnaCoIle = 0;
    int WolnaMs = 0;
    bool GluchyPodczasZapisu = false;
    int GubionaCoIle = 0;
    // A page written again since the boot loader was entered takes PrzepisanieMs instead
    // of its drawn or slow time: its flash is erased before it is written twice. 0: a
    // page written again takes the time of a first write.
    int PrzepisanieMs = 0;
    // Rare slow pages: for each entry, a page's first write takes Ms with a chance of one
    // in CoIle. The draw is the page's own (from ZiarnoStron and the page number), so one
    // seed slows the same pages in whatever order they come; when several entries hit,
    // or the page is a slow one as well, the longest time counts.
    struct RzadkoWolna {
        int CoIle = 0;
        int Ms = 0;
    };
    std::vector<RzadkoWolna> RzadkoWolne;
    // The first byte of a page's answer goes out, then nothing for RozdzielenieMs, then
    // the rest: the answer as a Bluetooth link or a loaded adapter delivers it.
    int RozdzielenieMs = 0;
    // What the rare slow pages make of a page's first write: the time, 0 when no entry hits.
    int RzadkoWolnaMs(int strona) const;

    // Factories per controller kind.
    static KonfiguracjaSymulatora Cylindrowy(int cylindry);
    static KonfiguracjaSymulatora ZeStronamiNastaw(int strony);
    static KonfiguracjaSymulatora WBootloaderze();
    // 20 records of 25 bytes, the driven memory above and the longer frame offset.
    static KonfiguracjaSymulatora ZMapami(bool pro = false);

    // Brings every field into the range the protocol can carry: a map must fit one
    // reply (at most 1023 payload bytes) and the multiplier one settings-sized write.
    // A map need not fit one program write (511 payload bytes): such a controller's
    // maps can be read but not written, and the program has to say so.
    void Popraw();
    int SprzetEfektywny() const;
    // Bytes of the live frame's parameter block for the frame layout.
    int DlugoscBlokuParametrow() const;
};

inline constexpr int MaksKomorekMapy = 1023; // the longest reply payload
inline constexpr int RozmiarIdentyfikacji = 512;
inline constexpr int RozmiarStronyNastaw = 256;
inline constexpr int LiczbaStronKorekt = 16; // sub-commands 0x90..0x9F
inline constexpr int RozmiarHistorii = 512;
inline constexpr int RozmiarBledow = 128;
inline constexpr int RozmiarRamekZamrozonych = 2048;
inline constexpr int StronyFirmware = 224;
inline constexpr int RozmiarStronyFirmware = 256;
inline constexpr int KrokMapy = 32; // row stride of the maps

using Mapa = std::array<std::uint8_t, KrokMapy * KrokMapy>;

struct PamiecSterownika {
    std::array<std::uint8_t, 4 * RozmiarStronyNastaw> InformacjeNastaw{};
    std::array<std::uint8_t, 256> Nastawy{};
    Mapa MapaBenzyny{};
    Mapa MapaGazu{};
    Mapa KorektaObrotow{};
    std::vector<std::uint8_t> Mnoznik;
    std::array<std::array<std::uint8_t, 256>, LiczbaStronKorekt> Korekty{};
    std::array<std::uint8_t, 256> InformacjeSamochodu{};
    std::array<std::uint8_t, RozmiarHistorii> HistoriaZmian{};
    std::array<std::uint8_t, RozmiarBledow> Bledy{};
    std::array<std::uint8_t, RozmiarRamekZamrozonych> RamkiZamrozone{};
    std::array<std::uint8_t, 256> MapaDiesel{};
    // OBD module
    std::vector<std::uint8_t> ObdInformacje;
    std::vector<std::uint8_t> ObdWspieranePidy; // 5-byte groups: base, 32-bit mask MSB first
    std::vector<std::uint8_t> ObdWybranePidy;   // one PID number per byte
    std::vector<std::uint8_t> ObdNastawy;
    std::vector<std::uint8_t> ObdBiezaceKody, ObdZarejestrowaneKody, ObdPermanentneKody; // 7-byte groups
    std::uint8_t AktywneWtryskiwacze = 0xFF;
    // Firmware pages received by the boot loader, by page number.
    std::map<int, std::vector<std::uint8_t>> Firmware;
};

// Defaults of the controller's settings table (the values a factory reset restores).
std::array<std::uint8_t, 256> NastawyDomyslne(const std::array<std::uint8_t, 1024>& informacje);
// The starting memory of a controller of the given configuration.
PamiecSterownika PoczatkowaPamiec(const KonfiguracjaSymulatora& k);
// A 256-entry table from curve points (x, y), straight between neighbours and
// level beyond the ends; points with y 0 are unused.
std::array<std::uint8_t, 256> TablicaKrzywej(const std::vector<std::pair<int, int>>& punkty);
// The firmware number a received image names: its first page opens with
// "SIM HW<hardware> FW<number> " (the images the program carries are built so);
// none for any other image, whose number the controller cannot know.
std::optional<int> NumerFirmwareObrazu(const std::map<int, std::vector<std::uint8_t>>& strony);
// The 512-byte identification block; bootloader = the boot loader answers.
std::array<std::uint8_t, RozmiarIdentyfikacji> ZbudujIdentyfikacje(const KonfiguracjaSymulatora& k,
                                                                   bool bootloader);
// A change-history record with its checksum byte (byte 31) filled in.
std::array<std::uint8_t, 32> RekordHistorii(int rok, int miesiac, int dzien, int bity, int numer);

} // namespace symulator
