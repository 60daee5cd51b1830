/*
 * Drives one FTDI adapter through a table of libftdi1 functions, either loaded at run time or
 * handed in. The constructor gets the table and makes the context that every later call uses; when
 * either step fails, Api stays empty and each operation returns failure, 0 or an empty list. Open
 * lists the adapters again and opens the one at the given position. Read and InQueCount both pull
 * data from the adapter into BuforOdbiorczy and serve it from there. A failed transfer closes the
 * adapter, so a later opening must find it again.
 */
#include "TFtdi.h"

#include "KoloryLogu.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace {

// What the receive buffer may hold; the receive engine gives up far below it.
constexpr std::size_t LimitBufora = 64 * 1024;

// strnlen stops at the array's end, so a string that fills the whole array without a terminator is
// cut there.
QString Tekst8(const char* tekst, std::size_t rozmiar) {
    return QString::fromLatin1(tekst, static_cast<qsizetype>(strnlen(tekst, rozmiar)));
}

} // namespace

TFtdi::TFtdi(TObslugaLogu log) : Log(std::move(log)) {
    // UtworzKontekst then does nothing unless a table came back.
    Api = platform::loadFtdiLibrary(NazwaBiblioteki, &BladLadowania);
    UtworzKontekst();
}

TFtdi::TFtdi(std::shared_ptr<const platform::FtdiApi> api, TObslugaLogu log) : Log(std::move(log)) {
    // Only a table that reports itself complete is kept; otherwise Api stays empty and Uzywalny()
    // is false.
    if (api && api->complete())
        Api = std::move(api);
    else
        BladLadowania = QStringLiteral("incomplete function table");
    UtworzKontekst();
}

void TFtdi::UtworzKontekst() {
    if (!Api) return;
    Kontekst = Api->newContext();
    if (!Kontekst) {
        // Without a context no call can work, so dropping the table makes the wrapper report
        // itself unusable.
        Api.reset();
        BladLadowania = QStringLiteral("ftdi_new failed (libusb)");
        return;
    }
    // Opening detaches the kernel's serial driver from the adapter; without
    // re-attaching at close the adapter's ttyUSB port would be gone until
    // it is replugged, and the auto-search could not try it as a COM port.
    Kontekst->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
}

TFtdi::~TFtdi() {
    // Close still needs the context, so it runs before the context is freed.
    Close();
    if (Api && Kontekst) Api->freeContext(Kontekst);
}

void TFtdi::ZglosNieuzywalny() {
    // Reports at most once per object, and only once a log is set; a log given later through
    // UstawLog still receives the first report.
    if (NieuzywalnyZgloszony || !Log) return;
    NieuzywalnyZgloszony = true;
    Log(QStringLiteral("Brak biblioteki FTDI (%1) - porty FTDI niedostępne: %2")
            .arg(QString::fromLatin1(NazwaBiblioteki), BladLadowania),
        KoloryLogu::Czerwony);
}

std::vector<TFtdiPorty> TFtdi::WektorPortowFtdi() {
    std::vector<TFtdiPorty> wynik;
    if (!Api) {
        ZglosNieuzywalny();
        return wynik;
    }
    // Reading the strings opens and closes the device inside the context it
    // is given; a context of its own keeps the open adapter untouched.
    ftdi_context* lista = Api->newContext();
    if (!lista) return wynik;
    ftdi_device_list* urzadzenia = nullptr;
    if (Api->findAll(lista, &urzadzenia, 0, 0) >= 0) {
        int indeks = 0;
        for (ftdi_device_list* w = urzadzenia; w; w = w->next, ++indeks) {
            std::array<char, 128> producent{};
            std::array<char, 128> opis{};
            std::array<char, 64> numer{};
            // When the strings cannot be read, the description and serial number are cleared so
            // partial text is not shown. An entry without a device keeps the zeroed arrays.
            if (w->dev && Api->getStrings(lista, w->dev, producent.data(), int(producent.size()), opis.data(),
                                          int(opis.size()), numer.data(), int(numer.size())) < 0) {
                opis.fill(0);
                numer.fill(0);
            }
            TFtdiPorty port;
            port.Indeks = indeks;
            // With index 2, for example, the connection number is 2 + 1024 = 1026.
            port.NumerPolaczenia = indeks + PierwszyNumerPolaczenia;
            if (w->dev && Api->busNumber && Api->portNumber)
                port.Lokalizacja = Api->busNumber(w->dev) * 256 + Api->portNumber(w->dev);
            port.NumerSeryjny = Tekst8(numer.data(), numer.size());
            port.Opis = Tekst8(opis.data(), opis.size());
            // An adapter without a serial number gets a generic name, and OtworzNumerSeryjny can
            // never match it.
            if (port.NumerSeryjny.isEmpty()) {
                port.NazwaWyswietlana = QStringLiteral("Ftdi serial port");
                port.BezNumeruSeryjnego = true;
            } else {
                port.NazwaWyswietlana = port.Opis + QStringLiteral(" - Ftdi <") + port.NumerSeryjny + u'>';
            }
            wynik.push_back(port);
        }
        Api->freeList(&urzadzenia);
    }
    Api->freeContext(lista);
    return wynik;
}

bool TFtdi::OtworzNumerSeryjny(const QString& numerSeryjny) {
    if (!Api) {
        ZglosNieuzywalny();
        return false;
    }
    if (numerSeryjny.isEmpty()) return false;
    for (const TFtdiPorty& port : WektorPortowFtdi())
        if (port.NumerSeryjny == numerSeryjny) return Open(port.Indeks) == FT_OK;
    return false;
}

