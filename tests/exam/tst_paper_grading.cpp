/*
 * Checks how a sitting ends and how it is scored. It covers the hand-in prompt and which ending a
 * hand-in or time-up gives for an unanswered count and dialog result. It also covers the time
 * limit and the score and unanswered counts of a paper table. GradePaper must write tab_cj and
 * tab_rz, and leave nothing written and no open transaction when it throws. It also covers type
 * captions, reading the exam type back from a paper name, and the score text. The database tests
 * share gradedPaper, which sets marks, creates tab_exam1 and registers it in tab_cj before filling
 * its rows.
 */
#include "data_module.h"
#include "database.h"
#include "db_error.h"
#include "exam_fixture.h"
#include "exam_plan.h"
#include "paper_creation.h"
#include "paper_grading.h"
#include "type_caption.h"
#include "window_tests.h"

#include <QTest>

using namespace examtest;

// ExamEnding must be a registered metatype to serve as a QTest data column.
Q_DECLARE_METATYPE(ExamEnding)

namespace {

// A paper of exam type 1 whose right answers are worth 2 + 3 + 2 = 7 marks (61 gives 2,
// 65 gives 3), with three unanswered questions and answers that only look right.
QString gradedPaper(Database& db) {
    // The score of 7 relies on these two B3 updates, because the right answers are q1 and q9 (type
    // 61) and q2 (type 65).
    db.execute("UPDATE tab_tx1 SET B3=2 WHERE A1=61");
    db.execute("UPDATE tab_tx1 SET B3=3 WHERE A1=65");
    db.execute(paperTableDdl("tab_exam1"));
    // The tab_cj row gives GradePaper a register row to write the score and the time used into.
    db.execute("INSERT INTO tab_cj (A1, A3, A3_1, D1) VALUES ('tab_exam1', 'p', 1, ?)",
               {QString(kToday)});
    // A default QVariant binds as SQL NULL.
    const QVariant null;
    // Columns: id, right answer A2, type A13, given answer E2_1. Only exact matches score, so case
    // and trailing blanks fail. q5, q6 and q8 make the unanswered count of 3, since an empty or
    // NULL E2_1 counts as unanswered.
    const QVariantList rows[] = {
        {"q1", "B", 61, "B"},    // right: 2
        {"q2", "AC", 65, "AC"},  // right: 3
        {"q3", "AC", 65, "ac"},  // another case
        {"q4", "B", 61, "B "},   // a trailing blank
        {"q5", "", 64, ""},      // an empty answer never scores, even against an empty A2
        {"q6", null, 61, null},  // unanswered
        {"q7", "A", 99, "A"},    // no such type: no marks
        {"q8", "A", 61, ""},     // unanswered
        {"q9", "A", 61, "A"},    // right: 2
    };
    // Each row's four values bind in order to the four placeholders.
    for (const QVariantList& r : rows)
        db.execute("INSERT INTO tab_exam1 (A1, A2, A13, E2_1) VALUES (?, ?, ?, ?)", r);
    return QStringLiteral("tab_exam1");
}

}  // namespace

// The end of a sitting: hand-in and time-up decisions, the score, the minimum mark, the
// register, and the names the paper gives its types.
class PaperGradingTest : public QObject {
    Q_OBJECT

  private slots:
    void handInQuestion_data() {
        QTest::addColumn<int>("unanswered");
        QTest::addColumn<QString>("text");
        // No unanswered questions gets its own wording; otherwise the count is put into the text,
        // as with 7.
        QTest::newRow("all answered") << 0 << QStringLiteral("恭喜你已经做完试卷，确定要交卷吗？");
        QTest::newRow("seven left") << 7 << QStringLiteral("你还有7道题未做，确定要交卷吗？");
    }

    void handInQuestion() {
        QFETCH(int, unanswered);
        QTEST(::handInQuestion(unanswered), "text");
    }

