#include "TModulJezyka.h"

#include "ZipArchive.h"

#include <QFile>
#include <QStringConverter>
#include <QStringDecoder>

namespace {

// Blanks and control characters, as the language files' tools have always trimmed them.
QString Przytnij(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a).unicode() <= 0x20)
        ++a;
    while (b > a && s.at(b - 1).unicode() <= 0x20)
        --b;
    return s.mid(a, b - a);
}

QString Liczba(int n) {
    return QString::number(n);
}

// Bytes the UTF-8 decoder could not read became U+FFFD; a UTF-16 file can carry a half
// surrogate pair, which Qt passes through; a NUL inside a line cuts the text short in every
// widget. Such a line is skipped whole: its text then shows as missing ("[s] -k"), which
// points at the faulty line, where a half-decoded text would go unnoticed.
bool CzyWadliwa(const QString& linia) {
    const qsizetype n = linia.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = linia.at(i);
        if (c == QChar::ReplacementCharacter || c == QChar::Null || c.isLowSurrogate()) return true;
        if (c.isHighSurrogate()) {
            if (i + 1 == n || !linia.at(i + 1).isLowSurrogate()) return true;
            ++i;
        }
    }
    return false;
}

// A language file is a few hundred kilobytes; anything far larger is not one.
constexpr qint64 LimitPlikuJezyka = 16 * 1024 * 1024;

} // namespace

TModulJezyka::TModulJezyka() = default;

TModulJezyka::~TModulJezyka() {
    OnZmianaJezyka_ = nullptr;
}

QString TModulJezyka::Cyfry(int liczba, int cyfry) {
    const qint64 v = liczba;
    const QString s = QString::number(v < 0 ? -v : v).rightJustified(cyfry, u'0');
    return v < 0 ? QStringLiteral("-") + s : s;
}

TModulJezyka::TTeksty TModulJezyka::ParsujTekst(const QString& tekst) {
    TTeksty wynik;
    QString sekcja;
    qsizetype poczatek = 0;
    const qsizetype n = tekst.size();
    while (poczatek <= n) {
        qsizetype koniec = poczatek;
        while (koniec < n && tekst.at(koniec) != u'\r' && tekst.at(koniec) != u'\n')
            ++koniec;
        const QString linia = Przytnij(tekst.mid(poczatek, koniec - poczatek));
        if (koniec < n && tekst.at(koniec) == u'\r' && koniec + 1 < n && tekst.at(koniec + 1) == u'\n')
            ++koniec;
        poczatek = koniec + 1;
        if (linia.isEmpty() || CzyWadliwa(linia)) continue;
        if (linia.at(0) == u'[') {
            const qsizetype zamkniecie = linia.indexOf(u']');
            sekcja = zamkniecie < 0 ? QString() : linia.mid(1, zamkniecie - 1);
            continue;
        }
        const qsizetype p = linia.indexOf(u'=') + 1; // 1-based; 0 when absent
        QString klucz, wartosc;
        if (p == 0) {
            wartosc = linia;
        } else {
            // The files put one blank on each side of "="; the character before it is dropped.
            klucz = Przytnij(linia.left(std::max<qsizetype>(0, p - 2)));
            wartosc = Przytnij(linia.mid(p));
        }
        wynik[sekcja][klucz] = wartosc;
    }
    return wynik;
}

TModulJezyka::TTeksty TModulJezyka::ParsujPlik(const QByteArray& dane) {
    const auto kodowanie = QStringConverter::encodingForData(dane);
    QStringDecoder dekoder(kodowanie.value_or(QStringConverter::Utf8));
    return ParsujTekst(dekoder.decode(dane));
}

QString TModulJezyka::SciezkaZasobu(int numer) {
    return QStringLiteral(":/jezyki/%1.zip").arg(numer);
}

bool TModulJezyka::WczytajJezyk(int numer) {
    QFile zasob(SciezkaZasobu(numer));
    if (!zasob.open(QIODevice::ReadOnly)) return false;
    return WczytajArchiwum(numer, zasob.readAll());
}

bool TModulJezyka::WczytajArchiwum(int numer, const QByteArray& archiwum) {
    auto zip = platform::ZipArchive::openMemory(archiwum);
    if (!zip) return false;
    zip->setEntryLimit(LimitPlikuJezyka);
    // The archive holds one file; the first entry that is a file (has a dot in its name) is it.
    // The names are listed once: listing them again for every entry made a damaged archive
    // of a few thousand entries take seconds.
    const QStringList nazwy = zip->entryNames();
    for (int i = 0; i < nazwy.size(); ++i) {
        const QString& nazwa = nazwy.at(i);
        if (!nazwa.contains(u'.') || nazwa.endsWith(u'/')) continue;
        const auto dane = zip->read(i);
        if (!dane) return false;
        TTeksty nowe = ParsujPlik(*dane);
        // An archive without any text is damaged; the texts already loaded stay.
        if (nowe.empty()) return false;
        Teksty_ = std::move(nowe);
        IdJezyka_ = numer;
        return true;
    }
    return false;
}

TJezyk TModulJezyka::PobierzJezyk() {
    return {PobierzTekstSurowy(QStringLiteral("0"), QStringLiteral("2")),
            PobierzTekstSurowy(QStringLiteral("0"), QStringLiteral("1"))};
}

void TModulJezyka::WywolajOnZmianaJezyka() {
    if (OnZmianaJezyka_) OnZmianaJezyka_();
}

QString TModulJezyka::PobierzTekstSurowy(const QString& sekcja, const QString& klucz) {
    return Teksty_[sekcja][klucz];
}

