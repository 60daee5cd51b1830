// The program's own files: an options file it cannot use, options writes that
// fail, the temporaries cut saves leave, and the program under a file-size
// limit as it starts from its own entry.
#include "AtomicFile.h"
#include "CzekajAz.h"
#include "OknoTestowe.h"
#include "PelnyDysk.h"
#include "TFrmGui.h"
#include "TModulJezyka.h"
#include "TOpcjeProgramu.h"
#include "TOpcjeProgramuRejestr.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Pytajacy = testy_okna::PytajacyNagrywajacy;

// One workstation: its options folder and documents survive the windows
// started on it, as they do between two runs of the program.
struct Stanowisko {
    QTemporaryDir Katalog;
    Pytajacy Pytania;
    std::unique_ptr<TFrmGui> F;

    QString FolderKonfiguracji() const { return Katalog.filePath(QStringLiteral("config")); }
    QString FolderDanych() const {
        return QDir(Katalog.filePath(QStringLiteral("docs"))).filePath(NazwaFolderuDanych);
    }
    QString PlikOpcji() const {
        return platform::Registry(FolderKonfiguracji()).fileForKey(KluczOpcjiProgramu);
    }

    TFrmGui& Uruchom() {
        TParametryStartu s;
        s.FolderKonfiguracji = FolderKonfiguracji();
        s.FolderDokumentow = Katalog.filePath(QStringLiteral("docs"));
        s.Pytajacy = &Pytania;
        F = std::make_unique<TFrmGui>(s);
        F->show();
        return *F;
    }
    // The options as another part of the same process sees them.
    std::unique_ptr<TOpcjeProgramuRejestr> Rejestr() const {
        auto r = std::make_unique<TOpcjeProgramuRejestr>(FolderKonfiguracji());
        r->OtworzKlucz(KluczOpcjiProgramu);
        return r;
    }
    // The warnings shown so far that start with the message.
    int Ostrzezenia(int komunikat) const {
        TModulJezyka jezyk;
        jezyk.WczytajJezyk(2);
        const QString tekst = jezyk.Komunikat(komunikat);
        int n = 0;
        for (const Pytajacy::Pytanie& p : Pytania.Pytania)
            if (p.Rodzaj == 'O' && p.Tekst.startsWith(tekst)) ++n;
        return n;
    }
    // Lets what the window queued run: a box it defers is shown then.
    static void Przetworz() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

QByteArray Tresc(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return "<none>";
    return f.readAll();
}

void Utworz(const QString& sciezka, const QByteArray& tresc) {
    QDir().mkpath(QFileInfo(sciezka).path());
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(tresc), tresc.size());
}

struct stat Stan(const QString& sciezka) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(sciezka).constData(), &st), 0) << sciezka.toStdString();
    return st;
}

// --- An options file the program cannot use ---

struct NieOpcje {
    const char* Nazwa;
    void (*Utworz)(const QString& sciezka);
};

void PrintTo(const NieOpcje& p, std::ostream* os) {
    *os << p.Nazwa;
}

class PlikOpcjiNieDoUzycia : public ::testing::TestWithParam<NieOpcje> {};

// Whatever stands in the options file's place, the window starts with the
// defaults and says so once, in the window; the options the user changes live
// for the run; nothing is written over the thing, nor read to its end.
TEST_P(PlikOpcjiNieDoUzycia, StartZDomyslnymiIPlikZostaje) {
    Stanowisko s;
    const QString plik = s.PlikOpcji();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(plik).path()));
    GetParam().Utworz(plik);
    const struct stat przed = Stan(plik);

    TFrmGui& f = s.Uruchom();
    ASSERT_TRUE(CzekajAz([&] { return s.Ostrzezenia(54) > 0; }));
    ASSERT_EQ(s.Pytania.Pytania.size(), 1u);
    EXPECT_EQ(s.Pytania.Pytania.front().Wlasciciel, &f);
    EXPECT_TRUE(s.Pytania.Pytania.front().Tekst.contains(plik));
    EXPECT_EQ(f.OpcjeOkna().TrybProgramu, 1); // the default

    f.Komponenty().menuTrybPodstawowy->trigger();
    EXPECT_EQ(f.OpcjeOkna().TrybProgramu, 0);
    EXPECT_EQ(s.Rejestr()->Rejestr().readInteger(QStringLiteral("1")), 0u);
    f.Komponenty().menuTrybZaawansowany->trigger();
    Stanowisko::Przetworz();
    s.F.reset();
    EXPECT_EQ(s.Pytania.Pytania.size(), 1u);

    const struct stat po = Stan(plik);
    EXPECT_EQ(po.st_ino, przed.st_ino);
    EXPECT_EQ(po.st_mode, przed.st_mode);
    EXPECT_EQ(po.st_size, przed.st_size);
    EXPECT_EQ(po.st_mtim.tv_sec, przed.st_mtim.tv_sec);
    EXPECT_EQ(po.st_mtim.tv_nsec, przed.st_mtim.tv_nsec);
    EXPECT_EQ(QDir(QFileInfo(plik).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QFileInfo(plik).fileName()});
}

