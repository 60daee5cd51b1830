#include "AtomicFile.h"
#include "CzekajAz.h"
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::Registry;

namespace {
const QString kKey = QStringLiteral("Software\\Dornalt\\Dornalt System");
}

TEST(Registry, KeyPathMapsToIniFileUnderConfigRoot) {
    QTemporaryDir dir;
    Registry r(dir.path());
    struct Case {
        QString key, file;
    };
    const Case cases[] = {
        {kKey, dir.path() + "/Dornalt/Dornalt System.ini"},
        {"Software\\X\\Y", dir.path() + "/X/Y.ini"},
        {"X\\Y", dir.path() + "/X/Y.ini"},
        {"Software\\..\\..\\evil", dir.path() + "/evil.ini"},
        {"Software", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.fileForKey(c.key), c.file) << c.key.toStdString();
}

TEST(Registry, TypedValuesSurviveReopening) {
    QTemporaryDir dir;
    {
        Registry r(dir.path());
        ASSERT_TRUE(r.openKey(kKey));
        EXPECT_TRUE(r.writeInteger("0", 2));
        EXPECT_TRUE(r.writeInteger("7", quint32(-40)));
        EXPECT_TRUE(r.writeString("12", "/home/u/Documents/Dornalt System"));
        EXPECT_TRUE(r.writeString("30", "dword:00000001")); // a text that looks like an integer
        EXPECT_TRUE(r.writeString("31", ""));
    }
    Registry r(dir.path());
    ASSERT_TRUE(r.openKey(kKey));
    EXPECT_EQ(r.readInteger("0"), 2u);
    EXPECT_EQ(int(*r.readInteger("7")), -40);
    EXPECT_EQ(r.readString("12"), "/home/u/Documents/Dornalt System");
    EXPECT_EQ(r.readString("30"), "dword:00000001");
    EXPECT_EQ(r.readString("31"), "");
    // Reads of the other type fail rather than guess.
    EXPECT_FALSE(r.readString("0").has_value());
    EXPECT_FALSE(r.readInteger("12").has_value());
    EXPECT_FALSE(r.readInteger("30").has_value());
    EXPECT_EQ(r.valueType("99"), Registry::ValueType::Missing);
}

TEST(Registry, DeleteValueAndWholeKey) {
    QTemporaryDir dir;
    Registry r(dir.path());
    ASSERT_TRUE(r.openKey(kKey));
    r.writeInteger("1", 1);
    r.writeInteger("2", 0);
    ASSERT_TRUE(r.flush());
    EXPECT_TRUE(r.deleteValue("1"));
    EXPECT_FALSE(r.deleteValue("1"));
    EXPECT_FALSE(r.valueExists("1"));
    EXPECT_TRUE(r.valueExists("2"));
    const QString file = r.fileForKey(kKey);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(r.deleteKey(kKey));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(r.isOpen());
    ASSERT_TRUE(r.openKey(kKey));
    EXPECT_TRUE(r.valueNames().isEmpty());
}

namespace {

QByteArray fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void putFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(text), text.size());
}

// Texts and names that need every kind of escaping QSettings knows.
const QString kHardTexts[] = {
    "",
    "plain",
    " leading space",
    "trailing space ",
    "a,b",
    "a;b",
    "a=b",
    "say \"hi\"",
    "C:\\Users\\x",
    "two\nlines\r\n",
    "tab\there",
    QString("nul") + QChar(0) + "1f",
    QString(QChar(1)) + "a",
    "zażółć gęślą jaźń",
    "ไทย Русский Türkçe",
    QString::fromUtf8("emoji \xF0\x9F\x98\x80"),
    "@at",
    "@@two",
    "@ByteArray(x)",
    "%41 percent",
    QString(QChar(0x7F)),
};
const QString kHardNames[] = {"0", "H_KEY_6", "name with space", "ł", "a.b-c", "100%", "x=y"};

} // namespace

