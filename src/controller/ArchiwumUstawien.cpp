#include "ArchiwumUstawien.h"

#include "ZipArchive.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace ArchiwumUstawien {

namespace {

using platform::ZipArchive;

// The older layout: identification, settings image, car information, petrol
// map, gas map, rpm correction, multiplier.
constexpr std::array<TBlok, 7> UkladStary = {TBlok{1, 512},  TBlok{3, 256},  TBlok{7, 256}, TBlok{4, 1024},
                                             TBlok{5, 1024}, TBlok{9, 1024}, TBlok{10, 512}};

// Lines as a text list splits them: at LF, a CR before it dropped, no empty
// line after a final line break.
QStringList Linie(const QString& tekst) {
    QStringList linie = tekst.split(QLatin1Char('\n'));
    for (QString& l : linie)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    if (!linie.isEmpty() && linie.last().isEmpty()) linie.removeLast();
    return linie;
}

// Older files were written in a single-byte code page; newer text is ASCII.
QString Tekst(const QByteArray& bajty) {
    const QString utf8 = QString::fromUtf8(bajty);
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bajty) : utf8;
}

void Ustaw(QString* cel, const QString& tekst) {
    if (cel) *cel = tekst;
}

} // namespace

QByteArray ZbudujHaslo() {
    // Sixteen values from a fixed recurrence; the password must never change,
    // or every file written so far becomes unreadable.
    QByteArray haslo;
    std::uint8_t b = 0x6B;
    for (int i = 0; i < 16; ++i) {
        b = static_cast<std::uint8_t>(b * 29u + 0x3Du + static_cast<unsigned>(i) * 7u);
        haslo += QByteArray::number(b >> 4, 16).toUpper();
        haslo += QByteArray::number(b & 0x0F, 16).toUpper();
    }
    return haslo;
}

QByteArray ZbudujNaglowek(int wersja) {
    QByteArray n(RozmiarNaglowka, '\0');
    n[0] = 0x02;
    n[1] = 0x24;
    n[2] = 0x01;
    n[3] = static_cast<char>(wersja);
    return n;
}

std::vector<TBlok> KolejnoscBlokow(TUklad uklad, const TOpis& opis) {
    if (uklad == TUklad::Stary) return {UkladStary.begin(), UkladStary.end()};
    std::vector<TBlok> bloki;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 12, 14, 15, 16, 17}) {
        const int rozmiar = opis[static_cast<std::size_t>(n)];
        if (rozmiar > 0) bloki.push_back({n, rozmiar});
    }
    return bloki;
}

int RozmiarSet(TUklad uklad, const TOpis& opis) {
    int suma = 0;
    for (const TBlok& b : KolejnoscBlokow(uklad, opis))
        suma += b.Rozmiar;
    return suma;
}

QByteArray ZbudujSet(const TOpis& opis, const std::array<std::span<const std::uint8_t>, 18>& zrodla) {
    const TUklad uklad = static_cast<TUklad>(opis[0]);
    QByteArray set(RozmiarSet(uklad, opis), '\0');
    int pozycja = 0;
    for (const TBlok& b : KolejnoscBlokow(uklad, opis)) {
        const auto& zrodlo = zrodla[static_cast<std::size_t>(b.Numer)];
        const std::size_t ile = std::min(zrodlo.size(), static_cast<std::size_t>(b.Rozmiar));
        if (ile > 0) std::memcpy(set.data() + pozycja, zrodlo.data(), ile);
        pozycja += b.Rozmiar;
    }
    return set;
}

QByteArray ZbudujRejestr(const std::vector<TZdarzenieRejestruStanuPracy>& rejestr) {
    QByteArray tekst;
    for (const TZdarzenieRejestruStanuPracy& z : rejestr) {
        tekst += QByteArray::number(z.Kod);
        tekst += ';';
        tekst += QByteArray::number(z.Czas, 'g', QLocale::FloatingPointShortest);
        tekst += "\r\n";
    }
    return tekst;
}

std::vector<TZdarzenieRejestruStanuPracy> ParsujRejestr(const QByteArray& tekst) {
    std::vector<TZdarzenieRejestruStanuPracy> rejestr;
    for (const QString& linia : Linie(Tekst(tekst))) {
        const qsizetype sr = linia.indexOf(QLatin1Char(';'));
        const QString przed = sr < 0 ? linia : linia.left(sr);
        const QString po = sr < 0 ? QString() : linia.mid(sr + 1);
        bool ok = false;
        int kod = przed.trimmed().toInt(&ok);
        if (!ok) kod = -1;
        double wartosc = po.trimmed().toDouble(&ok);
        if (!ok) wartosc = -1;
        if (kod == -1 || wartosc == -1) continue;
        rejestr.push_back({kod, wartosc});
    }
    return rejestr;
}

std::vector<TZdarzenieRejestruStanuPracyOld> ParsujRejestrOld(const QByteArray& tekst) {
    static const QString Separator = QStringLiteral("   ");
    std::vector<TZdarzenieRejestruStanuPracyOld> rejestr;
    for (const QString& linia : Linie(Tekst(tekst))) {
        const qsizetype i = linia.indexOf(Separator);
        if (i < 0)
            rejestr.push_back({linia, QStringLiteral("-")});
        else
            rejestr.push_back({linia.left(i).trimmed(), linia.mid(i + Separator.size()).trimmed()});
    }
    return rejestr;
}

