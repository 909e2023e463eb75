/*
 * Drives the score register window through OpenScoreRegister under a modal script. Each test fills
 * a temporary bank's tab_cj with addRegisterRow and opens the register. It acts on the window at
 * the script's Window moment, while a callback answers message boxes and dialogs and their texts
 * are recorded. RegisterHooks supplies the review and settings callbacks the window calls, so
 * reviews are observed without another window. The checks cover the figures, grid order and
 * format, the tip, layouts at two screen modes, the trend chart, deleting, reviewing and an empty
 * register. ScreenMode is a global that init resets before each test.
 */
#include "data_module.h"
#include "database.h"
#include "frm_check.h"
#include "frm_check_rules.h"
#include "frm_check_trend.h"
#include "frm_progress.h"
#include "globals.h"
#include "modal_script.h"
#include "screenshots.h"
#include "temp_bank.h"
#include "tst_register_papers.h"
#include "window_tests.h"

#include <QHeaderView>
#include <QLCDNumber>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <memory>

using namespace papers;

namespace {

// Shows the register under a script: `actions` act on the open window, then it closes.
// Dialogs and message boxes are answered by `answer` and their texts collected.
struct RegisterRun {
    // Texts of every non-window moment, in the order they appeared.
    QStringList messages;
};

RegisterRun runRegister(const RegisterHooks& hooks, const std::function<void(TFrmCheck&)>& actions,
                        const std::function<int(const ModalMoment&)>& answer = {}) {
    RegisterRun run;
    // The script captures run and actions by reference, so both must outlive OpenScoreRegister,
    // which they do because it is called inside this function.
    ScopedModalScript script([&](ModalMoment& m) {
        if (m.kind == ModalMoment::Kind::Window) {
            // Only a register window is handed to actions; any other window is passed over.
            if (auto* w = qobject_cast<TFrmCheck*>(m.window))
                actions(*w);
            return 0;
        }
        // The text is recorded before answering, so cancelled boxes are counted too.
        run.messages << m.text;
        if (answer)
            return answer(m);
        // By default a message box gets Ok and any other dialog gets 3.
        return m.kind == ModalMoment::Kind::MessageBox ? int(QMessageBox::Ok) : 3;
    });
    OpenScoreRegister(hooks);
    return run;
}

// A missing button name stops the whole run at once instead of dereferencing null later.
QPushButton* button(QWidget& w, const char* name) {
    auto* b = w.findChild<QPushButton*>(QLatin1String(name));
    if (b == nullptr)
        qFatal("no button %s", name);
    return b;
}

QStringList gridColumn(TFrmCheck& w, int column) {
    QStringList texts;
    // This reads display text, so it checks the formatting the grid shows, not the stored values.
    QAbstractItemModel* model = w.grid()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->index(r, column).data().toString();
    return texts;
}

// Review and delete act on the current row, so the row is made current as well as selected.
void selectRow(TFrmCheck& w, int row) {
    w.grid()->selectionModel()->setCurrentIndex(
        w.grid()->model()->index(row, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QVariant nullable(const QString& text) {
    // An empty text leaves A6 NULL, which the register treats as ungraded.
    return text.isEmpty() ? QVariant() : QVariant(text.toDouble());
}

}  // namespace

// The score register: its figures, its grid, reviewing and deleting papers, its layouts
// and the score trend.
class RegisterTest : public QObject {
    Q_OBJECT

  private slots:
    // layouts changes ScreenMode, so each test starts again from the 1024 mode.
    void init() { ScreenMode = QStringLiteral("1024"); }

    void figures_data() {
        QTest::addColumn<QStringList>("scores");  // A6 of the rows; empty: not graded
        QTest::addColumn<int>("fullMarks");       // the question-type table's B2 x B3 summed
        QTest::addColumn<int>("exams");
        QTest::addColumn<int>("passed");
        QTest::addColumn<int>("average");
        QTest::newRow("empty register") << QStringList{} << 100 << 0 << 0 << 0;
        QTest::newRow("an ungraded paper counts only as an exam")
            << QStringList{"", "80"} << 100 << 2 << 1 << 80;
        QTest::newRow("only ungraded papers") << QStringList{"", ""} << 100 << 2 << 0 << 0;
        QTest::newRow("pass mark 60: equal passes, just below does not")
            << QStringList{"60", "59.5", "100"} << 100 << 3 << 2 << 73;
        QTest::newRow("pass mark 57 for 99 full marks")
            << QStringList{"57", "56"} << 99 << 2 << 1 << 56;
        QTest::newRow("average 72.5 rounds to 72")
            << QStringList{"70", "75"} << 100 << 2 << 2 << 72;
        QTest::newRow("average 73.5 rounds to 74")
            << QStringList{"72", "75"} << 100 << 2 << 2 << 74;
    }

    void figures() {
        QFETCH(QStringList, scores);
        QFETCH(int, fullMarks);
        QFETCH(int, exams);
        QFETCH(int, passed);
        QFETCH(int, average);
        TempBank bank;
        Database& db = bank.db();
        // The fixture's tab_tx1 gives 30 + 40 + 30 = 100 full marks.
        db.execute("UPDATE tab_tx1 SET B2=? WHERE A1=66", {30 - (100 - fullMarks)});
        for (int i = 0; i < scores.size(); ++i) {
            // Each row gets its own numbered table, and an ungraded row gets no time used.
            addRegisterRow(db, QStringLiteral("tab_exam%1").arg(i + 1),
                           QStringLiteral("试卷%1").arg(i + 1), i + 1, "2026-12-01",
                           nullable(scores[i]), scores[i].isEmpty() ? QVariant() : "0:10:00");
        }
        // Division comes before multiplication, so 99 full marks give 57 rather than 59.4.
        QCOMPARE(passMarkOf(fullMarks), fullMarks / 5 * 3);
        runRegister({}, [&](TFrmCheck& w) {
            QCOMPARE(w.examCount()->intValue(), exams);
            QCOMPARE(w.passCount()->intValue(), passed);
            QCOMPARE(w.averageScore()->intValue(), average);
            // The pass filter is gone again: the grid lists every paper.
            QCOMPARE(w.grid()->model()->rowCount(), exams);
            QVERIFY(bank.dm().Cn1Table_cj.filter().isEmpty());
        });
    }

    void gridAndTip() {
        TempBank bank;
        Database& db = bank.db();
        db.execute("UPDATE tab_plan SET LeastMark=90");
        // Rows are added out of date order, so the grid order shows it sorts by date, newest
        // first.
        addRegisterRow(db, "tab_exam7", "第一张", 1, "2026-11-01", 60.0, "1:02:03");
        addRegisterRow(db, "tab_exam3", "第三张", 3, "2026-11-03");
        addRegisterRow(db, "tab_exam5", "第二张", 2, "2026-11-02", 72.5, "0:45:00");
        runRegister({}, [&](TFrmCheck& w) {
            // Newest first; scores in general number form; an ungraded paper shows nothing.
            QCOMPARE(gridColumn(w, 0), (QStringList{"第三张", "第二张", "第一张"}));
            // 60.0 shows as 60 and 72.5 as 72.5.
            QCOMPARE(gridColumn(w, 1), (QStringList{"", "72.5", "60"}));
            QCOMPARE(gridColumn(w, 2), (QStringList{"", "0:45:00", "1:02:03"}));
            QCOMPARE(w.tip()->text(), QStringLiteral("[提示]：成绩少于 90 分的试卷，不被保留。"));
            saveScreenshot(&w, "register-1024");
        });
    }

    void layouts_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("nameWidth");
        QTest::addColumn<int>("otherWidth");
        QTest::newRow("1024") << "1024" << QSize(935, 612) << 388 << 80;
        QTest::newRow("800") << "800" << QSize(760, 479) << 310 << 65;
    }

    void layouts() {
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        QFETCH(int, nameWidth);
        QFETCH(int, otherWidth);
        // ScreenMode is set before the window opens, so the window takes that mode's layout.
        ScreenMode = mode;
        TempBank bank;
        for (int i = 1; i <= 3; ++i) {
            addRegisterRow(bank.db(), QStringLiteral("tab_exam%1").arg(i),
                           QStringLiteral("2026年11月0%1日综合知识模拟卷[%1]").arg(i), i,
                           QStringLiteral("2026-11-0%1").arg(i), 50.0 + 10 * i, "1:00:00");
        }
        runRegister({}, [&](TFrmCheck& w) {
            QCOMPARE(w.size(), size);
            QCOMPARE(w.grid()->columnWidth(0), nameWidth);
            QCOMPARE(w.grid()->columnWidth(1), otherWidth);
            QCOMPARE(w.grid()->columnWidth(2), otherWidth);
            // Nothing sticks out of the window.
            for (QWidget* child : w.findChildren<QWidget*>()) {
                // Only visible direct children are checked against the window's rectangle.
                if (child->isVisible() && child->parentWidget() == &w)
                    QVERIFY2(w.rect().contains(child->geometry()), qPrintable(child->objectName()));
            }
            saveScreenshot(&w, "register-" + mode);
        });
    }

    void trendShowsGradedPapersInDateOrder() {
        TempBank bank;
        Database& db = bank.db();
        addRegisterRow(db, "tab_exam1", "一", 1, "2026-11-05", 70.0, "1:00:00");
        addRegisterRow(db, "tab_exam2", "二", 2, "2026-11-05");
        runRegister({}, [&](TFrmCheck& w) {
            // tab_exam2 is ungraded, so only one point exists.
            QVERIFY(!w.trend()->isVisible());  // one graded paper is no trend
        });
        // tab_exam3 is dated earliest though added later, so it must come first in the trend.
        addRegisterRow(db, "tab_exam3", "三", 3, "2026-11-01", 55.5, "1:00:00");
        addRegisterRow(db, "tab_exam4", "四", 4, "2026-11-07", 82.0, "1:00:00");
        runRegister({}, [&](TFrmCheck& w) {
            QVERIFY(w.trend()->isVisible());
            QList<double> ys;
            for (const QPointF& p : w.trend()->scores()->points())
                ys << p.y();
            QCOMPARE(ys, (QList<double>{55.5, 70, 82}));
            // The pass line lies at 60, the pass mark for 100 full marks.
            for (const QPointF& p : w.trend()->passLine()->points())
                QCOMPARE(p.y(), 60.0);
            saveScreenshot(&w, "register-trend");
        });
    }

    void deleteAsksThenRemovesTableAndRow() {
        TempBank bank;
        Database& db = bank.db();
        // Only tab_exam1 gets a table; tab_exam2 is a register row with no table.
        createPaperTable(db, "tab_exam1");
        addQuestion(db, "tab_exam1", {"0101010001", "B", 61, {}, {}});
        addRegisterRow(db, "tab_exam1", "有表", 1, "2026-11-01", 80.0, "1:00:00");
        addRegisterRow(db, "tab_exam2", "无表", 2, "2026-11-02", 70.0, "1:00:00");
        addRegisterRow(db, "tab_exam3", "留下", 3, "2026-11-03", 90.0, "1:00:00");
        // The answer callback reads confirm at each box, so changing it between clicks switches
        // Cancel to Ok.
        int confirm = QMessageBox::Cancel;
        const RegisterRun run = runRegister(
            {},
            [&](TFrmCheck& w) {
                // Cancelled: nothing changes.
                selectRow(w, 2);
                button(w, "btnDelete")->click();
                QCOMPARE(w.grid()->model()->rowCount(), 3);
                QVERIFY(db.tableExists("tab_exam1"));

                confirm = QMessageBox::Ok;
                button(w, "btnDelete")->click();
                QVERIFY(!db.tableExists("tab_exam1"));
                QCOMPARE(gridColumn(w, 0), (QStringList{"留下", "无表"}));
                // A paper whose table is already gone: its row goes all the same.
                selectRow(w, 1);
                button(w, "btnDelete")->click();
                QCOMPARE(gridColumn(w, 0), QStringList{"留下"});
                // The figures wait for the next showing.
                QCOMPARE(w.examCount()->intValue(), 3);
            },
            [&](const ModalMoment&) { return confirm; });
        // There is one confirmation per click, the cancelled one included.
        QCOMPARE(run.messages, QStringList(3, QStringLiteral("即将删除试卷，要继续么？")));
        QCOMPARE(db.scalar("SELECT group_concat(A1) FROM tab_cj").toString(), "tab_exam3");
        // Opening the register again recounts the figures from the one row left.
        runRegister({}, [&](TFrmCheck& w) { QCOMPARE(w.examCount()->intValue(), 1); });
    }

    void reviewHandsThePaperToTheExamWindow() {
        TempBank bank;
        Database& db = bank.db();
        TFrmProgress progress;
        // The global progress window points at this local one and is reset at the end, so later
        // tests never see a destroyed window.
        FrmProgress = &progress;
        createPaperTable(db, "tab_exam4");
        addQuestion(db, "tab_exam4", {"0101010001", "B", 61, {}, {}});
        createPaperTable(db, "tab_exam5");
        addQuestion(db, "tab_exam5", {"0101010001", "B", 61, {}, {}});
        addRegisterRow(db, "tab_exam4", "已评分", 1, "2026-11-01", 92.5, "1:02:03");
        addRegisterRow(db, "tab_exam5", "未评分", 2, "2026-11-02");
        QStringList reviewed;
        RegisterHooks hooks;
        hooks.reviewPaper = [&](QWidget* owner, const QString& table, const QString& name,
                                double score, const QString& timeUsed) {
            QVERIFY(owner->isHidden());
            QVERIFY(progress.isVisible());
            QCOMPARE(progress.Label1->text(), QStringLiteral("正在提取数据..."));
            // An ungraded paper reaches the hook with score 0 and an empty time.
            reviewed << QStringLiteral("%1|%2|%3|%4").arg(table, name).arg(score).arg(timeUsed);
        };
        int configMode = -1;
        // The expected value of 0, after 1 was set, shows the register sets ConfigMode to 0 before
        // calling settings.
        hooks.settings = [&](QWidget* owner) {
            QVERIFY(owner != nullptr);
            configMode = ConfigMode;
        };
        ConfigMode = 1;
        const RegisterRun run = runRegister(hooks, [&](TFrmCheck& w) {
            // When review returns, the register is shown again and the progress window hidden.
            button(w, "btnReview")->click();  // the newest paper is current
            QVERIFY(w.isVisible());
            QVERIFY(!progress.isVisible());
            QCOMPARE(w.grid()->currentIndex().row(), 0);
            selectRow(w, 1);
            // A double-click reviews the row as the review button does.
            emit w.grid()->doubleClicked(w.grid()->model()->index(1, 0));
            // The reviewed row stays current when the register comes back.
            QCOMPARE(w.grid()->currentIndex().row(), 1);
            button(w, "btnConfig")->click();
        });
        QCOMPARE(reviewed, (QStringList{"tab_exam5|未评分|0|", "tab_exam4|已评分|92.5|1:02:03"}));
        QCOMPARE(configMode, 0);
        QVERIFY(run.messages.isEmpty());
        FrmProgress = nullptr;
    }

    void reviewOfAMissingOrEmptyPaperReturnsToTheRegister() {
        TempBank bank;
        Database& db = bank.db();
        // tab_exam2 has a table with no rows, and tab_exam1 has no table at all; neither review
        // reaches the hook.
        createPaperTable(db, "tab_exam2");  // a table without questions
        addRegisterRow(db, "tab_exam1", "无表", 1, "2026-11-01", 80.0, "1:00:00");
        addRegisterRow(db, "tab_exam2", "空表", 2, "2026-11-02", 80.0, "1:00:00");
        int reviews = 0;
        RegisterHooks hooks;
        hooks.reviewPaper = [&](QWidget*, const QString&, const QString&, double, const QString&) {
            ++reviews;
        };
        const RegisterRun run = runRegister(hooks, [&](TFrmCheck& w) {
            button(w, "btnReview")->click();
            QVERIFY(w.isVisible());
            selectRow(w, 1);
            button(w, "btnReview")->click();
            QVERIFY(w.isVisible());
            // The row can then be deleted.
            button(w, "btnDelete")->click();
            QCOMPARE(gridColumn(w, 0), QStringList{"空表"});
        });
        QCOMPARE(reviews, 0);
        QCOMPARE(run.messages,
                 (QStringList{"无法打开试卷！", "无法打开试卷！", "即将删除试卷，要继续么？"}));
    }

    void emptyRegisterCommandsDoNothing() {
        TempBank bank;
        int reviews = 0;
        RegisterHooks hooks;
        hooks.reviewPaper = [&](QWidget*, const QString&, const QString&, double, const QString&) {
            ++reviews;
        };
        const RegisterRun run = runRegister(hooks, [&](TFrmCheck& w) {
            button(w, "btnReview")->click();
            button(w, "btnDelete")->click();
            QVERIFY(w.isVisible());
        });
        QCOMPARE(reviews, 0);
        QVERIFY(run.messages.isEmpty());
        // Closing leaves the register's datasets closed.
        QVERIFY(!bank.dm().Cn1Table_cj.isOpen());
        QVERIFY(!bank.dm().Cn1Query1.isOpen());
    }
};

// The static initializer registers the class with the window-test runner.
static const bool registered = registerWindowTest<RegisterTest>();

#include "tst_register.moc"