// QSettings is the reader of the other tools and of earlier versions of the
// file: what one writes, the other reads unchanged.
TEST(Registry, ValuesReadAndWrittenAsQSettingsDoes) {
    QTemporaryDir dir;
    int n = 0;
    for (const QString& name : kHardNames) {
        for (const QString& text : kHardTexts) {
            const QString label = name + " / " + text;
            // A file of its own each time: QSettings keeps every file it read in a
            // process-wide cache and rereads it only when its size or time changed.
            // The file before had the same size and, within the clock's few
            // milliseconds, the same time: QSettings wrote its stale copy back.
            Registry r(dir.filePath(QString::number(n++)));
            ASSERT_TRUE(r.openKey(kKey));
            const QString file = r.fileForKey(kKey);
            ASSERT_TRUE(r.writeString(name, text));
            ASSERT_TRUE(r.flush()) << r.errorString().toStdString();
            {
                QSettings q(file, QSettings::IniFormat);
                EXPECT_EQ(q.value(name).toString(), text) << label.toStdString();
                q.setValue(name + "q", text);
            }
            r.closeKey();
            ASSERT_TRUE(r.openKey(kKey));
            EXPECT_EQ(r.readString(name + "q"), text) << label.toStdString();
            EXPECT_EQ(r.readString(name), text) << label.toStdString();
            r.closeKey();
            QFile::remove(file);
        }
    }
}

// Lines that are not the program's values stay as they were, byte for byte:
// comments, other sections, other tools' names, damaged lines. A changed value
// replaces its line (the last of duplicates; the others go), a new one joins
// the top-level section, a removed one loses its line.
TEST(Registry, OnlyTheChangedLinesAreRewritten) {
    QTemporaryDir dir;
    Registry r(dir.path());
    const QString file = r.fileForKey(kKey);
    struct Case {
        const char* opis;
        QByteArray before, after;
    };
    const Case cases[] = {
        {"top-level values, other section after",
         "; kept\n[General]\n0=dword:00000001\njunk=\"a, b\" ; note\n1=dword:00000001\n\n[Other]\n0=other\n",
         "; kept\n[General]\n0=dword:00000002\njunk=\"a, b\" ; note\nnew=x\n\n[Other]\n0=other\n"},
        {"duplicates and Windows line ends", "[general]\r\n0=dword:00000000\r\n0=dword:00000001\r\n1=y\r\n",
         "[general]\r\n0=dword:00000002\r\nnew=x\n"},
        {"values before any section", "0=a\n1=b\n[Other]\nz=1\n", "0=dword:00000002\nnew=x\n[Other]\nz=1\n"},
        {"no top-level section", "[Other]\nz=1", "[General]\nnew=x\n0=dword:00000002\n\n[Other]\nz=1"},
        {"last line without terminator", "[General]\n1=b", "[General]\nnew=x\n0=dword:00000002\n"},
        {"empty file", "", "[General]\nnew=x\n0=dword:00000002\n"},
        {"quoted value over lines and a group name", "[General]\n0=\"a\nb\"\ng\\k=1\n1=x\n",
         "[General]\n0=dword:00000002\ng\\k=1\nnew=x\n"},
    };
    for (const Case& c : cases) {
        putFile(file, c.before);
        ASSERT_TRUE(r.openKey(kKey));
        r.writeString("new", "x");
        r.writeInteger("0", 2);
        r.deleteValue("1");
        ASSERT_TRUE(r.flush());
        EXPECT_EQ(fileText(file), c.after) << c.opis;
        EXPECT_EQ(r.readInteger("0"), 2u) << c.opis;
        r.closeKey();
    }
}

// A burst of changes is one write of the file, done by flush(), by closing, or
// by the event loop shortly after; an unchanged value is no change.
TEST(Registry, BurstOfChangesIsWrittenOnce) {
    QTemporaryDir dir;
    Registry r(dir.path());
    ASSERT_TRUE(r.openKey(kKey));
    const QString file = r.fileForKey(kKey);
    for (int i = 0; i < 46; ++i)
        r.writeInteger(QString::number(i), quint32(i));
    EXPECT_EQ(r.fileWrites(), 0);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(r.hasPendingChanges());
    ASSERT_TRUE(CzekajAz([&] { return !r.hasPendingChanges(); }));
    EXPECT_EQ(r.fileWrites(), 1);
    {
        Registry other(dir.path());
        ASSERT_TRUE(other.openKey(kKey));
        EXPECT_EQ(other.valueNames().size(), 46);
        EXPECT_EQ(other.readInteger("45"), 45u);
    }
    r.writeInteger("45", 45);
    EXPECT_FALSE(r.hasPendingChanges());
    r.writeString("a", "1");
    r.writeString("b", "2");
    EXPECT_TRUE(r.flush());
    EXPECT_TRUE(r.flush());
    EXPECT_EQ(r.fileWrites(), 2);
    r.writeString("c", "3");
    EXPECT_TRUE(r.closeKey());
    Registry again(dir.path());
    ASSERT_TRUE(again.openKey(kKey));
    EXPECT_EQ(again.readString("c"), "3");
}

