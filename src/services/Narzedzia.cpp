/*
 * Forwards to platform helpers for the documents folder, the machine identifier and the running
 * program's version strings.
 */
#include "Narzedzia.h"

#include "MachineId.h"
#include "SpecialFolders.h"
#include "VersionInfo.h"

QString TFolderySpecjalne::MojeDokumenty() const {
    return platform::documentsFolder();
}

QString TMachineGUID::Pobierz() const {
    return platform::machineId().remove(u'-');
}

QString TMachineGUID::PobierzZPliku(const QString& sciezka) {
    return platform::machineIdFromFile(sciezka).remove(u'-');
}

QString TVersionInfo::PobierzWartosc(const QString& plik, const QString& klucz) const {
    // Any named file gives the empty string; only the running program's own values are looked up.
    if (!plik.isEmpty()) return {};
    return platform::versionValue(klucz);
}
