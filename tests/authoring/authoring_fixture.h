#pragma once

#include "database.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// What the authoring tests read back from the TempBank fixture (chapters 0 > 01 > 0101 >
// 010101, 010102; catalogue group 01 with entries 010001 (点一, 点二) and 010002 (点三);
// question 0101010001 holds 010001000001 and 010001000002, 0101010002 holds 010002000001).

inline QVariant scalarOf(Database& db, const QString& sql, const QVariant& key = {}) {
    return key.isValid() ? db.scalar(sql, {key}) : db.scalar(sql);
}

inline qint64 chapterCount(Database& db, const QString& code) {
    return db.scalar(QStringLiteral("SELECT C3 FROM tab_kmmc WHERE C1=?"), {code}).toLongLong();
}

inline qint64 ruleCount(Database& db, const QString& ftid) {
    return db.scalar(QStringLiteral("SELECT q FROM tab_rule WHERE ftid=?"), {ftid}).toLongLong();
}

inline qint64 catalogueCount(Database& db, const QString& id) {
    return db.scalar(QStringLiteral("SELECT q FROM tab_fgmc WHERE id=?"), {id}).toLongLong();
}

inline qint64 rowCount(Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
}

// Makes every later write to `table` fail, as a full disk or a damaged file would.
inline void failWritesTo(Database& db, const QString& table) {
    for (const char* op : {"INSERT", "UPDATE"}) {
        db.execute(QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 BEGIN "
                                  "SELECT RAISE(ABORT, 'disk full'); END")
                       .arg(table, QLatin1String(op)));
    }
}

inline QByteArray rtfWithBold() {
    return QByteArrayLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain {\\b bold} end\\par}");
}
