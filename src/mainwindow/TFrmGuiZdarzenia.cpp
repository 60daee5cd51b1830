// The controller event dispatcher: the only place where the window reacts to
// the controller object, as one table of events, and the idle work. It reads
// the controller object through its getters, writes the status panels, the
// info line and the components the events own, and reaches every page through
// its page object.
#include "TFrmGui.h"

#include "KolorWin.h"
#include "StaleOkna.h"
#include "TBlokadaOdswiezania.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramuRejestr.h"
#include "TSterownik.h"
#include "TStronaBledow.h"
#include "TStronaInformacji.h"
#include "TStronaKalibracji.h"
#include "TStronaNastaw.h"
#include "TStronaOpcji.h"
#include "TStronaOscyloskopu.h"
#include "TStronaParametrow.h"
#include "TlumaczFormularz.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <numeric>

namespace {

// The fixed part of a live reply: the frame header, then session, block
// offset, two status bytes, status code and argument, rpm and load.
constexpr std::size_t NajkrotszaRamkaBiezaca = 6 + 9;

// Writes the text only when it differs from what the label shows, so a live frame with unchanged
// values leaves the label alone; a null label is ignored.
void UstawTekst(QLabel* l, const QString& tekst) {
    if (l && l->text() != tekst) l->setText(tekst);
}

// Compares the widget's current Window palette colour with the converted colour and calls UstawTlo
// only on a change; a null widget is ignored.
void UstawTloGdyInne(QWidget* w, unsigned kolor) {
    if (w && w->palette().color(QPalette::Window) != KolorWin(kolor)) UstawTlo(w, kolor);
}

// The maximum is set before the minimum, so Qt's setMinimum decides the final range. If the
// reported minimum is above the maximum, Qt raises the maximum to it and the range collapses to
// that one value.
void UstawZakres(QProgressBar* p, int maksimum, int minimum, int pozycja) {
    p->setMaximum(maksimum);
    p->setMinimum(minimum);
    // The bar keeps its position when given one outside its range; the
    // calibration may report one.
    p->setValue(std::clamp(pozycja, p->minimum(), p->maximum()));
}

} // namespace

// Empty functions are replaced by no-ops, so ZdarzenieEtapPolaczenia and ZdarzenieKrokWgrywania
// can call Czekaj_ and PrzetworzKomunikaty_ without checking them.
void TFrmGui::UstawFunkcjeCzekania(std::function<void(int ms)> czekaj,
                                   std::function<void()> przetworzKomunikaty) {
    Czekaj_ = czekaj ? std::move(czekaj) : [](int) {};
    PrzetworzKomunikaty_ = przetworzKomunikaty ? std::move(przetworzKomunikaty) : [] {};
}

// Runs the box at once when there is no controller object or no link tick is in progress.
// Otherwise it is queued with a zero timeout and runs from the event loop after the current tick
// returns.
void TFrmGui::PokazPoTikuLacza(std::function<void()> pokaz) {
    if (!Sterownik_ || !Sterownik_->TikLaczaTrwa()) {
        pokaz();
        return;
    }
    // `this` is the context object, so Qt drops the queued call if the window is deleted first.
    QTimer::singleShot(0, this, [this, pokaz = std::move(pokaz)] {
        // The window may be torn down, or its asker cleared, between queueing and running, so both
        // are checked again here.
        if (Zniszczony_ || !Pytajacy_) return;
        try {
            pokaz();
        } catch (const std::exception&) {
            // A box that fails to open must not take the event loop down.
        }
    });
}

