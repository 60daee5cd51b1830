#include "ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

namespace platform {

namespace {
QString zipErrorText(zip_error_t* err) {
    return QString::fromLocal8Bit(zip_error_strerror(err));
}

// Why an archive whose bytes are there did not open. libzip answers "No such file"
// for a directory record whose size is 0xFFFFFFFF (an entry of 4 GiB or more) when
// the ZIP64 record that value announces is missing: that archive is damaged, or
// was made by a writer for entries far larger than ours, never absent.
QString openErrorText(zip_error_t* err) {
    if (zip_error_code_zip(err) == ZIP_ER_NOENT)
        return QStringLiteral("damaged archive, or an entry of 4 GiB or more");
    return zipErrorText(err);
}

// WinZip AES entries (AE-1, AE-2): salt, a 2-byte password check, the AES-CTR
// data (a little-endian block counter from 1), a 10-byte HMAC-SHA1 of that data.
constexpr int kAesCheckBytes = 2;
constexpr int kAesMacBytes = 10;
constexpr int kAesIterations = 1000;
constexpr qsizetype kChunk = 256 * 1024;

int aesKeyBytes(zip_uint16_t method) {
    switch (method) {
    case ZIP_EM_AES_128:
        return 16;
    case ZIP_EM_AES_192:
        return 24;
    case ZIP_EM_AES_256:
        return 32;
    default:
        return 0;
    }
}

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct MacFree {
    void operator()(EVP_MAC_CTX* c) const { EVP_MAC_CTX_free(c); }
};
struct MacTypeFree {
    void operator()(EVP_MAC* m) const { EVP_MAC_free(m); }
};
struct FileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The WinZip counter mode over whole runs of blocks at once: libzip's own
// decryption goes one block at a time and costs more than the inflate.
class AesCounterStream {
public:
    bool start(const unsigned char* key, int keyBytes) {
        const EVP_CIPHER* cipher = keyBytes == 16   ? EVP_aes_128_ecb()
                                   : keyBytes == 24 ? EVP_aes_192_ecb()
                                                    : EVP_aes_256_ecb();
        ctx_.reset(EVP_CIPHER_CTX_new());
        if (!ctx_ || EVP_EncryptInit_ex(ctx_.get(), cipher, nullptr, key, nullptr) != 1) return false;
        EVP_CIPHER_CTX_set_padding(ctx_.get(), 0);
        return true;
    }
    bool apply(unsigned char* data, qsizetype size) {
        while (size > 0) {
            if (used_ == qsizetype(stream_.size())) {
                if (!refill()) return false;
            }
            const qsizetype n = std::min(size, qsizetype(stream_.size()) - used_);
            const unsigned char* k = stream_.data() + used_;
            for (qsizetype i = 0; i < n; ++i)
                data[i] ^= k[i];
            data += n;
            size -= n;
            used_ += n;
        }
        return true;
    }

private:
    bool refill() {
        for (size_t b = 0; b < counters_.size() / 16; ++b) {
            ++counter_;
            unsigned char* c = counters_.data() + b * 16;
            std::memset(c, 0, 16);
            for (int i = 0; i < 8; ++i)
                c[i] = static_cast<unsigned char>(counter_ >> (8 * i));
        }
        int out = 0;
        if (EVP_EncryptUpdate(ctx_.get(), stream_.data(), &out, counters_.data(), int(counters_.size())) !=
                1 ||
            out != int(stream_.size()))
            return false;
        used_ = 0;
        return true;
    }

    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> ctx_;
    std::array<unsigned char, 16 * 1024> counters_{};
    std::array<unsigned char, 16 * 1024> stream_{};
    qsizetype used_ = qsizetype(stream_.size());
    quint64 counter_ = 0;
};

bool readExactly(zip_file_t* f, void* to, qsizetype size) {
    auto* p = static_cast<char*>(to);
    while (size > 0) {
        const zip_int64_t got = zip_fread(f, p, zip_uint64_t(size));
        if (got <= 0) return false;
        p += got;
        size -= got;
    }
    return true;
}

// A large entry deflated in pieces on several threads, as one deflate stream:
// each piece is primed with the 32 KiB before it (so it compresses as the
// stream would have) and ends with a sync flush, an empty stored block that
// leaves the bits on a byte boundary, the last one with the final block. Joined
// in order, the pieces are a single raw deflate stream every inflater reads.
constexpr qsizetype kDeflatePiece = 1024 * 1024;
constexpr int kDeflateWindow = 32 * 1024;

// The pieces are deflated by threads of their own while libzip already reads,
// encrypts and writes the first ones.
struct Deflated {
    QByteArray data; // shared with the caller, as a smaller entry's bytes are
    int level = Z_DEFAULT_COMPRESSION;
    qsizetype count = 0;
    std::vector<QByteArray> pieces;
    std::vector<uLong> crcs;
    std::vector<char> state; // 0 being made, 1 made, 2 failed
    std::mutex mutex;
    std::condition_variable made;
    std::atomic<qsizetype> next{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    zip_uint64_t position = 0; // reading
    zip_error_t error;

    Deflated() { zip_error_init(&error); }
    ~Deflated() {
        stop = true;
        for (std::thread& t : threads)
            t.join();
        zip_error_fini(&error);
    }
    qsizetype pieceSize(qsizetype i) const {
        return std::min(data.size(), (i + 1) * kDeflatePiece) - i * kDeflatePiece;
    }
    // Waits for piece i; false when it failed.
    bool wait(qsizetype i) {
        std::unique_lock lock(mutex);
        made.wait(lock, [&] { return state[size_t(i)] != 0; });
        return state[size_t(i)] == 1;
    }
};

bool deflatePiece(const QByteArray& data, qsizetype from, qsizetype to, int level, QByteArray& out,
                  uLong& crc) {
    const auto* bytes = reinterpret_cast<const Bytef*>(data.constData());
    crc = crc32(0L, bytes + from, uInt(to - from));
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    const struct End {
        z_stream* z;
        ~End() { deflateEnd(z); }
    } end{&z};
    if (from > 0) {
        const qsizetype window = std::min<qsizetype>(from, kDeflateWindow);
        if (deflateSetDictionary(&z, bytes + from - window, uInt(window)) != Z_OK) return false;
    }
    const bool last = to == data.size();
    out.resize(qsizetype(deflateBound(&z, uLong(to - from))) + 64);
    z.next_in = const_cast<Bytef*>(bytes + from);
    z.avail_in = uInt(to - from);
    for (;;) {
        const qsizetype done = qsizetype(z.total_out);
        if (done == out.size()) out.resize(out.size() + out.size() / 2 + 64);
        z.next_out = reinterpret_cast<Bytef*>(out.data()) + done;
        z.avail_out = uInt(out.size() - done);
        const int r = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        if (r == Z_STREAM_END) break;
        if (r != Z_OK && r != Z_BUF_ERROR) return false;
        // A sync flush is complete when it left room in the output.
        if (!last && z.avail_in == 0 && z.avail_out != 0) break;
    }
    out.resize(qsizetype(z.total_out));
    out.squeeze();
    return true;
}

std::unique_ptr<Deflated> deflateInPieces(const QByteArray& data, int level) {
    auto d = std::make_unique<Deflated>();
    d->data = data;
    d->level = level;
    d->count = (data.size() + kDeflatePiece - 1) / kDeflatePiece;
    d->pieces.resize(size_t(d->count));
    d->crcs.resize(size_t(d->count), 0);
    d->state.resize(size_t(d->count), 0);
    Deflated* shared = d.get();
    const auto work = [shared] {
        Deflated& w = *shared;
        for (qsizetype i = w.next++; i < w.count; i = w.next++) {
            QByteArray out;
            uLong crc = 0;
            const bool ok = !w.stop && deflatePiece(w.data, i * kDeflatePiece,
                                                    i * kDeflatePiece + w.pieceSize(i), w.level, out, crc);
            {
                const std::lock_guard lock(w.mutex);
                w.pieces[size_t(i)] = std::move(out);
                w.crcs[size_t(i)] = crc;
                w.state[size_t(i)] = ok ? 1 : 2;
            }
            w.made.notify_all();
        }
    };
    const qsizetype threads =
        std::min<qsizetype>({d->count, qsizetype(std::max(1u, std::thread::hardware_concurrency())), 8});
    for (qsizetype t = 0; t < threads; ++t)
        d->threads.emplace_back(work);
    return d;
}

// A libzip source of deflated bytes: its statistics say they are deflated
// already, so libzip only encrypts them (when asked) and writes them.
zip_int64_t deflatedSource(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* d = static_cast<Deflated*>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        d->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        auto* to = static_cast<char*>(data);
        zip_uint64_t done = 0;
        zip_uint64_t start = 0;
        for (qsizetype i = 0; i < d->count && done < len; ++i) {
            if (!d->wait(i)) {
                zip_error_set(&d->error, ZIP_ER_MEMORY, 0);
                return -1;
            }
            const QByteArray& piece = d->pieces[size_t(i)];
            const zip_uint64_t size = zip_uint64_t(piece.size());
            if (d->position < start + size) {
                const zip_uint64_t at = d->position - start;
                const zip_uint64_t n = std::min(len - done, size - at);
                std::memcpy(to + done, piece.constData() + at, n);
                done += n;
                d->position += n;
            }
            start += size;
        }
        return zip_int64_t(done);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        if (len < sizeof(zip_stat_t)) return -1;
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        st->size = zip_uint64_t(d->data.size());
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = ZIP_EM_NONE;
        // The checksum and the deflated size once every piece is made (libzip
        // takes them after it read the data).
        const std::lock_guard lock(d->mutex);
        if (std::all_of(d->state.begin(), d->state.end(), [](char c) { return c == 1; })) {
            uLong crc = crc32(0L, Z_NULL, 0);
            zip_uint64_t compressed = 0;
            for (qsizetype i = 0; i < d->count; ++i) {
                crc = crc32_combine(crc, d->crcs[size_t(i)], z_off_t(d->pieceSize(i)));
                compressed += zip_uint64_t(d->pieces[size_t(i)].size());
            }
            st->valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
            st->crc = zip_uint32_t(crc);
            st->comp_size = compressed;
        }
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&d->error, data, len);
    case ZIP_SOURCE_FREE:
        delete d;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&d->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

enum class AesRead { Done, Failed, NotHandled };

// Reads a WinZip AES entry (deflated or stored) through its raw bytes, in
// pieces: password check, authentication code, decryption and inflate done
// here, the whole entry never held twice.
AesRead readWinZipAes(zip_t* za, zip_uint64_t index, const zip_stat_t& st, const QByteArray& password,
                      QByteArray& out, QString& error) {
    const int keyBytes = aesKeyBytes(st.encryption_method);
    const zip_uint64_t wanted = ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_SIZE;
    if (keyBytes == 0 || (st.valid & wanted) != wanted ||
        (st.comp_method != ZIP_CM_DEFLATE && st.comp_method != ZIP_CM_STORE))
        return AesRead::NotHandled;
    const qsizetype saltBytes = keyBytes / 2;
    const zip_uint64_t overhead = zip_uint64_t(saltBytes + kAesCheckBytes + kAesMacBytes);
    const auto damaged = [&] {
        error = QStringLiteral("damaged entry");
        return AesRead::Failed;
    };
    if (st.comp_size < overhead) return damaged();
    std::unique_ptr<zip_file_t, FileClose> f(zip_fopen_index(za, index, ZIP_FL_ENCRYPTED));
    if (!f) {
        error = QString::fromLocal8Bit(zip_strerror(za));
        return AesRead::Failed;
    }
    unsigned char head[16 + kAesCheckBytes];
    if (!readExactly(f.get(), head, saltBytes + kAesCheckBytes)) return damaged();
    unsigned char keys[2 * 32 + kAesCheckBytes];
    const int keysBytes = 2 * keyBytes + kAesCheckBytes;
    if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()), head, int(saltBytes),
                               kAesIterations, keysBytes, keys) != 1) {
        error = QStringLiteral("decryption failed");
        return AesRead::Failed;
    }
    if (std::memcmp(keys + 2 * keyBytes, head + saltBytes, kAesCheckBytes) != 0) {
        error = QStringLiteral("wrong password");
        return AesRead::Failed;
    }
    AesCounterStream aes;
    std::unique_ptr<EVP_MAC, MacTypeFree> hmac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    std::unique_ptr<EVP_MAC_CTX, MacFree> mac(hmac ? EVP_MAC_CTX_new(hmac.get()) : nullptr);
    char digestName[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
                                 OSSL_PARAM_construct_end()};
    if (!mac || !aes.start(keys, keyBytes) ||
        EVP_MAC_init(mac.get(), keys + keyBytes, size_t(keyBytes), params) != 1) {
        error = QStringLiteral("decryption failed");
        return AesRead::Failed;
    }

