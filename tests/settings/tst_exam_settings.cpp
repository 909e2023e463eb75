/*
 * Tests the exam settings window opened by OpenExamSettings: a minimum mark checked against the
 * paper's full marks and an exam time shown in minutes but stored in seconds in tab_plan.
 * runExamSettings runs each test inside the modal window and answers any message box with Ok,
 * recording "caption|text". Two check boxes pick which field the "默认" button resets. The tests
 * check that every way of closing saves, that a bank with no plan row gets one, and that an empty
 * time saves nothing.
 */
#include "data_module.h"
#include "database.h"
#include "frm_eset.h"
#include "globals.h"
#include "modal_script.h"
#include "screenshots.h"
#include "temp_bank.h"
#include "window_tests.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// The messages shown while the exam settings were open, as "caption|text".
struct EsetRun {
    // The messages, in the order shown.
    QStringList messages;
};

// Opens the exam settings as the menu does and lets `act` work on the open window; the
// window is closed afterwards if `act` left it open.
EsetRun runExamSettings(const std::function<void(TFrmEset&)>& act) {
    EsetRun run;
    ScopedModalScript script([&](ModalMoment& m) {
        if (m.kind == ModalMoment::Kind::Window) {
            if (auto* w = qobject_cast<TFrmEset*>(m.window))
                act(*w);
            return 0;
        }
        run.messages << m.caption + QLatin1Char('|') + m.text;
        // Every message box is accepted with Ok so the window can continue.
        return static_cast<int>(QMessageBox::Ok);
    });
    OpenExamSettings();
    return run;
}

// Reads LeastMark and ExamTime through a Dataset, which takes the first row of tab_plan.
QPair<int, int> storedPlan(TempBank& bank) {
    Dataset q(QStringLiteral("plan"), &bank.db());
    q.open(QStringLiteral("SELECT LeastMark, ExamTime FROM tab_plan"));
    return {static_cast<int>(q.field(QStringLiteral("LeastMark")).asInteger()),
            static_cast<int>(q.field(QStringLiteral("ExamTime")).asInteger())};
}

// Replaces the field's text the way a user does: select everything, then type.
void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    // An empty text is produced by deleting the selection with Backspace, since typing nothing
    // would leave the old text.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

}  // namespace

