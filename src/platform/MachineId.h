#pragma once
#include <QString>

namespace platform {

// The machine identifier as the system keeps it (/etc/machine-id, or the D-Bus
// copy when that is absent): 32 hexadecimal characters. Empty when unreadable.
QString machineId();
// The same, read from one given file; used by tests.
QString machineIdFromFile(const QString& path);

} // namespace platform
