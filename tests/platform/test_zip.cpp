#include "ZipArchive.h"
#include "ZipSilneSzyfrowanie.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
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
