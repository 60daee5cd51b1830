/*
 * Walks every descendant of a window and fills its texts from the language module. The text
 * section and key are chosen by the component's Qt class and its "tag" property. For the main
 * window, the module's name trackers are reset first and fed setting and parameter names during
 * the walk. The language-change callback then runs once the set is complete. The file also
 * provides the font measurer and a Qt window adapter that reads and restores geometry.
 */
#include "TlumaczFormularz.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace {

// A missing or non-integer "tag" property reads as 0, which TlumaczKomponent treats as
// untranslated.
int Tag(const QObject* o) {
    bool ok = false;
    const int t = o->property("tag").toInt(&ok);
    return ok ? t : 0;
}

// Key of a component's main text: the tag as TModulJezyka::Cyfry gives it for width 4, followed by
// "00". Klucz01 is the same with "01" and is used for tool tips.
QString Klucz00(int tag) {
    return TModulJezyka::Cyfry(tag, 4) + QStringLiteral("00");
}
QString Klucz01(int tag) {
    return TModulJezyka::Cyfry(tag, 4) + QStringLiteral("01");
}

// The tab widget that shows `w` as one of its pages, if any.
QTabWidget* ZakladkaStrony(QWidget* w) {
    // A QTabWidget keeps its pages inside an inner QStackedWidget, so the tab widget is the
    // grandparent. indexOf confirms that w really is one of its pages.
    auto* stos = qobject_cast<QStackedWidget*>(w->parentWidget());
    if (!stos) return nullptr;
    auto* zakladki = qobject_cast<QTabWidget*>(stos->parentWidget());
    return zakladki && zakladki->indexOf(w) >= 0 ? zakladki : nullptr;
}

void Wywolaj(QObject* o, const char* metoda, const QString& tekst) {
    // Calls the named slot by reflection, so this file needs no headers of the control classes. If
    // a component lacks the slot, invokeMethod returns false, and that result is ignored.
    QMetaObject::invokeMethod(o, metoda, Qt::DirectConnection, Q_ARG(QString, tekst));
}

void TlumaczKomponent(TModulJezyka& j, QObject* o, bool glowna) {
    const int tag = Tag(o);
    if (tag == 0) return;
    const QString s6 = QStringLiteral("6");
    const QString s9 = QStringLiteral("9");
    auto* w = qobject_cast<QWidget*>(o);

    // Custom controls are matched by class name first, so they never reach the label, button or
    // tab-page branches. Their texts come from section 9, keyed by IdNastawy rather than by the
    // tag.
    if (o->inherits("TKontrolkaNastaw")) {
        const int id = o->property("IdNastawy").toInt();
        const QString nazwa =
            j.PobierzTekst(s9, TModulJezyka::Cyfry(id, 3) + QStringLiteral("00"), false).trimmed();
        // Only layout kind 0 on the main window feeds the setting-name tracker.
        if (glowna && o->property("RodzajUkladu").toInt() == 0) j.SledzNazweNastawy(nazwa);
        Wywolaj(o, "UstawNazwe", nazwa);
        Wywolaj(o, "UstawPodpowiedzPrzycisku",
                j.PobierzTekst(s9, TModulJezyka::Cyfry(id, 3) + QStringLiteral("01"), false));
        if (w) w->setToolTip(j.PobierzTekst(s9, TModulJezyka::Cyfry(id, 3) + QStringLiteral("02"), false));
        return;
    }
    if (o->inherits("TKontrolkaPB")) {
        const int id = o->property("IdParametru").toInt();
        // Parameters 256 and above get nothing. Below that, the section 8 name is only tracked,
        // and the control gets the module's TekstDodatkowy(79) as its name tip.
        if (id < 256) {
            const QString nazwa =
                j.PobierzTekst(QStringLiteral("8"), TModulJezyka::Cyfry(id, 3) + QStringLiteral("00"), false)
                    .trimmed();
            if (glowna) j.SledzNazweParametru(nazwa);
            Wywolaj(o, "UstawPodpowiedzNazwy", j.TekstDodatkowy(79));
        }
        return;
    }
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setText(j.PobierzTekst(QStringLiteral("5"), QString::number(tag), false));
        return;
    }
    if (auto* l = qobject_cast<QLabel*>(o)) {
        // The injector-row panels and the connection panel are captioned by the program.
        static const QStringList stale = {
            QStringLiteral("PW1"), QStringLiteral("PW2"), QStringLiteral("PW3"),
            QStringLiteral("PW4"), QStringLiteral("PW5"), QStringLiteral("PW6"),
            QStringLiteral("PW7"), QStringLiteral("PW8"), QStringLiteral("pnlStanPolaczenia")};
        if (!stale.contains(l->objectName())) l->setText(j.PobierzTekst(s6, Klucz00(tag), false));
        return;
    }
    if (auto* g = qobject_cast<QGroupBox*>(o)) {
        g->setTitle(j.PobierzTekst(s6, Klucz00(tag), false));
        return;
    }
    if (auto* c = qobject_cast<QCheckBox*>(o)) {
        c->setText(j.PobierzTekst(s6, Klucz00(tag), false));
        return;
    }
    if (auto* b = qobject_cast<QPushButton*>(o)) {
        b->setText(j.PobierzTekst(s6, Klucz00(tag), false));
        b->setToolTip(j.PobierzTekst(s6, Klucz01(tag), false));
        const QString n = b->objectName();
        // These buttons keep their translated tool tip but lose the translated caption: three show
        // no text, and two show a single fixed character.
        if (n == u"btnHistoriaZmianNoweOkno" || n == u"btnHistoriaKomunikatow" ||
            n == u"btRejestrStanuPracyNoweOkno")
            b->setText(QString());
        else if (n == u"btnSchowajWtr")
            b->setText(QString(QChar(0x0667)));
        else if (n == u"btnPokazWtr")
            b->setText(QString(QChar(0x0668)));
        return;
    }
    if (auto* t = qobject_cast<QToolButton*>(o)) {
        t->setToolTip(j.PobierzTekst(s6, Klucz01(tag), false));
        return;
    }
    // Only a widget of no earlier class reaches here. A QLabel or QGroupBox serving as a tab page
    // returned above, so its tab text stays as it was.
    if (w) {
        if (QTabWidget* zakladki = ZakladkaStrony(w))
            zakladki->setTabText(zakladki->indexOf(w), j.PobierzTekst(s6, Klucz00(tag), false));
    }
}

} // namespace