QString TModulJezyka::PobierzTekst(const QString& sekcja, const QString& klucz, bool pustyGdyBrak) {
    const QString tekst = PobierzTekstSurowy(sekcja, klucz);
    if (!tekst.isEmpty()) return tekst;
    return pustyGdyBrak ? QString() : BrakTekstu(sekcja, klucz);
}

QString TModulJezyka::BrakTekstu(const QString& sekcja, const QString& klucz) {
    return QStringLiteral("[") + sekcja + QStringLiteral("] -") + klucz;
}

#define TEKST(sekcja, klucz) PobierzTekst(QStringLiteral(sekcja), (klucz), false)

QString TModulJezyka::TrybPracy(int n) {
    return TEKST("1", Liczba(n));
}
QString TModulJezyka::StanZaplonu(int n) {
    return TEKST("2", Liczba(n));
}
QString TModulJezyka::StanPolaczenia(int n) {
    return TEKST("3", Liczba(n));
}
QString TModulJezyka::PozycjaMenu(int n) {
    return TEKST("5", Liczba(n));
}
QString TModulJezyka::TekstKontrolki(int tag) {
    return TEKST("6", Cyfry(tag, 4) + QStringLiteral("00"));
}
QString TModulJezyka::PodpowiedzKontrolki(int tag) {
    return TEKST("6", Cyfry(tag, 4) + QStringLiteral("01"));
}
QString TModulJezyka::Jednostka(int n) {
    return TEKST("7", Liczba(n));
}
QString TModulJezyka::NazwaParametru(int p) {
    return TEKST("8", Cyfry(p, 3) + QStringLiteral("00"));
}
QString TModulJezyka::NazwaSkroconaParametru(int p) {
    return TEKST("8", Cyfry(p, 3) + QStringLiteral("01"));
}
QString TModulJezyka::OpisNastawy(int n) {
    return TEKST("9", Cyfry(n, 3) + QStringLiteral("02"));
}
QString TModulJezyka::TekstDodatkowy(int n) {
    return TEKST("10", Cyfry(n, 3));
}
QString TModulJezyka::Komunikat(int n) {
    return TEKST("11", Cyfry(n, 3));
}
QString TModulJezyka::RodzajZmiany(int n) {
    return TEKST("12", Liczba(n));
}
QString TModulJezyka::BladSterownika(int n) {
    return TEKST("14", Liczba(n));
}
QString TModulJezyka::StanOczekiwania(int n) {
    return TEKST("15", Liczba(n));
}
QString TModulJezyka::NazwaPidObd(const QString& klucz) {
    return TEKST("16", klucz);
}
QString TModulJezyka::NazwaNastawyObd(int n) {
    return TEKST("17", Cyfry(n, 3) + QStringLiteral("00"));
}
QString TModulJezyka::OpcjaNastawyObd(int n, int opcja) {
    return TEKST("17", Cyfry(n, 3) + Liczba(opcja + 10));
}
QString TModulJezyka::KomunikatKalibracji(int n) {
    return TEKST("18", Liczba(n));
}
QString TModulJezyka::OpisWykresu(int n) {
    return TEKST("19", Liczba(n));
}
QString TModulJezyka::Zdarzenie(int n) {
    return TEKST("20", Liczba(n));
}
QString TModulJezyka::PrzyciskStandardowy(int n) {
    return PobierzTekst(QStringLiteral("21"), Liczba(n), true);
}

#undef TEKST

void TModulJezyka::WypelnijOpcjeNastawy(int nastawa, int wariant, int pierwsza, int ostatnia,
                                        TListaPozycji& lista, bool sledz) {
    lista.clear();
    // Option numbers are two digits (10..99), so at most 90 options exist.
    for (int i = 0; i < 90; ++i) {
        const QString klucz = Cyfry(nastawa, 3) + Cyfry(10 + i, 2) + u'_' + Liczba(wariant);
        const QString tekst = PobierzTekstSurowy(QStringLiteral("9"), klucz);
        if (tekst.isEmpty()) break;
        if (i < pierwsza || i > ostatnia) continue;
        if (sledz) SledzOpcjeNastawy(tekst);
        lista.append({tekst, i});
    }
}

void TModulJezyka::WypelnijOpcjeNastawyObd(int nastawa, TListaPozycji& lista) {
    lista.clear();
    for (int k = 10; k < 100; ++k) {
        const QString tekst =
            Przytnij(PobierzTekst(QStringLiteral("17"), Cyfry(nastawa, 3) + Liczba(k), true));
        if (tekst.isEmpty()) break;
        lista.append({tekst, int(lista.size())});
    }
}

void TModulJezyka::ZerujSledzenie() {
    NajdluzszaNazwaParametru_.clear();
    NajszerszaNazwaNastawy_.clear();
    NajszerszaOpcjaNastawy_.clear();
}

void TModulJezyka::SledzNazweParametru(const QString& nazwa) {
    if (nazwa.size() > NajdluzszaNazwaParametru_.size()) NajdluzszaNazwaParametru_ = nazwa;
}

void TModulJezyka::SledzNazweNastawy(const QString& nazwa) {
    if (Szerokosc(nazwa) > Szerokosc(NajszerszaNazwaNastawy_)) NajszerszaNazwaNastawy_ = nazwa;
}

void TModulJezyka::SledzOpcjeNastawy(const QString& opcja) {
    if (Szerokosc(opcja) > Szerokosc(NajszerszaOpcjaNastawy_)) NajszerszaOpcjaNastawy_ = opcja;
}

int TModulJezyka::Szerokosc(const QString& tekst) const {
    return Miernik_ ? Miernik_(tekst) : int(tekst.size());
}