    void endings_data() {
        QTest::addColumn<int>("unanswered");
        QTest::addColumn<int>("result");  // of the hand-in question
        QTest::addColumn<bool>("asks");
        QTest::addColumn<ExamEnding>("handIn");
        QTest::addColumn<ExamEnding>("timeUp");
        QTest::newRow("all answered, 确定")
            << 0 << 1 << true << ExamEnding::Grade << ExamEnding::Grade;
        QTest::newRow("ten-question paper, none answered")
            << 10 << 1 << true << ExamEnding::Grade << ExamEnding::Grade;
        // Voiding adds study time only below 50 unanswered: 49 does, 50 does not.
        QTest::newRow("作废 with 49 unanswered")
            << 49 << 2 << true << ExamEnding::DropAddingStudyTime << ExamEnding::Grade;
        QTest::newRow("作废 with 50 unanswered")
            << 50 << 2 << true << ExamEnding::Drop << ExamEnding::Grade;
        QTest::newRow("取消") << 7 << 3 << true << ExamEnding::Resume << ExamEnding::Grade;
        QTest::newRow("closed otherwise")
            << 7 << 0 << true << ExamEnding::Resume << ExamEnding::Grade;
        // 99 unanswered still asks and grades; only 100 skips the question and drops the paper,
        // even at time-up.
        QTest::newRow("99 of 100 unanswered")
            << 99 << 1 << true << ExamEnding::Grade << ExamEnding::Grade;
        QTest::newRow("nothing answered on 100")
            << 100 << 1 << false << ExamEnding::Drop << ExamEnding::Drop;
    }

    void endings() {
        QFETCH(int, unanswered);
        QFETCH(int, result);
        QTEST(handInAsks(unanswered), "asks");
        QTEST(handInEnding(unanswered, result), "handIn");
        QTEST(timeUpEnding(unanswered), "timeUp");
    }

    void timeLimit_data() {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<qint64>("examTime");
        QTest::addColumn<bool>("up");
        // Time is up once elapsed reaches the limit, so 7200 of 7200 counts and a skipped tick
        // past it too. A limit of 0 or below never runs out.
        QTest::newRow("a second before") << qint64(7199) << qint64(7200) << false;
        QTest::newRow("on the second") << qint64(7200) << qint64(7200) << true;
        QTest::newRow("a skipped tick") << qint64(7202) << qint64(7200) << true;
        QTest::newRow("no limit") << qint64(1) << qint64(0) << false;
        QTest::newRow("no limit, long after") << qint64(99999) << qint64(0) << false;
        QTest::newRow("negative limit") << qint64(5) << qint64(-60) << false;
    }

    void timeLimit() {
        QFETCH(qint64, elapsed);
        QFETCH(qint64, examTime);
        QTEST(timeIsUp(elapsed, examTime), "up");
    }

    void scoreAndUnanswered() {
        auto b = bank();
        Database& db = b->db();
        const QString paper = gradedPaper(db);
        // q1 + q2 + q9 gives 2 + 3 + 2 = 7.
        QCOMPARE(paperScore(db, 1, paper), 7.0);
        QCOMPARE(unansweredCount(db, paper), 3);
        // The marks are those of the paper's own exam type.
        db.execute("INSERT INTO tab_tx2 (A1,B1,B2,B3) VALUES (61,'单选',50,10)");
        QCOMPARE(paperScore(db, 2, paper), 20.0);
        QCOMPARE(paperScore(db, 3, paper), 0.0);
    }

    void gradeAgainstLeastMark_data() {
        QTest::addColumn<int>("leastMark");
        QTest::addColumn<bool>("below");
        // A score equal to LeastMark is not below it; one more mark is.
        QTest::newRow("equal to the score stays") << 7 << false;
        QTest::newRow("one above the score") << 8 << true;
    }

