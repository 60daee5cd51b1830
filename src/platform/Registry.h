#pragma once
// Registry-style storage of named values under a key path, kept as one INI
// file per key. "Software\Maker\Product" maps to
// <user config folder>/Maker/Product.ini; the value names are kept unchanged.
//
// Integers are stored as "dword:XXXXXXXX" (the regedit export form) so that a
// value keeps its type across runs; a text that happens to start with one of
// the type prefixes is written with the "sz:" prefix.
//
// The file is read once when the key opens; only the values asked for are
// decoded, and every line this class does not write (other sections, comments,
// names of other tools) stays in the file as it was. Changes are written
// together: by flush(), when the key closes or the registry goes, and, where an
// event loop runs, once the current burst of changes is over and when the
// application is about to quit. Each write replaces the whole file atomically.
// Registries of one process that open the same key share its values, so each
// sees the others' changes at once, pending ones included.
#include "AtomicFile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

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
    // (nothing is open then), or when an existing file cannot be read or is not a
    // regular file of a sane size: the key is then open in memory only, without
    // values to start with, and the file is never written nor removed;
    // errorString() tells why. A folder that cannot be made leaves the key open
    // without values to start with, and errorString() telling why: every write
    // tries to make it again and fails, like a write to a read-only file, until
    // it can be made.
    bool openKey(const QString& keyPath);
    // Writes what is pending, then closes; false when that write failed.
    bool closeKey();
    bool isOpen() const { return file_ != nullptr; }
    QString keyPath() const { return keyPath_; }

    ValueType valueType(const QString& name) const;
    bool valueExists(const QString& name) const { return valueType(name) != ValueType::Missing; }
    std::optional<QString> readString(const QString& name) const;
    std::optional<quint32> readInteger(const QString& name) const;
    QStringList valueNames() const;

    // Changes are kept and written with the next flush. False for no open key or
    // a name that cannot be stored.
    bool writeString(const QString& name, const QString& value);
    bool writeInteger(const QString& name, quint32 value);
    bool deleteValue(const QString& name);

    // Writes the pending changes at once; true when there were none. False with
    // no key open. On a failure the file stays as it was, the changes stay
    // pending and errorString() tells why.
    bool flush();
    bool hasPendingChanges() const;
    QString errorString() const;
    // How many times the open key's file was written since this process opened it.
    int fileWrites() const;
    // Called with errorString() whenever a write of the open key's file fails,
    // whichever registry of the process started it, until this one closes the
    // key or clears it (an empty handler), or another registry sets its own. A
    // file the user made read-only is never replaced: writing it fails.
    void setFailureHandler(std::function<void(const QString&)> handler);
    // The writer of the file's bytes (tests make it fail part-way).
    void setWriteFunction(WriteFunction write);

    // Closes the open key and removes it with all its values.
    bool deleteKey(const QString& keyPath);

    // The state of one open file, shared by the registries that have its key open.
    struct File;

private:
    bool writeRaw(const QString& name, const QString& raw);

    QString configRoot_;
    QString keyPath_;
    std::shared_ptr<File> file_;
    QString error_; // of the last open
    WriteFunction write_;
};

} // namespace platform
