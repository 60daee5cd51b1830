// Controller data blocks: raw images, their decoding into the records and the
// two blocks the program writes back.
#include "BlokiDanych.h"
#include "NumeryNastaw.h"
#include "TSterownik.h"

#include <QDate>
#include <QFile>
#include <algorithm>

namespace {

// Images of the three OBD code replies, by the kind their codes carry.
int IndeksObrazuObd(int rodzaj) {
    // Kind 48, for example, maps to image 1. Any kind outside 47–49 gives -1, and PrzyjmijBledyObd
    // then drops the reply without touching any image.
    switch (rodzaj) {
    case 47:
        return 0;
    case 48:
        return 1;
    case 49:
        return 2;
    default:
        return -1;
    }
}

} // namespace

std::span<std::uint8_t> TSterownik::ObrazZapisywalny(TObraz obraz) {
    switch (obraz) {
    case TObraz::Identyfikacja:
        return ObrazIdentyfikacji;
    case TObraz::InformacjeNastaw:
        return ObrazInfoNastaw;
    case TObraz::Samochod:
        return ObrazSamochodu;
    case TObraz::Historia:
        return ObrazHistorii;
    case TObraz::RekordZmiany:
        return ObrazRekorduZmiany;
    case TObraz::Bledy:
        return ObrazBledow;
    case TObraz::ObdBiezace:
        return ObrazyObd[0];
    case TObraz::ObdZarejestrowane:
        return ObrazyObd[1];
    case TObraz::ObdStale:
        return ObrazyObd[2];
    case TObraz::RamkiZamrozone:
        return ObrazRamekZamrozonych;
    }
    // A value outside the enumerators gets an empty span, so WczytajObraz copies nothing and Obraz
    // returns no bytes.
    return {};
}

std::size_t TSterownik::WczytajObraz(TObraz obraz, std::span<const std::uint8_t> dane,
                                     std::size_t przesuniecie) {
    const std::span<std::uint8_t> cel = ObrazZapisywalny(obraz);
    // Data is clipped to what fits after the offset. With a 100-byte image, offset 90 and 20 bytes
    // of data, 10 bytes are copied and 10 is returned. An offset at or past the end returns 0, so
    // a caller can compare the result with its own count.
    if (przesuniecie >= cel.size()) return 0;
    const std::size_t ile = std::min(dane.size(), cel.size() - przesuniecie);
    std::copy_n(dane.begin(), ile, cel.begin() + static_cast<std::ptrdiff_t>(przesuniecie));
    return ile;
}

std::span<const std::uint8_t> TSterownik::Obraz(TObraz obraz) const {
    // Reuses the one switch of ObrazZapisywalny and hands the span back as read-only.
    return const_cast<TSterownik*>(this)->ObrazZapisywalny(obraz);
}

// --- Identification ---

TInformacjeSterownik TSterownik::DekodujInformacjeSterownika(std::span<const std::uint8_t> obraz,
                                                             TInformacjeSterownik& info) {
    BlokiDanych::DekodujIdentyfikacje(obraz, info);
    UstawParametryWtryskow(info.Kanaly);
    // A bootloader identification is only decoded and sets the injector parameters. Injection-time
    // formats and the identity check are left as they were.
    if (!info.Bootloader) {
        const QString formatBenzyny = BlokiDanych::FormatCzasuWtrysku(BlokiDanych::Bajt(obraz, 82));
        const QString formatGazu = BlokiDanych::FormatCzasuWtrysku(BlokiDanych::Bajt(obraz, 83));
        // Odd ids in this range take the petrol format from byte 82, and even ids take the gas
        // format from byte 83.
        for (int id = NumerParametru::CzasWtryskuBenzyny(1); id <= NumerParametru::CzasWtryskuGazu(8); ++id)
            Parametry[static_cast<std::size_t>(id)].Format = id % 2 ? formatBenzyny : formatGazu;

        const BlokiDanych::TWynikTozsamosci w =
            BlokiDanych::SprawdzTozsamosc(info.TekstIdentyfikacji, OstatniaIdentyfikacja, PominIdentyfikacje);
        // The one-time skip is cleared as soon as the check reports it used, so it applies to a
        // single identification only.
        if (w.PominiecieZuzyte) PominIdentyfikacje = false;
        Transmisja.ZmianaSterownika = w.ZmianaSterownika;
        Transmisja.ObdObecne = false;
        if (w.ZglosZmiane) ZglosZdarzenie(TZdarzenie::NazwaSterownika);
    }
    // The caller's record is filled in place and also returned by value.
    return info;
}

void TSterownik::DekodujInformacjeSterownika() {
    DekodujInformacjeSterownika(ObrazIdentyfikacji, InformacjeSterownik);
}

// --- Settings information, car information ---

void TSterownik::DekodujInformacjeNastaw() {
    BlokiDanych::DekodujInformacjeNastaw(ObrazInfoNastaw, Nastawy);
}

