#include "ScenaZrzutu.h"

#include "TFrmAdminPass.h"
#include "TFrmGui.h"
#include "TKontrolkaNastaw.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TPytajacy.h"
#include "TScope.h"
#include "TSterownik.h"
#include "TStronaBledow.h"
#include "TStronaNastaw.h"
#include "TStronaOscyloskopu.h"
#include "TStronaParametrow.h"
#include "TWykres3D.h"
#include "TlumaczFormularz.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// A component by its name, or by a path of names ("TKontrolaPB_5/pbxLegenda"),
// among the main window's descendants (its secondary windows included).
QObject* Komponent(TFrmGui& okno, const QString& sciezka) {
    QObject* o = &okno;
    for (const QString& nazwa : sciezka.split(u'/', Qt::SkipEmptyParts)) {
        // A live-value control's legend may sit in the side panel's shared grid.
        auto* k = qobject_cast<TKontrolkaPB*>(o);
        o = k && nazwa == u"pbxLegenda" ? k->Legenda() : o->findChild<QObject*>(nazwa);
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
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        // A page as its side button would show it, or directly when no button shows it.
        const int i = okno.IndeksStrony(w);
        if (i >= 0 && i <= 4) {
            okno.PokazStrone(i);
        } else if (i >= 0) {
            okno.UstawStrone(i);
        } else if (w->isWindow()) {
            w->show();
            w->raise();
        }
    }
}

