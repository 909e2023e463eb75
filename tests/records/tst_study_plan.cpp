/*
 * Tests the study plan window opened by OpenStudyPlan. It covers the exam countdown caption,
 * number and colour for many stored ExamDate values, and the switch between viewing and editing on
 * the set/save button. It also checks what is written to tab_plan on save and the refusal when no
 * valid date is given. Other tests check that the start menu's countdown and daily minutes show
 * the new plan, and that the layout fits in both screen modes. Today is 2026-12-11 throughout,
 * which makes the day counts below exact.
 */
#include "date_field.h"
#include "frm_plan.h"
#include "frm_start.h"
#include "globals.h"
#include "radio_group.h"
#include "records_test_support.h"
#include "records_windows.h"
#include "screenshots.h"
#include "window_tests.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// Reads one column of tab_plan with a single-value query, which returns the first row's value.
QVariant stored(TempBank& bank, const char* column) {
    return bank.db().scalar(QStringLiteral("SELECT %1 FROM tab_plan").arg(column));
}

// Strips HTML tags and &nbsp; from a rich-text label, so checks can match the visible words and
// numbers.
QString plainText(const QLabel* label) {
    QString t = label->text();
    t.remove(QRegularExpression("<[^>]*>"));
    return t.replace("&nbsp;", " ");
}

}  // namespace

// The study plan window: the countdown as it opens and after saving, editing and saving
// the plan, a plan without a date, and the menu's figures afterwards.
class StudyPlanTest : public QObject {
    Q_OBJECT

  private slots:
    // Every test starts in the large layout; bothLayouts overrides this per row.
    void init() { ScreenMode = QStringLiteral("1024"); }

    void countdownAsItOpens_data() {
        QTest::addColumn<QString>("examDate");
        QTest::addColumn<QString>("caption");
        // An empty number means the window hides the number label and the "天" label.
        QTest::addColumn<QString>("number");  // empty: the number and "天" are hidden
        QTest::addColumn<QColor>("color");
        const QColor green(100, 203, 37);
        // On the exam day or after it, only a caption is shown; the 7-day row is red and the 8-day
        // row green.
        QTest::newRow("today") << "2026-12-11"
                               << "祝考试成功！"
                               << "" << QColor();
        QTest::newRow("yesterday") << "2026-12-10"
                                   << "考试已结束！"
                                   << "" << QColor();
        QTest::newRow("in 7 days") << "2026-12-18"
                                   << "距离考试还有"
                                   << "7" << QColor(Qt::red);
        QTest::newRow("in 8 days") << "2026-12-19"
                                   << "距离考试还有"
                                   << "8" << green;
        // A date this far ahead is shown as 999.
        QTest::newRow("1500 days") << "2030-11-19"
                                   << "距离考试还有"
                                   << "999" << green;
        // A stored time part is ignored: 12-19 counts as 8 days, just like the plain date.
        QTest::newRow("stored with a time") << "2026-12-19 00:00:00"
                                            << "距离考试还有"
                                            << "8" << green;
        QTest::newRow("empty date") << ""
                                    << "请设定考试日期"
                                    << "" << QColor();
        // "@null" is turned into a NULL bind value below; an empty string and unparseable text get
        // the same caption as NULL.
        QTest::newRow("no date") << "@null"
                                 << "请设定考试日期"
                                 << "" << QColor();
        QTest::newRow("not a date") << "明年"
                                    << "请设定考试日期"
                                    << "" << QColor();
    }

    void countdownAsItOpens() {
        QFETCH(QString, examDate);
        QFETCH(QString, number);
        QFETCH(QColor, color);
        auto bank = recordsBank();
        bank->db().execute("UPDATE tab_plan SET ExamDate=?",
                           {examDate == "@null" ? QVariant() : QVariant(examDate)});
        // runRecordsWindow returns the message boxes shown meanwhile; opening the window must show
        // none.
        const QStringList shown = runRecordsWindow<TFrmplan>(OpenStudyPlan, [&](TFrmplan& w) {
            QCOMPARE(Frmplan, &w);
            QTEST(w.epLabel1->text(), "caption");
            QCOMPARE(w.Label1->isVisible(), !number.isEmpty());
            QCOMPARE(w.epLabel2->isVisible(), !number.isEmpty());
            if (!number.isEmpty()) {
                QCOMPARE(w.Label1->text(), number);
                QCOMPARE(w.Label1->palette().color(QPalette::WindowText), color);
            }
        });
        QVERIFY(shown.isEmpty());
        // After the run, the Frmplan global is cleared and the plan table is closed.
        QVERIFY(Frmplan == nullptr);
        QVERIFY(!bank->dm().Cn1Table_plan.isOpen());
    }

