#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {
const QString kDwordPrefix = QStringLiteral("dword:");
const QString kStringPrefix = QStringLiteral("sz:");

// A name that QSettings would read as a group path or a special INI key must not
// reach it unchanged; such names never occur in the program's own values.
bool usableName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\');
}
} // namespace

Registry::Registry(QString configRoot) : configRoot_(std::move(configRoot)) {}

Registry::~Registry() {
    closeKey();
}

QString Registry::fileForKey(const QString& keyPath) const {
    QStringList parts;
    for (const QString& raw : keyPath.split(u'\\', Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        // Path segments come from the caller but must never climb out of the config folder.
        if (part.isEmpty() || part == u"." || part == u".." || part.contains(u'/')) continue;
        parts << part;
    }
    if (!parts.isEmpty() && parts.first().compare(u"Software", Qt::CaseInsensitive) == 0) parts.removeFirst();
    if (parts.isEmpty()) return {};
    QString root = configRoot_;
    if (root.isEmpty()) root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (root.isEmpty()) return {};
    return QDir(root).filePath(parts.join(u'/') + QStringLiteral(".ini"));
}

bool Registry::openKey(const QString& keyPath) {
    closeKey();
    const QString file = fileForKey(keyPath);
    if (file.isEmpty()) return false;
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
    keyPath_ = keyPath;
    return true;
}

void Registry::closeKey() {
    if (settings_) settings_->sync();
    settings_.reset();
}

Registry::ValueType Registry::valueType(const QString& name) const {
    if (!settings_ || !usableName(name) || !settings_->contains(name)) return ValueType::Missing;
    const QString raw = settings_->value(name).toString();
    if (raw.startsWith(kDwordPrefix)) {
        bool ok = false;
        raw.mid(kDwordPrefix.size()).toUInt(&ok, 16);
        // A damaged integer is a string by type, so a typed read of it fails.
        return ok ? ValueType::Integer : ValueType::String;
    }
    return ValueType::String;
}

std::optional<QString> Registry::readString(const QString& name) const {
    if (valueType(name) != ValueType::String) return std::nullopt;
    QString raw = settings_->value(name).toString();
    if (raw.startsWith(kStringPrefix)) raw.remove(0, kStringPrefix.size());
    return raw;
}

std::optional<quint32> Registry::readInteger(const QString& name) const {
    if (valueType(name) != ValueType::Integer) return std::nullopt;
    return settings_->value(name).toString().mid(kDwordPrefix.size()).toUInt(nullptr, 16);
}

QStringList Registry::valueNames() const {
    return settings_ ? settings_->allKeys() : QStringList{};
}

bool Registry::writeRaw(const QString& name, const QString& raw) {
    if (!settings_ || !usableName(name)) return false;
    settings_->setValue(name, raw);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

bool Registry::writeString(const QString& name, const QString& value) {
    if (value.startsWith(kDwordPrefix) || value.startsWith(kStringPrefix))
        return writeRaw(name, kStringPrefix + value);
    return writeRaw(name, value);
}

bool Registry::writeInteger(const QString& name, quint32 value) {
    return writeRaw(name, kDwordPrefix + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')));
}

bool Registry::deleteValue(const QString& name) {
    if (!settings_ || !usableName(name) || !settings_->contains(name)) return false;
    settings_->remove(name);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

bool Registry::deleteKey(const QString& keyPath) {
    const QString file = fileForKey(keyPath);
    if (file.isEmpty()) return false;
    if (settings_ && settings_->fileName() == file) settings_.reset();
    return !QFile::exists(file) || QFile::remove(file);
}

} // namespace platform
