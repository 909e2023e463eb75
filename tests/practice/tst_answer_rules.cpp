/*
 * Table-driven QTest cases fix the rules every recorded answer passes through. answerIsRight
 * judges by exact string comparison. nextWrongScore turns a question's previous E4 score and the
 * new verdict into its next score. displayAnswer maps stored codes to captions for each answer
 * page. Each `_data` slot fills rows that its matching slot fetches by column name.
 */
#include "answer_rules.h"
#include "window_tests.h"

// The judging rule and the wrong-answer score every recorded answer goes through.
class AnswerRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // The rows show the comparison is exact: letters are not reordered, case is not folded, and
    // blanks are not trimmed on either side, so "32, 128" does not match "32,128".
    void judging_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("correct");
        QTest::addColumn<bool>("right");
        QTest::newRow("same letters") << "AC"
                                      << "AC" << true;
        QTest::newRow("stored out of order never matches") << "AC"
                                                           << "CA" << false;
        QTest::newRow("case matters") << "a"
                                      << "A" << false;
        QTest::newRow("a blank after the comma") << "32, 128"
                                                 << "32,128" << false;
        QTest::newRow("correct answer is not trimmed") << "11001"
                                                       << "11001 " << false;
        QTest::newRow("self-assessed") << "1"
                                       << "1" << true;
    }

    void judging() {
        QFETCH(QString, answer);
        QFETCH(QString, correct);
        QFETCH(bool, right);
        QCOMPARE(answerIsRight(answer, correct), right);
    }

    // `earlier` says whether the question was answered before, and `e4` is its current score. A
    // first answer gives 0 if right, even from 7, and -3 if wrong. Each later wrong answer lowers
    // the score by 1 (-3 to -4, 0 to -1). A later right answer raises it by 1 only below 0 (-1 to
    // 0) and leaves 0 or 2 as they are.
    void wrongScore_data() {
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<int>("e4");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("next");
        QTest::newRow("first, right") << false << 7 << true << 0;
        QTest::newRow("first, wrong") << false << 0 << false << -3;
        QTest::newRow("again, wrong") << true << -3 << false << -4;
        QTest::newRow("again, wrong from 0") << true << 0 << false << -1;
        QTest::newRow("again, right below 0") << true << -1 << true << 0;
        QTest::newRow("again, right at 0") << true << 0 << true << 0;
        QTest::newRow("again, right above 0") << true << 2 << true << 2;
    }

    void wrongScore() {
        QFETCH(bool, earlier);
        QFETCH(int, e4);
        QFETCH(bool, right);
        QFETCH(int, next);
        QCOMPARE(nextWrongScore(earlier, e4, right), next);
    }

    // Chains the rule: a first wrong answer gives -3, and three right answers climb to -2, -1, 0,
    // the score a first right answer starts at.
    void wrongFirstThenRightThreeTimesLeavesTheWrongSet() {
        int e4 = nextWrongScore(false, 0, false);
        QList<int> seen{e4};
        for (int i = 0; i < 3; ++i)
            seen << (e4 = nextWrongScore(true, e4, true));
        QCOMPARE(seen, (QList<int>{-3, -2, -1, 0}));
    }

    void display() {
        QCOMPARE(displayAnswer(TrueFalsePage, "A"), QStringLiteral("对"));
        QCOMPARE(displayAnswer(TrueFalsePage, "B"), QStringLiteral("错"));
        QCOMPARE(displayAnswer(SelfAssessedPage, "1"), QStringLiteral("会"));
        QCOMPARE(displayAnswer(SelfAssessedPage, "0"), QStringLiteral("不会"));
        QCOMPARE(displayAnswer(SingleChoicePage, "A"), QStringLiteral("A"));
        // Only these codes are checked: 71 and 74 are no-answer types, 70 and 61 are not.
        QVERIFY(isNoAnswerType(71) && isNoAnswerType(74));
        QVERIFY(!isNoAnswerType(70) && !isNoAnswerType(61));
    }
};

// The initializer runs during static initialisation, so the class is registered before any test
// runs.
static const bool registered = registerWindowTest<AnswerRulesTest>();

#include "tst_answer_rules.moc"
