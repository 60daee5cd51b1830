#include "ZipArchive.h"
#include "ZipOlbrzymiWpis.h"
#include "ZipSilneSzyfrowanie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

using platform::ZipArchive;

namespace {
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
bool aesAvailable() {
    return zip_encryption_method_supported(ZIP_EM_AES_256, 1) != 0;
}
} // namespace

TEST(ZipArchive, WritesAndReadsBackFromFileAndMemory) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zip");
    QByteArray big(100000, 'x');
    {
        auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip);
        ASSERT_TRUE(zip->write("set", "settings bytes"));
        ASSERT_TRUE(zip->write("big", big));
        ASSERT_TRUE(zip->write("empty", {}));
        ASSERT_TRUE(zip->commit());
    }
    auto fromFile = ZipArchive::openFile(path, ZipArchive::Mode::Read);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->entryNames(), QStringList({"set", "big", "empty"}));
    EXPECT_EQ(fromFile->read("set"), QByteArray("settings bytes"));
    EXPECT_EQ(fromFile->read("big"), big);
    EXPECT_EQ(fromFile->read("empty"), QByteArray());
    EXPECT_FALSE(fromFile->read("missing").has_value());
    EXPECT_FALSE(fromFile->read(7).has_value());
    EXPECT_FALSE(fromFile->read(-1).has_value());

    auto fromMemory = ZipArchive::openMemory(readFile(path));
    ASSERT_TRUE(fromMemory);
    EXPECT_EQ(fromMemory->read("big"), big);
}

TEST(ZipArchive, EncryptedEntryNeedsItsPassword) {
    if (!aesAvailable()) GTEST_SKIP() << "libzip built without AES";
    QTemporaryDir dir;
    const QString path = dir.filePath("e.zip");
    {
        auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip);
        ASSERT_TRUE(zip->write("set", "secret", "pass"));
        ASSERT_TRUE(zip->commit());
    }
    EXPECT_FALSE(readFile(path).contains("secret"));
    auto zip = ZipArchive::openMemory(readFile(path));
    ASSERT_TRUE(zip);
    EXPECT_TRUE(zip->isEncrypted(0));
    EXPECT_EQ(zip->read("set", "pass"), QByteArray("secret"));
    EXPECT_FALSE(zip->read("set", "wrong").has_value());
    EXPECT_FALSE(zip->read("set").has_value());
}

// An entry flagged for strong encryption is refused before it is opened,
// whatever the password: opening it leaked inside libzip.
TEST(ZipArchive, StrongEncryptionIsRefusedBeforeOpening) {
    auto zip = ZipArchive::openMemory(ZipZSilnymSzyfrowaniem("set"));
    ASSERT_TRUE(zip) << "the hand-made archive must open";
    ASSERT_EQ(zip->entryNames(), QStringList{"set"});
    EXPECT_TRUE(zip->isEncrypted(0));
    for (const QByteArray& haslo : {QByteArray(), QByteArray("pass")}) {
        EXPECT_FALSE(zip->read("set", haslo).has_value());
        EXPECT_EQ(zip->errorString(), "unsupported encryption");
    }
}

TEST(ZipArchive, RejectsGarbageTruncationAndOversizedEntries) {
    EXPECT_FALSE(ZipArchive::openMemory("not a zip at all"));
    EXPECT_FALSE(ZipArchive::openMemory({}));

    QTemporaryDir dir;
    const QString path = dir.filePath("t.zip");
    {
        auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip->write("data", QByteArray(5000, 'a')));
        ASSERT_TRUE(zip->commit());
    }
    const QByteArray whole = readFile(path);
    EXPECT_FALSE(ZipArchive::openMemory(whole.left(whole.size() / 2)));

    auto zip = ZipArchive::openMemory(whole);
    ASSERT_TRUE(zip);
    zip->setEntryLimit(4999);
    EXPECT_FALSE(zip->read("data").has_value());
    zip->setEntryLimit(5000);
    EXPECT_TRUE(zip->read("data").has_value());
}

