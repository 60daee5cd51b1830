#pragma once
// Settings and live parameters by their number in the controller object. The
// controller's rules and procedures and the window both speak of them by these
// names; the numbers are the controller's own (setting = byte of the settings
// image, parameter = entry of the live-parameter table).

// Live parameters.
namespace NumerParametru {
inline constexpr int Obroty = 1; // 0: the rpm is lost
inline constexpr int Obciazenie = 2;
inline constexpr int CisnienieKolektora = 3;
inline constexpr int CisnienieGazu = 4;
inline constexpr int TemperaturaReduktora = 5;
inline constexpr int TemperaturaGazu = 6;
inline constexpr int Lambda1 = 7;
inline constexpr int Lambda2 = 8;
inline constexpr int PoziomGazu = 9;
inline constexpr int NapiecieAkumulatora = 10;
inline constexpr int TemperaturaSterownika = 11;
inline constexpr int CisnienieListwy = 12;
// The injection times of cylinder `cylinder` (1..8): petrol, then gas.
constexpr int CzasWtryskuBenzyny(int cylinder) {
    return 11 + 2 * cylinder;
}
constexpr int CzasWtryskuGazu(int cylinder) {
    return 12 + 2 * cylinder;
}
// The additional inputs: a temperature, then five voltages (0..4).
inline constexpr int TemperaturaDodatkowa = 29;
constexpr int NapiecieDodatkowe(int wejscie) {
    return 30 + wejscie;
}
// From this number on a live value shows an OBD PID.
inline constexpr int PierwszyPidObd = 256;
} // namespace NumerParametru

// Settings.
namespace NumerNastawy {
inline constexpr int TypSilnika = 0; // 1 turbo (boost pressure), 2 air-flow meter
inline constexpr int LiczbaCylindrow = 1;
inline constexpr int TypWtryskuBenzyny = 4;
inline constexpr int CisnienieDoladowania = 7;
inline constexpr int RodzajPaliwa = 8;
inline constexpr int TypWtryskiwacza = 9;
inline constexpr int CzujnikPoziomuGazu = 15; // the gas-level thresholds follow from it
inline constexpr int PoziomWpg4 = 16;
inline constexpr int PoziomWpg3 = 17;
inline constexpr int PoziomWpg2 = 18;
inline constexpr int PoziomWpg1 = 19;
inline constexpr int WzmocnienieMaf = 21;
inline constexpr int PrzesuniecieMaf = 22;
inline constexpr int NakladaniePaliw = 23;
inline constexpr int ZasOtwarciaZamknieciaWb = 24; // "zas otw. - zam wb"
inline constexpr int BlokadaDotryskow = 29;
inline constexpr int ProgPodgrzewania = 35;
inline constexpr int ObrotyPrzelaczenia = 36;
inline constexpr int PodgrzewanieWtryskiwaczy = 37;
inline constexpr int MinimalneObrotyGazu = 44;
// What the idle calibration stores.
inline constexpr int TemperaturaGazuKalibracji = 48;
inline constexpr int CisnienieGazuKalibracji = 49;
inline constexpr int TemperaturaReduktoraKalibracji = 50;
inline constexpr int CisnienieKolektoraKalibracji = 51;
inline constexpr int CzasBenzynyBieguJalowegoL = 52; // 2000 x the petrol idle time, low byte
inline constexpr int CzasBenzynyBieguJalowegoH = 53;
inline constexpr int MnoznikBieguJalowego = 54;
inline constexpr int MnoznikKalibracji = 55;
inline constexpr int KorektaBieguJalowego = 56;
// A function of newer firmware: 0 off, 1 on with its time and temperature.
inline constexpr int Funkcja57 = 57;
inline constexpr int CzasFunkcji57 = 58;
inline constexpr int TemperaturaFunkcji57 = 59;
inline constexpr int EtapyKalibracji = 61;    // bit n: calibration stage n finished
inline constexpr int AlgorytmSterowania = 63; // 0 Standard, 1 PRO
// The multiplier curve: point 0's multiplier (the calibrated one) and the end
// point's, the main multiplier.
inline constexpr int MnoznikPoczatkowy = 65;
inline constexpr int MnoznikGlowny = 95;
// The corrections of cylinder `cylinder` (1..8): in percent, and in time.
constexpr int KorektaWtryskiwacza(int cylinder) {
    return 95 + cylinder;
}
constexpr int KorektaCzasuWtryskiwacza(int cylinder) {
    return 103 + cylinder;
}
inline constexpr int SzybkieWylaczenie = 113;
// Bit 0: gas injectors switched off for good; bit 1: time corrections per
// injector; bit 3: the PRO idle multiplier on the map chart.
inline constexpr int DodatkoweFlagiFunkcji = 118;
inline constexpr int FlagiFunkcji = 119; // bit 0: rail pressure offered
// The service: its interval, and its time in two bytes.
inline constexpr int Przeglad = 120;
inline constexpr int CzasPrzegladuL = 121;
inline constexpr int CzasPrzegladuH = 122;
inline constexpr int TrybPrzelaczania = 125; // of the gas injectors: 0 one by one, 1 banks, 2 all
inline constexpr int ZubozenieMieszanki = 176;
inline constexpr int SzybkiStart = 177;
inline constexpr int TemperaturaSzybkiegoStartu = 178;
inline constexpr int TrwaleWylaczenieWtryskiwaczy = 179; // bit n - 1: gas injector n
inline constexpr int EmulatorCisnieniaListwy = 182;
inline constexpr int Adaptacja = 184;
inline constexpr int SkalaCzujnikaMin = 190;
inline constexpr int SkalaCzujnikaMax = 191;
} // namespace NumerNastawy