    // The fresh bank holds PlanMark 0, PlanAmount 50, PlanTime 60 and ExamDate 2027-04-10. That is
    // 20 days left in December plus 31+28+31+10, giving the 120 shown.
    void editAndSave() {
        auto bank = recordsBank();
        runRecordsWindow<TFrmplan>(OpenStudyPlan, [&](TFrmplan& w) {
            QCOMPARE(w.SeSkinRadioGroup1->itemIndex(), 0);
            QCOMPARE(w.suiNumberEdit1->text(), QStringLiteral("50"));
            QCOMPARE(w.suiNumberEdit2->text(), QStringLiteral("60"));
            QCOMPARE(w.DateEdit1->text(), QStringLiteral("2027-04-10"));
            QCOMPARE(w.Label1->text(), QStringLiteral("120"));
            // Viewing: nothing to type in.
            QCOMPARE(w.SpeedButton1->text(), QStringLiteral("设定"));
            for (QWidget* c : QList<QWidget*>{w.DateEdit1, w.SeSkinRadioGroup1, w.suiNumberEdit1,
                                              w.suiNumberEdit2})
                QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
            saveScreenshot(&w, "plan-viewing");

            // Clicking "设定" enables the date, the radio group and the number of the current kind
            // only. Clicking the other radio item swaps which number field is enabled.
            w.SpeedButton1->click();
            QCOMPARE(w.SpeedButton1->text(), QStringLiteral("保存"));
            QVERIFY(w.DateEdit1->isEnabled());
            QVERIFY(w.SeSkinRadioGroup1->isEnabled());
            QVERIFY(w.suiNumberEdit1->isEnabled());
            QVERIFY(!w.suiNumberEdit2->isEnabled());
            // The other kind: its number opens, the first closes.
            w.SeSkinRadioGroup1->item(1)->click();
            QVERIFY(w.suiNumberEdit2->isEnabled());
            QVERIFY(!w.suiNumberEdit1->isEnabled());
            w.suiNumberEdit2->setText("45");
            // The number fields take at most three digits.
            QCOMPARE(w.suiNumberEdit2->maxLength(), 3);
            // The date chosen on the calendar.
            w.DateEdit1->showCalendar();
            QCOMPARE(w.DateEdit1->calendar()->selectedDate(), QDate(2027, 4, 10));
            // The calendar's clicked signal is emitted directly, as a click on a day would emit
            // it, and the chosen date fills the field.
            emit w.DateEdit1->calendar()->clicked(QDate(2026, 12, 16));
            QCOMPARE(w.DateEdit1->text(), QStringLiteral("2026-12-16"));
            saveScreenshot(&w, "plan-editing");

            // Saving returns to viewing. The new date 2026-12-16 is 5 days away, so the number is
            // red.
            w.SpeedButton1->click();
            QCOMPARE(w.SpeedButton1->text(), QStringLiteral("设定"));
            QVERIFY(!w.DateEdit1->isEnabled());
            QVERIFY(!w.suiNumberEdit2->isEnabled());
            QCOMPARE(w.epLabel1->text(), QStringLiteral("距离考试还有"));
            QCOMPARE(w.Label1->text(), QStringLiteral("5"));
            QCOMPARE(w.Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
        });
        // Only the chosen kind's number is saved (PlanTime 45); PlanAmount keeps its 50 and
        // PlanMark records kind 1.
        QCOMPARE(stored(*bank, "PlanMark").toInt(), 1);
        QCOMPARE(stored(*bank, "PlanTime").toInt(), 45);
        QCOMPARE(stored(*bank, "PlanAmount").toInt(), 50);
        QCOMPARE(stored(*bank, "ExamDate").toString(), QStringLiteral("2026-12-16"));
    }

    // A slash-separated date is stored and shown as yyyy-MM-dd: 2026-12-25 is 14 days after 12-11.
    // An emptied amount field is saved as 0.
    void typedDateIsStoredInOneForm() {
        auto bank = recordsBank();
        runRecordsWindow<TFrmplan>(OpenStudyPlan, [&](TFrmplan& w) {
            w.SpeedButton1->click();
            w.DateEdit1->edit()->setText("2026/12/25");
            w.suiNumberEdit1->setText("");
            w.SpeedButton1->click();
            QCOMPARE(w.DateEdit1->text(), QStringLiteral("2026-12-25"));
            QCOMPARE(w.Label1->text(), QStringLiteral("14"));
        });
        QCOMPARE(stored(*bank, "ExamDate").toString(), QStringLiteral("2026-12-25"));
        QCOMPARE(stored(*bank, "PlanMark").toInt(), 0);
        QCOMPARE(stored(*bank, "PlanAmount").toInt(), 0);
    }

    // Saving without a date or with an impossible one shows "请先设定考试日期！" with icon 1 each time and
    // stays in edit mode. The amount of 80 typed meanwhile is never stored, so PlanAmount stays
    // 50.
    void savingWithoutADate() {
        auto bank = recordsBank();
        bank->db().execute("UPDATE tab_plan SET ExamDate=''");
        const QStringList shown = runRecordsWindow<TFrmplan>(OpenStudyPlan, [&](TFrmplan& w) {
            QCOMPARE(w.epLabel1->text(), QStringLiteral("请设定考试日期"));
            w.SpeedButton1->click();
            w.suiNumberEdit1->setText("80");
            w.SpeedButton1->click();
            // Still editing, so the date can be set now.
            QCOMPARE(w.SpeedButton1->text(), QStringLiteral("保存"));
            QVERIFY(w.DateEdit1->isEnabled());
            w.DateEdit1->edit()->setText("2026-13-01");
            w.SpeedButton1->click();
            QCOMPARE(w.SpeedButton1->text(), QStringLiteral("保存"));
        });
        QCOMPARE(shown, (QStringList{"提示|请先设定考试日期！|1", "提示|请先设定考试日期！|1"}));
        QCOMPARE(stored(*bank, "PlanAmount").toInt(), 50);
        QCOMPARE(stored(*bank, "ExamDate").toString(), QString());
    }

    // The day's row has A2 12 and D1 00:31:00, which is the "31 分钟" studied that the menu shows
    // later.
    void theMenuShowsTheNewPlan() {
        auto bank = recordsBank();
        bank->db().execute("INSERT INTO tab_rz (A1, A2, D1) VALUES ('2026-12-11', 12, '00:31:00')");
        TFrmStart start;
        // The menu opens the plan window through this opener, so the modal script below acts on
        // it.
        start.setWindowOpener(CommandWindow::StudyPlan, [](const QString&) { OpenStudyPlan(); });
        start.show();
        auto* countdown = start.findChild<QLabel*>("MenuCountdown");
        QVERIFY(plainText(countdown).contains("120"));
        // The script edits and saves the plan while it runs modally: date 12-21, the minutes kind,
        // 30 minutes a day.
        ScopedModalScript script([](ModalMoment& m) {
            if (auto* w = qobject_cast<TFrmplan*>(m.window)) {
                w->SpeedButton1->click();
                w->DateEdit1->edit()->setText("2026-12-21");
                w->SeSkinRadioGroup1->item(1)->click();
                w->suiNumberEdit2->setText("30");
                w->SpeedButton1->click();
            }
            return 0;
        });
        // The "szjh" command is the one that opens the plan window here.
        start.ShockwaveFlash1FSCommand("szjh", {});
        // 2026-12-21 is 10 days after today; the menu label also shows the date in Chinese form.
        QVERIFY(plainText(countdown).contains("10"));
        QVERIFY(plainText(countdown).contains(QStringLiteral("2026年12月21日")));
        // The day's plan by minutes: 30 planned, 31 studied.
        bool planShown = false;
        for (QLabel* l : start.findChildren<QLabel*>())
            planShown = planShown || (l->text().contains(QStringLiteral("30 分钟")) &&
                                      l->text().contains(QStringLiteral("31 分钟")));
        QVERIFY(planShown);
    }

    void bothLayouts_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("compact") << "800";
        QTest::newRow("large") << "1024";
    }

