/*
 * Turns tty device names into fixed connection numbers and back, one number range per name prefix,
 * and builds the sorted port list from udev facts and the DORNALT_PORTS overrides.
 * describeTtyDevices gathers the raw facts from udev, and buildPortList filters, numbers,
 * describes and classifies them before the overrides replace entries by number. The termios
 * helpers are separate: applyLineSettings fills a termios for a wanted line setup, and
 * lineSettingsTaken checks what the driver actually kept.
 */
#include "SerialPorts.h"

#include <QList>
#include <algorithm>
#include <cerrno>
#include <libudev.h>
#include <memory>

namespace platform {

namespace {

// One prefix owns the numbers first to first+count-1, and index n of that prefix is number
// first+n; for example ttyUSB3 is 21+3 = 24.
struct NamedRange {
    const char* prefix;
    int first;
    int count;
};

// rfcomm takes what is left below the FTDI connection numbers.
constexpr NamedRange kRanges[] = {
    {"ttyS", 1, 20},
    {"ttyUSB", 21, 20},
    {"ttyACM", 41, 20},
    {"rfcomm", 61, FirstFtdiConnectionNumber - 61},
};

// Accepts one to four decimal digits with no leading zero, though "0" alone is allowed; ttyS0
// gives index 0 and so number 1.
bool parseIndex(QStringView digits, int& index) {
    if (digits.isEmpty() || digits.size() > 4) return false;
    for (QChar c : digits)
        if (c < u'0' || c > u'9') return false;
    if (digits.size() > 1 && digits.front() == u'0') return false; // ttyS01 is not ttyS1
    index = digits.toInt();
    return true;
}

// A null from udev becomes an empty string, so callers can test isEmpty() instead of checking for
// null.
QString fromUdev(const char* text) {
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

// udev escapes spaces in ID_MODEL as '_'; the *_ENC variants are not nicer.
QString readable(QString text) {
    return text.replace(u'_', u' ').simplified();
}

} // namespace

// The first prefix that matches decides the result; an unparsable index or one past the range
// gives 0, so ttyS20 (index 20, count 20) gets no number while ttyACM5 gets 46.
int portNumberForDeviceName(QStringView sysName) {
    for (const NamedRange& r : kRanges) {
        const QLatin1StringView prefix(r.prefix);
        if (!sysName.startsWith(prefix)) continue;
        int index = 0;
        if (!parseIndex(sysName.mid(prefix.size()), index)) return 0;
        return index < r.count ? r.first + index : 0;
    }
    return 0;
}

// Inverse of portNumberForDeviceName: 24 gives "ttyUSB3", and a number outside every range gives
// an empty string.
QString deviceNameForPortNumber(int number) {
    for (const NamedRange& r : kRanges)
        if (number >= r.first && number < r.first + r.count)
            return QLatin1StringView(r.prefix) + QString::number(number - r.first);
    return {};
}

// Parses entries of the form "number=path" separated by ';', for example "2 = /dev/pts/4; x=y"
// gives {2: "/dev/pts/4"}. Entries without '=', with '=' first, with a non-numeric or out-of-range
// number, or with an empty path are skipped, and a later duplicate number wins.
std::map<int, QString> parsePortOverrides(QStringView text) {
    std::map<int, QString> result;
    for (QStringView entry : text.split(u';')) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq <= 0) continue;
        bool ok = false;
        const int number = entry.left(eq).trimmed().toInt(&ok);
        const QString path = entry.mid(eq + 1).trimmed().toString();
        if (!ok || number < 1 || number >= FirstFtdiConnectionNumber || path.isEmpty()) continue;
        result[number] = path;
    }
    return result;
}

// An unset variable reads as an empty string, which gives an empty map.
std::map<int, QString> portOverridesFromEnvironment() {
    return parsePortOverrides(qEnvironmentVariable("DORNALT_PORTS"));
}

// The order of checks matters: an rfcomm name or a description mentioning bluetooth wins even over
// vendor id 0403. Other ttyS, ttyUSB and ttyACM devices are Serial.
SerialPortKind classifyTty(const TtyDeviceFacts& facts) {
    if (facts.sysName.startsWith(u"rfcomm")) return SerialPortKind::Bluetooth;
    if (describeTty(facts).contains(u"bluetooth", Qt::CaseInsensitive)) return SerialPortKind::Bluetooth;
    if (facts.vendorId.compare(u"0403", Qt::CaseInsensitive) == 0) return SerialPortKind::Ftdi;
    if (facts.sysName.startsWith(u"ttyS") || facts.sysName.startsWith(u"ttyUSB") ||
        facts.sysName.startsWith(u"ttyACM"))
        return SerialPortKind::Serial;
    return SerialPortKind::Other;
}

