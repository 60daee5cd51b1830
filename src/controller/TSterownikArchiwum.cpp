// Settings and recording archives of the controller object: the dialogs, the
// save, the full load for viewing and the upload of chosen groups into a
// connected controller.
#include "ArchiwumUstawien.h"
#include "KoloryLogu.h"
#include "TSterownik.h"
#include "TransmisjaBiezaca.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {

const QString RozszerzenieUstawien = QStringLiteral("*.dSet");
const QString RozszerzenieOscyloskopu = QStringLiteral("*.dScope");

void Kopiuj(std::span<std::uint8_t> cel, const QByteArray& blok) {
    const std::size_t ile = std::min(cel.size(), static_cast<std::size_t>(blok.size()));
    std::memcpy(cel.data(), blok.constData(), ile);
}

} // namespace

QByteArray TSterownik::ZbudujHasloArchiwum() {
    return ArchiwumUstawien::ZbudujHaslo();
}

void TSterownik::UstawTekstyDialogowPlikow(const TUstawienieDialogow& teksty) {
    FiltrUstawien = teksty.NazwaTypuUstawien + QStringLiteral(" (") + RozszerzenieUstawien +
                    QStringLiteral(")|") + RozszerzenieUstawien;
    FiltrOscyloskopu = teksty.NazwaTypuOscyloskopu + QStringLiteral(" (") + RozszerzenieOscyloskopu +
                       QStringLiteral(")|") + RozszerzenieOscyloskopu;
    TytulDialoguOdczytu = teksty.TytulOdczytu;
    TytulDialoguZapisu = teksty.TytulZapisu;
    PytanieNadpisania = teksty.PytanieNadpisania;
}

void TSterownik::UstawSciezkiZapisu(const TSciezkiZapisu& sciezki) {
    SciezkaUstawien = sciezki.Ustawienia;
    SciezkaOscyloskopu = sciezki.Oscyloskop;
}

TSciezkiZapisu TSterownik::PobierzSciezkiZapisu() const {
    return {SciezkaUstawien, SciezkaOscyloskopu};
}

void TSterownik::WyzerujBufor(std::uint8_t* bufor, int ilosc) {
    if (bufor && ilosc > 0) std::memset(bufor, 0, static_cast<std::size_t>(ilosc));
}

void TSterownik::UstawTrybyOdczytuUstawien(const QStringList& tryby) {
    TrybyOdczytuUstawien = tryby;
}

bool TSterownik::ZapiszUstawienia() {
    return ZapiszPlikUstawienDialog(0, RozszerzenieUstawien, SciezkaUstawien, FiltrUstawien);
}

void TSterownik::ZapiszOscyloskop(const std::uint8_t* bajty, int ilosc) {
    // The count is the oscilloscope's word; the buffer is fixed.
    const int n = bajty ? std::clamp(ilosc, 0, RozmiarBuforaScope) : 0;
    UstawNagranie({bajty, static_cast<std::size_t>(n)});
    ZapiszPlikUstawienDialog(1, RozszerzenieOscyloskopu, SciezkaOscyloskopu, FiltrOscyloskopu);
}

void TSterownik::UstawNagranie(std::span<const std::uint8_t> bajty) {
    const std::size_t n = std::min(bajty.size(), BuforOscyloskopu.size());
    BuforOscyloskopu.replace(bajty.first(n));
    DlugoscZapisuOscyloskopu = static_cast<int>(n);
}

void TSterownik::OdczytajUstawienia() {
    OtworzPlikUstawienDialog(0, RozszerzenieUstawien, SciezkaUstawien, FiltrUstawien);
}

void TSterownik::OdczytajOscyloskop() {
    OtworzPlikUstawienDialog(1, RozszerzenieOscyloskopu, SciezkaOscyloskopu, FiltrOscyloskopu);
}

void TSterownik::ZakonczWgrywanieUstawien() {
    Wgrywanie.Zakoncz();
    ResetujPolaczenie();
}

// An upload left running after its link went kept waiting for acknowledgements
// that never came, and a later, unrelated block write then counted as its last
// step and announced a complete upload. An upload therefore always ends: done,
// or given up here, never pending.
void TSterownik::PrzerwijWgrywanieUstawien(const QString& powod) {
    if (Wgrywanie.Kompletne()) {
        // Every write acknowledged, the window telling the user so: the upload is
        // done, whatever happens to the link before the window ends it.
        Wgrywanie.Zakoncz();
        return;
    }
    if (!Wgrywanie.Przerwij()) return;
    // The upload's own writes die with it: the failure below says so once,
    // not once per write, and none of them goes out after a reconnection.
    for (int nr : TWgrywanieUstawien::Zapisy)
        if (CzyNumerZadania(nr)) FlagiZadan[IndeksZadania(nr)] = 0;
    Loguj(QStringLiteral("Wgrywanie ustawień przerwane - ") + powod, KoloryLogu::Czerwony);
    ZglosZdarzenie(TZdarzenie::WgrywanieNiedokonczone);
}

