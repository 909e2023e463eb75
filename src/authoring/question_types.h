#pragma once

#include <QString>
#include <QVector>

#include <optional>

class TDM1;

// A question type of the current exam type: its code (tab_txN.A1) and name (B1).
struct QuestionType {
    int code = 0;
    QString name;
};

// Types whose answer the user judges himself ("会"/"不会"): a question of one of them
// has one option and the answer "1". The name is compared whole and exactly.
bool isSubjectiveType(const QString& typeName);

// The types of `examType` (0 reads as 1) in code order, names without the blanks around
// them, read afresh through the data module's question-type table, left open on tab_txN.
QVector<QuestionType> readQuestionTypes(TDM1& dm, int examType);

// The code of the type named `name` (blanks around it ignored); none when no type has it.
std::optional<int> typeCodeNamed(const QVector<QuestionType>& types, const QString& name);
