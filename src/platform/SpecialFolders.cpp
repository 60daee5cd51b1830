/*
 * Finds the user's documents folder and the program's read-only data folders by checking the
 * folder beside the executable first, then the install share path relative to it.
 */
#include "SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef DORNALT_SHARE_FROM_BIN
#define DORNALT_SHARE_FROM_BIN "../share/dornalt-system"
#endif

namespace platform {

QString documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString programFolder(const QString& name, const QString& executableFolder) {
    const QDir bin(executableFolder.isEmpty() ? QCoreApplication::applicationDirPath() : executableFolder);
    const QString beside = bin.filePath(name);
    if (QFileInfo(beside).isDir()) return beside;
    // cleanPath folds the "bin/../share" step, so executableFolder "/usr/bin" with name "Docs"
    // gives "/usr/share/dornalt-system/Docs".
    const QString installed =
        QDir::cleanPath(bin.filePath(QStringLiteral(DORNALT_SHARE_FROM_BIN) + QLatin1Char('/') + name));
    if (QFileInfo(installed).isDir()) return installed;
    return beside;
}

} // namespace platform
