/*
 * Builds the simulated controller's starting memory and the fixed byte blocks it reports. Popraw
 * brings a KonfiguracjaSymulatora into the protocol's ranges; every factory except WBootloaderze
 * calls it after setting its own fields. PoczatkowaPamiec lays the settings table out as four-byte
 * information records, trims them to the controller's pages and takes the current settings from
 * their defaults. It then fills maps, curves, history, errors, freeze frames and OBD blocks, and
 * for a configuration with Mapy overwrites part of that with PamiecPoJezdzie's driven memory.
 * TablicaKrzywej turns curve points into the 256-entry tables used there and elsewhere.
 */
#include "PamiecSterownika.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace symulator {

namespace {

// The controller's own settings table: id, default, information byte (kind in the low
// nibble, text variant in the high one), minimum, maximum.
struct WpisNastawy {
    // Each entry becomes the four bytes at 4 * Id in InformacjeNastaw: default, information,
    // minimum, maximum in that order; ids not listed keep four zero bytes.
    std::uint8_t Id, Domyslna, Informacja, Minimum, Maksimum;
};

// Ids are sparse and the highest is 191; with two pages only ids 0..127 survive PoczatkowaPamiec's
// trim, so the entries from 176 up need three or more pages.
constexpr WpisNastawy TablicaNastaw[] = {
    {0, 0, 0x01, 0, 1},         {1, 4, 0x01, 1, 8},         {2, 1, 0x01, 1, 128},
    {3, 60, 0x01, 5, 200},      {4, 0, 0x01, 0, 3},         {5, 0, 0x01, 0, 1},
    {6, 0, 0x01, 0, 1},         {7, 100, 0x01, 0, 100},     {8, 0, 0x01, 0, 1},
    {9, 4, 0x91, 3, 9},         {11, 0, 0x01, 0, 31},       {12, 4, 0x01, 1, 5},
    {13, 5, 0x01, 1, 5},        {15, 0, 0x91, 0, 7},        {16, 100, 0x01, 0, 255},
    {17, 75, 0x01, 0, 255},     {18, 50, 0x01, 0, 255},     {19, 25, 0x01, 0, 25},
    {21, 110, 0x01, 0, 255},    {22, 33, 0x01, 0, 255},     {23, 0, 0x01, 0, 50},
    {24, 0, 0x05, 0, 255},      {29, 0, 0x01, 0, 25},       {32, 163, 0x01, 138, 218},
    {33, 118, 0x01, 108, 218},  {34, 3, 0x01, 1, 255},      {35, 138, 0x01, 108, 218},
    {36, 60, 0x01, 0, 255},     {37, 0, 0x01, 0, 1},        {38, 10, 0x01, 5, 50},
    {39, 0, 0x01, 0, 1},        {40, 128, 0x01, 108, 148},  {41, 60, 0x01, 0, 100},
    {42, 20, 0x01, 0, 255},     {44, 0, 0x01, 0, 255},      {45, 120, 0x01, 0, 200},
    {46, 100, 0x01, 50, 100},   {48, 178, 0x01, 0, 255},    {49, 120, 0x01, 0, 255},
    {50, 178, 0x01, 0, 255},    {51, 0, 0x05, 0, 255},      {52, 0, 0x05, 0, 255},
    {53, 0, 0x05, 0, 255},      {54, 100, 0x05, 0, 255},    {55, 120, 0x05, 0, 255},
    {56, 128, 0x05, 0, 255},    {57, 0, 0x01, 0, 1},        {58, 130, 0x01, 60, 255},
    {59, 168, 0x01, 148, 228},  {61, 0, 0x01, 0, 255},      {63, 1, 0x01, 0, 1},
    {65, 100, 0x01, 0, 255},    {94, 200, 0x01, 0, 255},    {95, 100, 0x01, 0, 255},
    {96, 128, 0x01, 102, 154},  {97, 128, 0x01, 102, 154},  {98, 128, 0x01, 102, 154},
    {99, 128, 0x01, 102, 154},  {100, 128, 0x01, 102, 154}, {101, 128, 0x01, 102, 154},
    {102, 128, 0x01, 102, 154}, {103, 128, 0x01, 102, 154}, {104, 128, 0x01, 108, 148},
    {105, 128, 0x01, 108, 148}, {106, 128, 0x01, 108, 148}, {107, 128, 0x01, 108, 148},
    {108, 128, 0x01, 108, 148}, {109, 128, 0x01, 108, 148}, {110, 128, 0x01, 108, 148},
    {111, 128, 0x01, 108, 148}, {112, 0, 0x01, 0, 3},       {113, 0, 0x01, 0, 255},
    {117, 39, 0x01, 0, 255},    {118, 255, 0x05, 0, 255},   {119, 255, 0x05, 0, 255},
    {120, 0, 0x01, 0, 255},     {121, 0, 0x01, 0, 255},     {122, 0, 0x01, 0, 255},
    {125, 0, 0x01, 0, 2},       {126, 0, 0x01, 0, 255},     {176, 0, 0x01, 0, 50},
    {177, 0, 0x01, 0, 2},       {178, 168, 0x01, 108, 218}, {179, 0, 0x01, 0, 255},
    {180, 0, 0x01, 0, 1},       {181, 0, 0x01, 0, 1},       {182, 0, 0x00, 0, 255},
    {183, 200, 0x01, 150, 205}, {184, 0, 0x01, 0, 2},       {185, 128, 0x05, 0, 255},
    {186, 128, 0x05, 0, 255},   {187, 128, 0x01, 113, 138}, {189, 0, 0x00, 0, 3},
    {190, 0, 0x01, 0, 255},     {191, 0, 0x01, 0, 255},
};

// Copies at most miejsce bytes and writes no terminator: a longer text is cut, and a shorter one
// leaves the rest of the destination as it was.
void WpiszTekst(std::uint8_t* cel, std::size_t miejsce, const std::string& tekst) {
    std::memcpy(cel, tekst.data(), std::min(miejsce, tekst.size()));
}

} // namespace

