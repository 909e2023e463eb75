/*
 * Derives the paths of SQLite's WAL side files from a bank path. Before a read-write open, it
 * checks the bank, its folder and those files for writing, and removes or grants write access to a
 * side file where it can. It returns the first path that still blocks writing.
 */
#include "bank_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// For example, "bank.db" gives "bank.db-wal".
QString walPathOf(const QString& bankPath) {
    return bankPath + QStringLiteral("-wal");
}

QString shmPathOf(const QString& bankPath) {
    return bankPath + QStringLiteral("-shm");
}

namespace {

bool writableOrAbsent(const QString& path) {
    const QFileInfo info(path);
    return !info.exists() || info.isWritable();
}

}  // namespace

QString prepareBankForWriting(const QString& bankPath) {
    const QFileInfo bank(bankPath);
    if (!bank.isWritable())
        return bankPath;
    // SQLite creates the -wal and -shm beside the bank and removes the -wal when it closes.
    const QString folder = bank.absolutePath();
    if (!QFileInfo(folder).isWritable())
        return folder;

    const QString shm = shmPathOf(bankPath);
    // An -shm that exists but cannot be written is removed; if the removal fails, its path is
    // returned.
    if (!writableOrAbsent(shm) && !QFile::remove(shm))
        return shm;

    const QString wal = walPathOf(bankPath);
    if (!writableOrAbsent(wal)) {
        const QFileInfo info(wal);
        // An empty -wal is removed; one with content gets owner write permission and is checked
        // again.
        if (info.size() == 0) {
            if (!QFile::remove(wal))
                return wal;
        } else if (!QFile::setPermissions(wal, info.permissions() | QFile::WriteOwner) ||
                   !QFileInfo(wal).isWritable()) {
            return wal;
        }
    }
    // An empty result means nothing stops writing.
    return {};
}
