// Suspend and resume through logind's signal, on a private bus of the test's own.
#include "CzekajAz.h"
#include "PowerMonitor.h"
#include "TSterownik.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Starts a dbus-daemon of the test's own; adres stays empty when the program is not found or gives
// no output within three seconds, and the test then skips.
struct PrywatnaMagistrala {
    QProcess demon;
    QString adres;
    PrywatnaMagistrala() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty()) return;
        demon.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                              QStringLiteral("--print-address")});
        if (!demon.waitForStarted(3000) || !demon.waitForReadyRead(3000)) return;
        // With --print-address the daemon's first output line is its bus address.
        adres = QString::fromUtf8(demon.readLine()).trimmed();
    }
    ~PrywatnaMagistrala() {
        demon.kill();
        demon.waitForFinished(3000);
    }
};

void Wyslij(const QString& adres, bool usypianie) {
    // The signal goes out on a separate connection, so the monitor receives it as it would from
    // logind; the bool argument is true before sleep and false after resume.
    QDBusConnection nadawca = QDBusConnection::connectToBus(adres, QStringLiteral("nadawca"));
    QDBusMessage m = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                QStringLiteral("org.freedesktop.login1.Manager"),
                                                QStringLiteral("PrepareForSleep"));
    m << usypianie;
    nadawca.send(m);
}

TEST(PowerMonitor, WithoutABusItIsInactive) {
    // No bus lives at this path, so the connection fails and the callback is never reached.
    PowerMonitor m([](bool) {}, QStringLiteral("unix:path=/nonexistent/bus"));
    EXPECT_FALSE(m.isActive());
}

TEST(PowerMonitor, SuspendAndResumeReachTheController) {
    PrywatnaMagistrala bus;
    if (bus.adres.isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
    TSterownik s;
    std::vector<TZdarzenie> zdarzenia;
    s.UstawObslugeZdarzen([&](TZdarzenie k, const TDaneZdarzenia&) { zdarzenia.push_back(k); });
    // No-op wait functions keep the controller from blocking the test.
    s.UstawFunkcjeCzekania([](int) {}, [] {});
    int opoznienie = -1;
    // Records the requested delay but never runs its callback.
    s.UstawOpoznienie([&](int ms, std::function<void()>) { opoznienie = ms; });
    PowerMonitor m([&](bool usypianie) { s.ObsluzKomunikatZasilania(usypianie); }, bus.adres);
    ASSERT_TRUE(m.isActive());
    Wyslij(bus.adres, true);
    // Delivery is asynchronous; the count must reach exactly one, so a duplicated signal would
    // fail the check.
    ASSERT_TRUE(CzekajAz(
        [&] { return std::count(zdarzenia.begin(), zdarzenia.end(), TZdarzenie::UsypianieKomputera) == 1; }));
    Wyslij(bus.adres, false);
    ASSERT_TRUE(CzekajAz([&] {
        return std::count(zdarzenia.begin(), zdarzenia.end(), TZdarzenie::WybudzenieKomputera) == 1;
    }));
    EXPECT_EQ(opoznienie, 100);
}

} // namespace
