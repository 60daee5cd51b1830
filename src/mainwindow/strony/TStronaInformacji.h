#pragma once
// The vehicle, controller, OBD and firmware pages.
#include "ObrazyFirmware.h"
#include "TStrona.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QSpinBox;

class TStronaInformacji : public TStrona {
public:
    explicit TStronaInformacji(TFrmGui& okno);

    // The controller's change history.
    virtual void PokazHistorieZmian() {}
    // The vehicle editors from the controller object's vehicle record.
    virtual void PokazInformacjeSamochodu() {}
    // The OBD trouble codes of one kind (47 current, 48 waiting, 49 permanent).
    virtual void PokazBledyObd(int rodzaj, bool wyczysc) {
        (void)rodzaj;
        (void)wyczysc;
    }
    // The OBD module's settings grid.
    virtual void WypelnijUstawieniaObd() {}
    // The firmware images that fit the connected controller.
    virtual void PokazListeFirmware() {}
    // The controller's program state (OK, CRC error, upload error).
    virtual void PokazStanProgramu() {}
    // Firmware mode: the firmware page fills the window. Keeps the flag; the
    // page adds the rest.
    virtual void UstawTrybFirmware(bool wlacz);
    // The firmware image chosen for the upload; none while nothing is chosen.
    virtual std::optional<TPlikFimware> WybranyFirmware() const { return std::nullopt; }

    // Controller information.
    QLineEdit *edtInfoNazwaSterownika, *edtInfWersjaFirmware, *edtInfoNumerSeryjny;
    QLineEdit *edtInfoCzasPracyBenzyna, *edtInfoCzasPracyGaz;
    QComboBox* cbxInfoCzasDoPrzegladu;
    QLineEdit *edtInfoCzasDoPrzegladu, *edtLicznikAwaryjnych;
    // Vehicle editors: disabled while a file is shown.
    QComboBox *cbxInfoMarka, *cbxInfoModel, *cbxInfoReduktorProducent, *cbxInfoReduktorModel;
    QLineEdit *edtInfoMarka, *edtInfoModel, *edtInfoVin, *edtInfoKodSilnika, *edtInfoReduktorProd,
        *edtInfoReduktorModel;
    QSpinBox *edtInfoMocSilnika, *edtInfoPojemnosc, *edtInfoRok, *edtInfoPrzebieg, *edtInfoKMH;
    // Firmware upload progress: the page being written.
    QProgressBar* pbarAktualizacja;

    // Every editor of the vehicle that a shown file disables.
    std::vector<QWidget*> EdytoryPojazdu() const;
};
