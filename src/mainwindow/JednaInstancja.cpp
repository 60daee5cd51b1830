#include "JednaInstancja.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace {

const QString NazwaBlokady = QStringLiteral("DornAltSemafor.lock");

bool ProcesDziala(qint64 pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

TJednaInstancja::TJednaInstancja(const QString& folder) : Folder_(folder) {
    if (Folder_.isEmpty()) Folder_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (Folder_.isEmpty()) Folder_ = QDir::tempPath();
    Sciezka_ = QDir(Folder_).filePath(NazwaBlokady);
}

TJednaInstancja::~TJednaInstancja() = default;

TWynikBlokady TJednaInstancja::Zajmij() {
    if (Blokada_ && Blokada_->isLocked()) return TWynikBlokady::Zajeta;
    QDir().mkpath(Folder_);
    const TWynikBlokady wynik = ZajmijW(QDir(Folder_).filePath(NazwaBlokady));
    if (wynik != TWynikBlokady::BrakFolderu) return wynik;
    // A read-only or full runtime folder must not keep the program from
    // starting: the temporary folder is shared, so the lock there names the user.
    const QString zapasowa =
        QDir(QDir::tempPath()).filePath(QStringLiteral("DornAltSemafor-%1.lock").arg(::getuid()));
    return ZajmijW(zapasowa);
}

TWynikBlokady TJednaInstancja::ZajmijW(const QString& sciezka) {
    Sciezka_ = sciezka;
    Blokada_ = std::make_unique<QLockFile>(sciezka);
    // A lock is stale only when its holder is gone, never by age: a long
    // workshop session must not be taken over by a second start.
    Blokada_->setStaleLockTime(0);
    if (Blokada_->tryLock(0)) return TWynikBlokady::Zajeta;
    if (Blokada_->error() != QLockFile::LockFailedError) return TWynikBlokady::BrakFolderu;
    if (CzyZywyWlasciciel(*Blokada_)) return TWynikBlokady::InnaInstancja;
    // Empty, unreadable, from another machine or naming a process that is gone:
    // left behind, so taken over. Two instances starting together both get here;
    // only one of them creates the new file.
    Blokada_->removeStaleLockFile();
    if (Blokada_->tryLock(0)) return TWynikBlokady::Zajeta;
    return Blokada_->error() == QLockFile::LockFailedError ? TWynikBlokady::InnaInstancja
                                                           : TWynikBlokady::BrakFolderu;
}

bool TJednaInstancja::CzyZywyWlasciciel(QLockFile& blokada) const {
    qint64 pid = 0;
    QString host, aplikacja;
    // An instance starting this very moment has made the file but may not have
    // written its name into it yet.
    QElapsedTimer t;
    t.start();
    while (!blokada.getLockInfo(&pid, &host, &aplikacja)) {
        if (t.elapsed() >= CzasZapisu_) return false;
        QThread::msleep(20);
    }
    // The runtime folder belongs to this machine: a lock naming another one was
    // left by a copied home or a renamed machine, and its process cannot be here.
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return false;
    return ProcesDziala(pid);
}
