// Test entry for widget tests (run with QT_QPA_PLATFORM=offscreen).
#include "KoniecBezWatkow.h"
#include "ProcessStart.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SprawdzajWatkiNaKoniec();
    // The process the tests run in is set up as the program's own.
    platform::prepareProcessForWrites();
    // Test discovery runs the executable at build time, where no display may exist.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int wynik = RUN_ALL_TESTS();
    ZakonczPuleWatkow();
    return wynik;
}
