#pragma once
// Program options kept as named values under one registry-style key of the
// current user. A value read but absent (or stored with another type) is
// written with its default at that moment, so after the first run the key
// holds every option the program has read.
#include "Registry.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

// What the store needs of the window whose geometry it restores and saves.
class TGeometriaOkna {
public:
    virtual ~TGeometriaOkna() = default;
    virtual QRect Polozenie() const = 0; // left, top, width, height
    virtual bool Zmaksymalizowane() const = 0;
    virtual QSize RozmiarEkranu() const = 0;
    // The part of the screen a window may use (without panels); empty when
    // there is no screen.
    virtual QRect ObszarEkranu() const = 0;
    virtual void UstawPozycje(int lewo, int gora) = 0;
    virtual void UstawRozmiar(int szerokosc, int wysokosc) = 0;
    virtual void Maksymalizuj() = 0;
};

// A remembered window rectangle made to fit the screen's available area: the
// size at least 1 and at most the area's, the position such that the whole
// window lies inside the area. The stored values come from a file anyone can
// edit; an empty area leaves the rectangle as it is.
QRect DopasujDoObszaru(qint64 lewo, qint64 gora, qint64 szerokosc, qint64 wysokosc, const QRect& obszar);

class TOpcjeProgramuRejestr {
public:
    enum class TKluczGlowny { BiezacyUzytkownik };

    // configRoot empty: the user's configuration folder.
    explicit TOpcjeProgramuRejestr(const QString& configRoot = {});
    ~TOpcjeProgramuRejestr();
    TOpcjeProgramuRejestr(const TOpcjeProgramuRejestr&) = delete;
    TOpcjeProgramuRejestr& operator=(const TOpcjeProgramuRejestr&) = delete;

    void UstawRootKey(TKluczGlowny klucz) { RootKey_ = klucz; }
    // False when the options file cannot be used (not a regular file of a sane
    // size, unreadable): the options then start from their defaults and live in
    // memory for the run, and the file stays as it is. BladKlucza() tells why.
    // An options folder that cannot be made opens the key with the defaults:
    // each write fails and is told to the write-failure handler, as for a file
    // made read-only, until the folder can be made.
    bool OtworzKlucz(const QString& sciezka);
    QString SciezkaKlucza() const { return Sciezka_; }
    QString BladKlucza() const { return Rejestr_->errorString(); }
    // Told, with the reason, of every options write that failed (a full disk, a
    // file made read-only); the changes stay pending for the next write. Kept
    // across a reopening of the key; never called from the destructor.
    void UstawObslugeBleduZapisu(std::function<void(const QString&)> obsluga);

    QString CzytajTekst(const QString& nazwa, const QString& domyslny);
    bool CzytajBool(const QString& nazwa, bool domyslny);
    int CzytajInt(const QString& nazwa, int domyslny);
    void ZapiszTekst(const QString& nazwa, const QString& tekst);
    void ZapiszBool(const QString& nazwa, bool wartosc);
    void ZapiszInt(const QString& nazwa, int wartosc);
    void UsunWartosc(const QString& nazwa);
    void UsunWszystko();
    bool CzyIstnieje(const QString& nazwa) const { return Rejestr_->valueExists(nazwa); }

    // The window is not owned; it must outlive the store or be detached with
    // OdlaczOkno before it goes, since the destructor saves its geometry.
    // Stored sizes and positions are fitted to the screen before use. True when
    // a remembered position was applied.
    bool PrzywrocPolozenieOkna(TGeometriaOkna* okno, const QString& nazwaPolozenie,
                               const QString& nazwaRozmiar, const QString& nazwaLewo,
                               const QString& nazwaGora, const QString& nazwaSzerokosc,
                               const QString& nazwaWysokosc);
    void OdlaczOkno() { Okno_ = nullptr; }
    // Saves the geometry as the destructor does; a size larger than the screen
    // can hold is saved as the screen's.
    void ZapiszPolozenieOkna();

    bool CzyPamietacPolozenie() const { return PamietajPolozenie_; }
    bool CzyPamietacRozmiar() const { return PamietajRozmiar_; }
    void UstawPamietaniePolozenia(bool wartosc);
    void UstawPamietanieRozmiaru(bool wartosc);

    platform::Registry& Rejestr() { return *Rejestr_; }

private:
    std::unique_ptr<platform::Registry> Rejestr_;
    std::function<void(const QString&)> ObslugaBleduZapisu_;
    TKluczGlowny RootKey_ = TKluczGlowny::BiezacyUzytkownik;
    TGeometriaOkna* Okno_ = nullptr;
    QString Sciezka_;
    QString NazwaPolozenie_, NazwaRozmiar_, NazwaLewo_, NazwaGora_, NazwaSzerokosc_, NazwaWysokosc_;
    bool PamietajPolozenie_ = false;
    bool PamietajRozmiar_ = false;
};
