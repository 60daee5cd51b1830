// The temporaries of replaced files: what a cut save leaves, which later save
// or sweep removes it, and what is never replaced or removed.
#include "AtomicFile.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::AtomicFileWriter;
using platform::ZipArchive;

namespace {

QByteArray fileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<none>";
    return f.readAll();
}

void putFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(text), text.size());
}

// The program's temporaries of one file name in the folder.
QStringList temporariesOf(const QString& folder, const QString& name) {
    const QRegularExpression mark(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}\\.dornalt-tmp$").arg(QRegularExpression::escape(name)));
    QStringList found;
    for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (mark.match(f).hasMatch()) found << f;
    return found;
}

// A save of the file by another process that is killed in its middle.
void cutSave(const char* kind, const QString& path) {
    QProcess p;
    p.start(QStringLiteral(PRZERWANY_ZAPIS), {QString::fromLatin1(kind), path});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitStatus(), QProcess::CrashExit) << kind << " ended by itself: " << p.exitCode();
}

} // namespace

// A cut save leaves its temporary, named after the file with the program's
// mark, and the old file whole. The next save of that file removes it; the
// folder sweep removes those of other files; a user's files stay, an old
// anonymous temporary too (nothing tells whose it is).
TEST(AtomicFile, CutSavesLeaveMarkedTemporariesTheNextSaveRemoves) {
    QTemporaryDir dir;
    const QString rec = dir.filePath("rec.dScope");
    const QString other = dir.filePath("other.dSet");
    putFile(rec, "old recording");
    putFile(other, "old settings");
    const QStringList userFiles{"rec.dScope.backup", "rec.dScope.AbC123", "rec.dScope.AbC123.tmp",
                                "x.dornalt-tmp", "rec.dScope.AbC12.dornalt-tmp"};
    for (const QString& f : userFiles)
        putFile(dir.filePath(f), "the user's");

    // Each cut save starts by removing what the one before it left: however
    // many are cut, one temporary is there at a time.
    QStringList seen;
    for (const char* kind : {"plik", "archiwum", "plik", "archiwum"}) {
        cutSave(kind, rec);
        const QStringList now = temporariesOf(dir.path(), "rec.dScope");
        ASSERT_EQ(now.size(), 1) << kind;
        EXPECT_FALSE(seen.contains(now.first()));
        seen << now.first();
        EXPECT_EQ(fileText(rec), "old recording");
    }
    cutSave("archiwum", other);
    EXPECT_EQ(temporariesOf(dir.path(), "rec.dScope").size(), 1);
    EXPECT_EQ(temporariesOf(dir.path(), "other.dSet").size(), 1);
    EXPECT_EQ(fileText(other), "old settings");

    QString error;
    ASSERT_TRUE(platform::writeFileAtomically(rec, "new recording", &error)) << error.toStdString();
    EXPECT_EQ(fileText(rec), "new recording");
    EXPECT_EQ(temporariesOf(dir.path(), "rec.dScope"), QStringList{});
    EXPECT_EQ(temporariesOf(dir.path(), "other.dSet").size(), 1);

    // An archive saved anew clears its own file's leftovers the same way.
    cutSave("archiwum", rec);
    {
        auto zip = ZipArchive::openFile(rec, ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip);
        ASSERT_TRUE(zip->write("set", "archived"));
        ASSERT_TRUE(zip->commit()) << zip->errorString().toStdString();
    }
    EXPECT_EQ(temporariesOf(dir.path(), "rec.dScope"), QStringList{});

    EXPECT_EQ(platform::removeStaleTemporariesIn(dir.path()), 1);
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = userFiles;
    expected << "rec.dScope"
             << "other.dSet";
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    for (const QString& f : userFiles)
        EXPECT_EQ(fileText(dir.filePath(f)), "the user's") << f.toStdString();
}

