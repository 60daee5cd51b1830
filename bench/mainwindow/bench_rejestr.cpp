// Appending one work-state record to a long log, both log grids included: it
// runs on the user-interface thread inside the handling of a live frame, so it
// must cost the same whatever the log's length (goal: under 1 ms at 10,000).
#include "ArchiwumUstawien.h"
#include "TFrmGui.h"
#include "TFrmRejestrStanuPracy.h"
#include "TSterownik.h"
#include "TStronaBledow.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct PytajacyCichy : TPytajacy {
    void Ostrzezenie(QWidget*, const QString&, const QString&) override {}
    void Informacja(QWidget*, const QString&, const QString&) override {}
    bool PytanieTakNie(QWidget*, const QString&, const QString&) override { return false; }
};

QApplication& Aplikacja() {
    static int argc = 1;
    static char nazwa[] = "bench_rejestr";
    static char* argv[] = {nazwa, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void DopisanieDoRejestru(benchmark::State& state) {
    Aplikacja();
    QTemporaryDir katalog;
    PytajacyCichy pytajacy;
    TParametryStartu s;
    s.FolderKonfiguracji = katalog.filePath(QStringLiteral("config"));
    s.FolderDokumentow = katalog.filePath(QStringLiteral("docs"));
    s.Pytajacy = &pytajacy;
    TFrmGui okno(s);
    TStronaBledow& strona = *okno.Strony().Bledow;
    const int n = static_cast<int>(state.range(0));
    double czas = 0;
    strona.CzasRejestracji = [&czas] { return czas; };
    okno.Sterownik()->UstawTransmisjeAktywna(true);
    for (int i = 0; i < n; ++i) {
        czas += 0.1;
        okno.Strony().Bledow->DodajZdarzenieRejestru(5 + i % 2);
    }
    QTableWidget* glowna = strona.advsgridRejestrStanuPracy;
    QTableWidget* okna = okno.Czesci().FrmRejestrStanuPracy->advsgridRejestrStanuPracy;
    int kod = 5 + n % 2; // differs from the last code logged
    for (auto _ : state) {
        czas += 0.1;
        okno.Strony().Bledow->DodajZdarzenieRejestru(kod);
        state.PauseTiming();
        // Back to n records, so every append finds the same log; the next code
        // differs from the one just logged, so it is logged too.
        strona.RejestrStanuPracy.pop_back();
        auto rejestr = okno.Sterownik()->PobierzRejestrStanuPracy();
        rejestr.pop_back();
        okno.Sterownik()->UstawRejestrStanuPracy(std::move(rejestr));
        glowna->setRowCount(n);
        okna->setRowCount(n);
        kod = kod == 5 ? 6 : 5;
        state.ResumeTiming();
    }
    if (glowna->rowCount() != n || okna->rowCount() != n) state.SkipWithError("grids out of step");
}

// A whole log refilled, as after opening a recording: the longest log a file
// can bring is the bound of its reader.
void OdswiezenieRejestru(benchmark::State& state) {
    Aplikacja();
    QTemporaryDir katalog;
    PytajacyCichy pytajacy;
    TParametryStartu s;
    s.FolderKonfiguracji = katalog.filePath(QStringLiteral("config"));
    s.FolderDokumentow = katalog.filePath(QStringLiteral("docs"));
    s.Pytajacy = &pytajacy;
    TFrmGui okno(s);
    TStronaBledow& strona = *okno.Strony().Bledow;
    const auto n = static_cast<std::size_t>(state.range(0));
    strona.RejestrStanuPracy.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        strona.RejestrStanuPracy[i] = {5 + static_cast<int>(i % 2), 0.1 * static_cast<double>(i)};
    for (auto _ : state)
        okno.Strony().Bledow->OdswiezRejestrStanuPracy();
}

} // namespace

BENCHMARK(OdswiezenieRejestru)
    ->Arg(10000)
    ->Arg(ArchiwumUstawien::NajwiecejRekordowRejestru)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DopisanieDoRejestru)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
