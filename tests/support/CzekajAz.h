#pragma once
// Runs the event loop until a condition holds or the time runs out; true when
// it held. Every test that waits for the event loop waits through this.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

inline bool CzekajAz(const std::function<bool()>& warunek, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!warunek()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}
