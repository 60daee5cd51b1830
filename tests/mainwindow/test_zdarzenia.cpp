// The controller event dispatcher: the reaction table as one table of cases
// (a code and the controller's state give calls on the recording pages, the
// component states and the message boxes), the live frame in detail, and the
// idle work.
#include "NazwyTestow.h"
#include "OknoTestowe.h"

#include "BudowaRamki.h"

#include "InterakcjaTestowa.h"
#include "KolorWin.h"
#include "TBlokadaOdswiezania.h"
#include "TKontrolkaPB.h"
#include "TOpcjeProgramuRejestr.h"
#include "TWykres3D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using namespace testy_okna;

namespace {

using Wywolania = std::vector<std::string>;

// Reads the WindowText palette role, so the colour checks only hold where the window colours text
// through the palette.
QColor KolorNapisu(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}
// Reads the Window palette role, which the panel and gauge checks compare as the background.
QColor Tlo(const QWidget* w) {
    return w->palette().color(QPalette::Window);
}
// The static_cast takes memoInfoBoot to be a QPlainTextEdit; the memo checks read its whole plain
// text.
QString Memo(TFrmGui& f) {
    return static_cast<QPlainTextEdit*>(f.Czesci().memoInfoBoot)->toPlainText();
}
// An option as the store keeps it: text, or a number for the port.
std::string Opcja(OknoTestowe& o, const char* nazwa) {
    TOpcjeProgramuRejestr r(o.Katalog.filePath(QStringLiteral("config")));
    r.OtworzKlucz(o.F->KluczOpcji());
    if (!r.CzyIstnieje(QLatin1String(nazwa))) return "<none>";
    // Only the name "16" is read as a number, with -1 as the fallback. A stored port of 77 comes
    // back as "77".
    if (QLatin1String(nazwa) == QLatin1String("16"))
        return std::to_string(r.CzytajInt(QStringLiteral("16"), -1));
    return r.CzytajTekst(QLatin1String(nazwa), QString()).toStdString();
}
// Presets a text option in the same store and key, so a case can show whether the event overwrote
// it or left it.
void ZapiszOpcje(OknoTestowe& o, const char* nazwa, const QString& wartosc) {
    TOpcjeProgramuRejestr r(o.Katalog.filePath(QStringLiteral("config")));
    r.OtworzKlucz(o.F->KluczOpcji());
    r.ZapiszTekst(QLatin1String(nazwa), wartosc);
}
// A request word seen through: sent and answered.
void Obsluzone(TSterownik& s, int nr) {
    // Marks the request as sent before finishing it. Tests call this so that a cleared flag can be
    // checked for whether the next frame raises it again.
    s.OznaczWyslane(nr);
    s.ZakonczZadanie(nr);
}

// Builds the expected page calls for a settings read. zPliku sets both the curve-hiding argument
// and the refresh argument, and tag55 is the slider tag. Example: Wtryskiwacze(true, 150) gives
// "Kalibracji.UstawTagSuwaka(150)", followed by the hide-curve and refresh entries with true.
Wywolania Wtryskiwacze(bool zPliku, int tag55) {
    Wywolania w = {"Nastaw.OznaczNiedomyslneKorekty()",
                   "Kalibracji.UstawTagSuwaka(" + std::to_string(tag55) + ")",
                   Wpis("Kalibracji.UstawUkrycieKrzywej", zPliku), Wpis("Nastaw.OdswiezNastawy", zPliku)};
    // Adds eight injector-state entries, one per injector 1 to 8. Only injector 2 gets true,
    // matching bit 0x02 of setting 179 written by NastawyDoOdczytu.
    for (int n = 1; n <= 8; ++n)
        w.push_back(Wpis("Parametrow.UstawStanWtryskiwacza", n, n == 2));
    w.insert(w.end(), {"Parametrow.RysujWtryskiwacze()", "Parametrow.UkryjKontrolkiPB()",
                       "Opcji.TlumaczMenuWskaznikow()"});
    return w;
}

// Prepares the controller for the settings-read cases 4 and 37. Only the przeglad argument differs
// between them: case 4 passes 0, which leaves the service-time combo box visible and the edit
// hidden showing "-". Case 37 passes 1, which shows the edit with "0261-47-29". Setting 55 becomes
// the slider tag 150 in the expected calls, and setting 126 becomes the counter "7" on both the
// info page and the settings page.
void NastawyDoOdczytu(OknoTestowe& o, int przeglad) {
    TSterownik& s = *o.F->Sterownik();
    s.UstawWartoscNastawy(55, 150);
    s.UstawWartoscNastawy(120, przeglad);
    s.UstawWartoscNastawy(121, 5);
    s.UstawWartoscNastawy(122, 1);
    s.UstawWartoscNastawy(126, 7);
    s.UstawWartoscNastawy(179, 0x02); // injector 2 switched off for good
    // Mask 0x05 sets bits 0 and 2, so the "settings read" case expects CW controls [0] and [2]
    // checked and [1] unchecked.
    o.Transmisja([](TTransmisjaBiezaca& t) { t.MaskaWtryskiwaczy = 0x05; });
    o.Informacje([](TInformacjeSterownik& i) {
        i.CzasPracyGazMinuty = 12;
        i.CzasPracyGazSekundy = 30;
    });
}

// Fills the identification record with fixed texts and times. It then connects and disconnects on
// port 77 named "FT77", so those connection parameters are left in the controller object. The live
// identification case later finds them stored under options "16" and "17". The bootloader argument
// picks which of the two code-6 cases is being set up.
void Identyfikacja(OknoTestowe& o, bool bootloader) {
    o.Informacje([bootloader](TInformacjeSterownik& i) {
        i.Bootloader = bootloader;
        i.NazwaWyswietlana = QStringLiteral("Dornalt 8   3.8.39");
        i.TekstIdentyfikacji = QStringLiteral("SYM-00000001");
        i.Wersja = QStringLiteral("3.8.39");
        i.DataFirmware = QStringLiteral("2024-06-01");
        // The petrol and gas times share hours and minutes and differ only in seconds (30 against
        // 1). The checks can then tell the two formatted lines "0258-12-30" and "0258-12-01"
        // apart.
        i.CzasPracyBenzynaGodziny = 258;
        i.CzasPracyBenzynaMinuty = 12;
        i.CzasPracyBenzynaSekundy = 30;
        i.CzasPracyGazGodziny = 258;
        i.CzasPracyGazMinuty = 12;
        i.CzasPracyGazSekundy = 1;
        // With these version flags, the live identification case expects the memo to ask for new
        // firmware.
        i.FlagaWersji1 = 0;
        i.FlagaWersji2 = 1;
    });
    // Marks the controller as changed for the identification events.
    o.Transmisja([](TTransmisjaBiezaca& t) { t.ZmianaSterownika = true; });
    // A paused scope makes the identification events add UstawWstrzymanie(false) and
    // UstawPrzyciskPauzy(false). The "scope running" variant clears the pause, and those two calls
    // drop out.
    o.Oscyloskopu().Pauza = true;
    o.F->Sterownik()->Polacz(TParametryPolaczenia{77, false, QStringLiteral("FT77"), false});
    o.F->Sterownik()->Rozlacz();
}

// Computes the expected lambda-probe entry from CzyDostepnyParametr8 at check time, so the cases
// hold whichever answer the controller gives: 2 when the parameter is available, else 1.
std::string LambdaSond(OknoTestowe& o) {
    return Wpis("Kalibracji.UstawLiczbeSondLambda", o.F->Sterownik()->CzyDostepnyParametr8() ? 2 : 1);
}

// One row of the reaction table. It holds a description, the event code, an optional preparation,
// the expected page calls, the expected message boxes and an optional extra check. The test body
// skips a null Przygotuj or Sprawdz.
struct Reakcja {
    const char* Opis;
    int Kod;
    std::function<void(OknoTestowe&)> Przygotuj;
    // A function rather than a list, because it runs after the event and some rows build their
    // list from the controller state at that point.
    std::function<Wywolania(OknoTestowe&)> Oczekiwane;
    std::vector<std::string> Komunikaty; // "O:" warnings, "I:" information
    std::function<void(OknoTestowe&)> Sprawdz;
};
// Lets GoogleTest print a failing row as its description and code instead of the struct's raw
// bytes.
void PrintTo(const Reakcja& r, std::ostream* os) {
    *os << r.Opis << " (" << r.Kod << ")";
}

// Wraps a fixed call list in the function shape that Oczekiwane needs, ignoring the window it is
// given.
auto Stale(Wywolania w) {
    return [w](OknoTestowe&) { return w; };
}

// Nothing changes for these: no page call, no box, the info line and the panels as they were.
void NicSieNieZmienia(OknoTestowe& o) {
    EXPECT_EQ(o.F->Komponenty().edtpnlDolnyInfo->text(), "before");
    EXPECT_EQ(o.F->Komponenty().pnlStanPolaczenia->property("stan").toInt(), 1);
    EXPECT_TRUE(o.F->HistoriaKomunikatow().empty());
}

// Several codes appear in more than one row with different preparations: 6, 26, 30, 34 and 47. The
// rows for -1, 66 and 100000 lie outside the codes used and must change nothing.
const Reakcja Reakcje[] = {
    {"status panels from the controller",
     0,
     [](OknoTestowe& o) {
         // These three transmission values are what the first row's check turns into the texts "No
         // connection", "Ignition" and "Waiting" with their colours.
         o.Transmisja([](TTransmisjaBiezaca& t) {
             t.StanPolaczenia = 1;
             t.StanStacyjki = 2;
             t.TrybPracy = 3;
         });
     },
     Stale({"Bledow.DodajZdarzenieRejestru(1)"}),
     {},
     [](OknoTestowe& o) {
         EXPECT_EQ(o.F->Komponenty().pnlStanPolaczenia->text(), "No connection");
         EXPECT_EQ(o.F->Komponenty().pnlStanStacyjki->text(), "Ignition");
         EXPECT_EQ(Tlo(o.F->Komponenty().pnlStanStacyjki), KolorWin(0xC9FF93));
         EXPECT_EQ(o.F->Komponenty().pnlTrybPracy->text(), "Waiting");
         EXPECT_EQ(Tlo(o.F->Komponenty().pnlTrybPracy), KolorWin(0x800080));
         EXPECT_EQ(KolorNapisu(o.F->Komponenty().pnlTrybPracy), KolorWin(0xFFFFFF));
     }},
    {"a setting changed", 1, nullptr, Stale({"Nastaw.OdswiezNastawy(false)"}), {}, nullptr},
    {"folders remembered, only the non-empty one",
     2,
     [](OknoTestowe& o) {
         // Only the settings path is non-empty. The row checks that option "12" takes it while the
         // preset "13" keeps "/earlier".
         o.F->Sterownik()->UstawSciezkiZapisu({QStringLiteral("/w/ustawienia"), QString()});
         ZapiszOpcje(o, "13", QStringLiteral("/earlier"));
     },
     Stale({}),
     {},
     [](OknoTestowe& o) {
         EXPECT_EQ(Opcja(o, "12"), "/w/ustawienia");
         EXPECT_EQ(Opcja(o, "13"), "/earlier");
         EXPECT_EQ(o.F->OpcjeOkna().SciezkiZapisu.Ustawienia, "/w/ustawienia");
         // The folders event also leaves the info line empty and does not enter file readout mode.
         EXPECT_TRUE(o.F->Komponenty().edtpnlDolnyInfo->text().isEmpty());
         EXPECT_FALSE(o.F->StanOkna().TrybOdczytuZPliku);
     }},
    {"a file loaded without a recording",
     3,
     [](OknoTestowe& o) {
         // The mirror of the previous row: only the recording path is given, and option "12" is
         // preset, so only "13" may change.
         o.F->Sterownik()->UstawSciezkiZapisu({QString(), QStringLiteral("/w/nagrania")});
         ZapiszOpcje(o, "12", QStringLiteral("/earlier"));
         // An active error number 3 makes BledyZapamietane true after the file load, and the
         // errors label takes the same colour as the live error flag does.
         TBladSterownika b;
         b.Numer = 3;
         b.Aktywny = 1;
         o.F->Sterownik()->DodajBlad(b);
     },
     Stale({"Oscyloskopu.Wyczysc(Kalibracji)", "Oscyloskopu.UsunWykresy(Glowny)",
            "Oscyloskopu.UsunWykresy(Kalibracji)", "Oscyloskopu.Odswiez(Glowny)",
            "Oscyloskopu.Odswiez(Kalibracji)"}),
     {},
     [](OknoTestowe& o) {
         // After the load, option "12" keeps "/earlier" and option "13" takes the recording path.
         EXPECT_EQ(Opcja(o, "12"), "/earlier");
         EXPECT_EQ(Opcja(o, "13"), "/w/nagrania");
         EXPECT_TRUE(o.F->StanOkna().TrybOdczytuZPliku);
         EXPECT_EQ(o.F->Komponenty().pnlStanPolaczenia->text(), "Readout from file");
         // The title ends in "]" because the file readout puts the file in brackets after the
         // title, as the real-file test shows.
         EXPECT_TRUE(o.F->windowTitle().endsWith(u']'));
         // The VIN field is disabled while reading from a file.
         EXPECT_FALSE(o.F->Strony().Informacji->edtInfoVin->isEnabled());
         EXPECT_TRUE(o.F->BledyZapamietane());
         EXPECT_EQ(KolorNapisu(o.F->Czesci().lblBledy), KolorWin(0xFFFF));
     }},
    {"settings read",
     4,
     [](OknoTestowe& o) { NastawyDoOdczytu(o, 0); },
     [](OknoTestowe&) { return Wtryskiwacze(false, 150); },
     {},
     [](OknoTestowe& o) {
         TStronaInformacji& i = *o.F->Strony().Informacji;
         EXPECT_FALSE(i.cbxInfoCzasDoPrzegladu->isHidden());
         EXPECT_TRUE(i.edtInfoCzasDoPrzegladu->isHidden());
         EXPECT_EQ(i.edtInfoCzasDoPrzegladu->text(), "-");
         EXPECT_EQ(i.edtLicznikAwaryjnych->text(), "7");
         EXPECT_EQ(o.F->Strony().Nastaw->edtLicznikAwaryjnych->text(), "7");
         // The freeze-frames button follows whatever CzyFunkcja119Bit6 reports, so the check holds
         // either way.
         EXPECT_EQ(o.F->Strony().Bledow->btnRamkiZamrozone->isEnabled(),
                   o.F->Sterownik()->CzyFunkcja119Bit6());
         EXPECT_TRUE(o.F->Strony().Parametrow->KontrolkiCW()[0]->chbxAktywny->isChecked());
         EXPECT_FALSE(o.F->Strony().Parametrow->KontrolkiCW()[1]->chbxAktywny->isChecked());
         EXPECT_TRUE(o.F->Strony().Parametrow->KontrolkiCW()[2]->chbxAktywny->isChecked());
         // Wylaczony comes from setting 179 and is separate from the checkbox, which follows the
         // active mask.
         EXPECT_TRUE(o.F->Strony().Parametrow->KontrolkiCW()[1]->Wylaczony);
         EXPECT_FALSE(o.F->StanOkna().AktualizacjaWtryskiwaczy);
         EXPECT_NE(o.F->Komponenty().pnlStanPolaczenia->text(), "Readout from file");
         // The Gauges menu: the live parameters, a separator and the close-all item.
         const QList<QAction*> menu = o.F->Czesci().menuWskazniki->actions();
         // Asserted rather than expected, so indexing size()-2 never reads outside the list.
         ASSERT_GE(menu.size(), 3);
         EXPECT_TRUE(menu[menu.size() - 2]->isSeparator());
         // The last Gauges item is the close-all entry, marked by tag 37.
         EXPECT_EQ(menu.back()->property("tag").toInt(), 37);
     }},
    {"FTDI driver notice",
     5,
     nullptr,
     Stale({}),
     {"O:FTDI drivers in this PC are out of date. Drivers update is recommended. The newest drivers are "
      "available "
      "on the adapter maker's web site or from the Help menu (Install FTDI drivers)."},
     nullptr},
    {"identification of a changed controller",
     6,
     [](OknoTestowe& o) { Identyfikacja(o, false); },
     [](OknoTestowe& o) {
         // For a live controller, channels are set with (0,false) and the calibration scope's
         // channels are also set. The file variant in code 47 uses (0,true) and leaves the
         // calibration scope alone.
         return Wywolania{"Oscyloskopu.UstawWstrzymanie(false)",
                          "Oscyloskopu.UstawPrzyciskPauzy(false)",
                          "Oscyloskopu.UstawKanalyOscyloskopu(0,false)",
                          "Oscyloskopu.UstawKanalyOscyloskopuKalibracji()",
                          "Informacji.PokazStanProgramu()",
                          LambdaSond(o),
                          "Opcji.UstawNazwyAfr()"};
     },
     {},
     [](OknoTestowe& o) {
         TFrmGui& f = *o.F;
         TStronaInformacji& i = *f.Strony().Informacji;
         // The display name goes to the bottom panel and the info page; version and firmware date
         // are joined with two spaces.
         EXPECT_EQ(f.Komponenty().edtInfoBSterownik->text(), "Dornalt 8   3.8.39");
         EXPECT_EQ(f.Komponenty().edtInfoBNumerSeryjny->text(), "SYM-00000001");
         EXPECT_EQ(i.edtInfoNazwaSterownika->text(), "Dornalt 8   3.8.39");
         EXPECT_EQ(f.Komponenty().edtInfoBWersjaOprogramowania->text(), "3.8.39  (2024-06-01)");
         EXPECT_EQ(i.edtInfWersjaFirmware->text(), "3.8.39  (2024-06-01)");
         EXPECT_EQ(i.edtInfoNumerSeryjny->text(), "SYM-00000001");
         EXPECT_EQ(i.edtInfoCzasPracyBenzyna->text(), "0258-12-30      050 %");
         EXPECT_EQ(i.edtInfoCzasPracyGaz->text(), "0258-12-01      050 %");
         // The title is the base title, " -   " and the display name.
         EXPECT_EQ(f.windowTitle(), f.TytulOkna() + " -   Dornalt 8   3.8.39");
         EXPECT_EQ(Memo(f), "Controller requires new version of firmware. Please upload new version.");
         // A live identification stores the port number and its text in the options store. Code 47
         // leaves the stored port at 1 instead.
         EXPECT_EQ(Opcja(o, "16"), "77");
         EXPECT_EQ(Opcja(o, "17"), "FT77");
         EXPECT_EQ(f.OpcjeOkna().ParametryPolaczenia.Port, 77);
         EXPECT_TRUE(f.Komponenty().edtpnlDolnyInfo->text().isEmpty());
     }},
    {"identification from the boot loader",
     6,
     [](OknoTestowe& o) { Identyfikacja(o, true); },
     Stale({"Oscyloskopu.UstawWstrzymanie(false)", "Oscyloskopu.UstawPrzyciskPauzy(false)",
            "Oscyloskopu.UstawKanalyOscyloskopu(0,false)", "Oscyloskopu.UstawKanalyOscyloskopuKalibracji()",
            "Informacji.PokazStanProgramu()", "Informacji.UstawTrybFirmware(true)", "Opcji.UstawNazwyAfr()"}),
     {},
     [](OknoTestowe& o) {
         // Identifying a boot loader turns the connection panel into "Firmware" and sets
         // TrybFirmware. The version shows " - " and the info page name stays empty, while the
         // title still carries the display name.
         TFrmGui& f = *o.F;
         EXPECT_EQ(f.Komponenty().pnlStanPolaczenia->text(), "Firmware");
         EXPECT_EQ(Tlo(f.Komponenty().pnlStanPolaczenia), KolorWin(0xFF00FF));
         EXPECT_TRUE(f.StanOkna().TrybFirmware);
         EXPECT_EQ(f.Komponenty().edtInfoBWersjaOprogramowania->text(), " - ");
         EXPECT_EQ(f.windowTitle(), f.TytulOkna() + " -   Dornalt 8   3.8.39");
         EXPECT_TRUE(f.Strony().Informacji->edtInfoNazwaSterownika->text().isEmpty());
     }},
    {"a live frame",
     7,
     nullptr,
     Stale({"Oscyloskopu.DodajRamke(Glowny,ramka 20,false)",
            "Oscyloskopu.DodajRamke(Kalibracji,ramka 20,false)", "Bledow.DodajZdarzenieRejestru(6)",
            "Parametrow.OdswiezWartosciPB()", "Parametrow.OdswiezOknaParametrow()",
            "Parametrow.UstawGrzanieWtryskiwaczy(false)"}),
     {},
     [](OknoTestowe& o) {
         // A live frame hides the connection panel and shows the second unit image with a picture
         // loaded.
         EXPECT_TRUE(o.F->Komponenty().pnlStanPolaczenia->isHidden());
         EXPECT_FALSE(o.F->Komponenty().imgCentralka2->isHidden());
         EXPECT_FALSE(o.F->Komponenty().imgCentralka2->pixmap().isNull());
     }},
    {"disconnected",
     8,
     [](OknoTestowe& o) {
         // Starts from connection state 3 with upload and car-save flags set, the menu at position
         // 21 and the skip dialog open, so the row can show that disconnecting resets each of
         // them.
         o.F->UstawStanPolaczenia(3);
         o.F->StanOkna().UploadFirmwareOczekuje = true;
         o.F->StanOkna().ZapisAutaDozwolony = true;
         o.F->UstawPozycjePolaczRozlacz(21);
         o.F->Czesci().FrmKalibracjaPomijanie->show();
     },
     Stale({"Kalibracji.UstawTrybKalibracji(false)", "Parametrow.WyczyscWartosciPB()",
            "Parametrow.UstawBlokadeKontrolekCW(true)", "Informacji.UstawTrybFirmware(false)"}),
     {},
     [](OknoTestowe& o) {
         EXPECT_EQ(o.F->Komponenty().pnlStanPolaczenia->text(), "No connection");
         EXPECT_TRUE(o.F->Czesci().pnlStanProgramu->text().isEmpty());
         EXPECT_EQ(Tlo(o.F->Komponenty().pnlStanPolaczenia), KolorWin(255));
         // Position 21 drops back to 20 and the menu item reads "Connect", the opposite of the
         // resume case.
         EXPECT_EQ(o.F->PozycjaPolaczRozlacz(), 20);
         EXPECT_EQ(o.F->Komponenty().menuPolaczRozlacz->text(), "Connect");
         // The upload never started, so the disconnect only drops the waiting flag.
         EXPECT_FALSE(o.F->StanOkna().UploadFirmwareOczekuje); // it never started
         EXPECT_FALSE(o.F->StanOkna().ZapisAutaDozwolony);
         EXPECT_FALSE(o.F->Czesci().FrmKalibracjaPomijanie->isVisible());
         EXPECT_TRUE(o.F->Komponenty().edtpnlDolnyInfo->text().isEmpty());
         // The refresh lock counter is back to zero after the disconnect path.
         EXPECT_EQ(TBlokadaOdswiezania::Licznik(o.F.get()), 0);
     }},
    {"connection stage 0",
     9,
     nullptr,
     Stale({}),
     {},
     [](OknoTestowe& o) {
         EXPECT_EQ(o.F->Komponenty().pnlStanPolaczenia->text(), "Connecting");
         EXPECT_EQ(Tlo(o.F->Komponenty().pnlStanPolaczenia), KolorWin(0xC0C0C0));
         EXPECT_FALSE(o.F->StanOkna().TrybLaczenia);
     }},
    {"too many link errors",
     10,
     [](OknoTestowe& o) {
         // Preset state 3 and an "OK" program state, so the row shows that too many link errors
         // reset both.
         o.F->UstawStanPolaczenia(3);
         o.F->Czesci().pnlStanProgramu->setText(QStringLiteral("OK"));
     },
     Stale({"Parametrow.WyczyscWartosciPB()"}),
     {},
     [](OknoTestowe& o) {
         EXPECT_EQ(o.F->Komponenty().pnlStanPolaczenia->text(), "No connection");
         EXPECT_TRUE(o.F->Czesci().pnlStanProgramu->text().isEmpty());
     }},
    {"controller not found", 11, nullptr, Stale({}), {"O:Controller not found."}, nullptr},
    {"auto-search on another port",
     12,
     [](OknoTestowe& o) {
         // Connects and disconnects with port 61 named "Com 61", so the search event has a port to
         // report and to copy into the window's options.
         o.F->Sterownik()->Polacz(TParametryPolaczenia{61, true, QStringLiteral("Com 61"), false});
         o.F->Sterownik()->Rozlacz();
     },
     Stale({}),
     {},
     [](OknoTestowe& o) {
         // The info line joins the text and the port name with two spaces; exactly one history
         // entry records it.
         EXPECT_EQ(o.F->Komponenty().edtpnlDolnyInfo->text(), "Controller search on port:  Com 61");
         EXPECT_EQ(o.F->OpcjeOkna().ParametryPolaczenia.Port, 61);
         EXPECT_EQ(o.F->OpcjeOkna().ParametryPolaczenia.Tekst, "Com 61");
         ASSERT_EQ(o.F->HistoriaKomunikatow().size(), 1u);
     }},
    {"change history", 13, nullptr, Stale({"Informacji.PokazHistorieZmian()"}), {}, nullptr},
    {"errors", 14, nullptr, Stale({"Bledow.PokazBledy()"}), {}, nullptr},
    {"vehicle information",
     15,
     [](OknoTestowe& o) { o.F->UstawWspieranePidyZadane(true); },
     Stale({"Informacji.PokazInformacjeSamochodu()"}),
     {},
     [](OknoTestowe& o) { EXPECT_FALSE(o.F->WspieranePidyZadane()); }},
    {"firmware page written",
     16,
     nullptr,
     Stale({}),
     {},
     [](OknoTestowe& o) {
         // The update bar shows the controller's firmware progress plus one.
         EXPECT_EQ(o.F->Strony().Informacji->pbarAktualizacja->value(),
                   o.F->Sterownik()->PobierzPostepFirmware() + 1);
     }},
    {"firmware upload finished",
     17,
     [](OknoTestowe& o) {
         // A half-full bar and both upload flags set, so the row can show that success resets the
         // bar to 0 and ends the wait.
         o.F->Strony().Informacji->pbarAktualizacja->setValue(50);
         o.F->StanOkna().UploadFirmwareOczekuje = true;
         o.F->StanOkna().UploadFirmwareRozpoczety = true;
     },
     Stale({}),
     {"I:Firmware update process finished successfully."},
     [](OknoTestowe& o) {
         EXPECT_EQ(o.F->Strony().Informacji->pbarAktualizacja->value(), 0);
         EXPECT_FALSE(o.F->StanOkna().UploadFirmwareOczekuje);
     }},
    {"defaults restored",
     18,
     nullptr,
     Stale({"Kalibracji.Odswiez()"}),
     {"I:Default settings have been restored."},
     nullptr},
    {"display name changed", 19, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"supported PIDs", 20, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"selected PIDs", 21, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"current OBD codes", 22, nullptr, Stale({"Informacji.PokazBledyObd(47,true)"}), {}, nullptr},
    {"registered OBD codes", 23, nullptr, Stale({"Informacji.PokazBledyObd(48,false)"}), {}, nullptr},
    {"permanent OBD codes", 24, nullptr, Stale({"Informacji.PokazBledyObd(49,false)"}), {}, nullptr},
    {"calibration stopped",
     25,
     [](OknoTestowe& o) {
         // Stop code 3 leads to the "No ignition" calibration message, and the stage label preset
         // here must be cleared.
         o.Transmisja([](TTransmisjaBiezaca& t) { t.KodZakonczeniaKalibracji = 3; });
         static_cast<QLabel*>(o.F->Czesci().pnlNazwaEtapu)->setText(QStringLiteral("Idle (1/5)"));
     },
     Stale({"Bledow.DodajZdarzenieRejestru(12)", "Kalibracji.PokazKomunikatKalibracji(0,\"No ignition\")",
            "Kalibracji.UstawTrybKalibracji(false)"}),
     {},
     [](OknoTestowe& o) {
         EXPECT_TRUE(static_cast<QLabel*>(o.F->Czesci().pnlNazwaEtapu)->text().isEmpty());
     }},
    {"calibration finished on the second algorithm",
     26,
     [](OknoTestowe& o) { ASSERT_TRUE(o.F->Sterownik()->UstawWartoscNastawy(63, 0)); },
     Stale({"Kalibracji.UstawTrybKalibracji(false)", "Kalibracji.KrzywaPoKalibracji()",
            "Bledow.DodajZdarzenieRejestru(11)",
            "Kalibracji.PokazKomunikatKalibracji(2,\"Calibration finished successfully !\")"}),
     {},
     [](OknoTestowe& o) { EXPECT_EQ(o.F->AktywnaStrona(), o.F->Czesci().tbsMapa); }},
    {"calibration finished on the first algorithm",
     26,
     nullptr,
     Stale({"Kalibracji.UstawTrybKalibracji(false)", "Kalibracji.KrzywaPoKalibracji()",
            "Bledow.DodajZdarzenieRejestru(11)",
            "Kalibracji.PokazKomunikatKalibracji(2,\"Calibration finished successfully !\")"}),
     {},
     [](OknoTestowe& o) { EXPECT_EQ(o.F->AktywnaStrona(), o.F->Czesci().tbsTrybZaawansowany); }},
    {"calibration progress",
     27,
     [](OknoTestowe& o) {
         // Setting 55 at 140 becomes the slider tag in the expected calls. Sub-stage 2 of 5
         // becomes "(2/5)" in the stage label.
         o.F->Sterownik()->UstawWartoscNastawy(55, 140);
         o.Transmisja([](TTransmisjaBiezaca& t) {
             t.FazaKalibracji = 3;
             t.PodetapKalibracji = 2;
             t.LiczbaPodetapow = 5;
             // PostepOgolny 40 goes to the auto-calibration bar. The step bar takes maximum 300
             // and value 120 from PostepMaksimum and PostepKalibracji.
             t.PostepOgolny = 40;
             t.PostepMaksimum = 300;
             t.PostepMinimum = 0;
             t.PostepKalibracji = 120;
             t.KalibracjaFlagaA = true;
             t.KalibracjaFlagaB = false;
         });
     },
     Stale({"Kalibracji.UstawDostepnoscSuwaka(false)", "Kalibracji.UstawWidocznoscSuwaka(true)",
            "Kalibracji.UstawTagSuwaka(140)", "Kalibracji.UstawWartoscSuwaka(0)"}),
     {},
     [](OknoTestowe& o) {
         EXPECT_EQ(static_cast<QLabel*>(o.F->Czesci().pnlNazwaEtapu)->text(), "Idle (2/5)");
         const TStronaKalibracji& k = *o.F->Strony().Kalibracji;
         EXPECT_EQ(k.pbarAutoKalibracja->value(), 40);
         EXPECT_EQ(k.pbarKalibracjaKrok->maximum(), 300);
         EXPECT_EQ(k.pbarKalibracjaKrok->value(), 120);
     }},
    {"active gas injectors changed",
     28,
     [](OknoTestowe& o) { o.Transmisja([](TTransmisjaBiezaca& t) { t.MaskaWtryskiwaczy = 0x06; }); },
     Stale({"Parametrow.RysujWtryskiwacze()"}),
     {},
     [](OknoTestowe& o) {
         EXPECT_FALSE(o.F->Strony().Parametrow->KontrolkiCW()[0]->chbxAktywny->isChecked());
         EXPECT_TRUE(o.F->Strony().Parametrow->KontrolkiCW()[1]->chbxAktywny->isChecked());
         EXPECT_TRUE(o.F->Strony().Parametrow->KontrolkiCW()[2]->chbxAktywny->isChecked());
         EXPECT_FALSE(o.F->StanOkna().AktualizacjaWtryskiwaczy);
     }},
    {"calibration asks",
     30,
     [](OknoTestowe& o) { o.Transmisja([](TTransmisjaBiezaca& t) { t.PowodOczekiwania = 2; }); },
     Stale({"Kalibracji.PokazKomunikatKalibracji(1,\"Reducer temperature too low. Do you want to continue "
            "?\")"}),
     {},
     nullptr},
    {"calibration stops waiting",
     30,
     [](OknoTestowe& o) {
         // Reason -1 means no waiting: the open skip dialog is closed and no page is called.
         o.Transmisja([](TTransmisjaBiezaca& t) { t.PowodOczekiwania = -1; });
         o.F->Czesci().FrmKalibracjaPomijanie->show();
     },
     Stale({}),
     {},
     [](OknoTestowe& o) { EXPECT_FALSE(o.F->Czesci().FrmKalibracjaPomijanie->isVisible()); }},
    {"calibration interface on", 32, nullptr, Stale({"Kalibracji.UstawTrybKalibracji(true)"}), {}, nullptr},
    {"OBD settings", 33, nullptr, Stale({"Informacji.WypelnijUstawieniaObd()"}), {}, nullptr},
    {"a map read, map page not shown", 34, nullptr, Stale({}), {}, nullptr},
    {"a map read, map page shown",
     34,
     [](OknoTestowe& o) { o.F->UstawStrone(o.F->IndeksStrony(o.F->Czesci().tbsMapa)); },
     Stale({"Kalibracji.Odswiez()"}),
     {},
     nullptr},
    {"freeze frames read",
     35,
     nullptr,
     Stale({"Bledow.PokazRamkiZamrozone()"}),
     {},
     [](OknoTestowe& o) { EXPECT_TRUE(o.F->Strony().Bledow->btnRamkiZamrozone->isEnabled()); }},
    {"freeze frames being read",
     36,
     [](OknoTestowe& o) { o.F->Czesci().FrmRamkiZamrozone->show(); },
     Stale({}),
     {},
     [](OknoTestowe& o) {
         EXPECT_FALSE(o.F->Czesci().FrmRamkiZamrozone->isVisible());
         EXPECT_FALSE(o.F->Strony().Bledow->btnRamkiZamrozone->isEnabled());
         EXPECT_EQ(o.F->Komponenty().edtpnlDolnyInfo->text(), "Reading freeze frames. Please wait...");
     }},
    {"settings from a file",
     37,
     [](OknoTestowe& o) { NastawyDoOdczytu(o, 1); },
     [](OknoTestowe&) { return Wtryskiwacze(true, 150); },
     {},
     [](OknoTestowe& o) {
         TStronaInformacji& i = *o.F->Strony().Informacji;
         // Setting 120 at 1 flips the visibility from case 4: the combo box is hidden and the edit
         // shows a time.
         EXPECT_TRUE(i.cbxInfoCzasDoPrzegladu->isHidden());
         EXPECT_FALSE(i.edtInfoCzasDoPrzegladu->isHidden());
         EXPECT_EQ(i.edtInfoCzasDoPrzegladu->text(), "0261-47-29");
         EXPECT_EQ(o.F->Komponenty().pnlStanPolaczenia->text(), "Readout from file");
     }},
    {"maps from a file", 38, nullptr, Stale({"Kalibracji.Odswiez()"}), {}, nullptr},
    {"settings upload begins",
     39,
     nullptr,
     Stale({}),
     {},
     [](OknoTestowe& o) {
         // The upload progress dialog opens with its title and a settings bar at zero.
         EXPECT_TRUE(o.F->Czesci().FrmWgrywanieUstawienPostep->isVisible());
         EXPECT_EQ(o.F->Czesci().FrmWgrywanieUstawienPostep->windowTitle(), "Settings upload - progress");
         EXPECT_EQ(o.F->Strony().Nastaw->pbarWgrywanie->value(), 0);
     }},
    {"last settings upload step",
     40,
     [](OknoTestowe& o) { o.F->Czesci().FrmWgrywanieUstawienPostep->show(); },
     Stale({}),
     {"I:Settings have been upload successfully. Controller will be reconnected."},
     [](OknoTestowe& o) {
         EXPECT_FALSE(o.F->Czesci().FrmWgrywanieUstawienPostep->isVisible());
         EXPECT_EQ(o.Pytajacy.Pytania.at(0).Wlasciciel, o.F->Czesci().FrmWgrywanieUstawienPostep);
         EXPECT_EQ(o.Przetworzenia, 1);
         EXPECT_EQ(o.Czekania, std::vector<int>{200});
     }},
    {"power suspend",
     41,
     nullptr,
     Stale({}),
     {},
     [](OknoTestowe& o) {
         EXPECT_EQ(o.F->Komponenty().edtpnlDolnyInfo->text(),
                   "PC hibernation - disconnecting with controller");
     }},
    {"power resume",
     42,
     nullptr,
     Stale({}),
     {},
     [](OknoTestowe& o) {
         EXPECT_EQ(o.F->Komponenty().edtpnlDolnyInfo->text(),
                   "End of hibernation - reconnecting with controller");
         // Resuming sets the connect menu to position 21 with the text "Disconnect".
         EXPECT_EQ(o.F->PozycjaPolaczRozlacz(), 21);
         EXPECT_EQ(o.F->Komponenty().menuPolaczRozlacz->text(), "Disconnect");
     }},
    {"recording loaded",
     43,
     [](OknoTestowe& o) {
         // Frame size 128 and period 100 go into the scope's load call with no frame data, and the
         // oscilloscope page becomes active.
         o.Informacje([](TInformacjeSterownik& i) {
             i.RozmiarRamki = 128;
             i.OkresProbkowania = 100;
         });
     },
     Stale({"Oscyloskopu.WczytajDane(128,100,ramka 0)", "Oscyloskopu.Odswiez(Glowny)"}),
     {},
     [](OknoTestowe& o) { EXPECT_EQ(o.F->AktywnaStrona(), o.F->Czesci().tbsOscyloskop); }},
    {"work-state log loaded",
     44,
     [](OknoTestowe& o) {
         // Two log entries; the errors page copy keeps their order, codes and times.
         o.F->Sterownik()->UstawRejestrStanuPracy({{3, 1.5}, {7, 2.0}});
     },
     Stale({"Bledow.OdswiezRejestrStanuPracy()"}),
     {},
     [](OknoTestowe& o) {
         const auto& r = o.F->Strony().Bledow->RejestrStanuPracy;
         ASSERT_EQ(r.size(), 2u);
         EXPECT_EQ(r[1].Kod, 7);
         EXPECT_EQ(r[0].Czas, 1.5);
     }},
    {"older version required",
     45,
     nullptr,
     Stale({}),
     {"O:1.0.0.x software version is required to open this file."},
     nullptr},
    {"file unreadable",
     46,
     nullptr,
     Stale({}),
     {"O:File opening error. File can be corrupted. Please contact the support department."},
     nullptr},
    {"identification from a file",
     47,
     [](OknoTestowe& o) { Identyfikacja(o, false); },
     [](OknoTestowe& o) {
         // From a file, the calibration scope channels are not set and channels get (0,true); the
         // lambda entry still follows CzyDostepnyParametr8.
         return Wywolania{"Oscyloskopu.UstawWstrzymanie(false)",
                          "Oscyloskopu.UstawPrzyciskPauzy(false)",
                          "Oscyloskopu.UstawKanalyOscyloskopu(0,true)",
                          "Informacji.PokazStanProgramu()",
                          LambdaSond(o),
                          "Opcji.UstawNazwyAfr()"};
     },
     {},
     [](OknoTestowe& o) {
         EXPECT_EQ(Opcja(o, "16"), "1"); // a file's controller is not remembered
         EXPECT_EQ(o.F->Strony().Informacji->edtInfoNazwaSterownika->text(), "Dornalt 8   3.8.39");
     }},
    {"identification from a file, scope running",
     47,
     [](OknoTestowe& o) {
         Identyfikacja(o, false);
         // With the scope running, the two pause calls are not made.
         o.Oscyloskopu().Pauza = false;
     },
     [](OknoTestowe& o) {
         return Wywolania{"Oscyloskopu.UstawKanalyOscyloskopu(0,true)", "Informacji.PokazStanProgramu()",
                          LambdaSond(o), "Opcji.UstawNazwyAfr()"};
     },
     {},
     [](OknoTestowe& o) {
         EXPECT_EQ(Opcja(o, "16"), "1"); // a file's controller is not remembered
         EXPECT_EQ(o.F->Strony().Informacji->edtInfoNazwaSterownika->text(), "Dornalt 8   3.8.39");
     }},
    {"work-state message",
     48,
     [](OknoTestowe& o) { o.Transmisja([](TTransmisjaBiezaca& t) { t.KodKomunikatu = 8; }); },
     Stale({"Bledow.DodajZdarzenieRejestru(8)"}),
     {},
     nullptr},
    {"report recording saved",
     49,
     [](OknoTestowe& o) {
         // Writes option "31" straight into the store and leaves old description text on the
         // report page. The row checks that the saved report copies the option into the e-mail
         // field and empties the description.
         TOpcjeProgramuRejestr r(o.Katalog.filePath(QStringLiteral("config")));
         r.OtworzKlucz(o.F->KluczOpcji());
         r.ZapiszTekst(QStringLiteral("31"), QStringLiteral("installer@example.org"));
         o.F->Strony().Oscyloskopu->memOpis->setPlainText(QStringLiteral("old"));
     },
     Stale({}),
     {},
     [](OknoTestowe& o) {
         const TStronaOscyloskopu& s = *o.F->Strony().Oscyloskopu;
         EXPECT_EQ(s.edtEmail->text(), "installer@example.org");
         EXPECT_TRUE(s.spdbtnZalacznik->isHidden());
         EXPECT_TRUE(s.memOpis->toPlainText().isEmpty());
         // The report dialog is opened with the title "Problem report".
         EXPECT_TRUE(o.F->Czesci().FrmWysylanieZgloszenia->isVisible());
         EXPECT_EQ(o.F->Czesci().FrmWysylanieZgloszenia->windowTitle(), "Problem report");
     }},
    {"old work-state log", 50, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"setting 36 at its limit", 51, nullptr, Stale({"Nastaw.OdlozOstrzezenie(36)"}), {}, nullptr},
    {"setting 44 at its limit", 52, nullptr, Stale({"Nastaw.OdlozOstrzezenie(44)"}), {}, nullptr},
    {"not raised 53", 53, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"identity mismatch", 54, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"address 0 written", 55, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"dual mode ended", 56, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"upload refused", 57, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"connection attempt", 58, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"not raised 59", 59, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"no ports", 60, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"injectors acknowledged", 61, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"firmware upload failed",
     62,
     [](OknoTestowe& o) {
         // Both upload flags set and a full bar. Failure must reset all three and put the box's
         // text into the boot memo too.
         o.F->StanOkna().UploadFirmwareOczekuje = true;
         o.F->StanOkna().UploadFirmwareRozpoczety = true;
         o.F->Strony().Informacji->pbarAktualizacja->setValue(100);
     },
     Stale({}),
     {"O:Firmware upload failed."},
     [](OknoTestowe& o) {
         EXPECT_EQ(o.F->Strony().Informacji->pbarAktualizacja->value(), 0);
         EXPECT_FALSE(o.F->StanOkna().UploadFirmwareOczekuje);
         EXPECT_FALSE(o.F->StanOkna().UploadFirmwareRozpoczety);
         EXPECT_EQ(Memo(*o.F), "Firmware upload failed.");
     }},
    {"settings upload not completed", 63, nullptr, Stale({"Nastaw.WgrywanieNiedokonczone()"}), {}, nullptr},
    {"write dropped by a link reset",
     64,
     nullptr,
     Stale({}),
     {"O:The change was not written to the controller."},
     [](OknoTestowe& o) {
         // The dropped-write warning also goes to the info line and adds one history entry.
         EXPECT_EQ(o.F->Komponenty().edtpnlDolnyInfo->text(),
                   "The change was not written to the controller.");
         EXPECT_EQ(o.F->HistoriaKomunikatow().size(), 1u);
     }},
    {"below every code", -1, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"maps too large to write",
     65,
     nullptr,
     Stale({}),
     {"O:The maps of this controller are too large to be written. Nothing was sent to the controller."},
     [](OknoTestowe& o) {
         EXPECT_EQ(
             o.F->Komponenty().edtpnlDolnyInfo->text(),
             "The maps of this controller are too large to be written. Nothing was sent to the controller.");
         // The too-large-maps warning leaves the upload progress dialog closed.
         EXPECT_FALSE(o.F->Czesci().FrmWgrywanieUstawienPostep->isVisible());
     }},
    {"above every code", 66, nullptr, Stale({}), {}, NicSieNieZmienia},
    {"far above every code", 100000, nullptr, Stale({}), {}, NicSieNieZmienia},
};

// Parameterised fixture over the Reakcja rows; each row runs in its own window.
class TabelaReakcji : public ::testing::TestWithParam<Reakcja> {};

// Checks one row's event against its expected calls, boxes and extra check.
TEST_P(TabelaReakcji, WywolaniaIKomponenty) {
    const Reakcja& r = GetParam();
    OknoTestowe o;
    // Connection state 1 is set before the preparation, so a preparation such as the disconnect
    // row's can override it.
    o.F->UstawStanPolaczenia(1);
    if (r.Przygotuj) r.Przygotuj(o);
    // These resets come after the preparation, because preparations can themselves call pages,
    // raise messages or write the info line. Only the event's own effects should be compared.
    o.F->Komponenty().edtpnlDolnyInfo->setText(QStringLiteral("before"));
    o.F->WyczyscHistorieKomunikatow();
    o.D.Wyczysc();
    o.Pytajacy.Pytania.clear();
    // Only code 7, the live frame, gets data, a 20-byte zero frame. Every other code gets empty
    // event data.
    const std::vector<std::uint8_t> ramka(20, 0);
    const TDaneZdarzenia dane = r.Kod == 7 ? TDaneZdarzenia::ZRamka(ramka) : TDaneZdarzenia();

    // Out-of-range codes such as -1 and 100000 are passed through the same cast.
    o.Zdarzenie(static_cast<TZdarzenie>(r.Kod), dane);

    // Compares the recorded page calls in order, so an extra, missing or reordered call fails the
    // row.
    EXPECT_EQ(o.D.Wpisy, r.Oczekiwane(o));
    EXPECT_EQ(o.Pytajacy.Teksty(), r.Komunikaty);
    if (r.Sprawdz) r.Sprawdz(o);
    // Each event, whatever its path, must leave the refresh lock count at zero and updates turned
    // back on.
    EXPECT_EQ(TBlokadaOdswiezania::Licznik(o.F.get()), 0);
    EXPECT_TRUE(o.F->updatesEnabled());
}

// Test names are built from the code and description, with "minus " for negative codes. Rows
// sharing a code are told apart by their description.
INSTANTIATE_TEST_SUITE_P(KazdyKod, TabelaReakcji, ::testing::ValuesIn(Reakcje), [](const auto& i) {
    const int k = i.param.Kod;
    return NazwaTestu((k < 0 ? "minus " : "") + std::to_string(k < 0 ? -k : k) + " " + i.param.Opis);
});

// --- No exception leaves the dispatcher ---

struct StronaBledowRzucajaca : StronaBledowN {
    using StronaBledowN::StronaBledowN;
    // Makes the errors page throw, to show that the dispatcher catches the exception.
    void PokazBledy() override { throw std::runtime_error("page failed"); }
};

// The second run sets UploadFirmwareOczekuje first. The idle timer being armed afterwards shows
// that the dispatcher's tail runs after the page threw, since the timer is armed only when
// something waits.
TEST(Dyspozytor, WyjatekStronyNieWychodzi) {
    OknoTestowe o;
    o.F->Strony().Bledow = std::make_unique<StronaBledowRzucajaca>(o.F->KontekstStron(), o.D);
    EXPECT_NO_THROW(o.Zdarzenie(TZdarzenie::Bledy));
    o.F->StanOkna().UploadFirmwareOczekuje = true; // the rest of the dispatcher still runs
    EXPECT_NO_THROW(o.Zdarzenie(TZdarzenie::Bledy));
    EXPECT_TRUE(o.F->Czesci().tmrBezczynnosc->isActive());
}

// --- Event 5 under its options ---

TEST(Dyspozytor, UwagaFtdiWedlugOpcji) {
    // Uwaga off shows nothing. Uwaga on without Zawsze shows the notice once across two events,
    // and Zawsze shows it on both.
    struct P {
        bool Uwaga, Zawsze;
        int Pokazane; // boxes after two events
    };
    for (const P p : {P{true, false, 1}, P{true, true, 2}, P{false, false, 0}, P{false, true, 0}}) {
        OknoTestowe o;
        o.F->OpcjeOkna().UwagaFtdi = p.Uwaga;
        o.F->OpcjeOkna().UwagaFtdiZawsze = p.Zawsze;
        o.Zdarzenie(TZdarzenie::StaryDriverFtdi);
        o.Zdarzenie(TZdarzenie::StaryDriverFtdi);
        EXPECT_EQ(static_cast<int>(o.Pytajacy.Pytania.size()), p.Pokazane) << p.Uwaga << p.Zawsze;
    }
}

// --- Event 3 with and without a recording, from real files ---

TEST(Dyspozytor, PlikZNagraniemZachowujeKanalyOscyloskopow) {
    OknoTestowe o;
    TSterownik& s = *o.F->Sterownik();
    const QString ustawienia = o.Katalog.filePath(QStringLiteral("auto.dSet"));
    const QString nagranie = o.Katalog.filePath(QStringLiteral("jazda.dScope"));
    // Writes a real settings file, then records 256 bytes of 7 through a test dialog that answers
    // with the recording path.
    ASSERT_TRUE(s.ZapiszPlikUstawien(0, ustawienia));
    TInterakcjaTestowa dialog; // the recording's save dialog answers with the path
    dialog.PlikDoZapisu = nagranie;
    s.UstawInterakcje(&dialog);
    const std::vector<std::uint8_t> ramki(256, 7);
    s.ZapiszOscyloskop(ramki.data(), static_cast<int>(ramki.size()));
    // Puts the window back as the controller's interaction handler, so later file reads report to
    // it.
    s.UstawInterakcje(o.F.get());
    ASSERT_TRUE(QFile::exists(nagranie));

    o.D.Wyczysc();
    // Reading the recording removes no charts and loads the scope exactly once. Either header pair
    // is accepted, (0,0) or (128,100).
    ASSERT_TRUE(s.OdczytajPlikUstawien(1, nagranie, false));
    EXPECT_TRUE(o.D.Z("Oscyloskopu.UsunWykresy").empty());
    EXPECT_EQ(o.D.Ile("Oscyloskopu.WczytajDane(0,0,ramka 256)") +
                  o.D.Ile("Oscyloskopu.WczytajDane(128,100,ramka 256)"),
              1);
    EXPECT_EQ(o.F->AktywnaStrona(), o.F->Czesci().tbsOscyloskop);
    EXPECT_TRUE(o.F->StanOkna().TrybOdczytuZPliku);
    // In file mode the title carries the full recording path in brackets.
    EXPECT_EQ(o.F->windowTitle(), o.F->TytulOkna() + "[" + nagranie + "]");

    o.D.Wyczysc();
    // Reading the settings file without a recording removes the charts from both scopes and clears
    // the calibration scope once.
    ASSERT_TRUE(s.OdczytajPlikUstawien(0, ustawienia, false));
    EXPECT_EQ(o.D.Z("Oscyloskopu.UsunWykresy"),
              (Wywolania{"Oscyloskopu.UsunWykresy(Glowny)", "Oscyloskopu.UsunWykresy(Kalibracji)"}));
    EXPECT_EQ(o.D.Ile("Oscyloskopu.Wyczysc(Kalibracji)"), 1);
    EXPECT_EQ(o.F->Komponenty().pnlStanPolaczenia->text(), "Readout from file");
}

// --- The live frame ---

struct Ramki {
    // Builds real frame bytes from these fields and feeds them through the controller, so the
    // live-data event comes from its own decoding rather than from a prepared record.
    OknoTestowe& O;
    int Obroty = 80; // x 10 rpm
    std::uint8_t Status2 = 0, Kod = 0, Argument = 0;
    // Decodes the frame into the controller object and raises the live-data event with it.
    void Wyslij() {
        // On the heap: on the stack GCC 12 takes the empty last block for an
        // uninitialised one when optimising (-Wmaybe-uninitialized).
        auto ramka = std::make_unique<testy::RamkaTestowa>();
        testy::RamkaTestowa& r = *ramka;
        // The frame carries the controller's current session number.
        r.Sesja = static_cast<std::uint8_t>(O.F->Sterownik()->NumerSesji());
        r.ObrotySurowe = Obroty;
        r.Status2 = Status2;
        r.Kod = Kod;
        r.Argument = Argument;
        const auto bajty = r.Zbuduj();
        O.F->Sterownik()->WstawRamkeOdbiorcza(bajty);
        O.F->Sterownik()->ObsluzOdpowiedz(0x2600);
    }
};

// Connection state 2 gives "Connecting". A boot-loader frame must leave that text and record no
// call at all.
TEST(DaneBiezace, RamkaBootloaderaNicNieZmienia) {
    OknoTestowe o;
    o.Informacje([](TInformacjeSterownik& i) { i.Bootloader = true; });
    o.F->UstawStanPolaczenia(2);
    o.D.Wyczysc();
    const std::vector<std::uint8_t> ramka(40, 1);
    o.Zdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(ramka));
    EXPECT_TRUE(o.D.Wpisy.empty()); // not even the oscilloscopes
    EXPECT_EQ(o.F->Komponenty().pnlStanPolaczenia->text(), "Connecting");
}

