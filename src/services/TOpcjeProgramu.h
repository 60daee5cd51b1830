#pragma once
// The program options: their registry value names, types and defaults, and
// one read of all of them (which creates every absent value with its default).
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

class TOpcjeProgramuRejestr;

// Key of the program options under the current user.
inline const QString KluczOpcjiProgramu = QStringLiteral("Software\\Dornalt\\Dornalt System");
// The data folder is this folder in the user's documents.
inline const QString NazwaFolderuDanych = QStringLiteral("Dornalt System");

enum class TTypOpcji { Int, Bool, Tekst };

struct TDefinicjaOpcji {
    QString Nazwa;
    TTypOpcji Typ;
    QVariant Domyslna; // for "12", "13", "14": replaced by the data folder
};

// Every option read at start, in reading order. The geometry values "7".."10"
// and the map-chart colours "20".."23" are never read with defaults and are not here.
const std::vector<TDefinicjaOpcji>& DefinicjeOpcji();

struct TOpcjeProgramu {
    int Jezyk = 2;                        // "0"
    int TrybProgramu = 1;                 // "1": 0 basic, 1 advanced
    bool PamietajRozmiar = false;         // "2"
    bool PamietajPolozenie = false;       // "3"
    bool PotwierdzZamkniecie = true;      // "4"
    bool Opcja5 = true;                   // "5": read, nothing uses it
    bool DzwiekBledow = false;            // "6"
    int PredkoscSerwisowa = 50;           // "11": km/h for the service countdown
    QString FolderUstawien;               // "12"
    QString FolderOscylogramow;           // "13"
    QString FolderInnych;                 // "14"
    bool Autowyszukiwanie = true;         // "15"
    int OstatniPort = 1;                  // "16": 1024 and above: FTDI adapter
    QString OstatniAdapter;               // "17"
    bool UwagaFtdi = true;                // "18"
    bool UwagaFtdiZawsze = false;         // "19"
    int UkladOscyloskopu = 1;             // "25"
    int LiniaZeraOscyloskopu = 1;         // "26"
    bool WskaznikiLambda = true;          // "27"
    QString ImieNazwisko, Email, Telefon; // "30", "31", "32"
    std::array<int, 7> KlawiszeSkrotu{};  // "H_KEY_0".."H_KEY_6"
};

// Reads every option; absent or mistyped values are written with their defaults.
TOpcjeProgramu WczytajOpcjeProgramu(TOpcjeProgramuRejestr& rejestr, const QString& folderDanych);
