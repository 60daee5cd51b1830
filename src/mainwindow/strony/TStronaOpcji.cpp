/*
 * Turns live controller data and language texts into what the options page shows: the
 * administration window's value boxes and log, the AFR naming of the two lambda parameters on the
 * live-value controls and on both oscilloscopes, and the Gauges menu captions.
 * WartosciAdministracji formats one frame into a fixed array, and PokazWartosciAdministracji
 * copies that array into the boxes one by one. Every method returns early when its window, page or
 * menu does not exist.
 */
#include "TStronaOpcji.h"

#include "FormatLiczb.h"
#include "StaleOkna.h"
#include "TCzesciOkna.h"
#include "TFrmAdministracja.h"
#include "TKontrolkaPB.h"
#include "TModulJezyka.h"
#include "TOknoStron.h"
#include "TScope.h"
#include "TStanOkna.h"
#include "TSterownik.h"
#include "TStronaOscyloskopu.h"
#include "TStronaParametrow.h"
#include "TStrony.h"

#include <QLineEdit>
#include <QMenu>
#include <cmath>

std::array<QString, TFrmAdministracja::LiczbaWartosci> WartosciAdministracji(const TTransmisjaBiezaca& t) {
    // Three fixed-decimal formats, with seven, two and five places after the point.
    const auto siedem = [](double v) { return FormatFloat(u"0.0000000", v); };
    const auto dwa = [](double v) { return FormatFloat(u"0.00", v); };
    const auto piec = [](double v) { return FormatFloat(u"0.00000", v); };
    const auto& d = t.WartosciDodatkowe;
    // The order of the initializers is the order of the boxes. MnoznikBiezacy is scaled by 0.01
    // first, so 150 is shown with two decimals as 1.50.
    return {siedem(t.CzasOdniesienia),
            siedem(t.SredniCzasBenzyny),
            siedem(t.SredniUsrednionyCzasBenzyny),
            dwa(t.MnoznikBiezacy * 0.01),
            siedem(t.RoznicaCzasow),
            dwa(t.MnoznikWolnych),
            dwa(t.KrokKorekty),
            dwa(d[0]),
            dwa(d[1]),
            piec(d[2]),
            piec(d[3]),
            dwa(d[4])};
}

void TStronaOpcji::PokazWartosciAdministracji(const TTransmisjaBiezaca& transmisja) {
    TFrmAdministracja* okno = Czesci.FrmAdministracja;
    if (!okno) return;
    const auto teksty = WartosciAdministracji(transmisja);
    // Boxes that the window leaves null are skipped, and the remaining ones are still filled.
    for (std::size_t i = 0; i < teksty.size(); ++i)
        if (QLineEdit* pole = okno->PolaWartosci[i]) pole->setText(teksty[i]);
}

void TStronaOpcji::DodajLinieLogu(const QString& tekst, unsigned kolor) {
    TFrmAdministracja* okno = Czesci.FrmAdministracja;
    if (okno && okno->isVisible()) okno->DodajLinie(tekst, kolor);
}

// Parameter 7 or 8 is named "AFR" while AFR support is on and the source picks
// it (1: parameter 7, 2: parameter 8); otherwise it has its language name.
void TStronaOpcji::UstawNazwyAfr() {
    for (TKontrolkaPB* k : Strony.Parametrow->KontrolkiPB()) {
        if (k->IdParametru != NumerParametru::Lambda1 && k->IdParametru != NumerParametru::Lambda2) continue;
        // Example: ZrodloAfr 2 matches Lambda1 - 1 + 2, which is Lambda1 + 1. A source that
        // matches neither id leaves both parameters with their language names.
        const bool afr =
            StanOkna.ObslugaAfr && k->IdParametru == NumerParametru::Lambda1 - 1 + StanOkna.ZrodloAfr;
        k->UstawNazwe(afr ? QStringLiteral("AFR") : Jezyk.NazwaParametru(k->IdParametru).trimmed());
    }
    // The controller object gets the same pair of settings, so the probe parameter it shows agrees
    // with the names set above.
    Sterownik.UstawWidocznoscParametruSondy(StanOkna.ObslugaAfr, StanOkna.ZrodloAfr);
    if (!Strony.Oscyloskopu) return;
    // The oscilloscopes label AFR as the lambda value x a + b; a is meant to be
    // the double just below 3.0, not 3.0 itself.
    const bool afr = StanOkna.ObslugaAfr;
    // Without AFR the mode is 0, and the factor 0.005 with no offset is the same one the channels
    // get below.
    const int tryb = afr ? StanOkna.ZrodloAfr : 0;
    const double a = afr ? std::nextafter(3.0, 0.0) : 0.005;
    const double b = afr ? 7.35 : 0.0;
    for (TOscyloskop ktory : {TOscyloskop::Glowny, TOscyloskop::Kalibracji}) {
        TScope* s = Strony.Oscyloskopu->Oscyloskop(ktory);
        if (!s) continue;
        // Channels 7 and 8 get their short names and the 0.005 factor first, and UstawTrybAFR then
        // applies the AFR offset and factor. That call takes b before a.
        s->UstawKanalyLambda(7, 8, Jezyk.NazwaSkroconaParametru(7), Jezyk.NazwaSkroconaParametru(8), 0.005);
        s->UstawTrybAFR(7, 8, b, a, tryb);
    }
}

// The parameters' long names; the closing item (37) has its menu text.
void TStronaOpcji::TlumaczMenuWskaznikow() {
    if (!Czesci.menuWskazniki) return;
    for (QAction* a : Czesci.menuWskazniki->actions()) {
        const int tag = a->property("tag").toInt();
        // Actions whose tag is 0, and separators, keep their text.
        if (tag == 0 || a->isSeparator()) continue;
        a->setText(tag == 37 ? Jezyk.PozycjaMenu(37) : Jezyk.NazwaParametru(tag).trimmed());
    }
}
