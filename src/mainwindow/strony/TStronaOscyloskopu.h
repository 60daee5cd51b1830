#pragma once
// The oscilloscope page with both oscilloscopes (the main one and the one on
// the calibration page), its tool bar and menu items, the trace styles with
// the legend cells of the live-value controls and the trace settings window,
// and the problem report window.
//
// The separate oscilloscope window, saving a picture, the CSV export and the
// report are built and wired but their buttons stay hidden.
#include "PrzebiegiOscyloskopu.h"
#include "TStrona.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QAction;
class QDateTime;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QToolButton;
class TKontrolkaPB;
class TScope;

enum class TOscyloskop { Glowny, Kalibracji };

class TStronaOscyloskopu : public TStrona {
public:
    explicit TStronaOscyloskopu(const TKontekstStrony& kontekst);
    ~TStronaOscyloskopu() override;

    // Makes both oscilloscopes (main, then calibration) with the page's tool
    // bar and menu items; the window calls it once its map chart exists.
    void UtworzOscyloskopy();
    TScope* Oscyloskop(TOscyloskop ktory) const;

    // Appends one live frame; `rysuj` renders it.
    virtual void DodajRamke(TOscyloskop ktory, std::span<const std::uint8_t> ramka, bool rysuj);
    // Forgets the recorded frames.
    virtual void Wyczysc(TOscyloskop ktory);
    // Removes every channel.
    virtual void UsunWykresy(TOscyloskop ktory);
    // Renders.
    virtual void Odswiez(TOscyloskop ktory);
    // The main oscilloscope shows a loaded recording of frames of the given size
    // and sample period (ms).
    virtual void WczytajDane(int rozmiarRamki, int okresProbki, std::span<const std::uint8_t> dane);
    // The main oscilloscope's pause.
    virtual bool Wstrzymany() const;
    virtual void UstawWstrzymanie(bool wstrzymany);
    virtual void UstawPrzyciskPauzy(bool wstrzymany);
    // Channels of the main oscilloscope for the connected controller; the
    // recording restarts unless it is kept.
    virtual void UstawKanalyOscyloskopu(int rodzaj, bool zachowajNagranie);
    virtual void UstawKanalyOscyloskopuKalibracji();

    // One channel of an oscilloscope, its name, unit, scale and style from the
    // live parameter and (main oscilloscope) the options.
    void DodajKanalOscyloskopu(TScope* scope, int id, int pozycja, int kodowanie);
    // The arrangement ("25": 0 manual, 1 automatic, 2 one line) and the zero
    // line ("26": 1 on, 0 off) read at start; other values change nothing.
    void ZastosujOpcje(int uklad, int liniaZerowa);
    // Unit texts and channel names of both oscilloscopes in the loaded language.
    void TlumaczOscyloskopy();
    // A key of the main window while this page is shown.
    void KlawiszWcisniety(int klawisz, Qt::KeyboardModifiers modyfikatory);
    // The legend cells of these controls become trace legends.
    void PodlaczLegendy();

    // --- Tool bar and menu ---
    void spdbtnScopePauseClick();
    void spdbtnScopeKasujPrzebiegiClick();
    void spdbtnScopeWszystkieLiniaClick();
    void spdbtnScopeAutoRozmieszenieClick();
    void spdbtnScopeReczneRozmieszczenieClick();
    void spdbtnScopeMiejsceZeroweClick();
    void spdbtnScopeZoomOutClick();
    void spdbtnScopeZoomInClick();
    void spdbtnScopeZapiszClick();
    void spdbtnScopeOdczytajClick();

    // --- Traces ---
    void RysujPasekKoloruPB(TKontrolkaPB* kontrolka);
    void PokazUstawieniaPrzebiegu(int id);
    void UkryjPrzebiegPB(TKontrolkaPB* kontrolka);
    void ZmienUstawieniePrzebiegu(int rodzaj, int wartosc);
    void PrzywrocDomyslnyPrzebieg();
    void ZapiszUstawieniaPrzebiegow();
    int IdPrzebieguUstawien = 0;

    // --- Hidden features ---
    void Oscyloskopwnowymoknie1Click();
    void PrzywrocOscyloskopDoZakladki();
    void spdbtnScopeObrazClick();
    void spdbtnScopeExportCSVClick();
    void spdbtnWyslijZgloszenieClick();
    // The report's file name: make_model_YYYYMMDD_HHMMSS.dScope.
    static QString NazwaPlikuZgloszenia(const QString& marka, const QString& model, const QDateTime& czas);

    // Save dialogs of the hidden features (filter, proposed path, the extension
    // a name typed without one is given, or none); an empty answer cancels.
    // Tests answer them.
    std::function<QString(const QString& filtr, const QString& propozycja, const QString& rozszerzenie)>
        WybierzPlikZapisu;
    // Whether the computer is online, for the report.
    std::function<bool()> CzyPolaczenie;
    // The sender texts of the report (options "30".."32").
    QString ImieNazwisko, Email, Telefon;
    void edtImieNazwiskoChange();
    void edtEmailChange();
    void edtTelefonChange();

    TScope *ScopeMain = nullptr, *ScopeKalibracja = nullptr;
    QWidget* pnlScopePrzyciski = nullptr;
    QToolButton *spdbtnScopePause = nullptr, *spdbtnScopeKasujPrzebiegi = nullptr,
                *spdbtnScopeWszystkieLinia = nullptr, *spdbtnScopeAutoRozmieszenie = nullptr,
                *spdbtnScopeReczneRozmieszczenie = nullptr, *spdbtnScopeMiejsceZerowe = nullptr,
                *spdbtnScopeZoomOut = nullptr, *spdbtnScopeZoomIn = nullptr, *spdbtnScopeZapisz = nullptr,
                *spdbtnScopeOdczytaj = nullptr;
    // Never shown.
    QToolButton *spdbtnScopeObraz = nullptr, *spdbtnScopeUstawienia = nullptr,
                *spdbtnScopeExportCSV = nullptr, *spdbtnScopeNoweOkno = nullptr,
                *spdbtnWyslijZgloszenie = nullptr;
    QAction *menuZapiszOscyloskop = nullptr, *menuOdczytajOscyloskop = nullptr,
            *Oscyloskopwnowymoknie1 = nullptr;

    // Problem report window.
    QLineEdit *edtEmail, *edtImieNazwisko, *edtTelefon, *edtZalacznik1;
    QToolButton* spdbtnZalacznik;
    QPlainTextEdit* memOpis;

private:
    // A picture or CSV file that could not be written whole: the user is told,
    // and any older file of the name is left as it was.
    void BladZapisu(const QString& plik);
    class TFiltrLegend;
    bool DaneBiezace() const;
    bool ZajetyTrybem() const;
    void OdswiezLegende(int id);
    TKontrolkaPB* KontrolkaLegendy(int id) const;
    std::unique_ptr<TFiltrLegend> FiltrLegend_;
    // What this page wired outside its own components, undone when it goes
    // (tests put other pages in its place while the window lives on).
    std::vector<QPointer<QAction>> Akcje_;
    QPointer<QWidget> OknoOscyloskopu_, OknoUstawien_;
    bool WlasneZamkniecieOkna_ = false;
};
