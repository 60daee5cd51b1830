// Prints the MIME type Qt gives each file named on the command line, one a line.
// A child process of the install tests: its MIME database comes from the
// XDG_DATA_HOME and XDG_DATA_DIRS it is started with.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication aplikacja(argc, argv);
    const QMimeDatabase baza;
    for (const QString& plik : QCoreApplication::arguments().mid(1))
        std::printf("%s\n", qPrintable(baza.mimeTypeForFile(plik).name()));
    return 0;
}
