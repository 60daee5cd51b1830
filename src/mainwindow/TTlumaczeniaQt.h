#pragma once
// Qt's own texts (standard dialogs, message-box buttons) and the application's font
// in the program's language.
// Qt's translation for the language is loaded when the system carries one; the
// standard buttons take their captions from the language texts in every language,
// so a language Qt has no translation for still shows them translated.
#include <QByteArray>
#include <QFont>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QTranslator;
class TModulJezyka;

class TTlumaczeniaQt {
public:
    TTlumaczeniaQt();
    ~TTlumaczeniaQt();
    TTlumaczeniaQt(const TTlumaczeniaQt&) = delete;
    TTlumaczeniaQt& operator=(const TTlumaczeniaQt&) = delete;

    // Installs the translations for the loaded language. Nothing happens when the
    // language and its button captions are those already installed, so a repeated
    // call (a reconnection translates the window again) sends no change to the windows.
    void Zastosuj(TModulJezyka& jezyk);

    // The locale name of a language number ("ru"); empty for an unknown number.
    static QString KodJezyka(int numer);
    // The application's font for the language: Thai is drawn in a face that carries
    // Latin letters too. In the default face a value with a Thai unit ("600 [รอบ/นาที]")
    // came out in the Thai fallback face, digits included (smaller, lighter and higher
    // than the values beside it). The window's destruction restores the default.
    void ZastosujCzcionke(int numerJezyka);
    static QString RodzinaCzcionki(int numerJezyka);

    // True when Qt's own translation of the installed language was found.
    bool MaTlumaczenieQt() const { return TlumaczQt_ != nullptr; }

    // (context, source text) of Qt's texts -> caption from the language texts.
    using TPodpisy = std::map<std::pair<QByteArray, QByteArray>, QString>;
    static TPodpisy PodpisyPrzyciskow(TModulJezyka& jezyk);

private:
    void Usun();

    int Jezyk_ = 0;
    std::optional<QFont> CzcionkaDomyslna_;
    TPodpisy Podpisy_;
    std::unique_ptr<QTranslator> TlumaczQt_;
    std::unique_ptr<QTranslator> Przyciski_;
};