// The exam settings: the minimum mark against the full marks of the paper, the exam time in
// minutes, saved however the window closes.
class ExamSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { ExamType = 1; }

    void defaultsFollowTheFullMarks_data() {
        // 30 plus the other types' 70 gives full marks of 100 (default 50); 29 gives 99, and half
        // of that rounds down to 49.
        QTest::addColumn<int>("singleChoiceMarks");  // the fixture's other types give 70
        QTest::addColumn<QString>("leastMark");
        QTest::newRow("full marks 100") << 30 << "50";
        QTest::newRow("full marks 99: rounded down") << 29 << "49";
    }

    void defaultsFollowTheFullMarks() {
        QFETCH(int, singleChoiceMarks);
        QFETCH(QString, leastMark);
        TempBank bank;
        bank.db().execute(QStringLiteral("UPDATE tab_tx1 SET B2=? WHERE A1=61"),
                          {singleChoiceMarks});
        // 5400 seconds is shown as 90 minutes.
        bank.db().execute(QStringLiteral("UPDATE tab_plan SET ExamTime=5400"));
        bool enabledAtOpen = false;
        QStringList beforeTicking;
        QStringList shown;
        runExamSettings([&](TFrmEset& w) {
            // "默认" is offered at once, but without a ticked box it changes nothing.
            enabledAtOpen = w.suiButton1->isEnabled();
            // With neither box ticked, "默认" leaves both fields at 60 and 90.
            QTest::mouseClick(w.suiButton1, Qt::LeftButton);
            beforeTicking = {w.suiNumberEdit1->text(), w.suiNumberEdit2->text()};
            // Ticking the score box resets only the score when "默认" is clicked; the time box was
            // ticked and unticked again, so the time stays 90.
            w.suiCheckBox1->click();
            w.suiCheckBox2->click();
            w.suiCheckBox2->click();  // unticked again: its field keeps its value
            QVERIFY(w.suiButton1->isEnabled());
            QTest::mouseClick(w.suiButton1, Qt::LeftButton);
            shown = {w.suiNumberEdit1->text(), w.suiNumberEdit2->text()};
            // The time's box alone: its default is two hours.
            w.suiCheckBox1->click();
            // With both boxes unticked, "默认" is disabled.
            QVERIFY(!w.suiButton1->isEnabled());
            w.suiCheckBox2->click();
            QTest::mouseClick(w.suiButton1, Qt::LeftButton);
            QCOMPARE(w.suiNumberEdit2->text(), QStringLiteral("120"));
            saveScreenshot(&w, QStringLiteral("exam_settings"));
            QTest::mouseClick(w.suiButton2, Qt::LeftButton);
            QVERIFY(w.isClosed());
        });
        QVERIFY(enabledAtOpen);
        QCOMPARE(beforeTicking, (QStringList{"60", "90"}));
        QCOMPARE(shown, (QStringList{leastMark, "90"}));
        // The stored time is 120 minutes × 60 = 7200 seconds, and the score is the default
        // computed above.
        QCOMPARE(storedPlan(bank), qMakePair(leastMark.toInt(), 7200));
    }

    // 120 is above the full marks of 100, so a "提示" message appears and the field is set back to
    // 100. The cursor stays at the end, so Backspace turns it into "10", which is what is stored.
    void scoreAboveTheFullMarksIsRefused() {
        TempBank bank;
        QString afterReset;
        const EsetRun run = runExamSettings([&](TFrmEset& w) {
            retype(w.suiNumberEdit1, QStringLiteral("120"));
            afterReset = w.suiNumberEdit1->text();
            // Typing goes on at the end of the field.
            QTest::keyClick(w.suiNumberEdit1, Qt::Key_Backspace);
        });
        QCOMPARE(run.messages, QStringList{QStringLiteral("提示|最低分数不能超过总分数！")});
        QCOMPARE(afterReset, QStringLiteral("100"));
        QCOMPARE(storedPlan(bank).first, 10);
    }

    // Emptying the score puts "0" in the field with no message. The next digits replace that zero
    // instead of following it, so "35" is stored.
    void anEmptyScoreBecomesZero() {
        TempBank bank;
        QString emptied;
        const EsetRun run = runExamSettings([&](TFrmEset& w) {
            retype(w.suiNumberEdit1, QString());
            emptied = w.suiNumberEdit1->text();
            // The next digit replaces the zero.
            QTest::keyClicks(w.suiNumberEdit1, QStringLiteral("35"));
        });
        QCOMPARE(emptied, QStringLiteral("0"));
        QVERIFY(run.messages.isEmpty());
        QCOMPARE(storedPlan(bank).first, 35);
    }

    void examTimeIsShownInWholeMinutes_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("minutes");
        QTest::newRow("two hours") << 7200 << "120";
        // 150 seconds is 2.5 minutes and is shown as 2: only whole minutes are shown, with the
        // fraction cut off.
        QTest::newRow("150 seconds") << 150 << "2";
    }

    void examTimeIsShownInWholeMinutes() {
        QFETCH(int, seconds);
        QFETCH(QString, minutes);
        TempBank bank;
        bank.db().execute(QStringLiteral("UPDATE tab_plan SET ExamTime=?"), {seconds});
        QString shown;
        runExamSettings([&](TFrmEset& w) { shown = w.suiNumberEdit2->text(); });
        QCOMPARE(shown, minutes);
    }

    void everyWayOfClosingSaves_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("关闭") << "button";
        QTest::newRow("Escape in a field") << "escape";
        QTest::newRow("window manager") << "close";
    }

    // The close button, Escape in a field and a plain close all store 45 and 90 minutes (5400 s)
    // and close the plan table.
    void everyWayOfClosingSaves() {
        QFETCH(QString, how);
        TempBank bank;
        runExamSettings([&](TFrmEset& w) {
            retype(w.suiNumberEdit1, QStringLiteral("45"));
            retype(w.suiNumberEdit2, QStringLiteral("90"));
            if (how == QLatin1String("button"))
                QTest::mouseClick(w.suiButton2, Qt::LeftButton);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(w.suiNumberEdit2, Qt::Key_Escape);
            else
                w.close();
            QVERIFY(w.isClosed());
        });
        QCOMPARE(storedPlan(bank), qMakePair(45, 5400));
        QVERIFY(!bank.dm().Cn1Table_plan.isOpen());
    }

    // With tab_plan emptied, the score field opens blank, and saving inserts exactly one row with
    // the entered values.
    void aBankWithoutAPlanRowGetsOne() {
        TempBank bank;
        bank.db().execute(QStringLiteral("DELETE FROM tab_plan"));
        const EsetRun run = runExamSettings([&](TFrmEset& w) {
            QCOMPARE(w.suiNumberEdit1->text(), QString());
            retype(w.suiNumberEdit1, QStringLiteral("45"));
            retype(w.suiNumberEdit2, QStringLiteral("90"));
            QTest::mouseClick(w.suiButton2, Qt::LeftButton);
        });
        QCOMPARE(run.messages, QStringList());
        QCOMPARE(bank.db().scalar(QStringLiteral("SELECT count(*) FROM tab_plan")).toInt(), 1);
        QCOMPARE(storedPlan(bank), qMakePair(45, 5400));
    }

    // An empty time gives "警告|保存设置失败！". The window still closes and both stored values keep the
    // bank's 60 and 7200, the typed 40 included.
    void anEmptyTimeStoresNothing() {
        TempBank bank;
        bool closed = false;
        const EsetRun run = runExamSettings([&](TFrmEset& w) {
            retype(w.suiNumberEdit1, QStringLiteral("40"));
            retype(w.suiNumberEdit2, QString());
            QTest::mouseClick(w.suiButton2, Qt::LeftButton);
            closed = w.isClosed();
        });
        QCOMPARE(run.messages, QStringList{QStringLiteral("警告|保存设置失败！")});
        QVERIFY(closed);
        QCOMPARE(storedPlan(bank), qMakePair(60, 7200));
        QVERIFY(!bank.dm().Cn1Table_plan.isOpen());
    }
};

// Registers the test class with the window test runner when the file is loaded.
static const bool registered = registerWindowTest<ExamSettingsTest>();

#include "tst_exam_settings.moc"
