#pragma once

#include <QString>
#include <QVector>

class Database;
class Dataset;

// The score register's figures and the rules around them, without a window.

// The pass mark of a paper whose full marks are `totalScore`: totalScore div 5 times 3
// (60 for 100, 57 for 99).
int passMarkOf(int totalScore);

struct RegisterFigures {
    int examCount = 0;     // "考试次数": papers in the register
    int passCount = 0;     // "及格次数": papers scoring at least the pass mark
    int averageScore = 0;  // "平均成绩": average over the graded papers, half to even
};

// The figures of the register `cj` (the register table, open): its rows, the rows whose
// score reaches `passMark` (found through the filter "A6 >=" + pass mark, which is
// cleared afterwards) and the average score read with `query`. Papers not yet graded
// (A6 NULL) count only as exams taken.
RegisterFigures registerFigures(Dataset& cj, Dataset& query, int passMark);

// "[提示]：成绩少于 " + LeastMark as stored + " 分的试卷，不被保留。"
QString leastMarkTip(Database& db);

// Whether a register row's paper can be reviewed: its table exists and holds questions.
bool paperCanBeOpened(Database& db, const QString& table);

// A graded paper on the score trend.
struct ScorePoint {
    QString date;  // creation date as stored
    int serial = 0;
    double score = 0;
};

// The graded papers in order of creation date (and serial within a day).
QVector<ScorePoint> scoreTrend(Database& db);
