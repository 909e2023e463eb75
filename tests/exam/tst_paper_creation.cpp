/*
 * Tests creating a new exam paper in a fixture bank. They cover choosing the next serial and paper
 * table from the register tab_cj, and naming a paper from a date, exam type and serial. They also
 * cover registering the paper's row and table, and running createNewPaper either to completion or
 * to a failure that undoes everything. Each test takes its own bank from bank() and alters it
 * through Database::execute. Results are checked with SQL through value() and through the data
 * module's open datasets. Several tests also assert that no transaction is left open.
 */
#include "data_module.h"
#include "database.h"
#include "db_error.h"
#include "exam_fixture.h"
#include "paper_creation.h"
#include "paper_generation.h"
#include "statement.h"
#include "window_tests.h"

#include <QTest>

using namespace examtest;

namespace {

// Case-insensitive prefix match, so a "TAB_EXAM2" table counts too.
QStringList paperTables(Database& db) {
    QStringList out;
    for (const QString& t : db.userTables()) {
        if (t.startsWith(QLatin1String("tab_exam"), Qt::CaseInsensitive))
            out << t;
    }
    return out;
}

// Renders the register as "serial:table" pairs ordered by serial, e.g. "1:tab_exam1 2:tab_exam2",
// for one-line comparisons.
QString registerRows(Database& db) {
    Dataset rows(QStringLiteral("rows"), &db);
    rows.open(QStringLiteral("SELECT A1, A3_1 FROM tab_cj ORDER BY A3_1"));
    QStringList out;
    for (rows.first(); !rows.eof(); rows.next())
        out << rows.field("A3_1").asString() + ':' + rows.field("A1").asString();
    return out.join(' ');
}

// Exam type 5 draws six fill-in questions (64) of chapters "05": ten of them in the bank.
void addFillInQuestions(Database& db) {
    db.execute("INSERT INTO tab_tx5 (A1,B1,B2,B3,time) VALUES (64,'填空',6,5,2.0)");
    // Ids are zero-padded to two digits: i = 3 gives "0501010003", all in chapter 050101.
    for (int i = 1; i <= 10; ++i)
        addQuestion(db, QStringLiteral("05010100%1").arg(i, 2, 10, QLatin1Char('0')), "050101", 64);
}

}  // namespace

// A new paper: its numbers, name, register row and table, and a creation that either
// completes or leaves nothing behind.
class PaperCreationTest : public QObject {
    Q_OBJECT

  private slots:
    void numbering_data() {
        QTest::addColumn<QStringList>("rows");    // register rows "serial:table"
        QTest::addColumn<QStringList>("tables");  // tables of the bank without a row
        QTest::addColumn<int>("serial");
        QTest::addColumn<QString>("table");

        QTest::newRow("empty register") << QStringList() << QStringList() << 1 << "tab_exam1";
        // The table follows the table of the row with the highest serial: serial 3 on tab_exam3
        // gives serial 4 on tab_exam4.
        QTest::newRow("1, 2, 3") << QStringList{"1:tab_exam1", "2:tab_exam2", "3:tab_exam3"}
                                 << QStringList() << 4 << "tab_exam4";
        QTest::newRow("paper 3 deleted")
            << QStringList{"1:tab_exam1", "2:tab_exam2"} << QStringList() << 3 << "tab_exam3";
        // The top row is serial 5 on tab_exam2, so the next table is tab_exam3, and tab_exam9 does
        // not matter.
        QTest::newRow("only the highest serial counts")
            << QStringList{"5:tab_exam2", "3:tab_exam9"} << QStringList() << 6 << "tab_exam3";
        // tab_exam3 and tab_exam4 after the top row's tab_exam2 are both registered, so the choice
        // moves on to tab_exam5.
        QTest::newRow("number taken by an older paper")
            << QStringList{"4:tab_exam2", "2:tab_exam3", "1:tab_exam4"} << QStringList() << 5
            << "tab_exam5";
        QTest::newRow("names compare without case")
            << QStringList{"2:tab_exam1", "1:TAB_EXAM2"} << QStringList() << 3 << "tab_exam3";
        // tab_exam2 exists as a table without a register row, and that alone is enough to skip it.
        QTest::newRow("a leftover table")
            << QStringList{"1:tab_exam1"} << QStringList{"tab_exam2"} << 2 << "tab_exam3";
        // Top table tab_examX has no number, so counting restarts from tab_exam1, which serial 6
        // holds, giving tab_exam2.
        QTest::newRow("top row without a number")
            << QStringList{"7:tab_examX", "6:tab_exam1"} << QStringList() << 8 << "tab_exam2";
        QTest::newRow("top row not a paper name")
            << QStringList{"2:tab_exam-4"} << QStringList() << 3 << "tab_exam1";
        // The blanks are stored in the row, yet tab_exam5 is still read as number 5, giving
        // tab_exam6.
        QTest::newRow("blanks around the name")
            << QStringList{"1: tab_exam5 "} << QStringList() << 2 << "tab_exam6";
    }

