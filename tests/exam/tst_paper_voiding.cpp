#include "data_module.h"
#include "database.h"
#include "db_error.h"
#include "exam_fixture.h"
#include "paper_voiding.h"
#include "window_tests.h"

#include <QTest>

using namespace examtest;

// Voiding a question in the review of a paper: the paper row and the question's tab_answ
// row carry the mark; cancelling it gives a question the user entered its own mark back.
class PaperVoidingTest : public QObject {
    Q_OBJECT

  private slots:
    void voidAndCancel_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("f1");  // F1 of a question that is not voided
        QTest::newRow("bank question") << "0101010001" << 0;
        QTest::newRow("entered by the user") << "US0101016140001" << 2;
    }

    void voidAndCancel() {
        QFETCH(QString, id);
        QFETCH(int, f1);
        auto b = bank();
        Database& db = b->db();
        addQuestion(db, "US0101016140001", "010101", 61, "A", 0, 2);
        db.execute("UPDATE tab_answ SET E2='C' WHERE A1=?", {id});
        const QString paper = paperOf(b->dm(), {id});
        Dataset& exam = b->dm().Cn1Query_exam;
        Dataset& pool = b->dm().Cn1Query_tm;
        const QString paperRow = QStringLiteral("SELECT F1||'|'||E2 FROM %1").arg(paper);
        const QString answRow = QStringLiteral("SELECT F1||'|'||E2 FROM tab_answ WHERE A1=?");

        QVERIFY(!isVoided(exam));
        voidPaperQuestion(b->dm(), exam);
        QVERIFY(isVoided(exam));
        QCOMPARE(value(db, paperRow).toString(), QStringLiteral("1|zero"));
        QCOMPARE(value(db, answRow, {id}).toString(), QStringLiteral("1|zero"));
        QVERIFY(pool.locate("A1", id));
        QCOMPARE(pool.field("F1").asInteger(), 1);

        unvoidPaperQuestion(b->dm(), exam);
        QVERIFY(!isVoided(exam));
        // The paper forgets the answer; the bank keeps "zero": answered before.
        QCOMPARE(value(db, paperRow).toString(), QStringLiteral("%1|").arg(f1));
        QCOMPARE(value(db, answRow, {id}).toString(), QStringLiteral("%1|zero").arg(f1));
        QCOMPARE(exam.field("F1").asInteger(), f1);
        QVERIFY(pool.locate("A1", id));
        QCOMPARE(pool.field("F1").asInteger(), f1);
    }

    void failedVoidChangesNothing() {
        auto b = bank();
        Database& db = b->db();
        paperOf(b->dm(), {"0101010001"});
        db.execute(
            "CREATE TRIGGER f BEFORE UPDATE ON tab_answ BEGIN SELECT RAISE(ABORT,'full'); END");
        Dataset& exam = b->dm().Cn1Query_exam;
        QVERIFY_THROWS_EXCEPTION(DbError, voidPaperQuestion(b->dm(), exam));
        QVERIFY(!isVoided(exam));
        QCOMPARE(exam.state(), Dataset::State::Browse);
        QCOMPARE(value(db, "SELECT count(*) FROM tab_exam1 WHERE F1=1").toInt(), 0);
    }
};

static const bool registered = registerWindowTest<PaperVoidingTest>();

#include "tst_paper_voiding.moc"
