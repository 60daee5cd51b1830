/*
 * A resizable tool window that shows one live parameter: a title label over a value label three
 * times as tall. On every resize, FormResize gives each label the largest pixel font whose text
 * fits inside the label less a 40 by 20 pixel margin, up to NajwiekszaCzcionka. Esc closes the
 * window.
 */
#include "TFrmParametrBiezacy.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QVBoxLayout>

int DopasujWysokoscCzcionki(const QFont& wzor, const QString& tekst, int szerokosc, int wysokosc,
                            int najwieksza) {
    QFont f = wzor;
    int rozmiar = 8;
    // The size grows one pixel at a time from 8 and stops at the first size whose line height or
    // text width reaches the limit, returning the last size that fitted. The result is 8 even when
    // 8 does not fit, or when najwieksza is 8 or less.
    while (rozmiar < najwieksza) {
        f.setPixelSize(rozmiar + 1);
        const QFontMetrics m(f);
        if (m.height() >= wysokosc || m.horizontalAdvance(tekst) >= szerokosc) break;
        ++rozmiar;
    }
    return rozmiar;
}

TFrmParametrBiezacy::TFrmParametrBiezacy(QWidget* wlasciciel)
    : TOknoPomocnicze(wlasciciel, QStringLiteral("FrmParametrBiezacy"), 300, 160, true) {
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setSizeGripEnabled(true);
    setMinimumSize(300, 160); // the design size
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    pnlTytul = new QLabel(this);
    pnlTytul->setObjectName(QStringLiteral("pnlTytul"));
    pnlTytul->setAlignment(Qt::AlignCenter);
    pnlWielkosc = new QLabel(this);
    pnlWielkosc->setObjectName(QStringLiteral("pnlWielkosc"));
    pnlWielkosc->setAlignment(Qt::AlignCenter);
    uklad->addWidget(pnlTytul, 1);
    uklad->addWidget(pnlWielkosc, 3);
}

void TFrmParametrBiezacy::FormResize() {
    QFont wartosc = pnlWielkosc->font();
    wartosc.setBold(true);
    // The value font is fitted to a fixed sample text rather than to the shown value, so its size
    // depends only on the label's size and does not jump as the value changes.
    wartosc.setPixelSize(DopasujWysokoscCzcionki(wartosc, QStringLiteral("0000 [xxx]"),
                                                 pnlWielkosc->width() - 40, pnlWielkosc->height() - 20,
                                                 NajwiekszaCzcionka));
    pnlWielkosc->setFont(wartosc);
    QFont tytul = pnlTytul->font();
    tytul.setPixelSize(DopasujWysokoscCzcionki(tytul, windowTitle(), pnlTytul->width() - 40,
                                               pnlTytul->height() - 20, NajwiekszaCzcionka));
    pnlTytul->setFont(tytul);
}

void TFrmParametrBiezacy::resizeEvent(QResizeEvent* e) {
    TOknoPomocnicze::resizeEvent(e);
    FormResize();
}

void TFrmParametrBiezacy::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}
