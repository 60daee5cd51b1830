#pragma once
// The upload of chosen groups of a settings file as a state machine of its own.
// Idle until an upload starts; then every acknowledged write of the upload is one
// step, until the window, after the last step, ends it (the controller is read
// back) or it is given up: by a reset, a disconnection, or one of its writes sent
// too often without an acknowledgement (a controller that answers with bad frames
// keeps the link alive, so only this count ends such an upload). An upload always
// ends, done or given up, never pending. The controller object owns one; the
// frames, the request words and the events stay with it.
#include "TInterakcjaUzytkownika.h"
#include "ZadaniaSterownika.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class TWgrywanieUstawien {
public:
    // Sends of one request without its acknowledgement after which the upload is given up.
    static constexpr int LimitProb = 11;
    // The upload's own writes: they die with it.
    static constexpr std::array<int, 8> Zapisy = {Zadanie::ZapisNastawGrupowo,
                                                  Zadanie::ZapisMnoznika2D,
                                                  Zadanie::ZapisMapyBenzyny,
                                                  Zadanie::ZapisMapyGazu,
                                                  Zadanie::ZapisKorektyObrotow,
                                                  Zadanie::ZapisKorektyCisnieniaGazu,
                                                  Zadanie::ZapisKorektyTemperaturyReduktora,
                                                  Zadanie::ZapisKorektyTemperaturyGazu};

    // The groups the user chose for the next upload.
    void Wybierz(const TWyborOdczytuUstawien& wybor) { Grupy = wybor; }
    const TWyborOdczytuUstawien& Wybor() const { return Grupy; }

    // Starts an upload of the chosen groups; returns the number of chosen groups.
    // Its steps are the writes it waits to see acknowledged: one a group, and one
    // more for the settings, which go in two writes (the settings and the
    // multiplier map). The window's bar is sized by the steps when the upload is
    // announced, so they are all counted here, before it is.
    int Rozpocznij();
    // Drops the upload without a word: a file read for viewing replaces it.
    void Porzuc() { Aktywne = false; }
    bool Trwa() const { return Aktywne; }
    int LiczbaKrokow() const { return LiczbaKrokowWgrywania; }
    int Krok() const { return KrokWgrywania; }
    // Every step acknowledged: only the window's end is still to come.
    bool Kompletne() const {
        return Aktywne && LiczbaKrokowWgrywania > 0 && KrokWgrywania >= LiczbaKrokowWgrywania;
    }
    const std::vector<int>& Potwierdzone() const { return PotwierdzoneKlucze; }

    // A write of the upload acknowledged with reply `klucz`: false when no upload runs.
    bool Postep(int klucz);
    // Request `nr` is about to go out (`bezPotwierdzenia`: it went out before and was
    // not acknowledged since): false when that is once too often.
    bool Pilnuj(int nr, bool bezPotwierdzenia);
    // The window ends the upload after its last step.
    void Zakoncz();
    // Gives a running upload up; false when none ran.
    bool Przerwij();

    // The correction tables the upload sends (gas pressure, reducer temperature,
    // gas temperature), apart from the one the map chart shares.
    std::array<std::array<std::uint8_t, 256>, 3>& Korekty() { return TabliceKorekt; }
    const std::array<std::array<std::uint8_t, 256>, 3>& Korekty() const { return TabliceKorekt; }

private:
    TWyborOdczytuUstawien Grupy;
    bool Aktywne = false;
    int LiczbaKrokowWgrywania = 0; // write steps of the upload
    int KrokWgrywania = 0;         // write steps acknowledged so far
    std::vector<int> PotwierdzoneKlucze;
    std::map<int, int> Proby; // by request: sends without an acknowledgement
    std::array<std::array<std::uint8_t, 256>, 3> TabliceKorekt{};
};
