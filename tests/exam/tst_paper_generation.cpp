/*
 * Checks the random draw of exam questions. It covers the position picker over a view of n rows,
 * the pool opened for an exam type, the id condition DrawQuestions builds from a.A1='…' terms, and
 * the insert of drawn ids into a paper table. It also runs generatePaper and createNewPaper end to
 * end. Each test builds its own bank, seeds std::mt19937 with fixed values so draws repeat, and
 * reads results back by SQL. openPool must run before DrawQuestions, and reopening it with another
 * type changes the pool the next draw sees.
 */
#include "data_module.h"
#include "database.h"
#include "exam_fixture.h"
#include "exam_plan.h"
#include "paper_creation.h"
#include "paper_generation.h"
#include "window_tests.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace examtest;

namespace {

// The ids a draw's condition names.
std::set<QString> drawnIds(const QString& condition) {
    // Captures the text between the quotes, where a doubled quote stands for one quote. For
    // example, a.A1='1201''0005' captures 1201''0005, which the replace turns back into 1201'0005.
    static const QRegularExpression term(QStringLiteral("a\\.A1='((?:[^']|'')*)'"));
    // A set makes the tests ignore the order of the terms; repeats collapse, so the tests check
    // the size separately.
    std::set<QString> ids;
    // globalMatch walks every term of the condition, however many OR joins there are.
    for (auto it = term.globalMatch(condition); it.hasNext();)
        ids.insert(it.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'")));
    return ids;
}

// Single-choice questions for exam types 1 and 2: chapters "12" belong to type 1's "1"
// only; "10" to both. Fewest answers first: 1201010004 and 1001010003 are the most answered
// of their views.
void addDrawQuestions(Database& db) {
    // The last argument rises from 0 to 3 across the four chapter-120101 questions, so 1201010004
    // is the one a large enough view leaves out.
    for (int i = 1; i <= 4; ++i)
        addQuestion(db, QStringLiteral("120101000%1").arg(i), "120101", 61, "A", i - 1);
    addQuestion(db, "1001010001", "100101", 61, "A", 4);
    addQuestion(db, "1001010002", "100101", 61, "A", 5);
    addQuestion(db, "1001010003", "100101", 61, "A", 9);
    // Of the eleven rows added here, this row and the next are the only ones openPool drops, which
    // is why type 1 counts 9 and not 11.
    addQuestion(db, "1201020001", "120102", 61, "A", 0, QVariant());  // F1 NULL
    addQuestion(db, "1201020002", "120102", 61, "A", 0, 1);           // voided
    // This row is counted in type 1's pool of 9 and type 2's pool of 4, but a draw for type 61
    // never returns it.
    addQuestion(db, "1101010001", "110101", 65, "AB", 0);             // another type
}

}  // namespace

// The random draw of a paper: which rows a view gives, the pool of an exam type, and full
// papers of every exam type on the shipped demo bank.
class PaperGenerationTest : public QObject {
    Q_OBJECT

  private slots:
    void drawPositions_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("size");            // positions of every draw
        QTest::addColumn<QList<int>>("reached");  // every position some draw gives

        // An empty view gives nothing, even when 5 rows are wanted.
        QTest::newRow("empty view") << 0 << 5 << 0 << QList<int>{};
        QTest::newRow("one row, one wanted") << 1 << 1 << 1 << QList<int>{1};
        QTest::newRow("two rows, one wanted") << 2 << 1 << 1 << QList<int>{1};
        QTest::newRow("two rows, two wanted") << 2 << 2 << 2 << QList<int>{1, 2};
        // With fewer wanted than rows, the last position is never reached; with 6 of 6, every
        // position is reached.
        QTest::newRow("all but the last") << 6 << 5 << 5 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("as many as rows") << 6 << 6 << 6 << QList<int>{1, 2, 3, 4, 5, 6};
        // Asking for more rows than the view has is clamped to n: 15 of 3 gives 3.
        QTest::newRow("more than rows") << 3 << 15 << 3 << QList<int>{1, 2, 3};
        QList<int> all29;
        for (int p = 1; p <= 29; ++p)
            all29 << p;
        QTest::newRow("large view") << 30 << 15 << 15 << all29;
    }

