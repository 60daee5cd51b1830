#pragma once
// The text of an INI file as QSettings writes and reads it, kept as it was
// read: only the values of the top-level section ("[General]", or before any
// section) are indexed, and a change rewrites only the lines of the names it
// touches. Every other line (other sections, comments, names this program never
// uses, damaged lines) goes back to the file byte for byte.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

class IniDocument {
public:
    // Replaces the text and forgets every change.
    void load(QByteArray text);
    // Replaces the text (as read again from the disk) and keeps the changes not
    // yet written, which then apply to it.
    void rebase(QByteArray text);

    bool contains(const QString& name) const { return value(name).has_value(); }
    // The value as QSettings would give it with value(name).toString().
    std::optional<QString> value(const QString& name) const;
    QStringList names() const;

    void set(const QString& name, const QString& value);
    bool remove(const QString& name);
    bool modified() const { return !order_.isEmpty(); }

    // The file text with the changes applied.
    QByteArray text() const;

    // The encodings of a top-level name and of a text value, as QSettings writes them.
    static QByteArray encodeName(const QString& name);
    static QByteArray encodeValue(const QString& value);

private:
    struct Entry {
        QString name;
        qsizetype start = 0; // first byte of the line
        qsizetype end = 0;   // after the line's terminator
        qsizetype valueStart = 0;
        qsizetype valueEnd = 0; // before a comment or the terminator
    };
    void index();

    QByteArray text_;
    std::vector<Entry> entries_;
    QHash<QString, qsizetype> last_; // name -> its last entry: the one QSettings uses
    bool hasSection_ = false;        // an explicit [General] header exists
    qsizetype insertAt_ = 0;         // where new names go
    // Changes not yet written: a value, or none for a removed name; in order of change.
    QHash<QString, std::optional<QString>> changes_;
    QStringList order_;
};

} // namespace platform
