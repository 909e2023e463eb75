#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// A question as the edit window hands it back.
struct QuestionEdit {
    QString id;
    std::optional<int> optionCount;         // none: A2_1 stays as stored
    QString answer;                         // as typed, not trimmed
    std::optional<int> typeCode;            // none: the question keeps its type
    QStringList examPointIds;               // after the edit, in list order (at most ten)
    QStringList previousExamPointIds;       // what K3..K12 held before the edit
    std::optional<QByteArray> content;      // RTF; none: left as stored
    std::optional<QByteArray> explanation;  // RTF, empty for none; none: left as stored
    std::optional<QByteArray> stem;         // RTF of the group's shared stem; none: left
};

// The values of K3..K12 for `ids`: the ids from K3 on without gaps, then empty texts.
QStringList examPointColumns(const QStringList& ids);

// Writes an edit back in one transaction: the question's row (A2_1, A2, A13, K3..K12 and
// one more edit in ecount), its content row and, for a question of a group, the shared
// stem (a missing content or stem row is created). Then the question count q of every
// exam point the question had before or has after the edit, and of the catalogue entries
// and groups they lie under, is counted again from the questions. A database failure
// throws DbError with nothing written.
void saveQuestionEdit(Database& db, const QuestionEdit& edit);

// q of each exam point `ftids`: the questions naming it in any of K3..K12.
void recountExamPointQuestions(Database& db, const QStringList& ftids);

// q of each catalogue row `ids` (an entry's six characters or a group's two): the
// questions with at least one exam point under it.
void recountCatalogueQuestions(Database& db, const QStringList& ids);
