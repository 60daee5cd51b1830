#include "SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The program's read-only folders: beside the executable first, then the share
// folder of an installed program; with neither, the one beside the executable.
TEST(SpecialFolders, ProgramFolderBesideExecutableOrInstalled) {
    struct Case {
        bool beside, installed;
        const char* expected;
    };
    const Case cases[] = {
        {true, true, "bin/Firmware"},
        {true, false, "bin/Firmware"},
        {false, true, "share/dornalt-system/Firmware"},
        {false, false, "bin/Firmware"},
    };
    for (const Case& c : cases) {
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        const QDir root(prefix.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
        if (c.beside) {
            ASSERT_TRUE(root.mkpath(QStringLiteral("bin/Firmware")));
        }
        if (c.installed) {
            ASSERT_TRUE(root.mkpath(QStringLiteral("share/dornalt-system/Firmware")));
        }
        EXPECT_EQ(platform::programFolder(QStringLiteral("Firmware"), root.filePath(QStringLiteral("bin"))),
                  root.filePath(QLatin1String(c.expected)))
            << c.beside << c.installed;
    }
}

// A file of that name is no folder: it is passed over.
TEST(SpecialFolders, ProgramFolderIgnoresPlainFiles) {
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("share/dornalt-system/Docs")));
    QFile file(root.filePath(QStringLiteral("bin/Docs")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(platform::programFolder(QStringLiteral("Docs"), root.filePath(QStringLiteral("bin"))),
              root.filePath(QStringLiteral("share/dornalt-system/Docs")));
}
