#pragma once
// One running instance per user: a lock file in the runtime folder. The lock
// names its holder's process, so a lock left by a crashed instance is taken over.
#include <QString>
#include <memory>

class QLockFile;

class TJednaInstancja {
public:
    // folder empty: the user's runtime folder (the temporary folder without one).
    explicit TJednaInstancja(const QString& folder = {});
    ~TJednaInstancja();
    // True when this process now holds the lock (for as long as the object lives).
    bool Zajmij();
    QString Sciezka() const { return Sciezka_; }

private:
    QString Sciezka_;
    std::unique_ptr<QLockFile> Blokada_;
};