namespace {

// Answers the controller object's questions of a settings-file upload: the
// file named, every part of it uploaded; anything else goes to the window.
class TWgrywanieSceny : public TInterakcjaUzytkownika {
public:
    TFrmGui* Okno = nullptr;
    QString Plik;
    int Tryb = 1;
    void Ostrzezenie(const QString& tekst) override { Okno->Ostrzezenie(tekst); }
    QString WybierzPlikDoZapisu(const TParametryDialoguPliku& p) override {
        return Okno->WybierzPlikDoZapisu(p);
    }
    QString WybierzPlikDoOdczytu(const TParametryDialoguPliku&) override { return Plik; }
    bool PytanieTakNie(const QString& tekst) override { return Okno->PytanieTakNie(tekst); }
    std::optional<TWyborOdczytuUstawien> WybierzOdczytUstawien(const QStringList&, bool) override {
        TWyborOdczytuUstawien w;
        w.Tryb = Tryb;
        w.Nastawy = w.MapaBenzyny = w.MapaGazu = w.KorektaObrotow = true;
        w.KorektaTempReduktora = w.KorektaTempGazu = w.KorektaCisnieniaGazu = true;
        return w;
    }
    void BladZapisuPliku(const QString& sciezka, const QString& opis) override {
        Okno->BladZapisuPliku(sciezka, opis);
    }
};

// The map page in one of the chart's views, reached as a user would: its
// sub-tab, then the chart's own buttons. "view[,button...]": a button is the
// index of an on-chart button (pressed at its middle), "d" the detail mode (as
// Ctrl+1, 1 turns it on; the keys themselves need a window holding the
// keyboard focus), "p" the live-cell highlight (a double click on the
// correction grid) and "n" the mouse resting on the table's corner (its
// tooltip, where its cell cuts it).
void WidokWykresu(TFrmGui& okno, const QString& opis) {
    const QStringList czesci = opis.split(u',', Qt::SkipEmptyParts);
    if (czesci.isEmpty() || !okno.Czesci().Wykres3D) return;
    PokazKomponent(okno, QStringLiteral("tbsMapa"));
    TWykres3D& w = *okno.Czesci().Wykres3D;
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
        } else if (c == u"n") {
            w.PrzeliczUklad();
            w.Rysuj();
            const int SK = w.SzerokoscKolumny, WW = w.WysokoscWiersza;
            const QPoint p(w.TabelaLewa + SK / 2, w.TabelaDol - wykres3d::WierszeTabeli * WW + WW / 2);
            QHelpEvent e(QEvent::ToolTip, p, w.mapToGlobal(p));
            QApplication::sendEvent(&w, &e);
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

// Keys go where a keyboard sends them: to the window's focused control, or to
// the window when none of its controls holds the focus.
QWidget* OdbiorcaKlawiszy(TFrmGui& okno) {
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == &okno ? f : &okno;
}

void Krok(TFrmGui& okno, const QString& nazwa, const QString& argument) {
    if (nazwa == u"F1") {
        QWidget* w = OdbiorcaKlawiszy(okno);
        QApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
        QApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
    } else if (nazwa == u"rozlacz") {
        if (okno.PozycjaPolaczRozlacz() == 21) okno.menuPolaczRozlaczClick();
    } else if (nazwa == u"menu") {
        QMenu* menu = argument.isEmpty() ? okno.Komponenty().menuPolaczenie
                                         : okno.menuBar()->findChild<QMenu*>(argument);
        if (menu) okno.menuBar()->setActiveAction(menu->menuAction());
    } else if (nazwa == u"okna") {
        okno.btnHistoriaKomunikatowClick();
        okno.menuJakoscTransmisjiClick();
        // Grabbed once both have been laid out and painted.
        QTimer::singleShot(700, &okno, [&okno, argument] {
            okno.Komponenty().FrmPGKomunikaty->grab().save(
                QDir(argument).filePath(QStringLiteral("history.png")));
            okno.Komponenty().FrmJakoscTransmisji->grab().save(
                QDir(argument).filePath(QStringLiteral("quality.png")));
        });
    } else if (nazwa == u"jezyk") {
        // The language chosen from its menu, then the menu left open.
        for (QAction* a : okno.Komponenty().menuJezyk->actions())
            if (a->property("numerJezyka").toInt() == argument.toInt()) a->trigger();
        QTimer::singleShot(300, &okno, [&okno] {
            okno.menuBar()->setActiveAction(okno.Komponenty().menuJezyk->menuAction());
        });
    } else if (nazwa == u"administracja") {
        // The administration window filling with the link's lines, and the access dialog.
        okno.menuAdministracjaClick();
        okno.Czesci().FrmAdministracja->chbxLogujTransmisjeBiezaca->setChecked(true);
        QTimer::singleShot(1500, &okno, [&okno, argument] {
            TFrmAdministracja* a = okno.Czesci().FrmAdministracja;
            a->grab().save(QDir(argument).filePath(QStringLiteral("administration.png")));
            // AFR on lambda 1, on its own page.
            a->pgcKalibracja->setCurrentWidget(a->findChild<QWidget*>(QStringLiteral("tbsObslugaAFR")));
            a->chbxObslugaAFR->setChecked(true);
            QApplication::processEvents();
            a->grab().save(QDir(argument).filePath(QStringLiteral("administration-afr.png")));
            TFrmAdminPass dostep(&okno);
            dostep.Edit1->setText(QStringLiteral("12"));
            dostep.show();
            QApplication::processEvents();
            dostep.grab().save(QDir(argument).filePath(QStringLiteral("access.png")));
        });
    } else if (nazwa == u"zapisz") {
        okno.Sterownik()->ZapiszPlikUstawien(0, argument);
    } else if (nazwa == u"klik") {
        if (auto* b = qobject_cast<QAbstractButton*>(Komponent(okno, argument))) b->click();
    } else if (nazwa == u"zaznacz") {
        if (auto* b = qobject_cast<QAbstractButton*>(Komponent(okno, argument))) b->setChecked(true);
    } else if (nazwa == u"wykres") {
        WidokWykresu(okno, argument);
    } else if (nazwa == u"tak") {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (QAbstractButton* b = m->button(QMessageBox::Yes)) b->click();
    } else if (nazwa == u"okno") {
        if (!okno.Strony().Bledow->PokazDoZrzutu(argument)) okno.PokazOknoDoZrzutu(argument);
    } else if (nazwa == u"nastawa") {
        if (TKontrolkaNastaw* k = okno.Strony().Nastaw->PierwszaKontrolka(argument.toInt()))
            k->ZdarzenieUzupelniajace();
    } else if (nazwa == u"ustaw") {
        okno.Sterownik()->UstawWartoscNastawy(argument.section(u':', 0, 0).toInt(),
                                              argument.section(u':', 1, 1).toInt());
    } else if (nazwa == u"wtryskiwacz") {
        const int n = argument.toInt();
        if (n >= 1 && n <= static_cast<int>(okno.Strony().Parametrow->KontrolkiCW().size()))
            okno.Strony().Parametrow->KontrolkiCW()[static_cast<std::size_t>(n - 1)]->chbxAktywny->toggle();
    } else if (nazwa == u"trwale") {
        okno.Strony().Parametrow->PrzelaczTrwaleWylaczenieWtryskiwacza(argument.toInt());
    } else if (nazwa == u"plik") {
        // The settings-file window in the mode given, shown without waiting for it.
        TFrmOdczytWgrywanieUstawien* w = okno.Komponenty().FrmOdczytWgrywanieUstawien;
        TlumaczFormularz(*okno.Jezyk(), w);
        w->cbxTrybPracy->clear();
        w->cbxTrybPracy->addItems({okno.Jezyk()->TekstDodatkowy(63), okno.Jezyk()->TekstDodatkowy(64)});
        w->setModal(false);
        w->move(okno.geometry().center() - QPoint(w->width() / 2, w->height() / 2));
        w->show();
        w->cbxTrybPracy->setCurrentIndex(argument.toInt());
        if (argument.toInt() == 1) {
            w->chbxMB->setChecked(true);
            w->chbxKObroty->setChecked(true);
            w->SprawdzWybor();
        }
    } else if (nazwa == u"wgraj" || nazwa == u"odczytaj") {
        static TWgrywanieSceny wgrywanie;
        wgrywanie.Okno = &okno;
        wgrywanie.Plik = argument;
        wgrywanie.Tryb = nazwa == u"wgraj" ? 1 : 0;
        okno.Sterownik()->UstawInterakcje(&wgrywanie);
        okno.Sterownik()->OdczytajUstawienia();
        okno.Sterownik()->UstawInterakcje(&okno);
    } else if (nazwa == u"nagranie") {
        // The main oscilloscope's recording as a recording file, without a dialog.
        if (TScope* s = okno.Strony().Oscyloskopu->ScopeMain) {
            const std::vector<std::uint8_t> ramki = s->KopiaNagrania();
            okno.Sterownik()->UstawNagranie(ramki);
            okno.Sterownik()->ZapiszPlikUstawien(1, argument);
        }
    } else if (nazwa == u"pokaz") {
        PokazKomponent(okno, argument);
    } else if (nazwa == u"przelacz") {
        for (QAction* a : okno.Komponenty().menuJezyk->actions())
            if (a->property("numerJezyka").toInt() == argument.toInt()) a->trigger();
    } else if (nazwa == u"pytanie") {
        TPytajacyOkna pytajacy;
        pytajacy.PytanieTakNieAnuluj(&okno, okno.StanOkna().TytulProduktu, okno.Jezyk()->Komunikat(1));
    } else if (nazwa == u"plikdialog") {
        TParametryDialoguPliku p;
        p.Tytul = okno.Jezyk()->TekstDodatkowy(18);
        p.Folder = okno.StanOkna().FolderDanych;
        p.Filtr = okno.Jezyk()->TekstDodatkowy(16) + QStringLiteral(" (*.dSet)|*.dSet");
        okno.TFrmGui::WybierzPlikDoOdczytu(p);
    } else if (nazwa == u"rozmiar") {
        okno.showNormal();
        okno.resize(argument.section(u':', 0, 0).toInt(), argument.section(u':', 1, 1).toInt());
    } else if (nazwa == u"maksymalizuj") {
        okno.showMaximized();
        // Without a window manager (a bare X server) nothing maximises: the window
        // then takes the screen's free area itself, as a maximised one has it.
        if (const QScreen* ekran = okno.screen()) okno.setGeometry(ekran->availableGeometry());
    } else if (nazwa == u"klawisz") {
        const QString cel = argument.section(u':', 0, 0);
        QWidget* w = cel.isEmpty() ? OdbiorcaKlawiszy(okno) : qobject_cast<QWidget*>(Komponent(okno, cel));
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
