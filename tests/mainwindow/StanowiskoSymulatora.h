#pragma once
// A workstation whose remembered port, COM9, is the simulator's pseudo-terminal
// and whose automatic search is off: a window started with `Parametry` connects
// to the simulator as it would to a controller it identified before.
#include "PtyTransport.h"
#include "Symulator.h"
#include "TFrmGui.h"
#include "TOpcjeProgramuRejestr.h"

#include <QTemporaryDir>
#include <string>

struct StanowiskoSymulatora {
    symulator::Symulator Sim{symulator::KonfiguracjaSymulatora{}};
    QTemporaryDir Katalog;
    std::string Link = Katalog.filePath(QStringLiteral("ctl")).toStdString();
    symulator::PtyTransport Pty{Sim, Link};
    TParametryStartu Parametry;

    // Starts the simulator's line and writes the options; false when either fails.
    [[nodiscard]] bool Przygotuj(TPytajacy* pytajacy) {
        if (!Pty.start()) return false;
        qputenv("DORNALT_PORTS", QByteArray("9=") + QByteArray::fromStdString(Link));
        Parametry.FolderKonfiguracji = Katalog.filePath(QStringLiteral("config"));
        Parametry.FolderDokumentow = Katalog.filePath(QStringLiteral("docs"));
        Parametry.Pytajacy = pytajacy;
        TOpcjeProgramuRejestr r(Parametry.FolderKonfiguracji);
        if (!r.OtworzKlucz(QStringLiteral("Software\\Dornalt\\Dornalt System"))) return false;
        r.ZapiszInt(QStringLiteral("16"), 9);
        r.ZapiszBool(QStringLiteral("15"), false);
        return true;
    }
};
