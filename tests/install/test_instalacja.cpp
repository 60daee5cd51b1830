// The installed program: exactly its files under a prefix, a desktop entry the
// desktop's validator accepts, and settings and recording files known by their
// types once the MIME package is in the prefix's database.
#include "ArchiwumUstawien.h"
#include "VersionInfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace {

struct TWynik {
    int Kod = -1;
    QString Wyjscie;
    QString Bledy;
};

// Runs a tool to its end; Kod stays -1 when it cannot start or crashes.
TWynik Uruchom(const QString& program, const QStringList& argumenty,
               const QProcessEnvironment& srodowisko = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(srodowisko);
    p.start(program, argumenty);
    TWynik w;
    if (!p.waitForStarted(-1)) {
        w.Bledy = program + QStringLiteral(": ") + p.errorString();
        return w;
    }
    p.waitForFinished(-1);
    if (p.exitStatus() == QProcess::NormalExit) w.Kod = p.exitCode();
    w.Wyjscie = QString::fromUtf8(p.readAllStandardOutput());
    w.Bledy = QString::fromUtf8(p.readAllStandardError());
    return w;
}

std::ostream& operator<<(std::ostream& os, const TWynik& w) {
    return os << "exit " << w.Kod << "\n" << w.Wyjscie.toStdString() << w.Bledy.toStdString();
}

// Every file under a folder, and every empty folder with a trailing "/",
// relative to it and sorted.
QStringList Zawartosc(const QString& folder) {
    QStringList wynik;
    const QDir baza(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString sciezka = baza.relativeFilePath(info.filePath());
        if (!info.isDir())
            wynik << sciezka;
        else if (QDir(info.filePath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            wynik << sciezka + QLatin1Char('/');
    }
    wynik.sort();
    return wynik;
}

class Instalacja : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Katalog.isValid());
        Prefiks = Katalog.filePath(QStringLiteral("prefiks"));
        QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
        srodowisko.remove(QStringLiteral("DESTDIR"));
        const TWynik w = Uruchom(QStringLiteral(DORNALT_CMAKE),
                                 {QStringLiteral("--install"), QStringLiteral(DORNALT_BUILD_DIR),
                                  QStringLiteral("--prefix"), Prefiks},
                                 srodowisko);
        ASSERT_EQ(w.Kod, 0) << w;
    }

    QString W(const QString& sciezka) const { return QDir(Prefiks).filePath(sciezka); }

    QTemporaryDir Katalog;
    QString Prefiks;
};

// Only the program and what the desktop needs of it: no test, benchmark,
// simulator or build tool, no library.
TEST_F(Instalacja, InstalujeDokladnieOczekiwanePliki) {
    QStringList oczekiwane = {
        QStringLiteral("bin/dornalt-system"),
        QStringLiteral("share/applications/dornalt-system.desktop"),
        QStringLiteral("share/doc/dornalt-system/README.Debian"),
        QStringLiteral("share/dornalt-system/Docs/"),
        QStringLiteral("share/dornalt-system/Firmware/"),
        QStringLiteral("share/mime/packages/dornalt-system.xml"),
    };
    for (int bok : {16, 22, 24, 32, 48, 64, 128, 256})
        oczekiwane << QStringLiteral("share/icons/hicolor/%1x%1/apps/dornalt-system.png").arg(bok);
    oczekiwane.sort();
    EXPECT_EQ(Zawartosc(Prefiks), oczekiwane);
    EXPECT_TRUE(QFileInfo(W(QStringLiteral("bin/dornalt-system"))).isExecutable());
}

