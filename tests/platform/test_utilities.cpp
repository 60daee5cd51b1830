/*
 * Checks two small platform helpers: a machine id taken as the first line of a file, empty when
 * the file is missing, and version values, where FileVersion equals the build version and an
 * unknown name gives empty text.
 */
#include "MachineId.h"
#include "VersionInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MachineId, ReadsTheFirstLineOfTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("machine-id");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0123456789abcdef0123456789abcdef\n");
    f.close();
    EXPECT_EQ(platform::machineIdFromFile(path), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(platform::machineIdFromFile(dir.filePath("none")), "");
}

TEST(VersionInfo, FileVersionIsTheBuildVersion) {
    EXPECT_FALSE(platform::programVersion().isEmpty());
    EXPECT_EQ(platform::versionValue("FileVersion"), platform::programVersion());
    EXPECT_EQ(platform::versionValue("NoSuchValue"), "");
}
