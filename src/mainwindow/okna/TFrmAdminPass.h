#pragma once
// The access dialog of the administration menu: one upper-case password edit;
// Enter or Esc closes it.
#include <QDialog>

class QLineEdit;

class TFrmAdminPass : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAdminPass(QWidget* wlasciciel);
    QString Tekst() const;
    QLineEdit* Edit1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The administration code, built when asked for from two byte constants so
// that it never stands whole in the program file.
QString KodAdministracji();
