#pragma once
// A full disk for the test's own process, without privileges: while an object
// lives, files may not grow beyond `bajty` (RLIMIT_FSIZE), so a write past that
// size fails as it fails on a full disk (a short write, then an error). The
// signal the kernel sends for it is ignored for that time.
#include <sys/resource.h>

#include <csignal>
#include <gtest/gtest.h>

namespace testy {

class PelnyDysk {
public:
    explicit PelnyDysk(rlim_t bajty) {
        Sygnal_ = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &Poprzedni_), 0);
        rlimit nowy = Poprzedni_;
        nowy.rlim_cur = bajty;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &nowy), 0);
    }
    ~PelnyDysk() {
        setrlimit(RLIMIT_FSIZE, &Poprzedni_);
        std::signal(SIGXFSZ, Sygnal_);
    }
    PelnyDysk(const PelnyDysk&) = delete;
    PelnyDysk& operator=(const PelnyDysk&) = delete;

private:
    rlimit Poprzedni_{};
    void (*Sygnal_)(int) = SIG_DFL;
};

} // namespace testy
