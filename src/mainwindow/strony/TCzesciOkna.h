#pragma once
// The components of the main window that its pages fill or read: the page
// tabs they build their contents on, the menus they add commands to, the
// panels and timers they drive and the secondary windows they open. The window
// makes them once; a page put in place of another finds them as they were.
#include <QPointer>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;
class QWidget;
class TFrmAdaptacja;
class TFrmAdministracja;
class TFrmDzwiekPrzelaczenia;
class TFrmFiltrObrotow;
class TFrmHistoriaZmianSterownik;
class TFrmKalibracjaPomijanie;
class TFrmKalibracjaStart;
class TFrmNastawaPomoc;
class TFrmOpoznieniePrzelaczenia;
class TFrmOscyloskop;
class TFrmRamkiZamrozone;
class TFrmRejestrStanuPracy;
class TFrmStartyAwaryjne;
class TFrmSzybkiStart;
class TFrmTypSilnika;
class TFrmTypWtrysku;
class TFrmUstawieniaWykresu;
class TFrmWgrywanieUstawienPostep;
class TFrmWskaznikPoziomuGazu;
class TFrmWtryskiwaczGazowy;
class TFrmWysylanieZgloszenia;
class TWykres3D;

struct TCzesciOkna {
    // --- The pages and their tabs ---
    QStackedWidget* PageControlMain = nullptr;
    QWidget *tbsTrybZaawansowany = nullptr, *tbsKalibracja = nullptr, *tbsMapa = nullptr,
            *tbsOscyloskop = nullptr, *tbsBledy = nullptr, *tbsFirmware = nullptr,
            *tbsInformacjeAuta = nullptr, *tbsOBD = nullptr, *atbsSterownikInformacje = nullptr;
    QWidget *pnlNastawyPierwszy = nullptr, *pnlKalibracja = nullptr, *pnlOscyloskop = nullptr,
            *pnlNazwaEtapu = nullptr;
    QWidget* pnlGlowny = nullptr;
    QLabel* pnlInfo = nullptr;
    TWykres3D* Wykres3D = nullptr; // the map chart, filling the map page

    // --- Page buttons and the errors button ---
    QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *lblBledy = nullptr,
           *Label11 = nullptr;

    // --- Menus ---
    QMenu *menuProgram = nullptr, *menuWidok = nullptr, *menuTrybPracy = nullptr, *menuSterownik = nullptr,
          *menuWskazniki = nullptr, *menuKolorystyka = nullptr;
    QAction* menuZakoncz = nullptr;

    // --- Side panel ---
    QWidget* pnlBoczny = nullptr;
    QWidget* sboxZawartosc = nullptr;
    QWidget* pnlWtryskiwacze = nullptr;
    std::vector<QPointer<QWidget>> OknaParametrow; // 100 single-parameter window slots

    // --- Firmware page, controller block ---
    QLabel *pnlInfoBSterownik = nullptr, *pnlInfoBWersjaOprogramowania = nullptr,
           *pnlInfoBNumerSeryjny = nullptr, *pnlInfoBStanProgramu = nullptr, *pnlStanProgramu = nullptr;
    QWidget* memoInfoBoot = nullptr;

    // --- Timers ---
    QTimer* tmrZapisInformacjiAuta = nullptr;
    QTimer* tmrStartKalibracja = nullptr;
    QTimer* tmrStopKalibracja = nullptr;
    QTimer* tmrKalibracjaKomunikatyPrzyciski = nullptr;
    QTimer* tmrDefocus = nullptr;
    QTimer* tmrBezczynnosc = nullptr;

    // --- Secondary windows ---
    TFrmFiltrObrotow* FrmFiltrObrotow = nullptr;
    TFrmTypWtrysku* FrmTypWtrysku = nullptr;
    TFrmWtryskiwaczGazowy* FrmWtryskiwaczGazowy = nullptr;
    TFrmAdaptacja* FrmAdaptacja = nullptr;
    TFrmWskaznikPoziomuGazu* FrmWskaznikPoziomuGazu = nullptr;
    TFrmDzwiekPrzelaczenia* FrmDzwiekPrzelaczenia = nullptr;
    TFrmOpoznieniePrzelaczenia* FrmOpoznieniePrzelaczenia = nullptr;
    TFrmSzybkiStart* FrmSzybkiStart = nullptr;
    TFrmHistoriaZmianSterownik* FrmHistoriaZmianSterownik = nullptr;
    TFrmAdministracja* FrmAdministracja = nullptr;
    TFrmWgrywanieUstawienPostep* FrmWgrywanieUstawienPostep = nullptr;
    TFrmStartyAwaryjne* FrmStartyAwaryjne = nullptr;
    TFrmTypSilnika* FrmTypSilnika = nullptr;
    TFrmKalibracjaStart* FrmKalibracjaStart = nullptr;
    TFrmOscyloskop* FrmOscyloskop = nullptr;
    TFrmKalibracjaPomijanie* FrmKalibracjaPomijanie = nullptr;
    TFrmRamkiZamrozone* FrmRamkiZamrozone = nullptr;
    TFrmUstawieniaWykresu* FrmUstawieniaWykresu = nullptr;
    TFrmRejestrStanuPracy* FrmRejestrStanuPracy = nullptr;
    TFrmNastawaPomoc* FrmNastawaPomoc = nullptr;
    TFrmWysylanieZgloszenia* FrmWysylanieZgloszenia = nullptr;
};