TEST(DaneBiezace, KrotkaLubPustaRamkaNicNieZmienia) {
    OknoTestowe o;
    // Both the 14-byte frame and an event with no frame are ignored.
    const std::vector<std::uint8_t> krotka(14, 1);
    o.Zdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(krotka));
    o.Zdarzenie(TZdarzenie::DaneBiezace);
    EXPECT_TRUE(o.D.Wpisy.empty());
}

// The message line keeps its text for 14 frames without a code and clears on the 15th. A repeated
// text is stored in the history once. Argument 0x03 gives two reasons joined by " / ", which adds
// a second history entry.
TEST(DaneBiezace, LiniaKomunikatowIHistoria) {
    OknoTestowe o;
    Ramki r{o};
    r.Kod = 1;
    r.Argument = 0x01; // waiting for the reducer temperature
    r.Wyslij();
    r.Wyslij(); // the same text again: stored once
    EXPECT_EQ(o.F->Komponenty().edtpnlDolnyInfo->text(), "Waiting for reducer temperature");
    ASSERT_EQ(o.F->HistoriaKomunikatow().size(), 1u);
    r.Kod = r.Argument = 0;
    for (int i = 1; i <= 14; ++i) {
        r.Wyslij();
        EXPECT_EQ(o.F->Komponenty().edtpnlDolnyInfo->text(), "Waiting for reducer temperature") << i;
    }
    r.Wyslij(); // the 15th frame without a code
    EXPECT_TRUE(o.F->Komponenty().edtpnlDolnyInfo->text().isEmpty());
    r.Kod = 10;
    r.Argument = 0x03; // two reasons at once
    r.Wyslij();
    EXPECT_EQ(o.F->Komponenty().edtpnlDolnyInfo->text(),
              "Waiting for switch-over time / Waiting for gas pressure");
    EXPECT_EQ(o.F->HistoriaKomunikatow().size(), 2u);
}

