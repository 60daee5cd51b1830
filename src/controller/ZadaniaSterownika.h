#pragma once
// The controller requests by name. A request is a word in the controller
// object's table, numbered 3, 7, 11, ... 319 (four apart, in table order);
// `TSterownik::UstawFlage` marks it pending and the scheduler sends the pending
// ones in its own priority order. The numbers are plain integers because the
// paged requests (settings-information pages, freeze-frame pages, the three
// correction curves) are reached by arithmetic from their first page.
namespace Zadanie {
inline constexpr int Identyfikacja = 3; // new session number
inline constexpr int OdczytInformacjiNastaw1 = 7;
inline constexpr int OdczytInformacjiNastaw2 = 11;
inline constexpr int OdczytInformacjiNastaw3 = 15;
inline constexpr int OdczytInformacjiNastaw4 = 19;
inline constexpr int OdczytNastaw = 23;
inline constexpr int OdczytBledow = 27;
inline constexpr int OdczytInformacjiSamochodu = 31;
inline constexpr int OdczytHistoriiZmian = 35;
inline constexpr int OdczytMapyBenzyny = 39;
inline constexpr int OdczytMapyGazu = 43;
inline constexpr int OdczytMapyMnoznika = 47;
inline constexpr int OdczytKorektyObrotow = 51;
inline constexpr int ZapisJednejNastawy = 55;
inline constexpr int ZmianaTrybuPracy = 59;
inline constexpr int AktywneWtryskiwacze = 63;
inline constexpr int ZapisInformacjiSamochodu = 67;
inline constexpr int ZapisPrzegladu = 71;       // service interval, setting 120
inline constexpr int ZapisCzasuPrzegladuL = 75; // setting 121
inline constexpr int ZapisCzasuPrzegladuH = 79; // setting 122
inline constexpr int KasowanieBledow = 83;
inline constexpr int SygnalBuzera = 87;
inline constexpr int WejscieDoBootloadera = 91;
inline constexpr int WyjscieZBootloadera = 95;
inline constexpr int PrzywrocenieNastawDomyslnych = 99;
inline constexpr int ZapisPoziomuWpg4 = 103; // gas-level thresholds, addresses 0x10..0x13
inline constexpr int ZapisPoziomuWpg3 = 107;
inline constexpr int ZapisPoziomuWpg2 = 111;
inline constexpr int ZapisPoziomuWpg1 = 115;
inline constexpr int OdczytWspieranychPidow = 119;
inline constexpr int OdczytZaznaczonychPidow = 123;
inline constexpr int OdczytWartosciPidow = 127;
inline constexpr int ZapisWybranychPidow = 131;
inline constexpr int OdczytInformacjiObd = 135;
inline constexpr int OdczytBledowObdBiezacych = 139;
inline constexpr int OdczytBledowObdZarejestrowanych = 143;
inline constexpr int OdczytBledowObdStalych = 147;
inline constexpr int KasowanieBledowObd = 151;
inline constexpr int ResetObd = 155;
inline constexpr int StartKalibracji = 159; // start value 0 stops it
inline constexpr int EtapKalibracji = 163;
inline constexpr int ParametryKalibracji = 167;
inline constexpr int TestSzczelnosci = 171;
inline constexpr int OdczytNastawObd = 175;
inline constexpr int OdczytKorekty = 179; // the stored correction page
inline constexpr int KasowanieMapyWtryskowGaz = 183;
inline constexpr int KasowanieMapyWtryskowBenzyna = 187;
inline constexpr int ZmianaAlgorytmu = 191;
inline constexpr int KasowanieKorektyObrotow = 195;
inline constexpr int NowyMnoznik = 199;
inline constexpr int ZapisNastawGrupowo = 203;
inline constexpr int ZapisMapyBenzyny = 207;
inline constexpr int ZapisMapyGazu = 211;
inline constexpr int ZapisMnoznika2D = 215;
inline constexpr int ZapisKorektyObrotow = 219;
inline constexpr int ZapisKorekty = 223;              // the stored correction page
inline constexpr int ZapisKorektyCisnieniaGazu = 227; // page 0x90; 0x91 and 0x92 follow four apart
inline constexpr int ZapisKorektyTemperaturyReduktora = 231;
inline constexpr int ZapisKorektyTemperaturyGazu = 235;
inline constexpr int OdczytKorektObdBenzynaBank1 = 239;
inline constexpr int OdczytKorektObdGazBank1 = 243;
inline constexpr int OdczytKorektObdBenzynaBank2 = 247;
inline constexpr int OdczytKorektObdGazBank2 = 251;
inline constexpr int KasowanieMapyObdBenzyna = 255;
inline constexpr int KasowanieMapyObdGaz = 259;
inline constexpr int ZapisNastawObd = 263;
inline constexpr int KasowanieHistoriiZmian = 267;
inline constexpr int OdczytSesji = 271;            // a live-data poll with its own word
inline constexpr int OdczytRamkiZamrozonej1 = 275; // pages 1..8, four apart
inline constexpr int OdczytRamkiZamrozonej8 = 303;
inline constexpr int OdczytMapyDiesel = 307;
inline constexpr int ZapisMapyDiesel = 311;
inline constexpr int ZapisRekorduZmiany = 315;
inline constexpr int MnoznikKalibracji = 319;

// Freeze-frame page `strona` (0..7).
constexpr int OdczytRamkiZamrozonej(int strona) {
    return OdczytRamkiZamrozonej1 + 4 * strona;
}
// Settings-information page `strona` (0..3).
constexpr int OdczytInformacjiNastaw(int strona) {
    return OdczytInformacjiNastaw1 + 4 * strona;
}
} // namespace Zadanie
