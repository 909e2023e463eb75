/*
 * Drives the study log window through runRecordsWindow: each test seeds tab_rz in a fresh records
 * bank, opens the window with OpenStudyLog, then checks it from inside the callback while the
 * window is shown. Checks cover the grid contents and headers, the three total labels, the
 * StudyCalendar shades, tooltips and streak text, and the layout in both screen modes. Once
 * runRecordsWindow returns, the window is gone: the FrmRz global is cleared and the log table is
 * closed. The settings button is exercised through a RecordsHooks callback that records its owner
 * and the ConfigMode it sees.
 */
#include "frm_rz.h"
#include "globals.h"
#include "records_test_support.h"
#include "records_windows.h"
#include "screenshots.h"
#include "study_calendar.h"
#include "window_tests.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace {

// Reads one column of the grid's model as display strings, top row first, so a whole column can be
// compared at once.
QStringList gridColumn(const QTableView& grid, int column) {
    QStringList values;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        values << grid.model()->index(r, column).data().toString();
    return values;
}

}  // namespace

// The study log window: its grid newest day first, the three totals, the study calendar,
// the settings and closing.
class StudyLogTest : public QObject {
    Q_OBJECT

  private slots:
    // Each test starts in the large layout; settingsAndLayouts changes ScreenMode for its own row.
    void init() { ScreenMode = QStringLiteral("1024"); }

    // With no rows, the three totals read "0", the grid is empty, the streak label invites the
    // user to start, and today's calendar cell has shade 0.
    void emptyLog() {
        auto bank = recordsBank();
        runRecordsWindow<TFrmRz>([] { OpenStudyLog({}); },
                                 [](TFrmRz& w) {
                                     QCOMPARE(w.epLabel2->text(), QStringLiteral("0"));
                                     QCOMPARE(w.epLabel3->text(), QStringLiteral("0"));
                                     QCOMPARE(w.epLabel4->text(), QStringLiteral("0"));
                                     QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
                                     QCOMPARE(w.streak()->text(), QStringLiteral("今天开始学习吧"));
                                     QCOMPARE(w.calendar()->shadeOf(kToday), 0);
                                 });
    }

    // Worked totals: answers 50+30+120 = 200 and wrong 10+5+15 = 30. The "85.00" average equals
    // 170 right out of 200, not the mean of the stored A4 grades (83.61).
    void daysNewestFirstWithTotals() {
        auto bank = recordsBank();
        // Entered out of order; 200 answers of which 30 wrong.
        bank->db().execute(
            "INSERT INTO tab_rz (A1, A2, A3, B1, B2, D1, A4) VALUES "
            "('2026-12-09',50,10,40,8,'00:40:00','80.00'),"
            "('2026-12-11',30,5,30,5,'00:20:10','83.33'),"
            "('2026-11-30',120,15,100,12,'02:05:00','87.50')");
        runRecordsWindow<TFrmRz>(
            [] { OpenStudyLog({}); },
            [&](TFrmRz& w) {
                // While the window is open, the FrmRz global points at it.
                QCOMPARE(FrmRz, &w);
                // The rows were inserted as 12-09, 12-11, 11-30 and are shown sorted by date,
                // newest first.
                QCOMPARE(gridColumn(*w.DBGrid1, 0),
                         (QStringList{"2026-12-11", "2026-12-09", "2026-11-30"}));
                QStringList titles;
                for (int c = 0; c < w.DBGrid1->model()->columnCount(); ++c)
                    titles << w.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
                QCOMPARE(titles, (QStringList{"日期", "做过题数", "做错题数", "做过道次",
                                              "做错道次", "总用时", "平均成绩"}));
                const QStringList first{"2026-12-11", "30", "5", "30", "5", "00:20:10", "83.33"};
                for (int c = 0; c < 7; ++c)
                    QCOMPARE(w.DBGrid1->model()->index(0, c).data().toString(), first[c]);
                // The time column is right-aligned; only the AlignRight bit is tested, so any
                // vertical alignment flags may be set too.
                QCOMPARE(w.DBGrid1->model()->index(0, 5).data(Qt::TextAlignmentRole).toInt() &
                             Qt::AlignRight,
                         int(Qt::AlignRight));
                QCOMPARE(w.epLabel2->text(), QStringLiteral("200"));
                QCOMPARE(w.epLabel3->text(), QStringLiteral("30"));
                QCOMPARE(w.epLabel4->text(), QStringLiteral("85.00"));
                saveScreenshot(&w, "study-log-1024");
            });
        // Leaving runRecordsWindow clears the global and closes the log table.
        QVERIFY(FrmRz == nullptr);
        QVERIFY(!bank->dm().Cn1Table_rz.isOpen());
    }

