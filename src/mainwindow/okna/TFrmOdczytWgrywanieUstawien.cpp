/*
 * Builds the modal settings-file window: a mode list, seven part boxes in a two-column grid, and
 * Next and Cancel. Each time it is shown, FormShow resets it. Next asks OnDalej and then accepts
 * with Wynik 1. Cancel and Esc reject with Wynik 0. Wybor reads the choice back afterwards.
 */
#include "TFrmOdczytWgrywanieUstawien.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrmOdczytWgrywanieUstawien::TFrmOdczytWgrywanieUstawien(QWidget* wlasciciel)
    : TOknoPomocnicze(wlasciciel, QStringLiteral("FrmOdczytWgrywanieUstawien"), 360, 270, true) {
    setProperty("tag", 19);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
    auto* uklad = new QVBoxLayout(this);
    cbxTrybPracy = new QComboBox(this);
    cbxTrybPracy->setObjectName(QStringLiteral("cbxTrybPracy"));
    uklad->addWidget(cbxTrybPracy);
    auto* siatka = new QGridLayout;
    auto pole = [&](const char* nazwa, int tag, int wiersz, int kolumna) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QLatin1String(nazwa));
        c->setProperty("tag", tag);
        // Every click re-checks the choice, so ticking a correction box at once forces the
        // settings box on.
        connect(c, &QCheckBox::clicked, this, [this] { SprawdzWybor(); });
        siatka->addWidget(c, wiersz, kolumna);
        return c;
    };
    chbxNastawy = pole("chbxNastawy", 159, 0, 0);
    chbxMB = pole("chbxMB", 160, 1, 0);
    chbxMG = pole("chbxMG", 161, 2, 0);
    chbxKObroty = pole("chbxKObroty", 162, 0, 1);
    chbxKTempRed = pole("chbxKTempRed", 163, 1, 1);
    chbxKTempGazu = pole("chbxKTempGazu", 164, 2, 1);
    chbxKCisGaz = pole("chbxKCisGaz", 165, 3, 1);
    uklad->addLayout(siatka);
    uklad->addStretch(1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    btnDalej = new QPushButton(this);
    btnDalej->setObjectName(QStringLiteral("btnDalej"));
    btnDalej->setProperty("tag", 166);
    btnDalej->setDefault(true);
    btnAnuluj = new QPushButton(this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    btnAnuluj->setProperty("tag", 80);
    przyciski->addWidget(btnDalej);
    przyciski->addWidget(btnAnuluj);
    uklad->addLayout(przyciski);

    // When an owner's handler is installed it replaces the refresh done here, so the boxes follow
    // the mode only if that handler refreshes them itself.
    connect(cbxTrybPracy, &QComboBox::currentIndexChanged, this, [this] {
        if (OnZmianaTrybu)
            OnZmianaTrybu();
        else
            OdswiezWybor();
    });
    connect(btnDalej, &QPushButton::clicked, this, [this] { btnDalejClick(); });
    connect(btnAnuluj, &QPushButton::clicked, this, [this] {
        Wynik = 0;
        reject();
    });
}

std::array<QCheckBox*, 7> TFrmOdczytWgrywanieUstawien::Pola() const {
    return {chbxNastawy, chbxMB, chbxMG, chbxKObroty, chbxKTempRed, chbxKTempGazu, chbxKCisGaz};
}

void TFrmOdczytWgrywanieUstawien::FormShow() {
    OdswiezWybor();
    // Order matters: OdswiezWybor first sets WyborGrup and the enabling from the mode, then every
    // box is cleared in any mode, and SprawdzWybor runs last on the cleared boxes; in mode 1 this
    // leaves Next disabled until a box is ticked.
    for (QCheckBox* c : Pola())
        c->setChecked(false);
    Wynik = 0;
    SprawdzWybor();
}

void TFrmOdczytWgrywanieUstawien::OdswiezWybor() {
    // Any index other than 0 enables the boxes and clears them, so entering that mode drops an
    // earlier pick; index 0 disables the boxes without clearing them.
    WyborGrup = cbxTrybPracy->currentIndex() != 0;
    for (QCheckBox* c : Pola()) {
        c->setEnabled(WyborGrup);
        if (WyborGrup) c->setChecked(false);
    }
    SprawdzWybor();
}

void TFrmOdczytWgrywanieUstawien::SprawdzWybor() {
    // Outside mode 1, Next is always allowed and the boxes are left alone. Example in mode 1:
    // ticking only chbxKTempRed forces chbxNastawy on and locks it, and Next becomes enabled.
    if (cbxTrybPracy->currentIndex() != 1) {
        btnDalej->setEnabled(true);
        return;
    }
    // Corrections are never uploaded without the settings they belong to.
    const bool korekty = chbxKObroty->isChecked() || chbxKTempRed->isChecked() ||
                         chbxKTempGazu->isChecked() || chbxKCisGaz->isChecked();
    if (korekty) chbxNastawy->setChecked(true);
    chbxNastawy->setEnabled(!korekty);
    const auto pola = Pola();
    btnDalej->setEnabled(std::any_of(pola.begin(), pola.end(), [](QCheckBox* c) { return c->isChecked(); }));
}

void TFrmOdczytWgrywanieUstawien::btnDalejClick() {
    // An installed OnDalej that returns false keeps the window open and leaves Wynik unchanged.
    if (OnDalej && !OnDalej()) return;
    Wynik = 1;
    accept();
}

TWyborOdczytuUstawien TFrmOdczytWgrywanieUstawien::Wybor() const {
    TWyborOdczytuUstawien w;
    w.Tryb = cbxTrybPracy->currentIndex();
    w.Nastawy = chbxNastawy->isChecked();
    w.MapaBenzyny = chbxMB->isChecked();
    w.MapaGazu = chbxMG->isChecked();
    w.KorektaObrotow = chbxKObroty->isChecked();
    w.KorektaTempReduktora = chbxKTempRed->isChecked();
    w.KorektaTempGazu = chbxKTempGazu->isChecked();
    w.KorektaCisnieniaGazu = chbxKCisGaz->isChecked();
    return w;
}

void TFrmOdczytWgrywanieUstawien::showEvent(QShowEvent* e) {
    TOknoPomocnicze::showEvent(e);
    FormShow();
}

void TFrmOdczytWgrywanieUstawien::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Wynik = 0;
        reject();
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}
