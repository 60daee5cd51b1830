#pragma once
// The components of the main window that only the window itself drives: its
// own menus and commands, the page buttons, the status panels and the switch
// picture, the side panel's frames and the secondary windows no page opens.
// The components the pages fill are in TCzesciOkna.
#include <QPixmap>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class QWidget;
class TFrmAbout;
class TFrmJakoscTransmisji;
class TFrmOdczytWgrywanieUstawien;
class TFrmPGKomunikaty;
class TFrmUstawieniaProgramu;
class TPanelKlik;

struct TKomponentyOkna {
    // --- Secondary windows ---
    TFrmAbout* FrmAbout = nullptr;
    TFrmUstawieniaProgramu* FrmUstawieniaProgramu = nullptr;
    TFrmPGKomunikaty* FrmPGKomunikaty = nullptr;
    TFrmJakoscTransmisji* FrmJakoscTransmisji = nullptr;
    TFrmOdczytWgrywanieUstawien* FrmOdczytWgrywanieUstawien = nullptr;

    // --- Components ---
    QTimer* tmrRozruch = nullptr;
    QTimer* tmrOdczytNastaw = nullptr;

    QMenu *menuPolaczenie = nullptr, *menuAdministracja = nullptr, *menuPomoc = nullptr, *menuJezyk = nullptr;
    QAction *menuPolaczRozlacz = nullptr, *menuAutowyszukiwanie = nullptr,
            *Zamknijwszystkieotwarteokna1 = nullptr, *menuOProgramie = nullptr,
            *menuJakoscTransmisji = nullptr;

    QWidget* pnlPrzyciski = nullptr;
    TPanelKlik *pnlPrzyciskParametry = nullptr, *pnlPrzyciskKalibracja = nullptr,
               *pnlPrzyciskOscyloskop = nullptr, *pnlPrzyciskMapa = nullptr, *pnlPrzyciskBledy = nullptr,
               *pnlPrzyciskAbout = nullptr, *pnlPrzyciskParametryBiezace = nullptr;
    QLabel* lblDisplay = nullptr;
    TPanelKlik *pnlStanStacyjki = nullptr, *pnlTrybPracy = nullptr, *pnlStanPolaczenia = nullptr;
    QWidget* pnlCentralkaStanPolaczenia = nullptr;
    QLabel* imgCentralka2 = nullptr;               // the switch picture, centred in its panel
    std::vector<QPixmap> imglstDornaltPoziomy;     // the switch by gas level: empty, levels 0..4
    std::vector<QPixmap> imglstCentralka2Stany;    // the switch's LED by state
    QPushButton* btnHistoriaKomunikatow = nullptr; // never shown
    QLabel* imgLogoMale = nullptr;
    TPanelKlik* Label21 = nullptr;

    QLabel* imgDornaltLogo = nullptr;
    QWidget* tbsTrybProsty = nullptr;
    QLineEdit* edtpnlDolnyInfo = nullptr;

    QWidget* pnlParametryBiezace = nullptr;
    QScrollArea* sboxParametryBiezace = nullptr;
    QWidget* pnlCzasWtrysku = nullptr;
    QLabel* pnlCzasWtryskuNaglowek = nullptr;

    // Firmware page, controller block.
    QLineEdit *edtInfoBSterownik = nullptr, *edtInfoBWersjaOprogramowania = nullptr,
              *edtInfoBNumerSeryjny = nullptr;

    // --- Program menu and the options' commands ---
    QAction *menuUstawieniaProgramu = nullptr, *menuWyslijZgloszenie = nullptr, *Skasujustawienia1 = nullptr,
            *menuTrybPodstawowy = nullptr, *menuWizard = nullptr, *menuTrybZaawansowany = nullptr,
            *menuDokumentacja = nullptr, *Pokaukryjwskazaniasondlambda1 = nullptr,
            *menuInstalujFTDI = nullptr, *menuInstalacjaPL2303 = nullptr, *XX1 = nullptr;
};
