#pragma once
// A file replaced only by a complete write. The bytes go to a temporary file
// beside the target, which is renamed over it when every write and the final
// flush succeeded; on any failure the temporary goes and an older file of the
// same name stays as it was.
//
// QSaveFile alone is not enough: a short write (a full disk) is no error to it,
// and its commit() flushes the last buffered bytes without looking at the
// result, so a truncated file replaced the old one while the save reported
// success. Here the file is unbuffered, every write is checked for its whole
// length, and an error already seen cancels the commit.
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

class TZapisPliku {
public:
    explicit TZapisPliku(const QString& sciezka);
    TZapisPliku(const TZapisPliku&) = delete;
    TZapisPliku& operator=(const TZapisPliku&) = delete;
    ~TZapisPliku();

    bool Otworz();
    // False when the bytes did not all reach the file; the file is then
    // abandoned and every later call fails.
    bool Pisz(QByteArrayView dane);
    // Flushes, checks and renames over the target; false leaves the target as it was.
    bool Zatwierdz();
    // Drops the temporary; the target stays as it was.
    void Anuluj();
    // The system's reason of the first failure.
    QString Blad() const { return Blad_; }

private:
    void Porzuc();

    QSaveFile Plik_;
    bool Otwarty_ = false;
    bool Nieudany_ = false;
    QString Blad_;
};