// Underscores become spaces first; when the model already starts with the vendor, only the model
// is returned, so vendor "ABC" with model "ABC_Adapter" gives "ABC Adapter", not "ABC ABC
// Adapter".
QString describeTty(const TtyDeviceFacts& facts) {
    const QString vendor = readable(facts.vendor);
    const QString model = readable(facts.model);
    if (vendor.isEmpty()) return model;
    if (model.isEmpty() || model.startsWith(vendor, Qt::CaseInsensitive))
        return model.isEmpty() ? vendor : model;
    return vendor + u' ' + model;
}

// Placeholder UARTs and unnumbered names are dropped, and a later device with the same number
// replaces an earlier one. An override replaces a device entry whole, leaving the description
// empty and the kind at its default. Because the entries are keyed in a std::map, the result comes
// out sorted by number.
std::vector<SerialPortInfo> buildPortList(const std::vector<TtyDeviceFacts>& devices,
                                          const std::map<int, QString>& overrides) {
    std::map<int, SerialPortInfo> byNumber;
    for (const TtyDeviceFacts& d : devices) {
        if (d.placeholderUart) continue;
        const int number = portNumberForDeviceName(d.sysName);
        if (number == 0) continue;
        SerialPortInfo info;
        info.number = number;
        info.devicePath = d.devNode.isEmpty() ? QStringLiteral("/dev/") + d.sysName : d.devNode;
        info.description = describeTty(d);
        info.kind = classifyTty(d);
        byNumber[number] = info;
    }
    for (const auto& [number, path] : overrides) {
        SerialPortInfo info;
        info.number = number;
        info.devicePath = path;
        byNumber[number] = info;
    }
    std::vector<SerialPortInfo> result;
    result.reserve(byNumber.size());
    for (auto& [number, info] : byNumber)
        result.push_back(std::move(info));
    return result;
}

// Returns an empty list when udev cannot be used. Device details are filled in order of
// preference: udev database names first, then the raw ID_* properties, then the sysfs attributes
// of the USB parent.
std::vector<TtyDeviceFacts> describeTtyDevices() {
    std::vector<TtyDeviceFacts> result;
    std::unique_ptr<udev, decltype(&udev_unref)> ctx(udev_new(), &udev_unref);
    if (!ctx) return result;
    std::unique_ptr<udev_enumerate, decltype(&udev_enumerate_unref)> en(udev_enumerate_new(ctx.get()),
                                                                        &udev_enumerate_unref);
    if (!en) return result;
    udev_enumerate_add_match_subsystem(en.get(), "tty");
    udev_enumerate_scan_devices(en.get());
    for (udev_list_entry* e = udev_enumerate_get_list_entry(en.get()); e; e = udev_list_entry_get_next(e)) {
        std::unique_ptr<udev_device, decltype(&udev_device_unref)> dev(
            udev_device_new_from_syspath(ctx.get(), udev_list_entry_get_name(e)), &udev_device_unref);
        if (!dev) continue;
        TtyDeviceFacts f;
        f.sysName = fromUdev(udev_device_get_sysname(dev.get()));
        if (portNumberForDeviceName(f.sysName) == 0) continue;
        // Virtual consoles and pseudo-terminals have no parent device; an
        // RFCOMM tty bound before its adapter came up has none either.
        udev_device* parent = udev_device_get_parent(dev.get());
        if (!parent && !f.sysName.startsWith(u"rfcomm")) continue;
        f.devNode = fromUdev(udev_device_get_devnode(dev.get()));
        // The 8250 driver registers a fixed number of slots under its own
        // platform device whether or not a UART answers there.
        if (parent && f.sysName.startsWith(u"ttyS")) {
            const QString parentSys = fromUdev(udev_device_get_sysname(parent));
            // Marks a ttyS slot that belongs to serial8250 itself, which buildPortList then leaves
            // out.
            f.placeholderUart = parentSys == u"serial8250";
        }
        auto prop = [&](const char* name) {
            return fromUdev(udev_device_get_property_value(dev.get(), name));
        };
        f.vendorId = prop("ID_VENDOR_ID");
        f.vendor = prop("ID_VENDOR_FROM_DATABASE");
        if (f.vendor.isEmpty()) f.vendor = prop("ID_VENDOR");
        f.model = prop("ID_MODEL_FROM_DATABASE");
        if (f.model.isEmpty()) f.model = prop("ID_MODEL");
        // Without a running udev daemon there are no ID_* properties; sysfs
        // still has the USB descriptors.
        if (udev_device* usb =
                udev_device_get_parent_with_subsystem_devtype(dev.get(), "usb", "usb_device")) {
            // The sysfs attributes only fill fields that are still empty, so udev properties keep
            // priority.
            auto attr = [&](const char* name) { return fromUdev(udev_device_get_sysattr_value(usb, name)); };
            if (f.vendorId.isEmpty()) f.vendorId = attr("idVendor");
            if (f.vendor.isEmpty()) f.vendor = attr("manufacturer");
            if (f.model.isEmpty()) f.model = attr("product");
        }
        result.push_back(std::move(f));
    }
    return result;
}

// Reads the environment on every call, so a change to DORNALT_PORTS applies to the next listing.
std::vector<SerialPortInfo> listSerialPorts() {
    return buildPortList(describeTtyDevices(), portOverridesFromEnvironment());
}

