// Opening and closing the link: a COM port below number 1024, an FTDI adapter
// (chosen by its serial number) from 1024 on.
#include "KoloryLogu.h"
#include "TCom.h"
#include "TFtdi.h"
#include "TSterownik.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

namespace {
constexpr unsigned MinimalnaWersjaFtdi = 0x00020814;

QString Hex8(unsigned v) {
    return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}
} // namespace

bool TSterownik::OtworzPort() {
    ZamknijPort();
    bool otwarty = false;
    const int port = ParametryPolaczenia.Port;
    try {
        if (port >= 1024) {
            Loguj(QStringLiteral("\nPołącz ze sterownikiem - P_ID: %1     P_FTDI_SERIAL: ").arg(port) +
                      ParametryPolaczenia.Tekst,
                  KoloryLogu::Czarny);
            if (!Ftdi->OtworzNumerSeryjny(ParametryPolaczenia.Tekst)) {
                Loguj(QStringLiteral("Nie udało się otworzyć portu FTDI o numerze ") +
                          ParametryPolaczenia.Tekst,
                      KoloryLogu::Czerwony);
            } else {
                Ftdi->SetBaudRate(19200);
                Ftdi->SetDataCharacteristics(TFtdi::FT_BITS_8, TFtdi::FT_STOP_BITS_1, TFtdi::FT_PARITY_ODD);
                Ftdi->ResetDevice();
                Loguj(QStringLiteral("Otwarto port do transmisji"), KoloryLogu::Zielony);
                Loguj(QStringLiteral("Minimalna Wersja sterowników FTDI - 0x") + Hex8(MinimalnaWersjaFtdi),
                      KoloryLogu::Szary);
                const unsigned wersja = Ftdi->DriverVersion();
                Loguj(QStringLiteral("Wersja sterowników FTDI           - 0x") + Hex8(wersja) +
                          QStringLiteral("\n"),
                      KoloryLogu::Niebieski);
                // libftdi has no kernel driver and no driver version to compare,
                // so the outdated-driver notice is never raised here.
                otwarty = true;
            }
        } else {
            Loguj(QStringLiteral("\nPołącz ze sterownikiem - COM %1").arg(port), KoloryLogu::Czarny);
            Com->SetDeviceName(TCom::NazwaUrzadzeniaPortu(port));
            Com->Open();
            if (Com->Enabled()) {
                Com->SetBaudRate(19200);
                Com->SetDataBits(db8);
                Com->SetStopBits(sbOne);
                Com->SetParity(paOdd);
                Loguj(QStringLiteral("Otwarto port COM do transmisji"), KoloryLogu::Zielony);
            }
            otwarty = Com->Enabled();
        }
    } catch (const std::exception& e) {
        // The opening counts as failed; the port layer's text says why.
        Loguj(QString::fromLocal8Bit(e.what()), KoloryLogu::Czerwony);
        Com->Close();
        otwarty = false;
    }

    Oczekiwanie = false;
    NaglowekOdczytany = false;
    DlugoscOdpowiedzi = 0;
    IloscWKolejce = 0;
    CzasOczekiwania = 0;
    AkumulatorOdpowiedzi = 0;
    CzasOdWyslania = 0;
    LicznikBledow = 0;
    BajtyZapytania = 0;
    KomendaZapytania = -1;
    TikiCiszy = -1;
    OproznijStrumien();
    SmieciWymiany = 0;
    CiszaOdbioru = 0;
    CzasBezRamki = 0;
    CzekaNaTempo = false;
    PortOtwarty = otwarty;
    if (otwarty) UruchomOdbiorNaBiezaco();
    return otwarty;
}

void TSterownik::ZamknijPort() {
    Loguj(QStringLiteral("Zamykanie portu"), KoloryLogu::Niebieski);
    PortOtwarty = false;
    // The notifier goes before the descriptor it watches.
    ZatrzymajOdbiorNaBiezaco();
    try {
        if (ParametryPolaczenia.Port >= 1024)
            Ftdi->Close();
        else if (Com->Enabled())
            Com->Close();
    } catch (...) {
    }
    if (ParametryPolaczenia.Bluetooth) {
        Loguj(QStringLiteral("Opóźnienie dla BT"), KoloryLogu::Niebieski);
        if (Uspij) Uspij(500);
    }
    if (PrzetworzKomunikaty) PrzetworzKomunikaty();
}

// Replies are taken as they arrive: a read notifier on the COM port's descriptor; the
// FTDI adapter has none, so it is asked every few milliseconds while a reply is
// awaited. Without an event loop (tests stepping the engine) the ticks do it all.
void TSterownik::UruchomOdbiorNaBiezaco() {
    ZatrzymajOdbiorNaBiezaco();
    if (!QCoreApplication::instance()) return;
    if (ParametryPolaczenia.Port >= 1024) {
        if (TimerOdbioru) TimerOdbioru->start();
        return;
    }
    const int fd = Com->Deskryptor();
    if (fd < 0) return;
    PowiadomienieOdbioru = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(PowiadomienieOdbioru.get(), &QSocketNotifier::activated, [this] { OdbiorNaBiezaco(); });
}

void TSterownik::ZatrzymajOdbiorNaBiezaco() {
    PowiadomienieOdbioru.reset();
    if (TimerOdbioru) TimerOdbioru->stop();
    if (TimerTempa) TimerTempa->stop();
    CzekaNaTempo = false;
}

std::vector<TPortCom> TSterownik::WektorPortowCom() {
    return Com->WektorPortowCom();
}

std::vector<TFtdiPorty> TSterownik::WektorPortowFtdi() {
    return Ftdi->WektorPortowFtdi();
}

void TSterownik::UstawFtdi(std::unique_ptr<TFtdi> ftdi) {
    if (!ftdi) return;
    if (Ftdi) Ftdi->Close();
    Ftdi = std::move(ftdi);
    Ftdi->UstawLog([this](const QString& tekst, unsigned kolor) { Loguj(tekst, kolor); });
}