    // Both screen modes give the same 460×250 window. In edit mode every control must lie inside
    // it and be at least its minimum hint tall.
    void bothLayouts() {
        QFETCH(QString, mode);
        ScreenMode = mode;
        auto bank = recordsBank();
        runRecordsWindow<TFrmplan>(OpenStudyPlan, [&](TFrmplan& w) {
            QCOMPARE(w.size(), QSize(460, 250));
            w.SpeedButton1->click();
            saveScreenshot(&w, "plan-" + mode);
            for (QWidget* c : QList<QWidget*>{w.epLabel1, w.Label1, w.epLabel2, w.DateEdit1,
                                              w.SeSkinRadioGroup1, w.suiNumberEdit1,
                                              w.suiNumberEdit2, w.SpeedButton1, w.SpeedButton2}) {
                const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
                QVERIFY2(w.rect().contains(r), qPrintable(c->objectName()));
                QVERIFY2(c->height() >= c->minimumSizeHint().height(), qPrintable(c->objectName()));
            }
            QCOMPARE(w.DateEdit1->toolTip(), QStringLiteral("点击右侧按钮-->"));
            QCOMPARE(w.DateEdit1->button()->toolTip(), QStringLiteral("点击设置日期"));
            // Escape closes the window.
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(w.isClosed());
        });
    }
};

static const bool registered = registerWindowTest<StudyPlanTest>();

#include "tst_study_plan.moc"
