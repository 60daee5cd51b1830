#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kMarkLength = int(sizeof(kTemporaryMark) - 1);
// mkostemps fills six characters from this set.
constexpr int kRandomLength = 6;

QString systemError(const char* step, int code) {
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(code)));
}

// The umask without changing it (umask() is not thread-safe).
mode_t processUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint v = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) return mode_t(v);
            }
    return 022;
}

bool isRandomPart(QByteArrayView part) {
    if (part.size() != kRandomLength) return false;
    for (const char c : part)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// "<name>.XXXXXX.dornalt-tmp": true with the name when the file is one of ours.
bool temporaryOf(QByteArrayView fileName, QByteArrayView* name) {
    const QByteArrayView mark(kTemporaryMark, kMarkLength);
    if (fileName.size() <= kMarkLength + kRandomLength + 1 || !fileName.endsWith(mark)) return false;
    const qsizetype dot = fileName.size() - kMarkLength - kRandomLength - 1;
    if (fileName[dot] != '.' || !isRandomPart(fileName.sliced(dot + 1, kRandomLength))) return false;
    *name = fileName.first(dot);
    return !name->isEmpty();
}

// A temporary is stale when it is this user's regular file and nobody holds
// its lock: the writer locks it from its creation to its rename. The lock is
// taken here before the file goes, and the name is checked to still be that
// file, so a save that starts meanwhile is never robbed of its temporary.
bool removeIfStale(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        removed = ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

// Every stale temporary in the folder; of one file only when name is given.
int sweep(const QString& folder, const QByteArray* name) {
    const QByteArray encodedFolder = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    DIR* dir = ::opendir(encodedFolder.constData());
    if (!dir) return 0;
    QList<QByteArray> stale;
    while (const dirent* entry = ::readdir(dir)) {
        QByteArrayView of;
        const QByteArrayView fileName(entry->d_name);
        if (!temporaryOf(fileName, &of)) continue;
        if (name && of != QByteArrayView(*name)) continue;
        stale << encodedFolder + '/' + fileName.toByteArray();
    }
    ::closedir(dir);
    int removed = 0;
    for (const QByteArray& path : stale)
        if (removeIfStale(path)) ++removed;
    return removed;
}

QString resolvedTarget(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.symLinkTarget();
        if (!resolved.isEmpty()) return resolved;
    }
    return path;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(QString path, WriteFunction write)
    : path_(std::move(path)), write_(std::move(write)) {}

AtomicFileWriter::~AtomicFileWriter() {
    cancel();
}

QString AtomicFileWriter::targetPath() const {
    return target_.isEmpty() ? resolvedTarget(path_) : QFile::decodeName(target_);
}

QString AtomicFileWriter::temporaryPath() const {
    return QFile::decodeName(temporary_);
}

bool AtomicFileWriter::fail(const char* step, int code) {
    return fail(systemError(step, code));
}

bool AtomicFileWriter::fail(const QString& text) {
    if (error_.isEmpty()) error_ = text;
    failed_ = true;
    cancel();
    return false;
}

bool AtomicFileWriter::open() {
    if (fd_ >= 0 || failed_) return false;
    const QString target = resolvedTarget(path_);
    target_ = QFile::encodeName(target);
    removeStaleTemporaries(target);

    // Created and locked in two steps: a sweep of another process may take the
    // file in between, which shows as a file without a name; another is made then.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = target_ + ".XXXXXX" + kTemporaryMark;
        const int fd = ::mkostemps(name.data(), kMarkLength, O_CLOEXEC);
        if (fd < 0) return fail("create", errno);
        int locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR)
            locked = ::flock(fd, LOCK_EX);
        // A file system without locks still takes the save; its temporaries are
        // then never taken for stale ones either, as no sweep can lock them.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        temporary_ = name;
        break;
    }
    if (fd_ < 0) return fail("create", EEXIST);
    return true;
}

bool AtomicFileWriter::write(QByteArrayView data) {
    if (fd_ < 0 || failed_) return false;
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 chunk = data.size() - done;
        const qint64 n =
            write_ ? write_(fd_, data.data() + done, chunk) : ::write(fd_, data.data() + done, size_t(chunk));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("write", errno);
        // A writer that makes no progress would loop for ever.
        if (n == 0 || n > chunk) return fail("write", EIO);
        done += n;
    }
    return true;
}

bool AtomicFileWriter::commit() {
    if (fd_ < 0 || failed_) return false;
    if (::fdatasync(fd_) != 0) return fail("sync", errno);
    struct stat st {};
    mode_t mode = 0666 & ~processUmask();
    if (::stat(target_.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return fail(QStringLiteral("replace: not a regular file"));
        // Root may write anything: the permission bits say what the user meant.
        if ((st.st_mode & 0222) == 0 || ::access(target_.constData(), W_OK) != 0)
            return fail(QStringLiteral("replace: the file is read-only"));
        mode = st.st_mode & 07777;
    }
    // The replaced file keeps its permissions; a new one gets those of any new
    // file. Until now the temporary was private (as mkostemps makes it), so a
    // stale one can always be opened, locked and removed by its owner.
    if (::fchmod(fd_, mode) != 0) return fail("chmod", errno);
    // Renamed while still locked: once the lock goes, a sweep could take it.
    if (::rename(temporary_.constData(), target_.constData()) != 0) return fail("rename", errno);
    temporary_.clear();
    // The data was synced before the rename: the new content is in place
    // whatever close answers now.
    ::close(fd_);
    fd_ = -1;
    // The rename itself is made durable with the folder, for the same reason
    // not reported.
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target_)).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFileWriter::cancel() {
    if (fd_ < 0) return;
    // Removed while still locked, so no sweep takes the name meanwhile.
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
    temporary_.clear();
    ::close(fd_);
    fd_ = -1;
    failed_ = true;
}

bool writeFileAtomically(const QString& path, QByteArrayView data, QString* error,
                         const WriteFunction& write) {
    AtomicFileWriter writer(path, write);
    const bool ok = writer.open() && writer.write(data) && writer.commit();
    if (!ok && error) *error = writer.errorString();
    return ok;
}

int removeStaleTemporaries(const QString& path) {
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    if (name.isEmpty()) return 0;
    return sweep(info.path(), &name);
}

int removeStaleTemporariesIn(const QString& folder) {
    return sweep(folder, nullptr);
}

} // namespace platform
