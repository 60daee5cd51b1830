#pragma once
// What a page asks of the main window: showing pages, lighting their buttons,
// relaying out, the notices of the info line and the connection check. The
// window implements it; a page never sees the window itself.
class QLabel;
class QString;
class QWidget;

class TOknoStron {
public:
    // The window itself, as the owner of message boxes, dialogs and the
    // windows a page opens, and to centre them over.
    virtual QWidget* OknoGlowne() = 0;

    // --- Navigation ---
    // Switches to a page by its number and shows its contents.
    virtual void PokazStrone(int strona) = 0;
    // Switches to a page by its number only.
    virtual void UstawStrone(int strona) = 0;
    virtual int IndeksStrony(QWidget* strona) const = 0;
    virtual QWidget* AktywnaStrona() const = 0;
    virtual void ZgasEtykiete(QLabel* etykieta) = 0;
    virtual void PodswietlEtykiete(QLabel* etykieta) = 0;
    virtual void PodswietlEtykieteStrony() = 0;
    // The emergency-start window, over the main window.
    virtual void PokazStartyAwaryjne() = 0;

    // --- Layout ---
    virtual void ZadajPrzeliczenieUkladu() = 0;
    virtual void UstawRozmiaryNastaw() = 0;
    virtual void DopasujCzcionkeNastaw() = 0;
    // A panel's gradient (0x00BBGGRR colours) and its text colour.
    virtual void UstawKolorPanelu(QWidget* panel, unsigned kolor, unsigned kolorNapisu, unsigned kolorKoncowy,
                                  bool pionowo = false) = 0;

    // --- Notices and the status panels ---
    // Whether live data flows; when not, says so over `wlasciciel` (the main
    // window when null).
    virtual bool SprawdzPolaczenie(QWidget* wlasciciel = nullptr) = 0;
    // The info line and the message history.
    virtual void DodajKomunikat(const QString& tekst) = 0;
    virtual void RysujCentralke(int poziom, int dioda) = 0;
    virtual void UstawStanStacyjki(int stan) = 0;
    virtual void UstawTrybPracy(int tryb) = 0;

protected:
    TOknoStron() = default;
    ~TOknoStron() = default;
    TOknoStron(const TOknoStron&) = default;
    TOknoStron& operator=(const TOknoStron&) = default;
};
