#pragma once
// The FTDI adapter wrapper: lists FTDI USB adapters and drives one of them
// directly, without a tty, through libftdi1 loaded at run time. While the
// library is missing the wrapper is unusable: every operation returns failure,
// 0 or an empty list.
#include "FtdiLibrary.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One FTDI adapter offered for connection.
struct TFtdiPorty {
    int Indeks = 0;          // position in the library's device list
    int NumerPolaczenia = 0; // Indeks + 1024
    int Lokalizacja = 0;     // USB bus * 256 + port, 0 when unknown
    QString NumerSeryjny;
    QString Opis;
    QString NazwaWyswietlana;
    bool BezNumeruSeryjnego = false;
};

class TFtdi {
public:
    using TObslugaLogu = std::function<void(const QString& tekst, unsigned kolor)>;

    static constexpr std::uint8_t FT_PURGE_RX = 1;
    static constexpr std::uint8_t FT_PURGE_TX = 2;
    static constexpr std::uint8_t FT_OPEN_BY_SERIAL_NUMBER = 1;
    static constexpr std::uint8_t FT_OPEN_BY_DESCRIPTION = 2;
    static constexpr std::uint8_t FT_OPEN_BY_LOCATION = 4;
    // Line-format codes of SetDataCharacteristics.
    static constexpr std::uint8_t FT_BITS_7 = 7;
    static constexpr std::uint8_t FT_BITS_8 = 8;
    static constexpr std::uint8_t FT_STOP_BITS_1 = 0;
    static constexpr std::uint8_t FT_STOP_BITS_2 = 2;
    static constexpr std::uint8_t FT_PARITY_NONE = 0;
    static constexpr std::uint8_t FT_PARITY_ODD = 1;
    static constexpr std::uint8_t FT_PARITY_EVEN = 2;
    static constexpr std::uint8_t FT_PARITY_MARK = 3;
    static constexpr std::uint8_t FT_PARITY_SPACE = 4;
    static constexpr int FT_OK = 0;
    static constexpr int FT_DEVICE_NOT_OPENED = 3;
    static constexpr int FT_DEVICE_NOT_FOUND = 2;
    static constexpr int FT_INVALID_HANDLE = 1;
    static constexpr int PierwszyNumerPolaczenia = 1024;
    static constexpr const char* NazwaBiblioteki = "libftdi1.so.2";

    // Loads libftdi1.so.2.
    explicit TFtdi(TObslugaLogu log = {});
    // Uses the given table (tests install a fake one); null = library missing.
    TFtdi(std::shared_ptr<const platform::FtdiApi> api, TObslugaLogu log = {});
    ~TFtdi();
    TFtdi(const TFtdi&) = delete;
    TFtdi& operator=(const TFtdi&) = delete;

    void UstawLog(TObslugaLogu log) { Log = std::move(log); }
    bool Uzywalny() const { return Api != nullptr; }
    // Why the library could not be loaded; empty while usable.
    QString BladBiblioteki() const { return BladLadowania; }
    bool Otwarty() const { return UrzadzenieOtwarte; }

    std::vector<TFtdiPorty> WektorPortowFtdi();
    // Opens the first adapter whose serial number equals the text; an empty
    // text never matches (adapters without a serial number cannot be chosen).
    bool OtworzNumerSeryjny(const QString& numerSeryjny);
    int Open(int indeks); // FT_OK or another status
    void Close();
    void ResetDevice();
    void SetDataCharacteristics(std::uint8_t bityDanych, std::uint8_t bityStopu, std::uint8_t parzystosc);
    void SetBaudRate(unsigned predkosc);
    int Write(const void* dane, int ile);
    int Read(void* bufor, int ile);
    int InQueCount();
    void PurgeIn();
    void PurgeOut();
    // libftdi talks to the adapter without a kernel driver, so no driver
    // version exists: always 0.
    unsigned DriverVersion() const { return 0; }

private:
    void UtworzKontekst();
    void ZglosNieuzywalny();
    void UtrataPolaczenia();
    bool DoczytajDoBufora();

    std::shared_ptr<const platform::FtdiApi> Api;
    ftdi_context* Kontekst = nullptr; // context of the open adapter
    bool UrzadzenieOtwarte = false;
    QString BladLadowania;
    bool NieuzywalnyZgloszony = false;
    TObslugaLogu Log;
    // libftdi has no queue query: what the adapter delivered waits here.
    std::vector<unsigned char> BuforOdbiorczy;
};