    const bool deflated = st.comp_method == ZIP_CM_DEFLATE;
    z_stream z{};
    if (deflated && inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        error = QStringLiteral("out of memory");
        return AesRead::Failed;
    }
    struct InflateEnd {
        z_stream* z;
        bool on;
        ~InflateEnd() {
            if (on) inflateEnd(z);
        }
    } inflateEnd_{&z, deflated};

    out = QByteArray(qsizetype(st.size), Qt::Uninitialized);
    qsizetype produced = 0;
    bool ended = !deflated && st.size == 0;
    zip_uint64_t left = st.comp_size - overhead;
    QByteArray buffer(qsizetype(std::min<zip_uint64_t>(left, kChunk)), Qt::Uninitialized);
    auto* piece = reinterpret_cast<unsigned char*>(buffer.data());
    while (left > 0) {
        const qsizetype n = qsizetype(std::min<zip_uint64_t>(left, zip_uint64_t(buffer.size())));
        if (!readExactly(f.get(), piece, n)) return damaged();
        left -= zip_uint64_t(n);
        if (EVP_MAC_update(mac.get(), piece, size_t(n)) != 1 || !aes.apply(piece, n)) return damaged();
        if (!deflated) {
            if (n > out.size() - produced) return damaged();
            std::memcpy(out.data() + produced, piece, size_t(n));
            produced += n;
            ended = produced == out.size();
            continue;
        }
        if (ended) return damaged(); // bytes after the end of the deflate stream
        z.next_in = piece;
        z.avail_in = uInt(n);
        while (z.avail_in > 0 && !ended) {
            // With the output full, inflate still gets one spare byte: the end of
            // the stream may take no room, while any more data is an overlong entry.
            Bytef spare = 0;
            const bool full = produced == out.size();
            z.next_out = full ? &spare : reinterpret_cast<Bytef*>(out.data() + produced);
            z.avail_out = full ? 1 : uInt(out.size() - produced);
            const int r = inflate(&z, Z_NO_FLUSH);
            if (full) {
                if (z.avail_out == 0) return damaged();
            } else {
                produced = out.size() - qsizetype(z.avail_out);
            }
            if (r == Z_STREAM_END) {
                ended = true;
            } else if (r != Z_OK) {
                return damaged();
            }
        }
    }
    unsigned char stored[kAesMacBytes];
    unsigned char computed[EVP_MAX_MD_SIZE];
    size_t computedBytes = 0;
    if (!readExactly(f.get(), stored, kAesMacBytes) ||
        EVP_MAC_final(mac.get(), computed, &computedBytes, sizeof computed) != 1 ||
        computedBytes < kAesMacBytes || CRYPTO_memcmp(stored, computed, kAesMacBytes) != 0)
        return damaged();
    if (!ended || produced != out.size()) return damaged();
    // AE-1 entries carry the CRC as well; AE-2 ones store 0 there.
    if ((st.valid & ZIP_STAT_CRC) && st.crc != 0 &&
        crc32(0, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())) != st.crc)
        return damaged();
    return AesRead::Done;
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
        const QString text = openErrorText(&err);
        zip_error_fini(&err);
        return fail(error, text);
    }
    zip_error_fini(&err);
    std::unique_ptr<ZipArchive> a(new ZipArchive);
    a->archive_ = za;
    return a;
}

