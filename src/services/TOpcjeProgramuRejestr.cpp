#include "TOpcjeProgramuRejestr.h"

TOpcjeProgramuRejestr::TOpcjeProgramuRejestr(const QString& configRoot)
    : Rejestr_(std::make_unique<platform::Registry>(configRoot)) {}

TOpcjeProgramuRejestr::~TOpcjeProgramuRejestr() {
    ZapiszPolozenieOkna();
    Rejestr_->closeKey();
}

bool TOpcjeProgramuRejestr::OtworzKlucz(const QString& sciezka) {
    Sciezka_ = sciezka;
    return Rejestr_->openKey(sciezka);
}

QString TOpcjeProgramuRejestr::CzytajTekst(const QString& nazwa, const QString& domyslny) {
    if (const auto v = Rejestr_->readString(nazwa)) return *v;
    ZapiszTekst(nazwa, domyslny);
    return domyslny;
}

bool TOpcjeProgramuRejestr::CzytajBool(const QString& nazwa, bool domyslny) {
    if (const auto v = Rejestr_->readInteger(nazwa)) return *v != 0;
    ZapiszBool(nazwa, domyslny);
    return domyslny;
}

int TOpcjeProgramuRejestr::CzytajInt(const QString& nazwa, int domyslny) {
    if (const auto v = Rejestr_->readInteger(nazwa)) return int(*v);
    ZapiszInt(nazwa, domyslny);
    return domyslny;
}

void TOpcjeProgramuRejestr::ZapiszTekst(const QString& nazwa, const QString& tekst) {
    Rejestr_->writeString(nazwa, tekst);
}

void TOpcjeProgramuRejestr::ZapiszBool(const QString& nazwa, bool wartosc) {
    Rejestr_->writeInteger(nazwa, wartosc ? 1u : 0u);
}

void TOpcjeProgramuRejestr::ZapiszInt(const QString& nazwa, int wartosc) {
    Rejestr_->writeInteger(nazwa, quint32(wartosc));
}

void TOpcjeProgramuRejestr::UsunWartosc(const QString& nazwa) {
    Rejestr_->deleteValue(nazwa);
}

void TOpcjeProgramuRejestr::UsunWszystko() {
    Rejestr_->closeKey();
    Rejestr_->deleteKey(Sciezka_);
    Rejestr_->openKey(Sciezka_);
}

void TOpcjeProgramuRejestr::PrzywrocPolozenieOkna(TGeometriaOkna* okno, const QString& nazwaPolozenie,
                                                  const QString& nazwaRozmiar, const QString& nazwaLewo,
                                                  const QString& nazwaGora, const QString& nazwaSzerokosc,
                                                  const QString& nazwaWysokosc) {
    Okno_ = okno;
    NazwaPolozenie_ = nazwaPolozenie;
    NazwaRozmiar_ = nazwaRozmiar;
    NazwaLewo_ = nazwaLewo;
    NazwaGora_ = nazwaGora;
    NazwaSzerokosc_ = nazwaSzerokosc;
    NazwaWysokosc_ = nazwaWysokosc;
    PamietajPolozenie_ = CzytajBool(nazwaPolozenie, PamietajPolozenie_);
    PamietajRozmiar_ = CzytajBool(nazwaRozmiar, PamietajRozmiar_);
    if (!Okno_) return;
    // Geometry values are never created with defaults: they exist only after a
    // shutdown with the matching flag on.
    if (PamietajPolozenie_) {
        const auto lewo = Rejestr_->readInteger(nazwaLewo);
        const auto gora = Rejestr_->readInteger(nazwaGora);
        if (lewo && gora && !Okno_->Zmaksymalizowane()) Okno_->UstawPozycje(int(*lewo), int(*gora));
    }
    if (PamietajRozmiar_) {
        const auto szer = Rejestr_->readInteger(nazwaSzerokosc);
        const auto wys = Rejestr_->readInteger(nazwaWysokosc);
        if (szer && wys) {
            const QSize ekran = Okno_->RozmiarEkranu();
            if (int(*szer) == ekran.width() && int(*wys) == ekran.height())
                Okno_->Maksymalizuj();
            else
                Okno_->UstawRozmiar(int(*szer), int(*wys));
        }
    }
}

void TOpcjeProgramuRejestr::ZapiszPolozenieOkna() {
    if (!Okno_ || !Rejestr_->isOpen()) return;
    const QRect r = Okno_->Polozenie();
    if (PamietajPolozenie_) {
        ZapiszInt(NazwaLewo_, r.left());
        ZapiszInt(NazwaGora_, r.top());
    }
    if (PamietajRozmiar_) {
        if (Okno_->Zmaksymalizowane()) {
            const QSize ekran = Okno_->RozmiarEkranu();
            ZapiszInt(NazwaSzerokosc_, ekran.width());
            ZapiszInt(NazwaWysokosc_, ekran.height());
        } else {
            ZapiszInt(NazwaSzerokosc_, r.width());
            ZapiszInt(NazwaWysokosc_, r.height());
        }
    }
}

void TOpcjeProgramuRejestr::UstawPamietaniePolozenia(bool wartosc) {
    PamietajPolozenie_ = wartosc;
    ZapiszBool(NazwaPolozenie_.isEmpty() ? QStringLiteral("3") : NazwaPolozenie_, wartosc);
}

void TOpcjeProgramuRejestr::UstawPamietanieRozmiaru(bool wartosc) {
    PamietajRozmiar_ = wartosc;
    ZapiszBool(NazwaRozmiar_.isEmpty() ? QStringLiteral("2") : NazwaRozmiar_, wartosc);
}
