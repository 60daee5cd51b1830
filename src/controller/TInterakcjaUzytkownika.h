#pragma once
// What the controller object must ask of the user. The main window implements
// it with real dialogs; tests answer with a double. The controller library
// stays free of widgets.
#include <QString>

class TInterakcjaUzytkownika {
public:
    virtual ~TInterakcjaUzytkownika() = default;
    // A warning message box with the product title as caption.
    virtual void Ostrzezenie(const QString& tekst) = 0;
};