// A calibration waiting for its fuel says so on the message line and in the history,
// in the loaded language.
TEST(DaneBiezace, KalibracjaCzekajacaNaPaliwoMowiToSlowami) {
    OknoTestowe o;
    Ramki r{o};
    // Starting a calibration with a Status2 that reports gas makes the live frame put the
    // fuel-change wait on the line and at the end of the history. The calibration is stopped
    // before the window is destroyed.
    o.F->Sterownik()->RozpocznijKalibracje(true, false, false, false);
    r.Status2 = 0x03; // on gas; the settings test starts on petrol
    r.Wyslij();
    EXPECT_EQ(o.F->Komponenty().edtpnlDolnyInfo->text(), "Calibration - waiting for fuel change");
    ASSERT_FALSE(o.F->HistoriaKomunikatow().empty());
    EXPECT_EQ(o.F->HistoriaKomunikatow().back().Tekst, "Calibration - waiting for fuel change");
    o.F->Sterownik()->ZatrzymajKalibracje();
}

TEST(DaneBiezace, UtrataIPowrotObrotow) {
    OknoTestowe o;
    // The appearance mark is class-wide and lasts across tests, so it is reset first.
    TFrmGui::UstawPojawienieObrotowZgloszone(false);
    Ramki r{o};
    // Counts code-5 entries in tens and code-6 entries in ones. Example: one appearance and one
    // loss give 1*10 + 1 = 11, and a second appearance then gives 21.
    const auto rejestr = [&o] {
        return o.D.Z("Bledow.DodajZdarzenieRejestru(5)").size() * 10 +
               o.D.Z("Bledow.DodajZdarzenieRejestru(6)").size();
    };
    r.Wyslij();
    r.Wyslij();
    EXPECT_EQ(rejestr(), 10u); // the first rpm of the run: appearance, once
    r.Obroty = 0;
    r.Wyslij();
    r.Wyslij();
    EXPECT_EQ(rejestr(), 11u); // the loss, once
    r.Obroty = 80;
    r.Wyslij();
    EXPECT_EQ(rejestr(), 21u); // and the return
    EXPECT_TRUE(TFrmGui::PojawienieObrotowZgloszone());
}