// A writer that fails part-way (a full disk) leaves the old file whole: the
// failure is reported, the changes stay pending, no temporary file is left, and
// the next write that works writes them.
TEST(Registry, FailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    Registry r(dir.path());
    ASSERT_TRUE(r.openKey(kKey));
    const QString file = r.fileForKey(kKey);
    r.writeString("0", QString(5000, u'x'));
    ASSERT_TRUE(r.flush());
    const QByteArray old = fileText(file);
    int calls = 0;
    r.setWriteFunction([&](int fd, const char* data, qint64 size) -> qint64 {
        if (++calls > 1) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size_t(std::min<qint64>(size, 100)));
    });
    r.writeString("0", QString(9000, u'y'));
    EXPECT_FALSE(r.flush());
    EXPECT_FALSE(r.errorString().isEmpty());
    EXPECT_TRUE(r.hasPendingChanges());
    EXPECT_EQ(fileText(file), old);
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(r.closeKey());
    EXPECT_EQ(fileText(file), old);

    r.setWriteFunction({});
    ASSERT_TRUE(r.openKey(kKey));
    r.writeString("0", QString(9000, u'y'));
    EXPECT_TRUE(r.flush());
    EXPECT_EQ(r.readString("0"), QString(9000, u'y'));
    Registry other(dir.path());
    ASSERT_TRUE(other.openKey(kKey));
    EXPECT_EQ(other.readString("0"), QString(9000, u'y'));
}

// Another program that changed the file since it was read keeps its change:
// the pending values go onto what the file holds now.
TEST(Registry, ChangesOfOtherProgramsSurvive) {
    QTemporaryDir dir;
    Registry r(dir.path());
    ASSERT_TRUE(r.openKey(kKey));
    const QString file = r.fileForKey(kKey);
    r.writeString("0", "mine");
    ASSERT_TRUE(r.flush());
    {
        QSettings q(file, QSettings::IniFormat);
        q.setValue("theirs", "x");
        q.beginGroup("Section");
        q.setValue("k", "v");
    }
    r.writeString("1", "mine too");
    ASSERT_TRUE(r.flush());
    QSettings q(file, QSettings::IniFormat);
    EXPECT_EQ(q.value("theirs").toString(), "x");
    EXPECT_EQ(q.value("Section/k").toString(), "v");
    EXPECT_EQ(q.value("0").toString(), "mine");
    EXPECT_EQ(q.value("1").toString(), "mine too");
}

// A file the program cannot read is never overwritten with the little it knows:
// the values it is given are kept in memory only.
TEST(Registry, UnreadableFileIsNotOpened) {
    QTemporaryDir dir;
    Registry r(dir.path());
    const QString file = r.fileForKey(kKey);
    ASSERT_TRUE(QDir().mkpath(file)); // a folder where the file should be
    EXPECT_FALSE(r.openKey(kKey));
    EXPECT_FALSE(r.errorString().isEmpty());
    EXPECT_TRUE(r.writeString("0", "x"));
    EXPECT_EQ(r.readString("0"), "x");
    EXPECT_FALSE(r.flush());
    EXPECT_FALSE(r.closeKey());
    EXPECT_TRUE(QFileInfo(file).isDir());
}

// Many names of other tools: the program's own are found among them, and all
// of them are still in the file after the program wrote its own.
TEST(Registry, JunkNamesAreKept) {
    QTemporaryDir dir;
    Registry r(dir.path());
    const QString file = r.fileForKey(kKey);
    QByteArray text = "[General]\n";
    for (int i = 0; i < 20000; ++i)
        text += "junk" + QByteArray::number(i) + "=\"v, " + QByteArray::number(i) + "\"\n";
    text += "4=dword:00000000\n";
    putFile(file, text);
    ASSERT_TRUE(r.openKey(kKey));
    EXPECT_EQ(r.readInteger("4"), 0u);
    EXPECT_EQ(r.readString("junk77"), "v, 77");
    r.writeInteger("4", 1);
    r.writeInteger("0", 2);
    ASSERT_TRUE(r.closeKey());
    QSettings q(file, QSettings::IniFormat);
    EXPECT_EQ(q.allKeys().size(), 20002);
    EXPECT_EQ(q.value("junk19999").toString(), "v, 19999");
    EXPECT_EQ(q.value("4").toString(), "dword:00000001");
}

