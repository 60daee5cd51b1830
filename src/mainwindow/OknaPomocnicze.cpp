/*
 * Holds the program's small windows: a secondary-dialog base, a borderless splash picture centred
 * on its screen, and an About window laid out as captioned rows. TOknoPomocnicze reports its own
 * showing and hiding through two optional callbacks, which the About window inherits. The splash
 * and About window both centre or size themselves once, in their constructors. The About window
 * opens its web and mail labels' texts through a replaceable opener, so tests can catch the
 * address instead of launching a browser.
 */
#include "OknaPomocnicze.h"

#include "Rozruch.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

TOknoPomocnicze::TOknoPomocnicze(QWidget* wlasciciel, const QString& nazwa, int szerokosc, int wysokosc,
                                 bool klient)
    : QDialog(wlasciciel) {
    // The form's name becomes the object name, so the window can be found with findChild by that
    // name.
    setObjectName(nazwa);
    // Qt sizes the client area; an outer size loses the frame's usual share.
    if (klient)
        resize(szerokosc, wysokosc);
    else
        resize(std::max(1, szerokosc - 16), std::max(1, wysokosc - 39));
    hide();
}

void TOknoPomocnicze::showEvent(QShowEvent* e) {
    // The base handler runs before the callback, so the callback sees the window already visible;
    // an empty callback is skipped.
    QDialog::showEvent(e);
    if (OnPokaz) OnPokaz();
}

void TOknoPomocnicze::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // Closing with close() hides the window, so this callback also runs on a close, including the
    // Escape path in TFrmAbout.
    if (OnZamkniecie) OnZamkniecie();
}

TFrmSplashDornAlt::TFrmSplashDornAlt() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmSplashDornAlt"));
    setFixedSize(651, 338);
    auto* obraz = new QLabel(this);
    obraz->setObjectName(QStringLiteral("imgSplash"));
    obraz->setPixmap(QPixmap(QStringLiteral(":/images/splash.png")));
    obraz->setScaledContents(true);
    // The label covers the whole fixed 651 by 338 area, and scaled contents stretch the picture to
    // fit it.
    obraz->setGeometry(rect());
    // With no screen known, the window stays where Qt puts it; otherwise PolozenieNaSrodku centres
    // it on the screen's free area.
    if (const QScreen* ekran = screen()) move(PolozenieNaSrodku(size(), ekran->availableGeometry()));
}

namespace {
// A tag of 0 sets no "tag" property at all, so labels without a tag carry none.
QLabel* Etykieta(QWidget* rodzic, const char* nazwa, int tag = 0) {
    auto* l = new QLabel(rodzic);
    l->setObjectName(QLatin1String(nazwa));
    if (tag) l->setProperty("tag", tag);
    return l;
}
} // namespace

