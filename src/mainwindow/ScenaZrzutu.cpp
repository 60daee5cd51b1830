#include "ScenaZrzutu.h"

#include "TFrmGui.h"
#include "TSterownik.h"
#include "TWykres3D.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

// The map chart's view as a user reaches it with the chart's own buttons:
// "view[,button...]", a button being the index of an on-chart button (pressed
// at its middle), "d" the detail mode (as Ctrl+1, 1 turns it on; the keys
// themselves need a window holding the keyboard focus) and "p" the live-cell
// highlight (a double click on the correction grid).
void UstawWidokWykresu(TWykres3D& w, const QString& opis) {
    const QStringList czesci = opis.split(u',', Qt::SkipEmptyParts);
    if (czesci.isEmpty()) return;
    w.UstawWidok(czesci.front().toInt());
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
    } else if (nazwa == u"wykres") {
        okno.PokazStrone(okno.IndeksStrony(okno.tbsMapa));
        if (okno.Wykres3D) UstawWidokWykresu(*okno.Wykres3D, argument);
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
