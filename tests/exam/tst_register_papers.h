#pragma once

// Stored papers for the tests of the score register and the export: paper tables with
// the exam's column layout, their questions and their register rows.
#include "database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace papers {

// A paper table with the columns and types the exam gives it.
inline void createPaperTable(Database& db, const QString& table) {
    db.execute(QStringLiteral(
                   "CREATE TABLE %1 (A1 TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, A2 TEXT, "
                   "A2_1 INTEGER, K3 TEXT, K4 TEXT, K5 TEXT, K6 TEXT, K7 TEXT, K8 TEXT, K9 TEXT, "
                   "K10 TEXT, K11 TEXT, K12 TEXT, A10 TEXT, A13 INTEGER, A14 TEXT, E1 TEXT, "
                   "E2 TEXT, E2_1 TEXT, E3 INTEGER, E4 INTEGER, jx BLOB, csbs TEXT, F1 INTEGER)")
                   .arg(table));
}

struct Question {
    QString id;
    QString answer;
    int type = 61;
    QVariant jx;             // explanation (rich text), NULL when none
    QStringList examPoints;  // K3, K4, ... as stored
};

inline void addQuestion(Database& db, const QString& table, const Question& q) {
    QVariantList k;
    for (int i = 0; i < 10; ++i)
        k << (i < q.examPoints.size() ? QVariant(q.examPoints[i]) : QVariant());
    db.execute(QStringLiteral("INSERT INTO %1 (A1,A2,A2_1,A13,jx,E2_1,F1,K3,K4,K5,K6,K7,K8,K9,"
                              "K10,K11,K12) VALUES (?,?,4,?,?,'',0,?,?,?,?,?,?,?,?,?,?)")
                   .arg(table),
               QVariantList{q.id, q.answer, q.type, q.jx} + k);
}

// A register row; `score` and `timeUsed` NULL for a paper not graded yet.
inline void addRegisterRow(Database& db, const QString& table, const QString& name, int serial,
                           const QString& date, const QVariant& score = {},
                           const QVariant& timeUsed = {}) {
    db.execute(QStringLiteral("INSERT INTO tab_cj (A1,A3,A3_1,D1,A6,D2) VALUES (?,?,?,?,?,?)"),
               {table, name, serial, date, score, timeUsed});
}

}  // namespace papers
