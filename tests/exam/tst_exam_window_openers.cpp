/*
 * Tests the two ways the exam window is reached: a mock exam started through the start window's
 * command handler, and the review of a stored paper from the score register through its hook. Each
 * test builds a bank, points the global FrmProgress at a local progress window and clears it again
 * afterwards. Every modal window is driven by a ScopedModalScript callback, which answers message
 * boxes and operates the exam window. The callback stores what it sees in local variables, and the
 * test compares them once the opener has returned.
 */
#include "answer_pad.h"
#include "data_module.h"
#include "database.h"
#include "exam_openers.h"
#include "exam_window_run.h"
#include "frm_check.h"
#include "frm_progress.h"
#include "frm_start.h"
#include "globals.h"
#include "number_pad.h"
#include "picture_button.h"
#include "program_halt.h"
#include "window_tests.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace examtest;

namespace {

// Searches all descendants of w for a QLabel with this object name and returns its text; the tests
// assume the label exists.
QString labelText(QWidget& w, const char* name) {
    return w.findChild<QLabel*>(QLatin1String(name))->text();
}

}  // namespace

// How the exam window is reached: a mock exam from the menu, end to end, and the review of
// a stored paper from the score register through its hook.
class ExamOpenersTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before every test slot, so each test starts in the same screen mode.
    void init() { ScreenMode = QStringLiteral("1024"); }

    void mockExamFromTheMenu() {
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        // With LeastMark at zero the finished paper keeps its tab_cj row and answer table whatever
        // it scores, and the final queries rely on that.
        db.execute("UPDATE tab_plan SET LeastMark=0");
        // Six fill-in questions at five marks each, so two right answers give the expected score
        // of 10.
        db.execute("INSERT INTO tab_tx5 (A1,B1,B2,B3,time) VALUES (64,'填空',6,5,2.0)");
        // Eight questions are available, so the paper has more than the six it draws.
        for (int i = 1; i <= 8; ++i)
            addQuestion(db, QStringLiteral("F%1").arg(i), "050101", 64,
                        QStringLiteral("答%1").arg(i));
        TFrmProgress progress;
        FrmProgress = &progress;
        // A fixed seed makes the drawn questions the same on every run.
        std::mt19937 random(7);
        TFrmStart start;
        // The command string passes the exam type to this starter, and "mnks5" must arrive as type
        // 5 (checked through ExamType).
        start.setExamStarter([&](int type) { StartMockExam(type, {}, random); });
        // The new paper is read once, by its creation: the window takes it over as it is.
        int paperReads = 0;
        bool paperOpen = false;
        // Counts each change of the exam query from closed to open as one read of the paper;
        // changes while it is already open are not counted.
        QObject::connect(&DM1->Cn1Query_exam, &Dataset::contentChanged, &progress, [&] {
            if (DM1->Cn1Query_exam.isOpen() && !paperOpen)
                ++paperReads;
            paperOpen = DM1->Cn1Query_exam.isOpen();
        });
        // A value of -1 means not yet captured, so only the first exam-window moment records the
        // count.
        int readsBeforeTheWindow = -1;
        // The exam clock is switched to this manual source, so pass() advances exactly seven
        // seconds and D2 becomes 0:00:07.
        ManualTime time;
        bool progressOverExam = true;
        int questions = 0;
        QList<int> pages;
        bool referenceSet = false;
        QString score;
        QStringList messages;
        // Any moment that is not the exam window is a message box; the hand-in confirmation is the
        // only one expected, and the returned index is the script's answer to it.
        ScopedModalScript script([&](ModalMoment& m) {
            auto* w = qobject_cast<TFrmExam*>(m.window);
            if (w == nullptr) {
                messages << m.text;
                return m.buttons.size() == 3 ? 1 : 3;
            }
            w->clock().setTimeSource(time.source());
            // The expected value of 1 shows that opening the window did not read the paper again.
            if (readsBeforeTheWindow < 0)
                readsBeforeTheWindow = paperReads;
            // The progress window must already be hidden when the exam window appears.
            progressOverExam = progress.isVisible();
            // The global FrmExam must point at the running window here and be cleared after it
            // closes.
            referenceSet = FrmExam == w;
            // Counts the pad slots holding a record number above zero; this must match the six
            // questions in the tab_tx5 row.
            for (int i = 0; i < 100; ++i)
                questions += w->numberPad()->recNoAt(i) > 0 ? 1 : 0;
            // The first two answered right, the third wrong, longer than a paper holds.
            for (int n = 1; n <= 3; ++n) {
                pages << w->pad()->page();
                // The exam query follows the current question, so A2 is the right answer for the
                // question on screen.
                const QString correct = DM1->Cn1Query_exam.field("A2").asString();
                if (n < 3)
                    w->pad()->fillInEdit()->setText(correct);
                else
                    QTest::keyClicks(w->pad()->fillInEdit(), QString(120, QLatin1Char('x')));
                w->NextQuestion();
            }
            pass(*w, time, 7);
            // Three of the six questions are unanswered, which produces the single confirmation
            // message.
            button(*w, "btnHandIn")->click();
            // 2 right × 5 marks = 10, read after hand-in and before the window closes.
            score = labelText(*w, "lblScore");
            button(*w, "btnClose")->click();
            return 0;
        });
        // The whole exam runs inside this call, through the modal script.
        start.ShockwaveFlash1FSCommand(QStringLiteral("mnks5"), {});
        FrmProgress = nullptr;
        QCOMPARE(ExamType, 5);
        QCOMPARE(readsBeforeTheWindow, 1);
        QVERIFY(!progressOverExam);
        QVERIFY(!progress.isVisible());
        QVERIFY(referenceSet);
        QVERIFY(FrmExam == nullptr);
        QCOMPARE(questions, 6);
        QCOMPARE(pages, (QList<int>{FillInPage, FillInPage, FillInPage}));
        QCOMPARE(messages, QStringList{"你还有3道题未做，确定要交卷吗？"});
        QCOMPARE(score, QStringLiteral("得分：10 分"));
        // A6 holds the score and D2 the time used on the manual clock.
        QCOMPARE(value(db, "SELECT A3 || '|' || A6 || '|' || D2 FROM tab_cj").toString(),
                 QStringLiteral("2026年12月11日网络填空专项卷[1]|10.0|0:00:07"));
        // One answer row per drawn question.
        QCOMPARE(value(db, "SELECT count(*) FROM tab_exam1").toInt(), 6);
        QCOMPARE(value(db, "SELECT max(length(E2_1)) FROM tab_exam1").toInt(), 100);
    }

    // A paper that cannot be made: its message, nothing left of it, the end of the program.
    void aPaperThatCannotBeMadeEndsTheProgram() {
        // No question-type rows are added here, so type 2 finds no questions.
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        TFrmProgress progress;
        FrmProgress = &progress;
        QStringList messages;
        ScopedModalScript script([&](ModalMoment& m) {
            messages << m.text;
            return 3;
        });
        std::mt19937 random(1);
        // A paper that cannot be made must end the program by throwing ProgramHalted, after
        // exactly one message.
        QVERIFY_THROWS_EXCEPTION(ProgramHalted, StartMockExam(2, {}, random));
        FrmProgress = nullptr;
        QCOMPARE(messages, QStringList{"没有发现题目！"});
        QVERIFY(!progress.isVisible());
        // Neither a score row nor any tab_exam table may remain.
        QCOMPARE(value(db, "SELECT count(*) FROM tab_cj").toInt(), 0);
        QCOMPARE(
            value(db, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'tab_exam%'").toInt(), 0);
    }

    // The register's review, as main.cpp wires it: the paper of the type its name carries,
    // its score and time used, the progress window gone; never dropped, even below LeastMark.
    void reviewFromTheRegister() {
        auto b = bank();
        b->installPictures();
        Database& db = b->db();
        // paperOf stores a paper of the two questions and returns its table name, which is also
        // its key in tab_cj.
        const QString table = paperOf(b->dm(), {"0101010001", "0101010002"});
        // The name carries the paper's type, and the stored score of 2 stands for one below
        // LeastMark.
        db.execute(
            "UPDATE tab_cj SET A3='2026年12月01日网络与数据库模拟卷[1]', A6=2, D2='0:10:00'");
        // Copying A2 into E2_1 makes every stored answer equal to A2.
        db.execute("UPDATE " + table + " SET E2_1=A2");
        // 50 questions × 2 marks gives the expected heading 共100分, read from tab_tx3 because of
        // the type in the name.
        db.execute("INSERT INTO tab_tx3 (A1,B1,B2,B3,time) VALUES (61,'单项选择',50,2,1.0)");
        // The query is closed so that the review has to read the paper itself.
        b->dm().Cn1Query_exam.close();
        // ExamType is set to something other than the paper's type, and it must still be 1
        // afterwards.
        ExamType = 1;
        TFrmProgress progress;
        FrmProgress = &progress;
        RegisterHooks hooks;
        hooks.reviewPaper = [](QWidget*, const QString& table, const QString& name, double score,
                               const QString& timeUsed) {
            ReviewStoredPaper(table, name, score, timeUsed, {});
        };
        QStringList seen;
        ScopedModalScript script([&](ModalMoment& m) {
            // The register clicks review, and the review runs modally inside that click; on return
            // the register must be visible again.
            if (auto* reg = qobject_cast<TFrmCheck*>(m.window)) {
                button(*reg, "btnReview")->click();
                seen << (reg->isVisible() ? "register back" : "register hidden");
            } else if (auto* w = qobject_cast<TFrmExam*>(m.window)) {
                seen << w->windowTitle() << labelText(*w, "lblScore")
                     << labelText(*w, "lblTimeUsed") << labelText(*w, "lblTypeLabel")
                     << (progress.isVisible() ? "progress shown" : "progress hidden")
                     << w->numberPad()->buttons()[0]->normalName();
                // Escape closes the review window and returns control to the register.
                QTest::keyClick(w, Qt::Key_Escape);
            } else {
                seen << m.text;
            }
            return 0;
        });
        OpenScoreRegister(hooks);
        FrmProgress = nullptr;
        QCOMPARE(seen, (QStringList{"查阅试卷", "得分：2 分", "0:10:00", "单项选择 每题2分 共100分",
                                    "progress hidden", "vorbyes", "register back"}));
        // The reviewed paper's row is kept even though its score is low.
        QCOMPARE(value(db, "SELECT count(*) FROM tab_cj WHERE A1=?", {table}).toInt(), 1);
        QCOMPARE(ExamType, 1);
    }
};

// Registers the class with the window test runner during static initialisation.
static const bool registered = registerWindowTest<ExamOpenersTest>();

#include "tst_exam_window_openers.moc"