TFrmAbout::TFrmAbout(QWidget* wlasciciel)
    : TOknoPomocnicze(wlasciciel, QStringLiteral("FrmAbout"), 661, 259, true) {
    setProperty("tag", 1);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(661, 259);
    // The default opener hands the address to the desktop; tests may replace it or clear it, and
    // the click handlers do nothing when it is empty.
    Otworz = [](const QString& adres) { QDesktopServices::openUrl(QUrl(adres)); };

    auto* uklad = new QGridLayout(this);
    uklad->setContentsMargins(12, 12, 12, 12);
    imgLogoDornalt = Etykieta(this, "imgLogoDornalt");
    imgLogoDornalt->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    imgLogoDornalt->setAlignment(Qt::AlignCenter);
    // The logo spans rows 0 to 9 of column 0, beside the nine caption rows and the beta row.
    uklad->addWidget(imgLogoDornalt, 0, 0, 10, 1);

    int wiersz = 0;
    // Captions until the language application gives this window its texts
    // (section 6, keys 000200 to 001000, by these captions' tags 2 to 10).
    static const char* const podpisy[] = {"Program name:",
                                          "Program version:",
                                          "Compilation date:",
                                          "Compilation time:",
                                          "Application language:",
                                          "Language version:",
                                          "Producer:",
                                          "WWW:",
                                          "E-mail:"};
    // Each call puts a caption in column 1 and its value in column 2 on the current row, then
    // moves to the next row. The tag picks the caption text as podpisy[tag - 2], so only tags 2 to
    // 10 are valid here.
    auto para = [&](int tag, QLabel* wartosc) {
        QLabel* podpis = Etykieta(this, qPrintable(QStringLiteral("lblTytul%1").arg(tag)), tag);
        podpis->setText(QLatin1String(podpisy[tag - 2]));
        uklad->addWidget(podpis, wiersz, 1);
        uklad->addWidget(wartosc, wiersz, 2);
        ++wiersz;
    };
    lblNazwaProgramu = Etykieta(this, "lblNazwaProgramu");
    lblWersjaProgramu = Etykieta(this, "lblWersjaProgramu");
    lblDataKompilacji = Etykieta(this, "lblDataKompilacji");
    lblGodzinaKompilacji = Etykieta(this, "lblGodzinaKompilacji");
    lblJezykAplikacji = Etykieta(this, "lblJezykAplikacji");
    lblWersjaJezyka = Etykieta(this, "lblWersjaJezyka");
    lblNazwaProducenta = Etykieta(this, "lblNazwaProducenta");
    lblwww = new TPanelKlik(this);
    lblwww->setObjectName(QStringLiteral("lblwww"));
    lblwww->setCursor(Qt::PointingHandCursor);
    lblwww->OnKlik = [this] { lblwwwClick(); };
    lblMail = new TPanelKlik(this);
    lblMail->setObjectName(QStringLiteral("lblMail"));
    lblMail->setCursor(Qt::PointingHandCursor);
    lblMail->OnKlik = [this] { lblMailClick(); };
    para(2, lblNazwaProgramu);
    para(3, lblWersjaProgramu);
    para(4, lblDataKompilacji);
    para(5, lblGodzinaKompilacji);
    para(6, lblJezykAplikacji);
    para(7, lblWersjaJezyka);
    para(8, lblNazwaProducenta);
    para(9, lblwww);
    para(10, lblMail);
    lblWaznoscBetaTitle = Etykieta(this, "lblWaznoscBetaTitle", 41);
    lblWaznoscBetaDwukropek = Etykieta(this, "lblWaznoscBetaDwukropek");
    lblWaznoscBetaDwukropek->setText(QStringLiteral(":"));
    lblWaznoscBeta = Etykieta(this, "lblWaznoscBeta");
    lblWaznoscBeta->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
    // The beta row takes row 9, after the nine pairs in rows 0 to 8.
    uklad->addWidget(lblWaznoscBetaTitle, wiersz, 1);
    uklad->addWidget(lblWaznoscBeta, wiersz, 2);
    ++wiersz;
    lblCopyRight = Etykieta(this, "lblCopyRight");
    uklad->addWidget(lblCopyRight, wiersz, 1, 1, 2);
    uklad->setColumnStretch(2, 1);
    // The beta row starts hidden, and callers turn it on through this method.
    UstawWidocznoscBeta(false);
}

void TFrmAbout::lblwwwClick() {
    if (Otworz) Otworz(lblwww->text());
}

void TFrmAbout::lblMailClick() {
    // The mail label holds a bare address, so the scheme is added here; the web label's text is
    // opened as it stands.
    if (Otworz) Otworz(QStringLiteral("mailto:") + lblMail->text());
}

void TFrmAbout::UstawWidocznoscBeta(bool widoczna) {
    lblWaznoscBetaTitle->setVisible(widoczna);
    lblWaznoscBeta->setVisible(widoczna);
    lblWaznoscBetaDwukropek->setVisible(widoczna);
}

void TFrmAbout::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Escape closes the window here instead of going to the base handler; every other key
        // still goes to the base.
        close();
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}
