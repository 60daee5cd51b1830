// The language application of the main window and the Language menu.
#include "TFrmGuiJezyk.h"

#include "NazwyProduktu.h"
#include "StaleOkna.h"
#include "TFrmGui.h"
#include "TFrmParametrBiezacy.h"
#include "TKontrolkaNastaw.h"
#include "TKontrolkaPB.h"
#include "TOpcjeProgramuRejestr.h"
#include "TSterownik.h"
#include "TStronaBledow.h"
#include "TStronaInformacji.h"
#include "TStronaKalibracji.h"
#include "TStronaNastaw.h"
#include "TStronaOpcji.h"
#include "TStronaOscyloskopu.h"
#include "TStronaParametrow.h"
#include "TWykres3D.h"
#include "TlumaczFormularz.h"
#include "Wykres3D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

// ---------------------------------------------------------------------------
// Language menu.

namespace {

// A desktop style draws a checked item's icon in place of its check mark, so the
// flag of the current language carries the tick itself (the icon's On state).
QIcon IkonaJezyka(const QString& flaga) {
    const QPixmap wzor(flaga);
    // Drawn at twice the size: the menu scales it down smoothly.
    QPixmap zaznaczona = wzor.scaled(wzor.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    {
        QPainter p(&zaznaczona);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = zaznaczona.width(), h = zaznaczona.height();
        const QPointF haczyk[] = {{w * 0.22, h * 0.52}, {w * 0.42, h * 0.82}, {w * 0.80, h * 0.14}};
        for (const auto& [kolor, grubosc] :
             {std::pair{QColor(Qt::white), h * 0.34}, {QColor(0x00, 0x64, 0x00), h * 0.17}}) {
            p.setPen(QPen(kolor, grubosc, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(haczyk, 3);
        }
    }
    QIcon ikona;
    for (const QIcon::Mode tryb : {QIcon::Normal, QIcon::Active, QIcon::Selected}) {
        ikona.addPixmap(wzor, tryb, QIcon::Off);
        ikona.addPixmap(zaznaczona, tryb, QIcon::On);
    }
    return ikona;
}

} // namespace

bool TFrmGui::CzyJestZasobJezyka(int numer) const {
    return QFile::exists(TModulJezyka::SciezkaZasobu(numer));
}

void TFrmGui::DodajJezykDoMenu(int numer, const QString& podpis) {
    if (!CzyJestZasobJezyka(numer)) return;
    QAction* a = menuJezyk->addAction(podpis);
    a->setObjectName(QStringLiteral("menuJezyk%1").arg(numer));
    // Not "tag": the form translation would write a language text over the fixed caption.
    a->setProperty("numerJezyka", numer);
    a->setCheckable(true);
    const QString flaga = QStringLiteral(":/images/flag_%1.png").arg(numer);
    if (QFile::exists(flaga)) a->setIcon(IkonaJezyka(flaga));
    connect(a, &QAction::triggered, this, [this, a] { WybierzJezyk(a); });
}

void TFrmGui::ZbudujMenuJezyka() {
    for (const TJezykMenu& j : JezykiMenu)
        DodajJezykDoMenu(j.Numer, QString::fromUtf16(j.Podpis));
    connect(menuJezyk, &QMenu::aboutToShow, this, [this] { menuJezykClick(); });
}

void TFrmGui::WybierzJezyk(QAction* pozycja) {
    const int numer = pozycja->property("numerJezyka").toInt();
    // A language that does not load is neither stored nor checked: storing it
    // would bring the same failure back at every start.
    if (!Jezyk_->WczytajJezyk(numer)) {
        menuJezykClick();
        return;
    }
    JezykProgramu = numer;
    ZapiszJezyk();
    TlumaczFormularz(*Jezyk_, this);
    menuJezykClick();
}

void TFrmGui::menuJezykClick() {
    for (QAction* a : menuJezyk->actions())
        a->setChecked(a->property("numerJezyka").toInt() == JezykProgramu);
}

void TFrmGui::ZapiszJezyk() {
    Opcje_->ZapiszInt(QLatin1String(OpcjaProgramu::Jezyk), JezykProgramu);
}

// At start a stored language that cannot be loaded gives way to English for
// this run; the stored choice stays for a later build that carries it.
void TFrmGui::WczytajJezykStartowy() {
    if (Jezyk_->WczytajJezyk(JezykProgramu)) return;
    JezykProgramu = 2;
    Jezyk_->WczytajJezyk(JezykProgramu);
}

// ---------------------------------------------------------------------------
// Everything a component's tag cannot reach, in a fixed order: later steps
// read texts (units, option lists) the earlier ones put in place.

void TFrmGui::ZastosujJezyk() {
    TModulJezyka& j = *Jezyk_;

    // 0. Qt's standard dialogs and buttons.
    if (!TlumaczeniaQt_) TlumaczeniaQt_ = std::make_unique<TTlumaczeniaQt>();
    TlumaczeniaQt_->Zastosuj(j);
    TlumaczeniaQt_->ZastosujCzcionke(j.IdJezyka());

    // 1. Program settings window.
    TytulKomunikatuUstawien_ = TytulProduktu;
    KomunikatZajetegoKlawisza_ = j.Komunikat(37);

    // 2. Units of measure.
    for (int n = 1; n < TSterownik::LiczbaJednostek; ++n)
        if (Sterownik_->PobierzJednostke(n).Numer != 0) Sterownik_->UstawTekstJednostki(n, j.Jednostka(n));
    Sterownik_->UaktualnijTekstyJednostek();

    // 3. Live-value controls.
    for (TKontrolkaPB* k : Strony_.Parametrow->KontrolkiPB()) {
        k->UstawNazwe(j.NazwaParametru(k->IdParametru).trimmed());
        if (k->IdParametru < NumerParametru::PierwszyPidObd && Strony_.Parametrow)
            k->UstawWartosc(Strony_.Parametrow->TekstWartosciParametru(
                Sterownik_->PobierzParametrBiezacy(k->IdParametru)));
    }

    // 4. Injector rows.
    for (TKontrolkaCW* cw : Strony_.Parametrow->KontrolkiCW()) {
        cw->UstawPodpowiedz(j.TekstDodatkowy(1));
        if (cw->chbxAktywny) cw->chbxAktywny->setToolTip(j.TekstDodatkowy(2));
    }
    pnlCzasWtryskuNaglowek->setText(j.TekstKontrolki(1));

    // 5. Option lists of the setting controls.
    for (TKontrolkaNastaw* k : Strony_.Nastaw->KontrolkiNastaw()) {
        if (!k->CzyListaWidoczna()) continue;
        const TNastawa n = Sterownik_->PobierzNastawe(k->IdNastawy);
        TListaPozycji lista;
        j.WypelnijOpcjeNastawy(n.Id, n.WariantTekstow, n.Minimum, n.Maksimum, lista, k->RodzajUkladu == 0);
        NadajNazwyProduktu(k->IdNastawy, lista);
        const bool wylaczone = k->ZdarzeniaWylaczone;
        k->ZdarzeniaWylaczone = true;
        k->cbxWartosc->clear();
        for (const TPozycjaListy& p : lista)
            k->DodajPozycje(p.Tekst, p.Obiekt);
        k->ZdarzeniaWylaczone = wylaczone;
    }
    Strony_.Nastaw->OdswiezNastawy(false);

    // 6. Status panels.
    pnlStanPolaczenia->setText(j.StanPolaczenia(Sterownik_->PobierzStanPolaczenia()));
    pnlTrybPracy->setText(j.TrybPracy(Sterownik_->PobierzTrybPracy()));
    pnlStanStacyjki->setText(j.StanZaplonu(Sterownik_->PobierzStanStacyjki()));
    pnlTrybPracy->setToolTip(j.TekstDodatkowy(3));
    pnlStanPolaczenia->setToolTip(j.TekstDodatkowy(4));

    // 7. Open secondary windows.
    auto tlumacz = [&](QWidget* w) {
        if (w && w->isVisible()) TlumaczFormularz(j, w);
    };
    tlumacz(FrmFiltrObrotow);
    if (FrmTypWtrysku && FrmTypWtrysku->isVisible()) {
        TlumaczFormularz(j, FrmTypWtrysku);
        if (auto* m = FrmTypWtrysku->findChild<QPlainTextEdit*>())
            m->setPlainText(j.TekstDodatkowy(6));
        else if (auto* m2 = FrmTypWtrysku->findChild<QTextEdit*>())
            m2->setPlainText(j.TekstDodatkowy(6));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             FrmWtryskiwaczGazowy, FrmWskaznikPoziomuGazu, FrmDzwiekPrzelaczenia, FrmOpoznieniePrzelaczenia,
             FrmSzybkiStart, FrmAdaptacja, FrmKalibracjaStart, FrmHistoriaZmianSterownik,
             FrmKalibracjaPomijanie, FrmJakoscTransmisji, FrmOscyloskop, FrmRejestrStanuPracy,
             FrmPGKomunikaty})
        tlumacz(w);
    if (FrmNastawaPomoc && FrmNastawaPomoc->isVisible()) FrmNastawaPomoc->close();
    tlumacz(FrmWysylanieZgloszenia);
    tlumacz(FrmUstawieniaWykresu);
    // The About window names the language itself: left open, it would go on
    // naming the one it was opened in.
    if (FrmAbout && FrmAbout->isVisible()) WypelnijOProgramie();

    // 8. Hint box.
    if (Strony_.Nastaw) Strony_.Nastaw->PonowPodpowiedzNastawy();

    // 9. Service intervals.
    if (Strony_.Informacji) Strony_.Informacji->OdswiezOkresyPrzegladu();

    // 10. Grid headers.
    if (Strony_.Bledow) Strony_.Bledow->TlumaczNaglowkiSiatek();
    if (Strony_.Informacji) Strony_.Informacji->TlumaczNaglowkiSiatek();
    if (FrmPGKomunikaty) FrmPGKomunikaty->UstawNaglowki(j);

    // 11. Gauges menu.
    Strony_.Opcji->TlumaczMenuWskaznikow();

    // 12. File dialogs.
    Sterownik_->UstawTekstyDialogowPlikow(TUstawienieDialogow{j.TekstDodatkowy(16), j.TekstDodatkowy(17),
                                                              j.TekstDodatkowy(18), j.TekstDodatkowy(19),
                                                              j.Komunikat(1)});

    // 13. Open single-parameter windows: the parameter is the window's own
    // member, and its name shows in the caption and the title panel.
    for (const QPointer<QWidget>& w : OknaParametrow)
        if (auto* okno = qobject_cast<TFrmParametrBiezacy*>(w.data()); okno && okno->isVisible()) {
            const QString nazwa = j.NazwaParametru(okno->Tag).trimmed();
            okno->setWindowTitle(nazwa);
            okno->pnlTytul->setText(nazwa);
        }

    // 14. Refreshes.
    OdswiezPolaczRozlacz();
    Strony_.Informacji->PokazHistorieZmian();
    Strony_.Bledow->PokazBledy();
    Strony_.Informacji->PokazStanProgramu();
    auto kodyObd = [this] {
        Strony_.Informacji->PokazBledyObd(RodzajBleduObd::Biezacy, true);
        Strony_.Informacji->PokazBledyObd(RodzajBleduObd::Oczekujacy, false);
        Strony_.Informacji->PokazBledyObd(RodzajBleduObd::Trwaly, false);
    };
    kodyObd();
    Strony_.Informacji->WypelnijUstawieniaObd();

    // 15. Map chart captions.
    if (Wykres3D) {
        for (int i = 0; i < wykres3d::LiczbaTekstow; ++i) {
            const int klucz = wykres3d::KluczTekstu(i);
            Wykres3D->TekstyWykresu[static_cast<std::size_t>(i)] =
                klucz > 0 ? j.OpisWykresu(klucz) : QStringLiteral("PRO");
        }
        Wykres3D->Odswiez();
    }
    // The pages' own texts (labels, columns) that no tag reaches.
    if (Strony_.Informacji) Strony_.Informacji->Tlumacz();
    if (Strony_.Kalibracji) Strony_.Kalibracji->Tlumacz();
    ZadajPrzeliczenieUkladu();

    // 16. Freeze frames.
    if (FrmRamkiZamrozone && FrmRamkiZamrozone->isVisible()) Strony_.Bledow->PokazRamkiZamrozone();

    // 17. Error-code descriptions in the new language.
    Sterownik_->WczytajOpisyKodow(JezykProgramu);
    kodyObd();

    // 18. Oscilloscopes: channel names and units, then a redraw.
    if (Strony_.Oscyloskopu) {
        Strony_.Oscyloskopu->TlumaczOscyloskopy();
        Strony_.Oscyloskopu->Odswiez(TOscyloskop::Glowny);
        Strony_.Oscyloskopu->Odswiez(TOscyloskop::Kalibracji);
    }

    // 19. Lambda names, work-state log.
    Strony_.Opcji->UstawNazwyAfr();
    Strony_.Bledow->OdswiezRejestrStanuPracy();

    // 20. Modes of the settings-selection window.
    Sterownik_->UstawTrybyOdczytuUstawien({j.TekstDodatkowy(63), j.TekstDodatkowy(64)});

    // The " ABS" suffix outlives every renaming of the live-value controls above.
    NazwaCisnieniaAbs();
}
