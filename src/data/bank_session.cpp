#include "bank_session.h"

#include "bank_files.h"
#include "database.h"
#include "statement.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <limits>

namespace {

// PRAGMA takes no bound parameters; the id is a number this program made.
QString stampStatement(qint64 id) {
    return QStringLiteral("PRAGMA user_version = %1").arg(id);
}

}  // namespace

qint64 startBankSession(Database& db) {
    const qint64 previous = bankSessionId(db);
    qint64 id = 0;
    while (id == 0 || id == previous)
        id = QRandomGenerator::system()->bounded(1, std::numeric_limits<qint32>::max());
    {
        Transaction tx(db);
        db.execute(stampStatement(id));
        tx.commit();
    }
    // The file alone now holds the id: a crash of this session leaves a -wal that carries
    // the same id, which the next start accepts.
    Statement checkpoint(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (checkpoint.step() && checkpoint.column(0).toInt() != 0)
        qWarning("bank: the -wal could not be moved into the file at the start of the session");
    db.setWriteStamp(stampStatement(id), {});
    return id;
}

qint64 bankSessionId(Database& db) {
    return db.scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
}

bool walBelongsToBank(Database& withWal, const QString& path, const QByteArray& key) {
    if (!QFileInfo::exists(walPathOf(path)))
        return true;
    Database fileAlone;
    fileAlone.openForCheck(path, key, Database::WalUse::Ignore);
    return bankSessionId(withWal) == bankSessionId(fileAlone);
}