TEST(ZipArchive, FailedSaveKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.zip");
    {
        auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip->write("set", "old"));
        ASSERT_TRUE(zip->commit());
    }
    const QByteArray before = readFile(path);
    {
        auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip);
        ASSERT_TRUE(zip->write("set", "new"));
        // The folder becomes read-only, so the temporary file cannot be made.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        const bool saved = zip->commit();
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (saved) GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_EQ(readFile(path), before);
    // Discarding an opened archive never touches the file either.
    {
        auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Truncate);
        zip->write("set", "other");
        zip->discard();
    }
    EXPECT_EQ(readFile(path), before);
}

// An entry that claims 4 GiB is refused for what it is: a present file is never
// reported as missing (libzip answers "No such file" when the ZIP64 record that a
// 0xFFFFFFFF size announces is absent).
TEST(ZipArchive, EntryClaimingFourGiBIsDamagedOrTooLargeNeverMissing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.zip");
    const QByteArray bez64 = ZipZOlbrzymimWpisem("set", RodzajOlbrzyma::Bez64);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bez64);
    }
    QString error;
    EXPECT_FALSE(ZipArchive::openFile(path, ZipArchive::Mode::Read, &error));
    EXPECT_EQ(error.toStdString(), "damaged archive, or an entry of 4 GiB or more");
    error.clear();
    EXPECT_FALSE(ZipArchive::openMemory(bez64, &error));
    EXPECT_EQ(error.toStdString(), "damaged archive, or an entry of 4 GiB or more");

    // A well-formed ZIP64 record opens; its entry is refused by size, before anything is read.
    auto zip = ZipArchive::openMemory(ZipZOlbrzymimWpisem("set", RodzajOlbrzyma::Zip64), &error);
    ASSERT_TRUE(zip) << error.toStdString();
    EXPECT_EQ(zip->entrySize(0), qint64(1) << 32);
    EXPECT_FALSE(zip->read("set").has_value());
    EXPECT_EQ(zip->errorString().toStdString(), "entry too large");

    // A file that is truly not there still says so.
    error.clear();
    EXPECT_FALSE(ZipArchive::openFile(dir.filePath("absent.zip"), ZipArchive::Mode::Read, &error));
    EXPECT_EQ(error.toStdString(), "No such file");
}

TEST(ZipArchive, EntrySizeComesFromTheDirectory) {
    QTemporaryDir dir;
    const QString path = dir.filePath("s.zip");
    {
        auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip);
        ASSERT_TRUE(zip->write("a", QByteArray(5000, 'a'), "pw"));
        ASSERT_TRUE(zip->write("e", {}));
        ASSERT_TRUE(zip->commit());
    }
    auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Read);
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->entrySize(zip->indexOf("a")), 5000);
    EXPECT_EQ(zip->entrySize(zip->indexOf("e")), 0);
    EXPECT_FALSE(zip->entrySize(-1).has_value());
    EXPECT_FALSE(zip->entrySize(2).has_value());
}

namespace {
// libzip's own reading of an entry, the reference for ours.
QByteArray readWithLibzip(const QString& path, const char* name, const char* password) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!za) return "<no archive>";
    zip_stat_t st;
    zip_stat(za, name, 0, &st);
    QByteArray out(qsizetype(st.size), '\0');
    zip_file_t* f = zip_fopen_encrypted(za, name, 0, password);
    const bool ok = f && zip_fread(f, out.data(), st.size) == zip_int64_t(st.size);
    if (f) zip_fclose(f);
    zip_close(za);
    return ok ? out : QByteArray("<unreadable>");
}
} // namespace

