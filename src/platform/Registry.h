#pragma once
// Registry-style storage of named values under a key path, kept as one INI
// file per key. "Software\Maker\Product" maps to
// <user config folder>/Maker/Product.ini; the value names are kept unchanged.
//
// Integers are stored as "dword:XXXXXXXX" (the regedit export form) so that a
// value keeps its type across runs; a text that happens to start with one of
// the type prefixes is written with the "sz:" prefix.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSettings;

namespace platform {

class Registry {
public:
    enum class ValueType { Missing, String, Integer };

    // configRoot empty: the user's configuration folder (XDG_CONFIG_HOME).
    explicit Registry(QString configRoot = {});
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The INI file that stands for a key path; empty when the path names nothing.
    QString fileForKey(const QString& keyPath) const;

    // Opens the key, creating its folder when absent. False when the path is empty
    // or the file cannot be used.
    bool openKey(const QString& keyPath);
    void closeKey();
    bool isOpen() const { return settings_ != nullptr; }
    QString keyPath() const { return keyPath_; }

    ValueType valueType(const QString& name) const;
    bool valueExists(const QString& name) const { return valueType(name) != ValueType::Missing; }
    std::optional<QString> readString(const QString& name) const;
    std::optional<quint32> readInteger(const QString& name) const;
    QStringList valueNames() const;

    // Writes go to disk at once.
    bool writeString(const QString& name, const QString& value);
    bool writeInteger(const QString& name, quint32 value);
    bool deleteValue(const QString& name);

    // Closes the open key and removes it with all its values.
    bool deleteKey(const QString& keyPath);

private:
    bool writeRaw(const QString& name, const QString& raw);

    QString configRoot_;
    QString keyPath_;
    std::unique_ptr<QSettings> settings_;
};

} // namespace platform