TEST(AtomicFile, LinkFollowedAndPermissionsKept) {
    QTemporaryDir dir;
    const QString real = dir.filePath("real.ini");
    const QString link = dir.filePath("link.ini");
    putFile(real, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, link));
    QString error;
    ASSERT_TRUE(platform::writeFileAtomically(link, "new", &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileText(real), "new");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A folder that cannot take the temporary file: reported, nothing changed.
    EXPECT_FALSE(platform::writeFileAtomically(dir.filePath("none/x.ini"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

// Only a regular file of a sane size is read as the options. Anything else in
// its place (a FIFO that would block the read, a link to an endless device, a
// file far too large) opens the key in memory only, at once: the values start
// from none, changes are kept for the run, and the thing in the file's place
// is neither read to its end nor written nor removed.
struct NotAnOptionsFile {
    const char* name;
    void (*make)(const QString& path);
};

void PrintTo(const NotAnOptionsFile& f, std::ostream* os) {
    *os << f.name;
}

class UnusableOptionsFiles : public ::testing::TestWithParam<NotAnOptionsFile> {};

TEST_P(UnusableOptionsFiles, KeptAsTheyAre) {
    QTemporaryDir dir;
    Registry r(dir.path());
    const QString file = r.fileForKey(kKey);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    GetParam().make(file);
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &before), 0);
    int failures = 0;

    EXPECT_FALSE(r.openKey(kKey));
    r.setFailureHandler([&](const QString&) { ++failures; });
    EXPECT_TRUE(r.errorString().startsWith(file)) << r.errorString().toStdString();
    EXPECT_FALSE(r.valueExists("0"));
    EXPECT_TRUE(r.writeInteger("0", 3));
    EXPECT_EQ(r.readInteger("0"), 3u);
    // A second registry of the process sees the same values, and the same refusal.
    Registry other(dir.path());
    EXPECT_FALSE(other.openKey(kKey));
    EXPECT_EQ(other.readInteger("0"), 3u);
    EXPECT_FALSE(r.flush());
    EXPECT_TRUE(r.deleteKey(kKey));
    EXPECT_FALSE(r.openKey(kKey));
    EXPECT_TRUE(r.writeInteger("1", 1));
    EXPECT_FALSE(r.closeKey());
    EXPECT_EQ(failures, 0); // said once, at the open; nothing was tried since

    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QFileInfo(file).fileName()});
}