bool TSterownik::PilnujZapisuWgrywania(int nr) {
    // Any request stuck ahead of the upload's writes holds them back as well:
    // the change-history record written after the settings is one. A controller
    // that answers such a request with a bad frame keeps the link alive, so the
    // link's own error limit never ends it.
    if (Wgrywanie.Pilnuj(nr, Flaga(nr) == 2)) return true; // 2: sent and not acknowledged since
    PrzerwijWgrywanieUstawien(QStringLiteral("zadanie %1 niepotwierdzone").arg(nr));
    // Drops the requests still queued and reads back what the controller holds.
    ResetujPolaczenie();
    return false;
}

// --- Save ---

bool TSterownik::ZapiszPlikUstawienDialog(int rodzaj, const QString& rozszerzenie, const QString& folder,
                                          const QString& filtr) {
    if (!Obsluga.Interakcja) return false;
    TParametryDialoguPliku p{TytulDialoguZapisu, folder, filtr, rozszerzenie, QString()};
    p.NazwaPliku = ArchiwumUstawien::DomyslnaNazwaPliku(InformacjeSamochod.Marka, InformacjeSamochod.Model,
                                                        QDateTime::currentDateTime());
    const QString sciezka = Obsluga.Interakcja->WybierzPlikDoZapisu(p);
    if (sciezka.isEmpty()) return false;
    if (QFileInfo::exists(sciezka) && !Obsluga.Interakcja->PytanieTakNie(PytanieNadpisania)) return false;
    return ZapiszPlikUstawien(rodzaj, sciezka);
}

bool TSterownik::ZapiszPlikUstawien(int rodzaj, const QString& sciezka) {
    const ArchiwumUstawien::TOpis& opis = UkladyArchiwum[ArchiwumUstawien::WersjaZapisu];
    std::array<std::span<const std::uint8_t>, 18> zrodla{};
    zrodla[1] = ObrazIdentyfikacji;
    zrodla[2] = ObrazInfoNastaw;
    zrodla[3] = ObrazUstawien;
    zrodla[4] = MapaBenzyny;
    zrodla[5] = MapaGazu;
    zrodla[6] = ObrazBledow;
    zrodla[7] = ObrazSamochodu;
    zrodla[8] = ObrazHistorii;
    zrodla[9] = MapaKorektyObrotow;
    zrodla[10] = ObrazMnoznika;
    zrodla[12] = TablicaSumCisnien;
    zrodla[13] = TablicaCisnienGazu;
    for (std::size_t i = 0; i < MapyObd.size(); ++i)
        zrodla[14 + i] = MapyObd[i];
    const QByteArray set = ArchiwumUstawien::ZbudujSet(opis, zrodla);

    std::optional<std::span<const std::uint8_t>> nagranie;
    if (rodzaj == 1)
        nagranie =
            std::span<const std::uint8_t>(BuforOscyloskopu)
                .first(static_cast<std::size_t>(std::clamp(DlugoscZapisuOscyloskopu, 0, RozmiarBuforaScope)));

    QString blad;
    if (!ArchiwumUstawien::Zapisz(sciezka, set, RejestrStanuPracy, nagranie, &blad)) {
        // The old file, if any, is still whole: nothing may claim the save happened.
        Loguj(QStringLiteral("Błąd zapisu pliku %1: %2").arg(sciezka, blad), KoloryLogu::Czerwony);
        ZapisDoRaportu = false;
        if (Obsluga.Interakcja) Obsluga.Interakcja->BladZapisuPliku(sciezka, blad);
        return false;
    }
    const QString folder = QFileInfo(sciezka).absolutePath();
    if (rodzaj == 1)
        SciezkaOscyloskopu = folder;
    else
        SciezkaUstawien = folder;
    ZglosZdarzenie(TZdarzenie::FolderyZapisu);
    if (ZapisDoRaportu) {
        ZapisDoRaportu = false;
        PlikRaportu = sciezka;
        ZglosZdarzenie(TZdarzenie::RaportZapisany);
    }
    return true;
}