// A save still running holds its temporary: neither a second save of the same
// file nor a sweep takes it, and both saves finish. Nothing but this user's
// plain files is ever taken for a temporary.
TEST(AtomicFile, TemporaryOfARunningSaveStays) {
    QTemporaryDir dir;
    const QString path = dir.filePath("plot.csv");
    AtomicFileWriter first(path);
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(first.write("first;"));
    const QString temporary = first.temporaryPath();
    EXPECT_EQ(QFileInfo(temporary).path(), dir.path());
    EXPECT_EQ(temporariesOf(dir.path(), "plot.csv"), QStringList{QFileInfo(temporary).fileName()});

    AtomicFileWriter second(path);
    ASSERT_TRUE(second.open());
    EXPECT_TRUE(QFile::exists(temporary));
    EXPECT_EQ(platform::removeStaleTemporariesIn(dir.path()), 0);
    EXPECT_TRUE(QFile::exists(temporary));
    ASSERT_TRUE(second.write("second;"));
    ASSERT_TRUE(first.write("done"));
    ASSERT_TRUE(first.commit()) << first.errorString().toStdString();
    EXPECT_EQ(fileText(path), "first;done");
    ASSERT_TRUE(second.commit()) << second.errorString().toStdString();
    EXPECT_EQ(fileText(path), "second;");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plot.csv"});

    // Marked names that are no plain file of this user stay.
    const QString folder = dir.filePath("plot.csv.Fold3r.dornalt-tmp");
    const QString link = dir.filePath("plot.csv.L1nk00.dornalt-tmp");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(path, link));
    QStringList kept{"plot.csv.Fold3r.dornalt-tmp", "plot.csv.L1nk00.dornalt-tmp"};
    if (::geteuid() == 0) {
        const QString foreign = dir.filePath("plot.csv.Oth3r0.dornalt-tmp");
        putFile(foreign, "another user's");
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        kept << "plot.csv.Oth3r0.dornalt-tmp";
    }
    EXPECT_EQ(platform::removeStaleTemporaries(path), 0);
    EXPECT_EQ(platform::removeStaleTemporariesIn(dir.path()), 0);
    for (const QString& f : kept)
        EXPECT_TRUE(QFileInfo(dir.filePath(f)).exists() || QFileInfo(dir.filePath(f)).isSymLink())
            << f.toStdString();
    EXPECT_EQ(fileText(path), "second;");
}

// What a save may not replace: a file the user made read-only (root included,
// whom the system would let), a link to one, and anything but a regular file.
// The save fails with a reason, the thing stays as it was, and no temporary is
// left; an archive's save refuses the same way.
struct Refused {
    const char* name;
    void (*make)(const QString& path, const QString& folder);
    bool regular;
};

void PrintTo(const Refused& r, std::ostream* os) {
    *os << r.name;
}

class RefusedTargets : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedTargets, NothingReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath("target");
    GetParam().make(path, dir.path());
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    const QByteArray text = GetParam().regular ? fileText(path) : QByteArray();
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    QString error;
    EXPECT_FALSE(platform::writeFileAtomically(path, "new", &error));
    EXPECT_FALSE(error.isEmpty());
    {
        auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip);
        ASSERT_TRUE(zip->write("set", "new"));
        EXPECT_FALSE(zip->commit());
        EXPECT_FALSE(zip->errorString().isEmpty());
    }
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (GetParam().regular) {
        EXPECT_EQ(fileText(path), text);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedTargets,
    ::testing::Values(Refused{"ReadOnlyFile",
                              [](const QString& path, const QString&) {
                                  putFile(path, "kept");
                                  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
                              },
                              true},
                      Refused{"LinkToReadOnlyFile",
                              [](const QString& path, const QString& folder) {
                                  const QString real = QDir(folder).filePath("real");
                                  putFile(real, "kept");
                                  ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0400), 0);
                                  ASSERT_TRUE(QFile::link(real, path));
                              },
                              true},
                      Refused{"Fifo",
                              [](const QString& path, const QString&) {
                                  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
                              },
                              false}),
    [](const auto& info) { return std::string(info.param.name); });
