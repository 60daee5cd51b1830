#pragma once
// Serial devices of this machine as numbered ports, and the termios rules the
// serial component relies on. Everything here except listSerialPorts() and
// describeTtyDevices() is pure, so the numbering and the line rules are tested
// without hardware.
#include <QString>
#include <QStringView>
#include <map>
#include <termios.h>
#include <vector>

namespace platform {

// Kinds a port can have; the values are the ones the controller code stores.
enum class SerialPortKind : int {
    Other = 0,
    Serial = 1,   // an on-board or PCI UART, or a USB adapter that is not an FTDI one
    Ftdi = 2,     // a USB adapter with the FTDI vendor id (0x0403)
    Bluetooth = 4 // an RFCOMM link, or a device that calls itself Bluetooth
};

struct SerialPortInfo {
    int number = 0;
    QString devicePath; // what open() is given
    QString description;
    SerialPortKind kind = SerialPortKind::Other;
};

// One tty device as libudev sees it; the fields are empty when udev has no answer.
struct TtyDeviceFacts {
    QString sysName;              // ttyS0, ttyUSB1, rfcomm0 ...
    QString devNode;              // /dev/ttyUSB1
    QString vendorId;             // USB vendor id as four hex digits, lower or upper case
    QString vendor;               // ID_VENDOR_FROM_DATABASE / ID_VENDOR / sysfs manufacturer
    QString model;                // ID_MODEL_FROM_DATABASE / ID_MODEL / sysfs product
    bool placeholderUart = false; // a legacy 8250 slot with no hardware behind it
};

// Port numbers are fixed by the device name so a port keeps its number across
// reboots: ttyS<n> = n+1, ttyUSB<n> = 21+n, ttyACM<n> = 41+n, rfcomm<n> = 61+n.
constexpr int FirstFtdiConnectionNumber = 1024;   // numbers from here on mean an FTDI adapter
int portNumberForDeviceName(QStringView sysName); // 0 when the name has no number here
QString deviceNameForPortNumber(int number);      // "" when the number maps to no name

// The DORNALT_PORTS variable: "NUMBER=PATH;NUMBER=PATH". Entries with a number
// outside 1..1023 or an empty path are skipped; a later entry for the same
// number replaces an earlier one.
std::map<int, QString> parsePortOverrides(QStringView text);
std::map<int, QString> portOverridesFromEnvironment();

SerialPortKind classifyTty(const TtyDeviceFacts& facts);
QString describeTty(const TtyDeviceFacts& facts);

// Numbered ports from the device facts plus the overrides, sorted by number.
// An override takes the number from a device that has the same one.
std::vector<SerialPortInfo> buildPortList(const std::vector<TtyDeviceFacts>& devices,
                                          const std::map<int, QString>& overrides);

// libudev enumeration of the tty subsystem (devices with a parent only).
std::vector<TtyDeviceFacts> describeTtyDevices();
// describeTtyDevices() + the environment overrides through buildPortList().
std::vector<SerialPortInfo> listSerialPorts();
// The path to open for a port number: the override, else /dev/<name>; "" when none.
QString devicePathForPortNumber(int number);

// --- termios rules of the serial component ---

struct LineSettings {
    unsigned baudRate = 9600;
    int parity = 0;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int stopBits = 1; // 1 one, 2 one and a half, 3 two
    int dataBits = 8; // 5..8
    bool parityCheck = false;
};

// The termios speed constant of a baud rate; B0 when termios has none for it.
speed_t speedForBaudRate(unsigned baudRate);
// Puts the settings into t in raw mode (no echo, no translation, reads never
// block). Returns false, leaving t alone, for a baud rate or data-bit count
// termios cannot express.
bool applyLineSettings(termios& t, const LineSettings& settings);
// Whether the terminal accepted what was asked. The pseudo-terminal driver has
// no line: it forces CS8 and clears PARENB whatever is asked, so those two are
// not compared for it.
bool lineSettingsTaken(const termios& wanted, const termios& actual, bool pseudoTerminal);
// Character-device majors of pseudo-terminal slaves.
bool isPseudoTerminalMajor(unsigned major);

// Errors after which the descriptor is useless: the device went away (an
// unplugged adapter, a closed pseudo-terminal master). Keeping such a
// descriptor open makes the kernel give a replugged adapter a new name.
bool isLinkLostError(int error);

// How long a write may wait for room, in milliseconds: multiplier per byte
// plus a constant. Never unbounded, so a stalled line cannot hang the caller.
int writeTimeoutMs(int count, unsigned multiplierMs, unsigned constantMs);

} // namespace platform