// --- Read ---

void TSterownik::OtworzPlikUstawienDialog(int rodzaj, const QString& rozszerzenie, const QString& folder,
                                          const QString& filtr) {
    if (!Obsluga.Interakcja) return;
    const TParametryDialoguPliku p{TytulDialoguOdczytu, folder, filtr, rozszerzenie, QString()};
    const QString sciezka = Obsluga.Interakcja->WybierzPlikDoOdczytu(p);
    if (sciezka.isEmpty()) return;
    if (rodzaj == 1) {
        Wgrywanie.Porzuc();
        OdczytajPlikUstawien(1, sciezka, false);
        return;
    }
    const std::optional<TWyborOdczytuUstawien> wybor =
        Obsluga.Interakcja->WybierzOdczytUstawien(TrybyOdczytuUstawien, Transmisja.TransmisjaAktywna);
    if (!wybor) return;
    const bool wgrywanie = wybor->Tryb == 1;
    if (wgrywanie) {
        // Without live data the work mode is stale: never upload on it.
        if (!Transmisja.TransmisjaAktywna || Transmisja.TrybPracy != RamkaBiezaca::Benzyna) {
            ZglosZdarzenie(TZdarzenie::WgrywanieOdrzucone);
            return;
        }
        Wgrywanie.Wybierz(*wybor);
    }
    OdczytajPlikUstawien(0, sciezka, wgrywanie);
}

