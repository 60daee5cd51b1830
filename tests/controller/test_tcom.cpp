// The serial component on pseudo-terminal pairs: the test holds the master
// side (the "controller") and the component opens the slave path.
#include "TCom.h"

#include <QTemporaryFile>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Owns both ends of one pseudo-terminal pair, and the destructor closes whichever ends are still
// open; if openpty fails, path stays empty and both descriptors stay -1.
struct Pty {
    int master = -1;
    int slave = -1;
    QString path;

    Pty() {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = QString::fromLocal8Bit(name);
        // The master is made non-blocking so that the read in receive, which runs only after poll
        // reports data, can never hang the test.
        if (master >= 0) ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        closeMaster();
        if (slave >= 0) ::close(slave);
    }
    // Resetting master to -1 lets tests close the controller side early without the destructor
    // closing that descriptor a second time.
    void closeMaster() {
        if (master >= 0) ::close(master);
        master = -1;
    }
    void send(const QByteArray& bytes) const {
        // A gtest ASSERT inside this void member returns only from send, so the calling test keeps
        // running after a short write and fails later on the comparison.
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), bytes.size());
    }
    // Collects bytes from the master until it has the wanted count or 20 seconds pass. The result
    // can be short, so callers compare it with the whole expected frame.
    QByteArray receive(int wanted) const {
        QByteArray out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (out.size() < wanted && std::chrono::steady_clock::now() < end) {
            pollfd p{master, POLLIN, 0};
            // A poll timeout (50 ms) or error just retries until the deadline.
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[256];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) out.append(buf, n);
        }
        return out;
    }
};

// Bytes written on the master reach the slave's input queue a moment later (the
// kernel moves them on its own time: a generous limit on a loaded machine).
int waitForQueue(TCom& com, int wanted) {
    // InQueCount gives -1 on a closed port, which is below any wanted count, so a dead port waits
    // out the full 20 seconds and then returns -1.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int n = 0;
    while ((n = com.InQueCount()) < wanted && std::chrono::steady_clock::now() < end)
        ::usleep(5000);
    return n;
}

// Only ECom is caught, and any other exception escapes to the test. The placeholder text matches
// none of the expected error strings, so a missing throw shows up as a mismatch.
QString errorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const ECom& e) {
        return e.Tekst();
    }
    return QStringLiteral("<no exception>");
}

// The order the controller uses: open with the defaults, then the line format.
void openForController(TCom& com, const QString& path) {
    com.SetDeviceName(path);
    com.Open();
    // This ASSERT returns only from the helper, so on failure the test goes on with a closed port
    // and fails at its own checks.
    ASSERT_TRUE(com.Enabled()) << com.OstatniBlad();
    com.SetBaudRate(19200);
    com.SetDataBits(db8);
    com.SetStopBits(sbOne);
    com.SetParity(paOdd);
}

} // namespace

TEST(TCom, OpensWithTheControllerLineFormat) {
    Pty pty;
    ASSERT_FALSE(pty.path.isEmpty());
    TCom com;
    openForController(com, pty.path);

    termios t{};
    ASSERT_EQ(::tcgetattr(pty.slave, &t), 0);
    EXPECT_EQ(cfgetispeed(&t), B19200);
    EXPECT_EQ(cfgetospeed(&t), B19200);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_TRUE(t.c_cflag & PARODD);
    // PARENB is asked for too, but the pty driver clears it on every
    // tcsetattr (it has no line to put a parity bit on).
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    // The component leaves the slave in raw mode: no line editing and no echo.
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
}

TEST(TCom, ExclusiveOpen) {
    Pty pty;
    TCom first;
    openForController(first, pty.path);

    // A second Open on the same open object throws with code -1 and leaves the first connection
    // working.
    EXPECT_EQ(errorText([&] { first.Open(); }), QStringLiteral("Port already assigned (open) (Error: -1)"));
    EXPECT_TRUE(first.Enabled());

    TCom second;
    second.SetDeviceName(pty.path);
    second.Open(); // a port in use raises nothing: the caller tests Enabled
    EXPECT_FALSE(second.Enabled());
    // The refusal is recorded as errno EBUSY in OstatniBlad rather than thrown.
    EXPECT_EQ(second.OstatniBlad(), EBUSY);

    first.Close();
    // Once the first component has closed, the same second object opens successfully with no reset
    // needed.
    second.Open();
    EXPECT_TRUE(second.Enabled());
}

