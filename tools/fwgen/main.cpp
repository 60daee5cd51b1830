// fwgen: writes the firmware archive carried inside the program. Its images are
// made for the controller simulator's hardware (identity 0.3.<cylinders>.3, hardware
// number 5, 6 or 7 for 4, 6 or 8 cylinders): a valid header and a body whose every
// page names itself, so a flashed image is recognisable byte for byte.
//
//   fwgen OUTPUT.zip
#include "ZipArchive.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdio>

namespace {

constexpr int RozmiarNaglowka = 32;
constexpr int RozmiarStrony = 256;
constexpr int LiczbaStron = 224;

struct Obraz {
    int Cylindry;
    int Numer; // firmware number: third part of the version text
    int Rok, Miesiac, Dzien, Godzina, Minuta;
};

// The simulator's identification: byte 1 hardware, bytes 2..5 = 0, 3, cylinders, 3.
int Sprzet(int cylindry) {
    return cylindry == 4 ? 5 : cylindry == 6 ? 6 : 7;
}

QByteArray Zbuduj(const Obraz& o) {
    QByteArray b(RozmiarNaglowka + RozmiarStrony * LiczbaStron, '\0');
    auto u = [&b](int i, int v) { b[i] = static_cast<char>(v & 0xFF); };
    const QByteArray znak = "DORNALT-SIM-FW";
    for (int i = 0; i < znak.size(); ++i)
        u(i, znak[i]);
    u(15, Sprzet(o.Cylindry));
    u(16, 0);
    u(17, 0);
    u(18, 3);
    u(19, o.Cylindry);
    u(20, 3);
    u(21, o.Numer);
    u(22, o.Rok - 2000);
    u(23, o.Miesiac);
    u(24, o.Dzien);
    u(25, o.Godzina);
    u(26, o.Minuta);
    u(27, 0);
    std::uint32_t suma = 0;
    for (int s = 0; s < LiczbaStron; ++s) {
        const int poczatek = RozmiarNaglowka + s * RozmiarStrony;
        const QByteArray opis = QStringLiteral("SIM HW%1 FW%2 PAGE %3 ")
                                    .arg(Sprzet(o.Cylindry))
                                    .arg(o.Numer)
                                    .arg(s, 3, 10, QLatin1Char('0'))
                                    .toLatin1();
        for (int i = 0; i < RozmiarStrony; ++i) {
            const int v = i < opis.size() ? opis[i] : (s * 7 + i * 13 + o.Numer) & 0xFF;
            u(poczatek + i, v);
            suma += static_cast<std::uint8_t>(v);
        }
    }
    for (int i = 0; i < 4; ++i)
        u(28 + i, static_cast<int>(suma >> (8 * i)));
    return b;
}

QString NazwaWpisu(const Obraz& o) {
    return QStringLiteral("Firmware/HW%1_FW%2_%3%4%5.bin")
        .arg(Sprzet(o.Cylindry), 2, 10, QLatin1Char('0'))
        .arg(o.Numer)
        .arg(o.Rok)
        .arg(o.Miesiac, 2, 10, QLatin1Char('0'))
        .arg(o.Dzien, 2, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fwgen OUTPUT.zip\n");
        return 2;
    }
    const Obraz obrazy[] = {
        {4, 40, 2025, 1, 20, 10, 0},
        {4, 38, 2023, 6, 12, 9, 30},
        {6, 40, 2025, 1, 20, 10, 0},
        {8, 40, 2025, 1, 20, 10, 0},
    };
    QString blad;
    auto zip = platform::ZipArchive::openFile(QString::fromLocal8Bit(argv[1]),
                                              platform::ZipArchive::Mode::Truncate, &blad);
    if (!zip) {
        std::fprintf(stderr, "fwgen: %s\n", qPrintable(blad));
        return 1;
    }
    for (const Obraz& o : obrazy) {
        if (!zip->write(NazwaWpisu(o), Zbuduj(o))) {
            std::fprintf(stderr, "fwgen: %s\n", qPrintable(zip->errorString()));
            return 1;
        }
    }
    if (!zip->commit()) {
        std::fprintf(stderr, "fwgen: %s\n", qPrintable(zip->errorString()));
        return 1;
    }
    return 0;
}
