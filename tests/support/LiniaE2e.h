#pragma once
// The link against the simulator with its line paced like the controller's: 19200 baud,
// 8O1, eleven bits a byte, optionally with a USB adapter's latency each way. Shared by
// the line-speed end-to-end tests and the benchmark program that prints the figures:
// every duration is measured against the time the bytes involved need on the line.
#include "E2e.h"
#include "ObrazyFirmware.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace linia_e2e {

inline constexpr int Baud = 19200;

inline double SekundyNaLinii(long long bajty) {
    return static_cast<double>(bajty) * 11.0 / Baud;
}

// The floor of `wymiany` exchanges behind an adapter: their bytes on the line, and the
// adapter's latency once each way per exchange.
inline double SekundyNaLiniiZOpoznieniem(long long bajty, long long wymiany, int opoznienieMs) {
    return SekundyNaLinii(bajty) + static_cast<double>(wymiany) * 2.0 * opoznienieMs / 1000.0;
}

// The bytes of a logged frame ("    TX: 55 A4 00 05   04 8F   01 ..."), or nothing
// for any other line.
inline std::optional<QStringList> BajtyRamki(const QString& linia, const char* prefiks) {
    if (!linia.startsWith(QLatin1String(prefiks))) return std::nullopt;
    return linia.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The rig paced at 19200 baud; every frame is logged (live polls included) with the
// moment it was logged, so the bytes each way can be counted.
class StanowiskoLinii : public StanowiskoE2e {
public:
    explicit StanowiskoLinii(int opoznienieMs, symulator::KonfiguracjaSymulatora konfiguracja = {})
        : StanowiskoE2e(konfiguracja, Baud, opoznienieMs), OpoznienieMs(opoznienieMs) {
        Zegar.start();
        S.UstawLog([this](const QString& t, unsigned k) {
            Log.emplace_back(t, k);
            Czasy.push_back(Zegar.elapsed());
        });
        S.UstawLogowanieTransmisjiBiezacej(true);
    }
    // The rig disconnects in its own destructor, after this object's members are gone.
    ~StanowiskoLinii() {
        S.UstawLog([this](const QString& t, unsigned k) { Log.emplace_back(t, k); });
    }

    int Timeouty() const { return IleLinii(QStringLiteral("Przekroczony czas odpowiedzi")); }
    qint64 Teraz() const { return Zegar.elapsed(); }

    // Bytes of the frames logged in [od, do) whose command and sub-command (two hex
    // digits each) pass the filter; an empty filter passes all.
    long long Bajty(std::size_t od, std::size_t doLinii, const char* prefiks,
                    const QString& komenda = {}) const {
        long long suma = 0;
        for (std::size_t i = od; i < doLinii && i < Log.size(); ++i) {
            const auto b = BajtyRamki(Log[i].first, prefiks);
            if (!b || b->size() < 6) continue;
            if (!komenda.isEmpty() && !(b->at(4) + b->at(5)).startsWith(komenda)) continue;
            suma += b->size();
        }
        return suma;
    }
    // Number of the frames logged in [od, do) with this prefix and command.
    long long Ramki(std::size_t od, std::size_t doLinii, const char* prefiks,
                    const QString& komenda = {}) const {
        long long ile = 0;
        for (std::size_t i = od; i < doLinii && i < Log.size(); ++i) {
            const auto b = BajtyRamki(Log[i].first, prefiks);
            if (!b || b->size() < 6) continue;
            if (!komenda.isEmpty() && !(b->at(4) + b->at(5)).startsWith(komenda)) continue;
            ++ile;
        }
        return ile;
    }
    // Index of the first frame line from `od` on with this prefix and command.
    std::size_t ZnajdzRamke(std::size_t od, const char* prefiks, const QString& komenda) const {
        for (std::size_t i = od; i < Log.size(); ++i) {
            const auto b = BajtyRamki(Log[i].first, prefiks);
            if (b && b->size() >= 6 && (b->at(4) + b->at(5)).startsWith(komenda)) return i;
        }
        return Log.size();
    }

    const int OpoznienieMs;
    std::vector<qint64> Czasy; // when each line of Log was logged, ms

private:
    QElapsedTimer Zegar;
};

struct WynikProcedury {
    bool Polaczono = false;
    double Sekundy = 0;
    long long BajtyOdpowiedzi = 0, BajtyZapytan = 0;
    long long Wymiany = 0; // requests sent
};

// From the connection to the rpm-correction reply that ends the procedure.
inline WynikProcedury ZmierzProcedure(StanowiskoLinii& st) {
    WynikProcedury w;
    qint64 koniec = -1;
    st.ObslugaZdarzenia = [&](TZdarzenie kod, const TDaneZdarzenia&) {
        if (kod == TZdarzenie::EtapPolaczenia && st.S.EtapPolaczenia() == 10 && koniec < 0)
            koniec = st.Teraz();
    };
    const std::size_t od = st.Log.size();
    const qint64 poczatek = st.Teraz();
    st.Polacz();
    w.Polaczono = st.CzekajNaPolaczenie() && koniec >= 0;
    st.ObslugaZdarzenia = nullptr;
    if (!w.Polaczono) return w;
    w.Sekundy = static_cast<double>(koniec - poczatek) / 1000.0;
    const std::size_t ostatnia = st.ZnajdzRamke(od, "    RX:", QStringLiteral("22A0")) + 1;
    w.BajtyOdpowiedzi = st.Bajty(od, ostatnia, "    RX:");
    w.BajtyZapytan = st.Bajty(od, ostatnia, "    TX:");
    w.Wymiany = st.Ramki(od, ostatnia, "    TX:");
    return w;
}

struct WynikOdpytywania {
    double Sekundy = 0, NaSekunde = 0;
    int Odpowiedzi = 0, Timeouty = 0;
    long long BajtyOdpowiedzi = 0, BajtyZapytan = 0;
};

// Live polling of a connected rig for `ms` milliseconds.
inline WynikOdpytywania ZmierzOdpytywanie(StanowiskoLinii& st, int ms) {
    WynikOdpytywania w;
    const std::size_t od = st.Log.size();
    const int przed = st.Ile(TZdarzenie::DaneBiezace);
    const int timeouty = st.Timeouty();
    const qint64 poczatek = st.Teraz();
    st.Czekaj(ms);
    w.Sekundy = static_cast<double>(st.Teraz() - poczatek) / 1000.0;
    w.Odpowiedzi = st.Ile(TZdarzenie::DaneBiezace) - przed;
    w.NaSekunde = w.Odpowiedzi / w.Sekundy;
    w.Timeouty = st.Timeouty() - timeouty;
    w.BajtyOdpowiedzi = st.Bajty(od, st.Log.size(), "    RX:", QStringLiteral("26"));
    w.BajtyZapytan = st.Bajty(od, st.Log.size(), "    TX:", QStringLiteral("06"));
    return w;
}

// The body of the newest built-in image, as the boot loader should end up holding it.
inline std::vector<std::uint8_t> CialoObrazu(const TPlikFimware& plik) {
    QFile zasob(QStringLiteral(":/firmware/firmware.zip"));
    if (!zasob.open(QIODevice::ReadOnly)) return {};
    const auto obraz = ObrazyFirmware::CzytajObraz(plik, zasob.readAll(), nullptr);
    if (!obraz) return {};
    return {obraz->begin() + ObrazyFirmware::RozmiarNaglowka, obraz->end()};
}

struct WynikFirmware {
    QString Blad; // empty when the upload finished
    bool ObrazZgodny = false;
    double Sekundy = 0;
    long long BajtyStron = 0, BajtyPotwierdzen = 0;
    long long Strony = 0; // pages sent
    // When the last page was reported written (event 17), on the transport's clock.
    std::chrono::steady_clock::time_point Wgrane{};
};

// Uploads the newest image into a connected rig; timed from the first page sent to
// the acknowledgement of the last one. `poStronie`, when given, is told the number of
// pages written each time one more is (a test arms a fault on a page with it).
inline WynikFirmware ZmierzFirmware(StanowiskoLinii& st, const std::function<void(int)>& poStronie = {},
                                    int limitMs = 180000) {
    WynikFirmware w;
    const auto lista = st.S.PobierzListeFirmware();
    if (lista.empty()) {
        w.Blad = QStringLiteral("no firmware image fits the controller");
        return w;
    }
    const std::vector<std::uint8_t> cialo = CialoObrazu(lista.front());
    qint64 koniec = -1;
    st.ObslugaZdarzenia = [&](TZdarzenie kod, const TDaneZdarzenia& dane) {
        if (kod == TZdarzenie::FirmwareWgrane && koniec < 0) {
            koniec = st.Teraz();
            w.Wgrane = std::chrono::steady_clock::now();
        }
        if (kod == TZdarzenie::BladFirmware && w.Blad.isEmpty()) w.Blad = dane.PowodBleduFirmware();
        if (kod == TZdarzenie::StronaFirmwareZapisana && poStronie)
            poStronie(st.Ile(TZdarzenie::StronaFirmwareZapisana));
    };
    const std::size_t od = st.Log.size();
    if (st.S.WgrajFirmware(lista.front()))
        st.CzekajAz([&] { return koniec >= 0 || !w.Blad.isEmpty(); }, limitMs);
    st.ObslugaZdarzenia = nullptr;
    if (w.Blad.isEmpty() && koniec < 0) w.Blad = QStringLiteral("the upload did not end");
    if (!w.Blad.isEmpty()) return w;
    const std::size_t pierwsza = st.ZnajdzRamke(od, "    TX:", QStringLiteral("04FF"));
    if (pierwsza < st.Czasy.size()) w.Sekundy = static_cast<double>(koniec - st.Czasy[pierwsza]) / 1000.0;
    w.BajtyStron = st.Bajty(od, st.Log.size(), "    TX:", QStringLiteral("04FF"));
    w.BajtyPotwierdzen = st.Bajty(od, st.Log.size(), "    RX:", QStringLiteral("24FF"));
    w.Strony = st.Ramki(od, st.Log.size(), "    TX:", QStringLiteral("04FF"));
    w.ObrazZgodny = !cialo.empty() && st.Sim.OdebranyFirmware() == cialo;
    return w;
}

} // namespace linia_e2e
