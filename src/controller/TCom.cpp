/*
 * Wraps a POSIX tty as a serial port. CreateHandle opens a character-device tty non-blocking under
 * TIOCEXCL and an flock; Open then sets read timing and line settings, and closes the port again
 * if either throws. Read and Write loop over non-blocking calls, waiting in poll until a deadline.
 * A hang-up or a link-lost error closes the handle through UtrataPolaczenia; other errors are only
 * stored in Blad. Line setters store the value and, while the port is open, reapply every setting
 * through ZapiszUstawieniaLinii, which confirms the result by reading it back.
 */
#include "TCom.h"

#include "SerialPorts.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Zegar = std::chrono::steady_clock;

// Clamped to zero so poll never gets a negative timeout. Zero means the deadline has passed.
int PozostaleMs(Zegar::time_point koniec) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(koniec - Zegar::now()).count();
    return ms > 0 ? static_cast<int>(ms) : 0;
}

// Parity checking comes only from the coParityCheck option, whatever the parity chosen.
platform::LineSettings UstawieniaLinii(unsigned predkosc, TParity parzystosc, TStopBits stop, TDataBits bity,
                                       const TCommOptions& opcje) {
    platform::LineSettings s;
    s.baudRate = predkosc;
    s.parity = parzystosc;
    s.stopBits = stop;
    s.dataBits = bity;
    s.parityCheck = opcje.test(coParityCheck);
    return s;
}

} // namespace

ECom::ECom(const QString& tekst, int kod) : std::runtime_error(tekst.toStdString()), KodBledu(kod) {}

TCom::TCom() = default;

// Close catches everything, so the destructor cannot throw.
TCom::~TCom() {
    Close();
}

// Never throws: failure shows only as Otwarty false, with the errno-style code in Blad.
void TCom::CreateHandle() {
    Otwarty = false;
    const QByteArray sciezka = NazwaUrzadzenia.toLocal8Bit();
    if (sciezka.isEmpty()) {
        Blad = ENOENT;
        return;
    }
    // Checked before opening too: opening a FIFO or some other special file
    // may have effects of its own.
    struct stat st {};
    if (::stat(sciezka.constData(), &st) != 0) {
        Blad = errno;
        return;
    }
    if (!S_ISCHR(st.st_mode)) {
        Blad = ENOTTY;
        return;
    }
    // O_NONBLOCK makes read and write return EAGAIN instead of waiting; Read and Write rely on
    // this and wait in poll. O_NOCTTY keeps the tty from becoming the controlling terminal.
    const int fd = ::open(sciezka.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Blad = errno;
        return;
    }
    // Closes the descriptor and records the code. It returns void, so `return odrzuc(...)` also
    // leaves CreateHandle.
    auto odrzuc = [&](int blad) {
        ::close(fd);
        Blad = blad;
    };
    // Checked again on the open descriptor, since the path may name a different file by the time
    // it is opened.
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !::isatty(fd)) return odrzuc(ENOTTY);
    // TIOCEXCL keeps other programs out but does not stop a privileged one;
    // the lock also catches a second opening inside this program.
    if (::ioctl(fd, TIOCEXCL) != 0) return odrzuc(errno);
    // Any flock failure is reported as EBUSY, and the exclusive flag set just above is cleared
    // first.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::ioctl(fd, TIOCNXCL);
        return odrzuc(EBUSY);
    }
    Uchwyt = fd;
    // ZapiszUstawieniaLinii reads this flag to tolerate a pty's EINVAL.
    PseudoTerminal = platform::isPseudoTerminalMajor(major(st.st_rdev));
    Otwarty = true;
    Blad = 0;
}

// Can be called when no descriptor is held; it always leaves Uchwyt at -1 and Otwarty false.
void TCom::DestroyHandle() {
    if (Uchwyt >= 0) {
        // The exclusive flag belongs to the tty, not to this descriptor: left
        // set, it would refuse the next opening while anyone else holds the tty.
        ::ioctl(Uchwyt, TIOCNXCL);
        ::close(Uchwyt);
    }
    Uchwyt = -1;
    Otwarty = false;
}

// Opening an open port throws with code -1. A failed CreateHandle returns without throwing, so
// callers must check Otwarty or Blad.
void TCom::Open() {
    if (Otwarty) RaiseCommError("Port already assigned (open) (Error: %d)", -1);
    CreateHandle();
    if (!Otwarty) return;
    // A port whose setup failed is closed again before the error goes out,
    // so the caller never holds a half-configured device.
    try {
        // UpdateDataControlBlock is a no-op until Otwarty is set, so settings chosen before Open
        // are applied here.
        UpdateCommTimeouts();
        UpdateDataControlBlock();
        termios t{};
        if (::tcgetattr(Uchwyt, &t) != 0)
            RaiseCommError("Error initializing Read/Write Buffers (Error: %d)", errno);
    } catch (...) {
        DestroyHandle();
        throw;
    }
}