    // With a plan of 30 a day, the A2 counts 45, 12, 5 and 20 are 1.5, 0.4, 0.17 and 0.67 of the
    // plan and get shades 4, 2, 1 and 3. A day with no row gets 0.
    void calendarShowsTheHabit() {
        auto bank = recordsBank();
        // A plan of 30 questions a day.
        bank->db().execute("UPDATE tab_plan SET PlanMark=0, PlanAmount=30");
        bank->db().execute(
            "INSERT INTO tab_rz (A1, A2, A3, D1) VALUES ('2026-12-11',45,5,'00:50:00'),"
            "('2026-12-10',12,2,'00:15:00'),('2026-12-09',5,1,'00:05:00'),"
            "('2026-12-07',20,0,'00:30:00'),('2025-01-01',99,0,'01:00:00')");
        runRecordsWindow<TFrmRz>(
            [] { OpenStudyLog({}); },
            [](TFrmRz& w) {
                StudyCalendar* c = w.calendar();
                // kToday is 2026-12-11, as the first tooltip below shows.
                QCOMPARE(c->today(), kToday);
                QCOMPARE(c->shadeOf(kToday), 4);
                QCOMPARE(c->shadeOf(QDate(2026, 12, 10)), 2);
                QCOMPARE(c->shadeOf(QDate(2026, 12, 9)), 1);
                QCOMPARE(c->shadeOf(QDate(2026, 12, 8)), 0);
                QCOMPARE(c->shadeOf(QDate(2026, 12, 7)), 3);
                // Outside the half year and after today there is no cell.
                QCOMPARE(c->shadeOf(QDate(2025, 1, 1)), -1);
                QCOMPARE(c->shadeOf(kToday.addDays(1)), -1);
                // The cell under the pointer names its day and figures.
                const QRect today = c->cellRect(kToday);
                QCOMPARE(c->dateAt(today.center()), kToday);
                QCOMPARE(
                    c->toolTipFor(kToday),
                    QStringLiteral("2026-12-11 星期五\n做题 45 道次，做错 5 道次\n用时 00:50:00"));
                QCOMPARE(c->toolTipFor(QDate(2026, 12, 8)),
                         QStringLiteral("2026-12-08 星期二\n没有学习记录"));
                // One pixel past the bottom-right corner of today's cell is not a day, because
                // today is the last cell.
                QVERIFY(!c->dateAt(today.bottomRight() + QPoint(1, 1)).isValid());
                // The streak counts 12-09, 12-10 and 12-11. The missing 12-08 ends it, so the
                // 12-07 row is not counted.
                QCOMPARE(w.streak()->text(), QStringLiteral("连续学习 3 天"));
                QVERIFY(c->geometry().bottom() < w.DBGrid1->geometry().top());
            });
    }

    // Each screen mode gives its own window size.
    void settingsAndLayouts_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("size");
        QTest::newRow("compact") << "800" << QSize(761, 480);
        QTest::newRow("large") << "1024" << QSize(934, 611);
    }

    // The settings hook records the owner it is called with and the ConfigMode at that moment.
    // ConfigMode is preset to 1, so the 0 checked afterwards shows that the log window sets it
    // before calling the hook.
    void settingsAndLayouts() {
        QFETCH(QString, mode);
        auto bank = recordsBank();
        bank->db().execute(
            "INSERT INTO tab_rz (A1, A2, A3, D1, A4) VALUES "
            "('2026-12-11',45,5,'00:50:00','88.89')");
        ScreenMode = mode;
        RecordsHooks hooks;
        QList<QWidget*> owners;
        int modeSeen = -1;
        hooks.settings = [&](QWidget* owner) {
            owners << owner;
            modeSeen = ConfigMode;
        };
        ConfigMode = 1;
        runRecordsWindow<TFrmRz>(
            [&] { OpenStudyLog(hooks); },
            [&](TFrmRz& w) {
                QTEST(w.size(), "size");
                // Nothing cut off: every column at least as wide as its title, the figures in
                // their column beside the grid, the commands under it.
                for (int c = 0; c < 7; ++c)
                    QVERIFY(w.DBGrid1->columnWidth(c) >=
                            w.DBGrid1->horizontalHeader()->sectionSizeHint(c));
                // The date column width depends on the mode: 198 in the compact layout, 252 in the
                // large one.
                QCOMPARE(w.DBGrid1->columnWidth(0), mode == "800" ? 198 : 252);
                // Pending layout events are processed first, so the scroll bar's visibility
                // reflects the final column widths.
                QCoreApplication::processEvents();
                QVERIFY(!w.DBGrid1->horizontalScrollBar()->isVisible());
                QVERIFY(w.SpeedButton3->geometry().top() > w.DBGrid1->geometry().bottom());
                QVERIFY(w.epLabel4->isVisible());
                QVERIFY(w.rect().contains(w.epLabel4->mapTo(&w, w.epLabel4->rect().bottomRight())));
                saveScreenshot(&w, "study-log-" + mode);
                // The settings button calls the hook with the log window as owner and leaves the
                // window open. The close button then closes it.
                w.SpeedButton1->click();
                QCOMPARE(owners, QList<QWidget*>{&w});
                QVERIFY(w.isVisible());
                w.SpeedButton3->click();
                QVERIFY(w.isClosed());
            });
        QCOMPARE(modeSeen, 0);
        // Unwired, the settings command does nothing.
        runRecordsWindow<TFrmRz>([] { OpenStudyLog({}); },
                                 [](TFrmRz& w) { w.SpeedButton1->click(); });
    }
};

// Registers the test class with the window test runner when the file is loaded.
static const bool registered = registerWindowTest<StudyLogTest>();

#include "tst_study_log.moc"
