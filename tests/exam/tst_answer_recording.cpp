/*
 * Tests that recording an answer works the same for a practice question row and for an exam paper
 * row. Both cases use one question, opened by openSide and recorded through record. Each check
 * reads the database back by joining several counters into one string: the day row in tab_rz, the
 * chapter levels in tab_kmmc, the exam points in tab_fgmc and tab_rule, and the question's E1–E4.
 * addSides makes every data case run twice, once per side. The last test makes one write fail
 * partway and checks that no step before it is left stored.
 */
#include "answer_recording.h"
#include "data_module.h"
#include "database.h"
#include "db_error.h"
#include "exam_fixture.h"
#include "window_tests.h"

#include <QTest>

using namespace examtest;

namespace {

// Where the answer is given: the practice window's question row, or a paper row whose
// question in tab_answ follows.
enum class Side { Practice, Exam };

// The only question any test here answers; every expected figure below assumes its answer and its
// two exam points under entry 010001.
const QString kQuestion = QStringLiteral("0101010001");  // correct "B", two exam points

// The question opened on the side's dataset, on the question's row; `paper` is the paper
// table on the exam side.
struct Opened {
    Dataset& row;
    QString paper;
};

// On the exam side, paperOf also reopens Cn1Query_tm on all of tab_answ. Tests that look for the
// question in that pool must therefore locate it rather than assume it is the current row. The
// returned reference points into the data module, so it lives as long as the bank.
Opened openSide(TempBank& bank, Side side) {
    TDM1& dm = bank.dm();
    if (side == Side::Practice) {
        dm.Cn1Query_tm.open(QStringLiteral("select * from tab_answ where A1=?"), {kQuestion});
        return {dm.Cn1Query_tm, QString()};
    }
    const QString paper = paperOf(dm, {kQuestion});
    return {dm.Cn1Query_exam, paper};
}

// Picks the practice or the paper recorder, so one test body covers both sides.
AnswerRecord record(TempBank& bank, Side side, Dataset& row, const QString& answer) {
    return side == Side::Practice ? recordAnswer(bank.dm(), row, answer)
                                  : recordPaperAnswer(bank.dm(), row, answer);
}

// The queries join several columns with '/' or '|', so one string comparison checks a whole set of
// counters at once.
QString figures(Database& db, const QString& sql, const Params& p = {}) {
    return value(db, sql, p).toString();
}

// Each named case becomes two rows, "practice: name" and "exam: name". The side is the first
// column, and `columns` must append the remaining values in the order the _data slot declared
// them.
void addSides(const char* name, const std::function<void(QTestData&)>& columns) {
    for (const Side side : {Side::Practice, Side::Exam}) {
        QTestData& row = QTest::addRow("%s: %s", side == Side::Practice ? "practice" : "exam", name)
                         << static_cast<int>(side);
        columns(row);
    }
}

}  // namespace

// Recording an answer, the same on a practice row and on a paper row: the question's own
// counters, the day's log, the chapter tree and the exam points, once per changed answer,
// all or nothing.
class AnswerRecordingTest : public QObject {
    Q_OBJECT

  private slots:
    void countsOneChangedAnswer_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("e1");
        QTest::addColumn<QString>("e2");
        QTest::addColumn<int>("e4");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("day");       // tab_rz A2/A3/B1/B2, from 5/2/4/1
        QTest::addColumn<QString>("chapters");  // C4/D1/D2 of every level of 010101
        QTest::addColumn<QString>("points");    // q1/q2/q4 of the entry, group and point
        QTest::addColumn<int>("newE3");
        QTest::addColumn<int>("newE4");

