/*
 * Turns raw controller blocks into structures: identification, per-setting limits, car details,
 * change history, error counters, freeze frames, OBD trouble codes, event codes and a text
 * dictionary of code descriptions. It also builds two blocks to send back: the car details and one
 * change record. The functions keep no state of their own. The change-record path runs in order:
 * DekodujHistorieZmian reads the stored records, ZaplanujZmiane picks the bits and number for a
 * new change, and ZbudujRekordZmiany lays them out with a checksum.
 */
#include "BlokiDanych.h"

#include <QStringList>
#include <algorithm>

namespace BlokiDanych {

namespace {

// Pads to at least two decimal digits, e.g. 7 gives "07"; 123 keeps all three digits.
QString Liczba2(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// One block byte becomes one character of the same code.
QString TekstLatin1(TBajty b, std::size_t od, std::size_t ile) {
    // The loop also stops at the end of the block, so a count that runs past it yields a shorter
    // text rather than a read beyond the span.
    QString t;
    for (std::size_t i = 0; i < ile && od + i < b.size(); ++i)
        t.append(QChar(b[od + i]));
    return t;
}

// Strips every character with code 32 or below from both ends, which removes spaces and the zero
// bytes that fill out a fixed-length field.
QString PrzytnijKontrolne(const QString& t) {
    qsizetype p = 0, k = t.size();
    while (p < k && t[p].unicode() <= 32)
        ++p;
    while (k > p && t[k - 1].unicode() <= 32)
        --k;
    return t.mid(p, k - p);
}

// Any text that is not a plain base-10 integer, the empty text included, gives 0, so a blank field
// reads the same as a stored zero.
int NaLiczbe(const QString& t) {
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    return ok ? v : 0;
}

// Returns -1 for anything that is not a hex digit; ZbudujRekordZmiany writes 0 for a pair
// containing such a character.
int HexCyfra(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

} // namespace

// --- Identification ---

QString NazwaModelu(int rodzina, int hardware) {
    // An unknown family or hardware number gives an empty model name; e.g. family 1 with hardware
    // 4 gives "Seria A4", while family 2 only names hardware 3.
    switch (rodzina) {
    case 1:
        if (hardware >= 1 && hardware <= 11) return QStringLiteral("Seria A%1").arg(hardware);
        break;
    case 2:
        if (hardware == 3) return QStringLiteral("Seria B3");
        break;
    case 3:
        // Family 3 names its models by cylinder count.
        switch (hardware) {
        case 3:
            return QStringLiteral("Seria C3");
        case 5:
            return QStringLiteral("4");
        case 6:
            return QStringLiteral("6");
        case 7:
            return QStringLiteral("8");
        case 11:
            return QStringLiteral("4");
        default:
            break;
        }
        break;
    case 4:
        if (hardware == 1 || hardware == 6 || hardware == 7) return QStringLiteral("Seria D%1").arg(hardware);
        break;
    case 5:
        return QStringLiteral("Seria E");
    default:
        break;
    }
    return {};
}

// Byte 4 selects two decimals, 100 selects one, and any other value gives an empty format text.
QString FormatCzasuWtrysku(int bajt) {
    if (bajt == 4) return QStringLiteral("0.00");
    if (bajt == 100) return QStringLiteral("0.0");
    return {};
}

void DekodujIdentyfikacje(TBajty b, TInformacjeSterownik& info) {
    // A nonzero byte 0 marks a controller in its bootloader; it then only fills the fields up to
    // byte 42 and the bootloader state.
    info.Bootloader = Bajt(b, 0) != 0;
    info.Hardware = Bajt(b, 1);
    info.Konfiguracja = Bajt(b, 2);
    info.WersjaGlowna = Bajt(b, 3);
    info.Kanaly = Bajt(b, 4);
    info.Rodzina = Bajt(b, 5);
    info.Model = NazwaModelu(info.Rodzina, info.Hardware);
    // Bytes 3 and 4 give "3.8" for 3 and 8; outside the bootloader this is replaced by a three- or
    // four-part version.
    info.Wersja = QStringLiteral("%1.%2").arg(info.WersjaGlowna).arg(info.Kanaly);
    // The year byte is prefixed with "20", e.g. bytes 24, 3, 9 give "2024-03-09".
    info.PierwszaData =
        QStringLiteral("20%1-%2-%3").arg(Bajt(b, 6)).arg(Liczba2(Bajt(b, 7)), Liczba2(Bajt(b, 8)));
    // The identification text is the 32 bytes from byte 9, trimmed of padding.
    info.TekstIdentyfikacji = PrzytnijKontrolne(TekstLatin1(b, 9, 32));
    info.Wartosc41 = Bajt(b, 41);
    info.Wartosc42 = Bajt(b, 42);

    if (info.Bootloader) {
        // Byte 42 is both stored in Wartosc42 and mapped here to a state: 0 or 255 give 0, 1 gives
        // 1, 2 or 3 give 2.
        switch (Bajt(b, 42)) {
        case 0:
        case 255:
            info.StanBootloadera = 0;
            break;
        case 1:
            info.StanBootloadera = 1;
            break;
        case 2:
        case 3:
            info.StanBootloadera = 2;
            break;
        default:
            break; // other states carry no meaning; the field keeps its value
        }
    } else {
        info.StanBootloadera = 0;
        for (int i = 0; i < 4; ++i)
            info.IdentyfikacjaFirmware[static_cast<std::size_t>(i)] = Bajt(b, 43 + i);
        info.NumerFirmware = Bajt(b, 47);
        info.Wersja =
            QStringLiteral("%1.%2.%3").arg(info.WersjaGlowna).arg(info.Kanaly).arg(info.NumerFirmware);
        if (info.Konfiguracja != 0) info.Wersja += QStringLiteral(".%1").arg(info.Konfiguracja);
        info.DataFirmware =
            QStringLiteral("20%1-%2-%3").arg(Bajt(b, 48)).arg(Liczba2(Bajt(b, 49)), Liczba2(Bajt(b, 50)));
        info.CzasFirmware =
            QStringLiteral("%1-%2-%3").arg(Liczba2(Bajt(b, 51)), Liczba2(Bajt(b, 52)), Liczba2(Bajt(b, 53)));
        for (int i = 0; i < 4; ++i)
            info.Wartosci54[static_cast<std::size_t>(i)] = Bajt(b, 54 + i);
        // Running hours are big-endian 16-bit words, while the fields from byte 73 are
        // little-endian, so each call must keep its own byte order.
        info.CzasPracyBenzynaGodziny = Slowo16BE(b, 58);
        info.CzasPracyBenzynaMinuty = Bajt(b, 60);
        info.CzasPracyBenzynaSekundy = Bajt(b, 61);
        info.CzasPracyGazGodziny = Slowo16BE(b, 62);
        info.CzasPracyGazMinuty = Bajt(b, 64);
        info.CzasPracyGazSekundy = Bajt(b, 65);
        info.MaskaWtryskiwaczy = Bajt(b, 66);
        info.Wartosc67 = Bajt(b, 67);
        info.Wartosc69 = Bajt(b, 69);
        info.StronyNastaw = Bajt(b, 72);
        info.DlugoscMnoznika = Slowo16LE(b, 73);
        info.Wartosc75 = Slowo16LE(b, 75);
        info.WierszeMapy = Bajt(b, 77);
        info.KolumnyMapy = Bajt(b, 78);
        info.Wartosc79 = Bajt(b, 79);
        info.Wartosc90 = Bajt(b, 90);
        info.Wartosc81 = Bajt(b, 81);
        info.SkalaCzasuBenzyny = Bajt(b, 82);
        info.SkalaCzasuGazu = Bajt(b, 83);
        info.UkladRamki = Bajt(b, 68);
        info.Wartosci70 = {Bajt(b, 70), Bajt(b, 71)};
        // Every frame layout records 128-byte frames every 100 ms; the channel
        // positions inside a frame follow its own length bytes, not the layout.
        info.RozmiarRamki = 128;
        info.OkresProbkowania = 100;
    }

    // The display name is brand, model, three spaces and version; with an empty model the short
    // name ends in a space.
    info.Marka = QStringLiteral("Dornalt");
    info.NazwaKrotka = info.Marka + QLatin1Char(' ') + info.Model;
    info.NazwaWyswietlana = info.NazwaKrotka + QStringLiteral("   ") + info.Wersja;
}

// ZmianaSterownika stays true unless the new text equals a non-empty stored one. A differing text
// is stored and reported; with both texts empty nothing is reported, but a change is still
// assumed. With pomin set, nothing is compared, the stored text is left as it is and the skip is
// marked as used.
TWynikTozsamosci SprawdzTozsamosc(const QString& nowy, QString& zapamietany, bool pomin) {
    TWynikTozsamosci w;
    w.ZmianaSterownika = true;
    if (pomin) {
        w.PominiecieZuzyte = true;
        return w;
    }
    if (nowy != zapamietany) {
        zapamietany = nowy;
        w.ZglosZmiane = true;
    } else if (!zapamietany.isEmpty()) {
        w.ZmianaSterownika = false;
    }
    return w;
}

// --- Settings information ---

int WariantZBitow(std::uint8_t bajtInformacyjny) {
    // Only the upper nibble counts, so 0x93 gives 1, 0xA2 gives 2 and 0x50 gives 0.
    switch (bajtInformacyjny & 0xF0) {
    case 0x90:
        return 1;
    case 0xA0:
        return 2;
    default:
        return 0;
    }
}

void DekodujInformacjeNastaw(TBajty obraz, std::span<TNastawa> nastawy) {
    // Each setting takes four bytes: default, info byte, minimum, maximum. The count is the
    // smaller of both sizes, so a 10-byte image fills two settings and leaves the rest of nastawy
    // untouched.
    const std::size_t ile = std::min(nastawy.size(), obraz.size() / 4);
    for (std::size_t n = 0; n < ile; ++n) {
        TNastawa& s = nastawy[n];
        const std::uint8_t b1 = obraz[4 * n + 1];
        s.Domyslna = obraz[4 * n];
        s.BajtInformacyjny = b1;
        s.Rodzaj = b1 & 0x0F;
        s.BityWariantu = b1 & 0xF0;
        s.Minimum = obraz[4 * n + 2];
        s.Maksimum = obraz[4 * n + 3];
        s.WariantTekstow = WariantZBitow(b1);
    }
}

// --- Car information ---

TInformacjeSamochod DekodujInformacjeSamochodu(TBajty b) {
    TInformacjeSamochod info;
    // Layout 2 is recognised by the bytes 0x24 0x01 at the start, and its text then begins at byte
    // 2.
    info.Uklad = (Bajt(b, 0) == 0x24 && Bajt(b, 1) == 0x01) ? 2 : 1;
    const std::size_t rozmiar = std::min(b.size(), RozmiarSamochodu);
    if (std::all_of(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(rozmiar),
                    [](std::uint8_t c) { return c == 0 || c == 0x0D; }))
        return info;

    const std::size_t od = info.Uklad == 2 ? 2 : 0;
    std::size_t koniec = od;
    // The text ends at the first zero byte or at RozmiarSamochodu, whichever comes first.
    while (koniec < rozmiar && b[koniec] != 0)
        ++koniec;
    const QString tekst = TekstLatin1(b, od, koniec > od ? koniec - od : 0);
    // Keeping empty parts holds every field in its position, so an empty model does not shift the
    // engine code into its place.
    const QStringList pola = tekst.split(QLatin1Char('\r'), Qt::KeepEmptyParts);
    const auto pole = [&](qsizetype i) { return i < pola.size() ? pola[i] : QString(); };

    // The two layouts order the fields differently: layout 1 has capacity before power, the
    // reducer model before mileage, and no reducer brand.
    info.Vin = pole(0);
    info.Marka = pole(1);
    info.Model = pole(2);
    info.KodSilnika = pole(3);
    if (info.Uklad == 2) {
        info.Moc = NaLiczbe(pole(4));
        info.Pojemnosc = NaLiczbe(pole(5));
        info.RokProdukcji = NaLiczbe(pole(6));
        info.Przebieg = NaLiczbe(pole(7));
        info.MarkaReduktora = pole(8);
        // The last field takes the rest of the text, carriage returns included.
        info.ModelReduktora = pola.size() > 9 ? pola.mid(9).join(QLatin1Char('\r')) : QString();
    } else {
        info.Pojemnosc = NaLiczbe(pole(4));
        info.Moc = NaLiczbe(pole(5));
        info.RokProdukcji = NaLiczbe(pole(6));
        info.ModelReduktora = pole(7);
        info.Przebieg = NaLiczbe(pole(8));
    }
    return info;
}

std::array<std::uint8_t, RozmiarSamochodu> ZbudujInformacjeSamochodu(const TInformacjeSamochod& info) {
    // Built blocks always use layout 2. The array starts zeroed, so the byte after the text is 0
    // and ends the text on the next read, unless the text fills the whole block.
    std::array<std::uint8_t, RozmiarSamochodu> obraz{};
    obraz[0] = 0x24;
    obraz[1] = 0x01;
    // Each character is stored as the low byte of its code. A byte 0x0D or 0
    // inside a field (a carriage return, or a character such as U+010D) would
    // shift or cut every field after it on the next read: written as blanks.
    const auto pole = [](const QString& t) {
        QString w = t;
        for (QChar& c : w) {
            const int niski = c.unicode() & 0xFF;
            if (niski == 0x0D || niski == 0) c = QLatin1Char(' ');
        }
        return w;
    };
    const QStringList pola = {pole(info.Vin),
                              pole(info.Marka),
                              pole(info.Model),
                              pole(info.KodSilnika),
                              QString::number(info.Moc),
                              QString::number(info.Pojemnosc),
                              QString::number(info.RokProdukcji),
                              QString::number(info.Przebieg),
                              pole(info.MarkaReduktora),
                              pole(info.ModelReduktora)};
    const QString tekst = pola.join(QLatin1Char('\r'));
    std::size_t p = 2;
    // Writing starts after the two marker bytes, and text longer than the block is cut off.
    for (qsizetype i = 0; i < tekst.size() && p < obraz.size(); ++i, ++p)
        obraz[p] = static_cast<std::uint8_t>(tekst[i].unicode() & 0xFF);
    return obraz;
}

// --- Change history ---

std::vector<TRekordZmiana> DekodujHistorieZmian(TBajty obraz) {
    std::vector<TRekordZmiana> lista;
    // Only whole records are read; a trailing partial record is ignored.
    const std::size_t rekordy = std::min(obraz.size(), RozmiarHistorii) / RozmiarRekorduZmiany;
    for (std::size_t r = 0; r < rekordy; ++r) {
        const TBajty rek = obraz.subspan(r * RozmiarRekorduZmiany, RozmiarRekorduZmiany);
        const int rok = Slowo16LE(rek, 0);
        // The year is little-endian in bytes 0 and 1; year 0, 255 or anything above 2200 marks an
        // unused slot.
        if (rok == 0 || rok == 255 || rok > 2200) continue;
        const QDate data(rok, rek[2], rek[3]);
        // A record whose month and day do not form a real date is skipped.
        if (!QDate::isValid(rok, rek[2], rek[3])) continue;

        TRekordZmiana z;
        z.Data = data;
        z.Numer = rek[5];
        z.WartoscDodatkowa = (rek[30] == 0 || rek[30] == 255) ? 0 : rek[30];
        // Bytes 8 to 29 become uppercase hex pairs, with 0 and 255 bytes left out; e.g. 0x0A,
        // 0xFF, 0x1F give "0A1F".
        for (std::size_t i = 8; i <= 29; ++i)
            if (rek[i] != 0 && rek[i] != 255)
                z.KodKomputera += QStringLiteral("%1").arg(rek[i], 2, 16, QLatin1Char('0')).toUpper();

        const std::uint8_t bity = rek[4];
        if (bity == 0) {
            z.Rodzaj = 0;
            lista.push_back(z);
            continue;
        }
        // Each set bit 1 to 6 yields its own entry with the same date and number, e.g. bits 0x06
        // give kinds 1 and 2; bits 0 and 7 are ignored.
        for (int k = 1; k <= 6; ++k) {
            if (!(bity & (1u << k))) continue;
            z.Rodzaj = k;
            lista.push_back(z);
        }
    }
    return lista;
}

std::optional<TPlanZmiany> ZaplanujZmiane(const std::vector<TRekordZmiana>& historia, int rodzaj,
                                          const QDate& dzis, const QString& kodStanowiska) {
    // A kind outside 0-6 gives no plan.
    if (rodzaj < 0 || rodzaj > 6) return std::nullopt;
    int najwyzszy = 0;
    for (const TRekordZmiana& z : historia)
        najwyzszy = std::max(najwyzszy, z.Numer);

    TPlanZmiany plan;
    if (rodzaj != 0) {
        plan.Numer = najwyzszy + 1;
        plan.Bity = static_cast<std::uint8_t>(1u << rodzaj);
        plan.Zrodlo = ZrodloZRodzajem;
    } else {
        plan.Numer = 0;
        plan.Bity = 0;
        plan.Zrodlo = ZrodloBezRodzaju;
    }

    // A record counts as mine today when its date is dzis and its workstation code matches,
    // ignoring letter case.
    const auto mojeDzisiaj = [&](const TRekordZmiana& z) {
        return z.Data == dzis && z.KodKomputera.compare(kodStanowiska, Qt::CaseInsensitive) == 0;
    };
    // The first record of mine today decides: the same kind already present gives no plan.
    // Otherwise a nonzero kind merges the bits of all my records from today and takes the number
    // of the last of them. E.g. today's record number 4 with kind 2 and a request for kind 3 give
    // bits 0x0C and number 4.
    for (const TRekordZmiana& z : historia) {
        if (z.Rodzaj == 0 && z.Numer == 0) continue;
        if (!mojeDzisiaj(z)) continue;
        if (z.Rodzaj == rodzaj) return std::nullopt;
        if (rodzaj != 0) {
            // Today's changes from this workstation share one record.
            unsigned bity = 1u << rodzaj;
            int numer = plan.Numer;
            for (const TRekordZmiana& t : historia) {
                if (!mojeDzisiaj(t) || t.Rodzaj == 0) continue;
                if (t.Rodzaj > 0 && t.Rodzaj <= 7) bity |= 1u << t.Rodzaj;
                numer = t.Numer;
            }
            plan.Bity = static_cast<std::uint8_t>(bity);
            plan.Numer = numer;
        }
        break;
    }
    // Records 1 to 15 are used in rotation; record 0 holds the record without kind.
    if (plan.Numer > 15) plan.Numer = 1;
    return plan;
}

std::array<std::uint8_t, RozmiarRekorduZmiany> ZbudujRekordZmiany(const TPlanZmiany& plan, const QDate& data,
                                                                  const QString& kodStanowiska) {
    std::array<std::uint8_t, RozmiarRekorduZmiany> r{};
    // An invalid date writes year, month and day as zero, and DekodujHistorieZmian skips a year of
    // 0.
    const int rok = data.isValid() ? data.year() : 0;
    r[0] = static_cast<std::uint8_t>(rok & 0xFF);
    r[1] = static_cast<std::uint8_t>((rok >> 8) & 0xFF);
    r[2] = static_cast<std::uint8_t>(data.isValid() ? data.month() : 0);
    r[3] = static_cast<std::uint8_t>(data.isValid() ? data.day() : 0);
    r[4] = plan.Bity;
    r[5] = static_cast<std::uint8_t>(plan.Numer);
    r[6] = plan.Zrodlo;
    r[7] = 0;
    // The code is read two hex digits per byte from byte 8; a pair with a non-hex character gives
    // 0, and an unpaired final digit is dropped.
    for (int i = 0; i < MaksymalnaDlugoscKoduKomputera && 2 * i + 1 < kodStanowiska.size(); ++i) {
        const int h = HexCyfra(kodStanowiska[2 * i]);
        const int l = HexCyfra(kodStanowiska[2 * i + 1]);
        r[static_cast<std::size_t>(8 + i)] = (h < 0 || l < 0) ? 0 : static_cast<std::uint8_t>(h * 16 + l);
    }
    // Byte 31 makes all 32 bytes sum to 0 modulo 256, e.g. a sum of 0x3A5 gives 0x5B, since 0xA5
    // plus 0x5B is 0x100.
    unsigned suma = 0;
    for (std::size_t i = 0; i < 31; ++i)
        suma += r[i];
    r[31] = static_cast<std::uint8_t>((0x100 - (suma & 0xFF)) & 0xFF);
    return r;
}

// --- Errors ---

void DodajBlad(TBladSterownika blad, TListyBledow& listy) {
    // One error can go into both lists. An active one goes to Biezace with state 0, counters 1-3
    // go to Zapamietane with state 2, counters 4-254 go there with state 1, and a counter of 0 or
    // 255 stores nothing.
    if (blad.Aktywny) {
        blad.StanListy = 0;
        listy.Biezace.push_back(blad);
    }
    if (blad.Licznik >= 1 && blad.Licznik <= 3) {
        blad.StanListy = 2;
        listy.Zapamietane.push_back(blad);
    } else if (blad.Licznik >= 4 && blad.Licznik <= 254) {
        blad.StanListy = 1;
        listy.Zapamietane.push_back(blad);
    }
}

namespace {

// Error 21 falls into both group 4 and class 1, and any number up to 3, negatives included, is
// group 1.
int GrupaBledu(int n) {
    if (n <= 3) return 1;
    if (n >= 8 && n <= 11) return 2;
    if (n >= 15 && n <= 18) return 3;
    if (n >= 19 && n <= 21) return 4;
    return 0;
}

int KlasaBledu(int n) {
    return ((n >= 4 && n <= 7) || (n >= 12 && n <= 14) || n == 21) ? 1 : 0;
}

// Counters live at offsets from the block's own base byte; a counter that the
// base pushes outside the block reads as absent, and 255 reads as 0.
int Licznik(TBajty obraz, std::size_t pozycja) {
    const std::uint8_t v = Bajt(obraz.first(std::min(obraz.size(), RozmiarBledow)), pozycja);
    return v == 255 ? 0 : v;
}

} // namespace

TListyBledow DekodujBledy(TBajty obraz, int kanaly) {
    TListyBledow listy;
    // Byte 2 is the base that every counter offset is added to.
    const std::size_t b = Bajt(obraz, 2);
    struct TGrupa {
        std::size_t bajt;
        int pierwszy;
        int ile;
        std::size_t liczniki; // offset of the first counter from the base
    };
    // Status byte 3 covers errors 0-7, byte 4 errors 8-14 and byte 5 errors 15-18. E.g. with base
    // 10, error 9 reads its counter at 10 + 4 + 9 = 23.
    const TGrupa grupy[] = {{3, 0, 8, 4}, {4, 8, 7, 4}, {5, 15, 4, 5}};
    for (const TGrupa& g : grupy) {
        const std::uint8_t stan = Bajt(obraz, g.bajt);
        // A status of 255 skips the whole group, counters included.
        if (stan == 255) continue;
        for (int i = 0; i < g.ile; ++i) {
            const int n = g.pierwszy + i;
            TBladSterownika e;
            e.Numer = n;
            e.Grupa = GrupaBledu(n);
            e.Klasa = KlasaBledu(n);
            e.Aktywny = (stan >> i) & 1;
            e.Licznik = Licznik(obraz, b + g.liczniki + static_cast<std::size_t>(n));
            DodajBlad(e, listy);
        }
    }
    // Errors 19-21 are per cylinder, with one status bit per cylinder in bytes 6-8. E.g. base 10,
    // error 20 on cylinder 3 reads its counter at 10 + 28 + 8 + 2 = 48. The channel count is
    // clamped to 8, so the bits fit one byte.
    const int cylindry = std::clamp(kanaly, 0, 8);
    for (int k = 0; k < 3; ++k) {
        const int n = 19 + k;
        const std::uint8_t stan = Bajt(obraz, static_cast<std::size_t>(6 + k));
        for (int c = 0; c < cylindry; ++c) {
            TBladSterownika e;
            e.Numer = n;
            e.Grupa = GrupaBledu(n);
            e.Klasa = KlasaBledu(n);
            e.Cylinder = c + 1;
            e.Aktywny = (stan >> c) & 1;
            e.Licznik =
                Licznik(obraz, b + 28 + 8 * static_cast<std::size_t>(k) + static_cast<std::size_t>(c));
            if (e.Aktywny || e.Licznik != 0) DodajBlad(e, listy);
        }
    }
    return listy;
}

// --- Freeze frames ---

std::vector<TRamkaZamrozona> DekodujRamkiZamrozone(TBajty obraz) {
    std::vector<TRamkaZamrozona> lista;
    // Records are 64 bytes each; byte 0 must be 1 to 23, and the error code 28 + n uses the same
    // numbering as event code 253 in DekodujZdarzenia.
    constexpr std::size_t rozmiarRekordu = 64;
    const std::size_t rekordy = std::min(obraz.size(), RozmiarRamekZamrozonych) / rozmiarRekordu;
    for (std::size_t r = 0; r < rekordy; ++r) {
        const TBajty rek = obraz.subspan(r * rozmiarRekordu, rozmiarRekordu);
        if (rek[0] < 1 || rek[0] > 23) continue;
        TRamkaZamrozona f;
        f.KodBledu = 28 + rek[0];
        // The year is a big-endian word padded to four digits.
        f.Data = QStringLiteral("%1-%2-%3")
                     .arg(Slowo16BE(rek, 2), 4, 10, QLatin1Char('0'))
                     .arg(Liczba2(rek[4]), Liczba2(rek[5]));
        // Stored values are scaled: speed ×10, both pressures ×0.01, lambdas ×0.02, and
        // temperatures offset by 128, so byte 150 gives 22.
        f.Obroty = Slowo16BE(rek, 6) * 10.0;
        f.CisnienieKolektora = rek[8] * 0.01;
        f.CisnienieGazu = rek[9] * 0.01;
        f.Lambda1 = rek[10] * 0.02;
        f.Lambda2 = rek[11] * 0.02;
        f.TemperaturaReduktora = rek[12] - 128;
        f.TemperaturaGazu = rek[13] - 128;
        f.Obciazenie = rek[14];
        // There are 16 little-endian words from byte 32; even indexes scale by 0.004 and odd ones
        // by 0.1, e.g. 250 at index 0 gives 1.0.
        for (std::size_t i = 0; i < 16; ++i)
            f.CzasyWtrysku[i] = Slowo16LE(rek, 32 + 2 * i) * (i % 2 == 0 ? 0.004 : 0.1);
        lista.push_back(f);
    }
    return lista;
}

// --- OBD trouble codes ---

QString TekstKoduObd(std::uint8_t a, std::uint8_t b) {
    static constexpr char litery[] = {'P', 'C', 'B', 'U'};
    // The top two bits pick the letter, the next two a digit, then three hex nibbles; e.g. 0x41,
    // 0x23 give "C0123".
    return QStringLiteral("%1%2%3%4%5")
        .arg(QLatin1Char(litery[a >> 6]))
        .arg((a >> 4) & 3, 0, 16)
        .arg(a & 0x0F, 0, 16)
        .arg(b >> 4, 0, 16)
        .arg(b & 0x0F, 0, 16)
        .toUpper();
}

void DekodujBledyObd(int rodzaj, TBajty dane, std::vector<TBladObd>& lista) {
    // Only whole groups: a group cut by the end of the data is not a code.
    for (std::size_t g = 0; g + RozmiarGrupyObd <= dane.size(); g += RozmiarGrupyObd) {
        // A group whose first byte is 0 ends the whole list; otherwise up to three code pairs
        // follow at bytes 1-6. Codes are appended, so earlier entries in lista stay.
        if (dane[g] == 0) return;
        for (std::size_t p = 0; p < 3; ++p) {
            const std::uint8_t a = dane[g + 1 + 2 * p];
            const std::uint8_t b = dane[g + 2 + 2 * p];
            if (a == 0 && b == 0) break;
            lista.push_back(TBladObd{rodzaj, TekstKoduObd(a, b)});
        }
    }
}

// --- Active controller events ---

void DekodujZdarzenia(int kod, int argument, std::vector<TZdarzenia>& wynik) {
    // The list is cleared first; bity adds pierwszy + n for each set low bit, e.g. code 10 with
    // argument 0b101 gives events 4 and 6.
    wynik.clear();
    const auto bity = [&](int ile, int pierwszy) {
        for (int n = 0; n < ile; ++n)
            if (argument & (1 << n)) wynik.push_back(TZdarzenia{pierwszy + n});
    };
    switch (kod) {
    case 1:
        bity(3, 1);
        break;
    case 10:
        bity(6, 4);
        break;
    case 20:
        bity(7, 10);
        break;
    case 21:
        wynik.push_back(TZdarzenia{17});
        break;
    case 30:
        wynik.push_back(TZdarzenia{18});
        break;
    case 32:
        wynik.push_back(TZdarzenia{54});
        break;
    case 131:
    case 141:
    case 143:
    case 151:
    case 153:
    case 155:
    case 157:
        bity(7, 19);
        break;
    case 253:
        // Only arguments 1-23 map to an event, 28 + argument, matching the freeze-frame error
        // codes.
        if (argument >= 1 && argument <= 23) wynik.push_back(TZdarzenia{28 + argument});
        break;
    default:
        break;
    }
}

// Returns a fresh list instead of filling one.
std::vector<TZdarzenia> DekodujZdarzenia(int kod, int argument) {
    std::vector<TZdarzenia> w;
    DekodujZdarzenia(kod, argument, w);
    return w;
}

// --- Code-description dictionary ---

std::map<QString, QString> ParsujOpisyKodow(const QString& tekst) {
    std::map<QString, QString> slownik;
    // Trimming each line also drops a trailing carriage return.
    const QStringList linie = tekst.split(QLatin1Char('\n'));
    for (const QString& surowa : linie) {
        const QString linia = surowa.trimmed();
        if (linia.isEmpty()) continue;
        const qsizetype sr = linia.indexOf(QLatin1Char(';'));
        if (sr < 0) continue; // a line without a separator names no code
        const QString klucz = linia.left(sr).trimmed();
        if (klucz.isEmpty()) continue;
        // The value is everything after the first ';', later semicolons included, e.g. "P0101 ;
        // Sensor;x" gives key "P0101" and value "Sensor;x". A repeated key overwrites the earlier
        // value.
        slownik[klucz] = linia.mid(sr + 1).trimmed();
    }
    return slownik;
}

} // namespace BlokiDanych
