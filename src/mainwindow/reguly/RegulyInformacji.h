#pragma once
// The rules of the vehicle, controller, OBD and firmware pages that need no
// widget: the service countdown, the change-history order, the firmware
// recommendation and upload decision, the program state, the OBD grids' rules
// and the vehicle texts' limits.
#include "ObrazyFirmware.h"
#include "Rekordy.h"

#include <QString>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace RegulyInformacji {

// --- Service reminder ---
// The interval list: "Switched off" with 0, then the kilometre steps.
std::vector<std::pair<QString, int>> OkresyPrzegladu(const QString& wylaczony);
// Engine hours at which the next service is due (km-per-hour never below 1).
int GodzinyPrzegladu(int interwalKm, int kmNaGodzine, int godzinyPracy);
// "HHHH-MM-SS": the due hours, then 59 less the working time's minutes and seconds.
QString TekstCzasuDoPrzegladu(int godziny, int minutyPracy, int sekundyPracy);
// Due hours as the controller stores them (settings 121 and 122).
inline int GodzinyZNastaw(int nastawa121, int nastawa122) {
    return nastawa121 + 256 * nastawa122;
}

// --- Change history ---
inline constexpr unsigned KolorHistorii = 0xFFFFFF;
inline constexpr unsigned KolorPierwszejZmiany = 0xD3FFA8;
struct TWierszHistorii {
    QDate Data;
    int Rodzaj = 0;
    QString KodKomputera;
    unsigned Kolor = KolorHistorii;
};
// Every record but the first, newest first, then the first one on light green.
std::vector<TWierszHistorii> WierszeHistorii(const std::vector<TRekordZmiana>& rekordy);
// Column widths of both history grids for a grid `szerokosc` wide.
std::array<int, 3> SzerokosciKolumnHistorii(int szerokosc);

// --- Firmware ---
// The first (newest) image is recommended when the controller, outside its boot
// loader, runs a lower firmware number than the image's (header byte 21).
bool FirmwareZalecany(const std::vector<TPlikFimware>& lista, int numerFirmwareSterownika, bool bootloader);
enum class TDecyzjaUploadu {
    Pomin,       // an upload is already pending: the click is ignored, no question
    Oczekuj,     // on petrol (or in the boot loader): the idle work starts it
    ZmienPaliwo, // on gas: ask for petrol, then wait
    Odmow,       // waiting or switching: "switch over to petrol and try again"
    Nic,         // any other mode
};
// What a confirmed upload does. In the boot loader the live work mode is stale
// (the controller stopped sending live data), so the boot loader counts as ready.
TDecyzjaUploadu DecyzjaUploadu(bool oczekuje, bool bootloader, int trybPracy);
struct TStanProgramu {
    int KluczTekstu = 0; // [10]
    unsigned Kolor = 0;
};
// 0 OK on green, 1 CRC error and 2 upload error on red; any other state changes nothing.
std::optional<TStanProgramu> StanProgramu(int stan);
// Grid row (1-based) to select after a refresh: the recommended image's row 1;
// else the row now showing the image chosen before (rows move when images come
// or go), else the first row.
int WierszPoOdswiezeniu(const std::vector<TPlikFimware>& lista, const std::optional<TPlikFimware>& wybrany,
                        bool zalecany);

// --- OBD ---
// "0x" and the stored PID number as four hexadecimal digits; the text key of its name.
QString KluczPid(int numer);
// No PID of this build is fixed: a supported PID's box can be changed.
inline bool PidEdytowalny(const TPidObd& pid) {
    return pid.Obslugiwany != 0;
}
// The chosen PIDs as standard numbers, from (stored number, ticked) rows.
std::vector<int> WybranePidy(const std::vector<std::pair<int, bool>>& wiersze);
// Option texts of an OBD setting: section-17 keys "%03d10", "%03d11", ... up to the
// first empty text. A setting with options is a list setting.
std::vector<QString> OpcjeNastawyObd(int id, const std::function<QString(const QString&)>& tekst17);
// The setting with this id, or none.
std::optional<std::size_t> IndeksNastawyObd(const std::vector<TNastawaOBD>& nastawy, int id);

// --- Vehicle texts ---
// What the user may type into a vehicle text. The controller keeps the record
// as one 256-byte block of texts, with no length of its own for each field.
inline constexpr int MaksDlugoscTekstuPojazdu = 32;
// The edit's length limit for a text read from the controller: never below the
// text's own length, so showing a longer text does not cut it and a save of
// other fields writes it back whole.
inline int DlugoscPolaPojazdu(const QString& tekst) {
    return std::max(MaksDlugoscTekstuPojazdu, static_cast<int>(tekst.size()));
}
// Latin-1 only: the record is stored as single bytes.
bool ZnakPojazduDozwolony(QChar znak);

} // namespace RegulyInformacji
