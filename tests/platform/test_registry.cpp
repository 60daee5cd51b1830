#include "Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