bool TSterownik::OdczytajPlikUstawien(int rodzaj, const QString& sciezka, bool wgrywanie) {
    using ArchiwumUstawien::TUklad;
    // Everything is read and checked first, so a refused file leaves the model,
    // the link and the upload state exactly as they were.
    QString blad;
    std::optional<ArchiwumUstawien::TZawartosc> z =
        ArchiwumUstawien::Odczytaj(sciezka, UkladyArchiwum[1], UkladyArchiwum[2], rodzaj == 1, &blad);
    if (!z) {
        Loguj(QStringLiteral("Błąd odczytu pliku %1: %2").arg(sciezka, blad), KoloryLogu::Czerwony);
        ZglosZdarzenie(TZdarzenie::BladOdczytuPliku);
        return false;
    }
    const auto blok = [&](int n) -> const QByteArray& { return z->Bloki[static_cast<std::size_t>(n)]; };
    if (z->PominieteRekordyRejestru > 0)
        Loguj(QStringLiteral("Rejestr stanu pracy w pliku %1: pominięto %2 rekordów ponad %3")
                  .arg(sciezka)
                  .arg(z->PominieteRekordyRejestru)
                  .arg(ArchiwumUstawien::NajwiecejRekordowRejestru),
              KoloryLogu::Czerwony);

    if (wgrywanie) {
        // Every write the upload would make must fit a frame: one that cannot would
        // leave the controller with part of the file, so nothing is sent at all.
        const TWyborOdczytuUstawien& w = Wgrywanie.Wybor();
        int najwiekszyZapis = 0;
        if (w.MapaBenzyny || w.MapaGazu) najwiekszyZapis = KomorkiMapy();
        if (w.KorektaObrotow) najwiekszyZapis = KomorkiMapy() + 4;
        if (!ZapisMapyMiesciSie(najwiekszyZapis)) return false;
    }
    const int grupy = wgrywanie ? Wgrywanie.Rozpocznij() : 0;
    if (!wgrywanie) Wgrywanie.Porzuc();
    OscyloskopZPliku = false;
    if (z->Uklad == TUklad::Wersja2) {
        Kopiuj(TablicaCisnienGazu, blok(13));
        Kopiuj(TablicaSumCisnien, blok(12));
    }

    if (wgrywanie) {
        const TWyborOdczytuUstawien& w = Wgrywanie.Wybor();
        // The steps, the settings' second write (the multiplier map) included, are
        // known before the window sizes its bar by them.
        if (grupy >= 1) ZglosZdarzenie(TZdarzenie::WgrywanieUstawien);
        if (w.Nastawy) {
            Kopiuj(ObrazUstawien, blok(3));
            ZapiszNastawyGrupowo(0, LiczbaNastaw);
            ZapiszMnoznik2D();
        }
        if (w.MapaBenzyny) {
            Kopiuj(MapaBenzyny, blok(4));
            ZapiszMapeBenzyny();
        }
        if (w.MapaGazu) {
            Kopiuj(MapaGazu, blok(5));
            ZapiszMapeGazu();
        }
        if (w.KorektaObrotow) {
            Kopiuj(MapaKorektyObrotow, blok(9));
            // Every cell of this controller's map: a fixed count left cells of a
            // larger map unwritten and was refused by a smaller one.
            ZapiszKorekteObrotow(0, KomorkiMapy());
        }
        // The map chart rebuilds each correction lookup from the (new) curves of
        // the settings image; the upload sends these copies, not the shared one.
        auto& korekty = Wgrywanie.Korekty();
        for (std::size_t k = 0; k < korekty.size(); ++k) {
            korekty[k].fill(0);
            PowiadomWykres3D(static_cast<int>(k));
            korekty[k] = TablicaKorekty;
        }
        if (w.KorektaCisnieniaGazu) ZapiszKorekteCisnieniaGazu();
        if (w.KorektaTempReduktora) ZapiszKorekteTemperaturyReduktora();
        if (w.KorektaTempGazu) ZapiszKorekteTemperaturyGazu();
    } else {
        Rozlacz();
        Transmisja.StatusB2Bit5lub6 = false;
        ObrazIdentyfikacji.fill(0);
        Kopiuj(ObrazIdentyfikacji, blok(1));
        DekodujInformacjeSterownika();
        UstawSkaleCzasowWtrysku();

        Kopiuj(ObrazUstawien, blok(3));
        for (int id = 0; id < LiczbaNastaw; ++id)
            Nastawy[static_cast<std::size_t>(id)].Wartosc = ObrazUstawien[static_cast<std::size_t>(id)];
        UstawDostepnoscParametrow();
        UaktualnijDostepnoscNastaw(false);

        Kopiuj(MapaBenzyny, blok(4));
        Kopiuj(MapaGazu, blok(5));
        Kopiuj(MapaKorektyObrotow, blok(9));
        ObrazSamochodu.fill(0);
        Kopiuj(ObrazSamochodu, blok(7));
        DekodujInformacjeSamochodu();
        const int n =
            std::clamp(InformacjeSterownik.DlugoscMnoznika, 0, static_cast<int>(ObrazMnoznika.size()));
        Kopiuj(std::span<std::uint8_t>(ObrazMnoznika).first(static_cast<std::size_t>(n)), blok(10));

        if (z->Uklad != TUklad::Stary) {
            ObrazHistorii.fill(0);
            Kopiuj(ObrazHistorii, blok(8));
            DekodujHistorieZmian();
            ZglosZdarzenie(TZdarzenie::HistoriaZmian);
            ObrazBledow.fill(0);
            Kopiuj(ObrazBledow, blok(6));
            DekodujBledy();
            ZglosZdarzenie(TZdarzenie::Bledy);
            RejestrStanuPracy = std::move(z->Rejestr);
            ZglosZdarzenie(TZdarzenie::RejestrStanuPracy);
        } else {
            RejestrStanuPracyOld = std::move(z->RejestrOld);
            ZglosZdarzenie(TZdarzenie::RejestrStanuPracyOld);
        }
        for (TZdarzenie kod :
             {TZdarzenie::IdentyfikacjaZPliku, TZdarzenie::NastawyZPliku, TZdarzenie::MapyZPliku,
              TZdarzenie::InformacjeSamochodu, TZdarzenie::HistoriaZmian})
            ZglosZdarzenie(kod);
    }

    const QString folder = QFileInfo(sciezka).absolutePath();
    if (rodzaj == 0) {
        SciezkaUstawien = folder;
    } else {
        SciezkaOscyloskopu = folder;
        // A recording that cannot be read leaves no stale length behind.
        DlugoscWczytanegoOscyloskopu = 0;
        OscyloskopZPliku = z->Nagranie.has_value();
        if (z->Nagranie) {
            DlugoscWczytanegoOscyloskopu = static_cast<int>(
                std::min<qsizetype>(z->Nagranie->size(), static_cast<qsizetype>(BuforOscyloskopu.size())));
            BuforOscyloskopu.replace({reinterpret_cast<const std::uint8_t*>(z->Nagranie->constData()),
                                      static_cast<std::size_t>(DlugoscWczytanegoOscyloskopu)});
            // The recording now lives in the buffer only.
            z->Nagranie.reset();
        } else {
            BuforOscyloskopu.clear();
        }
        ZglosZdarzenie(TZdarzenie::OscyloskopZPliku);
    }
    NazwaPlikuUstawien = sciezka;
    ZglosZdarzenie(TZdarzenie::PlikWczytany);
    return true;
}
