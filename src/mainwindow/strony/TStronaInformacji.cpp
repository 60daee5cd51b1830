#include "TStronaInformacji.h"

#include "TFrmGui.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>

TStronaInformacji::TStronaInformacji(TFrmGui& okno) : TStrona(okno) {
    QWidget* sterownik = Schowek(Okno.atbsSterownikInformacje);
    auto pole = [&](QWidget* rodzic, const char* nazwa) {
        auto* e = Utworz<QLineEdit>(rodzic, nazwa);
        e->setReadOnly(true);
        return e;
    };
    edtInfoNazwaSterownika = pole(sterownik, "edtInfoNazwaSterownika");
    edtInfWersjaFirmware = pole(sterownik, "edtInfWersjaFirmware");
    edtInfoNumerSeryjny = pole(sterownik, "edtInfoNumerSeryjny");
    edtInfoCzasPracyBenzyna = pole(sterownik, "edtInfoCzasPracyBenzyna");
    edtInfoCzasPracyGaz = pole(sterownik, "edtInfoCzasPracyGaz");
    cbxInfoCzasDoPrzegladu = Utworz<QComboBox>(sterownik, "cbxInfoCzasDoPrzegladu");
    edtInfoCzasDoPrzegladu = pole(sterownik, "edtInfoCzasDoPrzegladu");
    edtLicznikAwaryjnych = pole(sterownik, "edtLicznikAwaryjnych");

    QWidget* pojazd = Schowek(Okno.tbsInformacjeAuta);
    cbxInfoMarka = Utworz<QComboBox>(pojazd, "cbxInfoMarka");
    cbxInfoModel = Utworz<QComboBox>(pojazd, "cbxInfoModel");
    cbxInfoReduktorProducent = Utworz<QComboBox>(pojazd, "cbxInfoReduktorProducent");
    cbxInfoReduktorModel = Utworz<QComboBox>(pojazd, "cbxInfoReduktorModel");
    edtInfoMarka = Utworz<QLineEdit>(pojazd, "edtInfoMarka");
    edtInfoModel = Utworz<QLineEdit>(pojazd, "edtInfoModel");
    edtInfoVin = Utworz<QLineEdit>(pojazd, "edtInfoVin");
    edtInfoKodSilnika = Utworz<QLineEdit>(pojazd, "edtInfoKodSilnika");
    edtInfoReduktorProd = Utworz<QLineEdit>(pojazd, "edtInfoReduktorProd");
    edtInfoReduktorModel = Utworz<QLineEdit>(pojazd, "edtInfoReduktorModel");
    auto liczba = [&](const char* nazwa) {
        auto* s = Utworz<QSpinBox>(pojazd, nazwa);
        s->setRange(0, 9999999);
        return s;
    };
    edtInfoMocSilnika = liczba("edtInfoMocSilnika");
    edtInfoPojemnosc = liczba("edtInfoPojemnosc");
    edtInfoRok = liczba("edtInfoRok");
    edtInfoRok->setValue(QDate::currentDate().year());
    edtInfoPrzebieg = liczba("edtInfoPrzebieg");
    edtInfoKMH = liczba("edtInfoKMH");

    pbarAktualizacja = Utworz<QProgressBar>(Schowek(Okno.tbsFirmware), "pbarAktualizacja");
    pbarAktualizacja->setRange(0, 223);
    pbarAktualizacja->setValue(0);
}

void TStronaInformacji::UstawTrybFirmware(bool wlacz) {
    Okno.TrybFirmware = wlacz;
}

std::vector<QWidget*> TStronaInformacji::EdytoryPojazdu() const {
    return {cbxInfoMarka,
            cbxInfoModel,
            edtInfoMarka,
            edtInfoModel,
            edtInfoVin,
            edtInfoKodSilnika,
            edtInfoMocSilnika,
            edtInfoPojemnosc,
            edtInfoRok,
            edtInfoPrzebieg,
            edtInfoReduktorProd,
            edtInfoReduktorModel,
            cbxInfoReduktorProducent,
            cbxInfoReduktorModel,
            edtInfoKMH,
            cbxInfoCzasDoPrzegladu};
}
