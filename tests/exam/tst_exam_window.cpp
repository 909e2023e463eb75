#include "answer_pad.h"
#include "answer_panel.h"
#include "data_module.h"
#include "database.h"
#include "exam_state.h"
#include "exam_window_run.h"
#include "frm_bj.h"
#include "frm_jx.h"
#include "globals.h"
#include "number_pad.h"
#include "pause_cover.h"
#include "picture_button.h"
#include "question_view.h"
#include "screenshots.h"
#include "window_tests.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>

using namespace examtest;

namespace {

QString text(QWidget& w, const char* name) {
    auto* l = w.findChild<QLabel*>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

bool tableExists(Database& db, const QString& table) {
    return value(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?", {table})
               .toInt() == 1;
}

QString studyTime(Database& db) {
    return value(db, "SELECT D1 FROM tab_rz WHERE A1=?", {kToday}).toString();
}

}  // namespace

// The exam window: answering against the clock, pause, flags, the endings (hand-in,
// discard, time-up), grading into review in the same window, and the review tools.
class ExamWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { ScreenMode = QStringLiteral("1024"); }

    // What each state lets the candidate do.
    void controlsOfEachState() {
        ExamQuestion middle{2, 3, true, true, true};
        const ExamControls answering = examControls(ExamState::Answering, middle);
        QVERIFY(answering.handIn && answering.answerPad && answering.numberPad && answering.notes);
        QVERIFY(!answering.answer && !answering.explanation && !answering.examPoints &&
                !answering.exportPaper && !answering.voiding);
        QVERIFY(answering.previous && answering.next && answering.pauseShown && answering.flag);
        QCOMPARE(answering.pauseCaption, QStringLiteral("暂停考试"));
        QCOMPARE(answering.title, QStringLiteral("正在答卷"));

        const ExamControls paused = examControls(ExamState::Paused, middle);
        QVERIFY(!paused.handIn && !paused.notes && !paused.close && !paused.answerPad &&
                !paused.numberPad && !paused.previous && !paused.next && !paused.flag);
        QVERIFY(paused.pause);
        QCOMPARE(paused.pauseCaption, QStringLiteral("继续考试"));

        const ExamControls review = examControls(ExamState::Reviewing, middle);
        QVERIFY(!review.handIn && !review.answerPad && !review.pauseShown && !review.flagShown);
        QVERIFY(review.answer && review.explanation && review.examPoints && review.exportPaper &&
                review.voiding && review.notes && review.close && review.reviewTime);
        QCOMPARE(review.title, QStringLiteral("查阅试卷"));
        // The last question of a reviewed paper of a type without an answer to reveal, no
        // explanation and no exam points.
        const ExamControls bare = examControls(ExamState::Reviewing, {3, 3, false, false, false});
        QVERIFY(bare.previous && !bare.next && !bare.answer && !bare.explanation &&
                !bare.examPoints);
    }

    // An answer given in the window is recorded when the question is left: the paper row,
    // the question in tab_answ and the statistics, and the number button shows it. Handing
    // in grades the paper and the same window turns into its review.
    void answeringHandingInAndReview() {
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        db.execute("UPDATE tab_plan SET LeastMark=0");
        // In the paper's order (A13, A1): single choice B, true/false A, multiple choice AC.
        const QString table = paperOf(b->dm(), {"0101010002", "0101010001", "0101020001"});
        TFrmExam w;
        loadPaper(w, db, table, PaperMode::New);
        ManualTime time;
        const ExamRun run = runExam(
            w, time,
            [&](TFrmExam& w) {
                QCOMPARE(w.windowTitle(), QStringLiteral("正在答卷"));
                QCOMPARE(text(w, "lblQuestionNo"), QStringLiteral("第 1 题"));
                QCOMPARE(text(w, "lblTypeLabel"), QStringLiteral("单选 每题1分 共30分"));
                QVERIFY(!button(w, "btnAnswer")->isEnabled());
                QVERIFY(!button(w, "btnVoid")->isEnabled());
                QTest::keyClick(&w, Qt::Key_B);
                QCOMPARE(text(w, "lblStats"), QStringLiteral("已答 1 题，未答 2 题，已标记 0 题"));
                pass(w, time, 3);
                QTest::keyClick(&w, Qt::Key_Return);
                QCOMPARE(w.CurrentRecNo, 2);
                QCOMPARE(
                    value(db, "SELECT E2_1 || E2 || E1 FROM " + table + " WHERE A1='0101010001'")
                        .toString(),
                    QStringLiteral("BB") + kToday);
                QCOMPARE(value(db,
                               "SELECT E3 || '/' || E4 || '/' || E2 FROM tab_answ WHERE "
                               "A1='0101010001'")
                             .toString(),
                         QStringLiteral("1/0/B"));
                QCOMPARE(w.numberPad()->buttons()[0]->normalName(), QStringLiteral("vorbover"));
                // The true/false page has no letter keys.
                QTest::keyClick(&w, Qt::Key_A);
                QCOMPARE(w.pad()->answerText(), QString());
                button(w, "padTrue")->click();
                QTest::keyClick(&w, Qt::Key_Right);
                QTest::keyClick(&w, Qt::Key_A);
                QTest::keyClick(&w, Qt::Key_F);  // four options: no F
                QCOMPARE(w.pad()->answerText(), QStringLiteral("A"));
                saveScreenshot(&w, "exam-answering");
                // Back: the answer is on the pad again; leaving it unchanged counts nothing.
                QTest::keyClick(&w, Qt::Key_Backspace);
                QCOMPARE(w.pad()->answerText(), QStringLiteral("A"));
                QTest::keyClick(&w, Qt::Key_Left);
                QTest::keyClick(&w, Qt::Key_Right);
                QTest::keyClick(&w, Qt::Key_Right);
                QCOMPARE(w.numberPad()->buttons()[1]->normalName(), QStringLiteral("vorbover"));
                pass(w, time, 2);
                button(w, "btnHandIn")->click();
                // Graded, shown again as the review of the same paper.
                QVERIFY(w.isVisible());
                QCOMPARE(w.state(), ExamState::Reviewing);
                QCOMPARE(w.windowTitle(), QStringLiteral("查阅试卷"));
                QCOMPARE(text(w, "lblScore"), QStringLiteral("得分：2 分"));
                QCOMPARE(text(w, "lblTimeUsed"), QStringLiteral("0:00:05"));
                QVERIFY(!w.pad()->isEnabled());
                QVERIFY(!button(w, "btnHandIn")->isEnabled());
                QVERIFY(button(w, "btnExport")->isEnabled());
                QVERIFY(!button(w, "btnPause")->isVisible());
                const QVector<PictureButton*>& numbers = w.numberPad()->buttons();
                QCOMPARE(numbers[0]->pressedName(), QStringLiteral("vorbdw_r"));
                QCOMPARE(numbers[1]->normalName(), QStringLiteral("vorbyes"));
                QCOMPARE(numbers[2]->normalName(), QStringLiteral("vorbno"));
                QVERIFY(!numbers[3]->isEnabled());
                // The letter keys change nothing in review.
                QTest::keyClick(&w, Qt::Key_C);
                QCOMPARE(w.pad()->answerText(), QStringLiteral("B"));
                w.NextQuestion();
                w.NextQuestion();
                QTest::keyClick(&w, Qt::Key_C);
                QCOMPARE(w.pad()->answerText(), QStringLiteral("A"));
                saveScreenshot(&w, "exam-review");
                button(w, "btnClose")->click();
            },
            1);
        QCOMPARE(run.messages, QStringList{"恭喜你已经做完试卷，确定要交卷吗？"});
        QVERIFY(w.isClosed());
        // Counted once per changed answer: the day saw three answers, one wrong.
        QCOMPARE(value(db, "SELECT A2 || '/' || A3 FROM tab_rz WHERE A1=?", {kToday}).toString(),
                 QStringLiteral("3/1"));
        QCOMPARE(value(db, "SELECT E3 FROM tab_answ WHERE A1='0101010002'").toInt(), 1);
        QCOMPARE(value(db, "SELECT E2_1 FROM " + table + " WHERE A1='0101010002'").toString(),
                 QStringLiteral("A"));
        QCOMPARE(value(db, "SELECT A6 || '|' || D2 FROM tab_cj WHERE A1=?", {table}).toString(),
                 QStringLiteral("2.0|0:00:05"));
        QCOMPARE(studyTime(db), QStringLiteral("00:00:05"));
        QVERIFY(tableExists(db, table));
        QVERIFY(!b->dm().Cn1Query_exam.isOpen());
    }

    // Handing in: a paper without a single answer on a full pad goes unasked; otherwise the
    // question decides, and a discarded sitting counts as study time with fewer than 50
    // questions left open.
    void handInEndings_data() {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("result");  // the answer to the question
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("kept");       // the paper is still there
        QTest::addColumn<bool>("timeAdded");  // the sitting counts as study time
        QTest::addColumn<bool>("closed");
        QTest::newRow("100 unanswered: dropped unasked")
            << 100 << 0 << 1 << "交卷" << QString() << false << false << true;
        QTest::newRow("Escape goes through hand-in too")
            << 100 << 0 << 1 << "Escape" << QString() << false << false << true;
        QTest::newRow("10 questions, none answered: asked, graded")
            << 10 << 0 << 1 << "关闭"
            << "你还有10道题未做，确定要交卷吗？" << true << true << false;
        QTest::newRow("作废 with 49 unanswered adds the time")
            << 50 << 1 << 2 << "交卷"
            << "你还有49道题未做，确定要交卷吗？" << false << true << true;
        QTest::newRow("作废 with 50 unanswered does not")
            << 50 << 0 << 2 << "window manager"
            << "你还有50道题未做，确定要交卷吗？" << false << false << true;
        QTest::newRow("取消 goes on")
            << 6 << 6 << 3 << "Escape"
            << "恭喜你已经做完试卷，确定要交卷吗？" << true << false << false;
    }

    void handInEndings() {
        QFETCH(int, questions);
        QFETCH(int, answered);
        QFETCH(int, result);
        QFETCH(QString, how);
        QFETCH(QString, asked);
        QFETCH(bool, kept);
        QFETCH(bool, timeAdded);
        QFETCH(bool, closed);
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        db.execute("UPDATE tab_plan SET LeastMark=0");
        db.execute("INSERT INTO tab_rz (A1, A2, D1) VALUES (?, 0, '00:00:00')", {kToday});
        const QString table = paperOf(b->dm(), addSingleChoice(db, questions));
        db.execute("UPDATE " + table + " SET E2_1='A' WHERE A1 IN (SELECT A1 FROM " + table +
                       " ORDER BY A1 LIMIT ?)",
                   {answered});
        TFrmExam w;
        w.setExamType(1);
        w.LoadPaper(table, QStringLiteral("卷"), PaperMode::New, 0, QStringLiteral("0:00:00"));
        b->dm().Cn1Query_exam.requery();  // the stored answers, not a new sitting's
        ManualTime time;
        bool stillOpen = false;
        ExamState stateAfter = ExamState::Ending;
        const ExamRun run = runExam(
            w, time,
            [&](TFrmExam& w) {
                // The stored answers stand: the window's pad shows question 1 as stored.
                pass(w, time, 42);
                if (how == "交卷")
                    button(w, "btnHandIn")->click();
                else if (how == "关闭")
                    button(w, "btnClose")->click();
                else if (how == "Escape")
                    QTest::keyClick(&w, Qt::Key_Escape);
                else
                    w.close();
                stillOpen = !w.isClosed();
                stateAfter = w.state();
                if (stateAfter == ExamState::Answering) {
                    // "取消": the clock goes on from where it stood.
                    QCOMPARE(w.clock().seconds(), 42);
                    QVERIFY(w.clock().isRunning());
                    pass(w, time, 1);
                    QCOMPARE(text(w, "lblClock"), QStringLiteral("0:00:43"));
                }
                if (stillOpen && w.state() == ExamState::Reviewing)
                    button(w, "btnClose")->click();
                else if (stillOpen)
                    w.HandIn();  // ends it for the test: asked again, answered the same
            },
            result);
        QCOMPARE(run.messages.value(0), asked);
        QCOMPARE(tableExists(db, table), kept);
        QCOMPARE(value(db, "SELECT count(*) FROM tab_cj WHERE A1=?", {table}).toInt(),
                 kept ? 1 : 0);
        QCOMPARE(studyTime(db) != QStringLiteral("00:00:00"), timeAdded);
        QCOMPARE(!stillOpen, closed);
    }

    // 作废 when the study time cannot be written: the paper is gone, so the window closes
    // after the error, however the hand-in was reached.
    void discardWithTheStudyTimeRefused_data() {
        QTest::addColumn<QString>("how");
        for (const char* how : {"交卷", "Escape", "window manager"})
            QTest::newRow(how) << QString::fromUtf8(how);
    }

    void discardWithTheStudyTimeRefused() {
        QFETCH(QString, how);
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        db.execute("INSERT INTO tab_rz (A1, A2, D1) VALUES (?, 0, '00:00:00')", {kToday});
        db.execute(
            "CREATE TRIGGER refuse BEFORE UPDATE OF D1 ON tab_rz BEGIN SELECT RAISE(ABORT, "
            "'full'); "
            "END");
        const QString table = paperOf(b->dm(), addSingleChoice(db, 50));
        TFrmExam w;
        loadPaper(w, db, table, PaperMode::New);
        ManualTime time;
        bool closedByItsEnding = false;
        const ExamRun run = runExam(
            w, time,
            [&](TFrmExam& w) {
                QTest::keyClick(&w, Qt::Key_A);  // 49 unanswered: 作废 adds the time
                pass(w, time, 5);
                if (how == "交卷")
                    button(w, "btnHandIn")->click();
                else if (how == "Escape")
                    QTest::keyClick(&w, Qt::Key_Escape);
                else
                    w.close();
                closedByItsEnding = w.isClosed();
            },
            2);
        QVERIFY(closedByItsEnding);
        QCOMPARE(run.messages.size(), 2);
        QCOMPARE(run.messages.value(0), QStringLiteral("你还有49道题未做，确定要交卷吗？"));
        QVERIFY2(run.messages.value(1).contains(QStringLiteral("full")),
                 qPrintable(run.messages.value(1)));
        QVERIFY(!tableExists(db, table));
        QCOMPARE(studyTime(db), QStringLiteral("00:00:00"));
    }

    // A paper that cannot be graded: the error, and the window closes instead of staying
    // hidden; the paper stays, ungraded.
    void aGradingErrorClosesTheWindow() {
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        const QString table = paperOf(b->dm(), {"0101010001", "0101010002"});
        db.execute(
            "CREATE TRIGGER refuse BEFORE UPDATE ON tab_cj BEGIN SELECT RAISE(ABORT, "
            "'disk full'); END");
        TFrmExam w;
        loadPaper(w, db, table, PaperMode::New);
        ManualTime time;
        const ExamRun run = runExam(
            w, time,
            [&](TFrmExam& w) {
                QTest::keyClick(&w, Qt::Key_B);
                button(w, "btnHandIn")->click();
            },
            1);
        QCOMPARE(run.messages, (QStringList{"你还有1道题未做，确定要交卷吗？", "发生错误！"}));
        QVERIFY(w.isClosed());
        QVERIFY(tableExists(db, table));
        QVERIFY(value(db, "SELECT A6 FROM tab_cj WHERE A1=?", {table}).isNull());
    }

    // The review of a paper below LeastMark is its only one: closing it drops the paper. A
    // score equal to LeastMark keeps it.
    void closingTheReviewOfABelowLeastPaper_data() {
        QTest::addColumn<int>("leastMark");
        QTest::addColumn<bool>("kept");
        QTest::newRow("equal to the score") << 1 << true;
        QTest::newRow("one above the score") << 2 << false;
    }

    void closingTheReviewOfABelowLeastPaper() {
        QFETCH(int, leastMark);
        QFETCH(bool, kept);
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        db.execute("UPDATE tab_plan SET LeastMark=?", {leastMark});
        const QString table = paperOf(b->dm(), {"0101010001", "0101010002"});
        TFrmExam w;
        loadPaper(w, db, table, PaperMode::New);
        ManualTime time;
        runExam(
            w, time,
            [&](TFrmExam& w) {
                QTest::keyClick(&w, Qt::Key_B);  // right: 1 mark
                button(w, "btnHandIn")->click();
                QCOMPARE(w.state(), ExamState::Reviewing);
                QVERIFY(tableExists(db, table));  // reviewed first
                QTest::keyClick(&w, Qt::Key_Escape);
            },
            1);
        QVERIFY(w.isClosed());
        QCOMPARE(tableExists(db, table), kept);
        QCOMPARE(value(db, "SELECT count(*) FROM tab_cj WHERE A1=?", {table}).toInt(),
                 kept ? 1 : 0);
        // The answers counted stay counted.
        QCOMPARE(value(db, "SELECT E3 FROM tab_answ WHERE A1='0101010001'").toInt(), 1);
    }

    // The time limit ends the exam when the elapsed whole seconds reach it, also when a tick
    // came late; 0 sets no limit.
    void timeLimit_data() {
        QTest::addColumn<int>("examTime");
        QTest::addColumn<QList<int>>("steps");  // seconds passing before each tick
        QTest::addColumn<QString>("timeUsed");  // empty: not ended
        QTest::newRow("on the second") << 5 << QList<int>{1, 1, 1, 1, 1, 1, 1} << "0:00:05";
        QTest::newRow("a late tick") << 5 << QList<int>{1, 1, 1, 4, 1} << "0:00:07";
        QTest::newRow("no limit") << 0 << QList<int>{1, 3600, 1} << QString();
    }

    void timeLimit() {
        QFETCH(int, examTime);
        QFETCH(QList<int>, steps);
        QFETCH(QString, timeUsed);
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        db.execute("UPDATE tab_plan SET ExamTime=?, LeastMark=0", {examTime});
        const QString table = paperOf(b->dm(), {"0101010001", "0101010002"});
        TFrmExam w;
        loadPaper(w, db, table, PaperMode::New);
        ManualTime time;
        const ExamRun run = runExam(
            w, time,
            [&](TFrmExam& w) {
                QTest::keyClick(&w, Qt::Key_B);
                for (int s : steps)
                    pass(w, time, s);
                if (w.state() == ExamState::Reviewing) {
                    QCOMPARE(text(w, "lblTimeUsed"), timeUsed);
                    button(w, "btnClose")->click();
                } else {
                    QVERIFY(timeUsed.isEmpty());
                    w.TogglePause();  // a paused sitting cannot be closed
                    w.close();
                    QVERIFY(!w.isClosed());
                    w.TogglePause();
                    w.HandIn();
                    button(w, "btnClose")->click();
                }
            },
            1);
        if (timeUsed.isEmpty()) {
            QCOMPARE(run.messages, QStringList{"你还有1道题未做，确定要交卷吗？"});
            return;
        }
        QCOMPARE(run.messages, QStringList{"很遗憾，考试时间到了！"});
        QCOMPARE(value(db, "SELECT D2 FROM tab_cj WHERE A1=?", {table}).toString(), timeUsed);
    }

    // The limit comes while the notes are open: it waits until they close, then grades once.
    void timeUpWhileTheNotesAreOpen() {
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        db.execute("UPDATE tab_plan SET ExamTime=60, LeastMark=0");
        const QString table = paperOf(b->dm(), {"0101010001", "0101010002"});
        TFrmExam w;
        loadPaper(w, db, table, PaperMode::New);
        ManualTime time;
        int messagesWhileOpen = -1;
        ExamState stateWhileOpen = ExamState::Reviewing;
        const ExamRun run = runExam(
            w, time,
            [&](TFrmExam& w) {
                QTest::keyClick(&w, Qt::Key_B);
                pass(w, time, 59);
                button(w, "btnNote")->click();
                // Closed the notes: the exam has ended and is reviewed.
                QCOMPARE(w.state(), ExamState::Reviewing);
                QCOMPARE(text(w, "lblTimeUsed"), QStringLiteral("0:01:00"));
                pass(w, time, 30);  // nothing ends twice
                button(w, "btnClose")->click();
            },
            3,
            [&](QWidget* window) {
                auto* notes = qobject_cast<TFrmBj*>(window);
                QVERIFY(notes != nullptr);
                QCOMPARE(notes->lblContext->text(), QStringLiteral("ks"));
                notes->DBMemo1->setPlainText(QStringLiteral("007"));
                for (int i = 0; i < 5; ++i)
                    pass(w, time, 1);
                const QList<ModalMoment>& log = ModalScript::log();
                messagesWhileOpen = int(std::count_if(log.begin(), log.end(), [](const auto& m) {
                    return m.kind != ModalMoment::Kind::Window;
                }));
                stateWhileOpen = w.state();
            });
        QCOMPARE(messagesWhileOpen, 0);
        QCOMPARE(stateWhileOpen, ExamState::Answering);
        QCOMPARE(run.windows, QStringList{"FrmBj"});
        QCOMPARE(run.messages, QStringList{"很遗憾，考试时间到了！"});
        QCOMPARE(studyTime(db), QStringLiteral("00:01:00"));
        // The note went to the paper only, as typed.
        QCOMPARE(value(db, "SELECT A14 FROM " + table + " WHERE A1='0101010001'").toString(),
                 QStringLiteral("007"));
        QVERIFY(value(db, "SELECT A14 FROM tab_answ WHERE A1='0101010001'").isNull());
    }

    // Pause covers the question, stops the clock and takes the pads away; flags survive it.
    void pauseAndFlags() {
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        db.execute("UPDATE tab_plan SET LeastMark=0");
        const QString table = paperOf(b->dm(), {"0101010001", "0101010002", "0101020001"});
        TFrmExam w;
        loadPaper(w, db, table, PaperMode::New);
        ManualTime time;
        runExam(
            w, time,
            [&](TFrmExam& w) {
                pass(w, time, 10);
                QTest::keyClick(&w, Qt::Key_M);
                QVERIFY(w.numberPad()->buttons()[0]->hasCornerMark());
                QCOMPARE(button(w, "btnFlag")->text(), QStringLiteral("取消标记"));
                QCOMPARE(text(w, "lblStats"), QStringLiteral("已答 0 题，未答 3 题，已标记 1 题"));
                button(w, "btnPause")->click();
                QCOMPARE(w.state(), ExamState::Paused);
                while (w.cover()->isRolling())
                    w.cover()->step();
                QCOMPARE(w.cover()->geometry(), w.questionView()->rect());
                QVERIFY(w.cover()->isScrolling());
                const int x = w.cover()->blurb()->x();
                w.cover()->scrollStep();
                QVERIFY(w.cover()->blurb()->x() < x);
                saveScreenshot(&w, "exam-paused");
                QCOMPARE(button(w, "btnPause")->text(), QStringLiteral("继续考试"));
                for (const char* name : {"btnHandIn", "btnNote", "btnClose", "btnPrev", "btnNext"})
                    QVERIFY2(!button(w, name)->isEnabled(), name);
                QVERIFY(!w.pad()->isEnabled() && !w.numberPad()->isEnabled());
                QVERIFY(button(w, "btnConfig")->isEnabled());
                pass(w, time, 600);
                QCOMPARE(text(w, "lblClock"), QStringLiteral("0:00:10"));
                QTest::keyClick(&w, Qt::Key_A);
                QTest::keyClick(&w, Qt::Key_M);
                QCOMPARE(w.pad()->answerText(), QString());
                button(w, "btnPause")->click();
                while (w.cover()->isRolling())
                    w.cover()->step();
                QVERIFY(w.cover()->isHidden());
                // 上一题 and 下一题 as they were: on question 1 only 下一题.
                QVERIFY(!button(w, "btnPrev")->isEnabled() && button(w, "btnNext")->isEnabled());
                pass(w, time, 1);
                QCOMPARE(text(w, "lblClock"), QStringLiteral("0:00:11"));
                QVERIFY(w.numberPad()->isFlagged(0));
                // Flags are the sitting's only: nothing stored, gone in review.
                QTest::keyClick(&w, Qt::Key_C);
                w.HandIn();
                QVERIFY(!w.numberPad()->isFlagged(0));
                QVERIFY(!button(w, "btnFlag")->isVisible());
                w.HandIn();
            },
            1);
        QCOMPARE(value(db, "SELECT count(*) FROM " + table + " WHERE E2_1 <> ''").toInt(), 1);
    }

    // Hidden and shown again while it is open (the exam points hide it in review, the
    // desktop command minimises it), the exam goes on as it was: the question, the answer
    // on the pad, the clock; in review the question and the review itself. Only grading
    // turns the window into a review.
    void comingBackKeepsTheSitting() {
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        db.execute("UPDATE tab_plan SET LeastMark=0");
        const QString table = paperOf(b->dm(), {"0101010002", "0101010001", "0101020001"});
        ExamHooks hooks;
        TFrmExam w;
        QStringList asked;
        hooks.examPoints = [&](const QString& id) {
            asked << id;
            w.hide();  // the window of the exam points shows it again when it closes
            return true;
        };
        w.setHooks(hooks);
        loadPaper(w, db, table, PaperMode::New);
        ManualTime time;
        runExam(
            w, time,
            [&](TFrmExam& w) {
                QTest::keyClick(&w, Qt::Key_Right);
                button(w, "padTrue")->click();  // not yet recorded
                pass(w, time, 3);
                w.hide();
                w.show();
                button(w, "btnDesktop")->click();
                w.showNormal();
                QCOMPARE(w.state(), ExamState::Answering);
                QCOMPARE(w.CurrentRecNo, 2);
                QCOMPARE(w.pad()->answerText(), QStringLiteral("A"));
                QVERIFY(w.numberPad()->buttons()[1]->isChecked());
                QVERIFY(w.clock().isRunning());
                pass(w, time, 2);
                QCOMPARE(text(w, "lblClock"), QStringLiteral("0:00:05"));
                QCOMPARE(value(db, "SELECT count(*) FROM " + table + " WHERE E2_1 <> ''").toInt(),
                         0);

                w.HandIn();
                QCOMPARE(w.state(), ExamState::Reviewing);
                // The arrows also reach the window from the question's text.
                QWidget* view = w.findChild<QWidget*>("DBRichEdit1");
                view->setFocus();
                QTest::keyClick(view, Qt::Key_Right);
                QCOMPARE(w.CurrentRecNo, 2);
                QTest::keyClick(view, Qt::Key_Right);
                button(w, "btnExamPoints")->click();
                QCOMPARE(asked, QStringList{"0101010002"});
                QVERIFY(w.isVisible());
                QCOMPARE(w.state(), ExamState::Reviewing);
                QCOMPARE(w.CurrentRecNo, 3);
                QCOMPARE(text(w, "lblTimeUsed"), QStringLiteral("0:00:05"));
                button(w, "btnClose")->click();
            },
            1);
    }

    // A reviewed paper: the answer panel, the explanation, the stem, the notes, voiding, the
    // exam points and the export.
    void reviewTools() {
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        db.execute("UPDATE tab_exer SET jx=? WHERE A1='0101010002'", {QByteArray("{\\rtf1 AC}")});
        const QString table = paperOf(b->dm(), {"0101010001", "0101010002", "020101-M00000001-2"});
        db.execute("UPDATE " + table + " SET E2_1='A' WHERE A1='0101010002'");
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QStringList examPointsAsked;
        ExamHooks hooks;
        hooks.examPoints = [&](const QString& id) {
            examPointsAsked << id;
            return false;
        };
        TFrmExam w;
        w.setHooks(hooks);
        loadPaper(w, db, table, PaperMode::Old, 0, QStringLiteral("1:02:03"));
        ManualTime time;
        QStringList explained;
        const ExamRun run = runExam(
            w, time,
            [&](TFrmExam& w) {
                QCOMPARE(text(w, "lblScore"), QStringLiteral("得分：0 分"));
                QCOMPARE(text(w, "lblTimeUsed"), QStringLiteral("1:02:03"));
                QVERIFY(button(w, "btnExamPoints")->isEnabled());
                button(w, "btnExamPoints")->click();
                QVERIFY(!button(w, "btnJx")->isEnabled());
                w.NextQuestion();
                QCOMPARE(w.pad()->answerText(), QStringLiteral("A"));
                button(w, "btnAnswer")->click();
                QCOMPARE(w.questionView()->panel()->verdictLabel()->text(),
                         QStringLiteral("很遗憾，做错了，请继续努力！"));
                QCOMPARE(w.questionView()->panel()->correctAnswerLabel()->text(),
                         QStringLiteral("AC"));
                QCOMPARE(button(w, "btnAnswer")->text(), QStringLiteral("返回"));
                while (w.questionView()->panel()->isSliding())
                    w.questionView()->panel()->step();
                saveScreenshot(&w, "exam-review-answer");
                QTest::keyClick(&w, Qt::Key_J);
                // Voiding marks the paper row and the question; cancelling gives F1 back.
                button(w, "btnVoid")->click();
                QCOMPARE(text(w, "lblRemark"), QStringLiteral("本题已被您作废！"));
                QCOMPARE(button(w, "btnVoid")->text(), QStringLiteral("取消作废"));
                QCOMPARE(
                    value(db, "SELECT F1 || E2 FROM tab_answ WHERE A1='0101010002'").toString(),
                    QStringLiteral("1zero"));
                w.NextQuestion();
                QCOMPARE(button(w, "btnAnswer")->text(), QStringLiteral("答案"));
                QCOMPARE(w.questionView()->upperView()->toPlainText(), QStringLiteral("stem"));
                QVERIFY(w.questionView()->stemShown());
                QVERIFY(!button(w, "btnExamPoints")->isEnabled());  // no K3
                w.PreviousQuestion();
                QCOMPARE(button(w, "btnVoid")->text(), QStringLiteral("取消作废"));
                button(w, "btnVoid")->click();
                QCOMPARE(text(w, "lblRemark"), QStringLiteral("本题曾被作废，现已被您取消！"));
                QCOMPARE(value(db, "SELECT F1 FROM tab_answ WHERE A1='0101010002'").toInt(), 0);
                button(w, "btnExport")->click();
                QVERIFY(w.isVisible());
                QCOMPARE(w.state(), ExamState::Reviewing);
                button(w, "btnClose")->click();
            },
            3,
            [&](QWidget* window) {
                if (auto* jx = qobject_cast<TFrmJx*>(window))
                    explained << jx->DBRichEdit1->toPlainText();
            });
        qputenv("HOME", oldHome);
        QCOMPARE(examPointsAsked, QStringList{"0101010001"});
        QCOMPARE(explained, QStringList{"AC"});
        QVERIFY(run.messages.isEmpty());
        QVERIFY(tableExists(db, table));  // reviewed from the register: never dropped
        // The export wrote the paper's document and handed it to the desktop.
        QCOMPARE(run.documents.size(), 1);
        QVERIFY(run.documents.first().startsWith(home.path()));
        QVERIFY(run.documents.first().endsWith(".docx"));
        QVERIFY(QFile::exists(run.documents.first()));
    }

    // Both layouts keep the designed sizes; the compact one sits at (24, 76).
    void layouts_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("800") << "800" << QRect(24, 76, 773, 478);
        QTest::newRow("1024") << "1024" << QRect(0, 0, 917, 585);
    }

    void layouts() {
        QFETCH(QString, mode);
        QFETCH(QRect, geometry);
        ScreenMode = mode;
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        const QString table = paperOf(b->dm(), addSingleChoice(db, 100));
        TFrmExam w;
        loadPaper(w, db, table, PaperMode::New);
        ManualTime time;
        runExam(w, time, [&](TFrmExam& w) {
            QCOMPARE(w.size(), geometry.size());
            if (mode == "800")
                QCOMPARE(w.pos(), geometry.topLeft());
            QCoreApplication::processEvents();
            // Every control within the window, the last number button too.
            for (QWidget* c : w.findChildren<QWidget*>()) {
                if (!c->isVisibleTo(&w) || c->objectName().isEmpty())
                    continue;
                const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
                QVERIFY2(QRect(QPoint(0, 0), w.size()).contains(r), qPrintable(c->objectName()));
            }
            saveScreenshot(&w, "exam-layout-" + mode);
            w.HandIn();  // nothing answered: dropped unasked
        });
    }
};

static const bool registered = registerWindowTest<ExamWindowTest>();

#include "tst_exam_window.moc"
