/*
 * Provides the administration password dialog and the code it is compared with. The edit
 * upper-cases whatever is typed, and Tekst returns the upper-cased text. Return, Enter and Escape
 * all accept the dialog, so the caller must judge by Tekst and not by the dialog's result.
 */
#include "TFrmAdminPass.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Volatile: the compiler must not fold the two halves into one string constant.
volatile unsigned char KodA = 0xD7;
volatile unsigned char KodB = 0x4E;

// Gives two upper-case, zero-padded hex digits: 0x05 gives "05".
QString Hex2(unsigned char b) {
    return QString::number(b, 16).toUpper().rightJustified(2, u'0');
}
} // namespace

QString KodAdministracji() {
    return Hex2(KodA) + Hex2(KodB);
}

TFrmAdminPass::TFrmAdminPass(QWidget* wlasciciel) : QDialog(wlasciciel) {
    setObjectName(QStringLiteral("FrmAdminPass"));
    setWindowTitle(QStringLiteral("Administracja"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* uklad = new QVBoxLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setMinimumWidth(180);
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString duze = t.toUpper();
        if (duze != t) {
            // setText moves the cursor to the end, so the position from before the change is put
            // back.
            const int pozycja = Edit1->cursorPosition();
            Edit1->setText(duze);
            Edit1->setCursorPosition(pozycja);
        }
    });
    uklad->addWidget(Edit1);
    setFixedSize(sizeHint());
}

QString TFrmAdminPass::Tekst() const {
    // It is upper-cased again because textEdited reports only the user's edits, not text set from
    // code.
    return Edit1->text().toUpper();
}

void TFrmAdminPass::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