TEST(DaneBiezace, FlagaBledowJedenOdczyt) {
    OknoTestowe o;
    TSterownik& s = *o.F->Sterownik();
    Ramki r{o};
    // Status2 bit 0x20 asks for an error read and colours the errors label. Once the request is
    // served, the same bit asks nothing more. Clearing the bit asks again and changes the colour,
    // and with page 4 shown the label turns white.
    r.Status2 = 0x20;
    r.Wyslij();
    EXPECT_NE(s.Flaga(Zadanie::OdczytBledow), 0);
    EXPECT_EQ(KolorNapisu(o.F->Czesci().lblBledy), KolorWin(0xFFFF));
    Obsluzone(s, Zadanie::OdczytBledow);
    r.Wyslij();
    EXPECT_EQ(s.Flaga(Zadanie::OdczytBledow), 0); // the same flag asks nothing more
    r.Status2 = 0;
    r.Wyslij();
    EXPECT_NE(s.Flaga(Zadanie::OdczytBledow), 0); // the errors went: read again
    EXPECT_EQ(KolorNapisu(o.F->Czesci().lblBledy), KolorWin(0));
    o.F->PokazStrone(4);
    r.Wyslij();
    EXPECT_EQ(KolorNapisu(o.F->Czesci().lblBledy), KolorWin(0xFFFFFF)); // the errors page is shown: white
}

