#pragma once
// The end of a test program. The leak check at exit stops every thread of the
// process to scan its memory, so no thread may outlive the tests. Qt's global
// pool is emptied while the application still exists; threads Qt ends in its
// own exit routines (the D-Bus connection's, for one) are gone once those have
// run. A check registered at the start of main runs after them and before the
// leak check (exit routines run in reverse order of registration, and the
// sanitizer registered its own first): it waits for every other thread of the
// process to be gone (a QThread is detached: after wait() its system thread may
// still be ending) and fails the program, naming them, when one is still running
// after a generous time.
#include <QThreadPool>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The process's threads other than the calling one, as "id name".
inline std::vector<std::string> PozostaleWatki() {
    std::vector<std::string> watki;
    const std::string ja = std::to_string(::gettid());
    std::error_code blad;
    for (const auto& wpis : std::filesystem::directory_iterator("/proc/self/task", blad)) {
        const std::string id = wpis.path().filename().string();
        if (id == ja) continue;
        std::ifstream comm(wpis.path() / "comm");
        std::string nazwa;
        std::getline(comm, nazwa);
        watki.push_back(id + " " + nazwa);
    }
    return watki;
}

// Waits for the other threads to end; fails the program when one outlives the limit.
inline void SprawdzWatkiNaKoniec() {
    using namespace std::chrono;
    const auto koniec = steady_clock::now() + seconds(30);
    std::vector<std::string> watki = PozostaleWatki();
    while (!watki.empty() && steady_clock::now() < koniec) {
        std::this_thread::sleep_for(milliseconds(5));
        watki = PozostaleWatki();
    }
    if (watki.empty()) return;
    std::fprintf(stderr, "Threads still running at the end of the tests:");
    for (const std::string& w : watki)
        std::fprintf(stderr, " [%s]", w.c_str());
    std::fprintf(stderr, "\n");
    std::fflush(nullptr);
    std::_Exit(1);
}

// Called first in main.
inline void SprawdzajWatkiNaKoniec() {
    std::atexit(SprawdzWatkiNaKoniec);
}

// Ends the pool's threads; called while the application still exists.
inline void ZakonczPuleWatkow() {
    QThreadPool::globalInstance()->waitForDone();
}
