#pragma once
// Settings (.dSet) and recording (.dScope) archives: the layout of their
// entries and the reading and writing of whole files, apart from the
// controller object that owns the data. Every entry is AES-256 encrypted with
// one fixed password; a file once written must read back the same for years,
// so nothing here may change what an existing file means.
#include "Rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ArchiwumUstawien {

// Layout descriptor: the format version, then the byte sizes of blocks 1..17.
using TOpis = std::array<int, 18>;

constexpr int RozmiarNaglowka = 100;
constexpr int RozmiarBuforaOscyloskopu = 10485760;
constexpr int BlokNagrania = 11; // its bytes travel in their own entry, never inside "set"
constexpr int WersjaZapisu = 2;
constexpr int PoziomKompresjiNagrania = 1; // deflate level of the "scope" entry

// Layouts a file can carry. The older one has no "header" entry (or version 0).
enum class TUklad { Stary = 0, Wersja1 = 1, Wersja2 = 2 };

// The fixed archive password: 32 hexadecimal digits of sixteen byte values,
// computed so the text is never stored whole in the program.
QByteArray ZbudujHaslo();

// The "header" entry: 0x02, 0x24, 0x01, the version, then zeros.
QByteArray ZbudujNaglowek(int wersja);

// Blocks of "set" in file order, with their sizes, for a layout. The older
// layout names its blocks by the same numbers as the versioned ones.
struct TBlok {
    int Numer;
    int Rozmiar;
};
std::vector<TBlok> KolejnoscBlokow(TUklad uklad, const TOpis& opis);
int RozmiarSet(TUklad uklad, const TOpis& opis);

// Builds "set" from the source images, indexed by block number (1..17). A
// shorter source is padded with zeros, a longer one cut to the block size.
QByteArray ZbudujSet(const TOpis& opis, const std::array<std::span<const std::uint8_t>, 18>& zrodla);

// "rsp": one "code;value" line per record, the value in shortest form.
QByteArray ZbudujRejestr(const std::vector<TZdarzenieRejestruStanuPracy>& rejestr);
std::vector<TZdarzenieRejestruStanuPracy> ParsujRejestr(const QByteArray& tekst);
// "rsp.rsp" of older files: two texts separated by three blanks.
std::vector<TZdarzenieRejestruStanuPracyOld> ParsujRejestrOld(const QByteArray& tekst);

// Proposed name of a new file: MAKE_MODEL_YYYYMMDD_HHMMSS, with "Mark" and
// "Model" for empty fields and characters a file name cannot hold replaced.
QString DomyslnaNazwaPliku(const QString& marka, const QString& model, const QDateTime& czas);

// What a file holds, fully checked before the caller applies any of it.
struct TZawartosc {
    TUklad Uklad = TUklad::Wersja2;
    std::array<QByteArray, 18> Bloki; // by block number; empty when the layout lacks it
    std::vector<TZdarzenieRejestruStanuPracy> Rejestr;
    std::vector<TZdarzenieRejestruStanuPracyOld> RejestrOld;
    std::optional<QByteArray> Nagranie; // empty when not asked for or unreadable
};

// Reads and checks a whole file. Refuses (empty result, reason in `blad`) a
// file that is no archive, a wrong password, a header version above 2, a
// "set" of another size than its layout and a recording larger than the
// buffer. A missing or unreadable log, or an unreadable recording, is not a
// refusal: the log comes back empty, the recording empty.
std::optional<TZawartosc> Odczytaj(const QString& sciezka, const TOpis& opis1, const TOpis& opis2,
                                   bool zNagraniem, QString* blad = nullptr);

// Writes a version-2 file: "header", "set", "scope" when `nagranie` is given,
// then "rsp". The file is replaced only when everything was written.
bool Zapisz(const QString& sciezka, const QByteArray& set,
            const std::vector<TZdarzenieRejestruStanuPracy>& rejestr,
            std::optional<std::span<const std::uint8_t>> nagranie, QString* blad = nullptr);

} // namespace ArchiwumUstawien
