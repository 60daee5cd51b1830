#pragma once
// What the program's process sets up before it writes anything.
//
// A write past the file-size limit (`ulimit -f`, RLIMIT_FSIZE) raises SIGXFSZ,
// whose default action ends the process: a CSV export under such a limit once
// killed the program (exit 153) instead of saying "File saving error.". With
// the signal ignored the write fails with EFBIG, which every writer of the
// program reports like a full disk, leaving the older file whole.
#include <csignal>

namespace platform {

inline void prepareProcessForWrites() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace platform
