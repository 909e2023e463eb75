/*
 * Checks the catalogue's window-free helpers with data-driven Qt Test slots: counter padding, row
 * search, heading detection, the key-point threshold, the note and item texts of an exam point,
 * and the SQL that picks one exam point's practice set. Most slots feed a table of inputs through
 * QFETCH and compare the result of one call. The last slot also runs the generated SQL on a
 * temporary bank to see which rows and columns come back. The class is registered at static
 * initialisation through registerWindowTest, so it runs with the window tests.
 */
#include "catalogue_rules.h"
#include "database.h"
#include "dataset.h"
#include "exam_point_rules.h"
#include "temp_bank.h"
#include "window_tests.h"

// The catalogue's rules without a window: grid lines, search, headings, the key-point
// threshold, the statistics note and the practice set of one exam point.
class CatalogueRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // Counters are padded on the left to nine characters: "7" gains eight spaces and an empty
    // value becomes nine blanks. Text of nine or more characters comes back unchanged and is never
    // cut.
    void alignedCounter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one digit") << "7"
                                   << "        7";
        QTest::newRow("empty value") << ""
                                     << "         ";
        QTest::newRow("eight characters") << "12345678"
                                          << " 12345678";
        QTest::newRow("nine characters, no spaces") << "123456789"
                                                    << "123456789";
        QTest::newRow("longer stays whole") << "1234567890"
                                            << "1234567890";
    }
    void alignedCounter() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(::alignedCounter(text), shown);
    }

    // The search is a trimmed, case-sensitive substring match over the names below, and the first
    // matching index wins, so "条目" finds row 1 before row 2. Blank or empty search text finds
    // nothing and gives -1.
    void findCatalogueRow_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("row");
        QTest::newRow("first match wins") << "条目" << 1;
        QTest::newRow("search text is trimmed") << "  条目二 " << 2;
        QTest::newRow("substring in the middle") << "网络" << 3;
        QTest::newRow("case matters") << "sql" << -1;
        QTest::newRow("exact case") << "SQL" << 4;
        QTest::newRow("blanks only find nothing") << "   " << -1;
        QTest::newRow("empty finds nothing") << "" << -1;
        QTest::newRow("no match") << "不存在" << -1;
    }
    void findCatalogueRow() {
        QFETCH(QString, search);
        QFETCH(int, row);
        const QStringList names{"组一", "条目一", "条目二", "计算机网络基础", "SQL 语言"};
        QCOMPARE(::findCatalogueRow(names, search), row);
        // An empty list gives -1 whatever the search text is.
        QCOMPARE(::findCatalogueRow({}, QStringLiteral("条目")), -1);
    }

    // In these cases surrounding blanks are ignored, so " 1 " counts like "01". A six-digit entry
    // id is not a heading, and blanks alone are not one either.
    void headings() {
        QVERIFY(isCatalogueHeading(QStringLiteral("01")));
        QVERIFY(isCatalogueHeading(QStringLiteral(" 1 ")));
        QVERIFY(!isCatalogueHeading(QStringLiteral("010001")));
        QVERIFY(!isCatalogueHeading(QStringLiteral("   ")));
    }

    // The count arrives as padded grid text, and the threshold is the integer quotient
    // count/points raised to at least 1. So 7/3 gives 2, 12/4 gives 3, and 2/5 gives 0, which is
    // raised to 1. Text that is not a number, a blank count, a negative count and zero points all
    // give 1.
    void keyPointThreshold_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<qint64>("points");
        QTest::addColumn<int>("threshold");
        QTest::newRow("7 over 3") << "        7" << qint64(3) << 2;
        QTest::newRow("2 over 5 is raised to 1") << "        2" << qint64(5) << 1;
        QTest::newRow("12 over 4") << "12" << qint64(4) << 3;
        QTest::newRow("not a number") << "       x7" << qint64(3) << 1;
        QTest::newRow("empty count") << "         " << qint64(3) << 1;
        QTest::newRow("no exam points") << "        9" << qint64(0) << 1;
        QTest::newRow("negative count") << "       -7" << qint64(3) << 1;
    }
    void keyPointThreshold() {
        QFETCH(QString, count);
        QFETCH(qint64, points);
        QFETCH(int, threshold);
        QCOMPARE(::keyPointThreshold(count, points), threshold);
    }

    // The four counts fill the note in order: related questions, questions done, times done and
    // times wrong. A related count of zero or below replaces the whole note with the reading
    // reminder, whatever the other three are.
    void statisticsNote() {
        QCOMPARE(examPointNote(12, 3, 5, 2),
                 QStringLiteral("相关题数：12题  已做题数：3题  已做道次：5次  做错道次：2次"));
        for (qint64 q : {0, -1})
            QCOMPARE(examPointNote(q, 3, 5, 2),
                     QStringLiteral("虽然针对该内容的习题没有，您仍要仔细阅读！"));
    }

    // Trailing blanks of the title are trimmed and the question count is appended in parentheses.
    // A zero count appends nothing, and parentheses already in the title are kept.
    void listItems() {
        QCOMPARE(examPointItemText(QStringLiteral("基数与位权  "), 13),
                 QStringLiteral("基数与位权(13)"));
        QCOMPARE(examPointItemText(QStringLiteral("无题的点 "), 0), QStringLiteral("无题的点"));
        QCOMPARE(examPointItemText(QStringLiteral("带(括号)"), 2), QStringLiteral("带(括号)(2)"));
    }

    // The set holds every question naming the exam point in any of K3..K12, voided ones
    // too, in the bank's own order; a quote in the id cannot break out of the text.
    void practiceSet() {
        const QString sql = examPointPracticeSql(QStringLiteral("090001000001"));
        QCOMPARE(sql, QStringLiteral(
                          "select a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,a14,e1,e2,"
                          "e2_1,e3,e4,f1, csbs from tab_answ where '090001000001' in "
                          "(k3,k4,k5,k6,k7,k8,k9,k10,k11,k12)"));
        // A single quote in the id is doubled inside the SQL literal, so "09'x" becomes '09''x'
        // and stays one value.
        QVERIFY(examPointPracticeSql(QStringLiteral("09'x")).contains(QStringLiteral("'09''x'")));

        // Every row is inserted with another point in K3, and the point under test is then written
        // into the column named by the table.
        TempBank bank;
        Database& db = bank.db();
        const QString point = QStringLiteral("090001000001");
        struct Row {
            const char* id;
            int column;  // which K column holds the point; 0 = another point
            int f1;
        };
        // Inserted out of id order, the point in high columns first.
        const Row rows[] = {{"Z900000001", 12, 0},
                            {"A900000002", 3, 1},
                            {"M900000003", 0, 0},
                            {"B900000004", 7, 0},
                            {"Y900000005", 4, 0}};
        for (const Row& r : rows) {
            // F1 is not filtered on: A900000002 is inserted with F1=1 and is still expected in the
            // result.
            db.execute(QStringLiteral("INSERT INTO tab_answ (A1, A2, A10, A13, F1, K3) VALUES "
                                      "(?, 'A', '010101', 61, ?, '090001000009')"),
                       {QString::fromLatin1(r.id), r.f1});
            // Column 3 overwrites the other point in K3. Column 0 leaves only the other point, so
            // M900000003 must not be selected.
            if (r.column > 0)
                db.execute(QStringLiteral("UPDATE tab_answ SET K%1=? WHERE A1=?").arg(r.column),
                           {point, QString::fromLatin1(r.id)});
        }
        Dataset set(QStringLiteral("set"), &db);
        set.open(examPointPracticeSql(point));
        QStringList ids;
        for (set.first(); !set.eof(); set.next())
            ids << set.field(QStringLiteral("a1")).asString();
        // Rows come back in insertion order (Z, A, B, Y) rather than id order, and M is absent.
        QCOMPARE(ids, (QStringList{"Z900000001", "A900000002", "B900000004", "Y900000005"}));
        // Only the selected columns exist on the dataset: neither xx nor ecount is a field.
        QVERIFY(!set.hasField(QStringLiteral("xx")));
        QVERIFY(!set.hasField(QStringLiteral("ecount")));
    }
};

// The value only forces registration at static initialisation.
static const bool registered = registerWindowTest<CatalogueRulesTest>();

#include "tst_catalogue_rules.moc"
