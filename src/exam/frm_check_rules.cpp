/*
 * Computes the score register's figures and rules from the database. These cover the pass mark
 * from full marks, the exam, pass and average counts, the minimum-mark tip, whether a paper table
 * can be reviewed, and the graded papers in date order for the trend chart. Each function reads
 * through the Dataset or Database it is given and keeps no state of its own.
 */
#include "frm_check_rules.h"

#include "database.h"
#include "dataset.h"
#include "shared_routines.h"
#include "sql_text.h"

#include <cmath>

int passMarkOf(int totalScore) {
    return totalScore / 5 * 3;
}

RegisterFigures registerFigures(Dataset& cj, Dataset& query, int passMark) {
    RegisterFigures f;
    f.examCount = cj.recordCount();
    cj.setFilter(QStringLiteral("A6 >=") + QString::number(passMark));
    // passCount keeps its default 0 when no row reaches the pass mark.
    if (cj.recordCount() > 0)
        f.passCount = cj.recordCount();
    cj.setFilter(QString());
    // avg skips NULL scores, so ungraded papers don't pull the average down.
    query.open(QStringLiteral("select avg(A6) as avg_fs from tab_cj"));
    // The default rounding mode rounds half to even: 72.5 gives 72.
    f.averageScore =
        static_cast<int>(std::nearbyint(query.field(QStringLiteral("avg_fs")).asFloat()));
    return f;
}

QString leastMarkTip(Database& db) {
    const Field leastMark(db.scalar(QStringLiteral("select LeastMark from tab_plan")));
    return QStringLiteral("[提示]：成绩少于 ") + leastMark.asString() +
           QStringLiteral(" 分的试卷，不被保留。");
}

bool paperCanBeOpened(Database& db, const QString& table) {
    // The table name is checked first, and then quoted by quotedIdentifier before it goes into the
    // count query.
    if (!isPaperTableName(table) || !db.tableExists(table))
        return false;
    return db.scalar(QStringLiteral("select count(*) from %1").arg(quotedIdentifier(table)))
               .toLongLong() > 0;
}

QVector<ScorePoint> scoreTrend(Database& db) {
    Dataset rows(QStringLiteral("scoreTrend"), &db);
    rows.open(
        QStringLiteral("select D1, A3_1, A6 from tab_cj where A6 is not null "
                       "order by substr(D1,1,10), A3_1"));
    QVector<ScorePoint> points;
    for (rows.first(); !rows.eof(); rows.next()) {
        ScorePoint p;
        p.date = rows.field(QStringLiteral("D1")).asString().left(10);
        p.serial = static_cast<int>(rows.field(QStringLiteral("A3_1")).asInteger());
        p.score = rows.field(QStringLiteral("A6")).asFloat();
        points.push_back(p);
    }
    return points;
}
