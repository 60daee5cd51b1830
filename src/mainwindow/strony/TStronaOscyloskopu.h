#pragma once
// The oscilloscope page with both oscilloscopes (the main one and the one on
// the calibration page), and the problem report window.
#include "TStrona.h"

#include <cstdint>
#include <span>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

enum class TOscyloskop { Glowny, Kalibracji };

class TStronaOscyloskopu : public TStrona {
public:
    explicit TStronaOscyloskopu(TFrmGui& okno);

    // Appends one live frame; `rysuj` renders it.
    virtual void DodajRamke(TOscyloskop ktory, std::span<const std::uint8_t> ramka, bool rysuj) {
        (void)ktory;
        (void)ramka;
        (void)rysuj;
    }
    // Forgets the recorded frames.
    virtual void Wyczysc(TOscyloskop ktory) { (void)ktory; }
    // Removes every channel.
    virtual void UsunWykresy(TOscyloskop ktory) { (void)ktory; }
    // Renders.
    virtual void Odswiez(TOscyloskop ktory) { (void)ktory; }
    // The main oscilloscope shows a loaded recording of frames of the given size
    // and sample period (ms).
    virtual void WczytajDane(int rozmiarRamki, int okresProbki, std::span<const std::uint8_t> dane) {
        (void)rozmiarRamki;
        (void)okresProbki;
        (void)dane;
    }
    // The main oscilloscope's pause.
    virtual bool Wstrzymany() const { return false; }
    virtual void UstawWstrzymanie(bool wstrzymany) { (void)wstrzymany; }
    virtual void UstawPrzyciskPauzy(bool wstrzymany) { (void)wstrzymany; }
    // Channels of the main oscilloscope for the connected controller; the
    // recording restarts unless it is kept.
    virtual void UstawKanalyOscyloskopu(int rodzaj, bool zachowajNagranie) {
        (void)rodzaj;
        (void)zachowajNagranie;
    }
    virtual void UstawKanalyOscyloskopuKalibracji() {}

    // Problem report window.
    QLineEdit *edtEmail, *edtImieNazwisko, *edtTelefon, *edtZalacznik1;
    QToolButton* spdbtnZalacznik;
    QPlainTextEdit* memOpis;
};
