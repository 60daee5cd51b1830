#pragma once
// The main window's state that its pages read or set: the product's name and
// data folder, the working modes of the link, the options the pages follow and
// the sizes the last relayout chose.
#include <QString>

struct TStanOkna {
    QString TytulProduktu;
    QString FolderDanych;

    // --- Options the pages follow ---
    int KmNaGodzine = 50;
    bool PokazLambda = true;
    bool ObslugaAfr = false;
    int ZrodloAfr = 1;

    // --- Modes ---
    bool OknoPokazane = false;
    bool TrybOdczytuZPliku = false;
    bool TrybLaczenia = false;
    bool TrybFirmware = false;
    bool ZapisAutaDozwolony = false;
    bool UploadFirmwareOczekuje = false;
    bool UploadFirmwareRozpoczety = false;
    bool AktualizacjaWtryskiwaczy = false;
    int PoziomCentralki = -100, DiodaCentralki = -100; // what the switch picture shows

    // --- Layout results ---
    int RozmiarCzcionkiPB = 9;
    int WysokoscWierszaPB = 20;
    int RozmiarCzcionkiNastaw = 9;
    int SzerokoscNazwNastaw = 100;
};
