// The simulator behind a real pseudo-terminal.
#include "PtyTransport.h"
#include "StronaProgramu.h"

#include <gtest/gtest.h>
#include <thread>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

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
        // descriptor of the slave stays open. The lock keeps out a privileged program too,
        // which the exclusive mode does not.
        ::ioctl(Fd, TIOCEXCL);
        if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(Fd);
            Fd = -1;
            return;
        }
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
    // `czasy`, when given, gets the time each byte was read.
    bool Odbierz(Bajty& wynik, std::size_t ile, std::chrono::milliseconds limit,
                 std::vector<std::chrono::steady_clock::time_point>* czasy = nullptr) {
        const auto koniec = std::chrono::steady_clock::now() + limit;
        while (wynik.size() < ile && std::chrono::steady_clock::now() < koniec) {
            pollfd p{Fd, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            if (p.revents & POLLHUP) return false;
            std::uint8_t bufor[4096];
            const ssize_t n = ::read(Fd, bufor, sizeof bufor);
            if (n < 0 && errno == EIO) return false;
            if (n <= 0) continue;
            wynik.insert(wynik.end(), bufor, bufor + n);
            if (czasy)
                czasy->insert(czasy->end(), static_cast<std::size_t>(n), std::chrono::steady_clock::now());
        }
        return true;
    }

private:
    int Fd = -1;
};

std::optional<strona_programu::Odpowiedz> Wymiana(Port& port, std::uint8_t polecenie,
                                                  std::uint8_t podpolecenie, const Bajty& dane,
                                                  std::size_t dlugoscOdpowiedzi,
                                                  std::chrono::milliseconds limit = 30000ms) {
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
    ASSERT_TRUE(port.Odbierz(odebrane, 262, 30000ms));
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
        EXPECT_FALSE(port.Odbierz(odebrane, 100, 30000ms));
        // The reader sees the line drop before the transport thread has noted it.
        const auto koniec = std::chrono::steady_clock::now() + 30s;
        while (!pty.hungUp() && std::chrono::steady_clock::now() < koniec)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(pty.hungUp());
        EXPECT_FALSE(pty.exchange().lineOpen);
        EXPECT_FALSE(pty.isOpen());
        // Like an unplugged adapter's device, the link is gone until the restart.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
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

// Two simulators on one machine (tests run side by side): the kernel gives a freed
// terminal number to the next pair opened, so a program still retrying through the
// link of a hung-up line must not reach the other simulator's line.
TEST(PtyTransport, LinkPoRozlaczeniuNieProwadziDoCudzejLinii) {
    const std::string link = TymczasowyLink();
    Symulator pierwszy;
    PtyTransport linia(pierwszy, link);
    ASSERT_TRUE(linia.start()) << linia.errorText();
    const std::string stary = linia.slavePath();
    linia.hangUp();

    Symulator drugi;
    PtyTransport cudza(drugi);
    ASSERT_TRUE(cudza.start()) << cudza.errorText();
    {
        Port port(link);
        EXPECT_FALSE(port.Otwarty()) << "the link led to " << cudza.slavePath() << ", was " << stary;
    }

    // A restart takes a number of its own while the old pair still holds its one.
    ASSERT_TRUE(linia.restart()) << linia.errorText();
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), linia.slavePath());
    EXPECT_NE(linia.slavePath(), cudza.slavePath());
    Port port(link);
    ASSERT_TRUE(port.Otwarty());
    ASSERT_TRUE(Wymiana(port, 0x00, 0x00, {1}, 512));
    EXPECT_EQ(pierwszy.Licznik(0x0000), 1);
    EXPECT_EQ(drugi.Licznik(0x0000), 0);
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

// A line paced like a real one: the request's bytes, then the answer's, each take
// 11 bits at 19200 baud, and the latency is added each way. Only the lower bound is
// checked: a loaded machine makes the line slower, never faster.
struct PrzypadekLinii {
    const char* nazwa;
    int opoznienieMs;
    std::uint8_t polecenie, podpolecenie;
    Bajty dane;
    std::size_t dlugoscOdpowiedzi;
};
void PrintTo(const PrzypadekLinii& p, std::ostream* os) {
    *os << p.nazwa << ": " << 6 + p.dane.size() << " B out, " << 6 + p.dlugoscOdpowiedzi << " B back, "
        << p.opoznienieMs << " ms latency";
}