    void drawPositions() {
        QFETCH(int, n);
        QFETCH(int, count);
        QFETCH(int, size);
        std::set<int> reached;
        // 300 seeds give every reachable position a chance to show up, so a position the picker
        // can give but never does still fails the test.
        for (unsigned seed = 0; seed < 300; ++seed) {
            std::mt19937 random(seed);
            // The global qualifier is needed because this slot has the same name as the function
            // under test.
            const std::vector<int> drawn = ::drawPositions(n, count, random);
            QCOMPARE(int(drawn.size()), size);
            const std::set<int> distinct(drawn.cbegin(), drawn.cend());
            // A repeated position makes the set smaller than size, so this checks that the picked
            // positions are distinct.
            QCOMPARE(int(distinct.size()), size);
            reached.insert(distinct.cbegin(), distinct.cend());
        }
        // A std::set iterates in ascending order, which matches the sorted lists in the data.
        QTEST(QList<int>(reached.cbegin(), reached.cend()), "reached");
    }

    void drawFromThePool() {
        auto b = bank();
        Database& db = b->db();
        addDrawQuestions(db);
        // The quote in this id checks that it is doubled in the condition and stored intact.
        addQuestion(db, "1201'0005", "120101", 61, "A", 0);  // a quote in an id
        Dataset& pool = b->dm().Cn1Query_tm;
        // The count of 9 below shows that this leftover filter does not narrow the pool openPool
        // gives.
        pool.setFilter("A13=99");  // left by an earlier use of the question query

        // Type 1: chapters "1" and "2", voided and NULL F1 left out.
        QCOMPARE(openPool(pool, 1), 9);
        // This one generator feeds the later draws as well, so their results depend on the order
        // of the calls.
        std::mt19937 random(3);
        // Fifteen wanted is more than the 8 type-61 rows in the pool, so every one is drawn.
        QCOMPARE(drawnIds(DrawQuestions(pool, 61, 15, "1", random)),
                 (std::set<QString>{"1201010001", "1201010002", "1201010003", "1201010004",
                                    "1201'0005", "1001010001", "1001010002", "1001010003"}));
        // A large enough view never gives its most answered row.
        std::set<QString> reached;
        // Three of the five 120101 rows are drawn under each of 200 seeds; the union still lacks
        // 1201010004.
        for (unsigned seed = 0; seed < 200; ++seed) {
            std::mt19937 r(seed);
            const std::set<QString> ids = drawnIds(DrawQuestions(pool, 61, 3, "12", r));
            QCOMPARE(int(ids.size()), 3);
            reached.insert(ids.cbegin(), ids.cend());
        }
        QCOMPARE(reached,
                 (std::set<QString>{"1201'0005", "1201010001", "1201010002", "1201010003"}));

        // Type 2: "10", "11", "04"; a chapter "12" is none of them.
        QCOMPARE(openPool(pool, 2), 4);
        QCOMPARE(drawnIds(DrawQuestions(pool, 61, 20, "10", random)),
                 (std::set<QString>{"1001010001", "1001010002", "1001010003"}));
        // A chapter with no rows gives an empty string rather than a condition.
        QCOMPARE(DrawQuestions(pool, 61, 20, "04", random), QString());

        // The ids reach the paper intact.
        const NewPaper paper = registerPaper(b->dm(), 1);
        // The pool was last opened for type 2, so it is reopened for type 1 before drawing chapter
        // "12".
        QCOMPARE(openPool(pool, 1), 9);
        // Fifteen wanted from five rows draws all of them, including the quoted id.
        InsertDrawnQuestions(db, paper.tableName, DrawQuestions(pool, 61, 15, "12", random));
        // The literal doubles the quote, so it matches the stored id 1201'0005.
        QCOMPARE(value(db, QStringLiteral("SELECT count(*) FROM %1 WHERE A1='1201''0005'")
                               .arg(paper.tableName))
                     .toInt(),
                 1);
    }

