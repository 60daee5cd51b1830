#pragma once
// The connection procedure as a state machine of its own. A (re)start asks for the
// identification, a session read and every block the program shows; each reply of
// the procedure moves it to its stage, and the last block (the rpm correction)
// ends it. Stages are reported to the window only while the procedure runs, so a
// block read again later (after a write) moves nothing.
//
//   start -> 1 identification -> 2 settings information (pages 2..4 follow as the
//   identification says) -> 3 settings -> 4 errors -> 5 car information ->
//   6 change history -> 7 petrol map -> 8 gas map -> 9 multiplier -> 10 rpm
//   correction: done.
//
// The replies come in the scheduler's order of the requests, which is not the
// order of the stage numbers (the rpm correction is read before the multiplier);
// the stage is what the reply was, and the end is the rpm correction's reply.
#include "ZadaniaSterownika.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

class TProceduraPolaczenia {
public:
    enum TEtap : int {
        Identyfikacja = 1,
        InformacjeNastaw = 2,
        Nastawy = 3,
        Bledy = 4,
        InformacjeSamochodu = 5,
        HistoriaZmian = 6,
        MapaBenzyny = 7,
        MapaGazu = 8,
        MapaMnoznika = 9,
        KorektaObrotow = 10, // the last: the procedure ends
    };

    // Starts (or starts again): the requests to ask for.
    std::span<const int> Rozpocznij() {
        Aktywna = true;
        return Odczyty;
    }
    // Back to the state of a new controller object: no procedure, no stage.
    void Wyzeruj() {
        Aktywna = false;
        Numer = 0;
    }
    bool Trwa() const { return Aktywna; }
    int Etap() const { return Numer; }
    // The reply of a stage came: false (nothing to report) when no procedure runs.
    bool OsiagnietoEtap(int etap) {
        if (!Aktywna) return false;
        if (etap == KorektaObrotow) Aktywna = false;
        Numer = etap;
        return true;
    }
    // The settings-information pages after the first that a controller of `strony`
    // pages (from its identification) has.
    static std::vector<int> DalszeStronyNastaw(int strony) {
        std::vector<int> z;
        for (int s = 2; s <= std::min(strony, 4); ++s)
            z.push_back(Zadanie::OdczytInformacjiNastaw(s - 1));
        return z;
    }

private:
    static constexpr std::array<int, 11> Odczyty = {Zadanie::Identyfikacja,
                                                    Zadanie::OdczytSesji,
                                                    Zadanie::OdczytInformacjiNastaw1,
                                                    Zadanie::OdczytNastaw,
                                                    Zadanie::OdczytMapyBenzyny,
                                                    Zadanie::OdczytMapyGazu,
                                                    Zadanie::OdczytBledow,
                                                    Zadanie::OdczytInformacjiSamochodu,
                                                    Zadanie::OdczytHistoriiZmian,
                                                    Zadanie::OdczytMapyMnoznika,
                                                    Zadanie::OdczytKorektyObrotow};
    bool Aktywna = false;
    int Numer = 0;
};
