#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemError(const char* step, int code) {
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(code)));
}

bool fail(QString* error, const char* step, int code) {
    if (error) *error = systemError(step, code);
    return false;
}

} // namespace

bool writeFileAtomically(const QString& path, QByteArrayView data, QString* error,
                         const WriteFunction& write) {
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.symLinkTarget();
        if (!resolved.isEmpty()) target = resolved;
    }
    const QByteArray targetName = QFile::encodeName(target);
    QByteArray temporaryName = targetName + ".XXXXXX";
    const int fd = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, "create", errno);

    const auto abandon = [&](const char* step, int code) {
        ::close(fd);
        ::unlink(temporaryName.constData());
        return fail(error, step, code);
    };
    // The replaced file keeps its permissions; a new one gets the usual ones of
    // a user's file (mkostemp makes it private).
    struct stat old {};
    const mode_t mode = ::stat(targetName.constData(), &old) == 0 ? (old.st_mode & 07777) : mode_t(0644);
    if (::fchmod(fd, mode) != 0) return abandon("chmod", errno);

    qint64 done = 0;
    while (done < data.size()) {
        const qint64 chunk = data.size() - done;
        const qint64 n =
            write ? write(fd, data.data() + done, chunk) : ::write(fd, data.data() + done, size_t(chunk));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return abandon("write", errno);
        // A writer that makes no progress would loop for ever.
        if (n == 0 || n > chunk) return abandon("write", EIO);
        done += n;
    }
    if (::fdatasync(fd) != 0) return abandon("sync", errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporaryName.constData());
        return fail(error, "close", code);
    }
    if (::rename(temporaryName.constData(), targetName.constData()) != 0) {
        const int code = errno;
        ::unlink(temporaryName.constData());
        return fail(error, "rename", code);
    }
    // The rename itself is made durable with the folder; the new content is in
    // place whatever this answers, so it is not reported.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace platform