void TCom::Close() noexcept {
    try {
        if (Otwarty) DestroyHandle();
    } catch (...) {
    }
}

// Once closed, Read, Write and the queue counts return -1 until the port is opened again.
void TCom::UtrataPolaczenia(int blad) {
    Blad = blad;
    DestroyHandle();
}

// After EINTR, poll restarts with the full ms. The result is false on timeout, on error, or on a
// hang-up; a hang-up also closes the port with EIO.
bool TCom::CzekajNa(short zdarzenia, int ms) {
    pollfd p{Uchwyt, zdarzenia, 0};
    int r;
    do {
        r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    if (r <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        UtrataPolaczenia(EIO);
        return false;
    }
    return (p.revents & zdarzenia) != 0;
}

// Returns the bytes written, which is fewer than ile after a timeout or error. It returns -1 only
// when the port is closed.
int TCom::Write(const void* dane, int ile) {
    if (!Otwarty) return -1;
    if (ile <= 0 || !dane) return 0;
    const auto* p = static_cast<const unsigned char*>(dane);
    const auto koniec = Zegar::now() + std::chrono::milliseconds(
                                           platform::writeTimeoutMs(ile, CzasZapisuNaBajt, CzasZapisuStaly));
    int zapisane = 0;
    while (Otwarty && zapisane < ile) {
        const ssize_t n = ::write(Uchwyt, p + zapisane, static_cast<size_t>(ile - zapisane));
        if (n > 0) {
            zapisane += static_cast<int>(n);
            continue;
        }
        // A zero-byte write or EAGAIN falls through to the wait below.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            const int e = errno;
            if (platform::isLinkLostError(e))
                UtrataPolaczenia(e);
            else
                Blad = e;
            break;
        }
        const int pozostalo = PozostaleMs(koniec);
        if (pozostalo == 0 || !CzekajNa(POLLOUT, pozostalo)) break;
    }
    return zapisane;
}

// One deadline of CzasOdczytuStaly milliseconds covers the whole call, not each byte. Whatever
// arrived before it is returned.
int TCom::Read(void* bufor, int ile) {
    if (!Otwarty) return -1;
    if (ile <= 0 || !bufor) return 0;
    auto* p = static_cast<unsigned char*>(bufor);
    const auto koniec = Zegar::now() + std::chrono::milliseconds(CzasOdczytuStaly);
    int odczytane = 0;
    while (Otwarty && odczytane < ile) {
        if (!CzekajNa(POLLIN, PozostaleMs(koniec))) break;
        const ssize_t n = ::read(Uchwyt, p + odczytane, static_cast<size_t>(ile - odczytane));
        // After a hang-up, Otwarty is false, so the loop condition ends the read.
        if (n > 0) {
            odczytane += static_cast<int>(n);
        } else if (n == 0) {
            // Readable but nothing to read: the tty was hung up.
            UtrataPolaczenia(EIO);
        } else if (errno != EINTR && errno != EAGAIN) {
            const int e = errno;
            if (platform::isLinkLostError(e))
                UtrataPolaczenia(e);
            else
                Blad = e;
            break;
        }
    }
    return odczytane;
}

// FIONREAD gives the bytes waiting in the driver. The result is -1 when the port is closed or the
// ioctl fails.
int TCom::InQueCount() {
    if (!Otwarty) return -1;
    int ile = 0;
    if (::ioctl(Uchwyt, FIONREAD, &ile) != 0) {
        const int e = errno;
        if (platform::isLinkLostError(e))
            UtrataPolaczenia(e);
        else
            Blad = e;
        return -1;
    }
    return ile;
}

// TIOCOUTQ gives the bytes still waiting to be sent.
int TCom::OutQueCount() {
    if (!Otwarty) return -1;
    int ile = 0;
    if (::ioctl(Uchwyt, TIOCOUTQ, &ile) != 0) {
        const int e = errno;
        if (platform::isLinkLostError(e))
            UtrataPolaczenia(e);
        else
            Blad = e;
        return -1;
    }
    return ile;
}

// Does nothing while the port is closed.
void TCom::PurgeIn() {
    if (Otwarty) ::tcflush(Uchwyt, TCIFLUSH);
}

void TCom::PurgeOut() {
    if (Otwarty) ::tcflush(Uchwyt, TCOFLUSH);
}

// The name and buffer sizes change only while the port is closed; a change made while it is open
// is silently ignored.
void TCom::SetDeviceName(const QString& nazwa) {
    if (!Otwarty && nazwa != NazwaUrzadzenia) NazwaUrzadzenia = nazwa;
}

