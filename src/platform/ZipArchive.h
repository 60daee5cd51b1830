#pragma once
// ZIP archives over libzip: read from memory or a file, entries optionally
// encrypted (WinZip AES-256 when written). A new archive (Mode::Truncate) is
// built in memory and written at commit through an AtomicFileWriter: to the
// program's own temporary file beside the target, synced and renamed over it
// only when every write succeeded, so a failed save or a crash leaves the old
// file whole and a temporary that the next save of that file removes.
#include "AtomicFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

struct zip;
struct zip_source;

namespace platform {

class ZipArchive {
public:
    // Entries larger than this are refused before anything is allocated: the
    // sizes come from the archive's own directory and cannot be trusted.
    static constexpr qint64 kDefaultEntryLimit = 256 * 1024 * 1024;

    enum class Mode { Read, Create, Truncate };

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Read-only archive over a copy of the bytes.
    static std::unique_ptr<ZipArchive> openMemory(const QByteArray& data, QString* error = nullptr);
    // Read: an existing file; Create: existing or new; Truncate: always starts empty.
    static std::unique_ptr<ZipArchive> openFile(const QString& path, Mode mode, QString* error = nullptr);

    int entryCount() const;
    QStringList entryNames() const;
    int indexOf(const QString& name) const; // -1 when absent
    bool isEncrypted(int index) const;
    // Uncompressed size as the archive's directory states it; empty when unknown.
    // Lets a caller refuse an entry by size before anything is extracted.
    std::optional<qint64> entrySize(int index) const;

    // Empty optional on a missing entry, a wrong password, a damaged entry or one
    // above the size limit; errorString() tells which.
    std::optional<QByteArray> read(int index, const QByteArray& password = {}) const;
    std::optional<QByteArray> read(const QString& name, const QByteArray& password = {}) const;

    // Adds or replaces an entry (deflate). A non-empty password encrypts it with AES-256.
    // An entry above a megabyte is deflated here, in pieces on several threads, and
    // only its deflated bytes are kept. A smaller one is not copied: the archive
    // shares its bytes until commit() or discard(), so bytes made with
    // QByteArray::fromRawData must stay valid until then.
    // The level (1 fastest .. 9 smallest, 0 libzip's default) changes only how hard
    // the writer works: every reader of deflate reads every level alike.
    bool write(const QString& name, const QByteArray& data, const QByteArray& password = {},
               int compressionLevel = 0);
    bool remove(const QString& name);

    // Writes the archive to its file; the archive is closed afterwards either way.
    bool commit();
    // Closes without writing anything.
    void discard();

    void setEntryLimit(qint64 bytes) { entryLimit_ = bytes; }
    QString errorString() const { return error_; }

private:
    ZipArchive() = default;
    static std::unique_ptr<ZipArchive> fail(QString* error, const QString& text);

    zip* archive_ = nullptr;
    // Truncate: the archive's bytes as libzip writes them, and the save of the
    // file they replace, opened with the archive so a folder that cannot take
    // the file is told at once.
    zip_source* buffer_ = nullptr;
    std::unique_ptr<AtomicFileWriter> writer_;
    std::vector<QByteArray> held_;
    qint64 entryLimit_ = kDefaultEntryLimit;
    mutable QString error_;
};

} // namespace platform
