// A process killed in the middle of a save, as a crash or `kill -9` cuts one:
//   przerwany-zapis plik FILE       a file written in pieces, half written
//   przerwany-zapis archiwum FILE   an archive with an entry, before its commit
// It prints nothing and never ends by itself: it kills itself with SIGKILL.
#include "AtomicFile.h"
#include "ZipArchive.h"

#include <QByteArray>
#include <QString>
#include <csignal>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const QString sciezka = QString::fromLocal8Bit(argv[2]);
    const QByteArray dane(200000, 'n');
    if (std::strcmp(argv[1], "plik") == 0) {
        platform::AtomicFileWriter zapis(sciezka);
        if (!zapis.open() || !zapis.write(dane)) return 1;
        std::raise(SIGKILL);
    } else if (std::strcmp(argv[1], "archiwum") == 0) {
        auto zip = platform::ZipArchive::openFile(sciezka, platform::ZipArchive::Mode::Truncate);
        if (!zip || !zip->write(QStringLiteral("set"), dane, "pw")) return 1;
        std::raise(SIGKILL);
    }
    return 2;
}
