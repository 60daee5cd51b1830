#include "PtyTransport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace symulator {

namespace {

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

PtyTransport::PtyTransport(Symulator& symulator, std::string link) : Sim(symulator), Link(std::move(link)) {}

PtyTransport::~PtyTransport() {
    stop();
}

bool PtyTransport::openPair() {
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        Error = ErrnoText("openpty");
        return false;
    }
    termios t{};
    if (tcgetattr(slave, &t) == 0) {
        cfmakeraw(&t);
        cfsetspeed(&t, B19200);
        t.c_cflag |= PARENB | PARODD | CS8 | CLOCAL | CREAD;
        t.c_cflag &= ~CSTOPB;
        tcsetattr(slave, TCSANOW, &t);
    }
    if (tcgetattr(master, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(master, TCSANOW, &t);
    }
    // The slave is not kept open here: the program sets exclusive mode on its own open,
    // and that mode lasts while any descriptor stays open, which would refuse its
    // next connection.
    ::close(slave);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);

    if (!Link.empty()) {
        // Replace the link in one step, so a program opening it never finds it missing.
        const std::string tmp = Link + ".new";
        ::unlink(tmp.c_str());
        if (::symlink(name, tmp.c_str()) != 0 || ::rename(tmp.c_str(), Link.c_str()) != 0) {
            Error = ErrnoText("symlink");
            ::unlink(tmp.c_str());
            ::close(master);
            return false;
        }
    }
    Master = master;
    Slave = name;
    HungUp = false;
    Error.clear();
    return true;
}

void PtyTransport::closeMaster() {
    if (Master >= 0) ::close(Master);
    Master = -1;
    Queue.clear();
}

bool PtyTransport::start() {
    std::unique_lock lk(Lock);
    if (Running) return true;
    if (Master < 0 && !openPair()) return false;
    Running = true;
    Worker = std::thread([this] { run(); });
    return true;
}

void PtyTransport::stop() {
    if (Running) {
        Running = false;
        CommandDone.notify_all();
        if (Worker.joinable()) Worker.join();
    }
    std::lock_guard lk(Lock);
    closeMaster();
    if (!Link.empty()) {
        char target[256] = {};
        const ssize_t n = ::readlink(Link.c_str(), target, sizeof target - 1);
        if (n > 0 && Slave == std::string(target, static_cast<std::size_t>(n))) ::unlink(Link.c_str());
    }
}

void PtyTransport::hangUp() {
    std::unique_lock lk(Lock);
    if (!Running) {
        closeMaster();
        HungUp = true;
        return;
    }
    Requested = Command::HangUp;
    CommandDone.wait(lk, [this] { return Requested == Command::None || !Running; });
}

bool PtyTransport::restart() {
    std::unique_lock lk(Lock);
    if (!Running) {
        closeMaster();
        return openPair();
    }
    Requested = Command::Restart;
    CommandDone.wait(lk, [this] { return Requested == Command::None || !Running; });
    return CommandResult;
}

std::string PtyTransport::slavePath() const {
    std::lock_guard lk(Lock);
    return Slave;
}

bool PtyTransport::isOpen() const {
    std::lock_guard lk(Lock);
    return Master >= 0;
}

std::string PtyTransport::errorText() const {
    std::lock_guard lk(Lock);
    return Error;
}

void PtyTransport::writeAll(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    int stalls = 0;
    while (done < bytes.size() && Master >= 0) {
        const ssize_t n = ::write(Master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            stalls = 0;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nobody reads the slave (the program is not connected) or its queue is full:
        // wait a little, then give the bytes up as a line with no listener would.
        if (n < 0 && errno != EAGAIN) return;
        if (++stalls > 50) return;
        pollfd p{Master, POLLOUT, 0};
        ::poll(&p, 1, 10);
    }
}

void PtyTransport::run() {
    using Clock = std::chrono::steady_clock;
    auto lastByte = Clock::now();
    bool partial = false;
    std::vector<std::uint8_t> buffer(4096);
    while (Running) {
        int fd;
        int timeout = 20;
        {
            std::lock_guard lk(Lock);
            if (Requested != Command::None) {
                if (Requested == Command::HangUp) {
                    closeMaster();
                    HungUp = true;
                } else {
                    closeMaster();
                    CommandResult = openPair();
                }
                Requested = Command::None;
                CommandDone.notify_all();
            }
            const auto now = Clock::now();
            while (!Queue.empty() && Queue.front().due <= now) {
                Pending p = std::move(Queue.front());
                Queue.erase(Queue.begin());
                writeAll(p.bytes);
                if (p.hangUp) {
                    closeMaster();
                    HungUp = true;
                }
            }
            if (!Queue.empty()) {
                const auto wait =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Queue.front().due - now);
                timeout = static_cast<int>(std::clamp<long long>(wait.count(), 0, 20));
            }
            fd = Master;
        }
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeout);
        const auto now = Clock::now();
        if (ready <= 0 || !(p.revents & POLLIN)) {
            // POLLHUP alone: no process holds the slave open yet.
            if (ready > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (partial && now - lastByte > QuietGap) {
                Sim.Przerwa();
                partial = false;
            }
            continue;
        }
        std::lock_guard lk(Lock);
        if (Master != fd) continue;
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0) continue;
        lastByte = now;
        partial = true;
        for (Wyjscie& w : Sim.Obsluz(std::span(buffer.data(), static_cast<std::size_t>(n)))) {
            if (w.OpoznienieMs > 0 || !Queue.empty()) {
                auto due = now + std::chrono::milliseconds(w.OpoznienieMs);
                if (!Queue.empty() && due < Queue.back().due) due = Queue.back().due;
                Queue.push_back({due, std::move(w.Bajty), w.Rozlacz});
                continue;
            }
            writeAll(w.Bajty);
            if (w.Rozlacz) {
                closeMaster();
                HungUp = true;
                break;
            }
        }
    }
}

} // namespace symulator
