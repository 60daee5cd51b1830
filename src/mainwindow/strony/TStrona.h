#pragma once
// One area of the main window whose contents come with their own page: it owns
// the components the controller's events write there and offers, under their
// own names, the operations the dispatcher and the main window call. It sees
// the window only through its context. A few of the operations are virtual, so a
// test can put in a page that fails where it chooses.
#include "TKontekstStrony.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

// The context's parts are the page's own names: Sterownik, Jezyk, Opcje,
// Pytajacy, Okno, Czesci, StanOkna and Strony.
class TStrona : protected TKontekstStrony {
public:
    explicit TStrona(const TKontekstStrony& kontekst) : TKontekstStrony(kontekst) {}
    // Deletes the components it made that still exist (a window that owned some
    // may have gone first).
    virtual ~TStrona();
    TStrona(const TStrona&) = delete;
    TStrona& operator=(const TStrona&) = delete;

protected:
    // A component of this page, named as the window's design names it.
    template <typename T> T* Utworz(QWidget* rodzic, const char* nazwa) {
        auto* w = new T(rodzic);
        w->setObjectName(QLatin1String(nazwa));
        Komponenty_.emplace_back(w);
        return w;
    }
    // A hidden holder on `strona` for the components whose page lays them out
    // later: they exist and keep their state, but nothing shows them yet.
    QWidget* Schowek(QWidget* strona);

    // The whole context, for the handlers of components that outlive the page:
    // they reach the page in place through it, never the page that made them.
    const TKontekstStrony& Kontekst() const { return *this; }

private:
    std::vector<QPointer<QWidget>> Komponenty_;
};
