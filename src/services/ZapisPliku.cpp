#include "ZapisPliku.h"

TZapisPliku::TZapisPliku(const QString& sciezka) : Plik_(sciezka) {}

TZapisPliku::~TZapisPliku() {
    if (Otwarty_) Plik_.cancelWriting();
}

bool TZapisPliku::Otworz() {
    if (Otwarty_ || Nieudany_) return false;
    if (!Plik_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Blad_ = Plik_.errorString();
        Nieudany_ = true;
        return false;
    }
    Otwarty_ = true;
    return true;
}

void TZapisPliku::Porzuc() {
    if (Blad_.isEmpty()) Blad_ = Plik_.errorString();
    Nieudany_ = true;
    if (Otwarty_) Plik_.cancelWriting();
    Otwarty_ = false;
}

bool TZapisPliku::Pisz(QByteArrayView dane) {
    if (!Otwarty_ || Nieudany_) return false;
    const char* p = dane.data();
    qsizetype reszta = dane.size();
    // An unbuffered write may take only part of the bytes; the rest is tried
    // again until the system refuses outright.
    while (reszta > 0) {
        const qint64 n = Plik_.write(p, reszta);
        if (n <= 0) {
            Porzuc();
            return false;
        }
        p += n;
        reszta -= static_cast<qsizetype>(n);
    }
    return true;
}

bool TZapisPliku::Zatwierdz() {
    if (!Otwarty_ || Nieudany_) return false;
    if (!Plik_.flush() || Plik_.error() != QFileDevice::NoError) {
        Porzuc();
        return false;
    }
    Otwarty_ = false;
    if (!Plik_.commit()) {
        Blad_ = Plik_.errorString();
        Nieudany_ = true;
        return false;
    }
    return true;
}

void TZapisPliku::Anuluj() {
    if (Otwarty_) Plik_.cancelWriting();
    Otwarty_ = false;
    Nieudany_ = true;
}