INSTANTIATE_TEST_SUITE_P(
    InPlaceOfTheFile, UnusableOptionsFiles,
    ::testing::Values(NotAnOptionsFile{"Fifo",
                                       [](const QString& path) {
                                           ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
                                       }},
                      NotAnOptionsFile{
                          "LinkToDevZero",
                          [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
                      NotAnOptionsFile{"FarTooLarge",
                                       [](const QString& path) {
                                           QFile f(path);
                                           ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                           ASSERT_TRUE(f.write("0=dword:00000001\n") > 0);
                                           ASSERT_TRUE(f.resize(64 * 1024 * 1024)); // sparse: no disk used
                                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// An options file the user made read-only is read but never replaced, root or
// not: each write fails, the failure reaches the handler (from the burst's own
// timer too), the changes stay pending, and once the file may be written again
// they are.
TEST(Registry, ReadOnlyFileIsNeverReplaced) {
    QTemporaryDir dir;
    const QString file = Registry(dir.path()).fileForKey(kKey);
    {
        Registry r(dir.path());
        ASSERT_TRUE(r.openKey(kKey));
        r.writeInteger("0", 2);
        ASSERT_TRUE(r.closeKey());
    }
    const QByteArray text = fileText(file);
    const QByteArray encoded = QFile::encodeName(file);
    ASSERT_EQ(::chmod(encoded.constData(), 0444), 0);

    Registry r(dir.path());
    ASSERT_TRUE(r.openKey(kKey));
    EXPECT_EQ(r.readInteger("0"), 2u);
    QStringList failures;
    r.setFailureHandler([&](const QString& why) { failures << why; });
    r.writeInteger("0", 3);
    ASSERT_TRUE(CzekajAz([&] { return !failures.isEmpty(); })) << "the timer's write was not told";
    EXPECT_TRUE(failures.first().startsWith(file)) << failures.first().toStdString();
    EXPECT_TRUE(failures.first().contains("read-only")) << failures.first().toStdString();
    EXPECT_FALSE(r.flush());
    EXPECT_EQ(failures.size(), 2);
    EXPECT_TRUE(r.hasPendingChanges());
    EXPECT_EQ(r.readInteger("0"), 3u);
    EXPECT_EQ(fileText(file), text);
    struct stat st {};
    ASSERT_EQ(::stat(encoded.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    ASSERT_EQ(::chmod(encoded.constData(), 0644), 0);
    EXPECT_TRUE(r.flush());
    EXPECT_FALSE(r.hasPendingChanges());
    Registry other(dir.path());
    ASSERT_TRUE(other.openKey(kKey));
    EXPECT_EQ(other.readInteger("0"), 3u);
    // The handler goes with the key that set it: the last write is told to nobody.
    r.writeInteger("0", 4);
    ASSERT_EQ(::chmod(encoded.constData(), 0444), 0);
    EXPECT_FALSE(r.closeKey());
    EXPECT_EQ(failures.size(), 2);
}

// An options folder that cannot be made: a regular file where the user's
// configuration folder should be, or a parent folder the user may not write
// (a ~/.config left to root). The key opens with no values, keeps the changes
// for the run and says why; every write fails like one to a read-only file and
// is told to the handler; once the folder can be made, the next write makes it.
struct UnmakeableFolder {
    const char* name;
    bool needsPermissions; // root writes any folder
    // Spoils the configuration root; returns what mends it.
    std::function<void()> (*spoil)(const QString& root);
};

void PrintTo(const UnmakeableFolder& f, std::ostream* os) {
    *os << f.name;
}

class OptionsFolderCannotBeMade : public ::testing::TestWithParam<UnmakeableFolder> {};

TEST_P(OptionsFolderCannotBeMade, SaidAndRetried) {
    if (GetParam().needsPermissions && ::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    QTemporaryDir dir;
    const QString root = dir.filePath("config");
    const std::function<void()> mend = GetParam().spoil(root);
    Registry r(root);
    const QString file = r.fileForKey(kKey);

    EXPECT_TRUE(r.openKey(kKey));
    EXPECT_TRUE(r.errorString().startsWith(file)) << r.errorString().toStdString();
    EXPECT_GT(r.errorString().size(), file.size() + 2) << "no reason given";
    QStringList failures;
    r.setFailureHandler([&](const QString& why) { failures << why; });
    EXPECT_FALSE(r.valueExists("0"));
    EXPECT_TRUE(r.writeInteger("0", 3));
    EXPECT_EQ(r.readInteger("0"), 3u);
    ASSERT_TRUE(CzekajAz([&] { return !failures.isEmpty(); })) << "the timer's write was not told";
    EXPECT_TRUE(failures.first().startsWith(file)) << failures.first().toStdString();
    EXPECT_FALSE(r.flush());
    EXPECT_EQ(failures.size(), 2);
    EXPECT_TRUE(r.hasPendingChanges());
    Registry other(root);
    EXPECT_TRUE(other.openKey(kKey));
    EXPECT_EQ(other.readInteger("0"), 3u);
    EXPECT_FALSE(QFileInfo::exists(file));

    mend();
    EXPECT_TRUE(r.flush()) << r.errorString().toStdString();
    EXPECT_FALSE(r.hasPendingChanges());
    EXPECT_TRUE(fileText(file).contains("0=dword:00000003")) << fileText(file).toStdString();
    EXPECT_TRUE(r.closeKey());
}

INSTANTIATE_TEST_SUITE_P(Causes, OptionsFolderCannotBeMade,
                         ::testing::Values(UnmakeableFolder{"RegularFileAsConfigFolder", false,
                                                            [](const QString& root) -> std::function<void()> {
                                                                putFile(root, "not a folder");
                                                                return [root] { QFile::remove(root); };
                                                            }},
                                           UnmakeableFolder{"ParentNotWritable", true,
                                                            [](const QString& root) -> std::function<void()> {
                                                                EXPECT_TRUE(QDir().mkpath(root));
                                                                const QByteArray name =
                                                                    QFile::encodeName(root);
                                                                EXPECT_EQ(::chmod(name.constData(), 0555), 0);
                                                                return [name] {
                                                                    ::chmod(name.constData(), 0755);
                                                                };
                                                            }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A flush with no key open wrote nothing, and does not say it did.
TEST(Registry, FlushWithoutKeyIsNoSuccess) {
    QTemporaryDir dir;
    Registry r(dir.path());
    EXPECT_FALSE(r.flush());
    EXPECT_FALSE(r.errorString().isEmpty());
    EXPECT_FALSE(r.openKey("Software"));
    EXPECT_FALSE(r.flush());
    ASSERT_TRUE(r.openKey(kKey));
    EXPECT_TRUE(r.flush()); // open, nothing pending
    r.writeInteger("0", 1);
    EXPECT_TRUE(r.closeKey());
    EXPECT_FALSE(r.flush());
}