// Popraw rounds the count up to a supported one, so a request for 5 cylinders yields 6.
KonfiguracjaSymulatora KonfiguracjaSymulatora::Cylindrowy(int cylindry) {
    KonfiguracjaSymulatora k;
    k.Cylindry = cylindry;
    k.Popraw();
    return k;
}

KonfiguracjaSymulatora KonfiguracjaSymulatora::ZeStronamiNastaw(int strony) {
    KonfiguracjaSymulatora k;
    k.StronyNastaw = strony;
    k.Popraw();
    return k;
}

// Popraw is not called here; the default fields stand as they are.
KonfiguracjaSymulatora KonfiguracjaSymulatora::WBootloaderze() {
    KonfiguracjaSymulatora k;
    k.Bootloader = true;
    return k;
}

// 20 rows by 25 columns is 500 cells, below MaksKomorekMapy, so Popraw keeps both.
KonfiguracjaSymulatora KonfiguracjaSymulatora::ZMapami(bool pro) {
    KonfiguracjaSymulatora k;
    k.Wiersze = 20;
    k.Kolumny = 25;
    k.PrzesuniecieParametrow = 10;
    k.Mapy = true;
    k.AlgorytmPro = pro;
    k.Popraw();
    return k;
}

void KonfiguracjaSymulatora::Popraw() {
    // Rounds up to the next supported count: 3 gives 4, 5 gives 6, 7 or anything above 8 gives 8.
    Cylindry = Cylindry <= 4 ? 4 : Cylindry <= 6 ? 6 : 8;
    StronyNastaw = std::clamp(StronyNastaw, 2, 4);
    Wiersze = std::clamp(Wiersze, 1, KrokMapy);
    Kolumny = std::clamp(Kolumny, 1, KrokMapy);
    // Drops rows until the map fits one reply: 32 by 32 (1024 cells) loses one row, leaving 31 by
    // 32 = 992.
    while (Wiersze * Kolumny > MaksKomorekMapy)
        --Wiersze;
    DlugoscMnoznika = std::clamp(DlugoscMnoznika, 1, 256);
    NumerFirmware = std::clamp(NumerFirmware, 0, 255);
    Rodzina = std::clamp(Rodzina, 0, 255);
    Sprzet = std::clamp(Sprzet, -1, 255);
    // Only 7 and 10 remain: anything from 10 up becomes 10, anything below becomes 7.
    PrzesuniecieParametrow = PrzesuniecieParametrow >= 10 ? 10 : 7;
    StronaMs = std::max(StronaMs, 0);
    // Keeps the drawn range of page times non-empty; the upper bound is never below the lower one.
    StronaDoMs = std::max(StronaDoMs, StronaMs);
    WolnaCoIle = std::max(WolnaCoIle, 0);
    WolnaMs = std::max(WolnaMs, 0);
    GubionaCoIle = std::max(GubionaCoIle, 0);
    PrzepisanieMs = std::max(PrzepisanieMs, 0);
    // An entry with CoIle below 1 cannot be drawn, since the draw divides by it; RzadkoWolnaMs
    // skips such entries as well for configurations that never went through Popraw.
    std::erase_if(RzadkoWolne, [](const RzadkoWolna& r) { return r.CoIle < 1; });
    for (RzadkoWolna& r : RzadkoWolne)
        r.Ms = std::max(r.Ms, 0);
    RozdzielenieMs = std::max(RozdzielenieMs, 0);
    UkladRamki = std::clamp(UkladRamki, 0, 255);
    // The lower bound is PotwierdzeniePuste (-2), so both special values, -2 and -1, survive,
    // while a fixed status is held to a byte.
    PotwierdzenieFirmware = std::clamp(PotwierdzenieFirmware, PotwierdzeniePuste, 255);
}