void TFrmGui::ObsluzZdarzenieSterownika(TZdarzenie kod, const TDaneZdarzenia& dane) {
    // Returns before any work, including the upload restart at the end, while the window is
    // destroyed or the controller object, language module or options page is not set.
    if (Zniszczony_ || !Sterownik_ || !Jezyk_ || !Strony_.Opcji) return;
    try {
        switch (kod) {
        case TZdarzenie::ObslugaUstawiona:
            // Reloads the connection, ignition and work-mode panels from the controller object's
            // current getters.
            UstawStanPolaczenia(Sterownik_->PobierzStanPolaczenia());
            UstawStanStacyjki(Sterownik_->PobierzStanStacyjki());
            UstawTrybPracy(Sterownik_->PobierzTrybPracy());
            break;
        case TZdarzenie::NastawaZmieniona:
            Strony_.Nastaw->OdswiezNastawy(false);
            break;
        case TZdarzenie::FolderyZapisu:
            ZdarzenieFoldery(false);
            break;
        case TZdarzenie::PlikWczytany:
            ZdarzenieFoldery(true);
            break;
        case TZdarzenie::NastawyOdczytane:
            ZdarzenieNastawy(false);
            break;
        case TZdarzenie::StaryDriverFtdi:
            // UwagaFtdi turns the warning on. UwagaFtdiZawsze clears the shown flag on every
            // event, so each one shows the box again; without it the box appears once, and
            // UwagaFtdiPokazana stays set for the rest of the run.
            if (UwagaFtdi) {
                if (UwagaFtdiZawsze) UwagaFtdiPokazana = false;
                // Set before the box opens: an event during the box shows no second one.
                if (!UwagaFtdiPokazana) {
                    UwagaFtdiPokazana = true;
                    PokazPoTikuLacza(
                        [this] { Pytajacy_->Ostrzezenie(this, TytulProduktu, Jezyk_->Komunikat(2)); });
                }
            }
            break;
        case TZdarzenie::IdentyfikacjaOdczytana:
            ZdarzenieIdentyfikacja(false);
            break;
        case TZdarzenie::DaneBiezace:
            // The live frame comes from the event data; ZdarzenieDaneBiezace reads the decoded
            // values through the getters.
            ZdarzenieDaneBiezace(dane.RamkaDanychBiezacych());
            break;
        case TZdarzenie::Rozlaczono: {
            // Calibration mode is left first, then the panel is set to state 1 and the data is
            // marked stale. Tag 20 is what OdswiezPolaczRozlacz reads to redraw the connect
            // button.
            Strony_.Kalibracji->UstawTrybKalibracji(false);
            UstawStanPolaczenia(1);
            PokazDaneNieaktualne();
            TagPolaczRozlacz = 20;
            OdswiezPolaczRozlacz();
            // An upload that has not started waits for a controller that is gone;
            // one that started and is no longer running has ended without its
            // finish event and must not keep the window locked.
            if (UploadFirmwareOczekuje && !UploadFirmwareRozpoczety) UploadFirmwareOczekuje = false;
            if (UploadFirmwareRozpoczety && !Sterownik_->CzyWgrywanieFirmware()) {
                UploadFirmwareOczekuje = false;
                UploadFirmwareRozpoczety = false;
            }
            // The lock is a scoped object: it lives to the end of this braced case, covering the
            // mode changes and the window close below. The braces are also what allow a local
            // declaration inside a case.
            TBlokadaOdswiezania blokada(this);
            UstawTrybLaczenia(false);
            Strony_.Informacji->UstawTrybFirmware(false);
            // Saving the car stays refused until a later connection reaches stage 10
            // (ZdarzenieEtapPolaczenia sets it again).
            ZapisAutaDozwolony = false;
            FrmKalibracjaPomijanie->close();
            break;
        }
        case TZdarzenie::EtapPolaczenia:
            ZdarzenieEtapPolaczenia();
            break;
        case TZdarzenie::ZaDuzoBledowLacza:
            // Gives the same status display as a disconnect, but leaves the modes, the upload
            // flags and the open windows as they are.
            UstawStanPolaczenia(1);
            PokazDaneNieaktualne();
            break;
        case TZdarzenie::SterownikNieZnaleziony:
            PokazPoTikuLacza([this] { Pytajacy_->Ostrzezenie(this, TytulProduktu, Jezyk_->Komunikat(3)); });
            break;
        case TZdarzenie::AutoszukanieNaPorcie: {
            // Only the port and its text are copied into the window's connection parameters; their
            // other fields keep their values.
            const TParametryPolaczenia p = Sterownik_->PobierzParametryPolaczenia();
            ParametryPolaczenia.Port = p.Port;
            ParametryPolaczenia.Tekst = p.Tekst;
            DodajKomunikat(Jezyk_->TekstDodatkowy(22) + QStringLiteral("  ") + p.Tekst);
            break;
        }
        case TZdarzenie::HistoriaZmian:
            Strony_.Informacji->PokazHistorieZmian();
            break;
        case TZdarzenie::Bledy:
            Strony_.Bledow->PokazBledy();
            break;
        case TZdarzenie::InformacjeSamochodu:
            Strony_.Informacji->PokazInformacjeSamochodu();
            // Cleared so that the next live frame reporting OBD asks the controller object again
            // for the supported PIDs.
            WspieranePidyZadane_ = false;
            break;
        case TZdarzenie::StronaFirmwareZapisana:
            // Shows one more than the returned progress, so a returned 0 puts the bar at 1.
            Strony_.Informacji->pbarAktualizacja->setValue(Sterownik_->PobierzPostepFirmware() + 1);
            break;
        case TZdarzenie::FirmwareWgrane:
            Strony_.Informacji->pbarAktualizacja->setValue(0);
            // Both flags: a started flag left set kept every setting change,
            // settings file and later upload refused for the rest of the run.
            UploadFirmwareOczekuje = false;
            UploadFirmwareRozpoczety = false;
            PokazPoTikuLacza([this] { Pytajacy_->Informacja(this, TytulProduktu, Jezyk_->Komunikat(8)); });
            break;
        case TZdarzenie::NastawyDomyslne:
            Strony_.Kalibracji->Odswiez();
            PokazPoTikuLacza([this] { Pytajacy_->Informacja(this, TytulProduktu, Jezyk_->Komunikat(9)); });
            break;
        case TZdarzenie::NazwaSterownika:
        // These two events are handled elsewhere, through the pages that read their data.
        case TZdarzenie::WspieranePidy:
            break;
        case TZdarzenie::WybranePidy:
            PustaObsluga();
            break;
        case TZdarzenie::BledyObdBiezace:
            Strony_.Informacji->PokazBledyObd(RodzajBleduObd::Biezacy, true);
            break;
        case TZdarzenie::BledyObdZarejestrowane:
            Strony_.Informacji->PokazBledyObd(RodzajBleduObd::Oczekujacy, false);
            break;
        case TZdarzenie::BledyObdStale:
            Strony_.Informacji->PokazBledyObd(RodzajBleduObd::Trwaly, false);
            break;
        case TZdarzenie::KalibracjaPrzerwana:
            ZdarzenieKalibracjaPrzerwana();
            break;
        case TZdarzenie::KalibracjaZakonczona:
            Strony_.Kalibracji->UstawTrybKalibracji(false);
            Strony_.Kalibracji->KrzywaPoKalibracji();
            Strony_.Bledow->DodajZdarzenieRejestru(11);
            Strony_.Kalibracji->PokazKomunikatKalibracji(2, Jezyk_->Komunikat(11));
            // The map page is shown after calibration unless the control-algorithm setting equals
            // 1.
            if (Sterownik_->PobierzNastawe(NumerNastawy::AlgorytmSterowania).Wartosc != 1)
                UstawStrone(IndeksStrony(tbsMapa));
            break;
        case TZdarzenie::PostepKalibracji:
            ZdarzeniePostepKalibracji();
            break;
        case TZdarzenie::AktywneWtryskiwacze: {
            // Bit i of the mask sets row i. For example, a mask of 0b101 checks rows 0 and 2 and
            // clears the rest.
            const int maska = Sterownik_->PobierzTransmisjeBiezaca().MaskaWtryskiwaczy;
            // The flag is held true only while the rows are set and redrawn, and is cleared again
            // right after.
            AktualizacjaWtryskiwaczy = true;
            for (std::size_t i = 0; i < Strony_.Parametrow->KontrolkiCW().size(); ++i)
                Strony_.Parametrow->KontrolkiCW()[i]->UstawZaznaczenie((maska >> i) & 1);
            Strony_.Parametrow->RysujWtryskiwacze();
            AktualizacjaWtryskiwaczy = false;
            break;
        }
        case TZdarzenie::PytanieKalibracji:
            ZdarzeniePytanieKalibracji();
            break;
        case TZdarzenie::TrybKalibracji:
            Strony_.Kalibracji->UstawTrybKalibracji(true);
            break;
        case TZdarzenie::NastawyObd:
            Strony_.Informacji->WypelnijUstawieniaObd();
            break;
        case TZdarzenie::MapaOdczytana:
            // The map is redrawn only while its page is the active one; otherwise the page picks
            // up the data when it is next refreshed.
            if (AktywnaStrona() == tbsMapa) Strony_.Kalibracji->Odswiez();
            break;
        case TZdarzenie::RamkiZamrozone:
            Strony_.Bledow->PokazRamkiZamrozone();
            // The frozen-frames button is enabled once the frames have arrived and disabled again
            // when a new read begins (the next event).
            Strony_.Bledow->btnRamkiZamrozone->setEnabled(true);
            break;
        case TZdarzenie::OdczytRamekZamrozonych:
            FrmRamkiZamrozone->close();
            Strony_.Bledow->btnRamkiZamrozone->setEnabled(false);
            DodajKomunikat(Jezyk_->TekstDodatkowy(59));
            break;
        case TZdarzenie::NastawyZPliku:
            ZdarzenieNastawy(true);
            break;
        case TZdarzenie::MapyZPliku:
            Strony_.Kalibracji->Odswiez();
            break;
        case TZdarzenie::WgrywanieUstawien: {
            // The progress form is translated before it is shown, and the bar is reset to 0 for
            // the new upload.
            TlumaczFormularz(*Jezyk_, FrmWgrywanieUstawienPostep);
            QProgressBar* pasek = Strony_.Nastaw->pbarWgrywanie;
            // One unit a step the upload waits to see acknowledged: the bar ends full.
            pasek->setRange(0, std::max(1, Sterownik_->PobierzLiczbeKrokowWgrywania()));
            pasek->setValue(0);
            FrmWgrywanieUstawienPostep->show();
            break;
        }
        case TZdarzenie::KrokWgrywaniaUstawien:
            ZdarzenieKrokWgrywania();
            break;
        case TZdarzenie::UsypianieKomputera:
            DodajKomunikat(Jezyk_->TekstDodatkowy(65));
            break;
        case TZdarzenie::WybudzenieKomputera:
            DodajKomunikat(Jezyk_->TekstDodatkowy(66));
            TagPolaczRozlacz = 21;
            OdswiezPolaczRozlacz();
            break;
        case TZdarzenie::OscyloskopZPliku: {
            const TInformacjeSterownik info = Sterownik_->PobierzInformacjeSterownik();
            const std::span<const std::uint8_t> bufor = Sterownik_->PobierzBuforOscyloskopu();
            // The reported length is clamped to 0..buffer size, so the call to first() stays
            // inside the span. For example, a length of 5000 with a 4096-byte buffer gives 4096,
            // and a negative length gives 0.
            const auto dlugosc = static_cast<std::size_t>(std::clamp<long long>(
                Sterownik_->PobierzDlugoscWczytanegoOscyloskopu(), 0, static_cast<long long>(bufor.size())));
            Strony_.Oscyloskopu->WczytajDane(info.RozmiarRamki, info.OkresProbkowania, bufor.first(dlugosc));
            UstawStrone(IndeksStrony(tbsOscyloskop));
            Strony_.Oscyloskopu->Odswiez(TOscyloskop::Glowny);
            break;
        }
        case TZdarzenie::RejestrStanuPracy:
            // The register is copied into the page before the page redraws from it.
            Strony_.Bledow->RejestrStanuPracy = Sterownik_->PobierzRejestrStanuPracy();
            Strony_.Bledow->OdswiezRejestrStanuPracy();
            break;
        case TZdarzenie::WymaganaStaraWersja:
            PokazPoTikuLacza([this] { Pytajacy_->Ostrzezenie(this, TytulProduktu, Jezyk_->Komunikat(33)); });
            break;
        case TZdarzenie::BladOdczytuPliku:
            PokazPoTikuLacza([this] { Pytajacy_->Ostrzezenie(this, TytulProduktu, Jezyk_->Komunikat(34)); });
            break;
        case TZdarzenie::IdentyfikacjaZPliku:
            ZdarzenieIdentyfikacja(true);
            break;
        case TZdarzenie::KomunikatStanuPracy:
            Strony_.Bledow->DodajZdarzenieRejestru(Sterownik_->PobierzTransmisjeBiezaca().KodKomunikatu);
            break;
        case TZdarzenie::RaportZapisany: {
            TStronaOscyloskopu& o = *Strony_.Oscyloskopu;
            // The report form is prefilled from the stored contact options, with the saved report
            // file as the only attachment. The extra-attachment button is hidden and the
            // description is emptied.
            o.edtEmail->setText(Opcje_->CzytajTekst(QLatin1String(OpcjaProgramu::Email), QString()));
            o.edtImieNazwisko->setText(
                Opcje_->CzytajTekst(QLatin1String(OpcjaProgramu::ImieNazwisko), QString()));
            o.edtTelefon->setText(Opcje_->CzytajTekst(QLatin1String(OpcjaProgramu::Telefon), QString()));
            o.spdbtnZalacznik->hide();
            o.edtZalacznik1->setText(Sterownik_->PobierzPlikRaportu());
            o.memOpis->clear();
            TlumaczFormularz(*Jezyk_, FrmWysylanieZgloszenia);
            FrmWysylanieZgloszenia->show();
            break;
        }
        case TZdarzenie::Nastawa36NaGranicy:
            // The warning is handed to the settings page to show later, not opened from inside the
            // event.
            Strony_.Nastaw->OdlozOstrzezenie(NumerNastawy::ObrotyPrzelaczenia);
            break;
        case TZdarzenie::Nastawa44NaGranicy:
            Strony_.Nastaw->OdlozOstrzezenie(NumerNastawy::MinimalneObrotyGazu);
            break;
        case TZdarzenie::BladFirmware:
            ZdarzenieBladFirmware(dane.PowodBleduFirmware());
            break;
        case TZdarzenie::WgrywanieNiedokonczone:
            Strony_.Nastaw->WgrywanieNiedokonczone();
            break;
        case TZdarzenie::ZapisUtraconyPrzyResecie: {
            // The text is looked up once and captured by value, so the deferred box shows exactly
            // the line that was logged.
            const QString tekst = Jezyk_->Komunikat(61);
            DodajKomunikat(tekst);
            PokazPoTikuLacza([this, tekst] { Pytajacy_->Ostrzezenie(this, TytulProduktu, tekst); });
            break;
        }
        case TZdarzenie::MapyZaDuzeDoZapisu: {
            const QString tekst = Jezyk_->Komunikat(63);
            DodajKomunikat(tekst);
            PokazPoTikuLacza([this, tekst] { Pytajacy_->Ostrzezenie(this, TytulProduktu, tekst); });
            break;
        }
        // Raised without anything for the window to do.
        case TZdarzenie::RejestrStanuPracyOld:
        case TZdarzenie::NiezgodnoscFirmware:
        case TZdarzenie::ZapisAdresu0:
        case TZdarzenie::KoniecTrybuDualnego:
        case TZdarzenie::WgrywanieOdrzucone:
        case TZdarzenie::PolaczenieRozpoczete:
        case TZdarzenie::BrakPortow:
        case TZdarzenie::WtryskiwaczePotwierdzone:
            break;
        }
    } catch (...) {
        // Nothing may leave into the controller object's timer or its caller.
    }
    // A pending firmware upload starts from the idle work once the controller
    // is ready; each event looks again.
    if (UploadFirmwareOczekuje && !UploadFirmwareRozpoczety && tmrBezczynnosc && !tmrBezczynnosc->isActive())
        tmrBezczynnosc->start();
}

