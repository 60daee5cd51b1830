#pragma once
// Small services the main window creates once: documents folder, machine code
// and the program's own version strings.
#include <QString>

class TFolderySpecjalne {
public:
    // The user's documents folder; not created when missing; empty when unknown.
    QString MojeDokumenty() const;
};

class TMachineGUID {
public:
    // The machine identifier without hyphens; empty when it cannot be read.
    QString Pobierz() const;
    // Same rule over a given identifier file; used by tests.
    static QString PobierzZPliku(const QString& sciezka);
};

class TVersionInfo {
public:
    // A version string by name ("FileVersion", ...); the empty string for a file
    // name (only the running program carries version strings) or an unknown name.
    QString PobierzWartosc(const QString& plik, const QString& klucz) const;
    QString PobierzWersjePliku() const { return PobierzWartosc({}, QStringLiteral("FileVersion")); }
};
