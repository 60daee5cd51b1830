#pragma once
// Tells when the machine is about to sleep and when it has woken, from
// logind's PrepareForSleep signal on the system bus. Without a system bus
// (containers, CI) it stays silent and reports itself inactive.
#include <QObject>
#include <QString>
#include <functional>

class PowerMonitor : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(bool suspending)>;

    // Connects to the system bus; pass a bus name to watch another bus
    // (tests use a private session bus).
    explicit PowerMonitor(Handler handler, QObject* parent = nullptr);
    PowerMonitor(Handler handler, const QString& busAddress, QObject* parent = nullptr);

    bool isActive() const { return active; }

private slots:
    void onPrepareForSleep(bool start);

private:
    void connectTo(const class QDBusConnection& bus);
    Handler handler;
    bool active = false;
};
