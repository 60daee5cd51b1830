// Program entry: single instance, splash window, main window, message loop.
#include "JednaInstancja.h"
#include "OknaPomocnicze.h"
#include "ProcessStart.h"
#include "ScenaZrzutu.h"
#include "StaleOkna.h"
#include "SygnalyZakonczenia.h"
#include "TFrmGui.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramu.h"
#include "TOpcjeProgramuRejestr.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <exception>

namespace {

// A message of the start, before any window exists, in the remembered
// language. With DORNALT_KOMUNIKATY=stderr it goes to the error stream instead
// of a box, so the single-instance tests need no display.
void KomunikatStartu(int numer, const QString& dopisek = {}) {
    TModulJezyka jezyk;
    jezyk.WczytajJezyk(2);
    {
        TOpcjeProgramuRejestr opcje;
        if (opcje.OtworzKlucz(KluczOpcjiProgramu) && opcje.CzyIstnieje(QLatin1String(OpcjaProgramu::Jezyk)))
            jezyk.WczytajJezyk(opcje.CzytajInt(QLatin1String(OpcjaProgramu::Jezyk), 2));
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
    platform::prepareProcessForWrites();
    QApplication aplikacja(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dornalt-system"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));

    // One instance only, decided before any window exists. The lock lives until
    // the process ends; a crashed holder's lock is taken over. Its places are
    // the user's under "/". In the program built for the tests and the
    // screenshot script (dornalt-system-testowy, never installed),
    // DORNALT_KORZEN_BLOKADY names another root for them, so that such programs
    // run side by side; the user's program has no way round the lock.
    QString korzenBlokady = QStringLiteral("/");
#ifdef DORNALT_KORZEN_BLOKADY_ZE_ZMIENNEJ
    if (const QString korzen = qEnvironmentVariable("DORNALT_KORZEN_BLOKADY"); !korzen.isEmpty())
        korzenBlokady = korzen;
#endif
    TJednaInstancja instancja(korzenBlokady);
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

    // A signal that ends the session runs the quit path without its questions,
    // in the event loop, and the program ends as after any close. One that comes
    // before the window exists is kept until the event loop runs.
    QPointer<TFrmGui> oknoGlowne;
    bool koniecZadany = false;
    const auto zakoncz = [&oknoGlowne] {
        if (oknoGlowne) oknoGlowne->ZakonczBezPytan();
        // Also out of a question box's own loop, should one be open.
        QApplication::exit(0);
    };
    TSygnalyZakonczenia sygnaly([&](int) {
        koniecZadany = true;
        if (oknoGlowne) zakoncz();
    });

    try {
        TFrmSplashDornAlt splash;
        splash.show();
        splash.repaint();
        QApplication::processEvents();

        TParametryStartu start;
        start.Argumenty = QApplication::arguments().mid(1);
        TFrmGui okno(start);
        oknoGlowne = &okno;

        QThread::msleep(300);
        splash.hide();
        splash.close();
        QApplication::processEvents();

        // Looking at the window: DORNALT_GEOMETRIA="x,y,w,h" places it;
        // DORNALT_ZRZUT_STRONA names the page to show first (its component name, as
        // "tbsMapa"), chosen as its side button would; DORNALT_SCENA plays steps on
        // it (ScenaZrzutu.h); DORNALT_ZRZUT=<png> saves the screen after
        // DORNALT_ZRZUT_PO seconds and ends.
        const QStringList g = qEnvironmentVariable("DORNALT_GEOMETRIA").split(QLatin1Char(','));
        if (g.size() == 4) okno.setGeometry(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
        okno.show();
        UruchomSceneZrzutu(okno, qEnvironmentVariable("DORNALT_SCENA"));
        // DORNALT_KONIEC_PO_STARCIE=1 ends the program as soon as its shown window
        // has handled what the start queued, so start-up timings can measure the
        // whole command; given DORNALT_START_NS (the wall clock in nanoseconds when
        // the command began), the time to that usable window goes to the error stream.
        if (qEnvironmentVariableIntValue("DORNALT_KONIEC_PO_STARCIE") == 1)
            QTimer::singleShot(0, &okno, [] {
                bool ok = false;
                const qint64 poczatek = qEnvironmentVariable("DORNALT_START_NS").toLongLong(&ok);
                if (ok) {
                    timespec teraz{};
                    clock_gettime(CLOCK_REALTIME, &teraz);
                    const qint64 ns = qint64(teraz.tv_sec) * 1000000000 + teraz.tv_nsec - poczatek;
                    std::fprintf(stderr, "usable window after %.1f ms\n", double(ns) / 1e6);
                }
                QApplication::exit(0);
            });
        const QString zrzut = qEnvironmentVariable("DORNALT_ZRZUT");
        if (!zrzut.isEmpty()) {
            const int po = std::max(1, qEnvironmentVariableIntValue("DORNALT_ZRZUT_PO"));
            const QString strona = qEnvironmentVariable("DORNALT_ZRZUT_STRONA");
            if (!strona.isEmpty())
                QTimer::singleShot(std::max(0, po * 1000 - 1000), &okno, [&okno, strona] {
                    if (auto* w = okno.findChild<QWidget*>(strona)) okno.PokazStrone(okno.IndeksStrony(w));
                });
            // DORNALT_ZRZUT_OKNO names a window (or a button or menu item that opens
            // one) to show half a second before the shot.
            const QString oknoZrzutu = qEnvironmentVariable("DORNALT_ZRZUT_OKNO");
            if (!oknoZrzutu.isEmpty())
                QTimer::singleShot(std::max(0, po * 1000 - 500), &okno,
                                   [&okno, oknoZrzutu] { PokazKomponent(okno, oknoZrzutu); });
            QTimer::singleShot(po * 1000, &okno, [&okno, zrzut] {
                if (QScreen* ekran = okno.screen()) ekran->grabWindow(0).save(zrzut);
                QApplication::exit(0);
            });
        }
        if (koniecZadany) QTimer::singleShot(0, &okno, zakoncz);
        QApplication::exec();
        oknoGlowne = nullptr;
    } catch (const std::exception& e) {
        PokazWyjatek(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        PokazWyjatek(QString());
    }
    return 0;
}