QString DomyslnaNazwaPliku(const QString& marka, const QString& model, const QDateTime& czas) {
    auto pole = [](const QString& tekst, const char* zastepczy) {
        QString t = tekst.trimmed().toUpper();
        if (t.isEmpty()) return QString::fromLatin1(zastepczy);
        // Files travel between systems: refuse what either Linux or Windows
        // cannot hold in a name, and a path separator above all.
        for (QChar& c : t)
            if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
        return t;
    };
    return pole(marka, "Mark") + QLatin1Char('_') + pole(model, "Model") + QLatin1Char('_') +
           czas.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') +
           czas.toString(QStringLiteral("HHmmss"));
}

std::optional<TZawartosc> Odczytaj(const QString& sciezka, const TOpis& opis1, const TOpis& opis2,
                                   bool zNagraniem, QString* blad) {
    QString bladZip;
    std::unique_ptr<ZipArchive> zip = ZipArchive::openFile(sciezka, ZipArchive::Mode::Read, &bladZip);
    if (!zip) {
        Ustaw(blad, bladZip);
        return std::nullopt;
    }
    // No entry of these files is larger than the recording buffer; the sizes in
    // the directory are the file's word and are checked before extraction.
    zip->setEntryLimit(RozmiarBuforaOscyloskopu);
    const QByteArray haslo = ZbudujHaslo();
    TZawartosc z;

    // A header that is present but unreadable is a wrong password or a damaged
    // file, not an old one: guessing the old layout would misread a new file.
    TOpis opis{};
    const int iNaglowka = zip->indexOf(QStringLiteral("header"));
    if (iNaglowka < 0) {
        z.Uklad = TUklad::Stary;
    } else {
        const std::optional<qint64> rozmiar = zip->entrySize(iNaglowka);
        if (!rozmiar || *rozmiar < 4 || *rozmiar > RozmiarNaglowka) {
            Ustaw(blad, QStringLiteral("bad header"));
            return std::nullopt;
        }
        const std::optional<QByteArray> naglowek = zip->read(iNaglowka, haslo);
        if (!naglowek) {
            Ustaw(blad, zip->errorString());
            return std::nullopt;
        }
        const int wersja = static_cast<std::uint8_t>(naglowek->at(3));
        if (wersja > WersjaZapisu) {
            Ustaw(blad, QStringLiteral("unknown version %1").arg(wersja));
            return std::nullopt;
        }
        z.Uklad = static_cast<TUklad>(wersja);
        if (wersja == 1) opis = opis1;
        if (wersja == 2) opis = opis2;
    }

    const int iSet = zip->indexOf(QStringLiteral("set"));
    const int oczekiwany = RozmiarSet(z.Uklad, opis);
    if (iSet < 0 || zip->entrySize(iSet) != oczekiwany) {
        Ustaw(blad, QStringLiteral("\"set\" missing or of wrong size"));
        return std::nullopt;
    }
    const std::optional<QByteArray> set = zip->read(iSet, haslo);
    if (!set || set->size() != oczekiwany) {
        Ustaw(blad, zip->errorString());
        return std::nullopt;
    }
    int pozycja = 0;
    for (const TBlok& b : KolejnoscBlokow(z.Uklad, opis)) {
        z.Bloki[static_cast<std::size_t>(b.Numer)] = set->mid(pozycja, b.Rozmiar);
        pozycja += b.Rozmiar;
    }

    if (zNagraniem) {
        const QString nazwa = z.Uklad == TUklad::Stary ? QStringLiteral("trs.trs") : QStringLiteral("scope");
        const int i = zip->indexOf(nazwa);
        const std::optional<qint64> rozmiar = i < 0 ? std::nullopt : zip->entrySize(i);
        if (rozmiar && *rozmiar > RozmiarBuforaOscyloskopu) {
            Ustaw(blad, QStringLiteral("recording larger than its buffer"));
            return std::nullopt;
        }
        if (i >= 0) z.Nagranie = zip->read(i, haslo);
    }

    if (z.Uklad == TUklad::Stary) {
        if (const auto t = zip->read(QStringLiteral("rsp.rsp"), haslo)) z.RejestrOld = ParsujRejestrOld(*t);
    } else {
        if (const auto t = zip->read(QStringLiteral("rsp"), haslo)) z.Rejestr = ParsujRejestr(*t);
    }
    return z;
}

bool Zapisz(const QString& sciezka, const QByteArray& set,
            const std::vector<TZdarzenieRejestruStanuPracy>& rejestr,
            std::optional<std::span<const std::uint8_t>> nagranie, QString* blad) {
    QString bladZip;
    std::unique_ptr<ZipArchive> zip = ZipArchive::openFile(sciezka, ZipArchive::Mode::Truncate, &bladZip);
    if (!zip) {
        Ustaw(blad, bladZip);
        return false;
    }
    const QByteArray haslo = ZbudujHaslo();
    bool ok = zip->write(QStringLiteral("header"), ZbudujNaglowek(WersjaZapisu), haslo) &&
              zip->write(QStringLiteral("set"), set, haslo);
    if (ok && nagranie) {
        // Deflate at its default level spent over 300 ms on a full 10 MiB
        // recording, most of a save the user waits for; the fastest level
        // costs a little size, and any deflate reader, ours and 7z included,
        // reads it as before.
        const QByteArray bajty = QByteArray::fromRawData(reinterpret_cast<const char*>(nagranie->data()),
                                                         static_cast<qsizetype>(nagranie->size()));
        ok = zip->write(QStringLiteral("scope"), bajty, haslo, PoziomKompresjiNagrania);
    }
    ok = ok && zip->write(QStringLiteral("rsp"), ZbudujRejestr(rejestr), haslo);
    if (!ok) {
        Ustaw(blad, zip->errorString());
        zip->discard();
        return false;
    }
    if (!zip->commit()) {
        Ustaw(blad, zip->errorString());
        return false;
    }
    return true;
}

} // namespace ArchiwumUstawien
