#pragma once

// Stored papers for the tests of the score register and the export: paper tables with
// the exam's column layout, their questions and their register rows.
#include "database.h"
#include "paper_creation.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace papers {

// A paper table as the exam creates it.
inline void createPaperTable(Database& db, const QString& table) {
    db.execute(paperTableDdl(table));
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
