/*
 * Fake libftdi functions that fakeApi() places in a platform::FtdiApi table, each reading and
 * writing the one global Fake. A test fills adapters, incoming and the failure flags, runs the
 * wrapper through the table, then checks the counters, written and the line settings. Device
 * pointers handed out by findAll carry the adapter's index, which getStrings and openDevice read
 * back. Fake::reset() must come first in every test, since the state outlives each test.
 */
#pragma once
// A fake set of FTDI adapters behind the libftdi function table, for tests of
// the wrapper and of the controller object's FTDI path.
#include "FtdiLibrary.h"

#include <QByteArray>
#include <cstdio>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fakeftdi {

struct FakeAdapter {
    std::string serial;
    std::string description;
};

// The table holds plain function pointers, so the fake's state is global;
// every test starts from Fake::reset().
struct Fake {
    std::vector<FakeAdapter> adapters;
    std::set<ftdi_context*> contexts;
    // Filled by fOpen and emptied by fClose; fOpen flags a context already in it.
    std::map<ftdi_context*, int> open; // context -> adapter index
    // Nodes fFindAll made minus those fFreeList freed, so a list left unfreed shows up as a count
    // above zero.
    int nodesAlive = 0;
    int closes = 0;
    int resets = 0;
    int purgesRx = 0;
    int purgesTx = 0;
    int baud = 0;
    int bits = -1, stop = -1, parity = -1;
    bool unplugged = false;
    bool getStringsFails = false;
    // fRead serves only the front element, so one read never joins two elements even when the
    // buffer has room.
    std::deque<QByteArray> incoming; // each element is one USB read's worth
    QByteArray written;

    static Fake& get() {
        static Fake f;
        return f;
    }
    // Replaces all state at once: counters, adapters, queued data and the set of live contexts.
    static void reset() { get() = Fake(); }
};

// A made-up pointer that is never dereferenced, only turned back by indexOf: index 2 gives 0x1020,
// and (0x1020 - 0x1000) / 16 gives 2.
inline libusb_device* devFor(int index) {
    return reinterpret_cast<libusb_device*>(std::uintptr_t(0x1000 + index * 16));
}
inline int indexOf(libusb_device* d) {
    return int((reinterpret_cast<std::uintptr_t>(d) - 0x1000) / 16);
}

inline ftdi_context* fNew() {
    auto* c = new ftdi_context{};
    Fake::get().contexts.insert(c);
    return c;
}
inline void fFree(ftdi_context* c) {
    EXPECT_EQ(Fake::get().contexts.erase(c), 1u) << "freed twice or never made";
    delete c;
}
// Appends through a tail pointer, so nodes follow the order of adapters; with no adapters *list is
// left as it was and 0 is returned.
inline int fFindAll(ftdi_context*, ftdi_device_list** list, int, int) {
    ftdi_device_list** tail = list;
    int n = 0;
    for (; n < int(Fake::get().adapters.size()); ++n) {
        *tail = new ftdi_device_list{nullptr, devFor(n)};
        ++Fake::get().nodesAlive;
        tail = &(*tail)->next;
    }
    return n;
}
// Leaves *list null once every node is freed.
inline void fFreeList(ftdi_device_list** list) {
    while (*list) {
        ftdi_device_list* next = (*list)->next;
        delete *list;
        --Fake::get().nodesAlive;
        *list = next;
    }
}
// The failure flag returns before any buffer is written; an index past adapters throws from at();
// each string is cut to its buffer length.
inline int fStrings(ftdi_context*, libusb_device* d, char* m, int ml, char* desc, int dl, char* s, int sl) {
    if (Fake::get().getStringsFails) return -4;
    const FakeAdapter& a = Fake::get().adapters.at(size_t(indexOf(d)));
    snprintf(m, size_t(ml), "%s", "Maker");
    snprintf(desc, size_t(dl), "%s", a.description.c_str());
    snprintf(s, size_t(sl), "%s", a.serial.c_str());
    return 0;
}
inline int fOpen(ftdi_context* c, libusb_device* d) {
    EXPECT_EQ(Fake::get().open.count(c), 0u) << "opened over an open device";
    // The kernel's serial driver must come back when the adapter is closed.
    EXPECT_EQ(c->module_detach_mode, AUTO_DETACH_REATACH_SIO_MODULE);
    Fake::get().open[c] = indexOf(d);
    return 0;
}
inline int fClose(ftdi_context* c) {
    ++Fake::get().closes;
    Fake::get().open.erase(c);
    return 0;
}
inline int fReset(ftdi_context*) {
    // The comma operator counts the call and returns 0.
    return ++Fake::get().resets, 0;
}
inline int fBaud(ftdi_context*, int b) {
    return Fake::get().baud = b, 0;
}
inline int fLine(ftdi_context*, ftdi_bits_type b, ftdi_stopbits_type s, ftdi_parity_type p) {
    Fake::get().bits = b;
    Fake::get().stop = s;
    Fake::get().parity = p;
    return 0;
}
// Unplugged gives -1; an empty queue gives 0 bytes, not an error; a 10-byte chunk read with size 4
// returns 4 and keeps the other 6 at the front.
inline int fRead(ftdi_context*, unsigned char* buf, int size) {
    Fake& f = Fake::get();
    if (f.unplugged) return -1;
    if (f.incoming.empty()) return 0;
    QByteArray& chunk = f.incoming.front();
    const int n = std::min(size, int(chunk.size()));
    memcpy(buf, chunk.data(), size_t(n));
    chunk.remove(0, n);
    if (chunk.isEmpty()) f.incoming.pop_front();
    return n;
}
// Takes every byte in one call unless unplugged.
inline int fWrite(ftdi_context*, const unsigned char* buf, int size) {
    if (Fake::get().unplugged) return -1;
    Fake::get().written.append(reinterpret_cast<const char*>(buf), size);
    return size;
}
inline int fPurgeRx(ftdi_context*) {
    return ++Fake::get().purgesRx, 0;
}
inline int fPurgeTx(ftdi_context*) {
    return ++Fake::get().purgesTx, 0;
}

// A new table on each call, but every table drives the same global Fake.
inline std::shared_ptr<platform::FtdiApi> fakeApi() {
    auto api = std::make_shared<platform::FtdiApi>();
    api->newContext = fNew;
    api->freeContext = fFree;
    api->findAll = fFindAll;
    api->freeList = fFreeList;
    api->getStrings = fStrings;
    api->openDevice = fOpen;
    api->close = fClose;
    api->reset = fReset;
    api->setBaudRate = fBaud;
    api->setLineProperty = fLine;
    api->readData = fRead;
    api->writeData = fWrite;
    api->purgeRx = fPurgeRx;
    api->purgeTx = fPurgeTx;
    return api;
}

} // namespace fakeftdi
