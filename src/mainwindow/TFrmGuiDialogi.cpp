// The controller's questions to the user: file dialogs, Yes/No questions and
// the settings-file window.
#include "TFrmGui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QVBoxLayout>

namespace {
// "name (*.ext)|*.ext" -> "name (*.ext)"
QString FiltrQt(const QString& filtr) {
    return filtr.section(QLatin1Char('|'), 0, 0);
}

QString ZRozszerzeniem(const QString& sciezka, const QString& domyslne) {
    if (sciezka.isEmpty() || !QFileInfo(sciezka).suffix().isEmpty()) return sciezka;
    QString rozszerzenie = domyslne;
    rozszerzenie.remove(QLatin1Char('*'));
    return sciezka + rozszerzenie;
}
} // namespace

QString TFrmGui::WybierzPlikDoZapisu(const TParametryDialoguPliku& p) {
    const QString start = QDir(p.Folder).filePath(p.NazwaPliku);
    return ZRozszerzeniem(QFileDialog::getSaveFileName(this, p.Tytul, start, FiltrQt(p.Filtr)),
                          p.DomyslneRozszerzenie);
}

QString TFrmGui::WybierzPlikDoOdczytu(const TParametryDialoguPliku& p) {
    return QFileDialog::getOpenFileName(this, p.Tytul, p.Folder, FiltrQt(p.Filtr));
}

bool TFrmGui::PytanieTakNie(const QString& tekst) {
    return Pytajacy_->PytanieTakNie(this, TytulProduktu, tekst);
}

void TFrmGui::BladZapisuPliku(const QString& sciezka, const QString& opis) {
    Pytajacy_->Ostrzezenie(this, TytulProduktu, sciezka + QStringLiteral("\n\n") + opis);
}

std::optional<TWyborOdczytuUstawien> TFrmGui::WybierzOdczytUstawien(const QStringList& tryby,
                                                                    bool trybAktywny) {
    QDialog okno(this);
    okno.setWindowTitle(TytulProduktu);
    auto* uklad = new QVBoxLayout(&okno);
    auto* cbxTryb = new QComboBox(&okno);
    cbxTryb->addItems(tryby);
    cbxTryb->setEnabled(trybAktywny);
    uklad->addWidget(cbxTryb);
    const QStringList grupy = {tr("Settings"),
                               tr("Petrol map"),
                               tr("Gas map"),
                               tr("RPM correction"),
                               tr("Reducer temp. correction"),
                               tr("Gas temp. correction"),
                               tr("Gas pressure correction")};
    std::vector<QCheckBox*> pola;
    for (const QString& g : grupy) {
        auto* pole = new QCheckBox(g, &okno);
        pole->setChecked(true);
        uklad->addWidget(pole);
        pola.push_back(pole);
    }
    auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &okno);
    QObject::connect(przyciski, &QDialogButtonBox::accepted, &okno, &QDialog::accept);
    QObject::connect(przyciski, &QDialogButtonBox::rejected, &okno, &QDialog::reject);
    uklad->addWidget(przyciski);
    if (okno.exec() != QDialog::Accepted) return std::nullopt;
    TWyborOdczytuUstawien wybor;
    wybor.Tryb = cbxTryb->currentIndex();
    wybor.Nastawy = pola[0]->isChecked();
    wybor.MapaBenzyny = pola[1]->isChecked();
    wybor.MapaGazu = pola[2]->isChecked();
    wybor.KorektaObrotow = pola[3]->isChecked();
    wybor.KorektaTempReduktora = pola[4]->isChecked();
    wybor.KorektaTempGazu = pola[5]->isChecked();
    wybor.KorektaCisnieniaGazu = pola[6]->isChecked();
    return wybor;
}
