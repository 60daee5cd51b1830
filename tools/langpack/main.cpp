// Turns a language file kept as UTF-8 text into the archive the language
// module reads: one entry, UTF-16LE with a byte-order mark, deflated.
//   langpack <input.txt> <output.zip> <entry name>
#include "ZipArchive.h"

#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: langpack <input.txt> <output.zip> <entry name>\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "langpack: cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray utf8 = in.readAll();
    if (utf8.startsWith("\xEF\xBB\xBF")) utf8.remove(0, 3);
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(utf8);
    if (decoder.hasError()) {
        std::fprintf(stderr, "langpack: %s is not valid UTF-8\n", argv[1]);
        return 1;
    }
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray utf16 = encoder.encode(text);

    QString error;
    auto zip = platform::ZipArchive::openFile(QString::fromLocal8Bit(argv[2]),
                                              platform::ZipArchive::Mode::Truncate, &error);
    if (!zip || !zip->write(QString::fromLocal8Bit(argv[3]), utf16) || !zip->commit()) {
        std::fprintf(stderr, "langpack: cannot write %s: %s\n", argv[2],
                     qPrintable(zip ? zip->errorString() : error));
        return 1;
    }
    return 0;
}