// ---------------------------------------------------------------------------
// Rows of the table.

void TFrmGui::ZdarzenieFoldery(bool plikWczytany) {
    // The paths are kept in the window. An empty path is not written, so the stored option keeps
    // its previous folder.
    SciezkiZapisu = Sterownik_->PobierzSciezkiZapisu();
    if (!SciezkiZapisu.Ustawienia.isEmpty())
        Opcje_->ZapiszTekst(QLatin1String(OpcjaProgramu::FolderUstawien), SciezkiZapisu.Ustawienia);
    if (!SciezkiZapisu.Oscyloskop.isEmpty())
        Opcje_->ZapiszTekst(QLatin1String(OpcjaProgramu::FolderOscylogramow), SciezkiZapisu.Oscyloskop);
    // The same event ends a settings upload into the connected controller: that
    // file is not shown, and the live traces and their recording stay.
    if (plikWczytany && !Sterownik_->CzyWgrywanieUstawien()) {
        // Switches the window to showing data read from a file.
        UstawTrybOdczytuZPliku(true);
        // When the scope data did not come from the same file, the calibration traces and the
        // chart series of both scopes are removed, so no live trace stays next to file data.
        if (!Sterownik_->CzyOscyloskopZPliku()) {
            TStronaOscyloskopu& o = *Strony_.Oscyloskopu;
            o.Wyczysc(TOscyloskop::Kalibracji);
            o.UsunWykresy(TOscyloskop::Glowny);
            o.UsunWykresy(TOscyloskop::Kalibracji);
            o.Odswiez(TOscyloskop::Glowny);
            o.Odswiez(TOscyloskop::Kalibracji);
        }
    }
    // The error state is recomputed from both error lists: the label is coloured 0xFFFF while
    // either list is not empty, and 0 otherwise.
    BledyZapamietane_ =
        !Sterownik_->PobierzBledyBiezace().empty() || !Sterownik_->PobierzBledyZapamietane().empty();
    UstawKolorEtykietyBledow(BledyZapamietane_ ? 0xFFFF : 0);
    PageControlMain->update();
    edtpnlDolnyInfo->clear();
}

