#pragma once
// Puts a Symulator behind a pseudo-terminal, so the program opens the slave side as
// it would open a serial port. The exchange runs on a thread of its own.
#include "Symulator.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace symulator {

class PtyTransport {
public:
    // link: when not empty, a symbolic link kept pointing at the current slave device.
    explicit PtyTransport(Symulator& symulator, std::string link = {});
    ~PtyTransport();
    PtyTransport(const PtyTransport&) = delete;
    PtyTransport& operator=(const PtyTransport&) = delete;

    // Opens the pair and starts serving. False with errorText() on failure.
    bool start();
    void stop();
    // Closes the master as a controller that lost power would: the program sees the line die.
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
    bool openPair();
    void closeMaster();
    void run();
    void writeAll(const std::vector<std::uint8_t>& bytes);

    struct Pending {
        std::chrono::steady_clock::time_point due;
        std::vector<std::uint8_t> bytes;
        bool hangUp;
    };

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
    std::vector<Pending> Queue; // replies held back by a delay fault, in due order
};

} // namespace symulator
