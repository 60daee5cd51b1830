#pragma once
// One area of the main window whose contents come with their own page: it owns
// the components the controller's events write there and offers, under their
// own names, the operations the dispatcher and the main window call. A few of
// them are virtual, so a test can put in a page that fails where it chooses.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class TFrmGui;

class TStrona {
public:
    explicit TStrona(TFrmGui& okno) : Okno(okno) {}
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

    TFrmGui& Okno;

private:
    std::vector<QPointer<QWidget>> Komponenty_;
};
