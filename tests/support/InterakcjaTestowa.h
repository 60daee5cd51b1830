/*
 * Records each question the program asks and answers it with the value a test has set in the
 * matching public field; by default file paths are empty, every question gets No, and the
 * settings-read window gets no choice.
 */
#pragma once
// A user who answers every question neutrally: dialogs cancelled, No to every
// question. Tests derive from it and script only what they need.
#include "TInterakcjaUzytkownika.h"

#include <vector>

class TInterakcjaTestowa : public TInterakcjaUzytkownika {
public:
    void Ostrzezenie(const QString& tekst) override { Ostrzezenia.push_back(tekst); }
    QString WybierzPlikDoZapisu(const TParametryDialoguPliku& p) override {
        DialogiZapisu.push_back(p);
        return PlikDoZapisu;
    }
    QString WybierzPlikDoOdczytu(const TParametryDialoguPliku& p) override {
        DialogiOdczytu.push_back(p);
        return PlikDoOdczytu;
    }
    bool PytanieTakNie(const QString& tekst) override {
        Pytania.push_back(tekst);
        return Odpowiedz;
    }
    // Keeps only the last call's modes and flag, while PokazaniaOkna counts every call.
    std::optional<TWyborOdczytuUstawien> WybierzOdczytUstawien(const QStringList& tryby,
                                                               bool trybAktywny) override {
        TrybyOkna = tryby;
        TrybAktywny = trybAktywny;
        ++PokazaniaOkna;
        return Wybor;
    }
    // Only the path is recorded; the description is dropped.
    void BladZapisuPliku(const QString& sciezka, const QString& opis) override {
        BledyZapisu.push_back(sciezka);
        (void)opis;
    }

    QString PlikDoZapisu;
    QString PlikDoOdczytu;
    bool Odpowiedz = false;
    std::optional<TWyborOdczytuUstawien> Wybor;

    std::vector<QString> Ostrzezenia;
    std::vector<TParametryDialoguPliku> DialogiZapisu;
    std::vector<TParametryDialoguPliku> DialogiOdczytu;
    std::vector<QString> Pytania;
    std::vector<QString> BledyZapisu;
    QStringList TrybyOkna;
    bool TrybAktywny = false;
    int PokazaniaOkna = 0;
};