void TFrmGui::ZdarzenieNastawy(bool zPliku) {
    // Reads a setting's value by its number from the controller object.
    const auto v = [this](int id) { return Sterownik_->PobierzNastawe(id).Wartosc; };
    TStronaInformacji& inf = *Strony_.Informacji;
    // When setting 120 is 0, the service countdown is shown as the combo box on its first entry
    // and the edit is set to "-". Any other value shows the edit; only the value 1 refills it,
    // further down.
    if (v(120) == 0) {
        inf.cbxInfoCzasDoPrzegladu->show();
        if (inf.cbxInfoCzasDoPrzegladu->count() > 0) inf.cbxInfoCzasDoPrzegladu->setCurrentIndex(0);
        inf.edtInfoCzasDoPrzegladu->hide();
        inf.edtInfoCzasDoPrzegladu->setText(QStringLiteral("-"));
    } else {
        inf.edtInfoCzasDoPrzegladu->show();
        inf.cbxInfoCzasDoPrzegladu->hide();
    }
    Strony_.Nastaw->OznaczNiedomyslneKorekty();
    Strony_.Kalibracji->UstawTagSuwaka(v(55));
    // Settings read from a file put the connection panel into state 5.
    if (zPliku) UstawStanPolaczenia(5);
    Strony_.Kalibracji->UstawUkrycieKrzywej(zPliku);
    Strony_.Nastaw->OdswiezNastawy(zPliku);
    // The same counter text goes to both the information page and the settings page.
    const QString licznik = QString::number(v(126));
    inf.edtLicznikAwaryjnych->setText(licznik);
    Strony_.Nastaw->edtLicznikAwaryjnych->setText(licznik);
    // The frozen-frames button follows one function flag of the controller object.
    Strony_.Bledow->btnRamkiZamrozone->setEnabled(Sterownik_->CzyFunkcja119Bit6());
    if (v(120) == 1) {
        const TInformacjeSterownik info = Sterownik_->PobierzInformacjeSterownik();
        inf.edtInfoCzasDoPrzegladu->setText(
            OdliczaniePrzegladu(v(121), v(122), info.CzasPracyGazMinuty, info.CzasPracyGazSekundy));
    }
    {
        // The lock covers only the injector rows, the indicators and the menu. It is released
        // before UstawRozmiaryNastaw, so the sizing runs unlocked.
        TBlokadaOdswiezania blokada(this);
        AktualizacjaWtryskiwaczy = true;
        for (std::size_t i = 0; i < Strony_.Parametrow->KontrolkiCW().size(); ++i) {
            // Rows are zero-based and injectors one-based: row i is injector i+1.
            const int n = static_cast<int>(i) + 1;
            TKontrolkaCW* wiersz = Strony_.Parametrow->KontrolkiCW()[i];
            // Rows past the reported injector count are hidden. The isHidden checks skip a show or
            // hide that would change nothing.
            if (Sterownik_->CzyLiczbaWtryskiwaczyCoNajmniej(n)) {
                if (wiersz->isHidden()) wiersz->show();
                wiersz->UstawZaznaczenie(Sterownik_->CzyWtryskiwaczAktywny(n));
                const bool wylaczony = Sterownik_->CzyWtryskiwaczTrwaleWylaczony(n);
                wiersz->UstawWylaczony(wylaczony);
                Strony_.Parametrow->UstawStanWtryskiwacza(n, wylaczony);
            } else if (!wiersz->isHidden()) {
                wiersz->hide();
            }
        }
        Strony_.Parametrow->RysujWtryskiwacze();
        AktualizacjaWtryskiwaczy = false;

        for (TKontrolkaPB* k : Strony_.Parametrow->KontrolkiPB()) {
            // Three indicators depend on parameter availability; every other indicator keeps its
            // visibility here.
            if (k->IdParametru == NumerParametru::Lambda2) k->setVisible(Sterownik_->CzyDostepnyParametr8());
            if (k->IdParametru == NumerParametru::TemperaturaSterownika)
                k->setVisible(Sterownik_->CzyDostepnyParametr11());
            if (k->IdParametru == NumerParametru::CisnienieListwy)
                k->setVisible(Sterownik_->CzyDostepnyParametr12());
        }
        Strony_.Parametrow->UkryjKontrolkiPB();
        WypelnijMenuWskaznikow();
        // QLayout::activate recomputes the scroll box's layout now rather than on a later
        // event-loop pass.
        if (QLayout* l = sboxZawartosc->layout()) l->activate();
    }
    UstawRozmiaryNastaw();
    ZadajPrzeliczenieUkladu();
}

