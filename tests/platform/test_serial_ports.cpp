// Port numbering, the DORNALT_PORTS overrides, port kinds and the termios rules.
#include "SerialPorts.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace platform;

// Each device family owns a fixed block of numbers. ttyS0..19 become 1..20, ttyUSB0..19 become
// 21..40, ttyACM starts at 41 and rfcomm at 61. So ttyACM3 is 41+3 = 44, and rfcomm962 lands on
// 1023, the highest number that still has a name.
TEST(PortNumbering, DeviceNamesMapToFixedNumbersAndBack) {
    struct Case {
        const char* name;
        int number;
    };
    const Case cases[] = {
        {"ttyS0", 1},    {"ttyS19", 20},  {"ttyUSB0", 21}, {"ttyUSB19", 40},
        {"ttyACM0", 41}, {"ttyACM3", 44}, {"rfcomm0", 61}, {"rfcomm962", 1023},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(portNumberForDeviceName(QString::fromLatin1(c.name)), c.number) << c.name;
        EXPECT_EQ(deviceNameForPortNumber(c.number), QString::fromLatin1(c.name)) << c.number;
    }
}

// Numbers are refused in these cases: past a family's block (ttyS20 would collide with ttyUSB0's
// 21), with a leading zero, a sign or no digits, or from an unknown family. Numbers 0, negatives
// and 1024 and up map to an empty name.
TEST(PortNumbering, NamesOutsideTheMappingHaveNoNumber) {
    for (const char* name : {"ttyS20", "ttyUSB20", "ttyACM", "ttyS01", "ttyS-1", "rfcomm963", "tty0",
                             "ttyAMA0", "console", "ptmx", "ttyUSBx", ""})
        EXPECT_EQ(portNumberForDeviceName(QString::fromLatin1(name)), 0) << name;
    for (int number : {0, -3, 1024, 5000})
        EXPECT_TRUE(deviceNameForPortNumber(number).isEmpty()) << number;
}

// Entries are split on ';' and trimmed around '='. An entry is dropped if its number is not
// 1..1023, if its path is empty, or if it has no '=' or no number. For "7", the second entry
// (/dev/pts/4) replaces the first, which leaves two entries.
TEST(PortOverrides, ParsesEntriesAndSkipsMalformedOnes) {
    const auto m =
        parsePortOverrides(u" 7=/dev/pts/3; 8 = /tmp/sim ;;x=/a;0=/b;1024=/c;9=;=/d;12/e;7=/dev/pts/4");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m.at(7), QStringLiteral("/dev/pts/4")); // the later entry wins
    EXPECT_EQ(m.at(8), QStringLiteral("/tmp/sim"));
    EXPECT_TRUE(parsePortOverrides(u"").empty());
}

// Vendor id 0403 alone makes an FTDI port. Underscores in the model text turn into spaces in the
// description. A description mentioning Bluetooth makes even a ttyACM port a Bluetooth one.
TEST(PortKinds, ClassifiedFromNameVendorAndDescription) {
    struct Case {
        TtyDeviceFacts facts;
        SerialPortKind kind;
        QString description;
    };
    const Case cases[] = {
        {{"rfcomm0", "/dev/rfcomm0", "", "", "", false}, SerialPortKind::Bluetooth, ""},
        {{"ttyUSB0", "/dev/ttyUSB0", "0403", "FTDI", "FT232R_USB_UART", false},
         SerialPortKind::Ftdi,
         "FTDI FT232R USB UART"},
        {{"ttyUSB1", "/dev/ttyUSB1", "067b", "Prolific", "Prolific USB-Serial", false},
         SerialPortKind::Serial,
         "Prolific USB-Serial"},
        {{"ttyACM0", "/dev/ttyACM0", "1234", "", "Bluetooth Serial Adapter", false},
         SerialPortKind::Bluetooth,
         "Bluetooth Serial Adapter"},
        {{"ttyS0", "/dev/ttyS0", "", "", "", false}, SerialPortKind::Serial, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classifyTty(c.facts), c.kind) << c.facts.sysName.toStdString();
        EXPECT_EQ(describeTty(c.facts), c.description) << c.facts.sysName.toStdString();
    }
}

// The list comes out sorted by number. ttyS3, whose last flag marks a placeholder, and ttyUSB25,
// which has no number, are left out. rfcomm1 gets /dev/rfcomm1 even with an empty path. Override
// 21 replaces the FTDI adapter's entry and becomes kind Other, while override 7 adds a port with
// no device behind it.
TEST(PortList, NumbersDevicesSkipsPlaceholdersAndAddsOverrides) {
    const std::vector<TtyDeviceFacts> devices = {
        {"ttyUSB0", "/dev/ttyUSB0", "0403", "FTDI", "FT232R", false},
        {"ttyS0", "/dev/ttyS0", "", "", "", false}, // a UART udev knows nothing about
        {"ttyS3", "/dev/ttyS3", "", "", "", true},  // an empty 8250 slot
        {"ttyUSB25", "/dev/ttyUSB25", "", "", "", false},
        {"rfcomm1", "", "", "", "", false},
    };
    const auto list = buildPortList(devices, {{21, "/dev/pts/9"}, {7, "/tmp/sim"}});
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].number, 1);
    EXPECT_EQ(list[0].devicePath, QStringLiteral("/dev/ttyS0"));
    EXPECT_TRUE(list[0].description.isEmpty());
    EXPECT_EQ(list[0].kind, SerialPortKind::Serial);
    EXPECT_EQ(list[1].number, 7);
    EXPECT_EQ(list[1].devicePath, QStringLiteral("/tmp/sim"));
    EXPECT_EQ(list[2].number, 21); // the override replaced the adapter with this number
    EXPECT_EQ(list[2].devicePath, QStringLiteral("/dev/pts/9"));
    EXPECT_EQ(list[2].kind, SerialPortKind::Other);
    EXPECT_EQ(list[3].number, 62);
    EXPECT_EQ(list[3].devicePath, QStringLiteral("/dev/rfcomm1"));
    EXPECT_EQ(list[3].kind, SerialPortKind::Bluetooth);
}