class LiniaZPredkoscia : public ::testing::TestWithParam<PrzypadekLinii> {};

TEST_P(LiniaZPredkoscia, OdpowiedzNieSzybciejNizLinia) {
    const PrzypadekLinii& p = GetParam();
    KonfiguracjaSymulatora k;
    k.Wiersze = 22;
    k.Kolumny = 23;
    Symulator sym(k);
    PtyTransport pty(sym);
    pty.setLineSpeed(19200, p.opoznienieMs);
    ASSERT_TRUE(pty.start()) << pty.errorText();
    Port port(pty.slavePath());
    ASSERT_TRUE(port.Otwarty());
    const auto start = std::chrono::steady_clock::now();
    port.Wyslij(strona_programu::Zadanie(p.polecenie, p.podpolecenie, p.dane));
    Bajty odebrane;
    ASSERT_TRUE(port.Odbierz(odebrane, 6 + p.dlugoscOdpowiedzi, 30000ms));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(odebrane.size(), 6 + p.dlugoscOdpowiedzi);
    const auto odpowiedz = strona_programu::Odczytaj(odebrane);
    ASSERT_TRUE(odpowiedz);
    EXPECT_EQ(odpowiedz->Klucz, (p.polecenie + 0x20) << 8 | p.podpolecenie);
    const double naLinii = (12.0 + p.dane.size() + p.dlugoscOdpowiedzi) * 11 * 1000 / 19200;
    std::printf("%s: answer complete after %.1f ms; line %.1f ms + latency %d ms\n", p.nazwa, ms, naLinii,
                2 * p.opoznienieMs);
    EXPECT_GE(ms, naLinii + 2 * p.opoznienieMs - 1);
}

INSTANTIATE_TEST_SUITE_P(
    PtyTransport, LiniaZPredkoscia,
    ::testing::Values(PrzypadekLinii{"Identification", 0, 0x00, 0x00, {1}, 512},
                      PrzypadekLinii{"IdentificationUsbLatency", 16, 0x00, 0x00, {1}, 512},
                      // A 22 x 23 map: the acknowledgement cannot start before the 512-byte
                      // request has crossed the line.
                      PrzypadekLinii{"LargestMapWrite", 0, 0x04, 0xC0, Bajty(22 * 23, 0x42), 0}),
    [](const ::testing::TestParamInfo<PrzypadekLinii>& p) { return std::string(p.param.nazwa); });

TEST(PtyTransport, ZadaniePodczasNadawaniaCzekaNaKoniecOdpowiedzi) {
    // Two requests written at once: the controller keeps receiving while it sends, and
    // answers the second when the first answer has left; neither answer is cut.
    Symulator sym;
    PtyTransport pty(sym);
    pty.setLineSpeed(19200);
    ASSERT_TRUE(pty.start());
    Port port(pty.slavePath());
    Bajty oba = strona_programu::Zadanie(0x00, 0x00, {1});
    const Bajty drugie = strona_programu::Zadanie(0x02, 0x80, {});
    oba.insert(oba.end(), drugie.begin(), drugie.end());
    port.Wyslij(oba);
    Bajty odebrane;
    ASSERT_TRUE(port.Odbierz(odebrane, 518 + 262, 30000ms));
    ASSERT_EQ(odebrane.size(), 518u + 262u);
    const auto id = strona_programu::Odczytaj(Bajty(odebrane.begin(), odebrane.begin() + 518));
    const auto nastawy = strona_programu::Odczytaj(Bajty(odebrane.begin() + 518, odebrane.end()));
    ASSERT_TRUE(id && nastawy);
    EXPECT_EQ(id->Klucz, 0x2000);
    EXPECT_EQ(nastawy->Klucz, 0x2280);
}

