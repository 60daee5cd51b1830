#include "TSterownik.h"

#include "TCom.h"
#include "TFtdi.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>

TSterownik::TSterownik() {
    // 1. The link objects; callbacks start empty.
    Ftdi = std::make_unique<TFtdi>([this](const QString& tekst, unsigned kolor) { Loguj(tekst, kolor); });
    Com = std::make_unique<TCom>();
    Uspij = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    PrzetworzKomunikaty = [] {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    };

    // 2. Raw images start zeroed.
    ObrazIdentyfikacji.fill(0);
    ObrazInfoNastaw.fill(0);
    ObrazUstawien.fill(0);
    BuforOscyloskopu.reset(RozmiarBuforaScope);
    ObrazHistorii.fill(0);
    ObrazBledow.fill(0);
    ObrazSamochodu.fill(0);

    // 3. Controller images with their initial values; switch-panel layouts.
    std::fill(ObrazMnoznika.begin(), ObrazMnoznika.begin() + 256, 128);
    std::fill(ObrazMnoznika.begin() + 256, ObrazMnoznika.end(), 100);
    MapaKorektyObrotow.fill(100);
    for (auto& mapa : MapyObd)
        mapa.fill(0);
    for (int wiersz = 0; wiersz < 16; ++wiersz)
        std::fill_n(MapyObd[0].begin() + wiersz * 32, 16, 128);
    MapaDiesel.fill(0);
    TablicaKorekty.fill(128);
    MapaDodatkowa.fill(0);
    MapaBenzyny.fill(0);
    MapaGazu.fill(0);
    UkladPrzelacznika1 = {0, 110, 91, 67, 44, 34, 34, 14, 48};
    UkladPrzelacznika2 = {1, 81, 81, 23, 24, 34, 34, 4, 7};

    // 4..7. Units, settings, live parameters and PIDs from the definition tables.
    WypelnijDefinicje();

    // 9. Archive layout descriptors.
    const std::array<int, 11> rozmiary = {512, 1024, 256, 1024, 1024, 128, 256, 512, 1024, 512, 10485760};
    UkladyArchiwum[1][0] = 1;
    UkladyArchiwum[2][0] = 2;
    for (std::size_t i = 0; i < rozmiary.size(); ++i) {
        UkladyArchiwum[1][i + 1] = rozmiary[i];
        UkladyArchiwum[2][i + 1] = rozmiary[i];
    }
    for (int i = 12; i < 18; ++i)
        UkladyArchiwum[2][i] = 1024;

    // 10. Protocol timer. It ticks for the object's whole life; the tick does
    // nothing until a connection makes the engine active.
    Timer = std::make_unique<QTimer>();
    Timer->setInterval(InterwalTimera);
    QObject::connect(Timer.get(), &QTimer::timeout, [this] { TimerKomunikacji(); });
    if (QCoreApplication::instance()) Timer->start();
    TimerOdbioru = std::make_unique<QTimer>();
    TimerOdbioru->setInterval(4);
    QObject::connect(TimerOdbioru.get(), &QTimer::timeout, [this] { OdbiorNaBiezaco(); });
    TimerTempa = std::make_unique<QTimer>();
    TimerTempa->setSingleShot(true);
    QObject::connect(TimerTempa.get(), &QTimer::timeout, [this] { WyslijWTempie(); });
    // Delayed actions die with the object: the timer is their context.
    Opoznij = [this](int ms, std::function<void()> akcja) {
        QTimer::singleShot(ms, Timer.get(), std::move(akcja));
    };
    BlokadaTimera = false;
    Pauza = 0;
    KasujFlagi();

    // 11. Live-data, connection-procedure and calibration state; default identification.
    Transmisja = TTransmisjaBiezaca{};
    Polaczenie.Wyzeruj();
    InformacjeSterownik = TInformacjeSterownik{};
    ObrazIdentyfikacji[1] = 7;
    ObrazIdentyfikacji[4] = 8;
    ObrazIdentyfikacji[5] = 3;
    ObrazIdentyfikacji[47] = 39;

    // 13. Flags of every setting from its kind.
    UaktualnijDostepnoscNastaw(true);
}

