#pragma once

// Small helpers the mock-exam tests share: a bank with a fixed day, questions added in a
// test, and a paper made of chosen questions.

#include "data_module.h"
#include "database.h"
#include "paper_creation.h"
#include "paper_generation.h"
#include "sql_text.h"
#include "temp_bank.h"

#include <QStringList>

#include <memory>

namespace examtest {

inline constexpr const char* kToday = "2026-12-11";

inline std::unique_ptr<TempBank> bank() {
    auto b = std::make_unique<TempBank>();
    b->dm().setToday(QDate(2026, 12, 11));
    return b;
}

inline QVariant value(Database& db, const QString& sql, const Params& p = {}) {
    return db.scalar(sql, p);
}

// A question with its content row: `f1` NULL when it is not a number.
inline void addQuestion(Database& db, const QString& id, const QString& chapter, int type,
                        const QString& answer = QStringLiteral("A"), int e3 = 0,
                        const QVariant& f1 = 0) {
    db.execute(QStringLiteral("INSERT INTO tab_answ (A1,A2,A2_1,A10,A13,E3,F1) VALUES "
                              "(?,?,4,?,?,?,?)"),
               {id, answer, chapter, type, e3, f1});
    db.execute(QStringLiteral("INSERT INTO tab_exer (A1,A15,jx) VALUES (?,?,?)"),
               {id, QByteArray("{\\rtf1 q}"), QByteArray("{\\rtf1 jx}")});
}

// A registered paper of exam type 1 holding exactly `ids`, opened on Cn1Query_exam for a
// new sitting; the question query holds all of tab_answ, as after generation.
inline QString paperOf(TDM1& dm, const QStringList& ids) {
    const NewPaper paper = registerPaper(dm, 1);
    QStringList terms;
    for (const QString& id : ids)
        terms << QStringLiteral("a.A1=") + quoted(id);
    InsertDrawnQuestions(dm.ADOCn1, paper.tableName, QLatin1Char(' ') + terms.join(" or "));
    openPaperRows(dm, paper.tableName, true);
    dm.Cn1Query_tm.open(QStringLiteral("select * from tab_answ"));
    return paper.tableName;
}

}  // namespace examtest