int KonfiguracjaSymulatora::RzadkoWolnaMs(int strona) const {
    int ms = 0;
    for (std::size_t i = 0; i < RzadkoWolne.size(); ++i) {
        const RzadkoWolna& r = RzadkoWolne[i];
        if (r.CoIle < 1) continue;
        // A generator of the page's own, so a page's draw does not hang on the pages
        // that came before it. minstd_rand and seed_seq are the same everywhere.
        std::seed_seq ziarno{ZiarnoStron, static_cast<unsigned>(strona), static_cast<unsigned>(i)};
        std::minstd_rand los(ziarno);
        // One draw per entry; a draw divisible by CoIle hits, so CoIle 1 always hits and CoIle 4
        // hits about one page in four. When several hit, the largest Ms wins.
        if (los() % static_cast<unsigned>(r.CoIle) == 0) ms = std::max(ms, r.Ms);
    }
    return ms;
}

int KonfiguracjaSymulatora::DlugoscBlokuParametrow() const {
    switch (UkladRamki) {
    case 8:
        return 16; // up to the battery voltage
    case 12:
        return 24; // up to the first analogue input
    default:
        return 32;
    }
}

// The automatic choice gives 5 for 4 cylinders, 6 for 6 and 7 for any other count.
int KonfiguracjaSymulatora::SprzetEfektywny() const {
    if (Sprzet >= 0) return Sprzet;
    return Cylindry == 4 ? 5 : Cylindry == 6 ? 6 : 7;
}

// Takes byte 0 of each four-byte record, the default; ids without a record, or trimmed beyond the
// controller's pages, default to 0.
std::array<std::uint8_t, 256> NastawyDomyslne(const std::array<std::uint8_t, 1024>& informacje) {
    std::array<std::uint8_t, 256> n{};
    for (int id = 0; id < 256; ++id)
        n[static_cast<std::size_t>(id)] = informacje[static_cast<std::size_t>(4 * id)];
    return n;
}

