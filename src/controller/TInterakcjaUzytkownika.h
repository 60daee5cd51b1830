#pragma once
// What the controller object must ask of the user. The main window implements
// it with real dialogs; tests answer with a double. The controller library
// stays free of widgets.
#include <QString>
#include <QStringList>
#include <optional>

// What a file dialog is opened with. The filter has the form
// "name (*.ext)|*.ext"; the dialog appends the default extension to a name
// typed without one.
struct TParametryDialoguPliku {
    QString Tytul;
    QString Folder;
    QString Filtr;
    QString DomyslneRozszerzenie; // "*.dSet" or "*.dScope"
    QString NazwaPliku;           // proposed name, empty for an open dialog
};

// The answer of the settings-file window after "Next".
struct TWyborOdczytuUstawien {
    int Tryb = 0; // 0 readout for viewing, 1 upload into the controller
    bool Nastawy = false;
    bool MapaBenzyny = false;
    bool MapaGazu = false;
    bool KorektaObrotow = false;
    bool KorektaTempReduktora = false;
    bool KorektaTempGazu = false;
    bool KorektaCisnieniaGazu = false;
};

class TInterakcjaUzytkownika {
public:
    virtual ~TInterakcjaUzytkownika() = default;
    // A warning message box with the product title as caption.
    virtual void Ostrzezenie(const QString& tekst) = 0;
    // Save and open dialogs: the chosen path, empty when cancelled.
    virtual QString WybierzPlikDoZapisu(const TParametryDialoguPliku& parametry) = 0;
    virtual QString WybierzPlikDoOdczytu(const TParametryDialoguPliku& parametry) = 0;
    // A Yes/No question with a warning icon and the product title as caption;
    // true only for Yes.
    virtual bool PytanieTakNie(const QString& tekst) = 0;
    // The settings-file window, modal. `tryby` are the items of its mode list
    // (the first selected); the list is enabled only when `trybAktywny`.
    // Empty when the user cancelled.
    virtual std::optional<TWyborOdczytuUstawien> WybierzOdczytUstawien(const QStringList& tryby,
                                                                       bool trybAktywny) = 0;
    // A file could not be written; `opis` is the system's reason.
    virtual void BladZapisuPliku(const QString& sciezka, const QString& opis) = 0;
};
