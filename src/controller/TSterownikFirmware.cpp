// Firmware upload: the list of images that fit the controller and the start and
// end of an upload. The pages themselves are sent by the scheduler and
// acknowledged through the reply dispatcher.
#include "KoloryLogu.h"
#include "ObrazyFirmware.h"
#include "SpecialFolders.h"
#include "TSterownik.h"

#include <QFile>

#include <tuple>

// The image body must be exactly as long as all upload pages together, so a change to the body
// size, the page count or the page size fails to compile unless the other constants still match.
static_assert(ObrazyFirmware::RozmiarCiala ==
              TWgrywanieFirmware::LiczbaStron * TWgrywanieFirmware::RozmiarStrony);

namespace {
// An empty path or a file that will not open gives an empty array, so callers get no archive data
// instead of an error.
QByteArray CzytajArchiwum(const QString& sciezka) {
    if (sciezka.isEmpty()) return {};
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The span only views the array's bytes and owns nothing, so it stays usable only while that
// QByteArray lives and is not changed.
std::span<const std::uint8_t> Bajty(const QByteArray& b) {
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size())};
}
} // namespace

void TSterownik::UstawZrodlaFirmware(const QString& archiwum, const QString& folder) {
    ArchiwumFirmware = archiwum;
    FolderFirmware = folder;
    // Once set, the given folder is used even when it is empty; the program's own Firmware folder
    // is only the fallback before the first call.
    FolderFirmwareUstawiony = true;
}

std::vector<TPlikFimware> TSterownik::PobierzListeFirmware() const {
    const QString folder =
        FolderFirmwareUstawiony ? FolderFirmware : platform::programFolder(QStringLiteral("Firmware"));
    // Archive entries come first and folder entries after them; the joined list goes to Dopasuj
    // together with the controller's identification image.
    std::vector<TPlikFimware> wpisy = ObrazyFirmware::WpisyArchiwum(CzytajArchiwum(ArchiwumFirmware));
    std::vector<TPlikFimware> pliki = ObrazyFirmware::WpisyFolderu(folder);
    wpisy.insert(wpisy.end(), pliki.begin(), pliki.end());
    return ObrazyFirmware::Dopasuj(std::move(wpisy), ObrazIdentyfikacji);
}

bool TSterownik::WgrajFirmware(const TPlikFimware& plik) {
    // Every refusal logs the reason in red, reports it as a BladFirmware event and makes the
    // method return false.
    auto odmowa = [this](QString powod) {
        Loguj(powod, KoloryLogu::Czerwony);
        ZglosZdarzenie(TZdarzenie::BladFirmware, TDaneZdarzenia::ZPowodem(powod));
        return false;
    };
    if (Firmware.Trwa()) return odmowa(QStringLiteral("Wgrywanie firmware już trwa"));
    if (!SilnikProtokoluAktywny || !PortOtwarty)
        return odmowa(QStringLiteral("Brak połączenia ze sterownikiem - firmware nie wgrany"));

    // The whole image is read and checked before the controller is asked to enter
    // its boot loader: a controller left there without a new image cannot run the car.
    QString blad;
    const std::optional<QByteArray> obraz =
        ObrazyFirmware::CzytajObraz(plik, CzytajArchiwum(ArchiwumFirmware), &blad);
    if (!obraz) return odmowa(blad);
    const TPlikFimware naglowek = ObrazyFirmware::ZbudujWpis(
        Bajty(obraz->left(ObrazyFirmware::RozmiarNaglowka)), plik.Nazwa, plik.Zrodlo);
    if (!ObrazyFirmware::PasujeDoIdentyfikacji(naglowek, ObrazIdentyfikacji))
        return odmowa(QStringLiteral("Obraz firmware nie pasuje do sterownika: ") + plik.Nazwa);
    // The file may have been replaced since the list was shown.
    const auto pola = [](const TPlikFimware& p) {
        // std::tie compares the date and header bytes 15 to 21 field by field, so a change in any
        // one of them rejects the upload.
        return std::tie(p.Data, p.Bajt15, p.Bajt16, p.Bajt17, p.Bajt18, p.Bajt19, p.Bajt20, p.Bajt21);
    };
    if (pola(naglowek) != pola(plik))
        return odmowa(QStringLiteral("Obraz firmware zmienił się od odczytu listy: ") + plik.Nazwa);

    // Only the body after the header goes to the uploader, and the boot loader is requested only
    // when the controller is not already running in it.
    Firmware.Rozpocznij(Bajty(*obraz).subspan(ObrazyFirmware::RozmiarNaglowka));
    if (!InformacjeSterownik.Bootloader) ZadajWejscieDoBootloadera();
    Loguj(QStringLiteral("Wgrywanie firmware ") + plik.Wersja + QStringLiteral(" - ") + plik.Nazwa,
          KoloryLogu::Zielony);
    const qsizetype cialo = obraz->size() - ObrazyFirmware::RozmiarNaglowka;
    // A short body is only logged; the upload goes on anyway.
    if (cialo < ObrazyFirmware::RozmiarCiala)
        Loguj(QStringLiteral(
                  "Obraz firmware ma %1 bajtów (nagłówek i %2 bajtów z %3) - reszta wysłana jako zera")
                  .arg(obraz->size())
                  .arg(cialo)
                  .arg(ObrazyFirmware::RozmiarCiala),
              KoloryLogu::Zielony);
    return true;
}

void TSterownik::PrzerwijWgrywanieFirmware(const QString& powod) {
    // When Przerwij reports that nothing was aborted, nothing is logged or reported.
    if (!Firmware.Przerwij()) return;
    const QString tekst =
        QStringLiteral("Wgrywanie firmware przerwane na stronie %1 - ").arg(Firmware.Strona()) + powod;
    Loguj(tekst, KoloryLogu::Czerwony);
    ZglosZdarzenie(TZdarzenie::BladFirmware, TDaneZdarzenia::ZPowodem(tekst));
}
