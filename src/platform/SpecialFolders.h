#pragma once
#include <QString>

namespace platform {

// The user's documents folder as the desktop reports it; not created when
// missing. Empty when the desktop reports nothing.
QString documentsFolder();

// A folder of the program's own files, such as "Firmware" or "Docs", only ever
// read: the one beside the executable when it exists; else, for an installed
// program, the one in its share folder (<prefix>/share/dornalt-system, found
// from the executable's folder <prefix>/bin) when that exists; else the one
// beside the executable. `executableFolder` defaults to the running program's.
QString programFolder(const QString& name, const QString& executableFolder = QString());

} // namespace platform