void TFrmGui::WypelnijMenuWskaznikow() {
    // QMenu::clear deletes the previous actions that are not used elsewhere, and their connections
    // go with them, so each refill starts from an empty menu.
    menuWskazniki->clear();
    for (int id : Sterownik_->WypelnijMenuParametrow()) {
        // Each action is created with empty text and carries its parameter id as "tag". The
        // options page's translation call at the end names every action once all of them exist.
        QAction* a = menuWskazniki->addAction(QString());
        a->setProperty("tag", id);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, id] {
            // The controller object is checked at click time, since the menu can outlive it.
            if (Sterownik_) Sterownik_->WybranoParametrZMenu(id);
        });
    }
    // The separator gets tag 0 and the close entry tag 37; these tags are how the items are found
    // again outside this method.
    menuWskazniki->addSeparator()->setProperty("tag", 0);
    QAction* zamknij = menuWskazniki->addAction(QString());
    zamknij->setProperty("tag", 37);
    connect(zamknij, &QAction::triggered, this, [this] { ZamknijOknaParametrow(); });
    Strony_.Opcji->TlumaczMenuWskaznikow();
}

void TFrmGui::ZdarzenieIdentyfikacja(bool zPliku) {
    const TInformacjeSterownik info = Sterownik_->PobierzInformacjeSterownik();
    TStronaOscyloskopu& osc = *Strony_.Oscyloskopu;
    // The main scope's channels are rebuilt on a running scope: a paused one is
    // set going first, its button with it (a file opened while paused kept both).
    const auto wznow = [&osc] {
        if (osc.Wstrzymany()) {
            osc.UstawWstrzymanie(false);
            osc.UstawPrzyciskPauzy(false);
        }
    };
    if (!zPliku) {
        // Live identification rebuilds the scope channels only when the controller reports that it
        // changed. A file always rebuilds them, marked as coming from a file.
        if (Sterownik_->PobierzTransmisjeBiezaca().ZmianaSterownika) {
            wznow();
            osc.UstawKanalyOscyloskopu(0, false);
            osc.UstawKanalyOscyloskopuKalibracji();
        }
        // Remembered for the next start only once a controller answered there.
        const TParametryPolaczenia p = Sterownik_->PobierzParametryPolaczenia();
        Opcje_->ZapiszInt(QLatin1String(OpcjaProgramu::OstatniPort), p.Port);
        Opcje_->ZapiszTekst(QLatin1String(OpcjaProgramu::OstatniAdapter), p.Tekst);
        ParametryPolaczenia.Port = p.Port;
        ParametryPolaczenia.Tekst = p.Tekst;
    } else {
        wznow();
        osc.UstawKanalyOscyloskopu(0, true);
    }
    edtpnlDolnyInfo->clear();
    edtInfoBSterownik->setText(info.NazwaWyswietlana);
    edtInfoBNumerSeryjny->setText(info.TekstIdentyfikacji);
    Strony_.Informacji->PokazStanProgramu();
    // The boot memo is used here as a plain text edit.
    auto* memo = static_cast<QPlainTextEdit*>(memoInfoBoot);
    // A bootloader has no firmware details. The version field gets " - " only when it is empty,
    // the panel is set to state 4, and the information page switches to firmware mode.
    if (info.Bootloader) {
        setWindowTitle(TytulOkna() + QStringLiteral(" -   ") + info.NazwaWyswietlana);
        if (edtInfoBWersjaOprogramowania->text().isEmpty())
            edtInfoBWersjaOprogramowania->setText(QStringLiteral(" - "));
        UstawStanPolaczenia(4);
        Strony_.Informacji->UstawTrybFirmware(true);
    } else {
        TStronaInformacji& inf = *Strony_.Informacji;
        inf.edtInfoNazwaSterownika->setText(info.NazwaWyswietlana);
        const QString wersja = info.Wersja + QStringLiteral("  (") + info.DataFirmware + u')';
        edtInfoBWersjaOprogramowania->setText(wersja);
        inf.edtInfWersjaFirmware->setText(wersja);
        inf.edtInfoNumerSeryjny->setText(info.TekstIdentyfikacji);
        // The times are turned into minutes first; 60LL keeps the product in long long. For
        // example, 2 h 30 min gives 150.
        const TUdzialyCzasuPracy u =
            UdzialyCzasuPracy(info.CzasPracyBenzynaGodziny * 60LL + info.CzasPracyBenzynaMinuty,
                              info.CzasPracyGazGodziny * 60LL + info.CzasPracyGazMinuty);
        inf.edtInfoCzasPracyBenzyna->setText(TekstCzasuPracy(info.CzasPracyBenzynaGodziny,
                                                             info.CzasPracyBenzynaMinuty,
                                                             info.CzasPracyBenzynaSekundy, u.Benzyna));
        inf.edtInfoCzasPracyGaz->setText(TekstCzasuPracy(info.CzasPracyGazGodziny, info.CzasPracyGazMinuty,
                                                         info.CzasPracyGazSekundy, u.Gaz));
        setWindowTitle(TytulOkna() + QStringLiteral(" -   ") + info.NazwaWyswietlana);
        // Two lambda probes are offered when parameter 8 is available, and one otherwise.
        Strony_.Kalibracji->UstawLiczbeSondLambda(Sterownik_->CzyDostepnyParametr8() ? 2 : 1);
        memo->clear();
        // The first flag wins when both are set. With neither set, the memo stays empty after the
        // clear above.
        if (info.FlagaWersji1)
            memo->setPlainText(Jezyk_->TekstDodatkowy(35));
        else if (info.FlagaWersji2)
            memo->setPlainText(Jezyk_->TekstDodatkowy(58));
    }
    // Runs for both bootloader and normal identification.
    Strony_.Opcji->UstawNazwyAfr();
}

