#pragma once
// One running instance per user: a lock file in the runtime folder. The lock
// names its holder's process; only a holder that still runs on this machine
// keeps a second start out. A lock naming no live process is stale and taken
// over.
#include <QString>
#include <memory>

class QLockFile;

// How taking the lock went.
enum class TWynikBlokady {
    Zajeta,        // this process holds the lock
    InnaInstancja, // a live instance holds it: "Application has already been started!"
    BrakFolderu    // no lock file can be made, neither in the folder nor in the temporary folder
};

class TJednaInstancja {
public:
    // folder empty: the user's runtime folder (the temporary folder without one).
    explicit TJednaInstancja(const QString& folder = {});
    ~TJednaInstancja();
    // The lock is held for as long as the object lives.
    TWynikBlokady Zajmij();
    // Where the lock file is (after Zajmij: where it was taken, or last tried).
    QString Sciezka() const { return Sciezka_; }
    // How long an unreadable lock file may be in the writing by a starting
    // instance before it counts as stale.
    void UstawCzasZapisuBlokady(int ms) { CzasZapisu_ = ms; }

private:
    TWynikBlokady ZajmijW(const QString& sciezka);
    bool CzyZywyWlasciciel(QLockFile& blokada) const;

    QString Folder_;
    QString Sciezka_;
    std::unique_ptr<QLockFile> Blokada_;
    int CzasZapisu_ = 500;
};
