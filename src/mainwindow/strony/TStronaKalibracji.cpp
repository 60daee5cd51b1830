#include "TStronaKalibracji.h"

#include "TFrmGui.h"
#include "TWykres3D.h"

#include <QProgressBar>

TStronaKalibracji::TStronaKalibracji(TFrmGui& okno) : TStrona(okno) {
    QWidget* schowek = Schowek(Okno.tbsKalibracja);
    pbarAutoKalibracja = Utworz<QProgressBar>(schowek, "pbarAutoKalibracja");
    pbarKalibracjaKrok = Utworz<QProgressBar>(schowek, "pbarKalibracjaKrok");
    pbarAutoKalibracja->setValue(0);
    pbarKalibracjaKrok->setValue(0);
}

void TStronaKalibracji::Odswiez() {
    if (Okno.Wykres3D) Okno.Wykres3D->Odswiez();
}
void TStronaKalibracji::KrzywaPoKalibracji() {
    if (Okno.Wykres3D) Okno.Wykres3D->KrzywaPoKalibracji();
}
void TStronaKalibracji::UstawUkrycieKrzywej(bool ukryj) {
    if (Okno.Wykres3D) Okno.Wykres3D->UstawUkrycieKrzywej(ukryj);
}
void TStronaKalibracji::UstawLiczbeSondLambda(int liczba) {
    if (Okno.Wykres3D) Okno.Wykres3D->UstawLiczbeSondLambda(liczba);
}
int TStronaKalibracji::LiczbaBankowObd() const {
    return Okno.Wykres3D ? Okno.Wykres3D->TrybBankowObd : 0;
}
void TStronaKalibracji::UstawLiczbeBankowObd(int liczba) {
    if (Okno.Wykres3D) Okno.Wykres3D->UstawLiczbeBankowObd(liczba);
}
void TStronaKalibracji::NoweDaneBiezace(std::span<const std::uint8_t> ramka) {
    if (Okno.Wykres3D) Okno.Wykres3D->NoweDaneBiezace(ramka);
}
