/*
 * Reads the answer time and type code of each question type of one exam type into two parallel
 * vectors. It replaces the globals only after the whole table has been read. For example, examType
 * 3 reads tab_tx3.
 */
#include "answer_times.h"

#include "dataset.h"
#include "globals.h"

#include <cmath>

void LoadAnswerTimes(Database& db, int examType) {
    Dataset q(QStringLiteral("answerTimes"), &db);
    q.open(QStringLiteral("select * from tab_tx") + QString::number(examType == 0 ? 1 : examType));
    if (q.isEmpty())
        return;
    QVector<int> times(q.recordCount());
    QVector<int> types(q.recordCount());
    int i = 0;
    for (q.first(); !q.eof(); q.next(), ++i) {
        times[i] =
            static_cast<int>(std::nearbyint(q.field(QStringLiteral("time")).asFloat() * 600.0));
        types[i] = static_cast<int>(q.field(QStringLiteral("A1")).asInteger());
    }
    AnswerTimes = times;
    AnswerTimeTypes = types;
}
