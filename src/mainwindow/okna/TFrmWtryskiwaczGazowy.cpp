/*
 * Builds the gas-injector window: two panels, a grid, and a strip of eight clickable panels PW1 to
 * PW8 before the close button. Each shows white text on the on colour, and a click reports its
 * 1-based number through OnKlikWtryskiwacza. UstawStanWtryskiwacza recolours one panel and records
 * it in Wylaczony_, which CzyWylaczony reads.
 */
#include "TFrmWtryskiwaczGazowy.h"

#include "KolorWin.h"

#include <QHBoxLayout>

TFrmWtryskiwaczGazowy::TFrmWtryskiwaczGazowy(QWidget* wlasciciel)
    : TOknoNastaw(wlasciciel, QStringLiteral("FrmWtryskiwaczGazowy"), 5, 543, 542) {
    pnlWtryskiwacz = DodajPanel("pnlWtryskiwacz");
    pnlBlokadaDotryskow = DodajPanel("pnlBlokadaDotryskow");
    grdPnlKorektyWtryskiwacza = DodajSiatke("grdPnlKorektyWtryskiwacza", 2);

    auto* pasek = new QWidget(this);
    pasek->setObjectName(QStringLiteral("pnlWtryskiwacze"));
    auto* uklad = new QHBoxLayout(pasek);
    uklad->setContentsMargins(0, 4, 0, 4);
    for (int i = 0; i < 8; ++i) {
        auto* p = new TPanelKlik(pasek);
        p->setObjectName(QStringLiteral("PW%1").arg(i + 1));
        p->setProperty("tag", i + 1);
        p->setText(p->objectName());
        p->setAlignment(Qt::AlignCenter);
        p->setMinimumSize(44, 28);
        p->setCursor(Qt::PointingHandCursor);
        UstawKolorNapisu(p, 0xFFFFFF);
        UstawTlo(p, KolorWlaczony);
        p->OnKlik = [this, i] {
            if (OnKlikWtryskiwacza) OnKlikWtryskiwacza(i + 1);
        };
        uklad->addWidget(p);
        PW[static_cast<std::size_t>(i)] = p;
    }
    uklad->addStretch(1);
    Uklad->addWidget(pasek);
    DodajPrzyciskZamknij();
}

void TFrmWtryskiwaczGazowy::UstawLiczbeWtryskiwaczy(int n) {
    // Example: n = 4 shows PW1 to PW4 and hides the rest; n of 0 or less hides all, 8 or more
    // shows all.
    for (int i = 0; i < 8; ++i)
        PW[static_cast<std::size_t>(i)]->setVisible(i + 1 <= n);
}

void TFrmWtryskiwaczGazowy::UstawStanWtryskiwacza(int k, bool wylaczony) {
    // Numbers outside 1..8 are ignored, so PW and Wylaczony_ are only indexed 0..7.
    if (k < 1 || k > 8) return;
    const auto i = static_cast<std::size_t>(k - 1);
    Wylaczony_[i] = wylaczony;
    UstawTlo(PW[i], wylaczony ? KolorWylaczony : KolorWlaczony);
}

bool TFrmWtryskiwaczGazowy::CzyWylaczony(int k) const {
    return k >= 1 && k <= 8 && Wylaczony_[static_cast<std::size_t>(k - 1)];
}