void TCom::SetReadBufSize(std::uint16_t rozmiar) {
    if (!Otwarty && rozmiar != RozmiarBuforaOdczytu) RozmiarBuforaOdczytu = rozmiar;
}

void TCom::SetWriteBufSize(std::uint16_t rozmiar) {
    if (!Otwarty && rozmiar != RozmiarBuforaZapisu) RozmiarBuforaZapisu = rozmiar;
}

// The value is stored before it is applied, so it stays even when UpdateDataControlBlock throws
// ECom.
void TCom::SetBaudRate(unsigned predkosc) {
    if (predkosc == Predkosc) return;
    Predkosc = predkosc;
    UpdateDataControlBlock();
}

void TCom::SetParity(TParity parzystosc) {
    if (parzystosc == Parzystosc) return;
    Parzystosc = parzystosc;
    UpdateDataControlBlock();
}

void TCom::SetStopBits(TStopBits stop) {
    if (stop == BityStopu) return;
    BityStopu = stop;
    UpdateDataControlBlock();
}

void TCom::SetDataBits(TDataBits bity) {
    if (bity == BityDanych) return;
    BityDanych = bity;
    UpdateDataControlBlock();
}

void TCom::SetFlowControl(TFlowControl kontrola) {
    if (kontrola == KontrolaPrzeplywu) return;
    KontrolaPrzeplywu = kontrola;
    UpdateDataControlBlock();
}

void TCom::SetOptions(TCommOptions opcje) {
    if (opcje == Opcje) return;
    Opcje = opcje;
    UpdateDataControlBlock();
}

// Starts from the current termios so only the fields applyLineSettings touches change. A failure
// code goes to *blad, which must not be null.
bool TCom::ZapiszUstawieniaLinii(int* blad) {
    termios obecne{};
    if (::tcgetattr(Uchwyt, &obecne) != 0) {
        *blad = errno;
        return false;
    }
    termios chciane = obecne;
    if (!platform::applyLineSettings(chciane,
                                     UstawieniaLinii(Predkosc, Parzystosc, BityStopu, BityDanych, Opcje))) {
        *blad = EINVAL;
        return false;
    }
    // A pty driver drops PARENB, and glibc then reports EINVAL although the
    // rest was applied: on a pty the read-back below decides.
    if (::tcsetattr(Uchwyt, TCSANOW, &chciane) != 0 && !(PseudoTerminal && errno == EINVAL)) {
        *blad = errno;
        return false;
    }
    // tcsetattr succeeds when any part of the request was taken; only reading
    // back shows whether the line runs as asked.
    termios przyjete{};
    if (::tcgetattr(Uchwyt, &przyjete) != 0) {
        *blad = errno;
        return false;
    }
    if (!platform::lineSettingsTaken(chciane, przyjete, PseudoTerminal)) {
        *blad = EINVAL;
        return false;
    }
    return true;
}

// Does nothing while closed; Open applies the stored settings.
void TCom::UpdateDataControlBlock() {
    if (!Otwarty) return;
    int blad = 0;
    if (!ZapiszUstawieniaLinii(&blad)) RaiseCommError("Error updating DataControlBlock (Error: %d)", blad);
}

void TCom::UpdateCommTimeouts() {
    if (!Otwarty) return;
    CzasOdczytuStaly = 1000;
    // Integer division: 19200 baud gives 1, 9600 gives 2, 38400 gives 0. A rate of 0 gives 0
    // rather than dividing by zero.
    CzasZapisuNaBajt = Predkosc ? 19200 / Predkosc : 0;
    CzasZapisuStaly = 0;
    // Reads never block in the driver; Read waits on its own deadline.
    termios t{};
    if (::tcgetattr(Uchwyt, &t) != 0) RaiseCommError("Error updating CommTimeouts (Error: %d)", errno);
    // VMIN 0 with VTIME 0 makes read return at once with whatever is queued.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(Uchwyt, TCSANOW, &t) != 0)
        RaiseCommError("Error updating CommTimeouts (Error: %d)", errno);
}

// Returns false when the port is closed, when TIOCMGET fails, or for an unknown line.
bool TCom::GetModemState(int ktory) {
    if (!Otwarty) return false;
    int bity = 0;
    if (::ioctl(Uchwyt, TIOCMGET, &bity) != 0) return false;
    switch (ktory) {
    case MODEM_CTS:
        return bity & TIOCM_CTS;
    case MODEM_DSR:
        return bity & TIOCM_DSR;
    case MODEM_RING:
        return bity & TIOCM_RNG;
    case MODEM_RLSD:
        return bity & TIOCM_CAR;
    default:
        return false;
    }
}

