#pragma once
// The settings page, the setting windows and the settings files.
#include "TStrona.h"

#include <QString>
#include <array>
#include <vector>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class TKontrolkaNastaw;
struct TZdarzenieNastawa;
enum class TPanelNastaw;

class TStronaNastaw : public TStrona {
public:
    explicit TStronaNastaw(const TKontekstStrony& kontekst);
    // Deletes the setting controls it made (or took over).
    ~TStronaNastaw() override;

    // Every setting control shows the controller object's values; `blokada`
    // locks them (a settings file is shown). A file shown stays locked whatever
    // the caller asks.
    virtual void OdswiezNastawy(bool blokada);
    // The warning about a setting moved to its limit, shown once the current
    // change has finished.
    virtual void OdlozOstrzezenie(int idNastawy);
    // Marks the corrections that are not at their defaults. Nothing carries
    // that mark in this program, so it does nothing.
    virtual void OznaczNiedomyslneKorekty() {}
    // Shows the gas-level window, or closes it when it is open.
    virtual void PrzelaczOknoPoziomuGazu();
    // A settings upload did not complete (the link went or was reset).
    virtual void WgrywanieNiedokonczone();

    // The language's units in the controller object's values, and the live
    // values' names and hints; run when the language changed.
    void ZastosujJezyk();

    // --- The setting controls ---
    // Makes the 75 setting controls in their panels (the main window's start-up).
    void UtworzKontrolkiNastaw();
    // The setting controls in the order made; other pages read them here.
    const std::vector<TKontrolkaNastaw*>& KontrolkiNastaw() const { return KontrolkiNastaw_; }
    // A page put in place of `poprzednia` takes its controls over.
    void PrzejmijKontrolki(TStronaNastaw& poprzednia);
    TKontrolkaNastaw* UtworzKontrolkeNastawy(int idNastawy, int rodzaj, QWidget* rodzic, int grupa);
    void ObsluzZdarzenieNastawy(const TZdarzenieNastawa& zdarzenie);
    void ZmienAlgorytm(int wartosc);
    QString PokazPodpowiedzNastawy(int idNastawy);
    // The hint box shows the description of the setting it showed last again,
    // in the loaded language; nothing while it has shown none.
    virtual void PonowPodpowiedzNastawy();
    void ZmianaAktywnejKontrolki();
    void PokazPomocNastawy(TKontrolkaNastaw* kontrolka);
    void PokazOknoAdaptacji();
    void PoZamknieciuOknaPoziomuGazu();
    void tmrDefocusTimer();
    // Program menu: save (Ctrl+S) and open (Ctrl+O) a settings file.
    void menuZapiszUstawieniaClick();
    void menuOdczytajUstawieniaClick();
    // Settings and firmware uploads take no setting changes and no file commands.
    bool CzyWgrywanie() const;
    // The panel that holds the controls of `panel`.
    QWidget* Panel(TPanelNastaw panel) const;
    // The first control of a setting, if any.
    TKontrolkaNastaw* PierwszaKontrolka(int idNastawy) const;
    // The widest item the settings grid's lists show now, and the widest caption
    // of its controls, each in its own font.
    QString NajszerszaOpcjaStrony() const;
    QString NajszerszaNazwaStrony() const;

    int AktywnaNastawa = -1;
    int NastawaPodpowiedzi = -1; // the setting the hint box describes
    QString NazwaAktywnejKontrolki;
    QString NazwaPoprzedniejKontrolki;
    int IdOstrzezenia = 0;

    // Settings page.
    QWidget* grdpnlNatawyGlowny = nullptr;
    QWidget* grdpnlUstawieniaAuta = nullptr;
    QPlainTextEdit* rchEdtHint = nullptr;
    // Vehicle page and administration window: their setting panels.
    QWidget* GridPanel2 = nullptr;
    QWidget* grdpnlAdministracja = nullptr;

    // Gas-level window: the five level shapes and the level text.
    std::array<QFrame*, 5> LED{};
    QLabel* pnlPoziomGazu = nullptr;
    // Injection-type window: the detected type.
    QLabel* pnlWykrytyTypWtrysku = nullptr;
    // Emergency-starts window: the counter.
    QLineEdit* edtLicznikAwaryjnych = nullptr;
    // Upload progress window.
    QProgressBar* pbarWgrywanie = nullptr;

    // The detail window of a setting, as its "..." button opens it.
    void OtworzOknoNastawy(int idNastawy);

private:
    std::vector<TKontrolkaNastaw*> KontrolkiNastaw_;
    void ZbudujStroneNastaw();
    void WypelnijListe(TKontrolkaNastaw* k, int wariant, int minimum, int maksimum);
    // What each control's list was last filled for (variant, limits, language).
    struct TKluczListy {
        int Wariant = -1, Minimum = -1, Maksimum = -1;
        const void* Jezyk = nullptr;
        int IdJezyka = -1;
    };
    std::vector<TKluczListy> KluczeList_;
    int IdJezyka_ = -1;
    QString NajszerszaOpcja_; // of the settings page's lists, as last filled
    const void* Jezyk_ = nullptr;
};
