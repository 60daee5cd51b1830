// Test entry for headless tests: a QCoreApplication exists for timers and signals.
#include "KoniecBezWatkow.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SprawdzajWatkiNaKoniec();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int wynik = RUN_ALL_TESTS();
    ZakonczPuleWatkow();
    return wynik;
}
