// Firmware upload against the controller simulator over a pseudo-terminal.
#include "E2e.h"
#include "ObrazyFirmware.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

using symulator::KlasaZadania;
using symulator::Usterka;

std::vector<std::uint8_t> CialoObrazu(const TPlikFimware& plik) {
    QFile zasob(":/firmware/firmware.zip");
    if (!zasob.open(QIODevice::ReadOnly)) return {};
    const auto obraz = ObrazyFirmware::CzytajObraz(plik, zasob.readAll(), nullptr);
    if (!obraz) return {};
    return {obraz->begin() + ObrazyFirmware::RozmiarNaglowka, obraz->end()};
}

struct StanowiskoFirmware : StanowiskoE2e {
    std::vector<QString> Bledy;
    StanowiskoFirmware() {
        ObslugaZdarzenia = [this](TZdarzenie kod, const TDaneZdarzenia& dane) {
            if (kod == TZdarzenie::BladFirmware) Bledy.push_back(dane.PowodBleduFirmware());
        };
    }
    // The rig disconnects in its own destructor, after this object's members are gone.
    ~StanowiskoFirmware() { ObslugaZdarzenia = nullptr; }
    TPlikFimware Najnowszy() {
        const auto lista = S.PobierzListeFirmware();
        EXPECT_FALSE(lista.empty());
        return lista.empty() ? TPlikFimware{} : lista.front();
    }
    int OstatniaStronaWLogu() const {
        int n = -1;
        for (const QString& z : Zadania())
            if (z.startsWith("Zapis strony programu ")) n = z.mid(22).toInt();
        return n;
    }
};

TEST(FirmwareE2e, WholeUploadArrivesByteForByte) {
    StanowiskoFirmware st;
    ASSERT_TRUE(st.Uruchomiony) << st.Pty.errorText();
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    const TPlikFimware plik = st.Najnowszy();
    EXPECT_EQ(plik.Wersja, "3.4.40");
    const std::vector<std::uint8_t> cialo = CialoObrazu(plik);
    ASSERT_EQ(cialo.size(), static_cast<std::size_t>(ObrazyFirmware::RozmiarCiala));

    QElapsedTimer czas;
    czas.start();
    ASSERT_TRUE(st.S.WgrajFirmware(plik));
    ASSERT_TRUE(
        st.CzekajAz([&] { return st.Ile(TZdarzenie::FirmwareWgrane) > 0 || !st.Bledy.empty(); }, 120000))
        << "upload did not end";
    const double sekundy = czas.elapsed() / 1000.0;
    ASSERT_TRUE(st.Bledy.empty()) << st.Bledy.front().toStdString();
    std::printf("firmware upload over the pty: %.1f s for 224 pages (%.0f ms a page); "
                "wire floor at 19200 baud 8O1: 224 x 263 bytes = %.1f s\n",
                sekundy, sekundy * 1000 / 224, 224.0 * 263 * 11 / 19200);

    // Every page in order, and the image the controller holds is the body. A page whose
    // acknowledgement a loaded machine delayed past the time-out is sent again and taken
    // twice in a row, never out of turn; such time-outs stay few.
    std::vector<int> kolejnosc(224);
    std::iota(kolejnosc.begin(), kolejnosc.end(), 0);
    std::vector<int> przyjete = st.Sim.PrzyjeteStronyFirmware();
    const std::size_t wszystkie = przyjete.size();
    przyjete.erase(std::unique(przyjete.begin(), przyjete.end()), przyjete.end());
    EXPECT_EQ(przyjete, kolejnosc);
    const int timeouty = st.IleLinii("Przekroczony czas odpowiedzi");
    EXPECT_LE(wszystkie - przyjete.size(), static_cast<std::size_t>(timeouty)) << "a page sent twice unasked";
    EXPECT_TRUE(TimeoutyPrzypadkowe(timeouty, 224)) << timeouty << " time-outs";
    EXPECT_TRUE(st.Sim.OdebranyFirmware() == cialo);
    EXPECT_EQ(st.Ile(TZdarzenie::StronaFirmwareZapisana), 223);

    // The boot loader is left and the connection procedure runs again, recording
    // the firmware change in the change history.
    ASSERT_TRUE(st.CzekajAz([&] { return !st.Sim.CzyBootloader(); }));
    ASSERT_TRUE(st.CzekajAz(
        [&] {
            const auto h = st.S.PobierzHistorieZmian();
            return !st.S.ProceduraPolaczeniaTrwa() &&
                   std::any_of(h.begin(), h.end(), [](const TRekordZmiana& r) { return r.Rodzaj == 4; });
        },
        30000));
    EXPECT_FALSE(st.S.PobierzInformacjeSterownik().Bootloader);
    EXPECT_FALSE(st.S.CzyWgrywanieFirmware());
    // The controller now runs the uploaded image: its number is the image's,
    // and no listed image is newer.
    EXPECT_EQ(st.S.PobierzInformacjeSterownik().NumerFirmware, plik.Bajt21);
    EXPECT_EQ(st.S.PobierzInformacjeSterownik().Wersja.toStdString(), "3.4.40");
    EXPECT_EQ(st.Najnowszy().Bajt21, st.S.PobierzInformacjeSterownik().NumerFirmware);
}

