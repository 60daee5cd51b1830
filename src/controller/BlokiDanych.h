#pragma once
// Decoders and builders of the controller's data blocks. Every function works
// on a byte span and explicit inputs only; the controller object keeps the
// images and the records and calls these. The blocks come from the device or
// from a settings file, so every read is bounded by the span it is given: a
// byte beyond the span reads as 0 and a field that does not fit is dropped.
#include "Rekordy.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace BlokiDanych {

using TBajty = std::span<const std::uint8_t>;

inline constexpr std::size_t RozmiarIdentyfikacji = 512;
inline constexpr std::size_t RozmiarInformacjiNastaw = 1024;
inline constexpr std::size_t RozmiarSamochodu = 256;
inline constexpr std::size_t RozmiarHistorii = 512;
inline constexpr std::size_t RozmiarRekorduZmiany = 32;
inline constexpr std::size_t RozmiarBledow = 128;
inline constexpr std::size_t RozmiarRamekZamrozonych = 2048;
inline constexpr std::size_t RozmiarObrazuObd = 256;
inline constexpr std::size_t RozmiarGrupyObd = 7;
inline constexpr std::uint8_t ZrodloBezRodzaju = 92;
inline constexpr std::uint8_t ZrodloZRodzajem = 0x80;
inline constexpr int MaksymalnaDlugoscKoduKomputera = 22; // bytes 8..29 of a history record

// Bounded readers: a position outside the span reads as 0.
inline std::uint8_t Bajt(TBajty b, std::size_t i) {
    return i < b.size() ? b[i] : 0;
}
inline int Slowo16BE(TBajty b, std::size_t i) {
    return Bajt(b, i) * 256 + Bajt(b, i + 1);
}
inline int Slowo16LE(TBajty b, std::size_t i) {
    return Bajt(b, i) + Bajt(b, i + 1) * 256;
}

// --- Identification ---

// Model text by family and hardware; empty for a key outside the table.
QString NazwaModelu(int rodzina, int hardware);
// Number format of an injection-time parameter from identification byte 82 or 83.
QString FormatCzasuWtrysku(int bajt);
// Decodes the identification image into `info`. Fields that the image does not
// carry in the current mode (boot loader or firmware) keep their values.
void DekodujIdentyfikacje(TBajty obraz, TInformacjeSterownik& info);

// Outcome of comparing a new identity text with the one kept by the controller object.
struct TWynikTozsamosci {
    bool ZglosZmiane = false;      // raise NazwaSterownika
    bool ZmianaSterownika = true;  // the live-data state's identity flag
    bool PominiecieZuzyte = false; // the one-shot skip flag was consumed
};
TWynikTozsamosci SprawdzTozsamosc(const QString& nowy, QString& zapamietany, bool pomin);

// --- Settings information ---

// Entry n at 4n: default, kind/variant nibbles, minimum, maximum. Entries
// beyond either the image or the table are left alone.
void DekodujInformacjeNastaw(TBajty obraz, std::span<TNastawa> nastawy);
int WariantZBitow(std::uint8_t bajtInformacyjny);

// --- Car information ---

TInformacjeSamochod DekodujInformacjeSamochodu(TBajty obraz);
// Builds the current-layout block; texts that do not fit are cut at the block end.
std::array<std::uint8_t, RozmiarSamochodu> ZbudujInformacjeSamochodu(const TInformacjeSamochod& info);

// --- Change history ---

std::vector<TRekordZmiana> DekodujHistorieZmian(TBajty obraz);

// The record DodajZmiane decided to write: number and kind bits and source.
struct TPlanZmiany {
    int Numer = 0;
    std::uint8_t Bity = 0;
    std::uint8_t Zrodlo = 0;
};
// Decides whether a change of kind `rodzaj` needs a record, merging with
// today's record of this workstation. std::nullopt: nothing to write.
std::optional<TPlanZmiany> ZaplanujZmiane(const std::vector<TRekordZmiana>& historia, int rodzaj,
                                          const QDate& dzis, const QString& kodStanowiska);
std::array<std::uint8_t, RozmiarRekorduZmiany> ZbudujRekordZmiany(const TPlanZmiany& plan, const QDate& data,
                                                                  const QString& kodStanowiska);

// --- Errors ---

struct TListyBledow {
    std::vector<TBladSterownika> Biezace;
    std::vector<TBladSterownika> Zapamietane;
};
// Sorts one error into the current and/or the stored list by its state and counter.
void DodajBlad(TBladSterownika blad, TListyBledow& listy);
TListyBledow DekodujBledy(TBajty obraz, int kanaly);

// --- Freeze frames ---

std::vector<TRamkaZamrozona> DekodujRamkiZamrozone(TBajty obraz);

// --- OBD trouble codes ---

// Five-character SAE J2012 text of one code pair.
QString TekstKoduObd(std::uint8_t a, std::uint8_t b);
// Appends the codes of the whole 7-byte groups in `dane`.
void DekodujBledyObd(int rodzaj, TBajty dane, std::vector<TBladObd>& lista);

// --- Active controller events of a live frame ---

std::vector<TZdarzenia> DekodujZdarzenia(int kodStatusu, int argument);
// Allocation-free form for the live decoder: clears `wynik` and fills it.
void DekodujZdarzenia(int kodStatusu, int argument, std::vector<TZdarzenia>& wynik);

// --- Code-description dictionary ---

// Lines "code;description"; blank lines and lines without a separator or a
// code are skipped,
// a repeated code replaces the earlier description.
std::map<QString, QString> ParsujOpisyKodow(const QString& tekst);

} // namespace BlokiDanych
