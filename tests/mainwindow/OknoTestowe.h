#pragma once
// A main window for the dispatcher's tests: private option and document
// folders, an asker that records, a fixed clock, no real waits, and recording
// page objects in place of the real ones. Every call that reaches a page is
// written to one journal as "Page.Method(arguments)".
#include "TFrmGui.h"
#include "TSterownik.h"
#include "TStronaBledow.h"
#include "TStronaInformacji.h"
#include "TStronaKalibracji.h"
#include "TStronaNastaw.h"
#include "TStronaOpcji.h"
#include "TStronaOscyloskopu.h"
#include "TStronaParametrow.h"

#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testy_okna {

struct Dziennik {
    std::vector<std::string> Wpisy;
    void Wyczysc() { Wpisy.clear(); }
    // Entries starting with the prefix, in order.
    std::vector<std::string> Z(const std::string& poczatek) const {
        std::vector<std::string> w;
        for (const std::string& e : Wpisy)
            if (e.rfind(poczatek, 0) == 0) w.push_back(e);
        return w;
    }
    int Ile(const std::string& wpis) const {
        int n = 0;
        for (const std::string& e : Wpisy)
            n += e == wpis;
        return n;
    }
};

// Texts are appended piece by piece: "..." + std::string inserts in front of the
// temporary, which draws a false -Wrestrict from GCC 12's optimised string code.
inline std::string Tekst(int v) {
    return std::to_string(v);
}
inline std::string Tekst(bool v) {
    return v ? "true" : "false";
}
inline std::string Tekst(const QString& v) {
    std::string s = "\"";
    s += v.toStdString();
    s += '"';
    return s;
}
inline std::string Tekst(TOscyloskop v) {
    return v == TOscyloskop::Glowny ? "Glowny" : "Kalibracji";
}
inline std::string Tekst(std::span<const std::uint8_t> v) {
    std::string s = "ramka ";
    s += std::to_string(v.size());
    return s;
}

template <typename... A> std::string Wpis(const char* nazwa, const A&... a) {
    std::string s = std::string(nazwa) + "(";
    bool pierwszy = true;
    ((s += pierwszy ? "" : ",", s += Tekst(a), pierwszy = false), ...);
    return s + ")";
}

struct StronaBledowN : TStronaBledow {
    Dziennik& D;
    StronaBledowN(const TKontekstStrony& k, Dziennik& d) : TStronaBledow(k), D(d) {}
    void PokazBledy() override { D.Wpisy.push_back(Wpis("Bledow.PokazBledy")); }
    void PokazRamkiZamrozone() override { D.Wpisy.push_back(Wpis("Bledow.PokazRamkiZamrozone")); }
    void DodajZdarzenieRejestru(int kod) override {
        D.Wpisy.push_back(Wpis("Bledow.DodajZdarzenieRejestru", kod));
    }
    void OdswiezRejestrStanuPracy() override { D.Wpisy.push_back(Wpis("Bledow.OdswiezRejestrStanuPracy")); }
    void TlumaczNaglowkiSiatek() override { D.Wpisy.push_back(Wpis("Bledow.TlumaczNaglowkiSiatek")); }
};

struct StronaNastawN : TStronaNastaw {
    Dziennik& D;
    StronaNastawN(const TKontekstStrony& k, Dziennik& d) : TStronaNastaw(k), D(d) {}
    void OdswiezNastawy(bool b) override { D.Wpisy.push_back(Wpis("Nastaw.OdswiezNastawy", b)); }
    void OdlozOstrzezenie(int id) override { D.Wpisy.push_back(Wpis("Nastaw.OdlozOstrzezenie", id)); }
    void OznaczNiedomyslneKorekty() override { D.Wpisy.push_back(Wpis("Nastaw.OznaczNiedomyslneKorekty")); }
    void PrzelaczOknoPoziomuGazu() override { D.Wpisy.push_back(Wpis("Nastaw.PrzelaczOknoPoziomuGazu")); }
    void WgrywanieNiedokonczone() override { D.Wpisy.push_back(Wpis("Nastaw.WgrywanieNiedokonczone")); }
    void PonowPodpowiedzNastawy() override { D.Wpisy.push_back(Wpis("Nastaw.PonowPodpowiedzNastawy")); }
};

