#pragma once
// A full disk for the test's own process, without privileges: while an object
// lives, files may not grow beyond `bajty` (RLIMIT_FSIZE), so a write past that
// size fails as it fails on a full disk (a short write, then an error).
//
// The signal the kernel sends for such a write is left as the process has it:
// the test mains set the process up as the program's start does
// (platform::prepareProcessForWrites), so a writer is tested in the world the
// program makes for itself, no kinder.
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace testy {

class PelnyDysk {
public:
    explicit PelnyDysk(rlim_t bajty) {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &Poprzedni_), 0);
        rlimit nowy = Poprzedni_;
        nowy.rlim_cur = bajty;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &nowy), 0);
    }
    ~PelnyDysk() { setrlimit(RLIMIT_FSIZE, &Poprzedni_); }
    PelnyDysk(const PelnyDysk&) = delete;
    PelnyDysk& operator=(const PelnyDysk&) = delete;

private:
    rlimit Poprzedni_{};
};

} // namespace testy