// Encrypted entries of every AES strength and of sizes around the cipher's and
// the reader's pieces read back exactly as libzip reads them; one changed byte of
// the encrypted data is caught by the authentication code.
TEST(ZipArchive, EncryptedEntriesReadAsLibzipReadsThem) {
    if (!aesAvailable()) GTEST_SKIP() << "libzip built without AES";
    QTemporaryDir dir;
    QByteArray noise(3 * 256 * 1024 + 7, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) ^ (i >> 5) ^ (i * i));
    const QByteArray contents[] = {
        QByteArray(),        QByteArray("x"), QByteArray(19, 'a'),
        QByteArray(20, 'b'), noise,           QByteArray(5 * 1024 * 1024, 'c') + noise.left(999)};
    const zip_uint16_t methods[] = {ZIP_EM_AES_128, ZIP_EM_AES_192, ZIP_EM_AES_256};
    for (const zip_uint16_t method : methods) {
        const QString path = dir.filePath(QStringLiteral("aes%1.zip").arg(method));
        {
            int code = 0;
            zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
            ASSERT_TRUE(za);
            for (size_t i = 0; i < std::size(contents); ++i) {
                zip_source_t* src =
                    zip_source_buffer(za, contents[i].constData(), zip_uint64_t(contents[i].size()), 0);
                const zip_int64_t idx =
                    zip_file_add(za, QByteArray::number(qulonglong(i)).constData(), src, 0);
                ASSERT_GE(idx, 0);
                ASSERT_EQ(zip_file_set_encryption(za, zip_uint64_t(idx), method, "pw"), 0);
            }
            ASSERT_EQ(zip_close(za), 0);
        }
        auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Read);
        ASSERT_TRUE(zip);
        for (size_t i = 0; i < std::size(contents); ++i) {
            const QByteArray name = QByteArray::number(qulonglong(i));
            const auto got = zip->read(QString::fromLatin1(name), "pw");
            ASSERT_TRUE(got.has_value()) << method << " " << i << " " << zip->errorString().toStdString();
            EXPECT_EQ(*got, contents[i]) << method << " " << i;
            EXPECT_EQ(*got, readWithLibzip(path, name.constData(), "pw")) << method << " " << i;
            EXPECT_FALSE(zip->read(QString::fromLatin1(name), "wrong").has_value());
        }
    }
    // The noise entry's bytes are stored nearly as they are: one changed in the
    // middle of the file lies inside its encrypted data.
    const QString path = dir.filePath(QStringLiteral("aes%1.zip").arg(ZIP_EM_AES_256));
    QByteArray bytes = readFile(path);
    const qsizetype middle = bytes.size() / 2;
    bytes[middle] = char(bytes[middle] ^ 0x40);
    auto damaged = ZipArchive::openMemory(bytes);
    ASSERT_TRUE(damaged);
    bool caught = false;
    for (size_t i = 0; i < std::size(contents); ++i)
        if (!damaged->read(QString::number(i), "pw")) caught = damaged->errorString() == "damaged entry";
    EXPECT_TRUE(caught);
}

