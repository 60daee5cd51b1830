/*
 * Builds the calibration message window: a bold read-only text area over a row of three buttons,
 * each of which reports its own object name to OnPrzycisk when clicked. UstawTyp takes the
 * buttons' visibility and the colour from RegulyKalibracji::WygladKomunikatu for the given type.
 * UstawTekst swaps the text only when it differs. Both add to the rebuild count. Esc is ignored,
 * so only the owner closes the window.
 */
#include "TFrmKalibracjaPomijanie.h"

#include "KolorWin.h"
#include "RegulyKalibracji.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TFrmKalibracjaPomijanie::TFrmKalibracjaPomijanie(QWidget* wlasciciel)
    : TOknoPomocnicze(wlasciciel, QStringLiteral("FrmKalibracjaPomijanie"), 794, 224, true) {
    setProperty("tag", 16);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    pnlGlowny = new QWidget(this);
    pnlGlowny->setObjectName(QStringLiteral("pnlGlowny"));
    uklad->addWidget(pnlGlowny, 1);
    auto* ug = new QVBoxLayout(pnlGlowny);
    rchedtKomunikat = new QTextEdit(pnlGlowny);
    rchedtKomunikat->setObjectName(QStringLiteral("rchedtKomunikat"));
    rchedtKomunikat->setReadOnly(true);
    rchedtKomunikat->setFrameShape(QFrame::NoFrame);
    rchedtKomunikat->setFocusPolicy(Qt::NoFocus);
    QFont f = rchedtKomunikat->font();
    f.setPointSize(12);
    f.setBold(true);
    rchedtKomunikat->setFont(f);
    ug->addWidget(rchedtKomunikat);

    pnlPrzyciski = new QWidget(this);
    pnlPrzyciski->setObjectName(QStringLiteral("pnlPrzyciski"));
    uklad->addWidget(pnlPrzyciski);
    auto* up = new QHBoxLayout(pnlPrzyciski);
    // Every button gets the same handler, which passes the button's object name, so the owner
    // tells "btnZamknijOkno", "btnKontynuuj" and "btnPrzerwijKalibracje" apart by name; with no
    // OnPrzycisk set, a click does nothing.
    auto przycisk = [&](const char* nazwa, int tag) {
        auto* b = new QPushButton(pnlPrzyciski);
        b->setObjectName(QLatin1String(nazwa));
        b->setProperty("tag", tag);
        b->setMinimumSize(180, 36);
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (OnPrzycisk) OnPrzycisk(b->objectName());
        });
        return b;
    };
    btnZamknijOkno = przycisk("btnZamknijOkno", 137);
    btnKontynuuj = przycisk("btnKontynuuj", 135);
    btnPrzerwijKalibracje = przycisk("btnPrzerwijKalibracje", 136);
    up->addWidget(btnZamknijOkno);
    up->addWidget(btnKontynuuj);
    // Finish sits at the far right, away from Continue.
    up->addStretch(1);
    up->addWidget(btnPrzerwijKalibracje);
}

void TFrmKalibracjaPomijanie::UstawTyp(int typ) {
    const auto wyglad = RegulyKalibracji::WygladKomunikatu(typ);
    // A type with no look changes nothing, not even Typ_ or the rebuild count.
    if (!wyglad) return;
    btnZamknijOkno->setVisible(wyglad->Zamknij);
    btnKontynuuj->setVisible(wyglad->Kontynuuj);
    btnPrzerwijKalibracje->setVisible(wyglad->Przerwij);
    Kolor_ = wyglad->Kolor;
    for (QWidget* w : {static_cast<QWidget*>(this), pnlGlowny, pnlPrzyciski})
        UstawTlo(w, Kolor_);
    // The text area paints its own background from the Base role, so painting the panels does not
    // reach it and it is set here separately.
    QPalette p = rchedtKomunikat->palette();
    p.setColor(QPalette::Base, KolorWin(Kolor_));
    rchedtKomunikat->setPalette(p);
    Typ_ = typ;
    ++Przebudowy_;
}

bool TFrmKalibracjaPomijanie::UstawTekst(const QString& tekst) {
    // Comparing first keeps a repeated identical message from resetting the text area and from
    // raising the rebuild count.
    if (rchedtKomunikat->toPlainText() == tekst) return false;
    rchedtKomunikat->setPlainText(tekst);
    ++Przebudowy_;
    return true;
}

QString TFrmKalibracjaPomijanie::Tekst() const {
    return rchedtKomunikat->toPlainText();
}

void TFrmKalibracjaPomijanie::keyPressEvent(QKeyEvent* e) {
    // The calibration decides when this window goes; Esc would hide a question.
    if (e->key() == Qt::Key_Escape) return;
    TOknoPomocnicze::keyPressEvent(e);
}