std::unique_ptr<ZipArchive> ZipArchive::openFile(const QString& path, Mode mode, QString* error) {
    if (mode == Mode::Truncate) {
        // libzip would write beside the file under a name of its own (which a
        // cut save left behind for good): the archive is built in memory and
        // saved through the program's own temporary file instead.
        auto writer = std::make_unique<AtomicFileWriter>(path);
        if (!writer->open()) return fail(error, writer->errorString());
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
        zip_t* za = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &err) : nullptr;
        if (!za) {
            if (buffer) zip_source_free(buffer);
            const QString text = zipErrorText(&err);
            zip_error_fini(&err);
            return fail(error, text);
        }
        zip_error_fini(&err);
        // The archive frees its source when it closes; the bytes are read after that.
        zip_source_keep(buffer);
        std::unique_ptr<ZipArchive> a(new ZipArchive);
        a->archive_ = za;
        a->buffer_ = buffer;
        a->writer_ = std::move(writer);
        return a;
    }
    const int flags = mode == Mode::Read ? ZIP_RDONLY : ZIP_CREATE;
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!za) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        const QString text =
            code == ZIP_ER_NOENT && !QFileInfo::exists(path) ? zipErrorText(&err) : openErrorText(&err);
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
    if (!password.isEmpty()) {
        QByteArray out;
        switch (readWinZipAes(archive_, zip_uint64_t(index), st, password, out, error_)) {
        case AesRead::Done:
            return out;
        case AesRead::Failed:
            return std::nullopt;
        case AesRead::NotHandled:
            break;
        }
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
    const int level = std::clamp(compressionLevel, 0, 9);
    zip_source_t* src = nullptr;
    if (data.size() > kDeflatePiece) {
        // Deflated in pieces on several threads from now on, while the entries
        // before it are written (libzip's default level is the smallest).
        std::unique_ptr<Deflated> deflated = deflateInPieces(data, level == 0 ? Z_BEST_COMPRESSION : level);
        src = zip_source_function(archive_, deflatedSource, deflated.get());
        if (src) deflated.release(); // the source frees it
    } else {
        // libzip reads the bytes at commit: they are shared with the caller, not copied.
        held_.push_back(data);
        const QByteArray& bytes = held_.back();
        src = zip_source_buffer(archive_, bytes.isEmpty() ? nullptr : bytes.constData(),
                                zip_uint64_t(bytes.size()), 0);
    }
    if (!src) {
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
    zip_set_file_compression(archive_, zip_uint64_t(idx), ZIP_CM_DEFLATE, zip_uint32_t(level));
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
        discard();
        return false;
    }
    archive_ = nullptr;
    held_.clear();
    if (!writer_) return true;
    std::unique_ptr<AtomicFileWriter> writer = std::move(writer_);
    zip_source_t* buffer = buffer_;
    buffer_ = nullptr;
    // An archive left without entries is no file at all, as libzip has it: it
    // removes its source, and the file it would have replaced goes.
    zip_stat_t st;
    zip_stat_init(&st);
    const bool opened = zip_source_open(buffer) == 0;
    if (!opened || zip_source_stat(buffer, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size == 0) {
        if (opened) zip_source_close(buffer);
        zip_source_free(buffer);
        writer->cancel();
        const QByteArray target = QFile::encodeName(writer->targetPath());
        if (::unlink(target.constData()) != 0 && errno != ENOENT) {
            error_ = QStringLiteral("remove: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        return true;
    }
    std::vector<char> piece(kChunk);
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_source_read(buffer, piece.data(), piece.size());
        if (n < 0) {
            error_ = QString::fromLocal8Bit(zip_error_strerror(zip_source_error(buffer)));
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!writer->write(QByteArrayView(piece.data(), qsizetype(n)))) {
            error_ = writer->errorString();
            ok = false;
            break;
        }
    }
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (!ok) return false;
    if (!writer->commit()) {
        error_ = writer->errorString();
        return false;
    }
    return true;
}

void ZipArchive::discard() {
    if (archive_) zip_discard(archive_);
    archive_ = nullptr;
    held_.clear();
    if (buffer_) zip_source_free(buffer_);
    buffer_ = nullptr;
    writer_.reset();
}

} // namespace platform
