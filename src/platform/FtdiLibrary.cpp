/*
 * Opens libftdi with dlopen and fills an FtdiApi with its symbols; the returned table keeps the
 * library loaded until its last shared owner lets it go. A load counts only when complete() holds,
 * so errorString, busNumber and portNumber may stay null while every other entry must resolve.
 */
#include "FtdiLibrary.h"

#include <dlfcn.h>

namespace platform {

bool FtdiApi::complete() const {
    return newContext && freeContext && findAll && freeList && getStrings && openDevice && close && reset &&
           setBaudRate && setLineProperty && readData && writeData && purgeRx && purgeTx;
}

namespace {

// The handle lives inside the object the shared_ptr owns; handed out as shared_ptr<const FtdiApi>,
// the control block made by make_shared still runs this destructor, so dlclose follows the last
// copy.
struct LoadedFtdiApi : FtdiApi {
    void* handle = nullptr;
    ~LoadedFtdiApi() {
        if (handle) dlclose(handle);
    }
};

// A symbol the library lacks leaves the slot null, which complete() or the optional-entry checks
// of the callers see.
template <typename F> void resolve(void* handle, F& slot, const char* name) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
}

} // namespace

std::shared_ptr<const FtdiApi> loadFtdiLibrary(const char* soname, QString* error) {
    auto api = std::make_shared<LoadedFtdiApi>();
    // RTLD_NOW makes an unresolvable dependency fail here rather than at a first call; RTLD_LOCAL
    // keeps these symbols out of lookups for libraries loaded later.
    api->handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!api->handle) {
        if (error) *error = QString::fromLocal8Bit(dlerror());
        // Dropping api here frees it without a handle; the return at 488 drops it after dlclose,
        // so no half-filled table leaks.
        return nullptr;
    }
    void* h = api->handle;
    resolve(h, api->newContext, "ftdi_new");
    resolve(h, api->freeContext, "ftdi_free");
    resolve(h, api->findAll, "ftdi_usb_find_all");
    resolve(h, api->freeList, "ftdi_list_free");
    resolve(h, api->getStrings, "ftdi_usb_get_strings");
    resolve(h, api->openDevice, "ftdi_usb_open_dev");
    resolve(h, api->close, "ftdi_usb_close");
    resolve(h, api->reset, "ftdi_usb_reset");
    resolve(h, api->setBaudRate, "ftdi_set_baudrate");
    resolve(h, api->setLineProperty, "ftdi_set_line_property");
    resolve(h, api->readData, "ftdi_read_data");
    resolve(h, api->writeData, "ftdi_write_data");
    // The flush calls are the current names; libraries before 1.5 only have
    // the purge calls.
    resolve(h, api->purgeRx, "ftdi_tciflush");
    // Each flush slot falls back to its purge name only when the current name did not resolve.
    if (!api->purgeRx) resolve(h, api->purgeRx, "ftdi_usb_purge_rx_buffer");
    resolve(h, api->purgeTx, "ftdi_tcoflush");
    if (!api->purgeTx) resolve(h, api->purgeTx, "ftdi_usb_purge_tx_buffer");
    resolve(h, api->errorString, "ftdi_get_error_string");
    // libusb comes in as a dependency of libftdi, so dlsym on the handle finds it.
    resolve(h, api->busNumber, "libusb_get_bus_number");
    resolve(h, api->portNumber, "libusb_get_port_number");
    if (!api->complete()) {
        if (error) *error = QStringLiteral("%1: missing entry points").arg(QString::fromLocal8Bit(soname));
        return nullptr;
    }
    return api;
}

} // namespace platform
