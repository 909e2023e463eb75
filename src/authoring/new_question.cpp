/*
 * Stores a new user question. saveNewQuestion opens a transaction, takes the next user number,
 * builds the id from it, then inserts the tab_answ and tab_exer rows and raises the counters. The
 * commit comes last, so a throw from any step leaves nothing written.
 */
#include "new_question.h"

#include "database.h"
#include "user_question_ids.h"

namespace {

// For example, a count of 3 gives "?,?,?", and a count of 0 gives an empty text.
QString placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// For example, two exam points give the columns a1,a2,a2_1,a10,a13,k3,k4,f1 and eight
// placeholders.
void insertQuestionRow(Database& db, const QString& id, const NewQuestion& q) {
    QString columns = QStringLiteral("a1,a2,a2_1,a10,a13");
    Params values{id, q.answer, q.optionCount, q.chapterCode, q.typeCode};
    for (int i = 0; i < q.examPointIds.size(); ++i) {
        columns += QStringLiteral(",k") + QString::number(i + 3);
        values << q.examPointIds.at(i);
    }
    columns += QStringLiteral(",f1");
    values << 2;
    db.execute(QStringLiteral("insert into tab_answ (%1) values (%2)")
                   .arg(columns, placeholders(values.size())),
               values);
}

void insertContentRow(Database& db, const QString& id, const NewQuestion& q) {
    // Without an explanation the jx column is left out of the insert.
    if (q.explanation.isEmpty()) {
        db.execute(QStringLiteral("insert into tab_exer (a1,a15) values(?,?)"), {id, q.content});
    } else {
        db.execute(QStringLiteral("insert into tab_exer (a1,a15,jx) values(?,?,?)"),
                   {id, q.content, q.explanation});
    }
}

void countQuestion(Database& db, const NewQuestion& q) {
    // The chapter and the chapters above it: one statement, so a level named twice (a
    // four-character chapter is its own first four characters) counts once.
    const QString c = q.chapterCode;
    // For example, chapter "0102" gives "0102", "0102", "01" and "0", and the IN list raises row
    // "0102" once.
    db.execute(QStringLiteral("update tab_kmmc set c3=c3+1 where C1 in (?,?,?,?)"),
               {c, c.left(4), c.left(2), c.left(1)});
    if (q.examPointIds.isEmpty())
        return;
    Params points;
    for (const QString& id : q.examPointIds)
        points << id;
    db.execute(QStringLiteral("update tab_rule set q=q+1 where ftid in (%1)")
                   .arg(placeholders(points.size())),
               points);
    // The catalogue rows the exam points lie under: entries (first six characters) and
    // groups (first two), each raised once per question.
    QStringList rows;
    // For example, an id "ab1234xx" adds "ab1234" and "ab". The check ignores case.
    for (const QString& id : q.examPointIds) {
        for (const QString& prefix : {id.left(6), id.left(2)}) {
            if (!rows.contains(prefix, Qt::CaseInsensitive))
                rows << prefix;
        }
    }
    Params catalogue;
    for (const QString& r : rows)
        catalogue << r;
    db.execute(QStringLiteral("update tab_fgmc set q=q+1 where id in (%1)")
                   .arg(placeholders(catalogue.size())),
               catalogue);
}

}  // namespace

QString saveNewQuestion(Database& db, const NewQuestion& question) {
    Transaction tx(db);
    const int number = nextUserQuestionNumber(db);
    // Returns before any insert, so nothing is committed.
    if (number > kMaxUserQuestionNumber)
        return {};
    const QString id =
        userQuestionId(question.chapterCode, question.typeCode, question.optionCount, number);
    insertQuestionRow(db, id, question);
    insertContentRow(db, id, question);
    countQuestion(db, question);
    tx.commit();
    return id;
}
