/*
 * Builds the calibration start window: a read-only advice memo, five option boxes with only
 * chbxKalibracjaWolneObroty checked at first, and Start and Stop buttons. Start runs the action
 * set by UstawOnStart. Stop and Esc close the window.
 */
#include "TFrmKalibracjaStart.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmKalibracjaStart::TFrmKalibracjaStart(QWidget* wlasciciel)
    : TOknoPomocnicze(wlasciciel, QStringLiteral("FrmKalibracjaStart"), 484, 350, true) {
    setProperty("tag", 11);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* uklad = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    uklad->addWidget(Memo1, 1);

    // Each box is added to the vertical layout as it is made, so the order of the calls below is
    // the boxes' order on screen, under the memo.
    auto pole = [&](const char* nazwa, int tag, bool zaznaczone) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QLatin1String(nazwa));
        c->setProperty("tag", tag);
        c->setChecked(zaznaczone);
        uklad->addWidget(c);
        return c;
    };
    chbxKalibracjaWolneObroty = pole("chbxKalibracjaWolneObroty", 82, true);
    chbxSprawdzenieNastaw = pole("chbxSprawdzenieNastaw", 84, false);
    chbxTestPodlaczenia = pole("chbxTestPodlaczenia", 85, false);
    chbxBezKontroliCisnienia = pole("chbxBezKontroliCisnienia", 86, false);
    chbxWszystkieWtryskiwaczeJednoczesnie = pole("chbxWszystkieWtryskiwaczeJednoczesnie", 87, false);

    auto* przyciski = new QHBoxLayout;
    auto przycisk = [&](const char* nazwa, int tag) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(nazwa));
        b->setProperty("tag", tag);
        b->setMinimumHeight(32);
        przyciski->addWidget(b);
        return b;
    };
    btnStartKalibracja = przycisk("btnStartKalibracja", 78);
    btnStopKalibracja = przycisk("btnStopKalibracja", 80);
    uklad->addLayout(przyciski);
    // Start leaves the window open; whether it closes is up to the start action.
    connect(btnStartKalibracja, &QPushButton::clicked, this, [this] { WywolajOnStart(); });
    connect(btnStopKalibracja, &QPushButton::clicked, this, [this] { close(); });
}

void TFrmKalibracjaStart::UstawOnStart(std::function<void()> akcja) {
    OnStart_ = std::move(akcja);
}

// With no action set, Start does nothing.
void TFrmKalibracjaStart::WywolajOnStart() {
    if (OnStart_) OnStart_();
}

// Esc does the same as Stop and closes the window.
void TFrmKalibracjaStart::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}
