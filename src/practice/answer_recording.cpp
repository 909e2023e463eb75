/*
 * Records a candidate's answer on a question row or a paper row. The facts of the answer (first
 * today, wrong, wrong before, first ever) are worked out from the row before it is overwritten.
 * These facts go to TDM1's daily, chapter and exam-point counters, and then the answer is stored
 * in E2_1, E2 and E1. Counting happens only when the answer differs from E2_1, so handing in the
 * same answer again just posts the row. Both recorders run edit, counting and post in one
 * transaction; on any exception they cancel the row, roll back and rethrow.
 */
#include "answer_recording.h"

#include "answer_rules.h"
#include "data_module.h"
#include "database.h"
#include "dataset.h"
#include "exam_point_lists.h"

namespace {

QString text(const Dataset& row, const char* name) {
    return row.field(QLatin1String(name)).asString();
}

int yesNo(bool value) {
    // 2 for true and 1 for false, the coding TDM1's counters take.
    return value ? 2 : 1;
}

// An empty answer only empties what this sitting gave: E2 and E1 keep the last answer.
void clearAnswer(Dataset& row) {
    try {
        row.setField(QStringLiteral("E2_1"), QString());
        row.post();
    } catch (...) {
        row.cancel();
        throw;
    }
}

}  // namespace

AnswerFacts answerFacts(const Dataset& row, const QString& answer, const QString& today) {
    const QString correct = text(row, "A2");
    const QString stored = text(row, "E2");
    AnswerFacts facts;
    // storeAnswer puts today's text into E1, and only its first ten characters are compared.
    facts.firstToday = text(row, "E1").left(10) != today;
    facts.wrong = !answerIsRight(answer, correct);
    // Also true for a question never answered, as long as its A2 is not empty.
    facts.prevWrong = stored != correct;
    facts.firstEver = stored.isEmpty();
    return facts;
}

void countAnswer(TDM1& dm, const Dataset& row, const AnswerFacts& facts) {
    const int firstEver = yesNo(facts.firstEver);
    const int wrong = yesNo(facts.wrong);
    dm.RecordDailyAnswer(yesNo(facts.firstToday), wrong, yesNo(facts.prevWrong));
    dm.RecordChapterAnswer(text(row, "A10"), firstEver, wrong);
    QStringList points;
    // Ten exam-point columns, K3 through K12.
    for (int k = 3; k <= 12; ++k)
        points << row.field(QStringLiteral("K%1").arg(k)).asString();
    const ExamPointLists lists = buildExamPointLists(points);
    if (!lists.isEmpty())
        dm.RecordExamPointAnswer(lists.ruleIds, lists.catalogIds6, lists.catalogIds2, firstEver,
                                 wrong);
}

void countQuestionAnswer(Dataset& question, const QString& answer) {
    // Read before storeAnswer overwrites E2, so this must run before storeAnswer.
    const bool answeredBefore = !text(question, "E2").isEmpty();
    const bool right = answerIsRight(answer, text(question, "A2"));
    const int e4 = static_cast<int>(question.field(QStringLiteral("E4")).asInteger());
    question.setField(QStringLiteral("E4"), nextWrongScore(answeredBefore, e4, right));
    question.setField(QStringLiteral("E3"), question.field(QStringLiteral("E3")).asInteger() + 1);
}

void storeAnswer(Dataset& row, const QString& answer, const QString& today) {
    row.setField(QStringLiteral("E2_1"), answer);
    row.setField(QStringLiteral("E2"), answer);
    row.setField(QStringLiteral("E1"), today);
}

AnswerRecord recordAnswer(TDM1& dm, Dataset& question, const QString& answer) {
    if (answer.isEmpty()) {
        clearAnswer(question);
        return AnswerRecord::Cleared;
    }
    const QString today = dm.today();
    Transaction tx(dm.ADOCn1);
    try {
        question.edit();
        const bool changed = text(question, "E2_1") != answer;
        if (changed) {
            // The facts are taken before countQuestionAnswer and storeAnswer change E2, E3 and E4.
            const AnswerFacts facts = answerFacts(question, answer, today);
            countQuestionAnswer(question, answer);
            countAnswer(dm, question, facts);
        }
        storeAnswer(question, answer, today);
        question.post();
        tx.commit();
        return changed ? AnswerRecord::Counted : AnswerRecord::Unchanged;
    } catch (...) {
        question.cancel();
        tx.rollback();
        throw;
    }
}

AnswerRecord recordPaperAnswer(TDM1& dm, Dataset& paper, const QString& answer) {
    if (answer.isEmpty()) {
        clearAnswer(paper);
        return AnswerRecord::Cleared;
    }
    const QString today = dm.today();
    Transaction tx(dm.ADOCn1);
    try {
        paper.edit();
        const bool changed = text(paper, "E2_1") != answer;
        if (changed) {
            // The paper row carries the question's state as it was drawn and as this
            // sitting changed it, so it tells whether the answer is the first ever.
            countAnswer(dm, paper, answerFacts(paper, answer, today));
            // The question pool's row is posted inside the same transaction, which is why the
            // catch below also cancels Cn1Query_tm.
            RecordQuestionAnswer(dm.Cn1Query_tm, text(paper, "A1"), answer, today);
        }
        storeAnswer(paper, answer, today);
        paper.post();
        tx.commit();
        return changed ? AnswerRecord::Counted : AnswerRecord::Unchanged;
    } catch (...) {
        paper.cancel();
        dm.Cn1Query_tm.cancel();
        tx.rollback();
        throw;
    }
}

void RecordQuestionAnswer(Dataset& pool, const QString& QuestionId, const QString& Answer,
                          const QString& today) {
    // Does nothing when the pool is closed or does not hold the question.
    if (!pool.isOpen() || !pool.locate(QStringLiteral("A1"), QuestionId))
        return;
    countQuestionAnswer(pool, Answer);
    storeAnswer(pool, Answer, today);
    pool.post();
}

bool isUserQuestionId(const QString& id) {
    // The match ignores case, so "us12" counts as a user's question.
    return id.startsWith(QLatin1String("US"), Qt::CaseInsensitive);
}
