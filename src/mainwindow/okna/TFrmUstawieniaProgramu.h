#pragma once
// The program settings window: which user settings are kept, the folders of
// the program's files (shown, opened, never changed here) and the keys that
// switch the main pages (hot keys). It only holds what is shown; the main
// window fills it when it opens and writes the options when it closes.
#include "OknaPomocnicze.h"

#include <QString>
#include <Qt>
#include <functional>
#include <map>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPytajacy;

// The Windows virtual-key code of a Qt key: digits and letters keep their
// value, function keys become 0x70 and on, keypad digits 0x60 and on; any
// other key has none (-1).
int KodKlawisza(int klawisz, Qt::KeyboardModifiers modyfikatory = {});

// The one-character text of a key code's low byte; nothing for 0 (no key).
QString TekstZnaku(int kod);

class TFrmUstawieniaProgramu : public TOknoPomocnicze {
    Q_OBJECT
public:
    // Hot-key codes are taken from "0" (48) up to "Y" (89).
    static constexpr int NajnizszyKodSkrotu = 48;
    static constexpr int KodZaSkrotami = 90;

    explicit TFrmUstawieniaProgramu(QWidget* wlasciciel);

    // A key pressed in one of the six hot-key edits; the edit's tag is its function.
    void edtzInfoAutaKeyDown(QLineEdit* nadawca, int klawisz, Qt::KeyboardModifiers shift);
    // True when a function other than `funkcja` already has the key.
    bool CzyKlawiszZajety(int klawisz, int funkcja) const;
    // Shows the code's character in the edit, lower case as the edit keeps it.
    static void PokazKlawisz(QLineEdit* edit, int kod);
    // The hot-key edit of a function 1..6, else null.
    QLineEdit* EdytorFunkcji(int funkcja) const;

    void OtworzFolder(const QString& sciezka);
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void PokazAktualizacjeOnline(bool pokaz);
    void chbxInformacjaSterownikiFtdiClick();
    void btnZamknijOknoClick();
    void FormKeyPress(int klawisz);

    // Function number -> key code, as the options hold them.
    std::map<int, int> Skroty;

    // The duplicate-key message and its caption, set by the language application.
    QString TytulKomunikatu;
    QString KomunikatZajetegoKlawisza;
    TPytajacy* Pytajacy = nullptr;
    // Opens a folder; tests replace it.
    std::function<void(const QString&)> Otworz;
    std::function<void()> OnUstawieniaFabryczne;

    QGroupBox* grpZapisUstawien;
    QCheckBox *chbxPolozenieOkna, *chbxRozmiarOkna, *chbxKomunikatZamkniecia, *chbxDzwiekBledow,
        *chbxAktualizacjeOnline, *chbxInformacjaSterownikiFtdi, *chbxInformujPrzyKazdymPolaczeniu;
    QGroupBox* grpFoldery;
    QLabel *lblSciezkaUstawienia, *lblSciezkaOscyloskop, *lblSciezkaInne;
    QLineEdit *edtSciezkaUstawienia, *edtSciezkaOscyloskop, *edtSciezkaInne;
    QPushButton *SpeedButton2, *SpeedButton3, *SpeedButton4;
    QGroupBox* pnlFunkcjeKlawiszy;
    QLineEdit *edtzInfoAuta, *edtzNastawyZaa, *edtzKalibracja, *edtzMapa, *edtzOscyloskop, *edtzBledy;
    QLabel *lblzInfoAuta, *lblzNastawyZaa, *lblzKalibracja, *lblzMapa, *lblzOscyloskop, *lblzBledy;
    QPushButton *btnUstawieniaFabryczne, *btnZamknijOkno;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
};
