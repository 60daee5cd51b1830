#include "MachineId.h"

#include <QFile>

namespace platform {

QString machineIdFromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // The file holds one short line; anything longer is not an identifier.
    const QByteArray line = f.read(256).trimmed();
    return QString::fromLatin1(line.left(line.indexOf('\n') < 0 ? line.size() : line.indexOf('\n')))
        .trimmed();
}

QString machineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        const QString id = machineIdFromFile(QString::fromLatin1(path));
        if (!id.isEmpty()) return id;
    }
    return {};
}

} // namespace platform
