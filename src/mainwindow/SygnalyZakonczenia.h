#pragma once
// The signals that end a session from outside: SIGTERM (logout, kill, a service
// stop), SIGHUP (the terminal or the session went) and SIGINT (Ctrl+C). Left to
// their default action they ended the process on the spot, with the options of
// the session unwritten and the port not closed in order. Their handler only
// writes a byte into a pipe, the one thing a handler may safely do; the pipe's
// other end wakes the event loop, which calls the given function there. A
// signal the program was started with ignored (SIGHUP under nohup, SIGINT for a
// job a shell put in the background) keeps being ignored.
#include <QObject>
#include <functional>

class QSocketNotifier;

class TSygnalyZakonczenia : public QObject {
public:
    // Installs the handlers; one object at a time. The function is called in the
    // event loop with the signal's number, once for each signal that arrived.
    explicit TSygnalyZakonczenia(std::function<void(int sygnal)> obsluga, QObject* rodzic = nullptr);
    // Puts back the actions the signals had before.
    ~TSygnalyZakonczenia() override;
    TSygnalyZakonczenia(const TSygnalyZakonczenia&) = delete;
    TSygnalyZakonczenia& operator=(const TSygnalyZakonczenia&) = delete;
    // False when the pipe could not be made: the signals keep their actions.
    bool Zainstalowane() const { return Notyfikator_ != nullptr; }

private:
    void Odbierz();

    std::function<void(int)> Obsluga_;
    int Potok_[2] = {-1, -1};
    QSocketNotifier* Notyfikator_ = nullptr;
};
