// Program entry: single instance, splash window, main window, message loop.
#include "JednaInstancja.h"
#include "OknaPomocnicze.h"
#include "TFrmGui.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramu.h"
#include "TOpcjeProgramuRejestr.h"
#include "TWykres3D.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <exception>

namespace {

// The map chart's view for a screenshot, as a user reaches it with the chart's
// own buttons: "view[,button...]", where a button is the index of an on-chart
// button (pressed at its middle), "d" the detail mode (as Ctrl+1, 1 turns it on;
// the keys themselves need a window holding the keyboard focus), "p" the
// live-cell highlight (a double click on the correction grid) and "o<m>" the
// OBD bank mode m, which otherwise follows the controller's OBD state.
void UstawWidokWykresu(TWykres3D& w, const QString& opis) {
    const QStringList czesci = opis.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (czesci.isEmpty()) return;
    w.UstawWidok(czesci.front().toInt());
    for (const QString& c : czesci.mid(1)) {
        if (c == QStringLiteral("d")) {
            w.PokazSzczegoly = true;
            w.PrzeliczUklad();
            w.Rysuj();
        } else if (c == QStringLiteral("p")) {
            w.grdKorektyDblClick();
        } else if (c.startsWith(QLatin1Char('o'))) {
            w.UstawLiczbeBankowObd(c.mid(1).toInt());
            w.PrzeliczUklad();
            w.Rysuj();
        } else {
            const int i = c.toInt();
            if (i < 0 || i >= wykres3d::LiczbaPrzyciskow) continue;
            const wykres3d::przycisk& b = w.Przyciski[static_cast<std::size_t>(i)];
            if (b.Lewy < 0) continue;
            w.MouseDown(Qt::LeftButton, Qt::NoModifier, (b.Lewy + b.Prawy) / 2, (b.Gora + b.Dol) / 2);
            w.MouseUp(Qt::LeftButton, Qt::NoModifier, (b.Lewy + b.Prawy) / 2, (b.Gora + b.Dol) / 2);
        }
    }
}

// A message of the start, before any window exists, in the remembered
// language. With DORNALT_KOMUNIKATY=stderr it goes to the error stream instead
// of a box, so the single-instance tests need no display.
void KomunikatStartu(int numer, const QString& dopisek = {}) {
    TModulJezyka jezyk;
    jezyk.WczytajJezyk(2);
    {
        TOpcjeProgramuRejestr opcje;
        if (opcje.OtworzKlucz(KluczOpcjiProgramu) && opcje.CzyIstnieje(QStringLiteral("0")))
            jezyk.WczytajJezyk(opcje.CzytajInt(QStringLiteral("0"), 2));
    }
    QString tekst = jezyk.Komunikat(numer);
    if (!dopisek.isEmpty()) tekst += QStringLiteral("\n") + dopisek;
    if (qEnvironmentVariable("DORNALT_KOMUNIKATY") == QStringLiteral("stderr")) {
        std::fprintf(stderr, "%s\n", tekst.toUtf8().constData());
        return;
    }
    QMessageBox::warning(nullptr, QStringLiteral("DORNALT System"), tekst);
}

void PokazWyjatek(const QString& tekst) {
    if (qEnvironmentVariable("DORNALT_KOMUNIKATY") == QStringLiteral("stderr")) {
        std::fprintf(stderr, "%s\n", tekst.toUtf8().constData());
        return;
    }
    QMessageBox::critical(nullptr, QStringLiteral("DORNALT System"), tekst);
}

} // namespace

int main(int argc, char** argv) {
    QApplication aplikacja(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dornalt-system"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));

    // One instance only, decided before any window exists. The lock lives until
    // the process ends; a crashed holder's lock is taken over.
    TJednaInstancja instancja;
    switch (instancja.Zajmij()) {
    case TWynikBlokady::Zajeta:
        break;
    case TWynikBlokady::InnaInstancja:
        KomunikatStartu(52);
        return 0;
    case TWynikBlokady::BrakFolderu:
        KomunikatStartu(53, instancja.Sciezka());
        return 1;
    }

    try {
        TFrmSplashDornAlt splash;
        splash.show();
        splash.repaint();
        QApplication::processEvents();

        TParametryStartu start;
        start.Argumenty = QApplication::arguments().mid(1);
        TFrmGui okno(start);

        QThread::msleep(300);
        splash.hide();
        splash.close();
        QApplication::processEvents();

        // Looking at the window: DORNALT_GEOMETRIA="x,y,w,h" places it and
        // DORNALT_ZRZUT=<png> saves the screen after DORNALT_ZRZUT_PO seconds and ends;
        // DORNALT_ZRZUT_STRONA names the page to show first (its component name, as
        // "tbsMapa"), chosen as its side button would; DORNALT_ZRZUT_WYKRES then
        // sets the map chart's view (UstawWidokWykresu).
        const QStringList g = qEnvironmentVariable("DORNALT_GEOMETRIA").split(QLatin1Char(','));
        if (g.size() == 4) okno.setGeometry(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
        okno.show();
        const QString zrzut = qEnvironmentVariable("DORNALT_ZRZUT");
        if (!zrzut.isEmpty()) {
            const int po = std::max(1, qEnvironmentVariableIntValue("DORNALT_ZRZUT_PO"));
            const QString strona = qEnvironmentVariable("DORNALT_ZRZUT_STRONA");
            const QString wykres = qEnvironmentVariable("DORNALT_ZRZUT_WYKRES");
            if (!strona.isEmpty())
                QTimer::singleShot(std::max(0, po * 1000 - 1000), &okno, [&okno, strona, wykres] {
                    if (auto* w = okno.findChild<QWidget*>(strona)) okno.PokazStrone(okno.IndeksStrony(w));
                    if (auto* w = okno.findChild<TWykres3D*>(); w && !wykres.isEmpty())
                        UstawWidokWykresu(*w, wykres);
                });
            QTimer::singleShot(po * 1000, &okno, [&okno, zrzut] {
                if (QScreen* ekran = okno.screen()) ekran->grabWindow(0).save(zrzut);
                QApplication::exit(0);
            });
        }
        QApplication::exec();
    } catch (const std::exception& e) {
        PokazWyjatek(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        PokazWyjatek(QString());
    }
    return 0;
}
