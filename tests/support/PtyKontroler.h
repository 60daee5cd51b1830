#pragma once
// A scripted controller at the far end of a pseudo-terminal, for tests of the
// receive engine: it collects the frames the program writes and answers with
// frames built here, independently of the program's own codec.
#include "TablicaKluczy.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

class PtyKontroler {
public:
    struct RamkaTestowa {
        int komenda = 0, podkomenda = 0;
        std::vector<std::uint8_t> dane; // payload as sent (scrambled when the program scrambles)
        std::vector<std::uint8_t> surowe;
    };

    // Opens the pair and offers the slave as COM port `numer` through DORNALT_PORTS.
    explicit PtyKontroler(int numer = 7) {
        char nazwa[256] = {};
        if (openpty(&Master, &Slave, nazwa, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(Master, &t);
        cfmakeraw(&t);
        tcsetattr(Master, TCSANOW, &t);
        fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
        Sciezka = nazwa;
        const std::string wpis = std::to_string(numer) + "=" + Sciezka;
        setenv("DORNALT_PORTS", wpis.c_str(), 1);
    }
    ~PtyKontroler() {
        if (Master >= 0) close(Master);
        if (Slave >= 0) close(Slave);
        unsetenv("DORNALT_PORTS");
    }
    PtyKontroler(const PtyKontroler&) = delete;
    PtyKontroler& operator=(const PtyKontroler&) = delete;

    const std::string& SciezkaSlave() const { return Sciezka; }
    int DeskryptorMaster() const { return Master; }

    // Everything the program has written so far, split into frames.
    std::vector<RamkaTestowa> Odbierz() {
        std::uint8_t buf[4096];
        for (;;) {
            const ssize_t n = read(Master, buf, sizeof buf);
            if (n <= 0) break;
            Zalegle.insert(Zalegle.end(), buf, buf + n);
        }
        std::vector<RamkaTestowa> ramki;
        while (Zalegle.size() >= 6) {
            const int dl = (Zalegle[1] & 1) * 256 + Zalegle[3];
            if (Zalegle.size() < static_cast<std::size_t>(6 + dl)) break;
            RamkaTestowa r;
            r.komenda = Zalegle[4];
            r.podkomenda = Zalegle[5];
            r.surowe.assign(Zalegle.begin(), Zalegle.begin() + 6 + dl);
            r.dane.assign(Zalegle.begin() + 6, Zalegle.begin() + 6 + dl);
            Zalegle.erase(Zalegle.begin(), Zalegle.begin() + 6 + dl);
            ramki.push_back(std::move(r));
        }
        return ramki;
    }

    // The frames the program has written, waiting for the first one to come through
    // the pseudo-terminal (the kernel passes it on in its own time: a generous limit
    // on a loaded machine); empty when none came.
    std::vector<RamkaTestowa> CzekajNaRamki(int ms = 30000) {
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::vector<RamkaTestowa> ramki = Odbierz();
        while (ramki.empty() && std::chrono::steady_clock::now() < koniec) {
            pollfd p{Master, POLLIN, 0};
            poll(&p, 1, 10);
            ramki = Odbierz();
        }
        return ramki;
    }

    // Plain payload of a scrambled write request.
    static std::vector<std::uint8_t> Odszyfruj(const RamkaTestowa& r) {
        std::vector<std::uint8_t> d = r.dane;
        std::uint8_t klucz = TablicaKluczy[r.surowe[1]];
        for (auto& b : d) {
            b = static_cast<std::uint8_t>(b ^ klucz);
            klucz = b;
        }
        return d;
    }

    // A reply frame as the controller builds it: 0x22 payloads scrambled.
    static std::vector<std::uint8_t>
    Zbuduj(int komenda, int podkomenda, const std::vector<std::uint8_t>& dane, std::uint8_t losowy = 0xA4) {
        const int dl = static_cast<int>(dane.size());
        std::vector<std::uint8_t> r = {0x55,
                                       static_cast<std::uint8_t>((losowy & 0xFC) | ((dl >> 8) & 3)),
                                       0,
                                       static_cast<std::uint8_t>(dl & 0xFF),
                                       static_cast<std::uint8_t>(komenda),
                                       static_cast<std::uint8_t>(podkomenda)};
        std::uint8_t klucz = TablicaKluczy[r[1]];
        for (int i = 0; i < dl; ++i) {
            std::uint8_t b = dane[static_cast<std::size_t>(i)];
            if (komenda == 0x22) {
                const auto x = static_cast<std::uint8_t>(b ^ ((6 + i) & 0xFF));
                b = static_cast<std::uint8_t>(x ^ klucz);
                klucz = x;
            }
            r.push_back(b);
        }
        std::uint8_t suma = 0;
        for (auto b : r)
            suma = static_cast<std::uint8_t>(suma + b);
        r[2] = static_cast<std::uint8_t>(-suma);
        return r;
    }

    void Wyslij(const std::vector<std::uint8_t>& bajty) {
        int przed = 0;
        ioctl(Slave, FIONREAD, &przed);
        std::size_t wyslane = 0;
        while (wyslane < bajty.size()) {
            const ssize_t n = write(Master, bajty.data() + wyslane, bajty.size() - wyslane);
            if (n > 0)
                wyslane += static_cast<std::size_t>(n);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The pty hands bytes over asynchronously, in pieces, on the kernel's own time:
        // wait until all of them can be read at the program's end (a generous limit on
        // a loaded machine).
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int gotowe = 0;
        while (ioctl(Slave, FIONREAD, &gotowe) == 0 && gotowe < przed + static_cast<int>(bajty.size()) &&
               std::chrono::steady_clock::now() < koniec)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Odpowiedz(int komenda, int podkomenda, const std::vector<std::uint8_t>& dane = {}) {
        Wyslij(Zbuduj(komenda, podkomenda, dane));
    }

private:
    int Master = -1;
    int Slave = -1;
    std::string Sciezka;
    std::vector<std::uint8_t> Zalegle;
};