TEST(DaneBiezace, DiodyPoziomuGazu) {
    OknoTestowe o;
    o.F->Czesci().FrmWskaznikPoziomuGazu->show();
    const auto& led = o.F->Strony().Nastaw->LED;
    // Sets the displayed gas level and raises a 20-byte live frame with it.
    const auto stan = [&o](int poziom) {
        o.Transmisja([poziom](TTransmisjaBiezaca& t) { t.PoziomGazuWyswietlany = poziom; });
        const std::vector<std::uint8_t> ramka(20, 0);
        o.Zdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(ramka));
    };
    // Level 0 lights the first LED. Level 3 lights LED 3 and returns LED 0 to the unlit value.
    // Level 5 is outside the LEDs, so the previous pattern stays.
    stan(0);
    EXPECT_EQ(Tlo(led[0]), KolorWin(0xFF));
    EXPECT_EQ(Tlo(led[1]), KolorWin(0xC0C0C0));
    stan(3);
    EXPECT_EQ(Tlo(led[0]), KolorWin(0xC0C0C0));
    EXPECT_EQ(Tlo(led[3]), KolorWin(0x8000));
    EXPECT_EQ(Tlo(led[4]), KolorWin(0xC0C0C0));
    stan(5); // no such level: the shapes stay
    EXPECT_EQ(Tlo(led[3]), KolorWin(0x8000));
    EXPECT_EQ(Tlo(led[4]), KolorWin(0xC0C0C0));
    EXPECT_FALSE(o.F->Strony().Nastaw->pnlPoziomGazu->text().isEmpty());
}

