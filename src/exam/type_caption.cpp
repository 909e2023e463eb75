/*
 * Reads question-type rows from tab_txN: the caption B1, plus marks B3 and count B2, which
 * TypeScoreText combines into the caption followed by per-question and total marks. Exam types
 * outside 1..5 fall back to tab_tx1.
 */
#include "type_caption.h"

#include "database.h"
#include "field.h"
#include "sql_text.h"
#include "statement.h"

QString questionTypeTable(int examType) {
    return QStringLiteral("tab_tx%1").arg(examType >= 1 && examType <= 5 ? examType : 1);
}

QString TypeCaption(Database& db, int examType, int TypeCode) {
    Statement st(db, QStringLiteral("SELECT B1 FROM %1 WHERE A1=?")
                         .arg(quotedIdentifier(questionTypeTable(examType))));
    st.bind(1, TypeCode);
    if (!st.step())
        return QStringLiteral("未知题型");
    return Field(st.column(0)).asString();
}

QString TypeScoreText(Database& db, int examType, int TypeCode, int Marks, int Count) {
    return TypeCaption(db, examType, TypeCode) +
           QStringLiteral(" 每题%1分 共%2分").arg(Marks).arg(static_cast<qint64>(Marks) * Count);
}

QString typeLabel(Database& db, int examType, int typeCode) {
    int marks = 0;
    int count = 0;
    {
        Statement st(db, QStringLiteral("SELECT B3, B2 FROM %1 WHERE A1=?")
                             .arg(quotedIdentifier(questionTypeTable(examType))));
        st.bind(1, typeCode);
        if (!st.step())
            return {};
        marks = static_cast<int>(Field(st.column(0)).asInteger());
        count = static_cast<int>(Field(st.column(1)).asInteger());
    }
    return TypeScoreText(db, examType, typeCode, marks, count);
}
