#pragma once
// A file replaced only by a complete write. The bytes go to the program's own
// temporary file beside the target (platform::AtomicFileWriter), which is
// renamed over it when every write and the final sync succeeded; on any
// failure the temporary goes and an older file of the same name stays as it was.
//
// QSaveFile once did this and was not enough: a short write (a full disk) was
// no error to it, and its commit() flushed the last buffered bytes without
// looking at the result, so a truncated file replaced the old one while the
// save reported success. Its temporaries, left by a crash, also carried no
// mark of the program and were never removed.
#include "AtomicFile.h"

#include <QByteArrayView>
#include <QString>

class TZapisPliku {
public:
    explicit TZapisPliku(const QString& sciezka);
    TZapisPliku(const TZapisPliku&) = delete;
    TZapisPliku& operator=(const TZapisPliku&) = delete;
    ~TZapisPliku() = default;

    bool Otworz();
    // False when the bytes did not all reach the file; the file is then
    // abandoned and every later call fails.
    bool Pisz(QByteArrayView dane);
    // Syncs, checks and renames over the target; false leaves the target as it was.
    bool Zatwierdz();
    // Drops the temporary; the target stays as it was.
    void Anuluj();
    // The system's reason of the first failure.
    QString Blad() const { return Plik_.errorString(); }

private:
    platform::AtomicFileWriter Plik_;
};