namespace {
bool CzekajNa(const std::function<bool()>& warunek) {
    const auto koniec = std::chrono::steady_clock::now() + 30s;
    while (!warunek()) {
        if (std::chrono::steady_clock::now() > koniec) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}
} // namespace

// What a test that meets a time-out of the program learns of the exchange in progress.
TEST(PtyTransport, StanWymianyPoStronieSterownika) {
    Symulator sym;
    PtyTransport pty(sym);
    ASSERT_TRUE(pty.start()) << pty.errorText();
    Port port(pty.slavePath());
    ASSERT_TRUE(port.Otwarty());
    ASSERT_TRUE(Wymiana(port, 0x00, 0x00, {5}, 512));
    auto e = pty.exchange();
    EXPECT_TRUE(e.lineOpen);
    EXPECT_FALSE(e.requestOnTheWay);
    EXPECT_FALSE(e.answerOnTheWay);
    EXPECT_TRUE(e.answered);
    EXPECT_GE(e.answerWritten, e.requestTaken);

    // A dropped answer: taken, and nothing goes.
    sym.UstawUsterke(KlasaZadania::Odczyt, Usterka::Pominiecie);
    port.Wyslij(strona_programu::Zadanie(0x02, 0x80, {}));
    ASSERT_TRUE(CzekajNa([&] { return sym.Licznik(0x0280) == 1; }));
    e = pty.exchange();
    EXPECT_FALSE(e.answered);
    EXPECT_FALSE(e.answerOnTheWay);
    EXPECT_GT(e.requestTaken, e.answerWritten);

    // A delayed answer is no answer on its way: it is late on purpose.
    sym.UstawUsterke(KlasaZadania::Odczyt, Usterka::Opoznienie, 1, 60000);
    port.Wyslij(strona_programu::Zadanie(0x02, 0x80, {}));
    ASSERT_TRUE(CzekajNa([&] { return sym.Licznik(0x0280) == 2; }));
    e = pty.exchange();
    EXPECT_TRUE(e.answered);
    EXPECT_FALSE(e.answerOnTheWay);
    pty.stop();
}

TEST(PtyTransport, OdpowiedzWDrodzeNaWolnejLinii) {
    Symulator sym;
    PtyTransport pty(sym);
    pty.setLineSpeed(1200); // 256 bytes take over two seconds
    ASSERT_TRUE(pty.start()) << pty.errorText();
    Port port(pty.slavePath());
    ASSERT_TRUE(port.Otwarty());
    port.Wyslij(strona_programu::Zadanie(0x02, 0x80, {}));
    ASSERT_TRUE(CzekajNa([&] { return sym.Licznik(0x0280) == 1; }));
    auto e = pty.exchange();
    EXPECT_TRUE(e.answered);
    EXPECT_TRUE(e.answerOnTheWay);
    Bajty odebrane;
    ASSERT_TRUE(port.Odbierz(odebrane, 262, 30000ms));
    ASSERT_TRUE(CzekajNa([&] { return !pty.exchange().answerOnTheWay; }));
    e = pty.exchange();
    EXPECT_GE(e.answerWritten, e.requestTaken);
    pty.stop();
}

TEST(PtyTransport, OdsunietyOdProcesoraNieBierzeZadaniaDoKoncaPrzestoju) {
    Symulator sym;
    PtyTransport pty(sym);
    ASSERT_TRUE(pty.start()) << pty.errorText();
    Port port(pty.slavePath());
    ASSERT_TRUE(port.Otwarty());
    pty.holdOff(2000ms);
    const auto poczatek = std::chrono::steady_clock::now();
    port.Wyslij(strona_programu::Zadanie(0x02, 0x80, {}));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(sym.Licznik(0x0280), 0);
    EXPECT_TRUE(pty.exchange().requestOnTheWay);
    Bajty odebrane;
    ASSERT_TRUE(port.Odbierz(odebrane, 262, 30000ms));
    EXPECT_GE(std::chrono::steady_clock::now() - poczatek, 2000ms);
    EXPECT_TRUE(strona_programu::Odczytaj(odebrane));
    EXPECT_FALSE(pty.exchange().requestOnTheWay);
}

// A boot loader deaf while it writes: a page that arrives before the answer to the one
// being written has started going out is lost, one that follows the answer is taken.
// The transport keeps, for each page, when the program wrote it, whether it was heard
// and when its answer was whole at the program's end.
TEST(PtyTransport, GluchyBootloaderGubiStronePodczasZapisu) {
    KonfiguracjaSymulatora k = KonfiguracjaSymulatora::WBootloaderze();
    k.StronaMs = 1500;
    k.GluchyPodczasZapisu = true;
    Symulator sym(k);
    PtyTransport pty(sym);
    pty.setLineSpeed(19200);
    ASSERT_TRUE(pty.start()) << pty.errorText();
    Port port(pty.slavePath());
    ASSERT_TRUE(port.Otwarty());
    auto strona = [](int nr) {
        Bajty d(257, static_cast<std::uint8_t>(0x40 + nr));
        d[0] = static_cast<std::uint8_t>(nr);
        return strona_programu::Zadanie(0x04, 0xFF, d);
    };
    const auto poczatek = std::chrono::steady_clock::now();
    port.Wyslij(strona(0));
    std::this_thread::sleep_for(200ms); // page 0 is on the line for ~150 ms, then written
    port.Wyslij(strona(1));
    Bajty odebrane;
    ASSERT_TRUE(port.Odbierz(odebrane, 7, 30000ms));
    ASSERT_EQ(odebrane.size(), 7u);
    const auto odpowiedz = strona_programu::Odczytaj(odebrane);
    ASSERT_TRUE(odpowiedz);
    EXPECT_EQ(odpowiedz->Dane, Bajty{0});
    const auto przyszla = std::chrono::steady_clock::now();
    EXPECT_GE(przyszla - poczatek, 150ms + 1500ms);
    port.Wyslij(strona(2));
    odebrane.clear();
    ASSERT_TRUE(port.Odbierz(odebrane, 7, 30000ms));
    ASSERT_EQ(odebrane.size(), 7u);
    EXPECT_EQ(strona_programu::Odczytaj(odebrane)->Dane, Bajty{2});

    EXPECT_EQ(sym.PrzyjeteStronyFirmware(), (std::vector<int>{0, 2}));
    const auto strony = pty.firmwarePages();
    ASSERT_EQ(strony.size(), 3u);
    EXPECT_EQ(strony[0].page, 0);
    EXPECT_TRUE(strony[0].heard);
    ASSERT_TRUE(strony[0].answered);
    EXPECT_LE(*strony[0].answered, przyszla);
    EXPECT_EQ(strony[1].page, 1);
    EXPECT_FALSE(strony[1].heard);
    EXPECT_FALSE(strony[1].answered);
    EXPECT_EQ(strony[2].page, 2);
    EXPECT_TRUE(strony[2].heard);
    ASSERT_TRUE(strony[2].answered);
    // Page 2 went after page 0's answer was read; page 1 before it.
    EXPECT_GE(strony[2].written, *strony[0].answered);
    EXPECT_LT(strony[1].written, *strony[0].answered);
    pty.stop();
}

namespace {

Bajty ZadanieStrony(int nr) {
    Bajty d(257, static_cast<std::uint8_t>(0x40 + nr));
    d[0] = static_cast<std::uint8_t>(nr);
    return strona_programu::Zadanie(0x04, 0xFF, d);
}

// The time `n` bytes take on a 19200-baud line.
std::chrono::microseconds NaLinii(std::size_t n) {
    return std::chrono::microseconds(static_cast<long long>(n) * 11'000'000 / 19200);
}

// Splits received bytes into the frames they hold, by the length in each header.
std::vector<strona_programu::Odpowiedz> Ramki(const Bajty& b) {
    std::vector<strona_programu::Odpowiedz> ramki;
    std::size_t i = 0;
    while (i + 6 <= b.size()) {
        const std::size_t n = 6 + (b[i + 1] & 3) * 256u + b[i + 3];
        if (i + n > b.size()) break;
        const auto o = strona_programu::Odczytaj(
            Bajty(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i + n)));
        if (!o) break;
        ramki.push_back(*o);
        i += n;
    }
    return ramki;
}

// A boot loader at the controller's line speed, with and without a USB adapter's latency.
class BootloaderZaPty : public ::testing::TestWithParam<int> {
protected:
    void Uruchom(const KonfiguracjaSymulatora& k) {
        Linia.reset();
        Pty.reset();
        Sym = std::make_unique<Symulator>(k);
        Pty = std::make_unique<PtyTransport>(*Sym);
        Pty->setLineSpeed(19200, GetParam());
        ASSERT_TRUE(Pty->start()) << Pty->errorText();
        Linia = std::make_unique<Port>(Pty->slavePath());
        ASSERT_TRUE(Linia->Otwarty());
    }
    std::chrono::milliseconds Opoznienie() const { return std::chrono::milliseconds(GetParam()); }
    std::unique_ptr<Symulator> Sym;
    std::unique_ptr<PtyTransport> Pty;
    std::unique_ptr<Port> Linia;
};

} // namespace

