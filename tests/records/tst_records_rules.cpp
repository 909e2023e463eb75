/*
 * Checks the rules behind the records windows as plain functions, most of them as Qt data-driven
 * pairs in which a _data slot adds named rows and the slot of the same name fetches one row per
 * run. The database cases build their own schema-only bank dated kToday inside the slot, fill
 * tab_rz, tab_kmmc or tab_plan with SQL, and read the rows back through the data module's datasets
 * or the Database. Because every bank is local to its slot, no table contents carry from one case
 * to the next. The class is registered when the program starts, through registerWindowTest.
 */
#include "chart_rows.h"
#include "database.h"
#include "exam_countdown.h"
#include "log_totals.h"
#include "plan_settings.h"
#include "records_test_support.h"
#include "study_days.h"
#include "window_tests.h"

#include <optional>

// The rules behind the records windows, without a window: the log's totals, the chart's
// rows and values, the countdown, the plan and the study calendar.
class RecordsRulesTest : public QObject {
    Q_OBJECT

  private slots:
    void logTotals_data() {
        // Each day's row is written as answers/wrong, and the days are separated by semicolons;
        // the empty string adds no rows because the split skips empty parts.
        QTest::addColumn<QString>("rows");  // "A2/A3;A2/A3..."
        QTest::addColumn<qint64>("answers");
        QTest::addColumn<qint64>("wrong");
        QTest::addColumn<QString>("rate");
        // An empty log gives the rate as a bare "0", whereas every log with answers gives it with
        // two decimals.
        QTest::newRow("empty log") << "" << qint64(0) << qint64(0) << "0";
        // The rate is the share of right answers: (200 - 30) / 200 = 85%, written "85.00".
        QTest::newRow("200 answers, 30 wrong over two days")
            << "120/10;80/20" << qint64(200) << qint64(30) << "85.00";
        QTest::newRow("all wrong") << "3/3" << qint64(3) << qint64(3) << "0.00";
        // Two right answers out of three is 66.666...%, which is rounded to "66.67".
        QTest::newRow("two decimals, rounded") << "3/1" << qint64(3) << qint64(1) << "66.67";
    }

    void logTotals() {
        QFETCH(QString, rows);
        // The bank has only the schema, so the totals come from the rows inserted below and
        // nothing else.
        auto bank = recordsBank(TempBank::Content::SchemaOnly);
        // Each row gets its own day (2026-11-01, 2026-11-02, ...), with the day padded to two
        // digits, so that no two rows share a date.
        int day = 1;
        for (const QString& row : rows.split(';', Qt::SkipEmptyParts)) {
            const QStringList v = row.split('/');
            bank->db().execute("INSERT INTO tab_rz (A1, A2, A3) VALUES (?,?,?)",
                               {QStringLiteral("2026-11-%1").arg(day++, 2, 10, QChar('0')),
                                v[0].toInt(), v[1].toInt()});
        }
        // The totals are read through the data module's Cn1Query1 dataset, not straight from the
        // database.
        const LogTotals totals = readLogTotals(bank->dm().Cn1Query1);
        QTEST(totals.answers, "answers");
        QTEST(totals.wrong, "wrong");
        // The rate is compared as text, so its number of decimals is checked as well as its value.
        QTEST(totals.rate, "rate");
    }

    void progress_data() {
        QTest::addColumn<qint64>("answered");
        QTest::addColumn<qint64>("questions");
        QTest::addColumn<int>("percent");  // -1: no bar
        // A tie is rounded to the even neighbour, so 37.5 rounds up to 38 while 12.5 and 62.5
        // round down.
        QTest::newRow("37.5 goes to the even 38") << qint64(45) << qint64(120) << 38;
        QTest::newRow("12.5 goes to the even 12") << qint64(1) << qint64(8) << 12;
        QTest::newRow("62.5 goes to 62") << qint64(5) << qint64(8) << 62;
        // 7/40 is not exact in floating point; the half still goes to the even 18.
        QTest::newRow("17.5 goes to 18") << qint64(7) << qint64(40) << 18;
        QTest::newRow("a third") << qint64(1) << qint64(3) << 33;
        QTest::newRow("two thirds") << qint64(2) << qint64(3) << 67;
        QTest::newRow("all done") << qint64(120) << qint64(120) << 100;
        QTest::newRow("nothing done") << qint64(0) << qint64(5) << 0;
        // Without questions there is no percentage at all, not 0.
        QTest::newRow("no questions") << qint64(0) << qint64(0) << -1;
    }