// The validator reports nothing; the entry starts the installed program, shows
// an installed icon and names only types the installed MIME package defines.
TEST_F(Instalacja, WpisPulpituPrzechodziWalidator) {
    const QString wpis = W(QStringLiteral("share/applications/dornalt-system.desktop"));
    const TWynik w = Uruchom(QStringLiteral("desktop-file-validate"), {wpis});
    EXPECT_EQ(w.Kod, 0) << w;
    EXPECT_TRUE(w.Wyjscie.trimmed().isEmpty() && w.Bledy.trimmed().isEmpty()) << w;

    QFile plik(wpis);
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QString tekst = QString::fromUtf8(plik.readAll());
    auto klucz = [&tekst](const QString& nazwa) {
        const QRegularExpression re(QStringLiteral("^%1=(.*)$").arg(nazwa),
                                    QRegularExpression::MultilineOption);
        return re.match(tekst).captured(1).trimmed();
    };
    EXPECT_TRUE(
        QFileInfo(W(QStringLiteral("bin/") + klucz(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0)))
            .isExecutable());
    EXPECT_TRUE(QFileInfo::exists(
        W(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(klucz(QStringLiteral("Icon"))))));

    QFile mime(W(QStringLiteral("share/mime/packages/dornalt-system.xml")));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QString definicje = QString::fromUtf8(mime.readAll());
    const QStringList typy = klucz(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    EXPECT_EQ(typy, (QStringList{QStringLiteral("application/x-dornalt-settings"),
                                 QStringLiteral("application/x-dornalt-recording")}));
    for (const QString& typ : typy)
        EXPECT_TRUE(definicje.contains(QStringLiteral("<mime-type type=\"%1\">").arg(typ)))
            << typ.toStdString();
}

// update-mime-database builds the prefix's database from the package; a saved
// settings file and a saved recording are then known by their extension, in
// any letter case. The archive alone, under another extension, claims neither.
TEST_F(Instalacja, TypyPlikowRozpoznane) {
    // Tools and Qt see the prefix's database first, the system's for the rest,
    // and no user's own.
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert(QStringLiteral("XDG_DATA_HOME"), Katalog.filePath(QStringLiteral("dom")));
    srodowisko.insert(QStringLiteral("XDG_DATA_DIRS"),
                      W(QStringLiteral("share")) + QStringLiteral(":/usr/share"));
    const QString baza = W(QStringLiteral("share/mime"));
    const TWynik aktualizacja = Uruchom(QStringLiteral("update-mime-database"), {baza}, srodowisko);
    ASSERT_EQ(aktualizacja.Kod, 0) << aktualizacja;
    EXPECT_TRUE(aktualizacja.Bledy.trimmed().isEmpty()) << aktualizacja;
    for (const char* typ : {"application/x-dornalt-settings.xml", "application/x-dornalt-recording.xml"})
        EXPECT_TRUE(QFileInfo::exists(QDir(baza).filePath(QLatin1String(typ)))) << typ;

    const QDir pliki(Katalog.filePath(QStringLiteral("pliki")));
    ASSERT_TRUE(pliki.mkpath(QStringLiteral(".")));
    const QByteArray set(300, '\x5a');
    const std::vector<std::uint8_t> nagranie(4096, 0x11);
    struct TPrzypadek {
        const char* Nazwa;
        bool ZNagraniem;
        const char* Typ;
    };
    const TPrzypadek przypadki[] = {
        {"Mark_Model_20261212_101500.dSet", false, "application/x-dornalt-settings"},
        {"Mark_Model_20261212_101500.dScope", true, "application/x-dornalt-recording"},
        {"KOPIA.DSET", false, "application/x-dornalt-settings"},
        {"kopia.dscope", true, "application/x-dornalt-recording"},
        {"ustawienia.zip", false, "application/zip"},
        {"nagranie.zip", true, "application/zip"},
    };
    QStringList argumenty;
    for (const TPrzypadek& p : przypadki) {
        const QString sciezka = pliki.filePath(QLatin1String(p.Nazwa));
        QString blad;
        ASSERT_TRUE(ArchiwumUstawien::Zapisz(
            sciezka, set, {},
            p.ZNagraniem ? std::optional<std::span<const std::uint8_t>>(nagranie) : std::nullopt, &blad))
            << blad.toStdString();
        argumenty << sciezka;
    }

    const TWynik w = Uruchom(QStringLiteral(DORNALT_TYP_PLIKU), argumenty, srodowisko);
    ASSERT_EQ(w.Kod, 0) << w;
    const QStringList typy = w.Wyjscie.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(typy.size(), std::size(przypadki)) << w;
    for (std::size_t i = 0; i < std::size(przypadki); ++i)
        EXPECT_EQ(typy[static_cast<qsizetype>(i)].toStdString(), przypadki[i].Typ) << przypadki[i].Nazwa;
}

// The Debian package carries the version the program reports of itself.
TEST(Pakiet, WersjaToWersjaProgramu) {
    QFile konfiguracja(QStringLiteral(DORNALT_BUILD_DIR "/CPackConfig.cmake"));
    ASSERT_TRUE(konfiguracja.open(QIODevice::ReadOnly));
    const QRegularExpression re(QStringLiteral("^set\\(CPACK_PACKAGE_VERSION \"([^\"]*)\"\\)$"),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(konfiguracja.readAll()));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_FALSE(platform::programVersion().isEmpty());
    EXPECT_EQ(m.captured(1), platform::programVersion());
}

} // namespace