struct StronaParametrowN : TStronaParametrow {
    Dziennik& D;
    StronaParametrowN(const TKontekstStrony& k, Dziennik& d) : TStronaParametrow(k), D(d) {}
    void RysujWtryskiwacze() override { D.Wpisy.push_back(Wpis("Parametrow.RysujWtryskiwacze")); }
    void UkryjKontrolkiPB() override { D.Wpisy.push_back(Wpis("Parametrow.UkryjKontrolkiPB")); }
    void UstawBlokadeKontrolekCW(bool b) override {
        D.Wpisy.push_back(Wpis("Parametrow.UstawBlokadeKontrolekCW", b));
        TStronaParametrow::UstawBlokadeKontrolekCW(b);
    }
    void UstawGrzanieWtryskiwaczy(bool b) override {
        D.Wpisy.push_back(Wpis("Parametrow.UstawGrzanieWtryskiwaczy", b));
    }
    void WyczyscWartosciPB() override {
        D.Wpisy.push_back(Wpis("Parametrow.WyczyscWartosciPB"));
        TStronaParametrow::WyczyscWartosciPB();
    }
    void UstawStanWtryskiwacza(int n, bool w) override {
        D.Wpisy.push_back(Wpis("Parametrow.UstawStanWtryskiwacza", n, w));
    }
    void PrzelaczOknoParametru(int id) override {
        D.Wpisy.push_back(Wpis("Parametrow.PrzelaczOknoParametru", id));
    }
    void OdswiezWartosciPB() override {
        D.Wpisy.push_back(Wpis("Parametrow.OdswiezWartosciPB"));
        TStronaParametrow::OdswiezWartosciPB();
    }
    void OdswiezOknaParametrow() override { D.Wpisy.push_back(Wpis("Parametrow.OdswiezOknaParametrow")); }
};

struct StronaInformacjiN : TStronaInformacji {
    Dziennik& D;
    std::optional<TPlikFimware> Wybrany;
    StronaInformacjiN(const TKontekstStrony& k, Dziennik& d) : TStronaInformacji(k), D(d) {}
    void PokazHistorieZmian() override { D.Wpisy.push_back(Wpis("Informacji.PokazHistorieZmian")); }
    void PokazInformacjeSamochodu() override {
        D.Wpisy.push_back(Wpis("Informacji.PokazInformacjeSamochodu"));
    }
    void PokazBledyObd(int r, bool w) override { D.Wpisy.push_back(Wpis("Informacji.PokazBledyObd", r, w)); }
    void WypelnijUstawieniaObd() override { D.Wpisy.push_back(Wpis("Informacji.WypelnijUstawieniaObd")); }
    void PokazListeFirmware() override { D.Wpisy.push_back(Wpis("Informacji.PokazListeFirmware")); }
    void PokazStanProgramu() override { D.Wpisy.push_back(Wpis("Informacji.PokazStanProgramu")); }
    void OdswiezOkresyPrzegladu() override { D.Wpisy.push_back(Wpis("Informacji.OdswiezOkresyPrzegladu")); }
    void TlumaczNaglowkiSiatek() override { D.Wpisy.push_back(Wpis("Informacji.TlumaczNaglowkiSiatek")); }
    void UstawTrybFirmware(bool b) override {
        D.Wpisy.push_back(Wpis("Informacji.UstawTrybFirmware", b));
        StanOkna.TrybFirmware = b; // the flag alone: the page's own work is tested with the page
    }
    std::optional<TPlikFimware> WybranyFirmware() const override { return Wybrany; }
};

struct StronaKalibracjiN : TStronaKalibracji {
    Dziennik& D;
    int Banki = 0;
    bool Suwak = false;
    StronaKalibracjiN(const TKontekstStrony& k, Dziennik& d) : TStronaKalibracji(k), D(d) {}
    void UstawTrybKalibracji(bool b) override {
        D.Wpisy.push_back(Wpis("Kalibracji.UstawTrybKalibracji", b));
    }
    void PokazKomunikatKalibracji(int t, const QString& s) override {
        D.Wpisy.push_back(Wpis("Kalibracji.PokazKomunikatKalibracji", t, s));
    }
    void Odswiez() override { D.Wpisy.push_back(Wpis("Kalibracji.Odswiez")); }
    void KrzywaPoKalibracji() override { D.Wpisy.push_back(Wpis("Kalibracji.KrzywaPoKalibracji")); }
    void UstawUkrycieKrzywej(bool b) override {
        D.Wpisy.push_back(Wpis("Kalibracji.UstawUkrycieKrzywej", b));
    }
    void UstawLiczbeSondLambda(int n) override {
        D.Wpisy.push_back(Wpis("Kalibracji.UstawLiczbeSondLambda", n));
    }
    int LiczbaBankowObd() const override { return Banki; }
    void UstawLiczbeBankowObd(int n) override {
        D.Wpisy.push_back(Wpis("Kalibracji.UstawLiczbeBankowObd", n));
        Banki = n;
    }
    void NoweDaneBiezace(std::span<const std::uint8_t> r) override {
        D.Wpisy.push_back(Wpis("Kalibracji.NoweDaneBiezace", r));
    }
    void UstawTagSuwaka(int t) override { D.Wpisy.push_back(Wpis("Kalibracji.UstawTagSuwaka", t)); }
    bool SuwakWidoczny() const override { return Suwak; }
    void UstawWidocznoscSuwaka(bool b) override {
        D.Wpisy.push_back(Wpis("Kalibracji.UstawWidocznoscSuwaka", b));
        Suwak = b;
    }
    void UstawDostepnoscSuwaka(bool b) override {
        D.Wpisy.push_back(Wpis("Kalibracji.UstawDostepnoscSuwaka", b));
    }
    void UstawWartoscSuwaka(int v) override { D.Wpisy.push_back(Wpis("Kalibracji.UstawWartoscSuwaka", v)); }
};

