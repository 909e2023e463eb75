#pragma once

// Recording an answer: the one place where an answer is counted. The practice window
// records on its question row (a tab_answ row); the exam window on a paper row, whose
// question in tab_answ is updated alongside. Each recorded answer is one transaction:
// the rows, the day's log, the chapter tree and the exam points change together or not
// at all, and after a rollback every dataset touched holds what its table holds.

#include <QString>

class Dataset;
class TDM1;

// What a changed answer tells the statistics, read from the row before it is written.
struct AnswerFacts {
    bool firstToday = false;  // the row's E1 is not `today`
    bool wrong = false;       // the answer differs from A2
    bool prevWrong = false;   // the stored E2 differs from A2 (an empty E2 counts as different)
    bool firstEver = false;   // E2 is empty: never answered anywhere
};

// The facts of `answer` on the current row of `row` (A2, E1, E2), before it is stored.
AnswerFacts answerFacts(const Dataset& row, const QString& answer, const QString& today);

// The day's log, the chapter tree (the row's A10) and the row's exam points (K3, K4, ...
// up to the first empty one) count the answer. Raises DbError; changes nothing of `row`.
void countAnswer(TDM1& dm, const Dataset& row, const AnswerFacts& facts);

// A question's own counters for a changed answer, from its own E2, A2 and E4: E4 by the
// wrong-answer rule, E3 + 1. Leaves the row in edit mode, unposted.
void countQuestionAnswer(Dataset& question, const QString& answer);

// E2_1 and E2 := answer, E1 := today. Leaves the row in edit mode, unposted.
void storeAnswer(Dataset& row, const QString& answer, const QString& today);

// What recording did.
enum class AnswerRecord {
    Cleared,    // the answer was empty: E2_1 emptied, nothing counted (E2, E1 kept)
    Unchanged,  // the same answer as E2_1: stored again (E2, E1), nothing counted
    Counted,    // a new or changed answer: counted and stored
};

// Practice: records `answer` on the current row of `question` (a dataset of tab_answ
// rows, such as Cn1Query_tm). A changed answer moves the question's E3 and E4 and the
// statistics of `dm`. Raises DbError after rolling everything back; the row then browses
// its stored values.
AnswerRecord recordAnswer(TDM1& dm, Dataset& question, const QString& answer);

// Exam: records `answer` on the current row of `paper` (Cn1Query_exam, its update table
// pointed at the paper table). A changed answer is counted with the facts of the paper
// row and the question's row in dm.Cn1Query_tm is updated (RecordQuestionAnswer); the
// paper row keeps its own E3 and E4. Raises DbError after rolling everything back.
// The pad's pictures are the window's business.
AnswerRecord recordPaperAnswer(TDM1& dm, Dataset& paper, const QString& answer);

// The question `QuestionId` in `pool` (the question query, open) counts `Answer`:
// E4 and E3 as countQuestionAnswer, then E2_1, E2, E1 stored; posted. Nothing happens
// when the pool is closed or does not hold the question. Runs in the caller's transaction.
void RecordQuestionAnswer(Dataset& pool, const QString& QuestionId, const QString& Answer,
                          const QString& today);

// Whether `id` names a question the user entered (F1 = 2 while it is not voided).
bool isUserQuestionId(const QString& id);