TEST(TCom, RefusesWhatIsNotATerminal) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // A regular file, a non-terminal device, a directory, a missing path and an empty name. Each
    // must fail quietly.
    const QString paths[] = {file.fileName(), QStringLiteral("/dev/null"), QStringLiteral("/tmp"),
                             QStringLiteral("/nonexistent/tty"), QString()};
    for (const QString& path : paths) {
        TCom com;
        com.SetDeviceName(path);
        EXPECT_NO_THROW(com.Open()) << path.toStdString();
        EXPECT_FALSE(com.Enabled()) << path.toStdString();
        EXPECT_NE(com.OstatniBlad(), 0) << path.toStdString();
        char b = 0;
        // Every I/O and queue query on a port that never opened returns -1.
        EXPECT_EQ(com.Write(&b, 1), -1);
        EXPECT_EQ(com.Read(&b, 1), -1);
        EXPECT_EQ(com.InQueCount(), -1);
        EXPECT_EQ(com.OutQueCount(), -1);
    }
}

TEST(TCom, WriteReadQueueAndPurge) {
    Pty pty;
    TCom com;
    openForController(com, pty.path);

    // The explicit length keeps the embedded zero byte, which the C-string constructor would treat
    // as the end.
    const QByteArray frame("\x55\x10\x00\x02\x01\x02\xAA\xBB", 8);
    EXPECT_EQ(com.Write(frame.data(), frame.size()), frame.size());
    EXPECT_EQ(pty.receive(frame.size()), frame);
    // Only a non-negative count is checked, because how far the output has drained depends on
    // timing.
    EXPECT_GE(com.OutQueCount(), 0);

    pty.send(QByteArray("\x55\x01\x02\x03\x04\x05\x06", 7));
    ASSERT_EQ(waitForQueue(com, 7), 7);
    char buf[16] = {};
    EXPECT_EQ(com.Read(buf, 6), 6);
    EXPECT_EQ(QByteArray(buf, 6), QByteArray("\x55\x01\x02\x03\x04\x05", 6));
    // Reading 6 of the 7 queued bytes leaves exactly 1 waiting.
    EXPECT_EQ(com.InQueCount(), 1);
    EXPECT_EQ(com.Read(buf, 0), 0);

    pty.send(QByteArray(100, '\x7f'));
    // The 100 new bytes plus the 1 left over from the previous read make at least 101.
    ASSERT_GE(waitForQueue(com, 101), 101);
    com.PurgeIn();
    EXPECT_EQ(com.InQueCount(), 0);
    com.PurgeOut();
    EXPECT_TRUE(com.Enabled());
}

