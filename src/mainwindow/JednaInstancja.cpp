#include "JednaInstancja.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString NazwaBlokady = QStringLiteral("DornAltSemafor.lock");

bool ProcesDziala(qint64 pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The folder is the user's own: a folder (not a link to one), owned by the
// user, which no one else may write. A temporary folder may be made here;
// the runtime folder is the system's to make.
bool FolderUzytkownika(const QString& sciezka, bool utworz) {
    const QByteArray nazwa = QFile::encodeName(sciezka);
    struct stat st {};
    if (::lstat(nazwa.constData(), &st) != 0) {
        if (errno != ENOENT || !utworz) return false;
        if (::mkdir(nazwa.constData(), 0700) != 0 && errno != EEXIST) return false;
        if (::lstat(nazwa.constData(), &st) != 0) return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    // The user's own folder left open to others is closed again; it is the user's to change.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && ::chmod(nazwa.constData(), 0700) != 0) return false;
    return true;
}

} // namespace

TJednaInstancja::TJednaInstancja(const QString& korzen) : Korzen_(korzen) {
    const QStringList miejsca = Miejsca(Korzen_, ::getuid());
    Sciezka_ = QDir(miejsca.last()).filePath(NazwaBlokady);
}

TJednaInstancja::~TJednaInstancja() = default;

QStringList TJednaInstancja::Miejsca(const QString& korzen, unsigned uid) {
    const QDir k(korzen);
    return {k.filePath(QStringLiteral("run/user/%1").arg(uid)),
            k.filePath(QStringLiteral("tmp/dornalt-%1").arg(uid))};
}

QStringList TJednaInstancja::Zajete() const {
    QStringList w;
    for (const auto& b : Blokady_)
        w << b->fileName();
    return w;
}

TWynikBlokady TJednaInstancja::Zajmij() {
    if (!Blokady_.empty()) return TWynikBlokady::Zajeta;
    const QStringList miejsca = Miejsca(Korzen_, ::getuid());
    QString pierwsza;
    for (qsizetype i = 0; i < miejsca.size(); ++i) {
        const bool tymczasowe = i == miejsca.size() - 1;
        if (!FolderUzytkownika(miejsca[i], tymczasowe)) continue;
        const QString sciezka = QDir(miejsca[i]).filePath(NazwaBlokady);
        switch (ZajmijW(sciezka)) {
        case TWynikBlokady::Zajeta:
            if (pierwsza.isEmpty()) pierwsza = sciezka;
            break;
        case TWynikBlokady::InnaInstancja:
            Blokady_.clear();
            Sciezka_ = sciezka;
            return TWynikBlokady::InnaInstancja;
        case TWynikBlokady::BrakFolderu:
            break;
        }
    }
    if (Blokady_.empty()) return TWynikBlokady::BrakFolderu;
    Sciezka_ = pierwsza;
    return TWynikBlokady::Zajeta;
}

TWynikBlokady TJednaInstancja::ZajmijW(const QString& sciezka) {
    Sciezka_ = sciezka;
    auto blokada = std::make_unique<QLockFile>(sciezka);
    // A lock is stale only when its holder is gone, never by age: a long
    // workshop session must not be taken over by a second start.
    blokada->setStaleLockTime(0);
    TWynikBlokady wynik = TWynikBlokady::Zajeta;
    if (!blokada->tryLock(0)) {
        if (blokada->error() != QLockFile::LockFailedError) return TWynikBlokady::BrakFolderu;
        if (CzyZywyWlasciciel(*blokada)) return TWynikBlokady::InnaInstancja;
        // Empty, unreadable, from another machine or naming a process that is gone:
        // left behind, so taken over. Two instances starting together both get here;
        // only one of them creates the new file.
        blokada->removeStaleLockFile();
        if (!blokada->tryLock(0))
            wynik = blokada->error() == QLockFile::LockFailedError ? TWynikBlokady::InnaInstancja
                                                                   : TWynikBlokady::BrakFolderu;
    }
    if (wynik == TWynikBlokady::Zajeta) Blokady_.push_back(std::move(blokada));
    return wynik;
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
    // The places belong to this machine: a lock naming another one was left by
    // a copied home or a renamed machine, and its process cannot be here.
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return false;
    return ProcesDziala(pid);
}