bool TCom::GetComState(int ktory) {
    if (!Otwarty) return false;
    // The tty layer reports no DSR, RLSD or XOFF hold; only a CTS hold can be
    // told, from hardware flow control being on while CTS is low.
    if (ktory >= 2 && ktory <= 5) return false;
    termios t{};
    int bity = 0;
    if (::tcgetattr(Uchwyt, &t) != 0 || ::ioctl(Uchwyt, TIOCMGET, &bity) != 0) return false;
    return (t.c_cflag & CRTSCTS) && !(bity & TIOCM_CTS);
}

void TCom::EscapeComm(int funkcja) {
    if (!Otwarty) RaiseCommError("Port not open (Error: %d)", -1);
    int linia = 0;
    int wynik = -1;
    // An unknown function leaves wynik at -1 and errno at EINVAL, so it throws with EINVAL.
    errno = EINVAL;
    switch (funkcja) {
    case SETDTR:
        linia = TIOCM_DTR;
        wynik = ::ioctl(Uchwyt, TIOCMBIS, &linia);
        break;
    case CLRDTR:
        linia = TIOCM_DTR;
        wynik = ::ioctl(Uchwyt, TIOCMBIC, &linia);
        break;
    case SETRTS:
        linia = TIOCM_RTS;
        wynik = ::ioctl(Uchwyt, TIOCMBIS, &linia);
        break;
    case CLRRTS:
        linia = TIOCM_RTS;
        wynik = ::ioctl(Uchwyt, TIOCMBIC, &linia);
        break;
    case SETBREAK:
        wynik = ::ioctl(Uchwyt, TIOCSBRK);
        break;
    case CLRBREAK:
        wynik = ::ioctl(Uchwyt, TIOCCBRK);
        break;
    case SETXOFF:
        wynik = ::tcflow(Uchwyt, TCOOFF);
        break;
    case SETXON:
        wynik = ::tcflow(Uchwyt, TCOON);
        break;
    default:
        break;
    }
    if (wynik != 0) RaiseCommError("EscapeCommFunction failure (Error: %d)", errno);
}

void TCom::SetDTRState(bool stan) {
    EscapeComm(stan ? SETDTR : CLRDTR);
}

void TCom::SetRTSState(bool stan) {
    EscapeComm(stan ? SETRTS : CLRRTS);
}

void TCom::SetBREAKState(bool stan) {
    EscapeComm(stan ? SETBREAK : CLRBREAK);
    // Both queues are flushed after the break changes.
    if (Otwarty) ::tcflush(Uchwyt, TCIOFLUSH);
}

void TCom::SetXONState(bool stan) {
    // true resumes suspended output; false suspends it.
    EscapeComm(stan ? SETXON : SETXOFF);
}

void TCom::RaiseCommError(const QString& komunikat, int kod) {
    // Every "%d" is replaced by the code; it always throws.
    throw ECom(QString(komunikat).replace(QLatin1StringView("%d"), QString::number(kod)), kod);
}

// Keyed by port number; a repeated number keeps the last entry listed.
std::map<int, TPortInformacje> TCom::MapaPortow() {
    std::map<int, TPortInformacje> mapa;
    for (const platform::SerialPortInfo& p : platform::listSerialPorts()) {
        TPortInformacje info;
        info.Numer = p.number;
        info.Opis = p.description;
        info.Rodzaj = static_cast<int>(p.kind);
        info.Sciezka = p.devicePath;
        mapa[p.number] = info;
    }
    return mapa;
}

std::vector<TPortCom> TCom::WektorPortowCom() {
    std::vector<TPortCom> wynik;
    // std::map order gives the ports sorted by number.
    for (const auto& [numer, info] : MapaPortow()) {
        TPortCom port;
        port.Numer = numer;
        port.Nazwa = QStringLiteral("Com ") + QString::number(numer);
        port.Opis = info.Opis;
        wynik.push_back(port);
    }
    return wynik;
}

// Re-lists the ports on each call and checks for kind 4.
bool TCom::SprawdzPortBT(int numer) {
    const auto mapa = MapaPortow();
    const auto it = mapa.find(numer);
    return it != mapa.end() && it->second.Rodzaj == 4;
}

bool TCom::SprawdzPortFTDI(int numer) {
    const auto mapa = MapaPortow();
    const auto it = mapa.find(numer);
    // Kinds 2 and 3 both count.
    return it != mapa.end() && (it->second.Rodzaj == 3 || it->second.Rodzaj == 2);
}

QString TCom::NazwaUrzadzeniaPortu(int numer) {
    return platform::devicePathForPortNumber(numer);
}
