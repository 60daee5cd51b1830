#pragma once
// Runs the event loop until a condition holds or the time runs out; true when
// it held. Every test that waits for the event loop waits through this. The
// limit only matters when the condition never comes: it is generous, since a
// loaded machine (a parallel test run beside a build) stalls a test for seconds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

inline bool CzekajAz(const std::function<bool()>& warunek, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!warunek()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}
