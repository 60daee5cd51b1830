// The controller's questions to the user: file dialogs, Yes/No questions and
// the settings-file window.
#include "TFrmGui.h"

#include "StaleOkna.h"
#include "TSterownik.h"
#include "TStronaNastaw.h"
#include "TStronaParametrow.h"
#include "TlumaczFormularz.h"
#include "TransmisjaBiezaca.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {
// "name (*.ext)|*.ext" -> "name (*.ext)"
QString FiltrQt(const QString& filtr) {
    // Keeps the text before the first '|'; a filter without '|' comes back whole.
    return filtr.section(QLatin1Char('|'), 0, 0);
}

QString ZRozszerzeniem(const QString& sciezka, const QString& domyslne) {
    // An empty path, which is what a cancelled dialog returns, and any path that already has a
    // suffix come back unchanged.
    if (sciezka.isEmpty() || !QFileInfo(sciezka).suffix().isEmpty()) return sciezka;
    QString rozszerzenie = domyslne;
    // Every '*' is removed, so "*.cfg" becomes ".cfg" and "C:/dane/plik" becomes
    // "C:/dane/plik.cfg"; a default written without a dot is appended as it stands.
    rozszerzenie.remove(QLatin1Char('*'));
    return sciezka + rozszerzenie;
}
} // namespace

QString TFrmGui::WybierzPlikDoZapisu(const TParametryDialoguPliku& p) {
    // The dialog starts in the given folder with the suggested name already filled in.
    const QString start = QDir(p.Folder).filePath(p.NazwaPliku);
    // The controller asks its own overwrite question, about the name with its
    // extension; the dialog's own came before it and the user answered twice.
    return ZRozszerzeniem(QFileDialog::getSaveFileName(this, p.Tytul, start, FiltrQt(p.Filtr), nullptr,
                                                       QFileDialog::DontConfirmOverwrite),
                          p.DomyslneRozszerzenie);
}

QString TFrmGui::WybierzPlikDoOdczytu(const TParametryDialoguPliku& p) {
    // Unlike the save dialog, there is no extension handling here; a cancelled dialog returns an
    // empty path.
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
    TFrmOdczytWgrywanieUstawien& okno = *FrmOdczytWgrywanieUstawien;
    // The one window object is reused, so it is translated again before each showing in case the
    // language has changed since the last one.
    if (Jezyk_) TlumaczFormularz(*Jezyk_, &okno);
    {
        // The list is rebuilt and set to index 0 with signals blocked, so rebuilding it starts no
        // mode check.
        const QSignalBlocker blokada(okno.cbxTrybPracy);
        okno.cbxTrybPracy->clear();
        okno.cbxTrybPracy->addItems(tryby);
        okno.cbxTrybPracy->setCurrentIndex(0);
    }
    okno.cbxTrybPracy->setEnabled(trybAktywny);
    okno.exec();
    // Only a Wynik of 1 counts as a confirmed choice; any other value gives nullopt.
    if (okno.Wynik != 1) return std::nullopt;
    return okno.Wybor();
}

bool TFrmGui::SprawdzTrybWgrywania() {
    TFrmOdczytWgrywanieUstawien& okno = *FrmOdczytWgrywanieUstawien;
    // Only mode index 1 needs live data; every other index passes at once.
    if (okno.cbxTrybPracy->currentIndex() != 1) return true;
    // The work mode is that of the latest live frame; without live data it is stale.
    const TTransmisjaBiezaca t = Sterownik_->PobierzTransmisjeBiezaca();
    // The choice is accepted only while live transmission is active and the latest frame reports
    // the Benzyna work mode.
    if (t.TransmisjaAktywna && t.TrybPracy == RamkaBiezaca::Benzyna) return true;
    {
        // The list goes back to index 0 without emitting a signal, so this method is not entered
        // again; OdswiezWybor then refreshes the choice before the warning is shown over the
        // window.
        const QSignalBlocker blokada(okno.cbxTrybPracy);
        okno.cbxTrybPracy->setCurrentIndex(0);
    }
    okno.OdswiezWybor();
    Pytajacy_->Ostrzezenie(&okno, TytulProduktu, Jezyk_->Komunikat(26));
    return false;
}

void TFrmGui::ZmianaTrybuWgrywaniaUstawien() {
    TFrmOdczytWgrywanieUstawien& okno = *FrmOdczytWgrywanieUstawien;
    // A rejected index 1 has already been reset and refreshed by SprawdzTrybWgrywania, so the
    // method returns instead of refreshing a second time.
    if (okno.cbxTrybPracy->currentIndex() == 1 && !SprawdzTrybWgrywania()) return;
    okno.OdswiezWybor();
}

void TFrmGui::PokazOknoDoZrzutu(const QString& nazwa) {
    // Through their own openers where the program has one.
    static const std::pair<const char*, int> zNastawy[] = {
        {"FrmTypSilnika", 0},          {"FrmFiltrObrotow", 3},         {"FrmTypWtrysku", 4},
        {"FrmWtryskiwaczGazowy", 9},   {"FrmWskaznikPoziomuGazu", 15}, {"FrmOpoznieniePrzelaczenia", 34},
        {"FrmDzwiekPrzelaczenia", 39}, {"FrmSzybkiStart", 177},        {"FrmAdaptacja", 184}};
    // Names in this table open their setting through the settings page, using the id given; the
    // first match ends the search.
    for (const auto& [okno, id] : zNastawy)
        if (nazwa == QLatin1String(okno)) {
            Strony_.Nastaw->OtworzOknoNastawy(id);
            return;
        }
    if (nazwa == u"FrmParametrBiezacy") {
        Strony_.Parametrow->PrzelaczOknoParametru(NumerParametru::Obroty);
        return;
    }
    if (nazwa == u"FrmNastawaPomoc") {
        // If there is no control for that setting, nothing is shown.
        if (TKontrolkaNastaw* k = Strony_.Nastaw->PierwszaKontrolka(NumerNastawy::ObrotyPrzelaczenia))
            Strony_.Nastaw->PokazPomocNastawy(k);
        return;
    }
    if (nazwa == u"FrmUstawieniaProgramu") {
        // Filled as its menu item would, but not waited for.
        PrzygotujOknoUstawien();
        FrmUstawieniaProgramu->show();
        FrmUstawieniaProgramu->raise();
        return;
    }
    // Any other name is searched for among the direct children of type TOknoPomocnicze; a name
    // with no match does nothing, and a match is translated (when a language is loaded), centred
    // and brought to the front.
    auto* okno = findChild<TOknoPomocnicze*>(nazwa, Qt::FindDirectChildrenOnly);
    if (!okno) return;
    if (Jezyk_) TlumaczFormularz(*Jezyk_, okno);
    okno->move(geometry().center() - QPoint(okno->width() / 2, okno->height() / 2));
    okno->show();
    okno->raise();
}