void TFrmGui::ZdarzenieDaneBiezace(std::span<const std::uint8_t> ramka) {
    // No live values are shown while a bootloader answers, and a frame shorter than its fixed part
    // is dropped before any page sees it.
    if (Sterownik_->PobierzInformacjeSterownik().Bootloader) return;
    if (ramka.size() < NajkrotszaRamkaBiezaca) return;
    const TTransmisjaBiezaca t = Sterownik_->PobierzTransmisjeBiezaca();
    QWidget* strona = AktywnaStrona();

    TStronaOscyloskopu& osc = *Strony_.Oscyloskopu;
    // The main scope stores the frame either way; the last argument tells it whether the scope is
    // on screen, either as the active page or in its own window.
    osc.DodajRamke(TOscyloskop::Glowny, ramka, strona == tbsOscyloskop || FrmOscyloskop->isVisible());
    osc.DodajRamke(TOscyloskop::Kalibracji, ramka, strona == tbsKalibracja);

    // Edge detection on rpm. Rpm 0 logs entry 6 once until rpm returns. A non-zero rpm logs entry
    // 5 after a loss, or on the first non-zero frame of the run. Trace: frames 0, 0, 800, 800 log
    // 6, nothing, 5, nothing.
    if (Sterownik_->PobierzWartoscParametru(NumerParametru::Obroty) == 0) {
        if (!UtrataObrotowZgloszona) {
            Strony_.Bledow->DodajZdarzenieRejestru(6);
            UtrataObrotowZgloszona = true;
        }
    } else if (UtrataObrotowZgloszona || !PojawienieObrotowZgloszone_) {
        UtrataObrotowZgloszona = false;
        PojawienieObrotowZgloszone_ = true;
        Strony_.Bledow->DodajZdarzenieRejestru(5);
    }

    // These windows are updated only while they are visible.
    if (FrmAdministracja->isVisible()) Strony_.Opcji->PokazWartosciAdministracji(t);
    if (FrmJakoscTransmisji->isVisible()) UstawJakoscTransmisji(t.JakoscTransmisji);
    // The supported PIDs are requested once; the InformacjeSamochodu event clears the flag to
    // allow another request.
    if (t.ObdObecne && !WspieranePidyZadane_) {
        WspieranePidyZadane_ = true;
        Sterownik_->ZadajOdczytWspieranychPidow();
    }
    // The bank count is set only when it changes.
    if (Strony_.Kalibracji->LiczbaBankowObd() != t.StanObd)
        Strony_.Kalibracji->UstawLiczbeBankowObd(t.StanObd);

    UstawTrybPracy(t.TrybPracy);
    UstawStanStacyjki(t.StanStacyjki);
    // Every live frame puts the panel into the connected state 3.
    UstawStanPolaczenia(3);

    Strony_.Parametrow->OdswiezWartosciPB();
    Strony_.Parametrow->OdswiezOknaParametrow();

    // The label is yellow exactly while the controller reports errors.
    if (t.StatusB2Bit5lub6 != BledyZapamietane_) {
        // A change in the status bit re-reads the error lists, and the new state is remembered so
        // the read is requested once per change.
        BledyZapamietane_ = t.StatusB2Bit5lub6;
        Sterownik_->ZadajOdczytBledow();
    }
    // Without errors, the errors page gets a highlighted label unless its text colour is already
    // 0xFFFFFF; on other pages the label goes back to 0.
    if (BledyZapamietane_)
        UstawKolorEtykietyBledow(0xFFFF);
    else if (strona == tbsBledy) {
        if (lblBledy->palette().color(QPalette::WindowText) != KolorWin(0xFFFFFF))
            PodswietlEtykiete(lblBledy);
    } else {
        UstawKolorEtykietyBledow(0);
    }

    RysujCentralke(t.PoziomGazuWyswietlany, t.Miganie);

    if (FrmWskaznikPoziomuGazu->isVisible()) {
        TStronaNastaw& n = *Strony_.Nastaw;
        // When no colour set is returned for the gas level, the LEDs keep their colours.
        if (const auto kolory = KoloryDiodPoziomuGazu(t.PoziomGazuWyswietlany))
            for (std::size_t i = 0; i < n.LED.size(); ++i)
                UstawTloGdyInne(n.LED[i], (*kolory)[i]);
        UstawTekst(n.pnlPoziomGazu, Strony_.Parametrow->TekstWartosciParametru(
                                        Sterownik_->PobierzParametrBiezacy(NumerParametru::PoziomGazu)));
    }

    // A zero sum of the event codes tells KrokLiniiKomunikatow that the frame carries no events.
    // Its result may add a new line to the log and may ask for the info line to be cleared.
    const int suma = std::accumulate(t.Zdarzenia.begin(), t.Zdarzenia.end(), 0,
                                     [](int s, const TZdarzenia& z) { return s + z.Kod; });
    const TKrokLiniiKomunikatow krok =
        KrokLiniiKomunikatow(LiniaKomunikatow, TekstLiniiKomunikatow(t.Zdarzenia, *Jezyk_), suma == 0);
    if (krok.Nowy) DodajKomunikat(*krok.Nowy);
    if (krok.Wyczysc && !edtpnlDolnyInfo->text().isEmpty()) edtpnlDolnyInfo->clear();

    if (FrmTypWtrysku->isVisible())
        UstawTekst(Strony_.Nastaw->pnlWykrytyTypWtrysku, TekstTypuWtrysku(t.WykrytyTypWtrysku, *Jezyk_));
    // Calibration data is switched off whenever neither the calibration page nor the
    // injection-type window is showing.
    if (strona != tbsKalibracja && !FrmTypWtrysku->isVisible()) Sterownik_->UstawDaneKalibracji(false);
    if (strona == tbsMapa || strona == tbsKalibracja) Strony_.Kalibracji->NoweDaneBiezace(ramka);
    // Runs on every accepted frame, whatever page is active.
    Strony_.Parametrow->UstawGrzanieWtryskiwaczy(t.StatusB3Bit5);
}