int TFtdi::Open(int indeks) {
    if (!Api) return FT_INVALID_HANDLE;
    // Any adapter already open is closed first. A negative index, or one past the end, leaves the
    // status at FT_DEVICE_NOT_FOUND.
    Close();
    ftdi_device_list* urzadzenia = nullptr;
    if (Api->findAll(Kontekst, &urzadzenia, 0, 0) < 0) return FT_DEVICE_NOT_FOUND;
    int status = FT_DEVICE_NOT_FOUND;
    int i = 0;
    for (ftdi_device_list* w = urzadzenia; w; w = w->next, ++i) {
        if (i != indeks) continue;
        if (w->dev && Api->openDevice(Kontekst, w->dev) == 0) {
            UrzadzenieOtwarte = true;
            status = FT_OK;
        } else {
            status = FT_DEVICE_NOT_OPENED;
        }
        break;
    }
    Api->freeList(&urzadzenia);
    // Bytes left from an earlier adapter must not be mixed with the new one's data.
    BuforOdbiorczy.clear();
    return status;
}

void TFtdi::Close() {
    if (Api && UrzadzenieOtwarte) Api->close(Kontekst);
    UrzadzenieOtwarte = false;
    BuforOdbiorczy.clear();
}

void TFtdi::UtrataPolaczenia() {
    // An unplugged adapter fails every transfer; closing lets the next
    // opening by serial number find it again once it is back.
    Close();
}

void TFtdi::ResetDevice() {
    if (UrzadzenieOtwarte) Api->reset(Kontekst);
}

void TFtdi::SetDataCharacteristics(std::uint8_t bityDanych, std::uint8_t bityStopu, std::uint8_t parzystosc) {
    if (!UrzadzenieOtwarte) return;
    // Only 7 or 8 data bits, stop codes 0 to 2 and parity codes 0 to 4 are passed on; anything
    // else is silently ignored.
    if ((bityDanych != FT_BITS_7 && bityDanych != FT_BITS_8) || bityStopu > 2 || parzystosc > FT_PARITY_SPACE)
        return;
    Api->setLineProperty(Kontekst, static_cast<ftdi_bits_type>(bityDanych),
                         static_cast<ftdi_stopbits_type>(bityStopu),
                         static_cast<ftdi_parity_type>(parzystosc));
}

void TFtdi::SetBaudRate(unsigned predkosc) {
    // Zero is ignored, and so is any rate above INT_MAX, because the library takes an int.
    if (!UrzadzenieOtwarte || predkosc == 0 || predkosc > INT_MAX) return;
    Api->setBaudRate(Kontekst, static_cast<int>(predkosc));
}

int TFtdi::Write(const void* dane, int ile) {
    if (!UrzadzenieOtwarte || !dane || ile <= 0) return 0;
    const int wynik = Api->writeData(Kontekst, static_cast<const unsigned char*>(dane), ile);
    if (wynik < 0) {
        UtrataPolaczenia();
        return 0;
    }
    // A count larger than the one asked for is clamped to it.
    return std::min(wynik, ile);
}

bool TFtdi::DoczytajDoBufora() {
    std::array<unsigned char, 512> porcja{};
    // Reading goes on while each 512-byte chunk comes back full, since more may be waiting. It
    // stops at a short or empty chunk, or once the buffer reaches the limit, which it may pass by
    // less than one chunk.
    while (UrzadzenieOtwarte && BuforOdbiorczy.size() < LimitBufora) {
        const int n = Api->readData(Kontekst, porcja.data(), int(porcja.size()));
        if (n < 0) {
            UtrataPolaczenia();
            return false;
        }
        if (n == 0) break;
        const auto ile = static_cast<std::size_t>(std::min(n, int(porcja.size())));
        BuforOdbiorczy.insert(BuforOdbiorczy.end(), porcja.begin(), porcja.begin() + ile);
        if (ile < porcja.size()) break;
    }
    // This is false after a failed read, because UtrataPolaczenia closed the adapter.
    return UrzadzenieOtwarte;
}

int TFtdi::InQueCount() {
    if (!UrzadzenieOtwarte) return 0;
    DoczytajDoBufora();
    return static_cast<int>(BuforOdbiorczy.size());
}

int TFtdi::Read(void* bufor, int ile) {
    if (!UrzadzenieOtwarte || !bufor || ile <= 0) return 0;
    // The adapter is read only when the buffer holds less than asked for. The result may still be
    // shorter than ile, or 0.
    if (BuforOdbiorczy.size() < static_cast<std::size_t>(ile)) DoczytajDoBufora();
    const auto n = std::min(BuforOdbiorczy.size(), static_cast<std::size_t>(ile));
    std::copy_n(BuforOdbiorczy.begin(), n, static_cast<unsigned char*>(bufor));
    BuforOdbiorczy.erase(BuforOdbiorczy.begin(), BuforOdbiorczy.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<int>(n);
}

void TFtdi::PurgeIn() {
    // The local buffer is cleared even while closed; only the adapter's own purge needs an open
    // device.
    BuforOdbiorczy.clear();
    if (UrzadzenieOtwarte) Api->purgeRx(Kontekst);
}

void TFtdi::PurgeOut() {
    if (UrzadzenieOtwarte) Api->purgeTx(Kontekst);
}
