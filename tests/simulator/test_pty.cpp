// The simulator behind a real pseudo-terminal.
#include "PtyTransport.h"
#include "StronaProgramu.h"

#include <gtest/gtest.h>
#include <thread>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using namespace symulator;
using strona_programu::Bajty;
using namespace std::chrono_literals;

namespace {

// The program's end of the line: the slave opened as a serial port.
class Port {
public:
    explicit Port(const std::string& sciezka) {
        Fd = ::open(sciezka.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (Fd < 0) return;
        // Exclusive, as the program opens its ports: a reopen fails while any other
        // descriptor of the slave stays open.
        ::ioctl(Fd, TIOCEXCL);
        termios t{};
        tcgetattr(Fd, &t);
        cfmakeraw(&t);
        cfsetspeed(&t, B19200);
        t.c_cflag |= PARENB | PARODD | CS8 | CLOCAL | CREAD;
        tcsetattr(Fd, TCSANOW, &t);
    }
    ~Port() {
        if (Fd >= 0) ::close(Fd);
    }
    bool Otwarty() const { return Fd >= 0; }
    void Wyslij(const Bajty& b) {
        ASSERT_EQ(::write(Fd, b.data(), b.size()), static_cast<ssize_t>(b.size()));
    }
    // Collects bytes until `ile` arrived or the time runs out; false when the line died.
    bool Odbierz(Bajty& wynik, std::size_t ile, std::chrono::milliseconds limit) {
        const auto koniec = std::chrono::steady_clock::now() + limit;
        while (wynik.size() < ile && std::chrono::steady_clock::now() < koniec) {
            pollfd p{Fd, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            if (p.revents & POLLHUP) return false;
            std::uint8_t bufor[4096];
            const ssize_t n = ::read(Fd, bufor, sizeof bufor);
            if (n < 0 && errno == EIO) return false;
            if (n > 0) wynik.insert(wynik.end(), bufor, bufor + n);
        }
        return true;
    }

private:
    int Fd = -1;
};

std::optional<strona_programu::Odpowiedz> Wymiana(Port& port, std::uint8_t polecenie,
                                                  std::uint8_t podpolecenie, const Bajty& dane,
                                                  std::size_t dlugoscOdpowiedzi,
                                                  std::chrono::milliseconds limit = 2000ms) {
    port.Wyslij(strona_programu::Zadanie(polecenie, podpolecenie, dane));
    Bajty odebrane;
    if (!port.Odbierz(odebrane, 6 + dlugoscOdpowiedzi, limit)) return std::nullopt;
    return strona_programu::Odczytaj(odebrane);
}

std::string TymczasowyLink() {
    return (std::filesystem::temp_directory_path() / ("controller-sim-test-" + std::to_string(::getpid())))
        .string();
}

} // namespace

TEST(PtyTransport, WymianaPrzezPseudoterminal) {
    Symulator sym;
    PtyTransport pty(sym);
    ASSERT_TRUE(pty.start()) << pty.errorText();
    Port port(pty.slavePath());
    ASSERT_TRUE(port.Otwarty());
    const auto id = Wymiana(port, 0x00, 0x00, {5}, 512);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->Klucz, 0x2000);
    const auto nastawy = Wymiana(port, 0x02, 0x80, {}, 256);
    ASSERT_TRUE(nastawy);
    EXPECT_EQ(nastawy->Dane[32], 163);
    EXPECT_EQ(sym.Licznik(0x0000), 1);
    pty.stop();
}

TEST(PtyTransport, OpoznionaOdpowiedzPrzychodziPozniej) {
    Symulator sym;
    sym.UstawUsterke(KlasaZadania::Odczyt, Usterka::Opoznienie, 1, 400);
    PtyTransport pty(sym);
    ASSERT_TRUE(pty.start());
    Port port(pty.slavePath());
    port.Wyslij(strona_programu::Zadanie(0x02, 0x80, {}));
    Bajty odebrane;
    ASSERT_TRUE(port.Odbierz(odebrane, 262, 150ms));
    EXPECT_TRUE(odebrane.empty());
    ASSERT_TRUE(port.Odbierz(odebrane, 262, 2000ms));
    EXPECT_TRUE(strona_programu::Odczytaj(odebrane));
}

TEST(PtyTransport, RozlaczenieIPonowneOtwarciePodTymSamymLinkiem) {
    const std::string link = TymczasowyLink();
    Symulator sym;
    PtyTransport pty(sym, link);
    ASSERT_TRUE(pty.start()) << pty.errorText();
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), pty.slavePath());
    {
        Port port(link);
        ASSERT_TRUE(port.Otwarty());
        ASSERT_TRUE(Wymiana(port, 0x00, 0x00, {1}, 512));

        // A hang-up fault closes the line instead of answering.
        sym.UstawUsterke(KlasaZadania::DaneBiezace, Usterka::Rozlaczenie);
        port.Wyslij(strona_programu::Zadanie(0x06, 0x00, {}));
        Bajty odebrane;
        EXPECT_FALSE(port.Odbierz(odebrane, 100, 2000ms));
        // The reader sees the line drop before the transport thread has noted it.
        for (int i = 0; i < 200 && !pty.hungUp(); ++i)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(pty.hungUp());
        EXPECT_FALSE(pty.isOpen());
    }
    ASSERT_TRUE(pty.restart()) << pty.errorText();
    EXPECT_FALSE(pty.hungUp());
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), pty.slavePath());
    {
        Port port(link);
        ASSERT_TRUE(port.Otwarty());
        const auto id = Wymiana(port, 0x00, 0x00, {2}, 512);
        ASSERT_TRUE(id);
        EXPECT_EQ(sym.Sesja(), 2);
    }
    // An explicit hang-up from the test side works the same way.
    pty.hangUp();
    EXPECT_FALSE(pty.isOpen());
    pty.stop();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST(PtyTransport, PortMoznaOtworzycPonownie) {
    // The program closes and reopens the port, in exclusive mode, at every reconnection.
    Symulator sym;
    PtyTransport pty(sym);
    ASSERT_TRUE(pty.start());
    for (int i = 0; i < 3; ++i) {
        Port port(pty.slavePath());
        ASSERT_TRUE(port.Otwarty()) << i;
        ASSERT_TRUE(Wymiana(port, 0x00, 0x00, {static_cast<std::uint8_t>(i + 1)}, 512)) << i;
    }
    EXPECT_EQ(sym.Licznik(0x0000), 3);
}
