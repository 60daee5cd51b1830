#include "SygnalyZakonczenia.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> Sygnaly = {SIGTERM, SIGHUP, SIGINT};

volatile sig_atomic_t DeskryptorZapisu = -1;
std::array<struct sigaction, Sygnaly.size()> Poprzednie{};
// The signals given the handler: not those the program was started with ignored.
std::array<bool, Sygnaly.size()> Zastapione{};

extern "C" void ZapiszSygnal(int sygnal) {
    const int blad = errno;
    const int fd = DeskryptorZapisu;
    if (fd >= 0) {
        const unsigned char bajt = static_cast<unsigned char>(sygnal);
        // A full pipe already holds a wake-up; nothing is lost by dropping this one.
        [[maybe_unused]] const ssize_t n = ::write(fd, &bajt, 1);
    }
    errno = blad;
}

} // namespace

TSygnalyZakonczenia::TSygnalyZakonczenia(std::function<void(int)> obsluga, QObject* rodzic)
    : QObject(rodzic), Obsluga_(std::move(obsluga)) {
    if (DeskryptorZapisu >= 0) return; // another object holds the signals
    if (::pipe2(Potok_, O_CLOEXEC | O_NONBLOCK) != 0) {
        Potok_[0] = Potok_[1] = -1;
        return;
    }
    Notyfikator_ = new QSocketNotifier(Potok_[0], QSocketNotifier::Read, this);
    connect(Notyfikator_, &QSocketNotifier::activated, this, [this] { Odbierz(); });
    DeskryptorZapisu = Potok_[1];
    struct sigaction akcja {};
    akcja.sa_handler = ZapiszSygnal;
    sigemptyset(&akcja.sa_mask);
    akcja.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Sygnaly.size(); ++i) {
        // A signal ignored from the start stays ignored: a program started with
        // nohup outlives its terminal, and one started in the background by a
        // shell is not ended by the Ctrl+C meant for the shell.
        Zastapione[i] = ::sigaction(Sygnaly[i], nullptr, &Poprzednie[i]) == 0 &&
                        Poprzednie[i].sa_handler != SIG_IGN;
        if (Zastapione[i]) ::sigaction(Sygnaly[i], &akcja, nullptr);
    }
}

TSygnalyZakonczenia::~TSygnalyZakonczenia() {
    if (!Notyfikator_) return;
    for (std::size_t i = 0; i < Sygnaly.size(); ++i)
        if (Zastapione[i]) ::sigaction(Sygnaly[i], &Poprzednie[i], nullptr);
    DeskryptorZapisu = -1;
    delete Notyfikator_;
    ::close(Potok_[0]);
    ::close(Potok_[1]);
}

void TSygnalyZakonczenia::Odbierz() {
    unsigned char bajty[16];
    for (;;) {
        const ssize_t n = ::read(Potok_[0], bajty, sizeof bajty);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i)
            if (Obsluga_) Obsluga_(bajty[i]);
    }
}