    void gradeAgainstLeastMark() {
        QFETCH(int, leastMark);
        auto b = bank();
        Database& db = b->db();
        const QString paper = gradedPaper(db);
        db.execute("UPDATE tab_plan SET LeastMark=?", {leastMark});
        // Grading adds the time used to D1: 00:55:30 + 0:12:34 = 01:08:04.
        db.execute("INSERT INTO tab_rz (A1, A2, A3, D1) VALUES (?, 4, 1, '00:55:30')",
                   {QString(kToday)});
        // The dataset is opened first so the check below can show it sees the new A6 after
        // grading.
        b->dm().Cn1Table_cj.open();

        const PaperGrade grade = GradePaper(b->dm(), 1, paper, "0:12:34");
        QCOMPARE(grade.score, 7.0);
        QTEST(grade.belowLeastMark, "below");
        // The score and the time used are written into the paper's own tab_cj row.
        QCOMPARE(value(db, "SELECT A6||'|'||D2 FROM tab_cj WHERE A1='tab_exam1'").toString(),
                 QStringLiteral("7.0|0:12:34"));
        QCOMPARE(b->dm().Cn1Table_cj.field("A6").asFloat(), 7.0);
        QCOMPARE(value(db, "SELECT D1||'|'||A4 FROM tab_rz").toString(),
                 QStringLiteral("01:08:04|75.00"));
    }

    void failedGradingWritesNothing() {
        auto b = bank();
        Database& db = b->db();
        const QString paper = gradedPaper(db);
        // The trigger makes any tab_rz update abort, so grading fails after it has computed the
        // score.
        db.execute("INSERT INTO tab_rz (A1, A2, D1) VALUES (?, 1, '00:01:00')", {QString(kToday)});
        db.execute(
            "CREATE TRIGGER f BEFORE UPDATE ON tab_rz BEGIN SELECT RAISE(ABORT,'full'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, GradePaper(b->dm(), 1, paper, "0:12:34"));
        // A6 staying NULL shows the tab_cj write was undone along with the failed tab_rz update.
        QVERIFY(value(db, "SELECT A6 FROM tab_cj").isNull());
        QCOMPARE(db.transactionDepth(), 0);
        // A register without the paper's row still grades.
        db.execute("DROP TRIGGER f");
        // With the register row gone there is nothing to update, yet grading still returns the
        // score.
        db.execute("DELETE FROM tab_cj");
        QCOMPARE(GradePaper(b->dm(), 1, paper, "0:00:10").score, 7.0);
    }

    void typeTexts() {
        auto b = bank();
        Database& db = b->db();
        QCOMPARE(typeLabel(db, 1, 61), QStringLiteral("单选 每题1分 共30分"));
        QCOMPARE(typeLabel(db, 0, 65), QStringLiteral("多选 每题1分 共40分"));
        QCOMPARE(typeLabel(db, 1, 99), QString());
        // An unknown type gets the fallback caption; the total is 2 marks × 5 questions = 10.
        QCOMPARE(TypeScoreText(db, 1, 99, 2, 5), QStringLiteral("未知题型 每题2分 共10分"));
        QCOMPARE(TypeCaption(db, 2, 61), QStringLiteral("未知题型"));
    }

    void examTypeOfPaper_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("type");
        // The current type differs from the titled type (2 for type 1, 1 otherwise), so the result
        // must come from the name.
        for (int type = 1; type <= 5; ++type)
            QTest::addRow("title of type %d", type)
                << paperName(QDate(2026, 1, 2), type, 3) << (type == 1 ? 2 : 1) << type;
        // A name without a title falls back to the current type, and to 1 when the current type is
        // 0.
        QTest::newRow("no title: the current type") << "2026年01月02日[3]" << 4 << 4;
        QTest::newRow("no title, no current type") << "旧试卷" << 0 << 1;
    }

    void examTypeOfPaper() {
        QFETCH(QString, name);
        QFETCH(int, current);
        QTEST(::examTypeOfPaper(name, current), "type");
    }

    void scoreText_data() {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("text");
        // Whole scores drop the decimals; a half keeps one.
        QTest::newRow("whole") << 60.0 << QStringLiteral("得分：60 分");
        QTest::newRow("half") << 62.5 << QStringLiteral("得分：62.5 分");
        QTest::newRow("none") << 0.0 << QStringLiteral("得分：0 分");
    }

    void scoreText() {
        QFETCH(double, score);
        QTEST(::scoreText(score), "text");
    }
};

// The static initializer registers the class with the window-test runner.
static const bool registered = registerWindowTest<PaperGradingTest>();

#include "tst_paper_grading.moc"