struct StronaOscyloskopuN : TStronaOscyloskopu {
    Dziennik& D;
    bool Pauza = false;
    StronaOscyloskopuN(const TKontekstStrony& k, Dziennik& d) : TStronaOscyloskopu(k), D(d) {}
    void DodajRamke(TOscyloskop k, std::span<const std::uint8_t> r, bool rysuj) override {
        D.Wpisy.push_back(Wpis("Oscyloskopu.DodajRamke", k, r, rysuj));
    }
    void Wyczysc(TOscyloskop k) override { D.Wpisy.push_back(Wpis("Oscyloskopu.Wyczysc", k)); }
    void UsunWykresy(TOscyloskop k) override { D.Wpisy.push_back(Wpis("Oscyloskopu.UsunWykresy", k)); }
    void Odswiez(TOscyloskop k) override { D.Wpisy.push_back(Wpis("Oscyloskopu.Odswiez", k)); }
    void WczytajDane(int r, int o, std::span<const std::uint8_t> d) override {
        D.Wpisy.push_back(Wpis("Oscyloskopu.WczytajDane", r, o, d));
    }
    bool Wstrzymany() const override { return Pauza; }
    void UstawWstrzymanie(bool b) override {
        D.Wpisy.push_back(Wpis("Oscyloskopu.UstawWstrzymanie", b));
        Pauza = b;
    }
    void UstawPrzyciskPauzy(bool b) override { D.Wpisy.push_back(Wpis("Oscyloskopu.UstawPrzyciskPauzy", b)); }
    void UstawKanalyOscyloskopu(int r, bool z) override {
        D.Wpisy.push_back(Wpis("Oscyloskopu.UstawKanalyOscyloskopu", r, z));
    }
    void UstawKanalyOscyloskopuKalibracji() override {
        D.Wpisy.push_back(Wpis("Oscyloskopu.UstawKanalyOscyloskopuKalibracji"));
    }
};

struct StronaOpcjiN : TStronaOpcji {
    Dziennik& D;
    StronaOpcjiN(const TKontekstStrony& k, Dziennik& d) : TStronaOpcji(k), D(d) {}
    void PokazWartosciAdministracji(const TTransmisjaBiezaca&) override {
        D.Wpisy.push_back(Wpis("Opcji.PokazWartosciAdministracji"));
    }
    void UstawNazwyAfr() override { D.Wpisy.push_back(Wpis("Opcji.UstawNazwyAfr")); }
    void TlumaczMenuWskaznikow() override { D.Wpisy.push_back(Wpis("Opcji.TlumaczMenuWskaznikow")); }
    void DodajLinieLogu(const QString&, unsigned) override {}
};

