#pragma once
// libftdi1 reached through a table of function pointers filled at run time, so
// the program starts and lists COM ports on machines without the library, and
// tests can put a fake adapter behind the same table.
#include <QString>
#include <ftdi.h>
#include <memory>

struct libusb_device;

namespace platform {

struct FtdiApi {
    ftdi_context* (*newContext)() = nullptr;
    void (*freeContext)(ftdi_context*) = nullptr;
    int (*findAll)(ftdi_context*, ftdi_device_list**, int vendor, int product) = nullptr;
    void (*freeList)(ftdi_device_list**) = nullptr;
    int (*getStrings)(ftdi_context*, libusb_device*, char* manufacturer, int manufacturerLen,
                      char* description, int descriptionLen, char* serial, int serialLen) = nullptr;
    int (*openDevice)(ftdi_context*, libusb_device*) = nullptr;
    int (*close)(ftdi_context*) = nullptr;
    int (*reset)(ftdi_context*) = nullptr;
    int (*setBaudRate)(ftdi_context*, int) = nullptr;
    int (*setLineProperty)(ftdi_context*, ftdi_bits_type, ftdi_stopbits_type, ftdi_parity_type) = nullptr;
    int (*readData)(ftdi_context*, unsigned char*, int) = nullptr;
    int (*writeData)(ftdi_context*, const unsigned char*, int) = nullptr;
    int (*purgeRx)(ftdi_context*) = nullptr;
    int (*purgeTx)(ftdi_context*) = nullptr;
    // Optional: used when present.
    const char* (*errorString)(ftdi_context*) = nullptr;
    std::uint8_t (*busNumber)(libusb_device*) = nullptr;
    std::uint8_t (*portNumber)(libusb_device*) = nullptr;

    // Every entry the wrapper cannot work without is set.
    bool complete() const;
};

// Loads the library by its soname and resolves the table. On failure returns
// null and puts the reason into *error.
std::shared_ptr<const FtdiApi> loadFtdiLibrary(const char* soname, QString* error);

} // namespace platform