// A save whose last step fails (the target's place is taken by a folder) is
// reported, leaves what was there and no temporary file; one that works gives
// the file the permissions of any new file.
TEST(ZipArchive, SaveGoesThroughATemporaryFile) {
    QTemporaryDir dir;
    const QString blocked = dir.filePath("blocked.zip");
    ASSERT_TRUE(QDir().mkpath(blocked + "/inside"));
    {
        auto zip = ZipArchive::openFile(blocked, ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip);
        ASSERT_TRUE(zip->write("set", "new"));
        EXPECT_FALSE(zip->commit());
        EXPECT_FALSE(zip->errorString().isEmpty());
    }
    EXPECT_TRUE(QFileInfo(blocked + "/inside").isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

    const QString path = dir.filePath("fresh.zip");
    {
        auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip);
        QByteArray bytes("shared, not copied");
        ASSERT_TRUE(zip->write("set", bytes));
        bytes.fill('z'); // the caller's own copy changes; the archive keeps what it was given
        ASSERT_TRUE(zip->commit());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fresh.zip"});
    EXPECT_EQ(ZipArchive::openFile(path, ZipArchive::Mode::Read)->read("set"),
              QByteArray("shared, not copied"));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
    // Discarded, a new archive leaves nothing behind.
    {
        auto zip = ZipArchive::openFile(dir.filePath("never.zip"), ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip);
        zip->write("set", "x");
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("never.zip")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fresh.zip"});
}

// Entries above a megabyte are deflated in pieces on several threads. Joined,
// the pieces are one deflate stream: libzip reads it back exactly (checking the
// CRC of a plain entry, the authentication code of an encrypted one), whatever
// the size against the pieces, the level and the kind of bytes.
TEST(ZipArchive, LargeEntriesDeflatedInPiecesReadBackExactly) {
    QTemporaryDir dir;
    constexpr qsizetype piece = 1024 * 1024;
    QByteArray halfRandom(3 * piece + 12345, '\0');
    quint32 x = 5;
    for (qsizetype i = 0; i < halfRandom.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        halfRandom[i] = i % 2 ? char(x >> 24) : char(i / 4096);
    }
    QByteArray repeating;
    for (int i = 0; repeating.size() < 2 * piece + 5; ++i)
        repeating += "frame " + QByteArray::number(i % 700) + " of a recording\n";
    const QByteArray contents[] = {halfRandom.left(piece + 1), halfRandom.left(3 * piece), halfRandom,
                                   repeating};
    std::vector<QByteArray> passwords{QByteArray()};
    if (aesAvailable()) passwords.push_back("pw");
    for (const QByteArray& password : passwords)
        for (const int level : {0, 1, 9}) {
            const QString path = dir.filePath(QStringLiteral("p%1%2.zip").arg(level).arg(password.size()));
            {
                auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Truncate);
                ASSERT_TRUE(zip);
                for (size_t i = 0; i < std::size(contents); ++i)
                    ASSERT_TRUE(zip->write(QString::number(i), contents[i], password, level));
                ASSERT_TRUE(zip->commit());
            }
            auto zip = ZipArchive::openFile(path, ZipArchive::Mode::Read);
            ASSERT_TRUE(zip);
            for (size_t i = 0; i < std::size(contents); ++i) {
                const QByteArray name = QByteArray::number(qulonglong(i));
                const auto got = zip->read(QString::fromLatin1(name), password);
                ASSERT_TRUE(got.has_value()) << level << " " << i << " " << zip->errorString().toStdString();
                EXPECT_EQ(*got, contents[i]) << level << " " << i;
                EXPECT_EQ(readWithLibzip(path, name.constData(), password.isEmpty() ? nullptr : "pw"),
                          contents[i])
                    << level << " " << i;
                EXPECT_EQ(zip->isEncrypted(int(i)), !password.isEmpty());
            }
            // Deflated, and smaller than the bytes it holds.
            int code = 0;
            zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
            ASSERT_TRUE(za);
            for (size_t i = 0; i < std::size(contents); ++i) {
                zip_stat_t st;
                ASSERT_EQ(zip_stat_index(za, i, 0, &st), 0);
                EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
                EXPECT_EQ(st.size, zip_uint64_t(contents[i].size()));
                EXPECT_LT(st.comp_size, st.size);
            }
            zip_close(za);
        }
    // Dropped while its pieces are being deflated: nothing is written, nothing
    // waits for ever, no thread is left.
    {
        auto zip = ZipArchive::openFile(dir.filePath("dropped.zip"), ZipArchive::Mode::Truncate);
        ASSERT_TRUE(zip);
        ASSERT_TRUE(zip->write("gone", halfRandom, passwords.back(), 1));
        ASSERT_TRUE(zip->remove("gone"));
        ASSERT_TRUE(zip->write("never", halfRandom, passwords.back(), 1));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("dropped.zip")));
}
