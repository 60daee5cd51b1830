#pragma once
// The calibration page with its slider and message window, and the map page
// with its chart.
#include "TStrona.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class QAction;
class QPainter;
class QProgressBar;
class QPushButton;
class TSuwak;
class TZakladkiRysowane;

// What the pages show, for tests.
struct TStanStronyKalibracji {
    bool StartDostepny = false;
    bool StopDostepny = false;
    int PostepOgolny = 0;
    int PostepKroku = 0;
    bool OknoKomunikatu = false;
    int TypKomunikatu = -1;
    QString Komunikat;
    bool KontynuujDostepny = false;
    bool OknoStartu = false;
    bool SuwakWidoczny = false;
    bool SuwakDostepny = false;
    int WartoscSuwaka = 0;
    int TagSuwaka = 0;
    int ZakladkaMapy = 0;
};

class TStronaKalibracji : public TStrona {
public:
    explicit TStronaKalibracji(const TKontekstStrony& kontekst);
    ~TStronaKalibracji() override;

    // The calibration user interface on or off.
    virtual void UstawTrybKalibracji(bool wlacz);
    // The calibration message window: 0 stopped, 1 a question (continue or
    // finish), 2 finished.
    virtual void PokazKomunikatKalibracji(int typ, const QString& tekst);

    // --- The map chart ---
    virtual void Odswiez();
    virtual void KrzywaPoKalibracji();
    virtual void UstawUkrycieKrzywej(bool ukryj);
    virtual void UstawLiczbeSondLambda(int liczba);
    virtual int LiczbaBankowObd() const;
    virtual void UstawLiczbeBankowObd(int liczba);
    virtual void NoweDaneBiezace(std::span<const std::uint8_t> ramka);

    // --- The calibration slider ---
    virtual void UstawTagSuwaka(int tag);
    virtual bool SuwakWidoczny() const;
    // Shown beside the calibration panel at its height, or hidden.
    virtual void UstawWidocznoscSuwaka(bool widoczny);
    virtual void UstawDostepnoscSuwaka(bool dostepny);
    virtual void UstawWartoscSuwaka(int wartosc);

    // --- Calibration ---
    void btnStartKalibracjaClick();
    void RozpocznijKalibracje();
    void btnStopKalibracjaClick();
    void tmrStartKalibracjaTimer();
    void tmrStopKalibracjaTimer();
    void tmrKalibracjaKomunikatyPrzyciskiTimer();
    void UstawKontrolkiCWKalibracji(bool dostepne);
    // The shared click action of the message window's buttons, by the button's name.
    void ObsluzPrzyciskKalibracji(const QString& nazwa);
    void ObsluzZmianeSuwaka();
    // A key down of the main window while the slider shows; true when the slider took it.
    bool ObsluzKlawiszSuwaka(int klawisz);

    // --- Map ---
    void ObsluzPolecenieWykresu3D(int kod, int a, int b);
    void pgctrlMapyZakladkiChange(int indeks);
    void pgctrlMapyZakladkiDrawTab(QPainter& p, int indeks, const QRect& prostokat, bool aktywna);
    void menuWykresBenzynaClick();
    void menuWykresGazClick();
    void menuWykresRoznicaGazClick();
    void menuKursorClick();

    void Tlumacz();
    TStanStronyKalibracji Stan() const;

    // Overall and step progress of the calibration.
    QProgressBar *pbarAutoKalibracja, *pbarKalibracjaKrok;
    QPushButton *btnStartKalibracja = nullptr, *btnStopKalibracja = nullptr;
    TSuwak* Suwak = nullptr;
    TZakladkiRysowane* pgctrlMapyZakladki = nullptr;

private:
    void ZbudujKalibracje();
    void ZbudujMape();
    void ZbudujMenuKolorow();
    // The colour dialog from `poczatkowy`; the map page comes up; none when cancelled.
    std::optional<unsigned> WybierzKolor(unsigned poczatkowy);
    bool Zapytaj(QWidget* wlasciciel, const QString& tekst);

    std::unique_ptr<QObject> Kontekst_ = std::make_unique<QObject>();
    QPointer<QAction> menuWykresBenzyna, menuWykresGaz, menuWykresRoznicaGaz, menuKursor;
    unsigned OstatniKolor_ = 0;
};
