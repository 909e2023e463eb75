/*
 * Settles how an exam ends and grades the paper. The count of unanswered rows decides whether
 * handing in asks the user, and what the dialog's answer or the end of time leads to. GradePaper
 * adds up the type marks of the matching answers, compares the total with the plan's least mark,
 * and writes score and elapsed time to the paper's tab_cj row. It also adds study time, all inside
 * one transaction.
 */
#include "paper_grading.h"

#include "data_module.h"
#include "database.h"
#include "exam_plan.h"
#include "field.h"
#include "sql_text.h"
#include "type_caption.h"

int unansweredCount(Database& db, const QString& PaperTable) {
    // Empty text and NULL both count as unanswered, since a new sitting sets E2_1 to '' but other
    // rows may hold NULL.
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE E2_1 = '' OR E2_1 IS NULL")
                    .arg(quotedIdentifier(PaperTable)))
        .toInt();
}

QString handInQuestion(int unanswered) {
    if (unanswered == 0)
        return QStringLiteral("恭喜你已经做完试卷，确定要交卷吗？");
    return QStringLiteral("你还有") + QString::number(unanswered) +
           QStringLiteral("道题未做，确定要交卷吗？");
}

bool handInAsks(int unanswered) {
    // With kNumberPadSize or more unanswered questions nothing is asked, and handInEnding drops
    // the exam outright.
    return unanswered < kNumberPadSize;
}

ExamEnding handInEnding(int unanswered, int dialogResult) {
    if (!handInAsks(unanswered))
        return ExamEnding::Drop;
    // Dialog result 1 grades the paper. Result 2 drops it, adding study time only when fewer than
    // kStudyTimeUnanswered questions are unanswered. Any other result resumes the exam.
    switch (dialogResult) {
        case 1:
            return ExamEnding::Grade;
        case 2:
            return unanswered < kStudyTimeUnanswered ? ExamEnding::DropAddingStudyTime
                                                     : ExamEnding::Drop;
        default:
            return ExamEnding::Resume;
    }
}

ExamEnding timeUpEnding(int unanswered) {
    return unanswered < kNumberPadSize ? ExamEnding::Grade : ExamEnding::Drop;
}

bool timeIsUp(qint64 elapsedSeconds, qint64 examTime) {
    // A limit of 0 or less means no time limit, so time is never up.
    return examTime > 0 && elapsedSeconds >= examTime;
}

namespace {

Field firstPlanValue(Database& db, const char* column) {
    // Both plan values come from the first tab_plan row in rowid order.
    return Field(db.scalar(QStringLiteral("SELECT %1 FROM tab_plan ORDER BY rowid LIMIT 1")
                               .arg(QLatin1String(column))));
}

}  // namespace

qint64 examTimeLimit(Database& db) {
    return firstPlanValue(db, "ExamTime").asInteger();
}

int leastMark(Database& db) {
    return static_cast<int>(firstPlanValue(db, "LeastMark").asInteger());
}

double paperScore(Database& db, int examType, const QString& PaperTable) {
    const QString t = quotedIdentifier(PaperTable);
    const QString tx = quotedIdentifier(questionTypeTable(examType));
    // Answers compare exactly (the paper's answer columns have no collation).
    return Field(db.scalar(QStringLiteral("SELECT sum(%2.B3) FROM %1, %2 WHERE %1.A13 = %2.A1 "
                                          "AND %1.A2 = %1.E2_1 AND %1.E2_1 <> ''")
                               .arg(t, tx)))
        .asFloat();
}

bool BelowLeastMark(int LeastMark, double score) {
    // The comparison is strict, so a score equal to the least mark, 60 against 60, is not below
    // it.
    return LeastMark > score;
}

PaperGrade GradePaper(TDM1& dm, int examType, const QString& PaperTable, const QString& Elapsed) {
    Database& db = dm.ADOCn1;
    Transaction tx(db);
    PaperGrade grade;
    grade.score = paperScore(db, examType, PaperTable);
    grade.belowLeastMark = BelowLeastMark(leastMark(db), grade.score);
    db.execute(QStringLiteral("UPDATE tab_cj SET A6=?, D2=? WHERE A1=?"),
               {grade.score, Elapsed, PaperTable});
    if (dm.Cn1Table_cj.isOpen())
        dm.Cn1Table_cj.refreshRowsWhere(QStringLiteral("A1"), {PaperTable});
    dm.AddStudyTime(Elapsed);
    tx.commit();
    return grade;
}

QString scoreText(double score) {
    // The 'g' format with 15 digits prints 87.5 as "87.5" and 90 as "90", with no trailing zeros.
    return QStringLiteral("得分：") + QString::number(score, 'g', 15) + QStringLiteral(" 分");
}

int examTypeOfPaper(const QString& paperName, int current) {
    int found = 0;
    int longest = 0;
    // The longest contained title wins, so a paper whose name holds a title that contains a
    // shorter title gets the longer one's type. With no match, current is used if it is 1..5, and
    // otherwise 1.
    for (int type = 1; type <= 5; ++type) {
        const QString title = paperTitle(type);
        if (!title.isEmpty() && title.size() > longest && paperName.contains(title)) {
            found = type;
            longest = static_cast<int>(title.size());
        }
    }
    if (found > 0)
        return found;
    return current >= 1 && current <= 5 ? current : 1;
}