void TFrmGui::UstawKolorEtykietyBledow(unsigned kolor) {
    // The colour is compared first, so an unchanged label is not restyled on every frame.
    if (lblBledy->palette().color(QPalette::WindowText) != KolorWin(kolor)) UstawKolorNapisu(lblBledy, kolor);
}

void TFrmGui::ZdarzenieEtapPolaczenia() {
    // Stage 3 logs register entry 3. Every stage above 1 except 10 locks the window into
    // connecting mode with the side panel hidden. Stage 10 ends that mode and allows saving the
    // car again. Stages 0 and 1 only set the panel.
    const int s = Sterownik_->EtapPolaczenia();
    UstawStanPolaczenia(2);
    if (s == 3) Strony_.Bledow->DodajZdarzenieRejestru(3);
    if (s > 1 && s != 10) {
        UstawTrybLaczenia(true);
        ZapisAutaDozwolony = false;
        pnlBoczny->hide();
        imgDornaltLogo->show();
    }
    if (s == 10) {
        // The form is translated before the lock is taken, and pending events are processed while
        // the lock is still held, before the side panel and the pages are shown.
        TlumaczFormularz(*Jezyk_, this);
        TBlokadaOdswiezania blokada(this);
        Strony_.Bledow->DodajZdarzenieRejestru(7);
        imgDornaltLogo->hide();
        UstawTrybLaczenia(false);
        PrzetworzKomunikaty_();
        pnlBoczny->show();
        PageControlMain->show();
        ZapisAutaDozwolony = true;
        Strony_.Kalibracji->Odswiez();
    }
    // The next live frame shows the connected state.
    pnlStanPolaczenia->setText(Jezyk_->StanPolaczenia(2));
}

void TFrmGui::ZdarzenieKalibracjaPrzerwana() {
    // Logs entry 12, clears the stage name, then shows the reason as a message of kind 0 before
    // leaving calibration mode.
    const TTransmisjaBiezaca t = Sterownik_->PobierzTransmisjeBiezaca();
    Strony_.Bledow->DodajZdarzenieRejestru(12);
    UstawTekst(static_cast<QLabel*>(pnlNazwaEtapu), QString());
    const QString tekst =
        TekstZakonczeniaKalibracji(t.KodZakonczeniaKalibracji, Sterownik_->PobierzCylinderBledu(),
                                   Sterownik_->PobierzWynikiKalibracji().NiestabilneWtryskiwacze, *Jezyk_);
    Strony_.Kalibracji->PokazKomunikatKalibracji(0, tekst);
    Strony_.Kalibracji->UstawTrybKalibracji(false);
}