// Message boxes, recorded with their kind ('O' warning, 'I' information, 'P' question) and owner.
struct PytajacyNagrywajacy : TPytajacy {
    struct Pytanie {
        char Rodzaj;
        QWidget* Wlasciciel;
        QString Tekst;
    };
    std::vector<Pytanie> Pytania;
    bool Odpowiedz = false;
    // Runs while a warning or an information box is "open", as a modal box would
    // (a test may run the event loop in it, as the box's own loop does).
    std::function<void(const Pytanie&)> PrzyOknie;
    void Ostrzezenie(QWidget* w, const QString&, const QString& t) override {
        Pytania.push_back({'O', w, t});
        if (PrzyOknie) PrzyOknie(Pytanie(Pytania.back())); // a copy: the box may add others
    }
    void Informacja(QWidget* w, const QString&, const QString& t) override {
        Pytania.push_back({'I', w, t});
        if (PrzyOknie) PrzyOknie(Pytanie(Pytania.back())); // a copy: the box may add others
    }
    bool PytanieTakNie(QWidget* w, const QString&, const QString& t) override {
        Pytania.push_back({'P', w, t});
        return Odpowiedz;
    }
    std::optional<QColor> Kolor; // the colour dialog's answer; none: cancelled
    std::optional<QColor> WybierzKolor(QWidget* w, const QColor&) override {
        Pytania.push_back({'K', w, QString()});
        return Kolor;
    }
    TOdpowiedz OdpowiedzTrojna = TOdpowiedz::Anuluj;
    TOdpowiedz PytanieTakNieAnuluj(QWidget* w, const QString&, const QString& t) override {
        Pytania.push_back({'T', w, t});
        return OdpowiedzTrojna;
    }
    std::vector<std::string> Teksty() const {
        std::vector<std::string> w;
        for (const Pytanie& p : Pytania)
            w.push_back(std::string(1, p.Rodzaj) + ":" + p.Tekst.toStdString());
        return w;
    }
};

struct OknoTestowe {
    QTemporaryDir Katalog;
    PytajacyNagrywajacy Pytajacy;
    Dziennik D;
    std::vector<int> Czekania;
    int Przetworzenia = 0;
    QDateTime Teraz = QDateTime(QDate(2025, 3, 14), QTime(10, 0, 0));
    std::unique_ptr<TFrmGui> F;

    explicit OknoTestowe(bool nagrywajace = true, QStringList argumenty = {}) {
        TParametryStartu s;
        s.Argumenty = std::move(argumenty);
        s.FolderKonfiguracji = Katalog.filePath(QStringLiteral("config"));
        s.FolderDokumentow = Katalog.filePath(QStringLiteral("docs"));
        s.Pytajacy = &Pytajacy;
        F = std::make_unique<TFrmGui>(s);
        F->UstawZegar([this] { return Teraz; });
        F->UstawFunkcjeCzekania([this](int ms) { Czekania.push_back(ms); }, [this] { ++Przetworzenia; });
        F->Sterownik()->UstawFunkcjeCzekania([](int) {}, [] {});
        if (nagrywajace) ZainstalujStrony();
        Pytajacy.Pytania.clear();
        D.Wyczysc();
    }
    void ZainstalujStrony() {
        TFrmGui& f = *F;
        const TKontekstStrony k = f.KontekstStron();
        auto nastaw = std::make_unique<StronaNastawN>(k, D);
        nastaw->PrzejmijKontrolki(*f.Strony().Nastaw);
        auto parametrow = std::make_unique<StronaParametrowN>(k, D);
        parametrow->PrzejmijKontrolki(*f.Strony().Parametrow);
        f.Strony().Bledow = std::make_unique<StronaBledowN>(k, D);
        f.Strony().Nastaw = std::move(nastaw);
        f.Strony().Parametrow = std::move(parametrow);
        f.Strony().Informacji = std::make_unique<StronaInformacjiN>(k, D);
        f.Strony().Kalibracji = std::make_unique<StronaKalibracjiN>(k, D);
        f.Strony().Oscyloskopu = std::make_unique<StronaOscyloskopuN>(k, D);
        f.Strony().Opcji = std::make_unique<StronaOpcjiN>(k, D);
    }
    StronaInformacjiN& Informacji() { return static_cast<StronaInformacjiN&>(*F->Strony().Informacji); }
    StronaKalibracjiN& Kalibracji() { return static_cast<StronaKalibracjiN&>(*F->Strony().Kalibracji); }
    StronaOscyloskopuN& Oscyloskopu() { return static_cast<StronaOscyloskopuN&>(*F->Strony().Oscyloskopu); }

    void Zdarzenie(TZdarzenie kod, const TDaneZdarzenia& dane = {}) {
        F->ObsluzZdarzenieSterownika(kod, dane);
    }
    // The controller's live-data state changed by `zmiana`.
    template <typename Z> void Transmisja(Z zmiana) {
        TTransmisjaBiezaca t = F->Sterownik()->PobierzTransmisjeBiezaca();
        zmiana(t);
        F->Sterownik()->UstawTransmisjeBiezaca(t);
    }
    template <typename Z> void Informacje(Z zmiana) {
        TInformacjeSterownik i = F->Sterownik()->PobierzInformacjeSterownik();
        zmiana(i);
        F->Sterownik()->UstawInformacjeSterownika(i);
    }
};

} // namespace testy_okna