// A page's answer split on the line: its first byte, a gap, then the rest, each on its
// time. The transport notes the answer whole when its last byte has come.
TEST_P(BootloaderZaPty, OdpowiedzNaStroneRozdzielona) {
    KonfiguracjaSymulatora k = KonfiguracjaSymulatora::WBootloaderze();
    k.RozdzielenieMs = 400;
    ASSERT_NO_FATAL_FAILURE(Uruchom(k));
    const auto poczatek = std::chrono::steady_clock::now();
    Linia->Wyslij(ZadanieStrony(5));
    Bajty odebrane;
    std::vector<std::chrono::steady_clock::time_point> czasy;
    ASSERT_TRUE(Linia->Odbierz(odebrane, 7, 30000ms, &czasy));
    ASSERT_EQ(odebrane.size(), 7u);
    const auto odpowiedz = strona_programu::Odczytaj(odebrane);
    ASSERT_TRUE(odpowiedz);
    EXPECT_EQ(odpowiedz->Dane, Bajty{5});
    const auto calosc = NaLinii(263 + 7) + 400ms + 2 * Opoznienie();
    EXPECT_GE(czasy.back() - poczatek, calosc - 1ms);
    // The first byte came on its own, well before the rest.
    EXPECT_LT(czasy[0], czasy[1] - 200ms);

    const auto strony = Pty->firmwarePages();
    ASSERT_EQ(strony.size(), 1u);
    ASSERT_TRUE(strony[0].answered);
    EXPECT_GE(*strony[0].answered - strony[0].written, calosc - 1ms);
    EXPECT_LE(*strony[0].answered, czasy.back());
}

