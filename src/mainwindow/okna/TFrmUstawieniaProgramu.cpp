/*
 * Builds the program settings dialog and handles its three active parts. Each hot-key edit carries
 * its function number 1 to 6 as its "tag" property; eventFilter turns key presses in those edits
 * into virtual-key codes, and edtzInfoAutaKeyDown checks the range and duplicates before showing
 * the key and storing it in Skroty. The folder buttons pass their read-only path to Otworz, and
 * the driver-information check box enables or clears the per-connection one. Escape and the close
 * button both close the dialog.
 */
#include "TFrmUstawieniaProgramu.h"

#include "TPytajacy.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// Qt's F1..F24, 0..9 and A..Z codes are consecutive, so plain offsets map across; example: F3
// gives 0x70 + 2 = 0x72, keypad 5 gives 0x60 + 5 = 0x65, and plain digits and letters already
// equal their virtual-key codes (A is 0x41).
int KodKlawisza(int klawisz, Qt::KeyboardModifiers modyfikatory) {
    if (klawisz >= Qt::Key_F1 && klawisz <= Qt::Key_F24) return 0x70 + (klawisz - Qt::Key_F1);
    if (klawisz >= Qt::Key_0 && klawisz <= Qt::Key_9)
        return (modyfikatory & Qt::KeypadModifier) ? 0x60 + (klawisz - Qt::Key_0) : klawisz;
    if (klawisz >= Qt::Key_A && klawisz <= Qt::Key_Z) return klawisz;
    return -1;
}

QString TekstZnaku(int kod) {
    // Only the low byte is used: 0x41 and 0x141 both give "A", and a low byte of 0 gives no text.
    const int bajt = kod & 0xFF;
    return bajt == 0 ? QString() : QString(QChar(bajt));
}

namespace {

// The "tag" property is set only for a non-zero tag, so an untagged widget reads back 0 through
// Tag, which no hot-key function uses.
template <typename T> T* Nazwany(T* w, const char* nazwa, int tag = 0) {
    w->setObjectName(QLatin1String(nazwa));
    if (tag) w->setProperty("tag", tag);
    return w;
}

int Tag(const QObject* o) {
    return o ? o->property("tag").toInt() : 0;
}

} // namespace

