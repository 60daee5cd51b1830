#include "JednaInstancja.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

TJednaInstancja::TJednaInstancja(const QString& folder) {
    QString f = folder;
    if (f.isEmpty()) f = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (f.isEmpty()) f = QDir::tempPath();
    QDir().mkpath(f);
    Sciezka_ = QDir(f).filePath(QStringLiteral("DornAltSemafor.lock"));
    Blokada_ = std::make_unique<QLockFile>(Sciezka_);
    // A lock is stale only when its process is gone, never by age: a long
    // workshop session must not be taken over by a second start.
    Blokada_->setStaleLockTime(0);
}

TJednaInstancja::~TJednaInstancja() = default;

bool TJednaInstancja::Zajmij() {
    return Blokada_->isLocked() || Blokada_->tryLock(0);
}
