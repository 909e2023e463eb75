#include "bank_session.h"

#include "bank_files.h"
#include "database.h"
#include "statement.h"

#include <QFileInfo>
#include <QUuid>

QString startBankSession(Database& db) {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        Transaction tx(db);
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS tab_session (id TEXT)"));
        db.execute(QStringLiteral("DELETE FROM tab_session"));
        db.execute(QStringLiteral("INSERT INTO tab_session (id) VALUES (?)"), {id});
        tx.commit();
    }
    // The file alone now holds the id: a crash of this session leaves a -wal that carries
    // the same id, which the next start accepts.
    Statement checkpoint(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (checkpoint.step() && checkpoint.column(0).toInt() != 0)
        qWarning("bank: the -wal could not be moved into the file at the start of the session");
    db.setWriteStamp(QStringLiteral("UPDATE tab_session SET id=?"), {id});
    return id;
}

QString bankSessionId(Database& db) {
    if (!db.tableExists(QStringLiteral("tab_session")))
        return {};
    return db.scalar(QStringLiteral("SELECT id FROM tab_session LIMIT 1")).toString();
}

bool walBelongsToBank(Database& withWal, const QString& path, const QByteArray& key) {
    if (!QFileInfo::exists(walPathOf(path)))
        return true;
    Database fileAlone;
    fileAlone.openForCheck(path, key, Database::WalUse::Ignore);
    return bankSessionId(withWal) == bankSessionId(fileAlone);
}