TEST(TCom, ReadOfMoreThanWaitingReturnsWhatCameWithinTheTimeout) {
    Pty pty;
    TCom com;
    openForController(com, pty.path);
    pty.send("abc");
    ASSERT_EQ(waitForQueue(com, 3), 3);
    char buf[8];
    // Read gives up at its own deadline; the test only waits for it to come back.
    auto odczyt = std::async(std::launch::async, [&] { return com.Read(buf, 8); });
    ASSERT_EQ(odczyt.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "Read never returned";
    EXPECT_EQ(odczyt.get(), 3);
    EXPECT_TRUE(com.Enabled());
}

TEST(TCom, WriteThatCannotCompleteReturnsAPartialCount) {
    Pty pty;
    TCom com;
    // This speed is only stored, because the port is not open yet. openForController then sets
    // 19200 once the port is open.
    com.SetBaudRate(115200);
    openForController(com, pty.path);
    // Nobody reads the master: the pty buffer fills and the write gives up.
    const QByteArray big(1 << 20, 'x');
    const int written = com.Write(big.data(), big.size());
    EXPECT_GT(written, 0);
    EXPECT_LT(written, big.size());
    EXPECT_TRUE(com.Enabled());
}

TEST(TCom, MasterClosedWhileOpenClosesThePort) {
    enum class Op { Write, Read, InQue, OutQue };
    for (Op op : {Op::Write, Op::Read, Op::InQue, Op::OutQue}) {
        Pty pty;
        TCom com;
        openForController(com, pty.path);
        // Closing the master hangs up the slave that the component holds open.
        pty.closeMaster();
        char b[4] = {1, 2, 3, 4};
        switch (op) {
        case Op::Write:
            // After the hang-up, Write and Read return 0 and the queue queries return -1. Each of
            // them closes the port, which is why the Write below gets -1.
            EXPECT_EQ(com.Write(b, 4), 0);
            break;
        case Op::Read:
            EXPECT_EQ(com.Read(b, 4), 0);
            break;
        case Op::InQue:
            EXPECT_EQ(com.InQueCount(), -1);
            break;
        case Op::OutQue:
            EXPECT_EQ(com.OutQueCount(), -1);
            break;
        }
        EXPECT_FALSE(com.Enabled()) << int(op);
        EXPECT_NE(com.OstatniBlad(), 0) << int(op);
        EXPECT_EQ(com.Write(b, 4), -1);
        // Closing a port that was already closed by the failure raises nothing.
        EXPECT_NO_THROW(com.Close());
    }
}

TEST(TCom, LineSettingErrorsCarryErrno) {
    Pty pty;
    TCom com;
    openForController(com, pty.path);
    // 12345 is not a standard speed, so setting it fails with EINVAL. The port stays open.
    EXPECT_EQ(errorText([&] { com.SetBaudRate(12345); }),
              QStringLiteral("Error updating DataControlBlock (Error: %1)").arg(EINVAL));
    EXPECT_TRUE(com.Enabled());
    // Reading back the speed: it stayed at the last good value.
    termios t{};
    ASSERT_EQ(::tcgetattr(pty.slave, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B19200);
}

TEST(TCom, FailedSetupDuringOpenLeavesThePortClosed) {
    Pty pty;
    TCom com;
    com.SetBaudRate(12345); // stored only: the port is closed
    com.SetDeviceName(pty.path);
    // The stored bad speed is applied during Open, which throws and leaves the port closed.
    // Correcting the value lets the next Open succeed.
    EXPECT_EQ(errorText([&] { com.Open(); }),
              QStringLiteral("Error updating DataControlBlock (Error: %1)").arg(EINVAL));
    EXPECT_FALSE(com.Enabled());
    com.SetBaudRate(19200);
    com.Open();
    EXPECT_TRUE(com.Enabled());
}

TEST(TCom, SameValueDoesNotTouchThePort) {
    Pty pty;
    TCom com;
    openForController(com, pty.path);
    termios t{};
    ASSERT_EQ(::tcgetattr(pty.slave, &t), 0);
    cfsetspeed(&t, B9600);
    ASSERT_EQ(::tcsetattr(pty.slave, TCSANOW, &t), 0);
    // The speed is changed on the slave behind the component's back. Setting 19200, the value
    // already stored, skips the terminal call, so the 9600 remains.
    com.SetBaudRate(19200);
    ASSERT_EQ(::tcgetattr(pty.slave, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B9600);
}

TEST(TCom, SettersWhileClosedAreStored) {
    TCom com;
    com.SetDeviceName(QStringLiteral("/dev/ttyS7"));
    com.SetReadBufSize(100);
    com.SetWriteBufSize(200);
    com.SetBaudRate(19200);
    com.SetParity(paOdd);
    com.SetOptions(TCommOptions().set(coParityCheck));
    EXPECT_EQ(com.DeviceName(), QStringLiteral("/dev/ttyS7"));
    EXPECT_EQ(com.ReadBufSize(), 100);
    EXPECT_EQ(com.WriteBufSize(), 200);
    EXPECT_EQ(com.BaudRate(), 19200u);
    EXPECT_EQ(com.Parity(), paOdd);
    EXPECT_TRUE(com.Options().test(coParityCheck));
}

TEST(TCom, DeviceNameAndBufferSizesFixedWhileOpen) {
    Pty pty;
    TCom com;
    openForController(com, pty.path);
    com.SetDeviceName(QStringLiteral("/dev/other"));
    // While the port is open, these setters are ignored: the name stays the pty path and the read
    // buffer size stays at 4096.
    com.SetReadBufSize(1);
    EXPECT_EQ(com.DeviceName(), pty.path);
    EXPECT_EQ(com.ReadBufSize(), 4096);
}

TEST(TCom, EscapeFunctionsAndModemLines) {
    TCom closed;
    // On a closed port, setting a line throws "Port not open", while the queries just answer
    // false.
    EXPECT_EQ(errorText([&] { closed.SetDTRState(true); }), QStringLiteral("Port not open (Error: -1)"));
    EXPECT_FALSE(closed.GetModemState(TCom::MODEM_CTS));
    EXPECT_FALSE(closed.GetComState(1));

    Pty pty;
    TCom com;
    openForController(com, pty.path);
    // A pty has no modem lines: the driver refuses, and the text says why.
    const QString dtr = errorText([&] { com.SetDTRState(true); });
    EXPECT_TRUE(dtr.startsWith(QStringLiteral("EscapeCommFunction failure (Error: "))) << dtr.toStdString();
    // The text must carry a real errno rather than 0.
    EXPECT_FALSE(dtr.endsWith(QStringLiteral("(Error: 0)")));
    // An unknown function code such as 77 is refused with EINVAL.
    EXPECT_EQ(errorText([&] { com.EscapeComm(77); }),
              QStringLiteral("EscapeCommFunction failure (Error: %1)").arg(EINVAL));
    EXPECT_NO_THROW(com.SetXONState(true));
    // Every line number queried, including the out-of-range 9, reads as false on a pty.
    for (int line : {0, 1, 2, 3, 4, 9})
        EXPECT_FALSE(com.GetModemState(line)) << line;
    EXPECT_TRUE(com.Enabled());
}

TEST(TComPorts, EnvironmentEntriesAreOfferedAsComPorts) {
    Pty pty;
    const QByteArray old = qgetenv("DORNALT_PORTS");
    const bool had = qEnvironmentVariableIsSet("DORNALT_PORTS");
    // The entries are number=path pairs separated by semicolons, and a malformed entry is included
    // among them. Port listing must still succeed.
    qputenv("DORNALT_PORTS", QStringLiteral("7=%1;950=/tmp/dornalt-sim;bad").arg(pty.path).toLocal8Bit());

    const auto ports = TCom::WektorPortowCom();
    auto find = [&](int n) {
        for (const TPortCom& p : ports)
            if (p.Numer == n) return p;
        return TPortCom{-1, {}, {}};
    };
    EXPECT_EQ(find(7).Nazwa, QStringLiteral("Com 7"));
    EXPECT_TRUE(find(7).Opis.isEmpty());
    EXPECT_EQ(find(950).Nazwa, QStringLiteral("Com 950"));
    // The offered ports are sorted by ascending number.
    for (size_t i = 1; i < ports.size(); ++i)
        EXPECT_LT(ports[i - 1].Numer, ports[i].Numer);
    EXPECT_FALSE(TCom::SprawdzPortBT(7));
    EXPECT_FALSE(TCom::SprawdzPortFTDI(7));
    EXPECT_EQ(TCom::NazwaUrzadzeniaPortu(7), pty.path);
    // Numbers absent from the variable still map to a device, 21 to /dev/ttyUSB0, while 1024 maps
    // to nothing.
    EXPECT_EQ(TCom::NazwaUrzadzeniaPortu(21), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_TRUE(TCom::NazwaUrzadzeniaPortu(1024).isEmpty());

    TCom com;
    com.SetDeviceName(TCom::NazwaUrzadzeniaPortu(7));
    com.Open();
    EXPECT_TRUE(com.Enabled());

    // The variable is restored to its previous state, or removed if it was unset, so that later
    // tests see the original environment.
    if (had)
        qputenv("DORNALT_PORTS", old);
    else
        qunsetenv("DORNALT_PORTS");
}
