#pragma once
// The calibration page with its slider and message window, and the map page
// with its chart: the chart's operations go to the window's map chart.
#include "TStrona.h"

#include <cstdint>
#include <span>

class QProgressBar;

class TStronaKalibracji : public TStrona {
public:
    explicit TStronaKalibracji(TFrmGui& okno);

    // The calibration user interface on or off.
    virtual void UstawTrybKalibracji(bool wlacz) { (void)wlacz; }
    // The calibration message window: 0 stopped, 1 a question (continue or
    // finish), 2 finished.
    virtual void PokazKomunikatKalibracji(int typ, const QString& tekst) {
        (void)typ;
        (void)tekst;
    }

    // --- The map chart (the window's TWykres3D on the map page) ---
    virtual void Odswiez();
    virtual void KrzywaPoKalibracji();
    virtual void UstawUkrycieKrzywej(bool ukryj);
    virtual void UstawLiczbeSondLambda(int liczba);
    virtual int LiczbaBankowObd() const;
    virtual void UstawLiczbeBankowObd(int liczba);
    virtual void NoweDaneBiezace(std::span<const std::uint8_t> ramka);

    // --- The calibration slider ---
    virtual void UstawTagSuwaka(int tag) { (void)tag; }
    virtual bool SuwakWidoczny() const { return false; }
    // Shown beside the calibration panel at its height, or hidden.
    virtual void UstawWidocznoscSuwaka(bool widoczny) { (void)widoczny; }
    virtual void UstawDostepnoscSuwaka(bool dostepny) { (void)dostepny; }
    virtual void UstawWartoscSuwaka(int wartosc) { (void)wartosc; }

    // Overall and step progress of the calibration.
    QProgressBar *pbarAutoKalibracja, *pbarKalibracjaKrok;
};