TSterownik::~TSterownik() {
    // The timer goes first so that no tick can reach a half-destroyed object.
    if (Timer) Timer->stop();
    Timer.reset();
    ZatrzymajOdbiorNaBiezaco();
    TimerOdbioru.reset();
    TimerTempa.reset();
    // The adapter is closed, not just freed, so it is usable at the next start.
    if (Ftdi) Ftdi->Close();
    Ftdi.reset();
    Com.reset();
}

void TSterownik::ZglosZdarzenie(TZdarzenie kod, const TDaneZdarzenia& dane) {
    // A calibration that stops with an end code is signalled at the car, where the
    // installer stands, not only on the screen; raised here so no end path can miss it.
    if (kod == TZdarzenie::KalibracjaPrzerwana) ZadajSygnalBuzera2();
    if (Obsluga.Zdarzenia) Obsluga.Zdarzenia(kod, dane);
}

void TSterownik::UstawObsluge(TObslugaSterownika obsluga) {
    Obsluga = std::move(obsluga);
    if (!Obsluga.Zdarzenia) return;
    ZglosZdarzenie(TZdarzenie::ObslugaUstawiona);
    ZglosZdarzenie(TZdarzenie::NastawyOdczytane);
}

void TSterownik::UstawObslugeZdarzen(TObslugaZdarzen obsluga) {
    Obsluga.Zdarzenia = std::move(obsluga);
    ZglosZdarzenie(TZdarzenie::ObslugaUstawiona);
    ZglosZdarzenie(TZdarzenie::NastawyOdczytane);
}

void TSterownik::UstawObslugeWykresu3D(TObslugaWykresu3D obsluga) {
    Obsluga.Wykres3D = std::move(obsluga);
}

void TSterownik::PowiadomWykres3D(int rodzaj) {
    if (Obsluga.Wykres3D) Obsluga.Wykres3D(rodzaj);
}

// --- Request words ---

void TSterownik::UstawFlage(int nr) {
    if (CzyNumerZadania(nr)) FlagiZadan[IndeksZadania(nr)] |= 1;
}

void TSterownik::OznaczWyslane(int nr) {
    if (CzyNumerZadania(nr)) FlagiZadan[IndeksZadania(nr)] = 2;
}

void TSterownik::ZakonczZadanie(int nr) {
    if (CzyNumerZadania(nr)) FlagiZadan[IndeksZadania(nr)] &= 1;
}

void TSterownik::KasujFlagi() {
    FlagiZadan.fill(0);
}

int TSterownik::Flaga(int nr) const {
    return CzyNumerZadania(nr) ? FlagiZadan[IndeksZadania(nr)] : 0;
}

// --- Log ---

void TSterownik::UstawLog(TObslugaLogu obsluga) {
    Obsluga.Log = std::move(obsluga);
}

void TSterownik::Loguj(const QString& tekst, unsigned kolor) {
    if (Obsluga.Log) Obsluga.Log(tekst, kolor);
}

// --- Map chart ---

TObrazyWykresu TSterownik::ObrazyWykresu() {
    using Mapa = std::span<std::uint8_t, TObrazyWykresu::RozmiarMapy>;
    return TObrazyWykresu{
        std::span<std::uint8_t, 256>(ObrazMnoznika.data(), 256),
        std::span<std::uint8_t, 256>(ObrazUstawien),
        Mapa(MapaKorektyObrotow),
        {Mapa(MapyObd[0]), Mapa(MapyObd[1]), Mapa(MapyObd[2]), Mapa(MapyObd[3])},
        std::span<std::uint8_t, 256>(TablicaKorekty),
        Mapa(MapaBenzyny),
        Mapa(MapaGazu),
        std::span<std::uint8_t, 4 * TObrazyWykresu::LiczbaPrzedzialow>(TablicaSumCisnien),
        std::span<std::uint8_t, 4 * TObrazyWykresu::LiczbaPrzedzialow>(TablicaCisnienGazu),
        std::clamp(InformacjeSterownik.WierszeMapy, 0, static_cast<int>(TObrazyWykresu::KrokRekordu)),
        std::clamp(InformacjeSterownik.KolumnyMapy, 0, static_cast<int>(TObrazyWykresu::KrokRekordu)),
    };
}
