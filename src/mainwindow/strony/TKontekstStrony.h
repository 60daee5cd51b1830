#pragma once
// What a page of the main window works with: the controller object, the
// language module, the program options, the asker of message boxes, the
// window's narrow interface, its components and state, and the other pages.
class TSterownik;
class TModulJezyka;
class TOpcjeProgramuRejestr;
class TPytajacy;
class TOknoStron;
struct TCzesciOkna;
struct TStanOkna;
struct TStrony;

struct TKontekstStrony {
    TSterownik& Sterownik;
    TModulJezyka& Jezyk;
    TOpcjeProgramuRejestr& Opcje;
    TPytajacy& Pytajacy;
    TOknoStron& Okno;
    TCzesciOkna& Czesci;
    TStanOkna& StanOkna;
    TStrony& Strony;
};
