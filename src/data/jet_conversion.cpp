/*
 * Converts a Jet bank from an earlier version of the program into an encrypted bank of this
 * program and recovers from a conversion that was cut short. convertJetBank has writeConvertedBank
 * write the new bank at path + ".new". It then renames the original to the name keptJetBankPath
 * picks and renames the new bank onto path. recoverJetConversion relies on that order: with
 * nothing at path, a .new with no -wal is complete, and otherwise the highest-numbered kept
 * original goes back.
 */
#include "jet_conversion.h"

#include "database.h"
#include "db_error.h"
#include "jet_file.h"
#include "schema.h"
#include "table_rows.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtDebug>

namespace {

// Removes the file together with the -wal, -shm and -journal files SQLite may leave beside it;
// files that are missing are passed over.
void removeWithJournal(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

bool isPaperTable(const QString& name) {
    // Matches tab_exam followed only by digits, in any case: 'TAB_EXAM12' matches, while
    // 'tab_exam' and 'tab_exam1a' do not.
    static const QRegularExpression paper(QStringLiteral("^tab_exam[0-9]+$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return paper.match(name).hasMatch();
}

}  // namespace

// The new bank is closed, its -wal folded in, when this returns.
void writeConvertedBank(const TableSource& source, const QString& target) {
    const QStringList fixed = fixedTableNames();
    const QStringList tables = source.tableNames();
    for (const QString& name : fixed) {
        if (findTable(source, name).isEmpty())
            throw DbError(
                QStringLiteral("the old bank has no table %1: not a question bank").arg(name));
    }
    Database db;
    db.open(target, bankKey(), Database::OpenMode::CreateIfMissing);
    createBankSchema(db);
    Transaction tx(db);
    for (const QString& table : tables) {
        QString ours;
        // A fixed table matches the Jet name in any case and takes this program's spelling of it.
        for (const QString& name : fixed) {
            if (name.compare(table, Qt::CaseInsensitive) == 0)
                ours = name;
        }
        if (ours.isEmpty() && isPaperTable(table)) {
            ours = table.toLower();
            db.execute(paperTableDdl(ours));
        }
        if (ours.isEmpty()) {
            qInfo("Jet bank conversion: table %s left out", qUtf8Printable(table));
            continue;
        }
        // The commit comes only after every table has gone in, so one refused row stops the whole
        // bank.
        const QStringList leftOut =
            appendRows(db, ours, source.readTable(table), ExtraColumns::LeaveOut);
        if (!leftOut.isEmpty())
            qInfo("Jet bank conversion: columns of %s left out: %s", qUtf8Printable(table),
                  qUtf8Printable(leftOut.join(QStringLiteral(", "))));
    }
    tx.commit();
    // Truncating the -wal after the commit leaves all the data in the main file, which is what
    // lets recoverJetConversion treat a .new with no -wal as whole.
    db.executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
}

QString keptJetBankPath(const QString& path) {
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    QString kept = stem + QStringLiteral(".jet.mdb");
    // '/d/bank.mdb' gives '/d/bank.jet.mdb', then '/d/bank.jet.2.mdb' and '/d/bank.jet.3.mdb' as
    // each name is taken.
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = stem + QStringLiteral(".jet.%1.mdb").arg(n);
    return kept;
}

bool recoverJetConversion(const QString& path) {
    if (QFileInfo::exists(path))
        return false;
    const QString converted = path + QStringLiteral(".new");
    // The converted bank is closed and its -wal folded in before the first rename, so a
    // .new found without the bank is whole.
    if (QFileInfo(converted).isFile() && !QFileInfo::exists(converted + QStringLiteral("-wal"))) {
        if (!QFile::rename(converted, path))
            return false;
        QFile::remove(converted + QStringLiteral("-shm"));
        qInfo("Jet bank conversion finished after an interruption: %s", qUtf8Printable(path));
        return true;
    }
    // The newest original kept is the last name keptJetBankPath gave.
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    QString newest;
    // Counts up from the unnumbered name and stops at the first name that is missing.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? stem + QStringLiteral(".jet.mdb")
                                    : stem + QStringLiteral(".jet.%1.mdb").arg(n);
        if (!QFileInfo::exists(name))
            break;
        newest = name;
    }
    // The looksLikeJet check keeps a file of any other kind from being moved onto path.
    if (newest.isEmpty() || !JetFile::looksLikeJet(newest) || !QFile::rename(newest, path))
        return false;
    removeWithJournal(converted);
    qInfo("Jet bank conversion undone after an interruption: %s", qUtf8Printable(path));
    return true;
}

QString convertJetBank(const QString& path) {
    const QString target = path + QStringLiteral(".new");
    removeWithJournal(target);
    try {
        // The JetFile exists only inside the try, so it is closed before the original is renamed.
        const JetFile jet(path);
        writeConvertedBank(jet, target);
    } catch (...) {
        removeWithJournal(target);
        throw;
    }
    const QString kept = keptJetBankPath(path);
    if (!QFile::rename(path, kept)) {
        removeWithJournal(target);
        throw DbError(QStringLiteral("cannot keep the Jet bank as %1").arg(kept));
    }
    if (!QFile::rename(target, path)) {
        // Moving the original back means a failed second rename still leaves it at path.
        QFile::rename(kept, path);
        removeWithJournal(target);
        throw DbError(QStringLiteral("cannot put the converted bank in place: %1").arg(path));
    }
    // The new bank itself has already moved; this removes whatever side files of .new remain.
    removeWithJournal(target);
    return kept;
}