// A deaf boot loader loses whatever arrives while it writes, an identification sent to
// see whether it is idle as well; one sent after the page's answer is answered.
TEST_P(BootloaderZaPty, GluchyGubiIdentyfikacjePodczasZapisu) {
    KonfiguracjaSymulatora k = KonfiguracjaSymulatora::WBootloaderze();
    k.StronaMs = 1000;
    k.GluchyPodczasZapisu = true;
    ASSERT_NO_FATAL_FAILURE(Uruchom(k));
    Linia->Wyslij(ZadanieStrony(0));
    std::this_thread::sleep_for(400ms); // page 0 is on the line for ~150 ms, then written
    Linia->Wyslij(strona_programu::Zadanie(0x00, 0x00, {5}));
    Bajty odebrane;
    ASSERT_TRUE(Linia->Odbierz(odebrane, 7, 30000ms));
    ASSERT_EQ(odebrane.size(), 7u);
    EXPECT_EQ(strona_programu::Odczytaj(odebrane)->Klucz, 0x24FF);
    // Answered, it would come right behind the page's answer.
    ASSERT_TRUE(Linia->Odbierz(odebrane, 8, 700ms));
    EXPECT_EQ(odebrane.size(), 7u);
    EXPECT_EQ(Sym->Licznik(0x0000), 0);

    const auto id = Wymiana(*Linia, 0x00, 0x00, {6}, 512);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->Klucz, 0x2000);
    EXPECT_EQ(Sym->Sesja(), 6);
    EXPECT_EQ(Sym->Licznik(0x0000), 1);
}

