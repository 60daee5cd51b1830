// Test entry for headless tests: a QCoreApplication exists for timers and signals.
#include "KoniecBezWatkow.h"
#include "ProcessStart.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SprawdzajWatkiNaKoniec();
    // The process the tests run in is set up as the program's own.
    platform::prepareProcessForWrites();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int wynik = RUN_ALL_TESTS();
    ZakonczPuleWatkow();
    return wynik;
}