    void progress() {
        QFETCH(qint64, answered);
        QFETCH(qint64, questions);
        QFETCH(int, percent);
        const std::optional<int> got = progressPercent(answered, questions);
        // value_or(-1) turns "no percentage" into the -1 of the data table.
        QCOMPARE(got.value_or(-1), percent);
    }

    void rowColours() {
        // Only the low byte of row 0's number is set, and rowColor reads that byte as red.
        QCOMPARE(rowColorNumber(0), 255u);
        QCOMPARE(rowColor(0), QColor(255, 0, 0));
        // 80255 = 0x01397F: blue 0x01, green 0x39, red 0x7F.
        QCOMPARE(rowColorNumber(1), 80255u);
        QCOMPARE(rowColor(1), QColor(0x7f, 0x39, 0x01));
        QCOMPARE(rowColor(2), QColor(0xff, 0x71, 0x02));
    }

    void chartRowsAreTheMarkedOnesInDisplayOrder() {
        auto bank = recordsBank(TempBank::Content::SchemaOnly);
        Database& db = bank->db();
        // C7 '0' marks a row for the chart and '1' unmarks it. The rows are inserted out of
        // display order, and the unmarked 03 lies between the others.
        db.execute(
            "INSERT INTO tab_kmmc (C1, C2, C3, C4, D1, D2, C7, bh) VALUES "
            "('02','第二章',8,1,5,2,'0','20'),('01','第一章',120,45,60,9,'0','10'),"
            "('03','未标记',4,4,4,0,'1','15'),('04','空章',0,0,3,1,'0','30')");
        const QVector<ChartRow> rows = readChartRows(bank->dm().ADOQ_kmmc);
        QStringList names;
        for (const ChartRow& r : rows)
            names << r.name;
        // The unmarked row is dropped. The chapter with no questions stays.
        QCOMPARE(names, (QStringList{"第一章", "第二章", "空章"}));
        // The fields map to the columns as follows: questions from C3, answered from C4, answers
        // from D1 and wrong from D2.
        QCOMPARE(rows[0].questions, 120);
        QCOMPARE(rows[0].answered, 45);
        QCOMPARE(rows[0].answers, 60);
        QCOMPARE(rows[0].wrong, 9);
        // The total is 120 + 8 + 0 = 128. The unmarked row's 4 questions are not counted.
        QCOMPARE(chartQuestionTotal(bank->dm().Cn1Query1), 128);
        // Once every row is unmarked, both the rows and the total are empty.
        db.execute("UPDATE tab_kmmc SET C7='1'");
        QVERIFY(readChartRows(bank->dm().ADOQ_kmmc).isEmpty());
        QCOMPARE(chartQuestionTotal(bank->dm().Cn1Query1), 0);
    }

    void countdown_data() {
        QTest::addColumn<QDate>("exam");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<quint32>("color");
        // On the exam day and after it, a closing caption replaces the countdown and the number is
        // hidden. A past exam gives a negative day count.
        QTest::newRow("today") << kToday << "祝考试成功！"
                               << "0" << false << 0u;
        QTest::newRow("yesterday") << kToday.addDays(-1) << "考试已结束！"
                                   << "-1" << false << 0u;
        // Up to seven days ahead the number shows with colour number 255. From eight days on it
        // shows with a second colour number.
        QTest::newRow("a week: red") << kToday.addDays(7) << "距离考试还有"
                                     << "7" << true << 255u;
        QTest::newRow("tomorrow: red") << kToday.addDays(1) << "距离考试还有"
                                       << "1" << true << 255u;
        QTest::newRow("eight days: green") << kToday.addDays(8) << "距离考试还有"
                                           << "8" << true << 2476900u;
        QTest::newRow("999 days") << kToday.addDays(999) << "距离考试还有"
                                  << "999" << true << 2476900u;
        // The count shown stops at 999, although the exam is 1500 days away.
        QTest::newRow("1500 days show 999") << kToday.addDays(1500) << "距离考试还有"
                                            << "999" << true << 2476900u;
        // An invalid date asks for a date to be set and leaves the number empty.
        QTest::newRow("no date") << QDate() << "请设定考试日期"
                                 << "" << false << 0u;
    }

