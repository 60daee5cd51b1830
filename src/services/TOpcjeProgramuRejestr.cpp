/*
 * Keeps named option values in a platform::Registry, which this class owns. Reading a value that
 * is absent writes its default at once. The class also restores and saves one window's geometry.
 * PrzywrocPolozenieOkna records the value names and the window, and ZapiszPolozenieOkna, called by
 * hand or from the destructor, writes the geometry back under those names. DopasujDoObszaru fits
 * every stored rectangle to the screen before it is used or saved.
 */
#include "TOpcjeProgramuRejestr.h"

#include <algorithm>
#include <optional>

TOpcjeProgramuRejestr::TOpcjeProgramuRejestr(const QString& configRoot)
    : Rejestr_(std::make_unique<platform::Registry>(configRoot)) {}

// The handler is cleared first so that writes made during shutdown never reach it. The geometry is
// saved while the key is still open, and only then is the key closed.
TOpcjeProgramuRejestr::~TOpcjeProgramuRejestr() {
    // Whoever is told of a failure may be going too.
    Rejestr_->setFailureHandler({});
    ZapiszPolozenieOkna();
    Rejestr_->closeKey();
}

// The path is recorded even if opening fails, so UsunWszystko reopens the same path. The stored
// failure handler is set again after each open.
bool TOpcjeProgramuRejestr::OtworzKlucz(const QString& sciezka) {
    Sciezka_ = sciezka;
    const bool otwarty = Rejestr_->openKey(sciezka);
    if (ObslugaBleduZapisu_) Rejestr_->setFailureHandler(ObslugaBleduZapisu_);
    return otwarty;
}

void TOpcjeProgramuRejestr::UstawObslugeBleduZapisu(std::function<void(const QString&)> obsluga) {
    ObslugaBleduZapisu_ = std::move(obsluga);
    Rejestr_->setFailureHandler(ObslugaBleduZapisu_);
}

// An empty optional means absent or of another type; the default is then written and returned.
QString TOpcjeProgramuRejestr::CzytajTekst(const QString& nazwa, const QString& domyslny) {
    if (const auto v = Rejestr_->readString(nazwa)) return *v;
    ZapiszTekst(nazwa, domyslny);
    return domyslny;
}

// Any nonzero integer is true; a stored 2 reads as true.
bool TOpcjeProgramuRejestr::CzytajBool(const QString& nazwa, bool domyslny) {
    if (const auto v = Rejestr_->readInteger(nazwa)) return *v != 0;
    ZapiszBool(nazwa, domyslny);
    return domyslny;
}

// Paired with ZapiszInt's quint32 cast: -5 is stored as 0xFFFFFFFB and this int conversion turns
// it back into -5.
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

// The whole key is deleted and then reopened at the same path, so later writes go into an empty
// key.
void TOpcjeProgramuRejestr::UsunWszystko() {
    // Changes not yet written go with the key.
    Rejestr_->deleteKey(Sciezka_);
    OtworzKlucz(Sciezka_);
}

// The clamp bounds are always ordered: w is never more than the area's width, so left + width - w
// is at least left. Example: in a 0,0,1920x1040 area, width 800 and left 1500 give left 1120, and
// width 0x7fffffff gives 1920 with left 0.
QRect DopasujDoObszaru(qint64 lewo, qint64 gora, qint64 szerokosc, qint64 wysokosc, const QRect& obszar) {
    if (obszar.isEmpty()) {
        // With no screen, values are only held to ±1048576 so that they fit in int; width and
        // height are kept at least 1.
        const auto w = [](qint64 v) { return static_cast<int>(std::clamp<qint64>(v, -(1 << 20), 1 << 20)); };
        return {w(lewo), w(gora), std::max(1, w(szerokosc)), std::max(1, w(wysokosc))};
    }
    const qint64 w = std::clamp<qint64>(szerokosc, 1, obszar.width());
    const qint64 h = std::clamp<qint64>(wysokosc, 1, obszar.height());
    const qint64 l = std::clamp<qint64>(lewo, obszar.left(), obszar.left() + obszar.width() - w);
    const qint64 g = std::clamp<qint64>(gora, obszar.top(), obszar.top() + obszar.height() - h);
    return {static_cast<int>(l), static_cast<int>(g), static_cast<int>(w), static_cast<int>(h)};
}