    void generationFollowsThePlanAndTheTypeTable() {
        auto b = bank();
        Database& db = b->db();
        addDrawQuestions(db);
        // Type 1 draws 61 and 65 only where tab_tx1 says B2 > 0: 65 is switched off here.
        db.execute("UPDATE tab_tx1 SET B2=0 WHERE A1=65");
        const NewPaper paper = registerPaper(b->dm(), 1);
        b->dm().Cn1Query_tm.setFilter("A13=99");
        std::mt19937 random(5);
        QCOMPARE(generatePaper(b->dm(), 1, paper.tableName, random), Generation::Drawn);
        // The ordered subquery makes group_concat give a fixed order to compare against.
        QCOMPARE(value(db, QStringLiteral("SELECT group_concat(A1) FROM (SELECT A1 FROM %1 ORDER "
                                          "BY A1)")
                               .arg(paper.tableName))
                     .toString(),
                 QStringLiteral("1001010001,1001010002,1001010003,1201010001,1201010002,"
                                "1201010003,1201010004"));
        // The pool stays open and whole for the answers of the sitting.
        QCOMPARE(b->dm().Cn1Query_tm.filter(), QString());
        // The 8 rows are type 1's whole pool: the seven type-61 rows plus the switched-off type-65
        // row.
        QCOMPARE(b->dm().Cn1Query_tm.recordCount(), 8);
        QCOMPARE(b->dm().Cn1Table_tx.tableName(), QStringLiteral("tab_tx1"));

        // Exam type 9 has no plan.
        QCOMPARE(generatePaper(b->dm(), 9, paper.tableName, random), Generation::NoPlan);
        // Voiding every answer row leaves type 2 with an empty pool.
        db.execute("UPDATE tab_answ SET F1=1");
        QCOMPARE(generatePaper(b->dm(), 2, paper.tableName, random), Generation::EmptyPool);
    }

    void fullPapersOnTheDemoBank_data() {
        QTest::addColumn<int>("examType");
        QTest::addColumn<int>("questions");
        QTest::newRow("type 1") << 1 << 100;
        QTest::newRow("type 2") << 2 << 100;
        QTest::newRow("type 3") << 3 << 100;
        QTest::newRow("type 4") << 4 << 10;
        QTest::newRow("type 5") << 5 << 6;
    }

    void fullPapersOnTheDemoBank() {
        QFETCH(int, examType);
        // The demo bank is copied into a temporary directory, so voiding rows never touches the
        // shipped file.
        QTemporaryDir dir;
        const QString path = dir.filePath("bank.mdb");
        QVERIFY(QFile::copy(
            qEnvironmentVariable("LORVANE_BIN_DIR") + QStringLiteral("/data/WUPTAVNOR88417.mdb"),
            path));
        // QFile::copy carries over the source's permissions, so owner write is set here.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        TDM1 dm;
        QVERIFY(dm.openBank(path));
        Database& db = dm.ADOCn1;
        // The learner voided one question of each draw.
        for (const DrawPlanEntry& e : drawPlan()) {
            const QString prefix = QString::fromLatin1(e.chapterPrefix);
            // For each plan entry, this voids the first row by rowid of the entry's type and
            // chapter prefix. The prefix is bound twice, once for its length and once for the
            // comparison.
            db.execute(
                "UPDATE tab_answ SET F1=1 WHERE A1=(SELECT A1 FROM tab_answ WHERE A13=? "
                "AND substr(A10,1,length(?))=? ORDER BY rowid LIMIT 1)",
                {e.typeCode, prefix, prefix});
        }

        // Seeding with the exam type makes each data row repeatable.
        std::mt19937 random(examType);
        const PaperCreation made = createNewPaper(dm, examType, random);
        QCOMPARE(made.failure, PaperFailure::None);
        QTEST(made.questions, "questions");
        const QString t = made.paper.tableName;
        // Each plan entry of this type must be filled to exactly e.count, even after the voiding
        // above.
        for (const DrawPlanEntry& e : drawPlan()) {
            if (e.examType != examType)
                continue;
            const QString prefix = QString::fromLatin1(e.chapterPrefix);
            QCOMPARE(value(db,
                           QStringLiteral("SELECT count(*) FROM %1 WHERE A13=? AND "
                                          "substr(A10,1,length(?))=?")
                               .arg(t),
                           {e.typeCode, prefix, prefix})
                         .toInt(),
                     e.count);
        }
        // No drawn row may be voided, have a NULL F1, or carry an answer already.
        QCOMPARE(value(db, QStringLiteral("SELECT count(*) FROM %1 WHERE F1=1 OR F1 IS NULL OR "
                                          "E2_1<>''")
                               .arg(t))
                     .toInt(),
                 0);
        // Each row is a copy of its question, with the explanation of its content row.
        QCOMPARE(value(db, QStringLiteral("SELECT count(*) FROM %1 p JOIN tab_answ a ON a.A1=p.A1 "
                                          "AND a.A2 IS p.A2 AND a.A10 IS p.A10 AND a.E3 IS p.E3 "
                                          "JOIN tab_exer e ON e.A1=p.A1 AND e.jx IS p.jx")
                               .arg(t))
                     .toInt(),
                 made.questions);
    }
};

// The static initializer registers the class with the window-test runner; its value is unused.
static const bool registered = registerWindowTest<PaperGenerationTest>();

#include "tst_paper_generation.moc"
