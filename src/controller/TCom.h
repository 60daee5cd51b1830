#pragma once
// The serial-port component: one COM port (a tty device) with its line
// settings, byte I/O, queue counts and purges. Errors of the port setup are
// thrown as ECom with the component's own texts; I/O failures are counts.
#include "Rekordy.h"

#include <QString>
#include <bitset>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

// The component's exception: the text ends in "(Error: <code>)", the code
// being errno, or -1 when the port was in the wrong state.
class ECom : public std::runtime_error {
public:
    ECom(const QString& tekst, int kod);
    QString Tekst() const { return QString::fromUtf8(what()); }
    int Kod() const { return KodBledu; }

private:
    int KodBledu;
};

enum TParity : int { paNone = 0, paOdd = 1, paEven = 2, paMark = 3, paSpace = 4 };
enum TStopBits : int { sbOne = 1, sbOnePointFive = 2, sbTwo = 3 };
enum TDataBits : int { db5 = 5, db6 = 6, db7 = 7, db8 = 8 };
enum TFlowControl : int { fcNone = 0, fcRtsCts = 1, fcDtrDsr = 2, fcXonXoff = 3, fcDefault = 4 };
enum TCommOption : int {
    coParityCheck = 0,
    coDsrSensitivity = 1,
    coTxContinueOnXoff = 2,
    coErrorChar = 3,
    coNullStrip = 4,
};
using TCommOptions = std::bitset<5>;

// What is known of one installed port.
struct TPortInformacje {
    int Numer = 0;
    QString Opis;
    int Rodzaj = 0;  // 0 other, 1 serial, 2 FTDI, 3 virtual COM, 4 Bluetooth
    QString Sciezka; // the device to open
};

class TCom {
public:
    // Codes of TCom::EscapeComm.
    enum : int {
        SETXOFF = 1,
        SETXON = 2,
        SETRTS = 3,
        CLRRTS = 4,
        SETDTR = 5,
        CLRDTR = 6,
        SETBREAK = 8,
        CLRBREAK = 9,
    };
    // Arguments of TCom::GetModemState.
    enum : int { MODEM_CTS = 1, MODEM_DSR = 2, MODEM_RING = 3, MODEM_RLSD = 4 };

    TCom();
    virtual ~TCom();
    TCom(const TCom&) = delete;
    TCom& operator=(const TCom&) = delete;

    bool Enabled() const { return Otwarty; }
    // The open device's file descriptor, for a read notifier; -1 while closed.
    int Deskryptor() const { return Otwarty ? Uchwyt : -1; }
    // Opens DeviceName exclusively; leaves Enabled() false when that fails
    // (see OstatniBlad for why).
    virtual void CreateHandle();
    void DestroyHandle();
    void Open();
    void Close() noexcept;

    int Write(const void* dane, int ile);
    int Read(void* bufor, int ile);
    int InQueCount();
    int OutQueCount();
    void PurgeIn();
    void PurgeOut();

    void SetDeviceName(const QString& nazwa);
    void SetReadBufSize(std::uint16_t rozmiar);
    void SetWriteBufSize(std::uint16_t rozmiar);
    void SetBaudRate(unsigned predkosc);
    void SetParity(TParity parzystosc);
    void SetStopBits(TStopBits stop);
    void SetDataBits(TDataBits bity);
    void SetFlowControl(TFlowControl kontrola);
    void SetOptions(TCommOptions opcje);

    QString DeviceName() const { return NazwaUrzadzenia; }
    std::uint16_t ReadBufSize() const { return RozmiarBuforaOdczytu; }
    std::uint16_t WriteBufSize() const { return RozmiarBuforaZapisu; }
    unsigned BaudRate() const { return Predkosc; }
    TParity Parity() const { return Parzystosc; }
    TStopBits StopBits() const { return BityStopu; }
    TDataBits DataBits() const { return BityDanych; }
    TFlowControl FlowControl() const { return KontrolaPrzeplywu; }
    TCommOptions Options() const { return Opcje; }

    bool GetModemState(int ktory);
    bool GetComState(int ktory);
    void UpdateDataControlBlock();
    void EscapeComm(int funkcja);
    void SetDTRState(bool stan);
    void SetRTSState(bool stan);
    void SetBREAKState(bool stan);
    void SetXONState(bool stan);
    void UpdateCommTimeouts();
    [[noreturn]] static void RaiseCommError(const QString& komunikat, int kod);

    // errno of the last failed open, write, read or queue query; 0 after success.
    int OstatniBlad() const { return Blad; }

    // Installed ports, from udev and DORNALT_PORTS, in ascending number order.
    static std::vector<TPortCom> WektorPortowCom();
    static std::map<int, TPortInformacje> MapaPortow();
    static bool SprawdzPortBT(int numer);
    static bool SprawdzPortFTDI(int numer);
    // The device path SetDeviceName wants for a port number; "" for none.
    static QString NazwaUrzadzeniaPortu(int numer);

private:
    bool ZapiszUstawieniaLinii(int* blad);
    void UtrataPolaczenia(int blad);
    bool CzekajNa(short zdarzenia, int ms);

    int Uchwyt = -1;
    QString NazwaUrzadzenia;
    std::uint16_t RozmiarBuforaOdczytu = 4096;
    std::uint16_t RozmiarBuforaZapisu = 2048;
    unsigned Predkosc = 9600;
    TParity Parzystosc = paNone;
    TStopBits BityStopu = sbOne;
    TDataBits BityDanych = db8;
    bool Otwarty = false;
    TCommOptions Opcje;
    TFlowControl KontrolaPrzeplywu = fcDefault;
    bool PseudoTerminal = false;
    // Time-outs fixed at opening, in milliseconds.
    unsigned CzasOdczytuStaly = 1000;
    unsigned CzasZapisuNaBajt = 0;
    unsigned CzasZapisuStaly = 0;
    int Blad = 0;
};
