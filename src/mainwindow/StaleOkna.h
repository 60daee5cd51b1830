#pragma once
// Named numbers of the window code: the live parameters, settings and OBD code
// kinds it reads by number, and the value names of the program options it
// reads and writes.
#include "NumeryNastaw.h"

// Kinds of the OBD trouble codes (also their caption in the additional texts).
namespace RodzajBleduObd {
inline constexpr int Biezacy = 47;
inline constexpr int Oczekujacy = 48;
inline constexpr int Trwaly = 49;
} // namespace RodzajBleduObd

// Value names of the program options.
namespace OpcjaProgramu {
inline constexpr char Jezyk[] = "0";
inline constexpr char TrybProgramu[] = "1";
inline constexpr char PamietajRozmiar[] = "2";
inline constexpr char PamietajPolozenie[] = "3";
inline constexpr char PotwierdzZamkniecie[] = "4";
inline constexpr char Opcja5[] = "5";
inline constexpr char DzwiekBledow[] = "6";
inline constexpr char OknoLewo[] = "7";
inline constexpr char OknoGora[] = "8";
inline constexpr char OknoSzerokosc[] = "9";
inline constexpr char OknoWysokosc[] = "10";
inline constexpr char PredkoscSerwisowa[] = "11";
inline constexpr char FolderUstawien[] = "12";
inline constexpr char FolderOscylogramow[] = "13";
inline constexpr char FolderInnych[] = "14";
inline constexpr char Autowyszukiwanie[] = "15";
inline constexpr char OstatniPort[] = "16";
inline constexpr char OstatniAdapter[] = "17";
inline constexpr char UwagaFtdi[] = "18";
inline constexpr char UwagaFtdiZawsze[] = "19";
inline constexpr char UkladOscyloskopu[] = "25";
inline constexpr char LiniaZeraOscyloskopu[] = "26";
inline constexpr char WskaznikiLambda[] = "27";
inline constexpr char ImieNazwisko[] = "30";
inline constexpr char Email[] = "31";
inline constexpr char Telefon[] = "32";
} // namespace OpcjaProgramu
