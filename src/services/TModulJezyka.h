#pragma once
// Interface texts of the loaded language, handed out by (section, key).
// Languages are ZIP archives compiled into the program as Qt resources
// (":/jezyki/<number>.zip"), each holding one UTF-16 text file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <map>

class QObject;

struct TJezyk {
    QString Nazwa;  // section "0", key "2"
    QString Wersja; // section "0", key "1"
};

// One item of a filled list: the text and the object kept with it (TStrings' Objects).
struct TPozycjaListy {
    QString Tekst;
    int Obiekt = 0;
    bool operator==(const TPozycjaListy&) const = default;
};
using TListaPozycji = QList<TPozycjaListy>;

class TModulJezyka {
public:
    using TSekcja = std::map<QString, QString>;
    using TTeksty = std::map<QString, TSekcja>;
    using TMiernik = std::function<int(const QString&)>;

    TModulJezyka();
    ~TModulJezyka();
    TModulJezyka(const TModulJezyka&) = delete;
    TModulJezyka& operator=(const TModulJezyka&) = delete;

    // Parses a language file (already decoded) into sections and keys. A faulty line (one
    // holding undecodable bytes or a NUL) is skipped; the rest loads.
    static TTeksty ParsujTekst(const QString& tekst);
    // Decodes a language file by its byte-order mark (UTF-8 without one) and parses it.
    static TTeksty ParsujPlik(const QByteArray& dane);
    // Resource path of a language archive.
    static QString SciezkaZasobu(int numer);

    // Loads the language. A missing or unreadable archive keeps the texts already
    // loaded and leaves IdJezyka unchanged; the result tells which happened.
    bool WczytajJezyk(int numer);
    // Loads a language archive given as bytes; same rules as WczytajJezyk.
    bool WczytajArchiwum(int numer, const QByteArray& archiwum);
    int IdJezyka() const { return IdJezyka_; }
    TJezyk PobierzJezyk();

    QObject* FormaGlowna = nullptr;
    void UstawOnZmianaJezyka(std::function<void()> zdarzenie) { OnZmianaJezyka_ = std::move(zdarzenie); }
    void WywolajOnZmianaJezyka();

    // --- Lookup primitives ---
    // A lookup of an absent section or key inserts it with the empty text.
    QString PobierzTekst(const QString& sekcja, const QString& klucz, bool pustyGdyBrak);
    QString PobierzTekstSurowy(const QString& sekcja, const QString& klucz);
    static QString BrakTekstu(const QString& sekcja, const QString& klucz);
    const TTeksty& Teksty() const { return Teksty_; }

    // --- Getters ---
    QString TrybPracy(int n);
    QString StanZaplonu(int n);
    QString StanPolaczenia(int n);
    QString PozycjaMenu(int n);
    QString TekstKontrolki(int tag);
    QString PodpowiedzKontrolki(int tag);
    QString Jednostka(int n);
    QString NazwaParametru(int parametr);
    QString NazwaSkroconaParametru(int parametr);
    QString OpisNastawy(int nastawa);
    QString TekstDodatkowy(int n);
    QString Komunikat(int n);
    QString RodzajZmiany(int n);
    QString BladSterownika(int n);
    QString StanOczekiwania(int n);
    QString NazwaPidObd(const QString& klucz);
    QString NazwaNastawyObd(int nastawa);
    QString OpcjaNastawyObd(int nastawa, int opcja);
    QString KomunikatKalibracji(int n);
    QString OpisWykresu(int n);
    QString Zdarzenie(int n);
    // Caption of a standard dialog button; empty when the language file has none.
    QString PrzyciskStandardowy(int n);

    // --- List fillers ---
    void WypelnijOpcjeNastawy(int nastawa, int wariant, int pierwsza, int ostatnia, TListaPozycji& lista,
                              bool sledz);
    void WypelnijOpcjeNastawyObd(int nastawa, TListaPozycji& lista);

    // --- Longest-text trackers, used by the main window's relayout ---
    QString NajdluzszaNazwaParametru() const { return NajdluzszaNazwaParametru_; }
    QString NajszerszaNazwaNastawy() const { return NajszerszaNazwaNastawy_; }
    QString NajszerszaOpcjaNastawy() const { return NajszerszaOpcjaNastawy_; }
    void ZerujSledzenie();
    void SledzNazweParametru(const QString& nazwa);
    void SledzNazweNastawy(const QString& nazwa);
    void SledzOpcjeNastawy(const QString& opcja);
    // Pixel width of a text in the default font at size 8. Without widgets the
    // module counts characters; the window side installs a font measurer.
    void UstawMiernik(TMiernik miernik) { Miernik_ = std::move(miernik); }
    int Szerokosc(const QString& tekst) const;

    // Key forms: the number with at least `cyfry` digits, zero-padded.
    static QString Cyfry(int liczba, int cyfry);

private:
    TTeksty Teksty_;
    int IdJezyka_ = 0;
    std::function<void()> OnZmianaJezyka_;
    TMiernik Miernik_;
    QString NajdluzszaNazwaParametru_;
    QString NajszerszaNazwaNastawy_;
    QString NajszerszaOpcjaNastawy_;
};
