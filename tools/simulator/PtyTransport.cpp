#include "PtyTransport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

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

bool PtyTransport::reopenPair() {
    // The old master stays open until the link points at the new pair, so the new pair
    // cannot be given the old one's terminal number.
    const int old = std::exchange(Master, -1);
    closeMaster();
    const bool opened = openPair();
    if (old >= 0) ::close(old);
    return opened;
}

void PtyTransport::closeMaster() {
    if (Master >= 0) ::close(Master);
    Master = -1;
    Inbound.clear();
    Outbound.clear();
    InboundFree = OutboundFree = BusyUntil = Clock::time_point{};
    Partial = false;
}

void PtyTransport::setLineSpeed(int baud, int latencyMs) {
    std::lock_guard lk(Lock);
    Baud = std::max(0, baud);
    Latency = std::chrono::milliseconds(std::max(0, latencyMs));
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
    removeLink();
}

void PtyTransport::removeLink() {
    if (Link.empty()) return;
    char target[256] = {};
    const ssize_t n = ::readlink(Link.c_str(), target, sizeof target - 1);
    if (n > 0 && Slave == std::string(target, static_cast<std::size_t>(n))) ::unlink(Link.c_str());
}

void PtyTransport::hangUpLine() {
    // The link goes with the line, as an unplugged adapter's device does: the kernel
    // hands a freed terminal number to the next pair opened on this machine, and a
    // program still retrying through a link to it would reach somebody else's line.
    removeLink();
    closeMaster();
    HungUp = true;
}

void PtyTransport::hangUp() {
    std::unique_lock lk(Lock);
    if (!Running) {
        hangUpLine();
        return;
    }
    Requested = Command::HangUp;
    CommandDone.wait(lk, [this] { return Requested == Command::None || !Running; });
}