// Raw mode clears line editing, echo, signal keys, CR translation and XON flow control. VMIN and
// VTIME of 0 make reads return at once with whatever has arrived. Parity code 1 means odd parity.
TEST(LineRules, ControllerLineFormatInRawMode) {
    termios t{};
    t.c_lflag = ICANON | ECHO | ISIG;
    t.c_iflag = ICRNL | IXON;
    LineSettings s;
    s.baudRate = 19200;
    s.parity = 1;
    s.stopBits = 1;
    s.dataBits = 8;
    ASSERT_TRUE(applyLineSettings(t, s));
    EXPECT_EQ(cfgetispeed(&t), B19200);
    EXPECT_EQ(cfgetospeed(&t), B19200);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR | CSTOPB), tcflag_t(PARENB | PARODD));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | INPCK), 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

// Parity codes: 0 none, 2 even, 3 mark (CMSPAR with PARODD), 4 space (CMSPAR alone). Stop-bit
// values 2 and 3 both set CSTOPB.
TEST(LineRules, ParityStopAndDataBitVariants) {
    struct Case {
        int parity, stopBits, dataBits;
        tcflag_t flags;
        tcflag_t size;
    };
    const Case cases[] = {
        {0, 1, 8, 0, CS8},
        {2, 3, 7, PARENB | CSTOPB, CS7},
        {3, 2, 5, PARENB | CMSPAR | PARODD | CSTOPB, CS5},
        {4, 1, 6, PARENB | CMSPAR, CS6},
    };
    for (const Case& c : cases) {
        termios t{};
        LineSettings s;
        s.parity = c.parity;
        s.stopBits = c.stopBits;
        s.dataBits = c.dataBits;
        ASSERT_TRUE(applyLineSettings(t, s));
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR | CSTOPB), c.flags) << c.parity;
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << c.dataBits;
    }
}

// An unsupported speed (12345, 0) or a data-bit count outside 5..8 makes the call return false. It
// is rejected before anything is written, so c_cflag keeps its CS7.
TEST(LineRules, UnsupportedValuesLeaveTheTermiosAlone) {
    for (auto [baud, bits] : {std::pair{12345u, 8}, {0u, 8}, {9600u, 9}, {9600u, 4}}) {
        termios t{};
        t.c_cflag = CS7;
        LineSettings s;
        s.baudRate = baud;
        s.dataBits = bits;
        EXPECT_FALSE(applyLineSettings(t, s)) << baud << " " << bits;
        EXPECT_EQ(t.c_cflag, tcflag_t(CS7));
    }
}

// A speed mismatch is refused in both modes. With the last argument true, a dropped PARENB is
// accepted, but an added CSTOPB is still refused.
TEST(LineRules, ReadBackComparison) {
    termios wanted{};
    LineSettings s;
    s.baudRate = 19200;
    s.parity = 1;
    ASSERT_TRUE(applyLineSettings(wanted, s));

    EXPECT_TRUE(lineSettingsTaken(wanted, wanted, false));
    termios slowed = wanted;
    cfsetspeed(&slowed, B9600);
    EXPECT_FALSE(lineSettingsTaken(wanted, slowed, false));
    EXPECT_FALSE(lineSettingsTaken(wanted, slowed, true));
    termios noParity = wanted;
    noParity.c_cflag &= ~PARENB;
    EXPECT_FALSE(lineSettingsTaken(wanted, noParity, false));
    EXPECT_TRUE(lineSettingsTaken(wanted, noParity, true)); // what the pty driver does to every request
    termios twoStops = wanted;
    twoStops.c_cflag |= CSTOPB;
    EXPECT_FALSE(lineSettingsTaken(wanted, twoStops, true));
}

// Only the listed errno values count as a lost link; EAGAIN and EINTR are retried. The deadline is
// the first value times the second plus the third: 100*2+50 = 250. A zero or negative result falls
// back to 1000, and the deadline is capped at 10000.
TEST(LinkRules, LostLinkErrorsAndWriteDeadline) {
    for (int e : {EIO, ENXIO, ENODEV, EBADF, EPIPE})
        EXPECT_TRUE(isLinkLostError(e)) << e;
    for (int e : {0, EAGAIN, EINTR, EINVAL, ENOTTY})
        EXPECT_FALSE(isLinkLostError(e)) << e;
    EXPECT_EQ(writeTimeoutMs(6, 1, 0), 6);
    EXPECT_EQ(writeTimeoutMs(100, 2, 50), 250);
    EXPECT_EQ(writeTimeoutMs(10, 0, 0), 1000);
    EXPECT_EQ(writeTimeoutMs(1 << 30, 2, 0), 10000);
    EXPECT_EQ(writeTimeoutMs(-5, 1, 0), 1000);
}
