#include "ScenaZrzutu.h"

#include "TFrmGui.h"
#include "TSterownik.h"
#include "TWykres3D.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabBar>
#include <QTimer>

namespace {

// A component of the window or, as "WINDOW/NAME", of one of its secondary windows.
template <typename T> T* Komponent(TFrmGui& okno, const QString& sciezka) {
    QWidget* w = &okno;
    QString nazwa = sciezka;
    if (sciezka.contains(u'/')) {
        w = okno.findChild<QWidget*>(sciezka.section(u'/', 0, 0));
        nazwa = sciezka.section(u'/', 1);
    }
    return w ? w->findChild<T*>(nazwa) : nullptr;
}

void Pokaz(TFrmGui& okno, const QString& nazwa) {
    if (auto* w = okno.findChild<QWidget*>(nazwa)) {
        const int i = okno.IndeksStrony(w);
        if (i >= 0 && i <= 4)
            okno.PokazStrone(i);
        else if (i >= 0)
            okno.UstawStrone(i);
        else if (w->isWindow())
            w->show();
    } else if (auto* a = okno.findChild<QAction*>(nazwa)) {
        a->trigger();
    }
}

// The map page in one of the chart's views, reached as a user would: its
// sub-tab, then the chart's own buttons. "view[,button...]": a button is the
// index of an on-chart button (pressed at its middle), "d" the detail mode (as
// Ctrl+1, 1 turns it on; the keys themselves need a window holding the
// keyboard focus) and "p" the live-cell highlight (a double click on the
// correction grid).
void WidokWykresu(TFrmGui& okno, const QString& opis) {
    const QStringList czesci = opis.split(u',', Qt::SkipEmptyParts);
    if (czesci.isEmpty() || !okno.Wykres3D) return;
    Pokaz(okno, QStringLiteral("tbsMapa"));
    TWykres3D& w = *okno.Wykres3D;
    const int widok = czesci.front().toInt();
    if (auto* zakladki = okno.findChild<QTabBar*>(QStringLiteral("pgctrlMapyZakladki")))
        zakladki->setCurrentIndex(widok);
    if (w.Widok != widok) w.UstawWidok(widok);
    for (const QString& c : czesci.mid(1)) {
        if (c == u"d") {
            w.PokazSzczegoly = true;
            w.PrzeliczUklad();
            w.Rysuj();
        } else if (c == u"p") {
            w.grdKorektyDblClick();
        } else {
            const int i = c.toInt();
            if (i < 0 || i >= wykres3d::LiczbaPrzyciskow) continue;
            const wykres3d::przycisk& b = w.Przyciski[static_cast<std::size_t>(i)];
            if (b.Lewy < 0) continue;
            const int x = (b.Lewy + b.Prawy) / 2, y = (b.Gora + b.Dol) / 2;
            w.MouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
            w.MouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        }
    }
}

void Krok(TFrmGui& okno, const QString& nazwa, const QString& argument) {
    if (nazwa == u"F1") {
        QApplication::postEvent(&okno, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
        QApplication::postEvent(&okno, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
    } else if (nazwa == u"rozlacz") {
        if (okno.TagPolaczRozlacz == 21) okno.menuPolaczRozlaczClick();
    } else if (nazwa == u"menu") {
        okno.menuBar()->setActiveAction(okno.menuPolaczenie->menuAction());
    } else if (nazwa == u"okna") {
        okno.btnHistoriaKomunikatowClick();
        okno.menuJakoscTransmisjiClick();
        // Grabbed once both have been laid out and painted.
        QTimer::singleShot(700, &okno, [&okno, argument] {
            okno.FrmPGKomunikaty->grab().save(QDir(argument).filePath(QStringLiteral("history.png")));
            okno.FrmJakoscTransmisji->grab().save(QDir(argument).filePath(QStringLiteral("quality.png")));
        });
    } else if (nazwa == u"zapisz") {
        okno.Sterownik->ZapiszPlikUstawien(0, argument);
    } else if (nazwa == u"pokaz") {
        Pokaz(okno, argument);
    } else if (nazwa == u"klik") {
        if (auto* b = Komponent<QAbstractButton>(okno, argument)) b->click();
    } else if (nazwa == u"zaznacz") {
        if (auto* b = Komponent<QAbstractButton>(okno, argument)) b->setChecked(true);
    } else if (nazwa == u"wykres") {
        WidokWykresu(okno, argument);
    } else if (nazwa == u"tak") {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (QAbstractButton* b = m->button(QMessageBox::Yes)) b->click();
    }
}

} // namespace

void UruchomSceneZrzutu(TFrmGui& okno, const QString& scena) {
    for (const QString& krok : scena.split(u';', Qt::SkipEmptyParts)) {
        const QString czynnosc = krok.section(u'@', 0, 0);
        const double sekundy = krok.section(u'@', 1, 1).toDouble();
        const QString nazwa = czynnosc.section(u'=', 0, 0);
        const QString argument = czynnosc.section(u'=', 1);
        QTimer::singleShot(static_cast<int>(sekundy * 1000), &okno,
                           [&okno, nazwa, argument] { Krok(okno, nazwa, argument); });
    }
}