TEST(FirmwareE2e, LostAcknowledgementResendsTheSamePage) {
    StanowiskoFirmware st;
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    st.Sim.UstawUsterke(KlasaZadania::Firmware, Usterka::Pominiecie, 1);
    ASSERT_TRUE(st.S.WgrajFirmware(st.Najnowszy()));
    ASSERT_TRUE(st.CzekajAz([&] { return st.S.PobierzPostepFirmware() >= 3; }, 30000));
    std::vector<QString> strony;
    for (const QString& z : st.Zadania())
        if (z.startsWith("Zapis strony programu ")) strony.push_back(z);
    ASSERT_GE(strony.size(), 4u);
    EXPECT_EQ(std::vector<QString>(strony.begin(), strony.begin() + 4),
              (std::vector<QString>{"Zapis strony programu 0", "Zapis strony programu 0",
                                    "Zapis strony programu 1", "Zapis strony programu 2"}));
    EXPECT_EQ(st.IleLinii("Przekroczony czas odpowiedzi"), 1);
    const auto przyjete = st.Sim.PrzyjeteStronyFirmware();
    ASSERT_GE(przyjete.size(), 3u);
    EXPECT_EQ(std::vector<int>(przyjete.begin(), przyjete.begin() + 3), (std::vector<int>{0, 0, 1}));
}

TEST(FirmwareE2e, DelayedAcknowledgementStillDeliversEveryPage) {
    StanowiskoFirmware st;
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    // The first acknowledgement comes after the program has given up and sent the
    // page again; whatever the line does with the two answers, no page is skipped.
    st.Sim.UstawUsterke(KlasaZadania::Firmware, Usterka::Opoznienie, 1, 400);
    ASSERT_TRUE(st.S.WgrajFirmware(st.Najnowszy()));
    ASSERT_TRUE(st.CzekajAz([&] { return st.S.PobierzPostepFirmware() >= 6; }, 30000));
    st.S.Rozlacz();
    const auto przyjete = st.Sim.PrzyjeteStronyFirmware();
    for (int p = 0; p < 6; ++p)
        EXPECT_NE(std::find(przyjete.begin(), przyjete.end(), p), przyjete.end())
            << "page " << p << " never arrived";
    EXPECT_EQ(st.Ile(TZdarzenie::StronaFirmwareZapisana), st.S.PobierzPostepFirmware());
}

TEST(FirmwareE2e, LinkCutMidwayEndsWithAnError) {
    StanowiskoFirmware st;
    st.Polacz();
    ASSERT_TRUE(st.CzekajNaPolaczenie());
    ASSERT_TRUE(st.S.WgrajFirmware(st.Najnowszy()));
    ASSERT_TRUE(st.CzekajAz([&] { return st.S.PobierzPostepFirmware() >= 10; }, 30000));
    st.Pty.hangUp();
    ASSERT_TRUE(st.CzekajAz([&] { return !st.Bledy.empty(); }, 30000)) << "upload left pending";
    EXPECT_FALSE(st.S.CzyWgrywanieFirmware());
    EXPECT_EQ(st.Ile(TZdarzenie::FirmwareWgrane), 0);
    EXPECT_TRUE(st.Bledy.front().contains("licznik błędów")) << st.Bledy.front().toStdString();
    EXPECT_GE(st.S.PobierzPostepFirmware(), 10);
    // No page goes out after the link came back: the upload is over, not pending.
    ASSERT_TRUE(st.Pty.restart());
    const int ostatnia = st.OstatniaStronaWLogu();
    const std::size_t linie = st.Zadania().size();
    ASSERT_TRUE(st.CzekajAz([&] { return st.Zadania().size() > linie + 3; }, 30000));
    EXPECT_EQ(st.OstatniaStronaWLogu(), ostatnia);
}

} // namespace