void TFrmGui::ZdarzeniePostepKalibracji() {
    const TTransmisjaBiezaca t = Sterownik_->PobierzTransmisjeBiezaca();
    TStronaKalibracji& k = *Strony_.Kalibracji;
    const QString faza =
        TekstFazyKalibracji(t.FazaKalibracji, t.PodetapKalibracji, t.LiczbaPodetapow, *Jezyk_);
    // An overall progress of 0 leaves the bar where it is; any other value is clamped into the
    // bar's range.
    if (t.PostepOgolny != 0)
        k.pbarAutoKalibracja->setValue(
            std::clamp(t.PostepOgolny, k.pbarAutoKalibracja->minimum(), k.pbarAutoKalibracja->maximum()));
    UstawZakres(k.pbarKalibracjaKrok, t.PostepMaksimum, t.PostepMinimum, t.PostepKalibracji);
    k.UstawDostepnoscSuwaka(t.KalibracjaFlagaB);
    // The slider's visibility is changed only when the flag differs from it. When the slider
    // appears, its tag comes from the calibration-multiplier setting and its value starts at 0.
    if (t.KalibracjaFlagaA != k.SuwakWidoczny()) {
        k.UstawWidocznoscSuwaka(t.KalibracjaFlagaA);
        if (t.KalibracjaFlagaA) {
            k.UstawTagSuwaka(Sterownik_->PobierzNastawe(NumerNastawy::MnoznikKalibracji).Wartosc);
            k.UstawWartoscSuwaka(0);
        }
    }
    UstawTekst(static_cast<QLabel*>(pnlNazwaEtapu), faza);
}

void TFrmGui::ZdarzeniePytanieKalibracji() {
    const int powod = Sterownik_->PobierzTransmisjeBiezaca().PowodOczekiwania;
    // A reason of -1 closes the skip window and shows no question; every other reason is shown as
    // a message of kind 1.
    if (powod == -1) {
        FrmKalibracjaPomijanie->close();
        return;
    }
    Strony_.Kalibracji->PokazKomunikatKalibracji(1, TekstPytaniaKalibracji(powod, *Jezyk_));
}

void TFrmGui::ZdarzenieKrokWgrywania() {
    QProgressBar* pasek = Strony_.Nastaw->pbarWgrywanie;
    // Each acknowledged step adds one, capped at the maximum, so extra step events cannot push the
    // bar past full.
    pasek->setValue(std::min(pasek->value() + 1, pasek->maximum()));
    // Pending events are processed and then the wait runs for 200 ms, inside this handler, before
    // the step count is compared.
    PrzetworzKomunikaty_();
    Czekaj_(200);
    // The upload ends when the step read back equals the total. For example, with 3 steps, the
    // third step event closes the progress form.
    if (Sterownik_->PobierzKrokWgrywania() == Sterownik_->PobierzLiczbeKrokowWgrywania()) {
        FrmWgrywanieUstawienPostep->close();
        // The box first, with the link polling behind it; the reconnection that ends
        // the upload only once it is closed. Ended at once, the pages went behind
        // "connecting" before the box said why.
        PokazPoTikuLacza([this] {
            Pytajacy_->Informacja(FrmWgrywanieUstawienPostep, TytulProduktu, Jezyk_->Komunikat(27));
            // A reset while the box was open has ended the upload already.
            if (Sterownik_ && Sterownik_->CzyWgrywanieUstawien()) Sterownik_->ZakonczWgrywanieUstawien();
        });
    }
}

void TFrmGui::ZdarzenieBladFirmware(const QString& powod) {
    // The reason is the controller object's log line; the window says it in its language.
    (void)powod;
    // Resets the firmware bar and both upload flags, so a new upload can be asked for.
    Strony_.Informacji->pbarAktualizacja->setValue(0);
    UploadFirmwareOczekuje = false;
    UploadFirmwareRozpoczety = false;
    const QString tekst = Jezyk_->Komunikat(60);
    // The same translated text goes into the boot memo and into the deferred box.
    static_cast<QPlainTextEdit*>(memoInfoBoot)->setPlainText(tekst);
    PokazPoTikuLacza([this, tekst] { Pytajacy_->Ostrzezenie(this, TytulProduktu, tekst); });
}

// ---------------------------------------------------------------------------
// Idle work.

void TFrmGui::ApplicationEvents1Idle() {
    // Does nothing once the window is destroyed or while there is no controller object.
    if (Zniszczony_ || !Sterownik_) return;
    try {
        // A pending layout recalculation is run first, before the upload check can return early.
        if (PrzeliczenieUkladuOczekuje_) PrzeliczUklad();
        if (UploadFirmwareOczekuje && !UploadFirmwareRozpoczety) {
            const bool gotowy =
                Sterownik_->PobierzTrybPracy() == 1 || Sterownik_->PobierzInformacjeSterownik().Bootloader;
            if (!gotowy) return;
            const std::optional<TPlikFimware> plik = Strony_.Informacji->WybranyFirmware();
            // The firmware comes from the file chosen on the information page.
            if (!plik) {
                // Nothing to send: the upload is over before it began.
                UploadFirmwareOczekuje = false;
                return;
            }
            static_cast<QPlainTextEdit*>(memoInfoBoot)->setPlainText(Jezyk_->TekstDodatkowy(67));
            // Set before the call, so any event handled from within WgrajFirmware already sees the
            // upload as started.
            UploadFirmwareRozpoczety = true;
            Sterownik_->WgrajFirmware(*plik);
        }
    } catch (...) {
    }
}
