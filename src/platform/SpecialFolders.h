#pragma once
#include <QString>

namespace platform {

// The user's documents folder as the desktop reports it; not created when
// missing. Empty when the desktop reports nothing.
QString documentsFolder();

} // namespace platform