        const QString today = QString::fromLatin1(kToday);
        // Starting from day 5/2/4/1, a first right answer raises A2 and B1 only (6/2/5/1). A wrong
        // one also raises A3 and B2 (6/3/5/2).
        addSides("first answer, right", [](QTestData& r) {
            r << ""
              << "" << 0 << "B"
              << "6/2/5/1"
              << "1/1/0"
              << "1/1/0" << 1 << 0;
        });
        addSides("first answer, wrong", [](QTestData& r) {
            r << ""
              << "" << 0 << "A"
              << "6/3/5/2"
              << "1/1/1"
              << "1/1/1" << 1 << -3;
        });
        addSides("earlier day, wrong before, right now", [](QTestData& r) {
            r << "2026-12-01"
              << "A" << -3 << "B"
              << "6/2/5/1"
              << "0/1/0"
              << "0/1/0" << 4 << -2;
        });
        addSides("today, right before, wrong now", [&](QTestData& r) {
            r << today << "B" << 0 << "A"
              << "6/3/4/2"
              << "0/1/1"
              << "0/1/1" << 4 << -1;
        });
        // The question was already counted today, so B1 stays at 4, and B2 drops from 1 to 0
        // because today's wrong answer is now right. E4 goes from -2 to -1.
        addSides("today, wrong before, right now", [&](QTestData& r) {
            r << today << "A" << -2 << "B"
              << "6/2/4/0"
              << "0/1/0"
              << "0/1/0" << 4 << -1;
        });
        addSides("earlier day, right again, score stays", [](QTestData& r) {
            r << "2026-11-30"
              << "B" << 0 << "B"
              << "6/2/5/1"
              << "0/1/0"
              << "0/1/0" << 4 << 0;
        });
        // The stored E1 carries a time, yet B1 stays at 4 as in the other today rows. Compare 5 in
        // the earlier-day row above.
        addSides("a stored date with a time is still today", [](QTestData& r) {
            r << "2026-12-11 08:30:00"
              << "B" << 0 << "B"
              << "6/2/4/1"
              << "0/1/0"
              << "0/1/0" << 4 << 0;
        });
    }

    void countsOneChangedAnswer() {
        QFETCH(int, side);
        QFETCH(QString, e1);
        QFETCH(QString, e2);
        QFETCH(int, e4);
        QFETCH(QString, answer);
        auto b = bank();
        Database& db = b->db();
        // The day's row starts at 5/2/4/1, so each expected figure shows exactly what one answer
        // added.
        db.execute("INSERT INTO tab_rz (A1,A2,A3,B1,B2) VALUES (?,5,2,4,1)", {QString(kToday)});
        // A question with an earlier answer starts as counted three times, so newE3 of 4 shows one
        // more count. The first-answer rows start from 0 and end at 1.
        const int e3 = e2.isEmpty() ? 0 : 3;
        db.execute("UPDATE tab_answ SET E1=?, E2=?, E3=?, E4=? WHERE A1=?",
                   {e1, e2, e3, e4, kQuestion});

        const Opened opened = openSide(*b, Side(side));
        Dataset& row = opened.row;
        QCOMPARE(record(*b, Side(side), row, answer), AnswerRecord::Counted);

        QTEST(figures(db, "SELECT A2||'/'||A3||'/'||B1||'/'||B2 FROM tab_rz WHERE A1=?",
                      {QString(kToday)}),
              "day");
        QFETCH(QString, chapters);
        // All four levels from 0 down to 010101 must show the same triple. C4 rises only when E2
        // was empty, which means a first answer.
        QCOMPARE(figures(db,
                         "SELECT group_concat(C4||'/'||D1||'/'||D2, ' ') FROM tab_kmmc "
                         "WHERE C1 IN ('0','01','0101','010101')"),
                 QStringList(4, chapters).join(' '));
        // A sibling chapter and another branch must stay untouched.
        QCOMPARE(figures(db, "SELECT sum(D1) FROM tab_kmmc WHERE C1 IN ('010102','02','020101')"),
                 QStringLiteral("0"));
        // Two exam points of one entry raise the entry and its group once.
        QFETCH(QString, points);
        // Four triples: entry group 01, entry 010001, and the two tab_rule points under it. The
        // group and the entry rise once even though two points are counted.
        QCOMPARE(figures(db,
                         "SELECT group_concat(q1||'/'||q2||'/'||q4, ' ') FROM (SELECT q1, "
                         "q2, q4 FROM tab_fgmc WHERE id IN ('01','010001') UNION ALL SELECT "
                         "q1, q2, q4 FROM tab_rule WHERE ftid LIKE '010001%')"),
                 QStringList(4, points).join(' '));
        QCOMPARE(figures(db, "SELECT q2 FROM tab_fgmc WHERE id='010002'"), QStringLiteral("0"));

        // After recording, the sitting's answer E2_1, the last answer E2 and its day E1 all hold
        // this answer and today.
        const QString stored = answer + '|' + answer + '|' + kToday;
        QTEST(value(db, "SELECT E3 FROM tab_answ WHERE A1=?", {kQuestion}).toInt(), "newE3");
        QTEST(value(db, "SELECT E4 FROM tab_answ WHERE A1=?", {kQuestion}).toInt(), "newE4");
        QCOMPARE(figures(db, "SELECT E2_1||'|'||E2||'|'||E1 FROM tab_answ WHERE A1=?", {kQuestion}),
                 stored);
        if (Side(side) == Side::Exam) {
            // The paper row keeps the answer; its counters stay as they were drawn.
            QCOMPARE(figures(db, QStringLiteral("SELECT E2_1||'|'||E2||'|'||E1||'|'||E3||'|'||E4 "
                                                "FROM %1")
                                     .arg(opened.paper)),
                     stored + QStringLiteral("|%1|%2").arg(e3).arg(e4));
            // The in-memory pool row gets the new count too, not only the table.
            QCOMPARE(b->dm().Cn1Query_tm.field("E3").asInteger(), qint64(e3 + 1));
        }
        // Memory holds what the table holds.
        QCOMPARE(row.field("E2_1").asString(), answer);
        QCOMPARE(row.field("E1").asString(), QString(kToday));
    }

    void countsOncePerChangedAnswer_data() {
        QTest::addColumn<int>("side");
        addSides("answer, same, changed, cleared", [](QTestData&) {});
    }

    // The recorded answers are A, A again, B, then empty. Only the two changed answers count: A2
    // is 2, A3 is 1 (the A), B1 is 1 question, and B2 is 0 because B put the wrong answer right.
    // The day row is created by the first answer, since none is inserted here.
    void countsOncePerChangedAnswer() {
        QFETCH(int, side);
        auto b = bank();
        Database& db = b->db();
        Dataset& row = openSide(*b, Side(side)).row;
        QCOMPARE(record(*b, Side(side), row, "A"), AnswerRecord::Counted);
        QCOMPARE(record(*b, Side(side), row, "A"), AnswerRecord::Unchanged);
        QCOMPARE(record(*b, Side(side), row, "B"), AnswerRecord::Counted);
        QCOMPARE(record(*b, Side(side), row, ""), AnswerRecord::Cleared);
        QCOMPARE(figures(db, "SELECT A2||'/'||A3||'/'||B1||'/'||B2 FROM tab_rz"),
                 QStringLiteral("2/1/1/0"));
        QCOMPARE(figures(db, "SELECT D1 FROM tab_kmmc WHERE C1='010101'"), QStringLiteral("2"));
        QCOMPARE(figures(db, "SELECT E3||'/'||E4 FROM tab_answ WHERE A1=?", {kQuestion}),
                 QStringLiteral("2/-2"));
        // Clearing empties only this sitting's answer; the last answer and its day stay.
        QCOMPARE(row.field("E2_1").asString(), QString());
        QCOMPARE(row.field("E2").asString(), QStringLiteral("B"));
        QCOMPARE(row.field("E1").asString(), QString(kToday));
    }

    void failureRollsEverythingBack_data() {
        QTest::addColumn<int>("side");
        addSides("exam points cannot be counted", [](QTestData&) {});
    }

    void failureRollsEverythingBack() {
        QFETCH(int, side);
        auto b = bank();
        Database& db = b->db();
        Dataset& row = openSide(*b, Side(side)).row;
        // The exam-points update is among the last writes, so it fails after the day, chapter and
        // question counters have already been written.
        db.execute(
            "CREATE TRIGGER broken BEFORE UPDATE ON tab_rule BEGIN SELECT RAISE(ABORT, "
            "'disk full'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, record(*b, Side(side), row, "B"));

        // The dataset left browsing with no edit pending and no answer kept in memory.
        QCOMPARE(row.state(), Dataset::State::Browse);
        QCOMPARE(row.field("E2_1").asString(), QString());
        QCOMPARE(row.field("E2").asString(), QString());
        Dataset& pool = b->dm().Cn1Query_tm;
        QVERIFY(pool.locate("A1", kQuestion));
        QCOMPARE(pool.field("E3").asInteger(), 0);
        QCOMPARE(pool.state(), Dataset::State::Browse);
        QCOMPARE(value(db, "SELECT E3 FROM tab_answ WHERE A1=?", {kQuestion}).toInt(), 0);
        // No day row is left, which shows the failed try's earlier writes were undone and not
        // merely zeroed.
        QCOMPARE(value(db, "SELECT count(*) FROM tab_rz").toInt(), 0);
        QCOMPARE(value(db, "SELECT sum(D1) FROM tab_kmmc").toInt(), 0);
        QCOMPARE(value(db, "SELECT sum(q2) FROM tab_fgmc").toInt(), 0);

        // Once the fault is gone the same answer is counted in full.
        db.execute("DROP TRIGGER broken");
        // E3 ends at 1, not 2, so the failed try left no count behind.
        QCOMPARE(record(*b, Side(side), row, "B"), AnswerRecord::Counted);
        QCOMPARE(value(db, "SELECT E3 FROM tab_answ WHERE A1=?", {kQuestion}).toInt(), 1);
    }
};

// The static initialiser runs the registration before main.
static const bool registered = registerWindowTest<AnswerRecordingTest>();

#include "tst_answer_recording.moc"