INSTANTIATE_TEST_SUITE_P(
    WMiejscuPliku, PlikOpcjiNieDoUzycia,
    ::testing::Values(
        NieOpcje{"Fifo",
                 [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0644), 0); }},
        NieOpcje{"LaczeDoDevZero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); }},
        NieOpcje{"OgromnyPlik",
                 [](const QString& p) {
                     QFile f(p);
                     ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                     ASSERT_GT(f.write("1=dword:00000000\n"), 0);
                     ASSERT_TRUE(f.resize(100 * 1024 * 1024)); // sparse
                 }}),
    [](const auto& i) { return std::string(i.param.Nazwa); });

// --- Options writes that fail ---

struct ZapisOpcji {
    const char* Nazwa;
    bool TylkoDoOdczytu; // else: a full disk
};

void PrintTo(const ZapisOpcji& p, std::ostream* os) {
    *os << p.Nazwa;
}

class NieudanyZapisOpcji : public ::testing::TestWithParam<ZapisOpcji> {};

// An options file made read-only is never replaced, and a full disk refuses the
// write: either is said once in the window, with the reason; the changes stay
// pending (later changes too, said no more), the file stays as it was, and
// once the file may be written the pending changes are.
TEST_P(NieudanyZapisOpcji, PowiedzianyRazWOknie) {
    Stanowisko s;
    s.Uruchom();
    s.F.reset(); // the first start leaves a complete options file
    const QString plik = s.PlikOpcji();
    const QByteArray stary = Tresc(plik);
    ASSERT_TRUE(stary.contains("1=dword:00000001"));
    const QByteArray nazwa = QFile::encodeName(plik);
    std::optional<testy::PelnyDysk> pelny;
    if (GetParam().TylkoDoOdczytu)
        ASSERT_EQ(::chmod(nazwa.constData(), 0444), 0);
    else
        pelny.emplace(64);

    TFrmGui& f = s.Uruchom();
    Stanowisko::Przetworz();
    EXPECT_TRUE(s.Pytania.Pytania.empty()); // a complete file asks for no write at start

    f.Komponenty().menuTrybPodstawowy->trigger();
    ASSERT_TRUE(CzekajAz([&] { return s.Ostrzezenia(55) > 0; }));
    ASSERT_EQ(s.Pytania.Pytania.size(), 1u);
    EXPECT_EQ(s.Pytania.Pytania.front().Wlasciciel, &f);
    EXPECT_TRUE(s.Pytania.Pytania.front().Tekst.contains(plik));

    // Another change, and its write fails again: nothing more is said.
    f.Komponenty().menuTrybZaawansowany->trigger();
    f.Komponenty().menuTrybPodstawowy->trigger();
    {
        const auto r = s.Rejestr();
        EXPECT_FALSE(r->Rejestr().flush());
        EXPECT_TRUE(r->Rejestr().hasPendingChanges());
        EXPECT_EQ(r->Rejestr().readInteger(QStringLiteral("1")), 0u);
    }
    Stanowisko::Przetworz();
    EXPECT_EQ(s.Pytania.Pytania.size(), 1u);
    EXPECT_EQ(Tresc(plik), stary);
    EXPECT_EQ(QDir(QFileInfo(plik).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    if (GetParam().TylkoDoOdczytu) {
        EXPECT_EQ(Stan(plik).st_mode & 0777, 0444u);
        ASSERT_EQ(::chmod(nazwa.constData(), 0644), 0);
    }
    pelny.reset();

    // Writable again: the pending changes reach the file with the next change.
    f.Komponenty().menuTrybZaawansowany->trigger();
    f.Komponenty().menuTrybPodstawowy->trigger();
    EXPECT_TRUE(CzekajAz([&] { return Tresc(plik).contains("1=dword:00000000"); }));
    s.F.reset();
    EXPECT_EQ(s.Pytania.Pytania.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Przyczyny, NieudanyZapisOpcji,
                         ::testing::Values(ZapisOpcji{"PlikTylkoDoOdczytu", true},
                                           ZapisOpcji{"PelnyDysk", false}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

// --- An options folder that cannot be made ---

struct NieFolderOpcji {
    const char* Nazwa;
    bool Uprawnienia; // root writes any folder
    void (*Zepsuj)(const QString& folderKonfiguracji);
};

void PrintTo(const NieFolderOpcji& p, std::ostream* os) {
    *os << p.Nazwa;
}

class FolderOpcjiNieDoZrobienia : public ::testing::TestWithParam<NieFolderOpcji> {};

// The user's configuration folder is a regular file, or its parent is not the
// user's to write: the window starts with the defaults, keeps the changes for
// the run and says once, with the options file and the reason, that the
// options could not be saved; nothing more is said as the window closes.
TEST_P(FolderOpcjiNieDoZrobienia, PowiedzianyRazWOknie) {
    if (GetParam().Uprawnienia && ::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    Stanowisko s;
    GetParam().Zepsuj(s.FolderKonfiguracji());
    const QString plik = s.PlikOpcji();

    TFrmGui& f = s.Uruchom();
    ASSERT_TRUE(CzekajAz([&] { return s.Ostrzezenia(55) > 0; }));
    ASSERT_EQ(s.Pytania.Pytania.size(), 1u);
    EXPECT_EQ(s.Pytania.Pytania.front().Wlasciciel, &f);
    const QString tekst = s.Pytania.Pytania.front().Tekst;
    EXPECT_TRUE(tekst.contains(plik)) << tekst.toStdString();
    EXPECT_GT(tekst.size(), tekst.indexOf(plik) + plik.size() + 2)
        << "no reason given: " << tekst.toStdString();
    EXPECT_EQ(f.OpcjeOkna().TrybProgramu, 1); // the default

    f.Komponenty().menuTrybPodstawowy->trigger();
    EXPECT_EQ(f.OpcjeOkna().TrybProgramu, 0);
    {
        const auto r = s.Rejestr();
        EXPECT_EQ(r->Rejestr().readInteger(QStringLiteral("1")), 0u);
        EXPECT_FALSE(r->Rejestr().flush());
    }
    Stanowisko::Przetworz();
    s.F.reset();
    EXPECT_EQ(s.Pytania.Pytania.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(plik));
    ::chmod(QFile::encodeName(s.FolderKonfiguracji()).constData(), 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Przyczyny, FolderOpcjiNieDoZrobienia,
    ::testing::Values(NieFolderOpcji{"ZwyklyPlikZamiastFolderu", false,
                                     [](const QString& folder) { Utworz(folder, "not a folder"); }},
                      NieFolderOpcji{"FolderNieDoZapisu", true,
                                     [](const QString& folder) {
                                         ASSERT_TRUE(QDir().mkpath(folder));
                                         ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
                                     }}),
    [](const auto& i) { return std::string(i.param.Nazwa); });

// The program started on its own, as a user starts it, in private folders under
// `katalog`: its options in `konfiguracja`, its messages on the error stream, no ports.
QProcessEnvironment SrodowiskoProgramu(const QTemporaryDir& katalog, const QString& konfiguracja) {
    QDir(katalog.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(katalog.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), katalog.filePath(QStringLiteral("run")));
    // The single-instance lock's places, apart from other programs started side by side.
    QDir(katalog.path()).mkpath(QStringLiteral("korzen/tmp"));
    env.insert(QStringLiteral("DORNALT_KORZEN_BLOKADY"), katalog.filePath(QStringLiteral("korzen")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), konfiguracja);
    env.insert(QStringLiteral("HOME"), katalog.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DORNALT_KOMUNIKATY"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("DORNALT_PORTS"), QString());
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

// From the program's own entry: the options that could not be saved are said
// on the error stream as the program ends, which it does as usual.
TEST(PlikiProgramu, FolderOpcjiNieDoZrobieniaNaWyjsciuBledow) {
    QTemporaryDir katalog;
    const QString konfiguracja = katalog.filePath(QStringLiteral("config"));
    Utworz(konfiguracja, "not a folder");
    QProcessEnvironment env = SrodowiskoProgramu(katalog, konfiguracja);
    env.insert(QStringLiteral("DORNALT_KONIEC_PO_STARCIE"), QStringLiteral("1"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DORNALT_PROGRAM), {});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString bledy = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << bledy.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << bledy.toStdString();
    const QString plik = platform::Registry(konfiguracja).fileForKey(KluczOpcjiProgramu);
    EXPECT_TRUE(bledy.contains(plik)) << bledy.toStdString();
    EXPECT_EQ(Tresc(konfiguracja), "not a folder");
}

// --- The temporaries of cut saves ---

// The next start removes the temporaries that cut saves left in the program's
// folders: beside the options, in the data folder and in the remembered
// folders of settings and recordings. A save still running keeps its own, and
// the user's files stay.
TEST(PlikiProgramu, StartUsuwaPorzuconePlikiTymczasowe) {
    Stanowisko s;
    const QString ustawienia = s.Katalog.filePath(QStringLiteral("warsztat"));
    ASSERT_TRUE(QDir().mkpath(ustawienia));
    {
        const auto r = s.Rejestr();
        r->ZapiszTekst(QStringLiteral("12"), ustawienia);
    }
    const QString opcje = QFileInfo(s.PlikOpcji()).path();
    const QStringList porzucone{
        QDir(opcje).filePath(QStringLiteral("Dornalt System.ini.Ab12Cd.dornalt-tmp")),
        QDir(s.FolderDanych()).filePath(QStringLiteral("rec.dScope.Xy34Zw.dornalt-tmp")),
        QDir(ustawienia).filePath(QStringLiteral("audi.dSet.Qq00Rr.dornalt-tmp")),
    };
    const QStringList uzytkownika{
        QDir(s.FolderDanych()).filePath(QStringLiteral("rec.dScope")),
        QDir(s.FolderDanych()).filePath(QStringLiteral("rec.dScope.Xy34Zw")),
        QDir(ustawienia).filePath(QStringLiteral("audi.dSet.Qq00Rr.dornalt-tmp.txt")),
    };
    for (const QString& p : porzucone + uzytkownika)
        Utworz(p, "bytes");
    platform::AtomicFileWriter trwajacy(QDir(ustawienia).filePath(QStringLiteral("vw.dSet")));
    ASSERT_TRUE(trwajacy.open());
    ASSERT_TRUE(trwajacy.write("half"));

    s.Uruchom();
    for (const QString& p : porzucone)
        EXPECT_FALSE(QFile::exists(p)) << p.toStdString();
    for (const QString& p : uzytkownika)
        EXPECT_EQ(Tresc(p), "bytes") << p.toStdString();
    EXPECT_TRUE(QFile::exists(trwajacy.temporaryPath()));
    ASSERT_TRUE(trwajacy.write("done"));
    ASSERT_TRUE(trwajacy.commit());
    EXPECT_EQ(Tresc(QDir(ustawienia).filePath(QStringLiteral("vw.dSet"))), "halfdone");
}

// --- The program under a file-size limit, from its own entry ---

struct ZapisSceny {
    const char* Nazwa;
    const char* Krok; // the scene step that saves into FILE
};

void PrintTo(const ZapisSceny& p, std::ostream* os) {
    *os << p.Nazwa;
}

class ProgramPodLimitemPlikow : public ::testing::TestWithParam<ZapisSceny> {};

// Started as a user starts it (`ulimit -f` set, every signal as a shell leaves
// it), the program saves a file larger than the limit: the save fails and is
// reported, the program goes on until it ends by itself, the old file is whole
// and no temporary of the save is left. The options write, over the limit too,
// fails as cleanly.
TEST_P(ProgramPodLimitemPlikow, ZapisZawodziProgramZyje) {
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("stary.plik"));
    Utworz(plik, "old file");
    QProcessEnvironment env = SrodowiskoProgramu(katalog, katalog.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("DORNALT_SCENA"),
               QStringLiteral("%1=%2@1").arg(QLatin1String(GetParam().Krok), plik));
    // Ends the program two seconds after the save, through its own exit.
    env.insert(QStringLiteral("DORNALT_ZRZUT"), katalog.filePath(QStringLiteral("ekran.png")));
    env.insert(QStringLiteral("DORNALT_ZRZUT_PO"), QStringLiteral("3"));

    QProcess p;
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] {
        // The test's own process ignores the signal as the program does; a
        // shell starts the program with the default action, and so does this.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 512; // a settings file, an empty recording and the options are larger
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(DORNALT_PROGRAM), {});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "ended by a signal: " << p.exitCode() << "\n"
                                                    << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(Tresc(plik), "old file");
    EXPECT_EQ(QDir(katalog.path())
                  .entryList({QStringLiteral("*.dornalt-tmp"), QStringLiteral("stary.plik.*")},
                             QDir::Files | QDir::Hidden),
              QStringList{});
    const QString opcje = katalog.filePath(QStringLiteral("config/Dornalt"));
    EXPECT_EQ(QDir(opcje).entryList({QStringLiteral("*.dornalt-tmp")}, QDir::Files | QDir::Hidden),
              QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Zapisy, ProgramPodLimitemPlikow,
                         ::testing::Values(ZapisSceny{"Ustawienia", "zapisz"},
                                           ZapisSceny{"Nagranie", "nagranie"}),
                         [](const auto& i) { return std::string(i.param.Nazwa); });

} // namespace
