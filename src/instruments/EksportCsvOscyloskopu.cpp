/*
 * Writes oscilloscope frames as semicolon-separated CSV: a header line, then one line for each
 * frame that carries measurements, gathered in blocks of about 256 KiB and written through a file
 * object that is committed only at the end. Progress and the cancel check run every 4096 frames; a
 * cancel or a failed write leaves the file uncommitted.
 */
#include "EksportCsvOscyloskopu.h"

#include "FormatLiczb.h"
#include "KanalyOscyloskopu.h"
#include "ZapisPliku.h"

#include <charconv>

namespace EksportCsvOscyloskopu {

namespace {

using namespace KanalyOscyloskopu;

constexpr qsizetype RozmiarBloku = 256 * 1024;
constexpr int CoIleRamek = 4096;

void DopiszLiczbe(QByteArray& w, long long v) {
    // 24 characters hold any long long in decimal (at most 20 with its sign), so to_chars has room
    // here.
    char bufor[24];
    const auto r = std::to_chars(bufor, bufor + sizeof bufor, v);
    w.append(bufor, r.ptr - bufor);
}

// A column of the channel table: id, table offset, encoding, and how the
// field is written.
enum class TPole { Calkowita, Razy, MinusPrzesuniecie };
struct TKolumna {
    int Id;
    int Pozycja;
    int Kodowanie;
    TPole Pole;
    double Mnoznik;
};

// MinusPrzesuniecie columns subtract Mnoznik (128) as a whole-number offset; Razy columns scale
// the raw value and use the chosen decimal separator.
constexpr TKolumna Kolumny[] = {
    {3, 19, 11, TPole::Razy, 0.01},
    {4, 21, 11, TPole::Razy, 0.01},
    {7, 23, 11, TPole::Razy, 0.005},
    {8, 25, 11, TPole::Razy, 0.005},
    {9, 27, 10, TPole::Razy, 0.02},
    {5, 29, 11, TPole::MinusPrzesuniecie, 128},
    {6, 31, 11, TPole::MinusPrzesuniecie, 128},
    {10, 33, 11, TPole::Razy, 0.005},
};

// Appends one frame's line; false (nothing appended) for a frame without measurements.
bool DopiszWiersz(QByteArray& w, std::span<const std::uint8_t> ramka, const TUstawienia& u) {
    const TBloki b = Bloki(ramka);
    // Frames of 14 bytes or fewer are skipped because byte 14 is read below.
    if (b.Parametry < 0 || b.DlugoscParametrow == 0 || ramka.size() <= 14) return false;
    DopiszLiczbe(w, ramka[8] & 3);
    w += ';';
    // The word at offset 12 is written ten times larger: 250 becomes 2500.
    DopiszLiczbe(w, static_cast<long long>(Slowo(ramka, 12)) * 10);
    w += ';';
    DopiszLiczbe(w, ramka[14]);
    for (const TKolumna& k : Kolumny) {
        w += ';';
        const int p = Pozycja(ramka, b, k.Id, k.Pozycja, k.Kodowanie);
        // The separator was already written, so a channel that is not found leaves an empty field
        // and the later columns keep their places.
        if (p < 0) continue;
        const int r = Surowa(ramka, p, k.Kodowanie);
        if (k.Pole == TPole::MinusPrzesuniecie)
            DopiszLiczbe(w, r - static_cast<long long>(k.Mnoznik));
        else
            DopiszFloatToStr(w, r * k.Mnoznik, u.SeparatorDziesietny);
    }
    for (int j = 0; j < LiczbaWtryskiwaczy; ++j) {
        const int benzyna = Pozycja(ramka, b, 13 + 2 * j, -1, 11);
        const int gaz = Pozycja(ramka, b, 14 + 2 * j, -1, 11);
        // Injector pairs stop at the first one that lacks either channel; later injectors are not
        // written.
        if (benzyna < 0 || gaz < 0) break;
        w += ';';
        DopiszFormatFloat(w, u"0.00", Slowo(ramka, benzyna) * u.SkalaBenzyny, u.SeparatorDziesietny);
        w += ';';
        DopiszFormatFloat(w, u"0.00", Slowo(ramka, gaz) * u.SkalaGazu, u.SeparatorDziesietny);
    }
    return true;
}

} // namespace

QByteArray Wiersz(std::span<const std::uint8_t> ramka, const TUstawienia& u) {
    QByteArray w;
    DopiszWiersz(w, ramka, u);
    return w;
}

TRaport Zapisz(const QString& sciezka, std::span<const std::uint8_t> ramki, int rozmiarRamki,
               const TUstawienia& u, const std::function<void(int, int)>& postep,
               const std::function<bool()>& przerwij) {
    TRaport raport;
    TZapisPliku plik(sciezka);
    if (!plik.Otworz()) {
        raport.Blad = plik.Blad();
        return raport;
    }
    // A frame size of zero or less gives no frames, and the integer division drops a trailing
    // partial frame.
    const int liczba =
        rozmiarRamki > 0 ? static_cast<int>(ramki.size() / static_cast<std::size_t>(rozmiarRamki)) : 0;
    QByteArray blok = u.Naglowek.join(QLatin1Char(';')).toUtf8();
    blok += "\r\n";
    // The extra 4096 bytes make room for the line that takes the block past its threshold, since
    // the flush check comes after the append.
    blok.reserve(RozmiarBloku + 4096);
    const auto wyslij = [&]() {
        if (!plik.Pisz(blok)) return false;
        blok.resize(0);
        return true;
    };
    bool ok = true;
    for (int i = 0; i < liczba && ok; ++i) {
        // Frame 0 is passed over, so progress is first reported at frame 4096.
        if (i % CoIleRamek == 0 && i > 0) {
            if (postep) postep(i, liczba);
            if (przerwij && przerwij()) {
                plik.Anuluj();
                raport.Wynik = TWynik::Przerwano;
                return raport;
            }
        }
        const auto ramka = ramki.subspan(static_cast<std::size_t>(i) * static_cast<std::size_t>(rozmiarRamki),
                                         static_cast<std::size_t>(rozmiarRamki));
        // Skipped frames count toward progress but not toward Wiersze.
        if (!DopiszWiersz(blok, ramka, u)) continue;
        blok += "\r\n";
        ++raport.Wiersze;
        if (blok.size() >= RozmiarBloku) ok = wyslij();
    }
    // Every block and the last flush are checked: on a full disk the export
    // fails and an older file of the same name stays whole.
    if (!ok || !wyslij() || !plik.Zatwierdz()) {
        raport.Blad = plik.Blad();
        // A failed export reports no lines.
        raport.Wiersze = 0;
        return raport;
    }
    if (postep) postep(liczba, liczba);
    raport.Wynik = TWynik::Zapisano;
    return raport;
}

} // namespace EksportCsvOscyloskopu
