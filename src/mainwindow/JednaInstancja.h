#pragma once
// One running instance per user. The lock's places follow from the user's
// number alone, never from the environment: a start through su, sudo -u, ssh or
// a desktop that sets no runtime folder once ran a second instance on the same
// options and port, because the lock lived in $XDG_RUNTIME_DIR. The places are
// /run/user/<uid> (when it is there and the user's) and /tmp/dornalt-<uid>
// (made for the user when absent); the lock is taken in each of them that is
// the user's own, so two starts that see different places still meet in the
// temporary one. A place that is a link, another user's or open to others'
// writes is not used: nobody else can make the lock for the user, or point
// its writing elsewhere.
//
// The lock names its holder's process; only a holder that still runs on this
// machine keeps a second start out. A lock naming no live process is stale and
// taken over.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QLockFile;

// How taking the lock went.
enum class TWynikBlokady {
    Zajeta,        // this process holds the lock
    InnaInstancja, // a live instance holds it: "Application has already been started!"
    BrakFolderu    // no lock file can be made in any of the places
};

class TJednaInstancja {
public:
    // korzen: the folder the places are looked for under, "/" for the program
    // (tests run programs side by side, each under a root of its own).
    explicit TJednaInstancja(const QString& korzen = QStringLiteral("/"));
    ~TJednaInstancja();
    // The lock is held for as long as the object lives.
    TWynikBlokady Zajmij();
    // Where the lock file is (after Zajmij: the first place it was taken, or
    // where it was held by another instance, or the last place tried).
    QString Sciezka() const { return Sciezka_; }
    // The lock files this object holds.
    QStringList Zajete() const;
    // The places for the user `uid` under the root, in the order they are taken.
    static QStringList Miejsca(const QString& korzen, unsigned uid);
    // How long an unreadable lock file may be in the writing by a starting
    // instance before it counts as stale.
    void UstawCzasZapisuBlokady(int ms) { CzasZapisu_ = ms; }

private:
    TWynikBlokady ZajmijW(const QString& sciezka);
    bool CzyZywyWlasciciel(QLockFile& blokada) const;

    QString Korzen_;
    QString Sciezka_;
    std::vector<std::unique_ptr<QLockFile>> Blokady_;
    int CzasZapisu_ = 500;
};