TEST(DaneBiezace, OknaIStronyDostajaSwoje) {
    OknoTestowe o;
    const std::vector<std::uint8_t> ramka(30, 0);
    // Quality 73 goes to the quality dialog's bar, and injection type 1 gives "Semi-sequential".
    // OBD present with state 2 sets the bank count on the calibration page, and only on the first
    // frame, because later frames carry the same value.
    o.Transmisja([](TTransmisjaBiezaca& t) {
        t.JakoscTransmisji = 73;
        t.WykrytyTypWtrysku = 1;
        t.ObdObecne = true;
        t.StanObd = 2;
    });
    o.F->Komponenty().FrmJakoscTransmisji->show();
    o.F->Czesci().FrmTypWtrysku->show();
    o.F->Czesci().FrmAdministracja->show();
    o.F->UstawStrone(o.F->IndeksStrony(o.F->Czesci().tbsMapa));
    o.D.Wyczysc();
    o.Zdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(ramka));
    o.Zdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(ramka));
    EXPECT_EQ(o.F->Komponenty().FrmJakoscTransmisji->ProgressBar1->value(), 73);
    EXPECT_EQ(o.F->Strony().Nastaw->pnlWykrytyTypWtrysku->text(), "Semi-sequential");
    // The administration values and the calibration page's live data are passed on with every
    // frame.
    EXPECT_EQ(o.D.Ile("Opcji.PokazWartosciAdministracji()"), 2);
    EXPECT_EQ(o.D.Ile("Kalibracji.NoweDaneBiezace(ramka 30)"), 2);
    EXPECT_EQ(o.D.Ile("Kalibracji.UstawLiczbeBankowObd(2)"), 1); // only when it differs
    // Supported PIDs are asked once per vehicle. After the request is served, no new request is
    // made until event 15 clears the mark.
    EXPECT_NE(o.F->Sterownik()->Flaga(Zadanie::OdczytWspieranychPidow), 0);
    EXPECT_TRUE(o.F->WspieranePidyZadane());
    Obsluzone(*o.F->Sterownik(), Zadanie::OdczytWspieranychPidow);
    o.Zdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(ramka));
    EXPECT_EQ(o.F->Sterownik()->Flaga(Zadanie::OdczytWspieranychPidow), 0); // asked once per vehicle
    o.Zdarzenie(TZdarzenie::InformacjeSamochodu);
    o.Zdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(ramka));
    EXPECT_NE(o.F->Sterownik()->Flaga(Zadanie::OdczytWspieranychPidow), 0);
}