// An override takes precedence even for a number with no device behind it. Otherwise the path is
// built from the name alone, without checking that the node exists.
QString devicePathForPortNumber(int number) {
    const auto overrides = portOverridesFromEnvironment();
    if (auto it = overrides.find(number); it != overrides.end()) return it->second;
    const QString name = deviceNameForPortNumber(number);
    return name.isEmpty() ? QString() : QStringLiteral("/dev/") + name;
}

// --- termios rules ---

speed_t speedForBaudRate(unsigned baudRate) {
    struct Pair {
        unsigned baud;
        speed_t speed;
    };
    // B0 serves as the "unsupported rate" result, which applyLineSettings turns into false; only
    // the exact rates in this table are accepted.
    static constexpr Pair kSpeeds[] = {
        {50, B50},           {75, B75},           {110, B110},         {134, B134},
        {150, B150},         {200, B200},         {300, B300},         {600, B600},
        {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
        {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
        {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000},
    };
    for (const Pair& p : kSpeeds)
        if (p.baud == baudRate) return p.speed;
    return B0;
}

// Works on a copy that is assigned to t only at the end, so t is left unchanged whenever false is
// returned for an unknown rate or data size. Parity codes are: 1 odd, 2 even, 3 mark, 4 space;
// anything else means no parity.
bool applyLineSettings(termios& t, const LineSettings& s) {
    const speed_t speed = speedForBaudRate(s.baudRate);
    if (speed == B0) return false;
    tcflag_t size = 0;
    switch (s.dataBits) {
    case 5:
        size = CS5;
        break;
    case 6:
        size = CS6;
        break;
    case 7:
        size = CS7;
        break;
    case 8:
        size = CS8;
        break;
    default:
        return false;
    }
    termios n = t;
    cfmakeraw(&n);
    cfsetispeed(&n, speed);
    cfsetospeed(&n, speed);
    // Clears every framing and hardware flow-control bit first, so nothing from the previous
    // settings survives into the new line setup.
    n.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    n.c_cflag |= size | CLOCAL | CREAD;
    switch (s.parity) {
    case 1:
        n.c_cflag |= PARENB | PARODD;
        break;
    case 2:
        n.c_cflag |= PARENB;
        break;
    case 3:
        n.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case 4:
        n.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // termios knows one or two stop bits; one and a half is what a UART
    // sends for "two" with five data bits, so it maps to CSTOPB as well.
    if (s.stopBits >= 2) n.c_cflag |= CSTOPB;
    // Software flow control is always turned off, and the input parity check is enabled only on
    // request.
    n.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
    if (s.parityCheck) n.c_iflag |= INPCK;
    // With both set to 0, a read returns at once with whatever bytes are waiting, possibly none.
    n.c_cc[VMIN] = 0;
    n.c_cc[VTIME] = 0;
    t = n;
    return true;
}

// The speeds must match exactly. For a pseudo-terminal, the data size and parity-enable bits are
// left out of the comparison. Among local modes, only canonical input, echo and signal generation
// are compared.
bool lineSettingsTaken(const termios& wanted, const termios& actual, bool pseudoTerminal) {
    if (cfgetispeed(&wanted) != cfgetispeed(&actual) || cfgetospeed(&wanted) != cfgetospeed(&actual))
        return false;
    tcflag_t mask = PARODD | CMSPAR | CSTOPB | CLOCAL | CREAD;
    if (!pseudoTerminal) mask |= CSIZE | PARENB;
    if ((wanted.c_cflag & mask) != (actual.c_cflag & mask)) return false;
    const tcflag_t imask = INPCK | IXON | IXOFF;
    if ((wanted.c_iflag & imask) != (actual.c_iflag & imask)) return false;
    return (wanted.c_lflag & (ICANON | ECHO | ISIG)) == (actual.c_lflag & (ICANON | ECHO | ISIG));
}

// True only for majors 136 through 143, both included.
bool isPseudoTerminalMajor(unsigned major) {
    return major >= 136 && major <= 143;
}

// These errno values count as the device being gone, not as a passing failure.
bool isLinkLostError(int error) {
    switch (error) {
    case EIO:
    case ENXIO:
    case ENODEV:
    case EBADF:
    case EPIPE:
        return true;
    default:
        return false;
    }
}

// Computes max(count,0)*multiplier + constant in 64 bits, capped at 10000: 100 bytes at 2 ms plus
// 50 gives 250, and 10000 bytes at 5 ms is capped to 10000. A total of zero gives 1000.
int writeTimeoutMs(int count, unsigned multiplierMs, unsigned constantMs) {
    constexpr long long kCeiling = 10000;
    const long long total = static_cast<long long>(std::max(count, 0)) * multiplierMs + constantMs;
    if (total == 0) return 1000; // the caller asked for no limit: still bounded
    return static_cast<int>(std::min(total, kCeiling));
}

} // namespace platform