std::optional<int> NumerFirmwareObrazu(const std::map<int, std::vector<std::uint8_t>>& strony) {
    // Only page 0 is examined, and only its first 32 bytes.
    const auto p = strony.find(0);
    if (p == strony.end()) return std::nullopt;
    const std::string tekst(p->second.begin(),
                            p->second.begin() + std::min<std::ptrdiff_t>(32, std::ssize(p->second)));
    if (!tekst.starts_with("SIM HW")) return std::nullopt;
    // The search starts at index 6, just past the prefix, so the hardware part may be any text not
    // containing " FW".
    const std::size_t fw = tekst.find(" FW", 6);
    if (fw == std::string::npos) return std::nullopt;
    int numer = 0;
    std::size_t i = fw + 3;
    const std::size_t poczatek = i;
    // Reads at most three digits: "SIM HW5 FW39 " yields 39, while "FW1234 " stops after 123,
    // finds '4' instead of a space and gives none.
    for (; i < tekst.size() && i < poczatek + 3 && tekst[i] >= '0' && tekst[i] <= '9'; ++i)
        numer = numer * 10 + (tekst[i] - '0');
    // Requires at least one digit, a space right after the digits within the 32 bytes, and a value
    // no greater than 255, so "FW256 " gives none.
    if (i == poczatek || i >= tekst.size() || tekst[i] != ' ' || numer > 255) return std::nullopt;
    return numer;
}

std::array<std::uint8_t, RozmiarIdentyfikacji> ZbudujIdentyfikacje(const KonfiguracjaSymulatora& k,
                                                                   bool bootloader) {
    std::array<std::uint8_t, RozmiarIdentyfikacji> id{};
    // Stores the low 8 bits of v at index i.
    auto b = [&id](int i, int v) { id[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v); };
    b(0, bootloader ? 1 : 0);
    b(1, k.SprzetEfektywny());
    b(2, 0);
    b(3, 3);
    b(4, k.Cylindry);
    b(5, k.Rodzina);
    b(6, 24);
    b(7, 3);
    b(8, 15);
    WpiszTekst(id.data() + 9, 32, k.TekstTozsamosci);
    b(42, bootloader ? 1 : 0);
    if (bootloader) {
        // From byte 43 on the boot loader's block is all 0xFF, so none of the firmware fields
        // below appear in it.
        std::fill(id.begin() + 43, id.end(), 0xFF);
        return id;
    }
    // Bytes 2..5 are copied to 43..46 as the firmware's copy; NiezgodnaTozsamosc then inverts byte
    // 46, the copy of byte 5, so the two copies no longer match.
    std::copy_n(id.begin() + 2, 4, id.begin() + 43);
    if (k.NiezgodnaTozsamosc) b(46, id[46] ^ 0xFF);
    b(47, k.NumerFirmware);
    b(48, 24);
    b(49, 6);
    b(50, 1);
    b(51, 12);
    b(52, 0);
    b(53, 0);
    b(57, 30); // version limit: above 39 the program refuses to work with this firmware
    // Working times: petrol 1234 h 56 min 7 s, gas 987 h 12 min 30 s.
    b(58, 1234 >> 8);
    b(59, 1234 & 0xFF);
    b(60, 56);
    b(61, 7);
    b(62, 987 >> 8);
    b(63, 987 & 0xFF);
    b(64, 12);
    b(65, 30);
    // One bit per cylinder: 4 cylinders give 0x0F, 8 give 0xFF.
    b(66, (1 << k.Cylindry) - 1);
    b(68, k.UkladRamki); // live-frame layout
    b(72, k.StronyNastaw);
    // The multiplier length is written low byte first: 256 becomes 0x00 then 0x01.
    b(73, k.DlugoscMnoznika & 0xFF);
    b(74, k.DlugoscMnoznika >> 8);
    b(77, k.Wiersze);
    b(78, k.Kolumny);
    b(82, 4);   // petrol injection times in 4 us steps
    b(83, 100); // gas injection times in 0.1 ms steps, as the program's gas traces, freeze frames and
                // CSV columns read them
    return id;
}

