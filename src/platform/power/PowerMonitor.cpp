/*
 * Subscribes to logind's PrepareForSleep signal on a chosen bus and passes each signal's flag to
 * the handler: true before sleep, false after waking. Whether the subscription succeeded becomes
 * the active flag, so a disconnected bus leaves the monitor inactive and silent.
 */
#include "PowerMonitor.h"

#include <QDBusConnection>

namespace {
const char* const kPath = "/org/freedesktop/login1";
const char* const kInterface = "org.freedesktop.login1.Manager";
} // namespace

PowerMonitor::PowerMonitor(Handler h, QObject* parent) : QObject(parent), handler(std::move(h)) {
    connectTo(QDBusConnection::systemBus());
}

PowerMonitor::PowerMonitor(Handler h, const QString& busAddress, QObject* parent)
    : QObject(parent), handler(std::move(h)) {
    // The connection name includes the address, so each address gets its own named connection, and
    // Qt reuses that connection for further monitors on the same address.
    connectTo(
        QDBusConnection::connectToBus(busAddress, QStringLiteral("dornalt-power-monitor ") + busAddress));
}

void PowerMonitor::connectTo(const QDBusConnection& bus) {
    if (!bus.isConnected()) return;
    // The sender is not pinned to logind's unique name, so a test bus can emit it too.
    active =
        QDBusConnection(bus).connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                     QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
}

void PowerMonitor::onPrepareForSleep(bool start) {
    if (handler) handler(start);
}