// Answers go in the order of the requests: one received while a page is being written
// is answered after the page's answer, and after a second answer of the page too when
// the boot loader gives one.
TEST_P(BootloaderZaPty, OdpowiedziWKolejnosciZadan) {
    struct P {
        const char* nazwa;
        bool podwojona;
        std::vector<std::uint16_t> klucze;
    };
    for (const P& p : {P{"after the page's answer", false, {0x24FF, 0x2000}},
                       P{"after the page's second answer", true, {0x24FF, 0x24FF, 0x2000}}}) {
        SCOPED_TRACE(p.nazwa);
        KonfiguracjaSymulatora k = KonfiguracjaSymulatora::WBootloaderze();
        k.StronaMs = 600;
        ASSERT_NO_FATAL_FAILURE(Uruchom(k));
        if (p.podwojona) Sym->UstawUsterke(KlasaZadania::Firmware, Usterka::Podwojenie, 1, 900);
        Linia->Wyslij(ZadanieStrony(0));
        std::this_thread::sleep_for(300ms); // page 0 is being written
        Linia->Wyslij(strona_programu::Zadanie(0x00, 0x00, {7}));
        Bajty odebrane;
        const std::size_t razem = 7 * (p.klucze.size() - 1) + 518;
        ASSERT_TRUE(Linia->Odbierz(odebrane, razem, 30000ms));
        ASSERT_EQ(odebrane.size(), razem);
        std::vector<std::uint16_t> klucze;
        for (const auto& r : Ramki(odebrane))
            klucze.push_back(r.Klucz);
        EXPECT_EQ(klucze, p.klucze);
        EXPECT_EQ(Sym->Licznik(0x0000), 1);
    }
}

// A boot loader takes one frame at a time: a page that arrives while the one before is
// being written is taken when that write ends, and its own write counts from then.
TEST_P(BootloaderZaPty, StronaPodczasZapisuCzekaNaJegoKoniec) {
    KonfiguracjaSymulatora k = KonfiguracjaSymulatora::WBootloaderze();
    k.StronaMs = 500;
    ASSERT_NO_FATAL_FAILURE(Uruchom(k));
    Bajty obie = ZadanieStrony(0);
    const Bajty druga = ZadanieStrony(1);
    obie.insert(obie.end(), druga.begin(), druga.end());
    const auto poczatek = std::chrono::steady_clock::now();
    Linia->Wyslij(obie);
    Bajty odebrane;
    ASSERT_TRUE(Linia->Odbierz(odebrane, 14, 30000ms));
    ASSERT_EQ(odebrane.size(), 14u);
    const auto ramki = Ramki(odebrane);
    ASSERT_EQ(ramki.size(), 2u);
    EXPECT_EQ(ramki[0].Dane, Bajty{0});
    EXPECT_EQ(ramki[1].Dane, Bajty{1});
    EXPECT_GE(std::chrono::steady_clock::now() - poczatek,
              NaLinii(263 + 7) + 1000ms + 2 * Opoznienie() - 1ms);

    const auto strony = Pty->firmwarePages();
    ASSERT_EQ(strony.size(), 2u);
    ASSERT_TRUE(strony[0].answered && strony[1].answered);
    EXPECT_GE(*strony[1].answered - *strony[0].answered, 500ms);
    EXPECT_EQ(Sym->PrzyjeteStronyFirmware(), (std::vector<int>{0, 1}));
}

INSTANTIATE_TEST_SUITE_P(PtyTransport, BootloaderZaPty, ::testing::Values(0, 16),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return p.param ? "UsbLatency" : "NoLatency";
                         });
