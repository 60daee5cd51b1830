/*
 * Builds the service window in code: a row of command buttons, a log that takes the spare height,
 * and tabs with a settings panel, three read-only pages of calibration figures, and AFR and ABS
 * pages. Buttons and check boxes report through the public std::function members, and each is
 * called only when set, so the owner may assign them after construction. DodajLinie appends
 * coloured plain-text lines, a double-click clears the log, and Escape closes the window.
 */
#include "TFrmAdministracja.h"

#include "KolorWin.h"
#include "UkladKontrolek.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {
// Sets the object name and returns the same widget, so creating and naming fit in one expression.
template <typename T> T* Nazwany(T* w, const char* nazwa) {
    w->setObjectName(QLatin1String(nazwa));
    return w;
}
} // namespace

TFrmAdministracja::TFrmAdministracja(QWidget* wlasciciel, const QString& nazwa, int szerokosc, int wysokosc,
                                     bool klient)
    : TOknoPomocnicze(wlasciciel, nazwa, szerokosc, wysokosc, klient) {
    setWindowTitle(QStringLiteral("Administracja"));
    auto* uklad = new QVBoxLayout(this);
    auto* przyciski = new QHBoxLayout;
    btnBootOn = Nazwany(new QPushButton(QStringLiteral("Boot ON"), this), "btnBootOn");
    btnBootOff = Nazwany(new QPushButton(QStringLiteral("Boot OFF"), this), "btnBootOff");
    btnKasowanieHZS = Nazwany(new QPushButton(QStringLiteral("Kasuj historie zmian w sterowniku"), this),
                              "btnKasowanieHZS");
    btnResetSrednichKalibracji =
        Nazwany(new QPushButton(QStringLiteral("Reset średnich"), this), "btnResetSrednichKalibracji");
    for (QPushButton* b : {btnBootOn, btnBootOff, btnKasowanieHZS, btnResetSrednichKalibracji}) {
        // With auto-default off, none of these buttons becomes a default button that Return would
        // press.
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    przyciski->addStretch(1);
    uklad->addLayout(przyciski);
    // The inner lambda keeps a reference to the member std::function, so a handler assigned after
    // construction is the one called, and an unset handler makes the click do nothing.
    auto wywolaj = [](std::function<void()>& f) {
        return [&f] {
            if (f) f();
        };
    };
    connect(btnBootOn, &QPushButton::clicked, this, wywolaj(OnBootOn));
    connect(btnBootOff, &QPushButton::clicked, this, wywolaj(OnBootOff));
    connect(btnKasowanieHZS, &QPushButton::clicked, this, wywolaj(OnKasowanieHZS));
    connect(btnResetSrednichKalibracji, &QPushButton::clicked, this, wywolaj(OnResetSrednich));

    grpLogi = Nazwany(new QGroupBox(QStringLiteral("Logi"), this), "grpLogi");
    auto* ul = new QVBoxLayout(grpLogi);
    memoLogi = Nazwany(new QPlainTextEdit(grpLogi), "memoLogi");
    memoLogi->setReadOnly(true);
    memoLogi->setMaximumBlockCount(LimitLinii);
    memoLogi->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The filter sits on the viewport because a QPlainTextEdit's mouse events arrive there and not
    // at the edit itself.
    memoLogi->viewport()->installEventFilter(this);
    ul->addWidget(memoLogi);
    chbxLogujTransmisjeBiezaca = Nazwany(new QCheckBox(QStringLiteral("Loguj parametry bieżące"), grpLogi),
                                         "chbxLogujTransmisjeBiezaca");
    // toggled also fires for setChecked from code, so setting the box while a handler is assigned
    // calls that handler.
    connect(chbxLogujTransmisjeBiezaca, &QCheckBox::toggled, this, [this](bool b) {
        if (OnLogujTransmisje) OnLogujTransmisje(b);
    });
    ul->addWidget(chbxLogujTransmisjeBiezaca);
    // The log takes whatever height the setting controls above and the pages
    // below leave: it is what this window is opened for.
    uklad->addWidget(grpLogi, 1);

    pgcKalibracja = Nazwany(new QTabWidget(this), "pgcKalibracja");
    // The setting controls the settings page puts on this window (it finds
    // their panel by name) get the first page, so the log keeps its height.
    auto* nastawy = Nazwany(new QWidget(pgcKalibracja), "tbsNastawy");
    auto* un = new QVBoxLayout(nastawy);
    un->addWidget(Nazwany(new TPanelKontrolek(1, nastawy), "grdpnl"));
    un->addStretch(1);
    pgcKalibracja->addTab(nastawy, QStringLiteral("Nastawy"));
    // Three pages of the figures the calibration works with, as the live data
    // bring them: idle reference times, multipliers, and the spare values.
    struct TStronaWartosci {
        const char* Nazwa;
        const char* Tytul;
        int Od, Do;
    };
    // Each page covers the half-open range [Od, Do) of NazwyWartosci and etykiety: 0–2, 3–6 and
    // 7–11, so each of the 12 figures lands on exactly one page.
    static constexpr TStronaWartosci stronyWartosci[] = {
        {"tbsWolneObroty", "Wolne obroty", 0, 3},
        {"tbsMnozniki", "Mnożniki", 3, 7},
        {"tbsWartosciDodatkowe", "Wartości dodatkowe", 7, LiczbaWartosci},
    };
    static constexpr const char* etykiety[LiczbaWartosci] = {
        "Czas odniesienia wolnych obrotów (średnia)",
        "Średni czas wtrysku benzyny (arytmetyczna)",
        "Średni czas wtrysku benzyny (wykładnicza)",
        "Mnożnik bieżący",
        "Delta czasów wtrysku benzyny",
        "Mnożnik od delty czasów wtrysku benzyny",
        "Zmiana o krok",
        "Wartość dodatkowa 1",
        "Wartość dodatkowa 2",
        "Wartość dodatkowa 3",
        "Wartość dodatkowa 4",
        "Wartość dodatkowa 5",
    };
    for (const TStronaWartosci& s : stronyWartosci) {
        auto* strona = Nazwany(new QWidget(pgcKalibracja), s.Nazwa);
        auto* us = new QGridLayout(strona);
        for (int i = s.Od; i < s.Do; ++i) {
            // A field is named from NazwyWartosci and stored in PolaWartosci at the same index, so
            // it can be reached by name or by index.
            auto* pole = Nazwany(new QLineEdit(strona), NazwyWartosci[static_cast<std::size_t>(i)]);
            pole->setReadOnly(true);
            pole->setAlignment(Qt::AlignRight);
            // The width fits text as wide as "-000000.0000000" plus 12 pixels of margin.
            pole->setMinimumWidth(pole->fontMetrics().horizontalAdvance(QStringLiteral("-000000.0000000")) +
                                  12);
            auto* etykieta = new QLabel(QString::fromUtf8(etykiety[i]), strona);
            etykieta->setBuddy(pole);
            // Grid rows start again at 0 on each page: index 3 is row 0 of the multipliers page.
            us->addWidget(etykieta, i - s.Od, 0);
            us->addWidget(pole, i - s.Od, 1);
            PolaWartosci[static_cast<std::size_t>(i)] = pole;
        }
        // A stretching empty row under the last field and a stretching third column keep the
        // labels and fields packed at the top left.
        us->setRowStretch(s.Do - s.Od, 1);
        us->setColumnStretch(2, 1);
        pgcKalibracja->addTab(strona, QString::fromUtf8(s.Tytul));
    }
    auto* afr = Nazwany(new QWidget(pgcKalibracja), "tbsObslugaAFR");
    auto* ua = new QGridLayout(afr);
    chbxObslugaAFR = Nazwany(new QCheckBox(QStringLiteral("Obsługa AFR"), afr), "chbxObslugaAFR");
    cbxAFR = Nazwany(new QComboBox(afr), "cbxAFR");
    cbxAFR->setEnabled(false);
    cbxAFR->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbxAFR->setMinimumContentsLength(14);
    ua->addWidget(chbxObslugaAFR, 0, 0, 1, 2);
    ua->addWidget(new QLabel(QStringLiteral("Źródło sygnału"), afr), 1, 0);
    ua->addWidget(cbxAFR, 1, 1);
    ua->setRowStretch(2, 1);
    ua->setColumnStretch(2, 1);
    connect(chbxObslugaAFR, &QCheckBox::toggled, this, [this](bool b) {
        if (OnObslugaAfr) OnObslugaAfr(b);
    });
    // Unlike currentIndexChanged, activated fires only on the user's choice, so filling or setting
    // the box from code reports nothing.
    connect(cbxAFR, &QComboBox::activated, this, [this](int i) {
        // The handler gets the item's data as an int, not its index; an item added without data
        // reports 0.
        if (OnZrodloAfr) OnZrodloAfr(cbxAFR->itemData(i).toInt());
    });
    pgcKalibracja->addTab(afr, QStringLiteral("Obsługa AFR"));
    auto* abs = Nazwany(new QWidget(pgcKalibracja), "tbsCisnienieABS");
    auto* ub = new QVBoxLayout(abs);
    chbxCisnienieABS = Nazwany(new QCheckBox(QStringLiteral("Ciśnienie ABS"), abs), "chbxCisnienieABS");
    ub->addWidget(chbxCisnienieABS);
    ub->addStretch(1);
    connect(chbxCisnienieABS, &QCheckBox::toggled, this, [this](bool b) {
        if (OnCisnienieAbs) OnCisnienieAbs(b);
    });
    pgcKalibracja->addTab(abs, QStringLiteral("Ciś ABS / Różnicowe"));
    // The Maximum vertical policy keeps the tabs from growing past their size hint, so the log's
    // stretch factor of 1 gets all the extra height.
    pgcKalibracja->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    uklad->addWidget(pgcKalibracja, 0);
}

void TFrmAdministracja::DodajLinie(const QString& tekst, unsigned kolor) {
    QTextCharFormat format;
    format.setForeground(KolorWin(kolor));
    QTextCursor kursor(memoLogi->document());
    kursor.movePosition(QTextCursor::End);
    // The empty document has one empty block: the first line takes it.
    const bool pusty = memoLogi->document()->isEmpty();
    // The first line goes into the existing block; each later line opens a new block first. For
    // example, "A" fills block 1, then "B" makes block 2.
    if (!pusty) kursor.insertBlock();
    kursor.insertText(tekst, format);
    // A first entry opening with a line break leaves an empty top line.
    if (pusty && memoLogi->document()->blockCount() > 1 &&
        memoLogi->document()->firstBlock().text().isEmpty()) {
        QTextCursor gora(memoLogi->document()->firstBlock());
        gora.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        gora.removeSelectedText();
    }
    // It scrolls to the newest line unless the user is dragging the scroll bar, so a drag through
    // older lines is not pulled away.
    if (!memoLogi->verticalScrollBar()->isSliderDown())
        memoLogi->verticalScrollBar()->setValue(memoLogi->verticalScrollBar()->maximum());
}

void TFrmAdministracja::memoLogiDblClick() {
    memoLogi->clear();
}

bool TFrmAdministracja::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (obiekt == memoLogi->viewport() && zdarzenie->type() == QEvent::MouseButtonDblClick) {
        memoLogiDblClick();
        // Returning true consumes the double-click, so the edit does not also act on it.
        return true;
    }
    return TOknoPomocnicze::eventFilter(obiekt, zdarzenie);
}

void TFrmAdministracja::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}