bool PtyTransport::restart() {
    std::unique_lock lk(Lock);
    if (!Running) return reopenPair();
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

PtyTransport::Exchange PtyTransport::exchange() const {
    std::lock_guard lk(Lock);
    Exchange e;
    int waiting = 0;
    if (Master >= 0 && ::ioctl(Master, FIONREAD, &waiting) != 0) waiting = 0;
    e.requestOnTheWay = waiting > 0 || !Inbound.empty();
    e.answerOnTheWay = std::any_of(Outbound.begin(), Outbound.end(),
                                   [](const OnTheLine& b) { return !b.hangUp && !b.delayed; });
    e.answered = LastAnswered;
    e.lineOpen = Master >= 0;
    e.requestTaken = LastTaken;
    e.answerWritten = LastWritten;
    return e;
}

void PtyTransport::holdOff(std::chrono::milliseconds d) {
    std::lock_guard lk(Lock);
    HeldUntil = Clock::now() + d;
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

PtyTransport::Clock::time_point PtyTransport::afterBytes(Clock::time_point start, std::size_t n) const {
    if (Baud <= 0) return start;
    // From the start of the run, not byte by byte: the schedule never drifts.
    return start + std::chrono::nanoseconds(static_cast<long long>(n) * 11'000'000'000LL / Baud);
}

void PtyTransport::receive(const std::uint8_t* bytes, std::size_t n, Clock::time_point now) {
    // The program's UART sends one byte after another: a request written while the
    // line still carries the previous one waits for it.
    const Clock::time_point start = std::max(now + Latency, InboundFree);
    for (std::size_t i = 0; i < n; ++i)
        Inbound.push_back({afterBytes(start, i + 1), bytes[i], false, false, now});
    InboundFree = afterBytes(start, n);
}

void PtyTransport::deliverDue(Clock::time_point now) {
    while (!Inbound.empty() && Inbound.front().due <= now) {
        const OnTheLine b = Inbound.front();
        Inbound.pop_front();
        LastInbound = b.due;
        Partial = true;
        // A frame that began while the controller was deaf is lost to its end.
        if (b.due < DeafUntil || Unheard.CzyNiepelnaRamka()) {
            dropDeaf(b);
            continue;
        }
        // Byte by byte, so an answer starts when the request's last byte has arrived.
        const long framesTaken = Sim.LiczbaRamek();
        const int pages = Sim.OstatniaStronaFirmware().first;
        std::vector<Wyjscie> answers = Sim.Obsluz(std::span<const std::uint8_t>(&b.byte, 1));
        if (Sim.LiczbaRamek() != framesTaken) {
            LastTaken = now;
            LastAnswered = std::any_of(answers.begin(), answers.end(),
                                       [](const Wyjscie& w) { return !w.Bajty.empty(); });
        }
        const auto [pagesNow, page] = Sim.OstatniaStronaFirmware();
        // One frame at a time: a frame completed while a page is being written is taken
        // when the write ends, and its own time counts from then.
        const Clock::time_point taken = std::max(b.due, BusyUntil);
        std::optional<Clock::time_point> answered;
        for (Wyjscie& w : answers) {
            const Clock::time_point end = send(w, taken);
            if (!w.Bajty.empty() && !answered) answered = end;
            if (w.ZapisMs > 0) BusyUntil = std::max(BusyUntil, taken + std::chrono::milliseconds(w.ZapisMs));
        }
        if (pagesNow != pages) Pages.push_back({page, b.read, true, answered});
    }
    if (Partial && Inbound.empty() && now - LastInbound > QuietGap) {
        Sim.Przerwa();
        Unheard.Przerwa();
        Partial = false;
    }
}

PtyTransport::Clock::time_point PtyTransport::send(Wyjscie& answer, Clock::time_point at) {
    // One transmitter: an answer (or a delayed one) waits until the line is free.
    const Clock::time_point start =
        std::max(at + std::chrono::milliseconds(answer.OpoznienieMs), OutboundFree);
    if (answer.Gluchy) DeafUntil = std::max(DeafUntil, start);
    const std::size_t n = answer.Bajty.size();
    // An answer split on the line: the bytes after the first keep their schedule, moved
    // on by the gap.
    const auto gap = std::chrono::milliseconds(answer.RozdzielenieMs);
    for (std::size_t i = 0; i < n; ++i)
        Outbound.push_back({afterBytes(start, i + 1) + (i > 0 ? gap : Clock::duration::zero()) + Latency,
                            answer.Bajty[i], false, answer.OpoznienieMs > 0});
    OutboundFree = afterBytes(start, n) + (n > 1 ? gap : Clock::duration::zero());
    if (answer.Rozlacz) Outbound.push_back({OutboundFree + Latency, 0, true});
    return OutboundFree + Latency;
}

void PtyTransport::dropDeaf(const OnTheLine& b) {
    for (const Ramka& r : Unheard.Dodaj(std::span<const std::uint8_t>(&b.byte, 1)))
        if (r.Klucz() == 0x04FF && !r.Dane.empty()) Pages.push_back({r.Dane[0], b.read, false, {}});
}

std::vector<PtyTransport::FirmwarePage> PtyTransport::firmwarePages() const {
    std::lock_guard lk(Lock);
    return Pages;
}

bool PtyTransport::writeDue(Clock::time_point now) {
    std::vector<std::uint8_t> bytes;
    bool hangUp = false;
    while (!Outbound.empty() && Outbound.front().due <= now) {
        const OnTheLine b = Outbound.front();
        Outbound.pop_front();
        if (b.hangUp) {
            hangUp = true;
            break;
        }
        bytes.push_back(b.byte);
    }
    if (!bytes.empty()) {
        writeAll(bytes);
        LastWritten = Clock::now();
    }
    if (!hangUp) return true;
    hangUpLine();
    return false;
}

void PtyTransport::run() {
    std::vector<std::uint8_t> buffer(4096);
    while (Running) {
        int fd;
        auto wait = std::chrono::nanoseconds(std::chrono::milliseconds(20));
        {
            std::unique_lock lk(Lock);
            if (const auto held = HeldUntil - Clock::now(); held > Clock::duration::zero()) {
                lk.unlock();
                std::this_thread::sleep_for(std::min<Clock::duration>(held, std::chrono::milliseconds(5)));
                continue;
            }
            if (Requested != Command::None) {
                if (Requested == Command::HangUp)
                    hangUpLine();
                else
                    CommandResult = reopenPair();
                Requested = Command::None;
                CommandDone.notify_all();
            }
            const auto now = Clock::now();
            deliverDue(now);
            writeDue(now);
            auto next = Clock::time_point::max();
            if (!Inbound.empty()) next = Inbound.front().due;
            if (!Outbound.empty()) next = std::min(next, Outbound.front().due);
            if (next != Clock::time_point::max())
                wait = std::clamp<std::chrono::nanoseconds>(next - now, {}, wait);
            fd = Master;
        }
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        const timespec ts{0, static_cast<long>(wait.count())};
        const int ready = ::ppoll(&p, 1, &ts, nullptr);
        if (ready <= 0 || !(p.revents & POLLIN)) {
            // POLLHUP alone: no process holds the slave open yet.
            if (ready > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        std::lock_guard lk(Lock);
        if (Master != fd) continue;
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0) continue;
        const auto now = Clock::now();
        receive(buffer.data(), static_cast<std::size_t>(n), now);
        // Without pacing the answer goes out at once, as the bytes came.
        deliverDue(now);
        writeDue(now);
    }
}

} // namespace symulator