void TSterownik::DekodujInformacjeSamochodu() {
    InformacjeSamochod = BlokiDanych::DekodujInformacjeSamochodu(ObrazSamochodu);
}

void TSterownik::ZapiszInformacjeSamochodu(TInformacjeSamochod info) {
    // File names offered later are made of the make and model: they follow at once.
    InformacjeSamochod.Marka = info.Marka;
    InformacjeSamochod.Model = info.Model;
    // The image is rebuilt from the whole record and sent by the flagged request. Of the decoded
    // record, only make and model change until the image is decoded again.
    ObrazSamochodu = BlokiDanych::ZbudujInformacjeSamochodu(info);
    UstawFlage(Zadanie::ZapisInformacjiSamochodu);
}

// --- Change history ---

void TSterownik::DekodujHistorieZmian() {
    HistoriaZmian = BlokiDanych::DekodujHistorieZmian(ObrazHistorii);
}

void TSterownik::DodajZmiane(int rodzaj) {
    const QDate dzis = QDate::currentDate();
    const std::optional<BlokiDanych::TPlanZmiany> plan =
        BlokiDanych::ZaplanujZmiane(HistoriaZmian, rodzaj, dzis, KodStanowiska);
    // With no plan, neither the record image nor the write request is made.
    if (!plan) return;
    ObrazRekorduZmiany = BlokiDanych::ZbudujRekordZmiany(*plan, dzis, KodStanowiska);
    // The byte offset of the record in the history. Record number 3, for example, starts at 3 ×
    // RozmiarRekorduZmiany.
    PrzesuniecieRekorduZmiany = plan->Numer * static_cast<int>(BlokiDanych::RozmiarRekorduZmiany);
    UstawFlage(Zadanie::ZapisRekorduZmiany);
}

// --- Errors, freeze frames, OBD codes ---

void TSterownik::DekodujBledy() {
    BlokiDanych::TListyBledow listy = BlokiDanych::DekodujBledy(ObrazBledow, InformacjeSterownik.Kanaly);
    BledyBiezace = std::move(listy.Biezace);
    BledyZapamietane = std::move(listy.Zapamietane);
}

void TSterownik::DodajBlad(TBladSterownika blad) {
    // Both lists are moved into the helper and back, so it can edit them without copies. They are
    // empty members only between these lines.
    BlokiDanych::TListyBledow listy{std::move(BledyBiezace), std::move(BledyZapamietane)};
    BlokiDanych::DodajBlad(blad, listy);
    BledyBiezace = std::move(listy.Biezace);
    BledyZapamietane = std::move(listy.Zapamietane);
}

void TSterownik::DekodujRamkiZamrozone() {
    RamkiZamrozone = BlokiDanych::DekodujRamkiZamrozone(ObrazRamekZamrozonych);
}

void TSterownik::DekodujBledyObd(int rodzaj, std::span<const std::uint8_t> dane) {
    BlokiDanych::DekodujBledyObd(rodzaj, dane, BledyObd);
}

void TSterownik::PrzyjmijBledyObd(int rodzaj, std::span<const std::uint8_t> ladunek) {
    const int i = IndeksObrazuObd(rodzaj);
    if (i < 0) return;
    auto& obraz = ObrazyObd[static_cast<std::size_t>(i)];
    // Zeroing first keeps bytes of a longer earlier reply from surviving a shorter one. A 5-byte
    // payload sets bytes 0–4, and decoding sees just those 5 bytes.
    obraz.fill(0);
    const std::size_t ile = std::min(ladunek.size(), obraz.size());
    std::copy_n(ladunek.begin(), ile, obraz.begin());
    DekodujBledyObd(rodzaj, std::span<const std::uint8_t>(obraz).first(ile));
}

std::vector<TZdarzenia> TSterownik::DekodujZdarzenia() const {
    return BlokiDanych::DekodujZdarzenia(Transmisja.KodStatusu, Transmisja.ArgumentStatusu);
}

// --- Code-description dictionary ---

void TSterownik::WczytajOpisyKodow(int jezyk) {
    OpisyKodow.clear();
    // Language 1 picks one resource file, and every other value picks the other.
    QFile plik(jezyk == 1 ? QStringLiteral(":/opisy_kodow/9998.txt")
                          : QStringLiteral(":/opisy_kodow/9997.txt"));
    // The dictionary was cleared above, so a file that fails to open leaves it empty.
    // PobierzOpisKodu then returns an empty string for every code.
    if (!plik.open(QIODevice::ReadOnly)) return;
    OpisyKodow = BlokiDanych::ParsujOpisyKodow(QString::fromUtf8(plik.readAll()));
}

QString TSterownik::PobierzOpisKodu(const QString& kod) const {
    const auto it = OpisyKodow.find(kod);
    // An unknown code gives a null QString rather than an error.
    return it == OpisyKodow.end() ? QString() : it->second;
}
