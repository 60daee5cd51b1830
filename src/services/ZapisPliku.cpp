/*
 * Forwards each TZapisPliku call unchanged to the platform::AtomicFileWriter it owns and returns
 * its result.
 */
#include "ZapisPliku.h"

TZapisPliku::TZapisPliku(const QString& sciezka) : Plik_(sciezka) {}

bool TZapisPliku::Otworz() {
    return Plik_.open();
}

bool TZapisPliku::Pisz(QByteArrayView dane) {
    return Plik_.write(dane);
}

bool TZapisPliku::Zatwierdz() {
    return Plik_.commit();
}

void TZapisPliku::Anuluj() {
    Plik_.cancel();
}
