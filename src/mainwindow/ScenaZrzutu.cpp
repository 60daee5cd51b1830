#include "ScenaZrzutu.h"

#include "TFrmGui.h"
#include "TScope.h"
#include "TSterownik.h"
#include "TStronaOscyloskopu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

namespace {

// A component by its name, or by a path of names ("TKontrolaPB_5/pbxLegenda"),
// among the main window's descendants (its secondary windows included).
QObject* Komponent(TFrmGui& okno, const QString& sciezka) {
    QObject* o = &okno;
    for (const QString& nazwa : sciezka.split(u'/', Qt::SkipEmptyParts)) {
        o = o->findChild<QObject*>(nazwa);
        if (!o) return nullptr;
    }
    return o == &okno ? nullptr : o;
}

// "NAME:X:Y": the widget and a point at X and Y percent of its size.
QWidget* Miejsce(TFrmGui& okno, const QString& argument, QPoint& punkt) {
    auto* w = qobject_cast<QWidget*>(Komponent(okno, argument.section(u':', 0, 0)));
    if (w)
        punkt = QPoint(w->width() * argument.section(u':', 1, 1).toInt() / 100,
                       w->height() * argument.section(u':', 2, 2).toInt() / 100);
    return w;
}

void Mysz(QWidget* w, QEvent::Type typ, QPoint punkt, Qt::MouseButton przycisk) {
    const Qt::MouseButtons wcisniete =
        typ == QEvent::MouseButtonPress ? Qt::MouseButtons(przycisk) : Qt::NoButton;
    QMouseEvent e(typ, punkt, w->mapToGlobal(punkt), przycisk, wcisniete, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Shows a component as its user would open it: a button is clicked, a menu
// item triggered, a window shown and raised.
void PokazKomponent(TFrmGui& okno, const QString& nazwa) {
    QObject* o = Komponent(okno, nazwa);
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->click();
    } else if (auto* a = qobject_cast<QAction*>(o)) {
        a->trigger();
    } else if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) {
        w->show();
        w->raise();
    }
}

namespace {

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
    } else if (nazwa == u"nagranie") {
        // The main oscilloscope's recording as a recording file, without a dialog.
        if (TScope* s = okno.Strony.Oscyloskopu->ScopeMain) {
            const std::vector<std::uint8_t> ramki = s->KopiaNagrania();
            okno.Sterownik->UstawNagranie(ramki);
            okno.Sterownik->ZapiszPlikUstawien(1, argument);
        }
    } else if (nazwa == u"pokaz") {
        PokazKomponent(okno, argument);
    } else if (nazwa == u"klawisz") {
        const QString cel = argument.section(u':', 0, 0);
        QWidget* w = cel.isEmpty() ? &okno : qobject_cast<QWidget*>(Komponent(okno, cel));
        const QKeySequence k = QKeySequence::fromString(argument.section(u':', 1));
        if (w && !k.isEmpty()) {
            w->setFocus();
            QKeyEvent wcisniety(QEvent::KeyPress, k[0].key(), k[0].keyboardModifiers());
            QApplication::sendEvent(w, &wcisniety);
            QKeyEvent puszczony(QEvent::KeyRelease, k[0].key(), k[0].keyboardModifiers());
            QApplication::sendEvent(w, &puszczony);
        }
    } else if (nazwa == u"mysz" || nazwa == u"wcisnij" || nazwa == u"pusc") {
        QPoint punkt;
        if (QWidget* w = Miejsce(okno, argument, punkt)) {
            const Qt::MouseButton przycisk =
                argument.section(u':', 3, 3) == u"prawy" ? Qt::RightButton : Qt::LeftButton;
            Mysz(w,
                 nazwa == u"mysz"      ? QEvent::MouseMove
                 : nazwa == u"wcisnij" ? QEvent::MouseButtonPress
                                       : QEvent::MouseButtonRelease,
                 punkt, nazwa == u"mysz" ? Qt::NoButton : przycisk);
        }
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
