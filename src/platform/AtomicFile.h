#pragma once
// Replacing a file's whole content so that a crash or a failed write leaves
// either the old file or the new one, never a torn one: the bytes go to a
// temporary file beside the target, are synced, and the temporary file is
// renamed over the target. Every step is checked.
//
// The temporary file is named "<name>.<six letters or digits>.dornalt-tmp", so
// that one a crash or a kill left behind tells the user whose it is and what it
// was for. The writer holds an exclusive flock on it for as long as it writes;
// a temporary nobody holds is stale and goes with the next save of the same
// file (or the folder sweep at start). Thirty cut saves of a recording once left
// 120 MB of anonymous "name.XXXXXX" files that nothing ever removed.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace platform {

// Writes up to size bytes to the descriptor and returns how many it wrote, or -1
// with errno set; ::write by default. Tests pass one that fails part-way.
using WriteFunction = std::function<qint64(int fd, const char* data, qint64 size)>;

// What ends the name of every temporary file of the program.
inline constexpr char kTemporaryMark[] = ".dornalt-tmp";

// One replacement of a file, written in pieces. Nothing the target held changes
// until commit() succeeds; a writer dropped without commit() removes its
// temporary file.
//
// A file the user made read-only (no write permission bit, or none for this
// user) is never replaced, nor is anything but a regular file: commit() then
// fails and the temporary goes. A symbolic link is followed: the file it names
// is replaced, the link stays.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(QString path, WriteFunction write = {});
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Removes the stale temporaries of earlier saves of the same file, then
    // creates this save's own. False (with errorString()) when it cannot be made.
    bool open();
    // False when the bytes did not all reach the temporary file (a full disk, the
    // file-size limit); the save is then abandoned and every later call fails.
    bool write(QByteArrayView data);
    // Syncs, closes and renames over the target; false leaves the target as it was.
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void cancel();

    bool isOpen() const { return fd_ >= 0; }
    QString errorString() const { return error_; }
    // The file that will be replaced (a link's target) and this save's temporary.
    QString targetPath() const;
    QString temporaryPath() const;

private:
    bool fail(const char* step, int code);
    bool fail(const QString& text);

    QString path_;
    WriteFunction write_;
    QByteArray target_;
    QByteArray temporary_;
    int fd_ = -1;
    bool failed_ = false;
    QString error_;
};

// False, with the reason in *error, when any step failed; the target is then as
// it was and no temporary file is left behind.
bool writeFileAtomically(const QString& path, QByteArrayView data, QString* error = nullptr,
                         const WriteFunction& write = {});

// Removes the temporaries that cut saves of this file left beside it and
// returns how many went. Only this user's regular files that carry the mark
// after the file's own name are touched, and only those no save holds.
int removeStaleTemporaries(const QString& path);
// The same for every file of the folder (not its subfolders).
int removeStaleTemporariesIn(const QString& folder);

} // namespace platform