TFrmUstawieniaProgramu::TFrmUstawieniaProgramu(QWidget* wlasciciel)
    : TOknoPomocnicze(wlasciciel, QStringLiteral("FrmUstawieniaProgramu"), 571, 464, true) {
    setProperty("tag", 2);
    setModal(true);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The default opener hands the path, as a local file URL, to QDesktopServices; tests can put
    // their own function in Otworz.
    Otworz = [](const QString& sciezka) { QDesktopServices::openUrl(QUrl::fromLocalFile(sciezka)); };

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(10, 10, 10, 10);
    uklad->setSpacing(8);
    // Single border: the window takes the size its translated contents need.
    uklad->setSizeConstraint(QLayout::SetFixedSize);

    grpZapisUstawien = Nazwany(new QGroupBox(this), "grpZapisUstawien", 250);
    auto* ukladZapisu = new QVBoxLayout(grpZapisUstawien);
    auto pole = [this](const char* nazwa, int tag) {
        return Nazwany(new QCheckBox(grpZapisUstawien), nazwa, tag);
    };
    chbxPolozenieOkna = pole("chbxPolozenieOkna", 251);
    chbxRozmiarOkna = pole("chbxRozmiarOkna", 252);
    chbxKomunikatZamkniecia = pole("chbxKomunikatZamkniecia", 253);
    // Kept and saved, never shown: no sound depends on it, and nothing goes online.
    chbxDzwiekBledow = pole("chbxDzwiekBledow", 0);
    chbxAktualizacjeOnline = pole("chbxAktualizacjeOnline", 0);
    chbxInformacjaSterownikiFtdi = pole("chbxInformacjaSterownikiFtdi", 254);
    chbxInformujPrzyKazdymPolaczeniu = pole("chbxInformujPrzyKazdymPolaczeniu", 255);
    for (QCheckBox* c :
         {chbxPolozenieOkna, chbxRozmiarOkna, chbxKomunikatZamkniecia, chbxDzwiekBledow,
          chbxAktualizacjeOnline, chbxInformacjaSterownikiFtdi, chbxInformujPrzyKazdymPolaczeniu})
        ukladZapisu->addWidget(c);
    // Added to the layout first and then hidden, so PokazAktualizacjeOnline can show the updates
    // box in its place later.
    chbxDzwiekBledow->hide();
    chbxAktualizacjeOnline->hide();
    // Also when the program ticks it, as a click would.
    connect(chbxInformacjaSterownikiFtdi, &QCheckBox::toggled, this,
            [this] { chbxInformacjaSterownikiFtdiClick(); });
    uklad->addWidget(grpZapisUstawien);

    grpFoldery = Nazwany(new QGroupBox(this), "grpFoldery", 256);
    auto* ukladFolderow = new QGridLayout(grpFoldery);
    ukladFolderow->setColumnStretch(1, 1);
    auto folder = [this, ukladFolderow](int wiersz, const char* etykieta, int tag, QLabel*& lbl,
                                        const char* edycja, QLineEdit*& edt, const char* przycisk,
                                        QPushButton*& btn) {
        lbl = Nazwany(new QLabel(grpFoldery), etykieta, tag);
        edt = Nazwany(new QLineEdit(grpFoldery), edycja);
        edt->setReadOnly(true);
        edt->setMinimumWidth(320);
        btn = Nazwany(new QPushButton(grpFoldery), przycisk, 260);
        // Off so that Enter in the dialog does not press these buttons, as QDialog push buttons
        // otherwise do; the same holds for the bottom buttons.
        btn->setAutoDefault(false);
        ukladFolderow->addWidget(lbl, wiersz, 0);
        ukladFolderow->addWidget(edt, wiersz, 1);
        ukladFolderow->addWidget(btn, wiersz, 2);
    };
    folder(0, "lblSciezkaUstawienia", 257, lblSciezkaUstawienia, "edtSciezkaUstawienia", edtSciezkaUstawienia,
           "SpeedButton2", SpeedButton2);
    folder(1, "lblSciezkaOscyloskop", 258, lblSciezkaOscyloskop, "edtSciezkaOscyloskop", edtSciezkaOscyloskop,
           "SpeedButton3", SpeedButton3);
    folder(2, "lblSciezkaInne", 259, lblSciezkaInne, "edtSciezkaInne", edtSciezkaInne, "SpeedButton4",
           SpeedButton4);
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    uklad->addWidget(grpFoldery);

    pnlFunkcjeKlawiszy = Nazwany(new QGroupBox(this), "pnlFunkcjeKlawiszy", 261);
    auto* ukladKlawiszy = new QGridLayout(pnlFunkcjeKlawiszy);
    ukladKlawiszy->setHorizontalSpacing(10);
    // Columns 1 and 3 hold the labels and take the spare width, while the edits stay 44 wide.
    ukladKlawiszy->setColumnStretch(1, 1);
    ukladKlawiszy->setColumnStretch(3, 1);
    // Label tags are those of the pages' own captions.
    auto skrot = [this, ukladKlawiszy](int funkcja, const char* etykieta, int tagEtykiety, QLabel*& lbl,
                                       const char* edycja, QLineEdit*& edt) {
        lbl = Nazwany(new QLabel(pnlFunkcjeKlawiszy), etykieta, tagEtykiety);
        // The edit's tag is its function number, which eventFilter and edtzInfoAutaKeyDown read
        // back to know which hot key is being set.
        edt = Nazwany(new QLineEdit(pnlFunkcjeKlawiszy), edycja, funkcja);
        edt->setReadOnly(true);
        edt->setAlignment(Qt::AlignCenter);
        edt->setFixedWidth(44);
        edt->installEventFilter(this);
        lbl->setBuddy(edt);
        // Two functions per row, edit then label, in columns 0-1 or 2-3; example: function 5 goes
        // to row 2, column 0 and function 6 to row 2, column 2, each label one column to the
        // right.
        const int wiersz = (funkcja - 1) / 2, kolumna = (funkcja - 1) % 2 * 2;
        ukladKlawiszy->addWidget(edt, wiersz, kolumna);
        ukladKlawiszy->addWidget(lbl, wiersz, kolumna + 1);
    };
    skrot(1, "lblzInfoAuta", 37, lblzInfoAuta, "edtzInfoAuta", edtzInfoAuta);
    skrot(2, "lblzNastawyZaa", 25, lblzNastawyZaa, "edtzNastawyZaa", edtzNastawyZaa);
    skrot(3, "lblzKalibracja", 65, lblzKalibracja, "edtzKalibracja", edtzKalibracja);
    skrot(4, "lblzMapa", 66, lblzMapa, "edtzMapa", edtzMapa);
    skrot(5, "lblzOscyloskop", 67, lblzOscyloskop, "edtzOscyloskop", edtzOscyloskop);
    skrot(6, "lblzBledy", 68, lblzBledy, "edtzBledy", edtzBledy);
    uklad->addWidget(pnlFunkcjeKlawiszy);

    auto* przyciski = new QHBoxLayout;
    btnUstawieniaFabryczne = Nazwany(new QPushButton(this), "btnUstawieniaFabryczne", 262);
    btnZamknijOkno = Nazwany(new QPushButton(this), "btnZamknijOkno", 137);
    btnUstawieniaFabryczne->setAutoDefault(false);
    btnZamknijOkno->setAutoDefault(false);
    przyciski->addWidget(btnUstawieniaFabryczne);
    przyciski->addStretch(1);
    przyciski->addWidget(btnZamknijOkno);
    uklad->addLayout(przyciski);
    // Factory defaults are left to the owner; with no callback the button does nothing.
    connect(btnUstawieniaFabryczne, &QPushButton::clicked, this, [this] {
        if (OnUstawieniaFabryczne) OnUstawieniaFabryczne();
    });
    connect(btnZamknijOkno, &QPushButton::clicked, this, [this] { btnZamknijOknoClick(); });
}

