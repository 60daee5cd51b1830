#pragma once
#include <QString>

namespace platform {

// The program's version as the build compiled it in (the CMake project version).
QString programVersion();
// Version strings by name, as a Windows version resource would give them:
// "FileVersion" and "ProductVersion" carry programVersion(), "ProductName" the
// product title; any other name gives the empty string.
QString versionValue(const QString& key);

} // namespace platform
