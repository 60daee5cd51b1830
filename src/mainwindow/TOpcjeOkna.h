#pragma once
// The program options as the main window holds them between reading and
// writing them: language, working mode, the closing question, the error
// sound, the connection, the adapter warnings, the page hot keys and the
// folders of the files the program saves.
#include "Rekordy.h"

#include <QString>

struct TOpcjeOkna {
    int JezykProgramu = 2;
    int TrybProgramu = 1;
    bool PotwierdzZamkniecie = true;
    bool Opcja5 = true;
    bool DzwiekBledow = false;
    TParametryPolaczenia ParametryPolaczenia{1, true, QString(), false};
    bool UwagaFtdi = true;
    bool UwagaFtdiZawsze = false;
    // Key codes of the page hot keys (functions 1..6); 0: none.
    int SkrotInformacjeAuta = 0, SkrotTrybZaawansowany = 0, SkrotKalibracja = 0, SkrotOscyloskop = 0,
        SkrotMapa = 0, SkrotBledy = 0;
    TSciezkiZapisu SciezkiZapisu;
    QString FolderInnych; // "14"; the other two folders are SciezkiZapisu
};