TEST(DaneBiezace, WartosciKontrolekIPrzelacznik) {
    // OknoTestowe(false) uses the real pages instead of recording ones, so the control panels show
    // decoded values.
    OknoTestowe o(false); // the real pages
    Ramki r{o};
    r.Obroty = 79;
    r.Wyslij();
    // Every live value and every injection time shows the frame's value.
    for (TKontrolkaPB* k : o.F->Strony().Parametrow->KontrolkiPB())
        EXPECT_NE(k->WartoscPanel()->text(), "0") << k->objectName().toStdString();
    for (TKontrolkaCW* w : o.F->Strony().Parametrow->KontrolkiCW())
        EXPECT_NE(w->pbGaz->WartoscPanel()->text(), "0") << w->objectName().toStdString();
    // The unit level follows the displayed gas level, and rpm 79 with this frame gives "Petrol"
    // and "Ignition".
    EXPECT_EQ(o.F->StanOkna().PoziomCentralki,
              o.F->Sterownik()->PobierzTransmisjeBiezaca().PoziomGazuWyswietlany);
    EXPECT_FALSE(o.F->Komponenty().imgCentralka2->isHidden());
    EXPECT_EQ(o.F->Komponenty().pnlTrybPracy->text(), "Petrol");
    EXPECT_EQ(o.F->Komponenty().pnlStanStacyjki->text(), "Ignition");
}