void TlumaczFormularz(TModulJezyka& jezyk, QWidget* forma) {
    if (!forma) return;
    // The main window is recognised by object name, not by identity. It keeps its title, while
    // every other window takes its title from section 4 under its own tag.
    const bool glowna = jezyk.FormaGlowna && jezyk.FormaGlowna->objectName() == forma->objectName();
    if (glowna)
        jezyk.ZerujSledzenie();
    else
        forma->setWindowTitle(jezyk.PobierzTekst(QStringLiteral("4"), QString::number(Tag(forma)), false));
    // findChildren is recursive, so nested panels, actions and tab pages are all visited.
    const QList<QObject*> komponenty = forma->findChildren<QObject*>();
    for (QObject* o : komponenty)
        TlumaczKomponent(jezyk, o, glowna);
    if (glowna) jezyk.WywolajOnZmianaJezyka();
}

// Uses a fresh default QFont set to 8 points, so the measure ignores any widget's own font.
int SzerokoscTekstu(const QString& tekst) {
    QFont czcionka;
    czcionka.setPointSize(8);
    return QFontMetrics(czcionka).horizontalAdvance(tekst);
}

void UstawMiernikCzcionki(TModulJezyka& jezyk) {
    jezyk.UstawMiernik(&SzerokoscTekstu);
}

QRect TGeometriaOknaQt::Polozenie() const {
    const QRect ramka = Okno_->frameGeometry();
    // Pairs the outer frame's corner with the client-area size, which is what QWidget::move and
    // resize take. UstawPozycje and UstawRozmiar therefore put the window back where Polozenie
    // read it.
    return {ramka.topLeft(), Okno_->size()};
}

bool TGeometriaOknaQt::Zmaksymalizowane() const {
    return Okno_->isMaximized();
}

QSize TGeometriaOknaQt::RozmiarEkranu() const {
    const QScreen* ekran = Okno_->screen();
    // A window on no screen yields an empty size, and ObszarEkranu likewise yields an empty rect.
    return ekran ? ekran->size() : QSize();
}

QRect TGeometriaOknaQt::ObszarEkranu() const {
    const QScreen* ekran = Okno_->screen();
    return ekran ? ekran->availableGeometry() : QRect();
}

void TGeometriaOknaQt::UstawPozycje(int lewo, int gora) {
    Okno_->move(lewo, gora);
}
void TGeometriaOknaQt::UstawRozmiar(int szerokosc, int wysokosc) {
    Okno_->resize(szerokosc, wysokosc);
}
void TGeometriaOknaQt::Maksymalizuj() {
    // OR-ing keeps any window-state flags already set.
    Okno_->setWindowState(Okno_->windowState() | Qt::WindowMaximized);
}
