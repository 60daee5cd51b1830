#pragma once
// Puts a Symulator behind a pseudo-terminal, so the program opens the slave side as
// it would open a serial port. The exchange runs on a thread of its own.
#include "Symulator.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace symulator {

class PtyTransport {
public:
    using Clock = std::chrono::steady_clock;

    // Where the exchange in progress stands on the controller's side of the line, for a
    // test that meets a time-out of the program and asks whether the answer was on its
    // way, or had come already, when the program gave up.
    struct Exchange {
        bool requestOnTheWay = false; // request bytes the simulator has not taken yet
        bool answerOnTheWay = false;  // answer bytes not written yet (a delay fault's excepted)
        bool answered = false;        // the last request taken got an answer
        bool lineOpen = false;        // the line can carry a request at all (not hung up)
        Clock::time_point requestTaken{};
        Clock::time_point answerWritten{}; // when answer bytes were last written
    };
    Exchange exchange() const;

    // Every firmware page (04/FF) that reached the controller's side: when the program
    // wrote it (read from the line's far end), whether the controller heard it (a deaf
    // boot loader drops it) and when its first answer is whole at the program's end
    // (none for a dropped or lost answer). A test checks from these that no page was
    // written before the answer to the page before it could have been read.
    struct FirmwarePage {
        int page = -1;
        Clock::time_point written{};
        bool heard = true;
        std::optional<Clock::time_point> answered;
    };
    std::vector<FirmwarePage> firmwarePages() const;
    // Keeps the controller's side off the processor for a while, as a loaded machine may:
    // nothing is read, taken or written until the time has passed.
    void holdOff(std::chrono::milliseconds d);

    // link: when not empty, a symbolic link kept pointing at the current slave device.
    explicit PtyTransport(Symulator& symulator, std::string link = {});
    ~PtyTransport();
    PtyTransport(const PtyTransport&) = delete;
    PtyTransport& operator=(const PtyTransport&) = delete;

    // Paces the line like a real one, before start(): every byte takes 11 bits at
    // `baud` (start, eight data, parity, stop) in each direction, and `latencyMs`
    // more on its way (a USB adapter's latency timer). Baud 0 (the default) moves
    // bytes as fast as the pseudo-terminal does.
    void setLineSpeed(int baud, int latencyMs = 0);
    int lineBaud() const { return Baud; }

    // Opens the pair and starts serving. False with errorText() on failure.
    bool start();
    void stop();
    // Closes the master as a controller that lost power would: the program sees the line die
    // and, until restart(), finds no device behind the link.
    void hangUp();
    // Opens a new pair after a hang-up; the link, if any, points at the new slave.
    bool restart();

    std::string slavePath() const;
    std::string linkPath() const { return Link; }
    bool isOpen() const;
    bool isRunning() const { return Running; }
    // Set by a hang-up fault; the owner decides when to restart.
    bool hungUp() const { return HungUp; }
    std::string errorText() const;

    // The line counts as quiet after this long without a byte; a half frame is then dropped.
    static constexpr std::chrono::milliseconds QuietGap{200};

private:
    // One byte on its way, due when it has crossed the line; a hang-up travels as a
    // marker behind the last byte of its reply.
    struct OnTheLine {
        Clock::time_point due;
        std::uint8_t byte;
        bool hangUp;
        bool delayed = false;     // held back by a delay fault
        Clock::time_point read{}; // when the program's byte was read from the master
    };

    bool openPair();
    // A new pair in place of the current one; the link moves to it in one step.
    bool reopenPair();
    void closeMaster();
    // Removes the link while it still points at this transport's slave.
    void removeLink();
    // The line dies and its link with it, until restart().
    void hangUpLine();
    void run();
    void writeAll(const std::vector<std::uint8_t>& bytes);
    // The moment `n` bytes starting at `start` have crossed the line.
    Clock::time_point afterBytes(Clock::time_point start, std::size_t n) const;
    // Puts bytes read from the master on their way to the simulator.
    void receive(const std::uint8_t* bytes, std::size_t n, Clock::time_point now);
    // Hands the simulator every received byte that is due.
    void deliverDue(Clock::time_point now);
    // Puts the answer to a request taken at `at` on its way to the program; returns when
    // its last byte reaches the program.
    Clock::time_point send(Wyjscie& answer, Clock::time_point at);
    // A byte that reached a deaf controller: lost, but a page it completes is recorded.
    void dropDeaf(const OnTheLine& b);
    // Writes every byte that is due to the master; false when a hang-up closed the line.
    bool writeDue(Clock::time_point now);

    Symulator& Sim;
    std::string Link;
    mutable std::mutex Lock;
    int Master = -1;
    std::string Slave;
    std::string Error;
    std::atomic<bool> Running{false};
    std::atomic<bool> HungUp{false};
    std::thread Worker;
    // Hang-up and restart are carried out by the worker, which alone closes the master
    // while it may be polling it; callers wait for it.
    enum class Command { None, HangUp, Restart };
    Command Requested = Command::None;
    bool CommandResult = false;
    std::condition_variable CommandDone;
    int Baud = 0;
    std::chrono::milliseconds Latency{0};
    // Requests on their way to the simulator and answers on their way to the program,
    // each in due order; the time each direction of the line is busy until.
    std::deque<OnTheLine> Inbound;
    std::deque<OnTheLine> Outbound;
    Clock::time_point InboundFree{};
    Clock::time_point OutboundFree{};
    Clock::time_point LastInbound{};
    bool Partial = false; // bytes were delivered since the last quiet gap
    Clock::time_point HeldUntil{};
    Clock::time_point LastTaken{};
    Clock::time_point LastWritten{};
    bool LastAnswered = false;
    // Until when the controller writes a page and takes nothing else: a frame completed
    // meanwhile is taken when the write ends. A deaf one hears nothing until its answer
    // starts going out, and keeps the frames it did not hear apart.
    Clock::time_point BusyUntil{};
    Clock::time_point DeafUntil{};
    OdbiornikRamek Unheard;
    std::vector<FirmwarePage> Pages;
};

} // namespace symulator