// --- Idle work ---

TPlikFimware PlikTestowy() {
    TPlikFimware p;
    p.Nazwa = QStringLiteral("test.bin");
    return p;
}

TEST(Bezczynnosc, StartWgrywaniaGdySterownikGotowy) {
    struct P {
        const char* Opis;
        int Tryb;
        bool Bootloader;
        bool Wybrany;
        bool Wysylane; // the upload is started (and, without a link, refused)
        bool Oczekuje; // still waiting afterwards
    };
    // On petrol, or in the boot loader, the upload starts. On gas without the boot loader it
    // waits. With no file chosen, the wait is dropped. Without a link, a started upload fails at
    // once and shows its box, and Rozpoczety is false in every case.
    for (const P p :
         {P{"on petrol", 1, false, true, true, false}, P{"in the boot loader", 2, true, true, true, false},
          P{"on gas: not yet", 2, false, true, false, true},
          P{"nothing chosen", 1, false, false, false, false}}) {
        OknoTestowe o;
        o.Transmisja([&p](TTransmisjaBiezaca& t) { t.TrybPracy = p.Tryb; });
        o.Informacje([&p](TInformacjeSterownik& i) { i.Bootloader = p.Bootloader; });
        if (p.Wybrany) o.Informacji().Wybrany = PlikTestowy();
        o.F->StanOkna().UploadFirmwareOczekuje = true;
        o.F->StanOkna().UploadFirmwareRozpoczety = false;
        o.Pytajacy.Pytania.clear();
        o.F->ApplicationEvents1Idle();
        // Without a link the controller object refuses at once: the failure event follows.
        EXPECT_EQ(o.Pytajacy.Teksty(), p.Wysylane ? std::vector<std::string>{"O:Firmware upload failed."}
                                                  : std::vector<std::string>{})
            << p.Opis;
        EXPECT_EQ(o.F->StanOkna().UploadFirmwareOczekuje, p.Oczekuje) << p.Opis;
        EXPECT_FALSE(o.F->StanOkna().UploadFirmwareRozpoczety) << p.Opis;
    }
}

TEST(Bezczynnosc, RozlaczenieKonczyOczekiwanie) {
    OknoTestowe o;
    o.Informacji().Wybrany = PlikTestowy();
    o.F->StanOkna().UploadFirmwareOczekuje = true;
    // A disconnect clears the wait, so the idle work sends nothing even though a file is chosen.
    o.Zdarzenie(TZdarzenie::Rozlaczono);
    EXPECT_FALSE(o.F->StanOkna().UploadFirmwareOczekuje);
    o.F->ApplicationEvents1Idle();
    EXPECT_TRUE(o.Pytajacy.Pytania.empty()); // nothing was sent
}

TEST(Bezczynnosc, TimerUzbrajanyPoZdarzeniuINieKreciSie) {
    OknoTestowe o;
    o.F->Czesci().tmrBezczynnosc->stop();
    // Clears the layout flag first, so nothing waits and the first event must not arm the timer.
    o.F->UstawPrzeliczenieUkladuOczekuje(false);
    o.Zdarzenie(TZdarzenie::HistoriaZmian);
    EXPECT_FALSE(o.F->Czesci().tmrBezczynnosc->isActive());       // nothing waits
    o.Transmisja([](TTransmisjaBiezaca& t) { t.TrybPracy = 2; }); // not ready
    o.F->StanOkna().UploadFirmwareOczekuje = true;
    // With an upload waiting but the controller not ready, an event arms the timer as a
    // single-shot with zero interval.
    o.Zdarzenie(TZdarzenie::HistoriaZmian);
    EXPECT_TRUE(o.F->Czesci().tmrBezczynnosc->isSingleShot());
    EXPECT_TRUE(o.F->Czesci().tmrBezczynnosc->isActive());
    EXPECT_EQ(o.F->Czesci().tmrBezczynnosc->interval(), 0);
    o.F->Czesci().tmrBezczynnosc->stop();
    o.F->ApplicationEvents1Idle(); // not ready: waits for the next event, never re-arms itself
    EXPECT_FALSE(o.F->Czesci().tmrBezczynnosc->isActive());
    // Asking for a layout recount arms the timer by itself, and the idle run that follows clears
    // the request.
    o.F->ZadajPrzeliczenieUkladu();
    EXPECT_TRUE(o.F->Czesci().tmrBezczynnosc->isActive());
    o.F->ApplicationEvents1Idle();
    EXPECT_FALSE(o.F->PrzeliczenieUkladuOczekuje());
}

} // namespace

namespace {

// The real calibration page passes the events on to the map chart on the map page.
TEST(StronaKalibracji, ZdarzeniaDochodzaDoWykresu) {
    // The real pages are needed so the calibration page reaches the 3D chart on the map page.
    OknoTestowe o(false);
    TFrmGui& f = *o.F;
    ASSERT_NE(f.Czesci().Wykres3D, nullptr);
    // A settings-from-file event hides the curve and a settings read shows it again.
    // Identification sets the lambda probe count from CzyDostepnyParametr8.
    o.Zdarzenie(TZdarzenie::NastawyZPliku);
    EXPECT_TRUE(f.Czesci().Wykres3D->UkryjKrzywa);
    o.Zdarzenie(TZdarzenie::NastawyOdczytane);
    EXPECT_FALSE(f.Czesci().Wykres3D->UkryjKrzywa);
    o.Zdarzenie(TZdarzenie::IdentyfikacjaOdczytana);
    EXPECT_EQ(f.Czesci().Wykres3D->LiczbaSondLambda, f.Sterownik()->CzyDostepnyParametr8() ? 2 : 1);
    // OBD state 1 in a 40-byte frame sets bank mode 1 on the chart and bank count 1 on the
    // calibration page.
    o.Transmisja([](TTransmisjaBiezaca& t) { t.StanObd = 1; });
    const std::vector<std::uint8_t> ramka(40, 0);
    o.Zdarzenie(TZdarzenie::DaneBiezace, TDaneZdarzenia::ZRamka(ramka));
    EXPECT_EQ(f.Czesci().Wykres3D->TrybBankowObd, 1);
    EXPECT_EQ(f.Strony().Kalibracji->LiczbaBankowObd(), 1);
}

} // namespace