bool TOpcjeProgramuRejestr::PrzywrocPolozenieOkna(TGeometriaOkna* okno, const QString& nazwaPolozenie,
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
    // Both flags are read, and created if absent, even when no window is given.
    PamietajPolozenie_ = CzytajBool(nazwaPolozenie, PamietajPolozenie_);
    PamietajRozmiar_ = CzytajBool(nazwaRozmiar, PamietajRozmiar_);
    if (!Okno_) return false;
    // Geometry values are never created with defaults: they exist only after a
    // shutdown with the matching flag on. Values are stored as unsigned 32-bit
    // words and read back as signed ones, so negative positions survive.
    // A stored width of 0x7fffffff once made the start take minutes and gigabytes
    // before the window showed: everything is fitted to the screen first. The
    // size goes first, so the position is fitted with the size the window has.
    const QRect obszar = Okno_->ObszarEkranu();
    // Only called after the optional has been checked. Example: a stored 0xFFFFFF9C reads as -100.
    const auto wartosc = [](std::optional<quint32> v) {
        return static_cast<qint64>(static_cast<qint32>(*v));
    };
    if (PamietajRozmiar_) {
        const auto szer = Rejestr_->readInteger(nazwaSzerokosc);
        const auto wys = Rejestr_->readInteger(nazwaWysokosc);
        if (szer && wys) {
            const QSize ekran = Okno_->RozmiarEkranu();
            // A stored size equal to the screen size is the mark ZapiszPolozenieOkna leaves for a
            // maximized window.
            if (wartosc(szer) == ekran.width() && wartosc(wys) == ekran.height()) {
                Okno_->Maksymalizuj();
            } else {
                // Only the fitted width and height are used; the 0,0 position is a placeholder.
                const QRect r = DopasujDoObszaru(0, 0, wartosc(szer), wartosc(wys), obszar);
                Okno_->UstawRozmiar(r.width(), r.height());
            }
        }
    }
    if (PamietajPolozenie_) {
        const auto lewo = Rejestr_->readInteger(nazwaLewo);
        const auto gora = Rejestr_->readInteger(nazwaGora);
        // A maximized window keeps its place. The window's current size, after the size step,
        // keeps the fitted position fully on screen.
        if (lewo && gora && !Okno_->Zmaksymalizowane()) {
            const QRect teraz = Okno_->Polozenie();
            const QRect r =
                DopasujDoObszaru(wartosc(lewo), wartosc(gora), teraz.width(), teraz.height(), obszar);
            Okno_->UstawPozycje(r.left(), r.top());
            return true;
        }
    }
    return false;
}

void TOpcjeProgramuRejestr::ZapiszPolozenieOkna() {
    // Nothing is saved without a window or an open key.
    if (!Okno_ || !Rejestr_->isOpen()) return;
    const QRect r = Okno_->Polozenie();
    if (PamietajPolozenie_) {
        ZapiszInt(NazwaLewo_, r.left());
        ZapiszInt(NazwaGora_, r.top());
    }
    if (PamietajRozmiar_) {
        // The screen size is saved so that a restore maximizes the window again.
        if (Okno_->Zmaksymalizowane()) {
            const QSize ekran = Okno_->RozmiarEkranu();
            ZapiszInt(NazwaSzerokosc_, ekran.width());
            ZapiszInt(NazwaWysokosc_, ekran.height());
        } else {
            const QRect obszar = Okno_->ObszarEkranu();
            const QRect zapis = DopasujDoObszaru(0, 0, r.width(), r.height(), obszar);
            ZapiszInt(NazwaSzerokosc_, zapis.width());
            ZapiszInt(NazwaWysokosc_, zapis.height());
        }
    }
}

void TOpcjeProgramuRejestr::UstawPamietaniePolozenia(bool wartosc) {
    PamietajPolozenie_ = wartosc;
    // Before PrzywrocPolozenieOkna has recorded names, this writes to "3", the name TOpcjeProgramu
    // reads this flag from.
    ZapiszBool(NazwaPolozenie_.isEmpty() ? QStringLiteral("3") : NazwaPolozenie_, wartosc);
}

void TOpcjeProgramuRejestr::UstawPamietanieRozmiaru(bool wartosc) {
    PamietajRozmiar_ = wartosc;
    // The fallback "2" is the name TOpcjeProgramu uses for PamietajRozmiar.
    ZapiszBool(NazwaRozmiar_.isEmpty() ? QStringLiteral("2") : NazwaRozmiar_, wartosc);
}