    void countdown() {
        QFETCH(QDate, exam);
        // Today is passed in rather than read from the clock, which keeps every case fixed to
        // kToday.
        const Countdown c = countdownFor(exam, kToday);
        QTEST(c.caption, "caption");
        QTEST(c.number, "number");
        QTEST(c.numberShown, "shown");
        QTEST(c.colorNumber, "color");
    }

    void examDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("stored") << "2027-04-10" << QDate(2027, 4, 10);
        QTest::newRow("stored with a time") << "2027-04-10 00:00:00" << QDate(2027, 4, 10);
        // Months and days with one digit are accepted, and so are slashes.
        QTest::newRow("typed short") << "2027-4-1" << QDate(2027, 4, 1);
        QTest::newRow("typed with slashes") << "2027/4/1" << QDate(2027, 4, 1);
        QTest::newRow("spaces around") << " 2027-04-10 " << QDate(2027, 4, 10);
        QTest::newRow("empty") << "" << QDate();
        // An impossible day gives a null date rather than rolling over into March.
        QTest::newRow("no such day") << "2027-02-30" << QDate();
        QTest::newRow("not a date") << "下个月" << QDate();
    }

    void examDates() {
        QFETCH(QString, text);
        QTEST(examDateFromText(text), "date");
    }

    void planIsSavedWithItsDateInOneForm() {
        auto bank = recordsBank(TempBank::Content::SchemaOnly);
        Dataset& plan = bank->dm().Cn1Table_plan;
        // These values are the defaults held in the single tab_plan row of a schema-only bank.
        PlanSettings values = readPlanSettings(plan);
        QCOMPARE(values.figures.planMark, 0);
        QCOMPARE(values.figures.planAmount, 50);
        QCOMPARE(values.figures.planTime, 60);
        QCOMPARE(values.examDate, QStringLiteral("2027-04-10"));
        values.figures.planMark = 1;
        values.figures.planTime = 45;
        // The date is entered in the slashed short form, and the save must store it as 2027-05-03.
        values.examDate = "2027/5/3";
        savePlanSettings(plan, values);
        // The values are read straight from the table, past the dataset, so the check sees what
        // the save actually wrote.
        const auto stored = [&](const char* column) {
            return bank->db().scalar(QStringLiteral("SELECT %1 FROM tab_plan").arg(column));
        };
        QCOMPARE(stored("PlanMark").toInt(), 1);
        QCOMPARE(stored("PlanTime").toInt(), 45);
        // PlanAmount was not changed and keeps its 50.
        QCOMPARE(stored("PlanAmount").toInt(), 50);
        QCOMPARE(stored("ExamDate").toString(), QStringLiteral("2027-05-03"));
        // LeastMark and ExamTime share the row and are not the plan's.
        QCOMPARE(stored("LeastMark").toInt(), 60);
        QCOMPARE(stored("ExamTime").toInt(), 7200);
        // A plan without a date is refused before anything is written.
        values.examDate = "";
        values.figures.planTime = 5;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, savePlanSettings(plan, values));
        QCOMPARE(stored("PlanTime").toInt(), 45);
        // Only one row remains, so saving updates the existing row instead of adding one.
        QCOMPARE(bank->db().scalar("SELECT count(*) FROM tab_plan").toInt(), 1);
    }

    void shades_data() {
        QTest::addColumn<int>("planMark");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("shade");
        QTest::newRow("nothing") << 0 << 30 << 0 << 0 << 0;
        // With a plan of 30 answers, the thresholds are a third (10) and two thirds (20). So 9
        // gives shade 1, 10 to 19 give shade 2, 20 to 29 give shade 3, and 30 or more give shade
        // 4.
        QTest::newRow("under a third") << 0 << 30 << 9 << 0 << 1;
        QTest::newRow("a third") << 0 << 30 << 10 << 0 << 2;
        QTest::newRow("two thirds") << 0 << 30 << 20 << 0 << 3;
        QTest::newRow("just short") << 0 << 30 << 29 << 0 << 3;
        QTest::newRow("the plan") << 0 << 30 << 30 << 0 << 4;
        QTest::newRow("beyond") << 0 << 30 << 90 << 0 << 4;
        // With planMark 1 the minutes count and the answers do not. 25 minutes of a 60-minute plan
        // is past the third (20) and short of two thirds (40), which gives shade 2.
        QTest::newRow("minutes count for a plan by time") << 1 << 60 << 200 << 25 << 2;
        QTest::newRow("an hour of a plan by time") << 1 << 60 << 1 << 60 << 4;
        // Answers with no time recorded still lift the day above shade 0.
        QTest::newRow("answers but no time yet") << 1 << 60 << 5 << 0 << 1;
        // With a target of 0, or with a plan kind other than 0 or 1, one answer already reaches
        // the top shade.
        QTest::newRow("a plan of 0") << 0 << 0 << 1 << 0 << 4;
        QTest::newRow("no plan kind") << 2 << 30 << 1 << 0 << 4;
    }

    void shades() {
        QFETCH(int, planMark);
        QFETCH(int, target);
        QFETCH(int, answers);
        QFETCH(int, minutes);
        StudyDay day;
        day.answers = answers;
        // Each case gets 59 extra seconds on top of its whole minutes. A case of 0 minutes is
        // given no seconds at all, so it means no time recorded.
        day.seconds = minutes * 60 + 59;
        if (minutes == 0)
            day.seconds = 0;
        // The same target is passed for both figures after the plan kind, so the plan kind alone
        // decides whether answers or minutes are measured.
        QTEST(studyShade(day, dailyGoal(StudyPlanFigures{planMark, target, target})), "shade");
    }

    void streaks() {
        StudyDays days;
        const auto studied = [&days](const QDate& d, int answers = 1) {
            // operator[] creates the day's entry if it is absent, so marking a day adds it to the
            // map.
            days[d].answers = answers;
        };
        QCOMPARE(studyStreak(days, kToday), 0);
        studied(kToday.addDays(-1));
        studied(kToday.addDays(-2));
        studied(kToday.addDays(-4));
        // Today has nothing yet: the run up to yesterday still holds.
        QCOMPARE(studyStreak(days, kToday), 2);
        studied(kToday);
        QCOMPARE(studyStreak(days, kToday), 3);
        studied(kToday.addDays(-3));
        // Filling in day -3 joins today, yesterday and days -2 to -4 into a run of 5.
        QCOMPARE(studyStreak(days, kToday), 5);
        // A gap of two days breaks it.
        days.remove(kToday);
        days.remove(kToday.addDays(-1));
        QCOMPARE(studyStreak(days, kToday), 0);
    }

    void studyDaysFromTheLog() {
        auto bank = recordsBank(TempBank::Content::SchemaOnly);
        Database& db = bank->db();
        // The rows include one before the range, one after today, one with an unreadable date, and
        // one with a NULL time.
        db.execute(
            "INSERT INTO tab_rz (A1, A2, A3, D1) VALUES ('2026-06-01',5,1,'00:10:00'),"
            "('2026-12-10',12,3,'01:02:03'),('2026-12-11',4,0,NULL),('damaged',9,9,'x'),"
            "('2026-12-12',7,0,'00:01:00')");
        const StudyDays days = readStudyDays(db, QDate(2026, 6, 2), kToday);
        // Only 12-10 and today fall inside the range and have a readable date. The damaged row is
        // skipped rather than failing the read.
        QCOMPARE(days.keys(), (QList<QDate>{QDate(2026, 12, 10), kToday}));
        QCOMPARE(days[QDate(2026, 12, 10)].answers, 12);
        QCOMPARE(days[QDate(2026, 12, 10)].wrong, 3);
        // The time "01:02:03" is 3600 + 120 + 3 = 3723 seconds.
        QCOMPARE(days[QDate(2026, 12, 10)].seconds, 3723);
        // A NULL time counts as 0 seconds.
        QCOMPARE(days[kToday].seconds, 0);
        // A null start date removes the lower bound, which brings back 06-01 for 3 days. The day
        // after today and the damaged row are still left out.
        QCOMPARE(readStudyDays(db, QDate(), kToday).size(), 3);
        // The calendar starts on a Monday, 25 weeks before this week's.
        const QDate start = calendarStart(kToday, 26);
        QCOMPARE(start.dayOfWeek(), 1);
        // The distance is 25 whole weeks plus the days from this week's Monday to today.
        QCOMPARE(start.daysTo(kToday), 25 * 7 + kToday.dayOfWeek() - 1);
    }
};

// The registration runs during static initialisation; the bool exists only to hold the call's
// result.
static const bool registered = registerWindowTest<RecordsRulesTest>();

#include "tst_records_rules.moc"
