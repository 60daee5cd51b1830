#pragma once
// The main window as the benchmarks measure it: shown at a laptop's size on the
// offscreen platform, with its own options folder, no start-up action and no
// pauses of the controller object.
#include "TFrmGui.h"
#include "TSterownik.h"

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

struct OknoBenchmarku {
    QTemporaryDir Katalog;
    std::unique_ptr<TFrmGui> F;
    OknoBenchmarku() {
        TParametryStartu s;
        s.FolderKonfiguracji = Katalog.filePath(QStringLiteral("config"));
        s.FolderDokumentow = Katalog.filePath(QStringLiteral("docs"));
        F = std::make_unique<TFrmGui>(s);
        F->UstawFunkcjeCzekania([](int) {}, [] {});
        F->Sterownik()->UstawFunkcjeCzekania([](int) {}, [] {});
        F->StanOkna().OknoPokazane = true; // no start-up action
        F->resize(1366, 768);
        F->show();
        QApplication::processEvents();
    }
};
