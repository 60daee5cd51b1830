// A JPEG written on a thread gives that thread its own block of libjpeg's
// thread-local data, on the heap. Where the block lands is a matter of chance:
// 16 bytes past a page boundary, the leak check of a sanitized build took it for
// a block with an old glibc header and died in its tracer at exit, after every
// test had passed. The test places such a block on purpose and runs the leak
// check while the thread that owns it still lives.
#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The allocator's interface has no header of GCC's own.
extern "C" int __sanitizer_get_ownership(const volatile void* p);

namespace {

bool ZapiszJpeg() {
    QImage obraz(16, 16, QImage::Format_RGB32);
    obraz.fill(Qt::red);
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    return obraz.save(&bufor, "JPEG") && bufor.size() > 0;
}

// The calling thread's block of libjpeg's thread-local data (0 when it has none).
std::uintptr_t BlokTlsLibjpeg() {
    void* blok = nullptr;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* wynik) {
            if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "libjpeg") == nullptr) return 0;
            *static_cast<void**>(wynik) = info->dlpi_tls_data;
            return 1;
        },
        &blok);
    return reinterpret_cast<std::uintptr_t>(blok);
}

// Runs a thread that holds `przed` small heap blocks, writes a JPEG and waits;
// `sprawdz` gets the address of the thread's libjpeg block while it waits.
template <typename F> void WatekZJpeg(int przed, F sprawdz) {
    std::mutex m;
    std::condition_variable cv;
    bool gotowy = false;
    bool koniec = false;
    std::uintptr_t blok = 0;
    std::thread watek([&] {
        std::vector<void*> bloki;
        for (int i = 0; i < przed; ++i)
            bloki.push_back(std::malloc(8));
        const bool zapisany = ZapiszJpeg();
        std::unique_lock lk(m);
        blok = zapisany ? BlokTlsLibjpeg() : 0;
        gotowy = true;
        cv.notify_all();
        cv.wait(lk, [&] { return koniec; });
        lk.unlock();
        for (void* p : bloki)
            std::free(p);
    });
    {
        std::unique_lock lk(m);
        cv.wait(lk, [&] { return gotowy; });
    }
    sprawdz(blok);
    {
        std::lock_guard lk(m);
        koniec = true;
    }
    cv.notify_all();
    watek.join();
}

} // namespace
#endif

TEST(ZapisJpeg, KontrolaWyciekowPrzyBlokuTlsNaGranicyStrony) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only a sanitized build runs the leak check";
#else
    ASSERT_TRUE(ZapiszJpeg());
    std::uintptr_t pierwszy = 0;
    WatekZJpeg(0, [&](std::uintptr_t blok) { pierwszy = blok; });
    ASSERT_NE(pierwszy, 0u) << "no JPEG written on a thread";
    if (!__sanitizer_get_ownership(reinterpret_cast<const void*>(pierwszy)))
        GTEST_SKIP() << "libjpeg's thread-local data is not on the heap here";

    bool trafiony = false;
    for (int przed = 0; przed < 4096 && !trafiony; ++przed)
        WatekZJpeg(przed % 256, [&](std::uintptr_t blok) {
            if (blok % 4096 != 16) return;
            trafiony = true;
            // Dies in the tracer when the block's bounds are guessed; the leaks it
            // may report are not this test's business.
            __lsan_do_recoverable_leak_check();
        });
    EXPECT_TRUE(trafiony) << "no block landed 16 bytes past a page boundary";
#endif
}
