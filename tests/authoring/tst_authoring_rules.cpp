/*
 * Tests the question-authoring rules directly against a temporary bank, with no window opened.
 * Each slot builds its own TempBank from the fixture, writes through the helpers below or through
 * saveNewQuestion and saveQuestionEdit, then reads columns and counters back with single-value
 * queries. The data-driven slots pair a _data table with a slot that fetches its columns by name.
 * The failure slots add triggers with failWritesTo so that one write raises DbError, then check
 * that no other part of the same save stayed behind.
 */
#include "authoring_fixture.h"
#include "data_module.h"
#include "db_error.h"
#include "exam_point_picks.h"
#include "new_question.h"
#include "question_edit.h"
#include "question_types.h"
#include "temp_bank.h"
#include "user_question_ids.h"
#include "window_tests.h"

#include <QTest>

namespace {

// Builds a multiple-choice question (type 65, four options, answer ABD) in chapter 010101 with
// fixed RTF content; callers change chapterCode or add an explanation afterwards. Saved into the
// fixture it becomes US01010165400001: chapter 010101, type 65, four options, number 00001.
NewQuestion sampleQuestion(const QStringList& examPoints = {}) {
    NewQuestion q;
    q.chapterCode = QStringLiteral("010101");
    q.answer = QStringLiteral("ABD");
    q.optionCount = 4;
    q.typeCode = 65;
    q.examPointIds = examPoints;
    q.content = QByteArrayLiteral("{\\rtf1 content}");
    return q;
}

// Seeds only tab_answ, with chapter 010101, type 61 and F1 2, and touches no text or counter, so
// it feeds just the numbering that nextUserQuestionNumber reads back.
void insertUserId(Database& db, const QString& id) {
    db.execute(
        QStringLiteral("INSERT INTO tab_answ (A1, A2, A10, A13, F1) VALUES (?,'A','010101',61,2)"),
        {id});
}

// Reads K3 through K12, ten columns, one query each; a NULL becomes "<null>" so a missing value
// and an empty string stay apart when lists are compared.
QStringList examPointColumnsOf(Database& db, const QString& id) {
    QStringList out;
    for (int n = 3; n <= 12; ++n) {
        const QVariant v =
            db.scalar(QStringLiteral("SELECT K%1 FROM tab_answ WHERE A1=?").arg(n), {id});
        out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return out;
}

// Fills up to ten entries with empty strings, the shape examPointColumns returns; editSave
// compares stored K columns against it, so after an edit the tests expect empty strings, not NULL,
// in unused columns.
QStringList padded(QStringList ids) {
    while (ids.size() < 10)
        ids << QString();
    return ids;
}

}  // namespace

// The rules of question authoring without a window: numbering, types, the counters of a
// new question, the save of an edit with its recount, and the picker's limit.
class AuthoringRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // Numbers below 1000 are zero-padded to five digits and larger ones keep their four digits:
    // 999 gives "00999", 1000 gives "1000".
    void numberTexts_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 1 << "00001";
        QTest::newRow("two digits") << 99 << "00099";
        QTest::newRow("last of five") << 999 << "00999";
        QTest::newRow("first of four") << 1000 << "1000";
        QTest::newRow("last") << 9999 << "9999";
    }
    void numberTexts() {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(userQuestionNumberText(number), text);
        // The id ends in the number text, which is what the next number reads back.
        const QString id = userQuestionId(QStringLiteral("010101"), 61, 4, number);
        QCOMPARE(id, QStringLiteral("US010101614") + text);
        QCOMPARE(id.right(4).toInt(), number);
    }

    void nextNumber_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("next");
        QTest::newRow("an empty bank of user questions") << QStringList{} << 1;
        QTest::newRow("after 998") << QStringList{"US01010161400998", "US01010161400005"} << 999;
        QTest::newRow("after 999") << QStringList{"US01010161400999"} << 1000;
        // The largest tail over all chapters and types wins: "0007" is 7 and "1234" is 1234, so
        // the next number is 1235.
        QTest::newRow("across chapters and types")
            << QStringList{"US0101026520007", "US01010161401234"} << 1235;
        // A U id whose last four characters are no number adds nothing: 41 is the largest, giving
        // 42.
        QTest::newRow("a stray U id whose tail is no number")
            << QStringList{"US01010161400041", "U-my-own-note"} << 42;
        QTest::newRow("only a stray U id") << QStringList{"Uabcd"} << 1;
        QTest::newRow("letter case as ever") << QStringList{"us01010161400007"} << 8;
    }
    void nextNumber() {
        QFETCH(QStringList, ids);
        QFETCH(int, next);
        TempBank bank;  // its own questions end in 0001 and 0002 but are no user questions
        for (const QString& id : ids)
            insertUserId(bank.db(), id);
        QCOMPARE(nextUserQuestionNumber(bank.db()), next);
    }

    void savedQuestionRows() {
        TempBank bank;
        Database& db = bank.db();
        NewQuestion q = sampleQuestion({"010001000002", "010002000001"});
        q.explanation = QByteArrayLiteral("{\\rtf1 why}");
        const QString id = saveNewQuestion(db, q);
        // The fixture holds no user question yet, so the first save takes number 1.
        QCOMPARE(id, QStringLiteral("US01010165400001"));
        Dataset row(QStringLiteral("row"), &db);
        row.open(QStringLiteral("SELECT * FROM tab_answ WHERE A1=?"), {id});
        QCOMPARE(row.field("A2").asString(), QStringLiteral("ABD"));
        QCOMPARE(row.field("A2_1").asInteger(), 4);
        QCOMPARE(row.field("A10").asString(), QStringLiteral("010101"));
        QCOMPARE(row.field("A13").asInteger(), 65);
        QCOMPARE(row.field("F1").asInteger(), 2);
        // The exam points fill K3 and K4 in the order handed over, and the eight columns left stay
        // NULL.
        QCOMPARE(examPointColumnsOf(db, id),
                 (QStringList{"010001000002", "010002000001", "<null>", "<null>", "<null>",
                              "<null>", "<null>", "<null>", "<null>", "<null>"}));
        QCOMPARE(db.scalar("SELECT A15 FROM tab_exer WHERE A1=?", {id}).toByteArray(), q.content);
        QCOMPARE(db.scalar("SELECT jx FROM tab_exer WHERE A1=?", {id}).toByteArray(),
                 q.explanation);
        // Without an explanation none is stored; the sequence goes on.
        const QString second = saveNewQuestion(db, sampleQuestion());
        // The second save reads the first one's 00002 predecessor tail and takes the next number.
        QCOMPARE(second, QStringLiteral("US01010165400002"));
        QVERIFY(db.scalar("SELECT jx FROM tab_exer WHERE A1=?", {second}).isNull());
    }

    void numbersUsedUp() {
        TempBank bank;
        Database& db = bank.db();
        // With 9999 already taken no number is left: saveNewQuestion returns an empty id and
        // writes no row, text or counter, as the checks below show.
        insertUserId(db, QStringLiteral("US01010161409999"));
        const qint64 questions = rowCount(db, "tab_answ");
        const qint64 texts = rowCount(db, "tab_exer");
        QVERIFY(saveNewQuestion(db, sampleQuestion({"010001000001"})).isEmpty());
        QCOMPARE(rowCount(db, "tab_answ"), questions);
        QCOMPARE(rowCount(db, "tab_exer"), texts);
        // The fixture's counter for chapter 010101 stands at 2 before any save.
        QCOMPARE(chapterCount(db, "010101"), 2);
        QCOMPARE(ruleCount(db, "010001000001"), 0);
    }

    void counters_data() {
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QStringList>("points");
        // Rows raised by one: chapters, then exam points and catalogue rows.
        QTest::addColumn<QStringList>("raised");
        // A chapter code raises itself and each shorter even-length prefix down to "0": 010101
        // raises 0101, 01 and 0 as well.
        QTest::newRow("no exam points")
            << "010101" << QStringList{} << QStringList{"010101", "0101", "01", "0"};
        QTest::newRow("a four-character chapter counts once")
            << "0101" << QStringList{} << QStringList{"0101", "01", "0"};
        // Each exam point raises its own tab_rule row; its catalogue entry, the first six
        // characters of the id, and the group, the first two, rise once per question however many
        // points share them.
        QTest::newRow("two exam points of one entry raise the entry and its group once")
            << "010102" << QStringList{"010001000001", "010001000002"}
            << QStringList{"010102",       "0101",         "01",     "0",
                           "010001000001", "010001000002", "010001", "g01"};
        QTest::newRow("exam points of two entries of one group")
            << "010101" << QStringList{"010002000001", "010001000001"}
            << QStringList{"010101",       "0101",   "01",     "0",  "010002000001",
                           "010001000001", "010001", "010002", "g01"};
    }
    void counters() {
        QFETCH(QString, chapter);
        QFETCH(QStringList, points);
        QFETCH(QStringList, raised);
        TempBank bank;
        Database& db = bank.db();
        // Unrelated chapters such as 02 and 020101 are taken too, so a raise in the wrong place
        // shows up; the key "g01" keeps catalogue group 01 apart from chapter "01" in the same
        // map.
        auto snapshot = [&db]() {
            QMap<QString, qint64> s;
            for (const char* c : {"0", "01", "0101", "010101", "010102", "02", "0201", "020101"})
                s.insert(QString::fromLatin1(c), chapterCount(db, QString::fromLatin1(c)));
            for (const char* r : {"010001000001", "010001000002", "010002000001"})
                s.insert(QString::fromLatin1(r), ruleCount(db, QString::fromLatin1(r)));
            for (const char* f : {"010001", "010002"})
                s.insert(QString::fromLatin1(f), catalogueCount(db, QString::fromLatin1(f)));
            s.insert(QStringLiteral("g01"), catalogueCount(db, QStringLiteral("01")));
            return s;
        };
        const auto before = snapshot();
        NewQuestion q = sampleQuestion(points);
        q.chapterCode = chapter;
        QVERIFY(!saveNewQuestion(db, q).isEmpty());
        const auto after = snapshot();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // Every key must rise by exactly one when it is listed in raised and stay put
            // otherwise.
            const qint64 expected = it.value() + (raised.contains(it.key()) ? 1 : 0);
            QVERIFY2(after.value(it.key()) == expected, qPrintable(it.key()));
        }
    }

    void failedSaveWritesNothing() {
        TempBank bank;
        Database& db = bank.db();
        // With the text write failing the whole save must be undone: no question row and neither
        // chapter nor exam-point counters raised.
        failWritesTo(db, QStringLiteral("tab_exer"));
        const qint64 questions = rowCount(db, "tab_answ");
        QVERIFY_THROWS_EXCEPTION(DbError, saveNewQuestion(db, sampleQuestion({"010001000001"})));
        QCOMPARE(rowCount(db, "tab_answ"), questions);
        QCOMPARE(chapterCount(db, "010101"), 2);
        QCOMPARE(ruleCount(db, "010001000001"), 0);
    }

    void subjectiveTypes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("subjective");
        for (const char* name :
             {"简答", "主观", "论述", "案例分析", "名词解释", "查找错误", "综合", "计算"})
            QTest::newRow(name) << QString::fromUtf8(name) << true;
        // Names match only as whole words: a longer name such as 简答题, a part such as 案例, or an
        // empty name is not subjective.
        QTest::newRow("single choice") << "单选" << false;
        QTest::newRow("a longer name") << "简答题" << false;
        QTest::newRow("part of a name") << "案例" << false;
        QTest::newRow("no name") << "" << false;
    }
    void subjectiveTypes() {
        QFETCH(QString, name);
        QFETCH(bool, subjective);
        QCOMPARE(isSubjectiveType(name), subjective);
    }

    void typeNames() {
        TempBank bank;
        const QVector<QuestionType> types = readQuestionTypes(bank.dm(), 0);
        QStringList names;
        for (const QuestionType& t : types)
            names << QString::number(t.code) + t.name;
        QCOMPARE(names, (QStringList{"61单选", "62判断", "64填空", "65多选", "66配伍", "71简答"}));
        QCOMPARE(typeCodeNamed(types, QStringLiteral("多选")), std::optional<int>(65));
        // Surrounding spaces are ignored in the lookup, and an unknown name gives no code rather
        // than a default.
        QCOMPARE(typeCodeNamed(types, QStringLiteral(" 多选 ")), std::optional<int>(65));
        QCOMPARE(typeCodeNamed(types, QStringLiteral("不存在")), std::nullopt);
    }

    void examPointColumnsCompact_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("none") << QStringList{} << padded({});
        // Blank and whitespace-only ids are dropped and the rest keep their order, so "a" and "b"
        // land in the first two columns.
        QTest::newRow("gaps closed") << QStringList{"a", "", "  ", "b"} << padded({"a", "b"});
        QTest::newRow("ten") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}
                             << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    }
    void examPointColumnsCompact() {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, columns);
        QCOMPARE(examPointColumns(ids), columns);
    }

    void editSave() {
        TempBank bank;
        Database& db = bank.db();
        const QString id = QStringLiteral("0101010001");
        // Exam points in K3 and K5 with K4 empty; stale counts everywhere.
        db.execute("UPDATE tab_answ SET K4=NULL, K5='010001000002' WHERE A1=?", {id});
        db.execute("UPDATE tab_rule SET q=9");
        db.execute("UPDATE tab_fgmc SET q=9");

        QuestionEdit edit;
        edit.id = id;
        edit.optionCount = 5;
        edit.answer = QStringLiteral(" C ");
        edit.typeCode = 65;
        edit.previousExamPointIds = {"010001000001", "010001000002"};
        edit.examPointIds = {"010001000001", "010002000001"};
        saveQuestionEdit(db, edit);

        QCOMPARE(examPointColumnsOf(db, id), padded({"010001000001", "010002000001"}));
        // The answer is stored as handed over, spaces included.
        QCOMPARE(db.scalar("SELECT A2 FROM tab_answ WHERE A1=?", {id}).toString(), " C ");
        QCOMPARE(db.scalar("SELECT A2_1 FROM tab_answ WHERE A1=?", {id}).toInt(), 5);
        QCOMPARE(db.scalar("SELECT A13 FROM tab_answ WHERE A1=?", {id}).toInt(), 65);
        // ecount rises by one for each saved edit: 1 here, 2 after the second save.
        QCOMPARE(db.scalar("SELECT ecount FROM tab_answ WHERE A1=?", {id}).toInt(), 1);
        // Counted again from the questions, the removed exam point and the catalogue too.
        QCOMPARE(ruleCount(db, "010001000001"), 1);
        QCOMPARE(ruleCount(db, "010001000002"), 0);
        QCOMPARE(ruleCount(db, "010002000001"), 2);
        // Catalogue counts count questions, not exam points: entry 010002 is used by both
        // questions, giving 2, and group 01 is used by two questions, giving 2.
        QCOMPARE(catalogueCount(db, "010001"), 1);
        QCOMPARE(catalogueCount(db, "010002"), 2);
        QCOMPARE(catalogueCount(db, "01"), 2);
        // Texts not handed over stay as stored.
        QCOMPARE(db.scalar("SELECT A15 FROM tab_exer WHERE A1=?", {id}).toByteArray(),
                 QByteArray("{\\rtf1 question}"));

        // Every exam point removed, no type found: K3..K12 empty, the type kept.
        QuestionEdit second = edit;
        // With no type code the stored type 65 is kept, as the check below shows.
        second.typeCode = std::nullopt;
        second.previousExamPointIds = edit.examPointIds;
        second.examPointIds = {};
        saveQuestionEdit(db, second);
        QCOMPARE(examPointColumnsOf(db, id), padded({}));
        QCOMPARE(db.scalar("SELECT A13 FROM tab_answ WHERE A1=?", {id}).toInt(), 65);
        QCOMPARE(db.scalar("SELECT ecount FROM tab_answ WHERE A1=?", {id}).toInt(), 2);
        QCOMPARE(ruleCount(db, "010001000001"), 0);
        // Only 0101010002 still holds an exam point, so its 010002000001 counts 1 and group 01
        // counts 1.
        QCOMPARE(ruleCount(db, "010002000001"), 1);
        QCOMPARE(catalogueCount(db, "010001"), 0);
        QCOMPARE(catalogueCount(db, "01"), 1);
    }

    void editTexts() {
        TempBank bank;
        Database& db = bank.db();
        // A question of a group whose stem row is missing, and one whose stem exists.
        db.execute(
            "INSERT INTO tab_answ (A1,A2,A10,A13,F1) VALUES "
            "('020101-M00000002-1','A','020101',61,0)");
        db.execute("INSERT INTO tab_exer (A1,A15,jx) VALUES ('020101-M00000002-1',?,?)",
                   {QByteArray("{\\rtf1 q}"), QByteArray("{\\rtf1 why}")});
        QuestionEdit edit;
        edit.id = QStringLiteral("020101-M00000002-1");
        edit.answer = QStringLiteral("A");
        edit.content = QByteArrayLiteral("{\\rtf1 new}");
        // An empty explanation clears the stored one to NULL, unlike an explanation that is not
        // handed over at all.
        edit.explanation = QByteArray();
        edit.stem = QByteArrayLiteral("{\\rtf1 stem}");
        saveQuestionEdit(db, edit);
        QCOMPARE(db.scalar("SELECT A15 FROM tab_exer WHERE A1=?", {edit.id}).toByteArray(),
                 *edit.content);
        QVERIFY(db.scalar("SELECT jx FROM tab_exer WHERE A1=?", {edit.id}).isNull());
        QCOMPARE(db.scalar("SELECT A15 FROM tab_title WHERE A1='020101-M00000002'").toByteArray(),
                 *edit.stem);

        // A stem handed over for a question without a group is not written.
        QuestionEdit single;
        // An id without a group part takes no stem, so the number of tab_title rows stays the
        // same.
        single.id = QStringLiteral("0101010002");
        single.answer = QStringLiteral("AC");
        single.stem = QByteArrayLiteral("{\\rtf1 nothing}");
        const qint64 stems = rowCount(db, "tab_title");
        saveQuestionEdit(db, single);
        QCOMPARE(rowCount(db, "tab_title"), stems);
    }

    void failedEditWritesNothing() {
        TempBank bank;
        Database& db = bank.db();
        // The stem write fails last-in-line or not, the edit must be undone as a whole: answer
        // "1", ecount 0, an empty K3 and the fixture's question text are all as before.
        failWritesTo(db, QStringLiteral("tab_title"));
        QuestionEdit edit;
        edit.id = QStringLiteral("020101-M00000001-1");
        edit.answer = QStringLiteral("0");
        edit.content = QByteArrayLiteral("{\\rtf1 new}");
        edit.stem = QByteArrayLiteral("{\\rtf1 stem}");
        edit.examPointIds = {"010001000001"};
        QVERIFY_THROWS_EXCEPTION(DbError, saveQuestionEdit(db, edit));
        QCOMPARE(db.scalar("SELECT A2 FROM tab_answ WHERE A1=?", {edit.id}).toString(), "1");
        QCOMPARE(db.scalar("SELECT ecount FROM tab_answ WHERE A1=?", {edit.id}).toInt(), 0);
        QVERIFY(db.scalar("SELECT K3 FROM tab_answ WHERE A1=?", {edit.id}).isNull());
        QCOMPARE(db.scalar("SELECT A15 FROM tab_exer WHERE A1=?", {edit.id}).toByteArray(),
                 QByteArray("{\\rtf1 question}"));
        // A question no longer in the bank is an error too, with nothing created.
        QuestionEdit gone;
        gone.id = QStringLiteral("0101019999");
        gone.content = QByteArrayLiteral("{\\rtf1 x}");
        const qint64 texts = rowCount(db, "tab_exer");
        // Editing an id that has no tab_answ row throws, and no tab_exer row is created for it.
        QVERIFY_THROWS_EXCEPTION(DbError, saveQuestionEdit(db, gone));
        QCOMPARE(rowCount(db, "tab_exer"), texts);
    }

    void pickLimit_data() {
        QTest::addColumn<int>("attached");
        QTest::addColumn<int>("marked");
        QTest::addColumn<int>("preMarked");
        QTest::addColumn<int>("verdict");
        const int nothing = int(PickVerdict::NothingMarked);
        const int tooMany = int(PickVerdict::TooMany);
        const int accepted = int(PickVerdict::Accepted);
        // The rows pass while attached plus marked plus pre-marked stays at 7 or below (5+1+1) and
        // give TooMany past it (6+1+1 is 8); a pre-mark alone already counts as something marked.
        QTest::newRow("nothing marked") << 0 << 0 << 0 << nothing;
        QTest::newRow("5 attached, 2 marked") << 5 << 2 << 0 << accepted;
        QTest::newRow("5 attached, 3 marked") << 5 << 3 << 0 << tooMany;
        QTest::newRow("a pre-mark counts") << 5 << 1 << 1 << accepted;
        QTest::newRow("a pre-mark counts, over") << 6 << 1 << 1 << tooMany;
        QTest::newRow("only a pre-mark") << 2 << 0 << 1 << accepted;
        QTest::newRow("7 at once") << 0 << 7 << 0 << accepted;
    }
    void pickLimit() {
        QFETCH(int, attached);
        QFETCH(int, marked);
        QFETCH(int, preMarked);
        QFETCH(int, verdict);
        QVector<ExamPointPick> picks;
        QStringList attachedIds;
        // Builds marked + preMarked + 2 picks: the first marked ones are marked and selected, the
        // next preMarked ones are only listed in attachedIds so preMarkAttached marks them, and
        // the last two stay unmarked.
        for (int i = 0; i < marked + preMarked + 2; ++i) {
            ExamPointPick p;
            p.id = QStringLiteral("p%1").arg(i);
            if (i < marked)
                p.marked = p.selected = true;
            else if (i < marked + preMarked)
                attachedIds << p.id;
            picks << p;
        }
        preMarkAttached(picks, attachedIds);
        QCOMPARE(int(judgePicks(picks, attached)), verdict);
        // What a confirmation attaches: the selected ones only, never a pre-mark.
        QCOMPARE(picksToAttach(picks, QStringLiteral("条目"), attachedIds).size(), marked);
    }

    void pickTexts() {
        // The limit of seven is in the text, along with the count already attached.
        QCOMPARE(tooManyPicksText(5), QStringLiteral("对应考点最多不能超过7条，已有考点5条！"));
        QVector<ExamPointPick> picks = {
            {"a1", "点一", true, true}, {"a2", "点二", true, true}, {"a3", "点三", false, false}};
        // a3 is not selected, and a2 is left out because "A2" is already attached, matched
        // regardless of letter case; the text joins the entry name with the point in brackets.
        const QVector<AttachedExamPoint> added =
            picksToAttach(picks, QStringLiteral("条目一"), {"A2"});
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().id, QStringLiteral("a1"));
        QCOMPARE(added.first().text, QStringLiteral("条目一[点一]"));
    }
};

// The static initializer registers the class with registerWindowTest when the program loads.
static const bool registered = registerWindowTest<AuthoringRulesTest>();
#include "tst_authoring_rules.moc"