    void numbering() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, tables);
        auto b = bank();
        Database& db = b->db();
        for (const QString& row : rows)
            db.execute("INSERT INTO tab_cj (A1, A3_1) VALUES (?, ?)",
                       {row.section(':', 1), row.section(':', 0, 0).toInt()});
        for (const QString& table : tables)
            db.execute(paperTableDdl(table));
        const PaperNumbers next = nextPaperNumbers(db);
        QTEST(next.serial, "serial");
        QTEST(next.tableName, "table");
    }

    void paperNames_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("examType");
        QTest::addColumn<int>("serial");
        QTest::addColumn<QString>("name");
        // Month and day are zero-padded, and the serial goes in brackets after the type's name.
        QTest::newRow("type 1") << QDate(2026, 3, 5) << 1 << 1
                                << QStringLiteral("2026年03月05日综合知识模拟卷[1]");
        QTest::newRow("type 4, serial 12")
            << QDate(2027, 11, 30) << 4 << 12 << QStringLiteral("2027年11月30日案例分析模拟卷[12]");
    }

    void paperNames() {
        QFETCH(QDate, day);
        QFETCH(int, examType);
        QFETCH(int, serial);
        QTEST(paperName(day, examType, serial), "name");
    }

    void registerPaperWritesRowAndTable() {
        auto b = bank();
        Database& db = b->db();
        // Opened first, so that recordCount below shows the open dataset also sees the new row.
        b->dm().Cn1Table_cj.open();
        // On an empty register, type 2 gets serial 1 and tab_exam1.
        const NewPaper paper = registerPaper(b->dm(), 2);
        QCOMPARE(paper.tableName, QStringLiteral("tab_exam1"));
        QCOMPARE(registerRows(db), QStringLiteral("1:tab_exam1"));
        QCOMPARE(value(db, "SELECT A3||'|'||D1 FROM tab_cj").toString(),
                 QStringLiteral("2026年12月11日系统与编码模拟卷[1]|2026-12-11"));
        // A6 is left NULL by registration.
        QVERIFY(value(db, "SELECT A6 FROM tab_cj").isNull());
        QCOMPARE(b->dm().Cn1Table_cj.recordCount(), 1);

        // The paper's columns in their order, with the types that read back as written.
        Statement info(db, "PRAGMA table_info(tab_exam1)");
        QStringList columns;
        while (info.step())
            columns << info.column(1).toString() + ' ' + info.column(2).toString();
        QCOMPARE(columns.join(','),
                 QStringLiteral("A1 TEXT,A2 TEXT,A2_1 INTEGER,K3 TEXT,K4 TEXT,K5 TEXT,K6 TEXT,"
                                "K7 TEXT,K8 TEXT,K9 TEXT,K10 TEXT,K11 TEXT,K12 TEXT,A10 TEXT,"
                                "A13 INTEGER,A14 TEXT,E1 TEXT,E2 TEXT,E2_1 TEXT,E3 INTEGER,"
                                "E4 INTEGER,jx BLOB,csbs TEXT,F1 INTEGER"));
        // Ids are unique without regard to case; empty texts are allowed.
        db.execute("INSERT INTO tab_exam1 (A1, A2, E2) VALUES ('us1', '', '')");
        // 'US1' clashes with 'us1', so the ids compare without case.
        QVERIFY_THROWS_EXCEPTION(DbError, db.execute("INSERT INTO tab_exam1 (A1) VALUES ('US1')"));
        // A row without A1 is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, db.execute("INSERT INTO tab_exam1 (A2) VALUES ('A')"));
    }

    void noteAndDatesSurviveThePaper() {
        auto b = bank();
        Database& db = b->db();
        db.execute(
            "UPDATE tab_answ SET A14='007', E1='2026-12-01', E2='0010' WHERE "
            "A1='0101010001'");
        // The paper table that paperOf returns for question 0101010001.
        const QString table = paperOf(b->dm(), {"0101010001"});
        QCOMPARE(
            value(
                db,
                QStringLiteral("SELECT A14||'|'||typeof(A14)||'|'||E1||'|'||E2 FROM %1").arg(table))
                .toString(),
            QStringLiteral("007|text|2026-12-01|0010"));
        // A note written through the open paper reads back as written, too.
        Dataset& exam = b->dm().Cn1Query_exam;
        // "0070" would lose its leading zero if the column turned it into a number.
        exam.setField("A14", QStringLiteral("0070"));
        exam.post();
        QCOMPARE(value(db, QStringLiteral("SELECT A14 FROM %1").arg(table)).toString(),
                 QStringLiteral("0070"));
    }

    void createNewPaperCompletes() {
        auto b = bank();
        Database& db = b->db();
        addFillInQuestions(db);
        // A fixed seed makes the draw of six questions out of the ten repeatable.
        std::mt19937 random(7);
        QList<PaperStage> stages;
        const PaperCreation made =
            createNewPaper(b->dm(), 5, random, [&](PaperStage s) { stages << s; });
        QCOMPARE(made.failure, PaperFailure::None);
        QCOMPARE(made.questions, 6);
        QCOMPARE(stages, (QList<PaperStage>{PaperStage::Initialising, PaperStage::CreatingTable,
                                            PaperStage::Generating, PaperStage::Opening}));
        // No transaction may stay open after creation.
        QCOMPARE(db.transactionDepth(), 0);
        QCOMPARE(registerRows(db), QStringLiteral("1:tab_exam1"));
        QCOMPARE(b->dm().Cn1Query_exam.recordCount(), 6);
        // The open paper posts into its own table.
        Dataset& exam = b->dm().Cn1Query_exam;
        // Edits a row other than the first, then checks the post landed in tab_exam1.
        exam.moveTo(2);
        exam.setField("E2_1", QStringLiteral("x"));
        exam.post();
        QCOMPARE(value(db, "SELECT count(*) FROM tab_exam1 WHERE E2_1='x'").toInt(), 1);
    }

    void failedCreationLeavesNothing_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("failure");
        // Each fault makes a different step fail: the trigger refuses the register row, F1=1 on
        // every chapter-05 question empties the pool, a dropped table stops the draw, and empty
        // contents stop the opening.
        QTest::newRow("register refuses the row")
            << "CREATE TRIGGER f BEFORE INSERT ON tab_cj BEGIN SELECT RAISE(ABORT,'full'); END"
            << int(PaperFailure::Table);
        QTest::newRow("empty pool")
            << "UPDATE tab_answ SET F1=1 WHERE A10 LIKE '05%'" << int(PaperFailure::EmptyPool);
        QTest::newRow("content table missing") << "DROP TABLE tab_exer" << int(PaperFailure::Draw);
        QTest::newRow("question type table missing")
            << "DROP TABLE tab_tx5" << int(PaperFailure::Draw);
        QTest::newRow("nothing drawn has content")
            << "DELETE FROM tab_exer" << int(PaperFailure::Open);
    }

    void failedCreationLeavesNothing() {
        QFETCH(QString, fault);
        QFETCH(int, failure);
        auto b = bank();
        Database& db = b->db();
        addFillInQuestions(db);
        // An earlier paper must come through untouched.
        std::mt19937 random(11);
        QCOMPARE(createNewPaper(b->dm(), 5, random).failure, PaperFailure::None);
        const QString before = value(db, "SELECT group_concat(A1) FROM tab_exam1").toString();
        // Opened so recordCount below shows the open dataset holds no row for the failed paper.
        b->dm().Cn1Table_cj.open();

        // Applied after the first paper exists, so only the second creation meets the fault.
        db.execute(fault);
        const PaperCreation made = createNewPaper(b->dm(), 5, random);
        QCOMPARE(int(made.failure), failure);
        QVERIFY(!paperFailureText(made.failure).isEmpty());
        // The register, the tables, the first paper's rows and the datasets must all be as they
        // were before the failed call.
        QCOMPARE(db.transactionDepth(), 0);
        QCOMPARE(registerRows(db), QStringLiteral("1:tab_exam1"));
        QCOMPARE(paperTables(db), QStringList{"tab_exam1"});
        QCOMPARE(value(db, "SELECT group_concat(A1) FROM tab_exam1").toString(), before);
        QCOMPARE(b->dm().Cn1Table_cj.recordCount(), 1);
        QVERIFY(!b->dm().Cn1Query_exam.isOpen());
    }
};

// Evaluated during static initialisation, before main runs.
static const bool registered = registerWindowTest<PaperCreationTest>();

#include "tst_paper_creation.moc"
