#pragma once
// A workstation whose port COM9 is the simulator's pseudo-terminal. Prepared
// (Przygotuj), COM9 is also its remembered port and its automatic search is off:
// a window started with `Parametry` connects to the simulator as it would to a
// controller it identified before. With the line alone (UruchomLinie), a test
// window connects to COM9 when told to. The line stops and COM9 leaves the port
// list when the workstation goes.
#include "PtyTransport.h"
#include "Symulator.h"
#include "TFrmGui.h"
#include "TOpcjeProgramuRejestr.h"

#include <QTemporaryDir>
#include <string>

struct StanowiskoSymulatora {
    explicit StanowiskoSymulatora(const symulator::KonfiguracjaSymulatora& k = {}) : Sim(k) {}
    ~StanowiskoSymulatora() {
        Pty.stop();
        qunsetenv("DORNALT_PORTS");
    }
    StanowiskoSymulatora(const StanowiskoSymulatora&) = delete;
    StanowiskoSymulatora& operator=(const StanowiskoSymulatora&) = delete;

    symulator::Symulator Sim;
    QTemporaryDir Katalog;
    std::string Link = Katalog.filePath(QStringLiteral("ctl")).toStdString();
    symulator::PtyTransport Pty{Sim, Link};
    TParametryStartu Parametry;

    // Starts the simulator's line as COM9; false when it fails.
    [[nodiscard]] bool UruchomLinie() {
        if (!Pty.start()) return false;
        qputenv("DORNALT_PORTS", QByteArray("9=") + QByteArray::fromStdString(Link));
        return true;
    }
    // Starts the line and writes the options; false when either fails.
    [[nodiscard]] bool Przygotuj(TPytajacy* pytajacy) {
        if (!UruchomLinie()) return false;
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