// eventFilter compares this result with the sender, so an edit whose tag is not 1..6, or names
// another edit, is not treated as a hot-key edit.
QLineEdit* TFrmUstawieniaProgramu::EdytorFunkcji(int funkcja) const {
    switch (funkcja) {
    case 1:
        return edtzInfoAuta;
    case 2:
        return edtzNastawyZaa;
    case 3:
        return edtzKalibracja;
    case 4:
        return edtzMapa;
    case 5:
        return edtzOscyloskop;
    case 6:
        return edtzBledy;
    default:
        return nullptr;
    }
}

void TFrmUstawieniaProgramu::PokazKlawisz(QLineEdit* edit, int kod) {
    // Example: code 0x41 shows "a". A null edit is skipped.
    if (edit) edit->setText(TekstZnaku(kod).toLower());
}

bool TFrmUstawieniaProgramu::CzyKlawiszZajety(int klawisz, int funkcja) const {
    // The function's own entry is skipped, so pressing the key it already has is accepted again.
    for (const auto& [f, kod] : Skroty)
        if (f != funkcja && kod == klawisz) return true;
    return false;
}

void TFrmUstawieniaProgramu::edtzInfoAutaKeyDown(QLineEdit* nadawca, int klawisz, Qt::KeyboardModifiers) {
    // The function comes from the sender's tag, so this one handler serves all six hot-key edits.
    const int funkcja = Tag(nadawca);
    if (funkcja < 1 || funkcja > 6) return;
    // Accepts codes 48..89 only: -1, keypad digits (0x60 and up), function keys (0x70 and up) and
    // Z (90) are ignored; example: F2 gives 0x71 = 113, out of range.
    if (klawisz < NajnizszyKodSkrotu || klawisz >= KodZaSkrotami) return;
    // On a duplicate the warning appears only when Pytajacy is set, and both the edit and Skroty
    // stay unchanged.
    if (CzyKlawiszZajety(klawisz, funkcja)) {
        if (Pytajacy) Pytajacy->Ostrzezenie(this, TytulKomunikatu, KomunikatZajetegoKlawisza);
        return;
    }
    PokazKlawisz(nadawca, klawisz);
    // Creates or overwrites this function's entry; other functions keep theirs.
    Skroty[funkcja] = klawisz;
}

bool TFrmUstawieniaProgramu::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (zdarzenie->type() == QEvent::KeyPress) {
        auto* edit = qobject_cast<QLineEdit*>(obiekt);
        if (edit && EdytorFunkcji(Tag(edit)) == edit) {
            auto* k = static_cast<QKeyEvent*>(zdarzenie);
            // Any exception from the handler is swallowed so the event still goes on to the base
            // filter.
            try {
                edtzInfoAutaKeyDown(edit, KodKlawisza(k->key(), k->modifiers()), k->modifiers());
            } catch (...) {
            }
        }
    }
    // This filter never consumes the key itself; the result comes from the base class.
    return TOknoPomocnicze::eventFilter(obiekt, zdarzenie);
}

void TFrmUstawieniaProgramu::OtworzFolder(const QString& sciezka) {
    // A folder that cannot be opened is not reported.
    if (Otworz) Otworz(sciezka);
}

void TFrmUstawieniaProgramu::SpeedButton2Click() {
    OtworzFolder(edtSciezkaUstawienia->text());
}

void TFrmUstawieniaProgramu::SpeedButton3Click() {
    OtworzFolder(edtSciezkaOscyloskop->text());
}

void TFrmUstawieniaProgramu::SpeedButton4Click() {
    OtworzFolder(edtSciezkaInne->text());
}

void TFrmUstawieniaProgramu::PokazAktualizacjeOnline(bool pokaz) {
    chbxAktualizacjeOnline->setVisible(pokaz);
}

void TFrmUstawieniaProgramu::chbxInformacjaSterownikiFtdiClick() {
    // Unticking also clears the per-connection box so it cannot stay on without its parent option;
    // ticking only re-enables it and leaves it unticked. Qt raises toggled only on a real change
    // of state.
    const bool wlaczona = chbxInformacjaSterownikiFtdi->isChecked();
    if (!wlaczona) chbxInformujPrzyKazdymPolaczeniu->setChecked(false);
    chbxInformujPrzyKazdymPolaczeniu->setEnabled(wlaczona);
}

void TFrmUstawieniaProgramu::btnZamknijOknoClick() {
    close();
}

void TFrmUstawieniaProgramu::FormKeyPress(int klawisz) {
    if (klawisz == Qt::Key_Escape) close();
}

void TFrmUstawieniaProgramu::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        FormKeyPress(e->key());
        return;
    }
    TOknoPomocnicze::keyPressEvent(e);
}
