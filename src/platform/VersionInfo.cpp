/*
 * Version strings come from the compile-time DORNALT_VERSION define; without it, both version keys
 * give an empty string.
 */
#include "VersionInfo.h"

#ifndef DORNALT_VERSION
#define DORNALT_VERSION ""
#endif

namespace platform {

QString programVersion() {
    return QStringLiteral(DORNALT_VERSION);
}

QString versionValue(const QString& key) {
    if (key == u"FileVersion" || key == u"ProductVersion") return programVersion();
    if (key == u"ProductName") return QStringLiteral("DORNALT System");
    return {};
}

} // namespace platform
