#include "ZipArchive.h"

#include <QFile>
#include <algorithm>
#include <zip.h>

namespace platform {

namespace {
QString zipErrorText(zip_error_t* err) {
    return QString::fromLocal8Bit(zip_error_strerror(err));
}
} // namespace

ZipArchive::~ZipArchive() {
    discard();
}

std::unique_ptr<ZipArchive> ZipArchive::fail(QString* error, const QString& text) {
    if (error) *error = text;
    return nullptr;
}

std::unique_ptr<ZipArchive> ZipArchive::openMemory(const QByteArray& data, QString* error) {
    zip_error_t err;
    zip_error_init(&err);
    // The source keeps its own copy, so the caller's bytes may go away.
    if (data.isEmpty()) return fail(error, QStringLiteral("not a zip archive"));
    void* copy = malloc(size_t(data.size()));
    if (!copy) return fail(error, QStringLiteral("out of memory"));
    memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t* src = zip_source_buffer_create(copy, zip_uint64_t(data.size()), 1, &err);
    if (!src) {
        free(copy);
        const QString text = zipErrorText(&err);
        zip_error_fini(&err);
        return fail(error, text);
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (!za) {
        zip_source_free(src);
        const QString text = zipErrorText(&err);
        zip_error_fini(&err);
        return fail(error, text);
    }
    zip_error_fini(&err);
    std::unique_ptr<ZipArchive> a(new ZipArchive);
    a->archive_ = za;
    return a;
}

std::unique_ptr<ZipArchive> ZipArchive::openFile(const QString& path, Mode mode, QString* error) {
    int flags = 0;
    switch (mode) {
    case Mode::Read:
        flags = ZIP_RDONLY;
        break;
    case Mode::Create:
        flags = ZIP_CREATE;
        break;
    case Mode::Truncate:
        flags = ZIP_CREATE | ZIP_TRUNCATE;
        break;
    }
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!za) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        const QString text = zipErrorText(&err);
        zip_error_fini(&err);
        return fail(error, text);
    }
    std::unique_ptr<ZipArchive> a(new ZipArchive);
    a->archive_ = za;
    return a;
}

int ZipArchive::entryCount() const {
    if (!archive_) return 0;
    const zip_int64_t n = zip_get_num_entries(archive_, 0);
    return n < 0 ? 0 : int(std::min<zip_int64_t>(n, INT32_MAX));
}

QStringList ZipArchive::entryNames() const {
    QStringList names;
    const int n = entryCount();
    for (int i = 0; i < n; ++i) {
        const char* name = zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        names << (name ? QString::fromUtf8(name) : QString());
    }
    return names;
}

int ZipArchive::indexOf(const QString& name) const {
    if (!archive_) return -1;
    const zip_int64_t i = zip_name_locate(archive_, name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    return i < 0 || i > INT32_MAX ? -1 : int(i);
}

bool ZipArchive::isEncrypted(int index) const {
    if (!archive_ || index < 0 || index >= entryCount()) return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, zip_uint64_t(index), 0, &st) != 0) return false;
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
}

std::optional<qint64> ZipArchive::entrySize(int index) const {
    if (!archive_ || index < 0 || index >= entryCount()) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    if (st.size > zip_uint64_t(INT64_MAX)) return std::nullopt;
    return qint64(st.size);
}

std::optional<QByteArray> ZipArchive::read(int index, const QByteArray& password) const {
    if (!archive_ || index < 0 || index >= entryCount()) {
        error_ = QStringLiteral("no such entry");
        return std::nullopt;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error_ = QString::fromLocal8Bit(zip_strerror(archive_));
        return std::nullopt;
    }
    if (st.size > zip_uint64_t(entryLimit_)) {
        error_ = QStringLiteral("entry too large");
        return std::nullopt;
    }
    // Asked to open an entry whose encryption it cannot undo (strong encryption,
    // general purpose bit 6), libzip refuses but leaks what it set up for it:
    // such an entry is turned away before it is opened.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE &&
        !zip_encryption_method_supported(st.encryption_method, 0)) {
        error_ = QStringLiteral("unsupported encryption");
        return std::nullopt;
    }
    zip_file_t* f = password.isEmpty()
                        ? zip_fopen_index(archive_, zip_uint64_t(index), 0)
                        : zip_fopen_index_encrypted(archive_, zip_uint64_t(index), 0, password.constData());
    if (!f) {
        error_ = QString::fromLocal8Bit(zip_strerror(archive_));
        return std::nullopt;
    }
    QByteArray out(qsizetype(st.size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < out.size()) {
        const zip_int64_t got = zip_fread(f, out.data() + done, zip_uint64_t(out.size() - done));
        if (got < 0) {
            error_ = QString::fromLocal8Bit(zip_file_strerror(f));
            zip_fclose(f);
            return std::nullopt;
        }
        if (got == 0) break;
        done += got;
    }
    // A short entry, or one whose CRC does not match, is damaged; zip_fclose reports the latter.
    char extra;
    const bool longer = zip_fread(f, &extra, 1) > 0;
    const int closeResult = zip_fclose(f);
    if (done != out.size() || longer || closeResult != 0) {
        error_ = QStringLiteral("damaged entry");
        return std::nullopt;
    }
    return out;
}

std::optional<QByteArray> ZipArchive::read(const QString& name, const QByteArray& password) const {
    const int i = indexOf(name);
    if (i < 0) {
        error_ = QStringLiteral("no such entry");
        return std::nullopt;
    }
    return read(i, password);
}

bool ZipArchive::write(const QString& name, const QByteArray& data, const QByteArray& password,
                       int compressionLevel) {
    if (!archive_ || name.isEmpty()) return false;
    // libzip ignores, and never frees, the buffer of an empty source.
    void* copy = data.isEmpty() ? nullptr : malloc(size_t(data.size()));
    if (!data.isEmpty() && !copy) return false;
    if (copy) memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t* src = zip_source_buffer(archive_, copy, zip_uint64_t(data.size()), 1);
    if (!src) {
        free(copy);
        error_ = QString::fromLocal8Bit(zip_strerror(archive_));
        return false;
    }
    const zip_int64_t idx =
        zip_file_add(archive_, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
        zip_source_free(src);
        error_ = QString::fromLocal8Bit(zip_strerror(archive_));
        return false;
    }
    zip_set_file_compression(archive_, zip_uint64_t(idx), ZIP_CM_DEFLATE,
                             zip_uint32_t(std::clamp(compressionLevel, 0, 9)));
    if (!password.isEmpty() &&
        zip_file_set_encryption(archive_, zip_uint64_t(idx), ZIP_EM_AES_256, password.constData()) != 0) {
        error_ = QString::fromLocal8Bit(zip_strerror(archive_));
        // An entry that was meant to be protected must never be written in the clear.
        zip_delete(archive_, zip_uint64_t(idx));
        return false;
    }
    return true;
}

bool ZipArchive::remove(const QString& name) {
    const int i = indexOf(name);
    return i >= 0 && zip_delete(archive_, zip_uint64_t(i)) == 0;
}

bool ZipArchive::commit() {
    if (!archive_) return false;
    if (zip_close(archive_) != 0) {
        error_ = QString::fromLocal8Bit(zip_strerror(archive_));
        zip_discard(archive_);
        archive_ = nullptr;
        return false;
    }
    archive_ = nullptr;
    return true;
}

void ZipArchive::discard() {
    if (archive_) zip_discard(archive_);
    archive_ = nullptr;
}

} // namespace platform
