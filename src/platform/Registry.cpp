#include "Registry.h"

#include "IniDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtDebug>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
const QString kDwordPrefix = QStringLiteral("dword:");
const QString kStringPrefix = QStringLiteral("sz:");

// The longest a change waits for the rest of its burst before the file is
// written: long enough that the changes of a start or a connection go together
// and their write waits until the window is idle.
constexpr int kFlushDelayMs = 1000;

// An options file is a few kilobytes; one far larger is not the program's.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// A name that QSettings would read as a group path must not reach the file
// unchanged; such names never occur in the program's own values.
bool usableName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\');
}

// Makes the folder and those above it; false with the reason when one cannot
// be made (a file where a folder should be, a parent the user may not write).
bool makeFolder(const QByteArray& folder, QString* why) {
    struct stat st {};
    if (::stat(folder.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        *why = QStringLiteral("%1 is not a folder").arg(QFile::decodeName(folder));
        return false;
    }
    if (errno != ENOENT) {
        *why = QStringLiteral("folder %1: %2")
                   .arg(QFile::decodeName(folder), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0 && !makeFolder(folder.left(slash), why)) return false;
    if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST) {
        *why = QStringLiteral("folder %1 cannot be made: %2")
                   .arg(QFile::decodeName(folder), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}
} // namespace

// One options file as the process holds it, shared by every registry that has
// its key open.
struct Registry::File {
    struct Stamp {
        bool exists = false;
        off_t size = 0;
        qint64 modifiedNs = 0;
        ino_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };

    QString path;
    IniDocument document;
    Stamp stamp; // the file as last read or written
    QString error;
    int writes = 0;
    WriteFunction write;
    // Told of every failed write; set by one registry of the file.
    std::function<void(const QString&)> onFailure;
    const Registry* failureOwner = nullptr;
    // The file could not be read: values are kept in memory only.
    bool detached = false;
    std::unique_ptr<QTimer> timer;

    Stamp currentStamp() const {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
        return {true, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, st.st_ino};
    }

    // The file as it is now, or the reason it cannot be used. Only a regular
    // file of a sane size is read, without waiting: a FIFO in its place once
    // hung the start before the window showed, and a link to /dev/zero read
    // until memory ran out.
    bool read(QByteArray& text, QString* why) const {
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) {
                text.clear();
                return true;
            }
            *why = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        const auto refuse = [&](const QString& reason) {
            ::close(fd);
            *why = reason;
            return false;
        };
        struct stat st {};
        if (::fstat(fd, &st) != 0) return refuse(QString::fromLocal8Bit(std::strerror(errno)));
        if (!S_ISREG(st.st_mode)) return refuse(QStringLiteral("not a regular file"));
        if (st.st_size > kMaxFileSize)
            return refuse(QStringLiteral("larger than %1 bytes").arg(kMaxFileSize));
        // Read to its end, which another program may move while this reads.
        text.resize(qsizetype(st.st_size) + 1);
        qsizetype done = 0;
        for (;;) {
            if (done == text.size()) {
                if (text.size() > kMaxFileSize)
                    return refuse(QStringLiteral("larger than %1 bytes").arg(kMaxFileSize));
                text.resize(text.size() * 2);
            }
            const ssize_t n = ::read(fd, text.data() + done, size_t(text.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return refuse(QString::fromLocal8Bit(std::strerror(errno)));
            if (n == 0) break;
            done += n;
        }
        ::close(fd);
        text.truncate(done);
        return true;
    }

    bool load(QString* why) {
        const Stamp before = currentStamp();
        QByteArray text;
        if (!read(text, why)) return false;
        document.load(std::move(text));
        stamp = before;
        return true;
    }

    void failed(const QString& why) {
        error = QStringLiteral("%1: %2").arg(path, why);
        qWarning("Registry: %s", qPrintable(error));
        if (onFailure) onFailure(error);
    }

    bool flush() {
        if (timer) timer->stop();
        if (!document.modified()) return true;
        if (detached) return false;
        // A folder that could not be made at the open (a regular file in its
        // place, a parent left to another user) is tried again with every write.
        QString folderWhy;
        if (!makeFolder(QFile::encodeName(QFileInfo(path).absolutePath()), &folderWhy)) {
            failed(folderWhy);
            return false;
        }
        // Another program may have changed the file since it was read: the pending
        // changes then go onto its present content, as QSettings merges them.
        if (!(currentStamp() == stamp)) {
            QByteArray text;
            QString why;
            if (!read(text, &why)) {
                failed(why);
                return false;
            }
            document.rebase(std::move(text));
        }
        QByteArray text = document.text();
        QString why;
        if (!writeFileAtomically(path, text, &why, write)) {
            failed(why);
            return false;
        }
        ++writes;
        error.clear();
        document.load(std::move(text));
        stamp = currentStamp();
        return true;
    }

    void scheduleFlush() {
        QCoreApplication* app = QCoreApplication::instance();
        if (detached || !app || QThread::currentThread() != app->thread()) return;
        if (!timer) {
            timer = std::make_unique<QTimer>();
            timer->setSingleShot(true);
            timer->setInterval(kFlushDelayMs);
            // A failure is kept for errorString(); nothing is thrown out of the event loop.
            const auto flushQuietly = [this] {
                try {
                    flush();
                } catch (...) {
                }
            };
            QObject::connect(timer.get(), &QTimer::timeout, flushQuietly);
            // Nothing pending is left for the destructors after the event loop.
            QObject::connect(app, &QCoreApplication::aboutToQuit, timer.get(), flushQuietly);
        }
        // Not restarted by later changes: a steady stream of them is still written.
        if (!timer->isActive()) timer->start();
    }
};

namespace {
std::mutex openFilesMutex;
QHash<QString, std::weak_ptr<Registry::File>>& openFiles() {
    static QHash<QString, std::weak_ptr<Registry::File>> files;
    return files;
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
    error_.clear();
    const QString path = fileForKey(keyPath);
    if (path.isEmpty()) {
        error_ = QStringLiteral("no options file for the key \"%1\"").arg(keyPath);
        return false;
    }
    QString folderWhy;
    const bool folderMade = makeFolder(QFile::encodeName(QFileInfo(path).absolutePath()), &folderWhy);
    const std::lock_guard lock(openFilesMutex);
    std::shared_ptr<File> file = openFiles().value(path).lock();
    if (!file) {
        file = std::make_shared<File>();
        file->path = path;
        file->write = write_;
        QString why;
        if (!folderMade) {
            // Nothing can be there to read. The values live in memory and every
            // write tries again, failing as a write to a read-only file does:
            // errorString() and the failure handler say why.
            file->error = QStringLiteral("%1: %2").arg(path, folderWhy);
            qWarning("Registry: %s", qPrintable(file->error));
        } else if (!file->load(&why)) {
            // The values then live in memory for the run, starting from none, and
            // the file stays as it is: it is not the program's to replace.
            file->detached = true;
            file->error = QStringLiteral("%1: %2").arg(path, why);
            qWarning("Registry: %s", qPrintable(file->error));
        }
        openFiles().insert(path, file);
    }
    file_ = std::move(file);
    keyPath_ = keyPath;
    return !file_->detached;
}

bool Registry::closeKey() {
    if (!file_) return true;
    // Nobody is told of what the last write does as the key closes.
    if (file_->failureOwner == this) {
        file_->onFailure = nullptr;
        file_->failureOwner = nullptr;
    }
    const bool written = file_->flush();
    const QString path = file_->path;
    file_.reset();
    const std::lock_guard lock(openFilesMutex);
    if (openFiles().value(path).expired()) openFiles().remove(path);
    return written;
}

bool Registry::flush() {
    if (!file_) {
        // Nothing was written: not a success to report.
        error_ = QStringLiteral("no key is open");
        return false;
    }
    return file_->flush();
}

bool Registry::hasPendingChanges() const {
    return file_ && file_->document.modified();
}

QString Registry::errorString() const {
    return file_ ? file_->error : error_;
}

int Registry::fileWrites() const {
    return file_ ? file_->writes : 0;
}

void Registry::setWriteFunction(WriteFunction write) {
    write_ = std::move(write);
    if (file_) file_->write = write_;
}

void Registry::setFailureHandler(std::function<void(const QString&)> handler) {
    if (!file_) return;
    // Clearing is for the registry that set it: another one's handler stays.
    if (!handler && file_->failureOwner != this) return;
    file_->onFailure = std::move(handler);
    file_->failureOwner = file_->onFailure ? this : nullptr;
}

Registry::ValueType Registry::valueType(const QString& name) const {
    if (!file_ || !usableName(name)) return ValueType::Missing;
    const std::optional<QString> raw = file_->document.value(name);
    if (!raw) return ValueType::Missing;
    if (raw->startsWith(kDwordPrefix)) {
        bool ok = false;
        raw->mid(kDwordPrefix.size()).toUInt(&ok, 16);
        // A damaged integer is a string by type, so a typed read of it fails.
        return ok ? ValueType::Integer : ValueType::String;
    }
    return ValueType::String;
}

std::optional<QString> Registry::readString(const QString& name) const {
    if (valueType(name) != ValueType::String) return std::nullopt;
    QString raw = *file_->document.value(name);
    if (raw.startsWith(kStringPrefix)) raw.remove(0, kStringPrefix.size());
    return raw;
}

std::optional<quint32> Registry::readInteger(const QString& name) const {
    if (valueType(name) != ValueType::Integer) return std::nullopt;
    return file_->document.value(name)->mid(kDwordPrefix.size()).toUInt(nullptr, 16);
}

QStringList Registry::valueNames() const {
    return file_ ? file_->document.names() : QStringList{};
}

bool Registry::writeRaw(const QString& name, const QString& raw) {
    if (!file_ || !usableName(name)) return false;
    if (file_->document.value(name) == raw) return true;
    file_->document.set(name, raw);
    file_->scheduleFlush();
    return true;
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
    if (!file_ || !usableName(name) || !file_->document.remove(name)) return false;
    file_->scheduleFlush();
    return true;
}

bool Registry::deleteKey(const QString& keyPath) {
    const QString path = fileForKey(keyPath);
    if (path.isEmpty()) return false;
    bool detached = false;
    {
        // Its values go with it, pending ones too, for every registry that has it open.
        const std::lock_guard lock(openFilesMutex);
        if (const std::shared_ptr<File> shared = openFiles().value(path).lock()) {
            shared->document.load({});
            if (shared->timer) shared->timer->stop();
            shared->stamp = {};
            detached = shared->detached;
        }
    }
    if (file_ && file_->path == path) closeKey();
    // What stands in the place of a file that could not be read is not the
    // program's to remove.
    if (detached) return true;
    return !QFile::exists(path) || QFile::remove(path);
}

} // namespace platform