std::array<std::uint8_t, 32> RekordHistorii(int rok, int miesiac, int dzien, int bity, int numer) {
    std::array<std::uint8_t, 32> r{};
    // The year is written low byte first, unlike the freeze frames below.
    r[0] = static_cast<std::uint8_t>(rok & 0xFF);
    r[1] = static_cast<std::uint8_t>(rok >> 8);
    r[2] = static_cast<std::uint8_t>(miesiac);
    r[3] = static_cast<std::uint8_t>(dzien);
    r[4] = static_cast<std::uint8_t>(bity);
    r[5] = static_cast<std::uint8_t>(numer);
    r[6] = bity ? 0x80 : 92;
    // Bytes 8..15 get a fixed code; bytes 7 and 16..30 stay zero.
    const std::uint8_t kod[] = {0x5A, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    std::copy(std::begin(kod), std::end(kod), r.begin() + 8);
    // Byte 31 is the two's complement of the sum of bytes 0..30, so all 32 bytes add to 0 modulo
    // 256; a sum of 0x3C, for instance, gives 0xC4.
    std::uint8_t suma = 0;
    for (int i = 0; i < 31; ++i)
        suma = static_cast<std::uint8_t>(suma + r[static_cast<std::size_t>(i)]);
    r[31] = static_cast<std::uint8_t>(-suma);
    return r;
}

std::array<std::uint8_t, 256> TablicaKrzywej(const std::vector<std::pair<int, int>>& punkty) {
    std::vector<std::pair<int, int>> p;
    for (const auto& [x, y] : punkty)
        if (y != 0) p.emplace_back(std::clamp(x, 0, 255), std::clamp(y, 0, 255));
    std::sort(p.begin(), p.end());
    std::array<std::uint8_t, 256> t{};
    if (p.empty()) {
        t.fill(128);
        return t;
    }
    for (int x = 0; x < 256; ++x) {
        std::size_t i = 0;
        // Finds the last point at or left of x; left of the first point, i stays 0. Because equal
        // x values are skipped, p[i + 1].first is always greater than x, so the division below
        // never divides by zero.
        while (i + 1 < p.size() && p[i + 1].first <= x)
            ++i;
        int y = p[i].second;
        if (x > p[i].first && i + 1 < p.size()) {
            const auto [x0, y0] = p[i];
            const auto [x1, y1] = p[i + 1];
            // Integer arithmetic truncates toward zero: between (0, 122) and (30, 118), x 15 gives
            // 122 + (-4 * 15) / 30 = 120.
            y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        } else if (x < p[0].first) {
            y = p[0].second;
        }
        t[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(y);
    }
    return t;
}

namespace {

// What a controller holds after some driving: the maps collected where the car
// has been (idle, part load, some full load), curves set by a workshop.
void PamiecPoJezdzie(PamiecSterownika& p, const KonfiguracjaSymulatora& k) {
    auto& n = p.Nastawy;
    // Writes ile (x, y) pairs into consecutive settings from poczatek and pads missing pairs with
    // (0, 0), which TablicaKrzywej ignores.
    const auto punkty = [&n](int poczatek, const std::vector<std::pair<int, int>>& pkt, int ile) {
        for (int i = 0; i < ile; ++i) {
            const auto para = i < static_cast<int>(pkt.size()) ? pkt[static_cast<std::size_t>(i)]
                                                               : std::pair<int, int>{0, 0};
            n[static_cast<std::size_t>(poczatek + 2 * i)] = static_cast<std::uint8_t>(para.first);
            n[static_cast<std::size_t>(poczatek + 1 + 2 * i)] = static_cast<std::uint8_t>(para.second);
        }
    };
    n[31] = 0;           // x range 20 ms, load axis
    // 5600 is stored low byte first: 0xE0, then 0x15.
    n[52] = 5600 & 0xFF; // petrol idle time
    n[53] = 5600 >> 8;
    n[54] = 108; // idle multiplier of the calibration
    n[56] = 128; // PRO idle multiplier, neutral
    n[61] = 0x04;
    n[63] = k.AlgorytmPro ? 1 : 0;
    n[117] = 14; // every correction curve offered
    // Idle spin and permanent injector switch-off (bit 0), as a current firmware
    // has it; without bit 0 the installer cannot switch an injector off for good.
    n[118] = 0x09;
    n[119] = 0x2E; // reducer temp., gas temp., gas pressure, adaptation
    std::vector<std::pair<int, int>> mnoznik;
    if (k.AlgorytmPro)
        mnoznik = {{0, 115}};
    else
        mnoznik = {{0, 122}, {30, 118}, {60, 110}, {100, 104}, {150, 100}};
    // Fifteen pairs fill settings 64..93; the end point follows in 94 and 95.
    punkty(64, mnoznik, 15);
    n[94] = 200;
    n[95] = static_cast<std::uint8_t>(k.AlgorytmPro ? 115 : 98);
    // The table is built from the points plus the end point (200, 98 or 115), so beyond x 200 it
    // stays level at that end value.
    mnoznik.emplace_back(n[94], n[95]);
    const auto tablica = TablicaKrzywej(mnoznik);
    // Only as many entries as Mnoznik holds are copied; a shorter DlugoscMnoznika keeps the start
    // of the table. Mnoznik has been sized before this function runs.
    std::copy_n(tablica.begin(), std::min<std::size_t>(p.Mnoznik.size(), 256), p.Mnoznik.begin());

    // Gas pressure (page 0x90), reducer temperature (0x91), gas temperature (0x92).
    const std::vector<std::pair<int, int>> cisnienie = {{0, 128}, {60, 136}, {120, 128}, {180, 122}};
    const std::vector<std::pair<int, int>> reduktor = {{98, 150}, {120, 136}, {150, 128}};
    const std::vector<std::pair<int, int>> gaz = {{98, 140}, {130, 128}};
    // Each correction curve uses 16 settings from poczatek: seven pairs and then the end point at
    // offsets 14 and 15. Its table goes to Korekty[strona], so the curves occupy settings 128..175
    // without overlapping.
    const auto krzywa = [&](int poczatek, std::vector<std::pair<int, int>> pkt, std::pair<int, int> koniec,
                            int strona) {
        punkty(poczatek, pkt, 7);
        n[static_cast<std::size_t>(poczatek + 14)] = static_cast<std::uint8_t>(koniec.first);
        n[static_cast<std::size_t>(poczatek + 15)] = static_cast<std::uint8_t>(koniec.second);
        pkt.push_back(koniec);
        p.Korekty[static_cast<std::size_t>(strona)] = TablicaKrzywej(pkt);
    };
    krzywa(128, cisnienie, {255, 128}, 0);
    krzywa(144, reduktor, {228, 128}, 1);
    krzywa(160, gaz, {228, 120}, 2);

    // Maps in 0.1 ms: record = engine-speed column, byte = load row. Collected at
    // idle and in the part-load band, plus a stretch of full load.
    p.MapaBenzyny.fill(0);
    p.MapaGazu.fill(0);
    // c runs over Wiersze and r over Kolumny, at index c * KrokMapy + r; cells outside the three
    // bands stay 0.
    for (int c = 0; c < k.Wiersze; ++c)
        for (int r = 0; r < k.Kolumny; ++r) {
            const bool bieg = c >= 1 && c <= 5 && r >= 1 && r <= 5;
            // The test on (c + r) % 5 leaves diagonal gaps in the part-load band.
            const bool czesciowe = c >= 2 && c <= 13 && r >= 4 && r <= 14 && (c + r) % 5 != 0;
            const bool pelne = c >= 3 && c <= 11 && r >= 15 && r <= 22;
            if (!bieg && !czesciowe && !pelne) continue;
            // For c 2, r 4: petrol is 22 + 24 + 2 = 48, the difference is (14 + 12) % 9 - 4 = 4,
            // and gas is 48 + 2 + 4 = 54. The difference always lies in -4..4.
            const int benzyna = std::min(199, 22 + 6 * r + c);
            const int roznica = (c * 7 + r * 3) % 9 - 4; // the gas map lies a little off
            const auto i = static_cast<std::size_t>(c * KrokMapy + r);
            p.MapaBenzyny[i] = static_cast<std::uint8_t>(benzyna);
            p.MapaGazu[i] = static_cast<std::uint8_t>(std::clamp(benzyna + 2 + roznica, 1, 199));
        }

    // Rpm correction, 100 neutral: more gas in the low mid range, less at high
    // speed and load.
    for (int c = 0; c < k.Wiersze; ++c)
        for (int r = 0; r < k.Kolumny; ++r) {
            int v = 100;
            // c 4, r 6 gives 106; the two bands cover disjoint rows, so neither overwrites the
            // other.
            if (c >= 3 && c <= 6 && r >= 5 && r <= 9) v = 104 + (c - 3) + (r - 5);
            if (c >= 12 && c <= 15 && r >= 15 && r <= 20) v = 97 - (c - 12);
            p.KorektaObrotow[static_cast<std::size_t>(c * KrokMapy + r)] = static_cast<std::uint8_t>(v);
        }
}

} // namespace

PamiecSterownika PoczatkowaPamiec(const KonfiguracjaSymulatora& k) {
    PamiecSterownika p;
    for (const WpisNastawy& w : TablicaNastaw) {
        std::uint8_t* e = p.InformacjeNastaw.data() + 4 * w.Id;
        e[0] = w.Domyslna;
        e[1] = w.Informacja;
        e[2] = w.Minimum;
        e[3] = w.Maksimum;
    }
    // Setting 1's default follows the cylinder count, so the defaults restore it too.
    p.InformacjeNastaw[4 * 1] = static_cast<std::uint8_t>(k.Cylindry);
    // Settings beyond the pages this controller has do not exist in it.
    std::fill(p.InformacjeNastaw.begin() + k.StronyNastaw * RozmiarStronyNastaw, p.InformacjeNastaw.end(), 0);
    // The current settings start as the defaults after the trim, so settings beyond the pages read
    // 0.
    p.Nastawy = NastawyDomyslne(p.InformacjeNastaw);

    // Fills all 32 by 32 cells, including those beyond Wiersze and Kolumny; row 31, column 31
    // gives min(255, 20 + 186 + 124) = 255.
    for (int w = 0; w < KrokMapy; ++w)
        for (int c = 0; c < KrokMapy; ++c) {
            const auto i = static_cast<std::size_t>(w * KrokMapy + c);
            p.MapaBenzyny[i] = static_cast<std::uint8_t>(std::min(255, 20 + 6 * w + 4 * c));
            p.MapaGazu[i] = static_cast<std::uint8_t>(std::min(255, 25 + 7 * w + 5 * c));
            p.KorektaObrotow[i] = 100;
        }
    p.Mnoznik.resize(static_cast<std::size_t>(k.DlugoscMnoznika));
    for (std::size_t i = 0; i < p.Mnoznik.size(); ++i)
        p.Mnoznik[i] = static_cast<std::uint8_t>(120 + (i % 16));
    for (auto& strona : p.Korekty)
        strona.fill(128);

    // A fixed two-byte prefix, then fields separated by carriage returns; the text is far shorter
    // than the 256-byte block, so the rest stays zero.
    const std::string auto_ = std::string("$\x01") +
                              "WVWZZZ1JZ3W386752\rVolkswagen\rGolf\rAKL\r74\r1595\r2003\r"
                              "184000\rReduktorex\rR-90";
    WpiszTekst(p.InformacjeSamochodu.data(), p.InformacjeSamochodu.size(), auto_);

    const auto r0 = RekordHistorii(2024, 3, 15, 0, 0);
    const auto r1 = RekordHistorii(2024, 6, 2, 0x02, 1);
    // Two records fill the first 64 bytes; the rest of the history stays zero.
    std::copy(r0.begin(), r0.end(), p.HistoriaZmian.begin());
    std::copy(r1.begin(), r1.end(), p.HistoriaZmian.begin() + 32);

    // Errors: counter area at base 10; error 0 active with a count of 2, error 9 stored
    // with a count of 5, the third cylinder's error 19 stored once.
    const int baza = 10;
    p.Bledy[2] = baza;
    p.Bledy[3] = 0x01;
    p.Bledy[4] = 0x00;
    p.Bledy[5] = 0x00;
    p.Bledy[baza + 4 + 0] = 2;
    p.Bledy[baza + 4 + 9] = 5;
    p.Bledy[baza + 28 + 2] = 1;

    // Freeze frames: code byte 3, 2024-06-02, 2500 rpm, full set of values.
    std::uint8_t* z = p.RamkiZamrozone.data();
    z[0] = 3;
    z[2] = 2024 >> 8;
    z[3] = 2024 & 0xFF;
    z[4] = 6;
    z[5] = 2;
    z[6] = 0;
    z[7] = 250;
    z[8] = 45;
    z[9] = 120;
    z[10] = 22;
    z[11] = 23;
    z[12] = 128 + 75;
    z[13] = 128 + 40;
    z[14] = 35;
    // Sixteen 16-bit values from byte 32, low byte first, alternating 1000 and 45.
    for (int c = 0; c < 16; ++c) {
        const int wartosc = c % 2 == 0 ? 1000 : 45;
        z[32 + 2 * c] = static_cast<std::uint8_t>(wartosc & 0xFF);
        z[33 + 2 * c] = static_cast<std::uint8_t>(wartosc >> 8);
    }
    // A second frame: code byte 15 (RPM signal loss), 2024-07-11, at idle.
    std::uint8_t* z2 = p.RamkiZamrozone.data() + 64;
    z2[0] = 15;
    z2[2] = 2024 >> 8;
    z2[3] = 2024 & 0xFF;
    z2[4] = 7;
    z2[5] = 11;
    z2[7] = 82;
    z2[8] = 33;
    z2[9] = 118;
    z2[10] = 5;
    z2[11] = 40;
    z2[12] = 128 + 68;
    z2[13] = 128 + 31;
    z2[14] = 12;
    for (int c = 0; c < 16; ++c) {
        const int wartosc = c % 2 == 0 ? 700 : 31;
        z2[32 + 2 * c] = static_cast<std::uint8_t>(wartosc & 0xFF);
        z2[33 + 2 * c] = static_cast<std::uint8_t>(wartosc >> 8);
    }
    // Each MapaDiesel byte holds its own index, 0..255.
    for (std::size_t i = 0; i < p.MapaDiesel.size(); ++i)
        p.MapaDiesel[i] = static_cast<std::uint8_t>(i);

    p.ObdInformacje = {'O', 'B', 'D', '-', 'S', 'I', 'M', 1, 0};
    // PIDs 0x04, 0x05, 0x0B, 0x0C, 0x0D, 0x0F and 0x11 supported (bit 32 - k for PID k).
    p.ObdWspieranePidy = {0x00, 0x18, 0x3A, 0x80, 0x00};
    p.ObdWybranePidy = {0x0C, 0x0D, 0x05};
    p.ObdNastawy.assign(16, 0);
    p.ObdBiezaceKody = {1, 0x01, 0x23, 0, 0, 0, 0};
    p.ObdZarejestrowaneKody = {1, 0xC1, 0x00, 0x41, 0x23, 0, 0};
    p.ObdPermanentneKody = {0, 0, 0, 0, 0, 0, 0};
    // Runs after every default above, so the driven memory's maps, curves and settings replace
    // them.
    if (k.Mapy) PamiecPoJezdzie(p, k);
    // Runs after PamiecPoJezdzie, which sets setting 118 to 0x09, so the cleared bit 0 holds with
    // or without Mapy.
    if (k.BezTrwalegoWylaczania) p.Nastawy[118] &= 0xFE;
    return p;
}

} // namespace symulator
