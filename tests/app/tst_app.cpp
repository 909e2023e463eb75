/*
 * Qt Test suite for the application shell. It covers the command table and dispatch through the
 * start window, the menu's tiles and layout, screen modes, volume levels, plan verdicts and the
 * exit check. It also covers the message dialog's buttons and keys, paper and bank routines, modal
 * windows and deferred work, the elapsed clock, desktop opening and the single-instance guard.
 * Modal windows are mostly answered by ScopedModalScript, which records each one in
 * ModalScript::log(), and many tests run against a fresh TempBank. One TFrmDlg, created in
 * initTestCase and published through FrmDlg, serves every test that shows dialogs.
 */
#include "app_cursor.h"
#include "app_look.h"
#include "bank_check.h"
#include "bank_start.h"
#include "commands.h"
#include "data_module.h"
#include "desktop_open.h"
#include "elapsed_clock.h"
#include "exit_check.h"
#include "form_window.h"
#include "frm_dlg.h"
#include "frm_progress.h"
#include "frm_start.h"
#include "globals.h"
#include "lorvane_application.h"
#include "main_menu.h"
#include "message_box.h"
#include "midi_player.h"
#include "modal_deferral.h"
#include "modal_script.h"
#include "program_halt.h"
#include "releasable_group.h"
#include "screenshots.h"
#include "shared_routines.h"
#include "single_instance.h"
#include "start_checks.h"
#include "temp_bank.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocalServer>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A window that counts its closing steps and can hide itself while modal.
class ProbeWindow : public FormWindow {
  public:
    // The counters record how often FormClose and FormShow ran, so a test can check that the
    // closing steps ran once and the showing steps ran again after a hide.
    int closings = 0;
    int showings = 0;

  protected:
    void FormShow() override { ++showings; }
    void FormClose() override { ++closings; }
};

// Turns a recorded modal moment into "caption|text", the form the expected strings below are
// written in.
QString momentSummary(const ModalMoment& m) {
    return m.caption + QLatin1Char('|') + m.text;
}

}  // namespace

// The shell: command dispatch, the exit check, the message dialog, the shared routines,
// the modal helper and the single-instance guard.
class AppTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The dialog lives for the whole run. cleanupTestCase clears the FrmDlg global before
        // destroying it, so the global never points at a freed dialog.
        dialog_ = std::make_unique<TFrmDlg>();
        FrmDlg = dialog_.get();
    }

    void cleanupTestCase() {
        FrmDlg = nullptr;
        dialog_.reset();
    }

    void commandTable_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("hourglass");
        using K = CommandAction::Kind;
        using W = CommandWindow;
        // Each row is named after its command; the enums are stored as int so that the columns
        // compare as plain numbers.
        auto row = [](const char* c, K k, W w, bool h) {
            QTest::newRow(c) << QString::fromLatin1(c) << static_cast<int>(k) << static_cast<int>(w)
                             << h;
        };
        row("ksdg", K::Window, W::Catalogue, true);
        row("zsd", K::Window, W::Catalogue, true);
        row("lx", K::Window, W::ChapterBrowser, true);
        row("lx5", K::Window, W::ChapterBrowser, true);
        row("szjh", K::Window, W::StudyPlan, true);
        row("szks", K::Window, W::ExamSettings, true);
        row("rz", K::Window, W::StudyLog, true);
        row("tj", K::Window, W::ScoreChart, true);
        row("sj", K::Window, W::Upgrade, false);
        row("music", K::Window, W::Config, false);
        row("sztime", K::Window, W::Config, false);
        row("about", K::Window, W::About, false);
        row("cj", K::Window, W::ScoreRegister, true);
        row("fg", K::Page, W::None, false);
        row("help", K::Page, W::None, false);
        row("quit", K::Quit, W::None, false);
        row("mnks4", K::MockExam, W::None, false);
        // Commands must match exactly. Upper case, a trailing space and empty text all give
        // Nothing, and lx6 and mnks6 lie beyond the numbers that lx5 and mnks4 show are accepted.
        row("LX", K::Nothing, W::None, false);
        row("Quit", K::Nothing, W::None, false);
        row("lx6", K::Nothing, W::None, false);
        row("mnks6", K::Nothing, W::None, false);
        row("", K::Nothing, W::None, false);
        row("lx ", K::Nothing, W::None, false);
    }

    void commandTable() {
        QFETCH(QString, command);
        QFETCH(int, kind);
        QFETCH(int, window);
        QFETCH(bool, hourglass);
        const CommandAction a = commandFor(command);
        QCOMPARE(static_cast<int>(a.kind), kind);
        QCOMPARE(static_cast<int>(a.window), window);
        QCOMPARE(a.hourglass, hourglass);
    }

    void commandArguments() {
        // A bare "lx" means book 1 and a bare "mnks" exam type 1; a digit suffix gives the book or
        // type directly.
        QCOMPARE(commandFor("lx").practiceBook, 1);
        QCOMPARE(commandFor("lx3").practiceBook, 3);
        QCOMPARE(commandFor("music").configMode, 0);
        QCOMPARE(commandFor("sztime").configMode, 1);
        QCOMPARE(commandFor("mnks").examType, 1);
        QCOMPARE(commandFor("mnks5").examType, 5);
        QCOMPARE(commandFor("fg").page, QStringLiteral("htm/Quessel相关法规汇编.htm"));
        QCOMPARE(commandFor("lxfs").page, QStringLiteral("htm/发行站及专业书店联系方式.htm"));
        QCOMPARE(commandFor("lnst").page, QStringLiteral("htm/lnst.htm"));
        QCOMPARE(commandFor("help").page, QStringLiteral("qzhelp.htm"));
    }

    void dispatchThroughTheMainWindow() {
        TempBank bank;
        TFrmStart start;
        QStringList opened;
        bool hourglassWhileOpening = false;
        // Each opener records its command together with the global that dispatch set before
        // calling it, so the test sees PracticeBook and ConfigMode as dispatch left them. The flag
        // checks that the hourglass is showing while a window opens.
        start.setWindowOpener(CommandWindow::ChapterBrowser, [&](const QString& c) {
            hourglassWhileOpening = HourglassShown();
            opened << c + QStringLiteral("/book") + QString::number(PracticeBook);
        });
        start.setWindowOpener(CommandWindow::Config, [&](const QString& c) {
            opened << c + QStringLiteral("/mode") + QString::number(ConfigMode);
        });
        start.setWindowOpener(CommandWindow::About,
                              [&](const QString&) { throw std::runtime_error("broken window"); });
        int examStarted = 0;
        start.setExamStarter([&](int type) { examStarted = type; });
        // Any modal window during dispatch, such as the help page, is answered with 0 and logged
        // without being shown.
        ScopedModalScript script([](ModalMoment&) { return 0; });

        start.ShockwaveFlash1FSCommand("lx3", {});
        QCOMPARE(opened, QStringList{"lx3/book3"});
        QVERIFY(hourglassWhileOpening);
        QVERIFY(!HourglassShown());
        start.ShockwaveFlash1FSCommand("LX", {});
        start.ShockwaveFlash1FSCommand("nonsense", {});
        // "LX" and "nonsense" open nothing, so only "sztime" adds to the list, with ConfigMode 1.
        start.ShockwaveFlash1FSCommand("sztime", {});
        QCOMPARE(opened, (QStringList{"lx3/book3", "sztime/mode1"}));
        // A command whose window is not wired yet does nothing.
        start.ShockwaveFlash1FSCommand("rz", {});
        QCOMPARE(opened.size(), 2);
        // An error escaping a window reaches the caller with the cursor restored.
        SetHourglassCursor();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, start.ShockwaveFlash1FSCommand("about", {}));
        QVERIFY(!HourglassShown());

        start.ShockwaveFlash1FSCommand("mnks3", {});
        QCOMPARE(examStarted, 3);
        // Dispatch also leaves the type in the ExamType global; it is set back to 0 below so later
        // tests start from a known value.
        QCOMPARE(ExamType, 3);
        // The help opens in the program's own page window, not on the desktop.
        start.ShockwaveFlash1FSCommand("help", {});
        QCOMPARE(ModalScript::log().last().kind, ModalMoment::Kind::Window);
        QCOMPARE(ModalScript::log().last().text, QStringLiteral("FrmPage"));
        ExamType = 0;
    }

    void menuTilesDeliverCommands() {
        MainMenu menu;
        QStringList got;
        connect(&menu, &MainMenu::command, [&](const QString& c, const QString&) { got << c; });
        // Twenty tile commands and then the quit button make 21 deliveries, with "quit" the last.
        for (const char* c : {"lx", "ksdg", "mnks", "mnks2", "mnks3", "mnks4", "mnks5",
                              "cj", "rz",   "tj",   "szjh",  "szks",  "music", "sztime",
                              "sj", "fg",   "lxfs", "lnst",  "help",  "about"}) {
            MenuTile* tile = menu.tile(QString::fromLatin1(c));
            QVERIFY2(tile != nullptr, c);
            tile->click();
        }
        menu.findChild<QPushButton*>("menu_quit")->click();
        QCOMPARE(got.size(), 21);
        QCOMPARE(got.last(), QStringLiteral("quit"));
        // Keyboard: the arrows move between tiles, Enter delivers the focused one.
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.tile("lx")->setFocus();
        QTest::keyClick(menu.tile("lx"), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), menu.tile("ksdg"));
        QTest::keyClick(menu.tile("ksdg"), Qt::Key_Down);
        // Down from the second tile lands on one of the mock-exam tiles; only the command's prefix
        // is checked.
        QVERIFY(qobject_cast<MenuTile*>(QApplication::focusWidget())->command().startsWith("mnks"));
        got.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(got.size(), 1);
    }

    // Nothing on the menu is cut off in either layout: no tile shortened with "…", the
    // side bar's subtitle within the side bar.
    void menuTextFits_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("screen");
        QTest::newRow("800x600") << "800" << QSize(800, 600);
        QTest::newRow("1024x768") << "1024" << QSize(1024, 768);
    }

    void menuTextFits() {
        QFETCH(QString, mode);
        QFETCH(QSize, screen);
        MainMenu menu;
        menu.setScreenMode(mode);
        // A long two-line plan text checks that the side bar's plan label still fits in the narrow
        // layout.
        menu.setPlanProgress(QStringLiteral("今日计划学习 120 分钟\n已学 115 分钟"));
        menu.setFixedSize(screen);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        for (MenuTile* t : menu.tiles())
            QVERIFY2(!t->isTextCut(), qPrintable(t->command()));
        for (const char* name : {"MenuSubtitle", "MenuPlan"}) {
            auto* label = menu.findChild<QLabel*>(QLatin1String(name));
            // A label whose size hint is larger than its actual size would have its text cut, so
            // both the width and the height are compared.
            QVERIFY2(label->sizeHint().width() <= label->width(), name);
            QVERIFY2(label->sizeHint().height() <= label->height(), name);
        }
        saveScreenshot(&menu, QStringLiteral("menu-%1").arg(mode));
    }

    void screenMode_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("mode");
        // The rows show the rule: "1024" needs at least 1024 pixels of width and 768 of height,
        // and falling short in either gives "800".
        QTest::newRow("1280x1024") << QSize(1280, 1024) << "1024";
        QTest::newRow("1024x768") << QSize(1024, 768) << "1024";
        QTest::newRow("800x600") << QSize(800, 600) << "800";
        QTest::newRow("800 wide, any height") << QSize(800, 1200) << "800";
        QTest::newRow("600 high") << QSize(1600, 600) << "800";
        QTest::newRow("1280x720 is too low") << QSize(1280, 720) << "800";
        QTest::newRow("1000x900 is too narrow") << QSize(1000, 900) << "800";
        QTest::newRow("1920x1080") << QSize(1920, 1080) << "1024";
    }

    void screenMode() {
        QFETCH(QSize, screen);
        QFETCH(QString, mode);
        QCOMPARE(ScreenModeFor(screen), mode);
    }

    void volumeLevels() {
        // Levels are clamped to 1..16: 0 and -5 become 1, 40 becomes 16, and 12 stays 12.
        QCOMPARE(SetWaveVolume(0), 1);
        QCOMPARE(SetWaveVolume(-5), 1);
        QCOMPARE(SetWaveVolume(40), 16);
        QCOMPARE(SetWaveVolume(12), 12);
        // Level 1 is silent (gain 0), the gain keeps rising up to level 16, and any level above 16
        // gets the gain of 16.
        QCOMPARE(MidiPlayer::gainForLevel(1), 0.0);
        QVERIFY(MidiPlayer::gainForLevel(16) > MidiPlayer::gainForLevel(15));
        QCOMPARE(MidiPlayer::gainForLevel(40), MidiPlayer::gainForLevel(16));
        MidiPlayer player;
        player.setVolumeLevel(-3);
        QCOMPARE(player.volumeLevel(), 1);
        // Playing a missing file returns false instead of throwing.
        QVERIFY(!player.play(QStringLiteral("/nonexistent.mid")));
    }

    void planVerdicts_data() {
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("verdict");
        // Columns: plan mark, planned amount, planned time, answers done, minutes studied,
        // expected verdict. With mark 0 the answers are compared with the amount and the minutes
        // are ignored; with mark 1 the minutes are compared with the time and the answers are
        // ignored.
        QTest::newRow("questions short") << 0 << 20 << 60 << 0 << 90 << int(PlanVerdict::Less);
        QTest::newRow("questions equal") << 0 << 20 << 60 << 20 << 0 << int(PlanVerdict::Equal);
        QTest::newRow("questions over") << 0 << 20 << 60 << 21 << 0 << int(PlanVerdict::More);
        QTest::newRow("nothing planned, nothing done")
            << 0 << 0 << 60 << 0 << 0 << int(PlanVerdict::Equal);
        QTest::newRow("minutes short") << 1 << 20 << 30 << 99 << 29 << int(PlanVerdict::Less);
        QTest::newRow("minutes equal") << 1 << 20 << 30 << 0 << 30 << int(PlanVerdict::Equal);
        // Any mark other than 0 or 1 gives NoPlan.
        QTest::newRow("unknown mark") << 2 << 20 << 30 << 0 << 0 << int(PlanVerdict::NoPlan);
    }

    void planVerdicts() {
        QFETCH(int, mark);
        QFETCH(int, amount);
        QFETCH(int, time);
        QFETCH(int, answers);
        QFETCH(int, minutes);
        QFETCH(int, verdict);
        QCOMPARE(int(planVerdict(mark, amount, time, answers, minutes)), verdict);
    }

    void exitCheck_data() {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("dayRow");  // A2, D1 or empty for no row
        QTest::addColumn<int>("answer");      // the message box's button
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("closes");
        // plan is "mark,amount,time" written into tab_plan, dayRow is "answers,studied time"
        // inserted as today's log row, and shown is the single expected "caption|text", or empty
        // when nothing is shown.
        QTest::newRow("no answers, plan of 20, cancel")
            << "0,20,60"
            << "" << int(QMessageBox::Cancel) << "提示|还未完成今日学习计划，要退出吗？" << false;
        QTest::newRow("no answers, plan of 20, ok")
            << "0,20,60"
            << "" << int(QMessageBox::Ok) << "提示|还未完成今日学习计划，要退出吗？" << true;
        // 00:30:59 counts as 30 minutes and so meets a plan of 30, because the seconds are
        // dropped.
        QTest::newRow("30 minutes planned, 00:30:59 studied")
            << "1,20,30"
            << "5,00:30:59" << int(QMessageBox::Ok) << "提示|恭喜完成今日学习计划！" << true;
        QTest::newRow("plan of 0, no answers")
            << "0,0,60"
            << "" << int(QMessageBox::Ok) << "提示|恭喜完成今日学习计划！" << true;
        QTest::newRow("more than planned") << "0,3,60"
                                           << "4,00:01:00" << int(QMessageBox::Ok)
                                           << "提示|超额完成学习计划，要注意休息呦！" << true;
        // A mark outside 0 and 1 quits without any message, so the scripted answer 0 is never
        // used.
        QTest::newRow("unknown plan mark quits quietly") << "7,3,60"
                                                         << "" << 0 << "" << true;
        // A bank without a plan row: a plan of no questions, never an error.
        QTest::newRow("no plan row, no answers")
            << "none"
            << "" << int(QMessageBox::Ok) << "提示|恭喜完成今日学习计划！" << true;
        QTest::newRow("no plan row, answers today")
            << "none"
            << "4,00:01:00" << int(QMessageBox::Ok) << "提示|超额完成学习计划，要注意休息呦！"
            << true;
        // A malformed studied time produces an error message with the conversion's text, and the
        // program still quits.
        QTest::newRow("damaged day time: error, then quit")
            << "1,20,30"
            << "5,1::00" << int(QMessageBox::Ok) << "错误|'' is not a valid integer value" << true;
    }

    void exitCheck() {
        QFETCH(QString, plan);
        QFETCH(QString, dayRow);
        QFETCH(int, answer);
        QFETCH(QString, shown);
        QFETCH(bool, closes);
        TempBank bank;
        // setToday fixes the data module's day to the date the inserted log row carries, so that
        // row counts as today's.
        bank.dm().setToday(QDate(2026, 12, 11));
        if (plan == QLatin1String("none")) {
            bank.db().execute(QStringLiteral("DELETE FROM tab_plan"));
        } else {
            const QStringList p = plan.split(',');
            bank.db().execute(
                QStringLiteral("UPDATE tab_plan SET PlanMark=?, PlanAmount=?, PlanTime=?"),
                {p[0].toInt(), p[1].toInt(), p[2].toInt()});
        }
        if (!dayRow.isEmpty()) {
            const QStringList d = dayRow.split(',');
            bank.db().execute(
                QStringLiteral("INSERT INTO tab_rz (A1, A2, D1) VALUES ('2026-12-11', ?, ?)"),
                {d[0].toInt(), d[1]});
        }
        TFrmStart start;
        start.show();
        // Every modal window during the quit gets the row's answer, and the log then holds
        // everything the quit showed.
        ScopedModalScript script([answer](ModalMoment&) { return answer; });
        start.ShockwaveFlash1FSCommand("quit", {});
        QStringList messages;
        for (const ModalMoment& m : ModalScript::log())
            messages << momentSummary(m);
        QCOMPARE(messages, shown.isEmpty() ? QStringList{} : QStringList{shown});
        // The start window stays visible only after a cancel; whenever it closes, the bank's main
        // connection must be closed too.
        QCOMPARE(start.isVisible(), !closes);
        if (closes)
            QVERIFY(!bank.dm().ADOCn1.isOpen());
    }

    void answerTimesOfTheExamType() {
        TempBank bank;
        ExamType = 0;
        TFrmStart start;
        start.show();
        QCOMPARE(ExamType, 1);
        // Showing the start window with ExamType 0 switches to type 1 and loads that type's
        // question codes and answer times, in this order.
        QCOMPARE(AnswerTimeTypes, (QVector<int>{61, 62, 64, 65, 66, 71}));
        QCOMPARE(AnswerTimes, (QVector<int>{600, 300, 1200, 900, 900, 1800}));
        ExamType = 0;
    }

    void showDialogKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("buttonSet");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<int>("width");
        QTest::newRow("exam question")
            << 2 << "Exam" << QStringList{"确定", "取消", "作废"} << QList<int>{1, 3, 2} << 399;
        QTest::newRow("notice") << 1 << "NO" << QStringList{"确定"} << QList<int>{3} << 399;
        QTest::newRow("two buttons")
            << 0 << "No" << QStringList{"确定", "取消"} << QList<int>{1, 2} << 399;
        QTest::newRow("all three, ordinary")
            << 2 << "" << QStringList{"确定", "确定", "取消"} << QList<int>{1, 3, 2} << 399;
        QTest::newRow("narrow") << 3 << "" << QStringList{"确定"} << QList<int>{1} << 200;
    }

    void showDialogKinds() {
        QFETCH(int, kind);
        QFETCH(QString, buttonSet);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, results);
        QFETCH(int, width);
        FrmDlg->prepare("提示", "正文", 3, 0,
                        "");  // a narrow dialog before: every call restores the width
        // The page passed here (1) is the notebook page the dialog must show, checked below.
        FrmDlg->prepare("标题", "正文", kind, 1, buttonSet);
        QStringList got;
        QList<int> gotResults;
        for (const auto& [caption, result] : FrmDlg->visibleButtons()) {
            got << caption;
            gotResults << result;
        }
        QCOMPARE(got, captions);
        QCOMPARE(gotResults, results);
        QCOMPARE(FrmDlg->width(), width);
        QCOMPARE(FrmDlg->Label1->text(), QStringLiteral("标题"));
        saveScreenshot(FrmDlg, QStringLiteral("dialog-kind%1").arg(kind));
        QCOMPARE(FrmDlg->epNoteBook1->currentIndex(), 1);
        if (kind == 1) {
            // The single button sits in the middle.
            QVERIFY(qAbs(FrmDlg->fcShapeBtn3->geometry().center().x() - 399 / 2) <= 4);
        }
    }

    void showDialogReturnsThePressedButton() {
        // The real modal loop: a click ends it with that button's result.
        for (const auto& [button, expected] :
             {std::pair{FrmDlg->fcShapeBtn1, 1}, std::pair{FrmDlg->fcShapeBtn2, 2},
              std::pair{FrmDlg->fcShapeBtn3, 3}}) {
            // A zero-delay timer clicks the button once ShowDialog's modal loop is running, so the
            // return value must be that button's result.
            QTimer::singleShot(0, button, [b = button]() { b->click(); });
            QCOMPARE(ShowDialog("提示", "请选择", 2, 0, "Exam"), expected);
        }
        // Under a script the dialog is answered without showing.
        ScopedModalScript script([](ModalMoment& m) {
            // The script sees the visible captions and answers 2 only for the exam set, so any
            // other set would return -1 and fail the comparison.
            return m.buttons == QStringList{"确定", "取消", "作废"} ? 2 : -1;
        });
        QCOMPARE(ShowDialog("提示", "交卷吗？", 2, 0, "Exam"), 2);
    }

    // Keys in the real modal loop, sent to whatever holds the focus: a notice closes with
    // Enter, Space or Escape; a question ignores Enter and Space, and Escape is its cancel
    // button, never "作废".
    void showDialogKeys_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("buttonSet");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<bool>>("openAfter");
        QTest::addColumn<int>("result");
        // The keys are sent in order, and openAfter says whether the dialog is still visible after
        // each one.
        const QList<int> enterSpaceEscape{Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape};
        // A kind-1 notice with "NO" has one button with result 3, and Enter, keypad Enter, Space
        // and Escape each press it.
        QTest::newRow("notice, Enter")
            << 1 << "NO" << QList<int>{Qt::Key_Return} << QList<bool>{false} << 3;
        QTest::newRow("notice, keypad Enter")
            << 1 << "NO" << QList<int>{Qt::Key_Enter} << QList<bool>{false} << 3;
        QTest::newRow("notice, Space")
            << 1 << "NO" << QList<int>{Qt::Key_Space} << QList<bool>{false} << 3;
        QTest::newRow("notice, Escape")
            << 1 << "NO" << QList<int>{Qt::Key_Escape} << QList<bool>{false} << 3;
        QTest::newRow("narrow notice, Enter")
            << 3 << "" << QList<int>{Qt::Key_Return} << QList<bool>{false} << 1;
        // In the exam set Enter and Space leave the dialog open, and Escape gives 3, which is 取消's
        // result in that set.
        QTest::newRow("hand in: Escape is 取消")
            << 2 << "Exam" << enterSpaceEscape << QList<bool>{true, true, false} << 3;
        // In the two-button set, 取消's result is 2.
        QTest::newRow("two buttons: Escape is 取消")
            << 0 << "No" << enterSpaceEscape << QList<bool>{true, true, false} << 2;
        QTest::newRow("three ordinary buttons: Escape is 取消")
            << 2 << "" << enterSpaceEscape << QList<bool>{true, true, false} << 2;
    }

    void showDialogKeys() {
        QFETCH(int, kind);
        QFETCH(QString, buttonSet);
        QFETCH(QList<int>, keys);
        QFETCH(QList<bool>, openAfter);
        QFETCH(int, result);
        QList<bool> open;
        QTimer::singleShot(0, FrmDlg, [&]() {
            for (int key : keys) {
                QWidget* focus = QApplication::focusWidget();
                // Keys go to whatever holds the focus, falling back to the dialog itself, as a
                // user's key press would.
                QTest::keyClick(focus != nullptr ? focus : FrmDlg, Qt::Key(key));
                open << FrmDlg->isVisible();
            }
            if (FrmDlg->isVisible())
                FrmDlg->close();  // a key that should have closed it did not
        });
        QCOMPARE(ShowDialog("提示", "正文", kind, 0, buttonSet), result);
        QCOMPARE(open, openAfter);
    }

    void dropPaperTable() {
        TempBank bank;
        Database& db = bank.db();
        db.execute("CREATE TABLE tab_exam1 (A1 TEXT)");
        db.execute("CREATE TABLE tab_exam2 (A1 TEXT)");
        // Register rows: two papers with tables, one paper whose table does not exist, and one
        // naming a bank table.
        db.execute(
            "INSERT INTO tab_cj (A1, A3, A3_1) VALUES ('tab_exam1','a',1),('tab_exam2','b',2),"
            "('tab_exam9','c',3),('tab_answ','d',4)");
        // tables() lists the user tables whose names contain "tab_exam"; rows() lists the
        // register's names sorted and joined with commas.
        auto tables = [&]() { return db.userTables().filter("tab_exam"); };
        auto rows = [&]() {
            return db.scalar("SELECT group_concat(A1) FROM (SELECT A1 FROM tab_cj ORDER BY A1)")
                .toString();
        };

        DropPaperTable("tab_exam9");  // a register row without its table: nothing changes
        QCOMPARE(rows(), QStringLiteral("tab_answ,tab_exam1,tab_exam2,tab_exam9"));
        DropPaperTable("tab_answ");  // a damaged row naming a bank table: never dropped
        QVERIFY(db.tableExists("tab_answ"));
        QCOMPARE(rows(), QStringLiteral("tab_answ,tab_exam1,tab_exam2,tab_exam9"));
        // A name carrying a second statement must not remove tab_answ.
        DropPaperTable("tab_exam1; DROP TABLE tab_answ");
        QVERIFY(db.tableExists("tab_answ"));
        DropPaperTable("TAB_EXAM1");  // letter case does not matter
        QCOMPARE(tables(), QStringList{"tab_exam2"});
        QCOMPARE(rows(), QStringLiteral("tab_answ,tab_exam2,tab_exam9"));
        // With the register dataset open, dropping must also remove the row as that dataset sees
        // it, so locate no longer finds tab_exam2.
        bank.dm().Cn1Table_cj.open();
        DropPaperTable("tab_exam2");
        QVERIFY(tables().isEmpty());
        QVERIFY(!bank.dm().Cn1Table_cj.locate("A1", "tab_exam2"));
        QCOMPARE(rows(), QStringLiteral("tab_answ,tab_exam9"));
    }

    void paperTotalScore() {
        TempBank bank;
        // The test bank's type table adds up to 100, and the sum leaves the type dataset on its
        // last record.
        QCOMPARE(PaperTotalScore(), 100);
        QCOMPARE(bank.dm().Cn1Table_tx.recNo(), bank.dm().Cn1Table_tx.recordCount());
        bank.dm().Cn1Table_tx.setTableName("tab_tx2");
        // Pointing the dataset at tab_tx2, an empty table, gives a total of 0.
        QCOMPARE(PaperTotalScore(), 0);  // an empty type table
    }

    void answerPages_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("page");
        // Each question-type code maps to an answer page, and codes without a page give 99: 31
        // shares page 3 with 62, 70 to 74 all use page 4, and 0, 63 and 75 have none.
        for (auto [code, page] : {std::pair{61, 0},
                                  {65, 1},
                                  {66, 5},
                                  {62, 3},
                                  {31, 3},
                                  {64, 2},
                                  {70, 4},
                                  {71, 4},
                                  {72, 4},
                                  {73, 4},
                                  {74, 4},
                                  {0, 99},
                                  {63, 99},
                                  {75, 99}})
            QTest::newRow(qPrintable(QString::number(code))) << code << page;
    }

    void answerPages() {
        QFETCH(int, code);
        QFETCH(int, page);
        QCOMPARE(AnswerPageOfType(code), page);
    }

    void modalWindowEndsOnCloseNotOnHide() {
        ProbeWindow w;
        // A hide inside the modal loop must not end it. The window is then shown again, running
        // FormShow a second time, and closed by Escape.
        QTimer::singleShot(0, &w, [&]() {
            w.hide();
            QVERIFY(w.isHidden());
            // Still modal: hidden is not closed. Show again, then close by Escape.
            QTimer::singleShot(0, &w, [&]() {
                w.show();
                QTest::keyClick(&w, Qt::Key_Escape);
            });
        });
        // showModal returns only after the close, at which point FormClose has run once and
        // FormShow twice.
        showModal(w);
        QVERIFY(w.isClosed());
        QCOMPARE(w.closings, 1);
        QCOMPARE(w.showings, 2);  // the show steps ran again after hiding

        // Closing again (the window manager after a close command) runs nothing twice.
        ProbeWindow second;
        // Two closes in a row must run FormClose only once.
        QTimer::singleShot(0, &second, [&]() {
            second.close();
            second.close();
        });
        showModal(second);
        QCOMPARE(second.closings, 1);

        // A window whose only exit is a command ignores Escape.
        ProbeWindow commandOnly;
        // With Escape turned off, the key leaves the window open, and only the explicit close ends
        // the loop.
        commandOnly.setEscapeCloses(false);
        QTimer::singleShot(0, &commandOnly, [&]() {
            QTest::keyClick(&commandOnly, Qt::Key_Escape);
            QVERIFY(!commandOnly.isClosed());
            commandOnly.close();
        });
        showModal(commandOnly);
        QCOMPARE(commandOnly.closings, 1);
    }

    // A measured clock: the source's time while running, pauses left out, whole seconds;
    // a late tick catches up at once. Without a source each tick is one second.
    void measuredClock() {
        // The clock reads its time from this variable, which moves only when the test sets it.
        qint64 ms = 0;
        ElapsedClock clock;
        clock.setTimeSource([&ms]() { return ms; });
        clock.start();
        ms = 1999;
        // 1999 ms counts as 1 whole second, and after missed ticks 5200 ms jumps straight to 5.
        clock.tick();
        QCOMPARE(clock.seconds(), 1);
        ms = 5200;  // ticks were missed
        clock.tick();
        QCOMPARE(clock.text(), QStringLiteral("0:00:05"));
        clock.pause();
        // The 60 seconds that pass while paused are left out. After resuming, 800 ms more running
        // time brings the total to 6000 ms, which is 6.
        ms = 65200;
        clock.tick();
        QCOMPARE(clock.seconds(), 5);
        clock.resume();
        ms = 66000;
        clock.tick();
        QCOMPARE(clock.seconds(), 6);
        // start() resets the count to 0.
        clock.start();
        QCOMPARE(clock.seconds(), 0);

        // Without a time source each tick adds exactly one second.
        ElapsedClock counting;
        counting.start();
        counting.tick();
        counting.tick();
        QCOMPARE(counting.text(), QStringLiteral("0:00:02"));
    }

    // Work that must not happen over another window waits until that window has closed,
    // then runs once, in the order it came; with nothing over the owner it runs at once.
    void deferredWorkWaitsForTheWindowOnTop() {
        ProbeWindow owner;
        ProbeWindow cover;
        // The deferral is parented to owner and is freed with it.
        auto* deferral = new ModalDeferral(&owner);
        QStringList done;
        QStringList whileCovered;
        QStringList afterCoverClosed;
        bool coveredSeen = false;
        ScopedModalScript script([&](ModalMoment& m) {
            if (m.window == &owner) {
                // Nothing covers owner at this point, so the job runs at once.
                deferral->runWhenFree([&]() { done << "at once"; });
                // cover is shown modally over owner, and its script queues two jobs that must wait
                // while cover is on top.
                showModal(cover);
                // The snapshot is taken before any event processing, so it shows that closing
                // cover did not run the queued jobs by itself.
                afterCoverClosed = done;
                // The owner's loop then runs the pending jobs once, in order, and the later
                // runPending finds nothing left.
                QCoreApplication::processEvents();  // the owner's loop runs again
                deferral->runPending();             // nothing is run twice
            } else if (m.window == &cover) {
                coveredSeen = deferral->ownerCovered();
                deferral->runWhenFree([&]() { done << "first"; });
                deferral->runWhenFree([&]() { done << "second"; });
                deferral->runPending();
                whileCovered = done;
            }
            return 0;
        });
        showModal(owner);
        QVERIFY(coveredSeen);
        QCOMPARE(whileCovered, QStringList{"at once"});
        QCOMPARE(afterCoverClosed, QStringList{"at once"});
        QCOMPARE(done, (QStringList{"at once", "first", "second"}));
        QVERIFY(!deferral->hasPending());
    }

    void damageFoundWhileAWindowIsOpenWaitsForIt() {
        // The page check's verdict comes while a modal window (the message dialog, say) is
        // open: the notice waits until that window has closed, then comes once.
        ProbeWindow menu;
        ProbeWindow cover;
        BankCheck check;
        QStringList reports;
        int reportsWhileCovered = -1;
        bool verdictCame = false;
        // A missing bank path makes the background check report damage, and the callback records
        // the path it reports.
        CheckBankAfterStart(check, QStringLiteral("/nonexistent/bank.mdb"), &menu,
                            [&reports](const QString& path) { reports << path; });
        ScopedModalScript script([&](ModalMoment& m) {
            if (m.window == &cover) {
                QSignalSpy verdict(&check, &BankCheck::finished);
                // The cover's script waits up to 20 seconds for the check to finish; processing
                // events while cover is open must still deliver no report.
                verdictCame = verdict.wait(20000);
                QCoreApplication::processEvents();
                reportsWhileCovered = static_cast<int>(reports.size());
            }
            return 0;
        });
        showModal(cover);
        QVERIFY(verdictCame);
        QCOMPARE(reportsWhileCovered, 0);
        // Once cover's loop has ended, one pass of events delivers the report exactly once.
        QCoreApplication::processEvents();
        QCOMPARE(reports, QStringList{QStringLiteral("/nonexistent/bank.mdb")});
    }

    void scriptAnswersModalWindows() {
        ProbeWindow w;
        w.setObjectName("Probe");
        QStringList seen;
        ScopedModalScript script([&](ModalMoment& m) {
            seen << m.text;
            return 0;
        });
        showModal(w);  // the script leaves it open: it is closed for the test, once
        QCOMPARE(seen, QStringList{"Probe"});
        QCOMPARE(w.closings, 1);
    }

    void errorsEscapingHandlersAreShown() {
        QObject thrower;
        ScopedModalScript script([](ModalMoment&) { return int(QMessageBox::Ok); });
        // An exception thrown from a timer slot is caught by the application and shown as an error
        // box with the exception's text, which the script answers with OK.
        QTimer::singleShot(0, &thrower, []() { throw std::runtime_error("磁盘已满"); });
        // The short wait lets the zero-delay timer fire and the error box be logged.
        QTest::qWait(20);
        QCOMPARE(ModalScript::log().size(), 1);
        QCOMPARE(momentSummary(ModalScript::log().first()), QStringLiteral("错误|磁盘已满"));
    }

    void releasableButtons() {
        QWidget host;
        QPushButton a("A", &host), b("B", &host);
        ReleasableGroup group;
        group.addButton(&a);
        group.addButton(&b);
        QSignalSpy changes(&group, &ReleasableGroup::pressedChanged);
        // The group behaves like exclusive buttons, except that clicking the pressed button
        // releases it.
        a.click();
        QCOMPARE(group.pressed(), &a);
        b.click();
        QVERIFY(!a.isChecked() && b.isChecked());
        b.click();  // clicked again: released, none pressed
        QCOMPARE(group.pressed(), nullptr);
        QVERIFY(!b.isChecked());
        // Three changes: a pressed, the move to b, and b released.
        QCOMPARE(changes.count(), 3);
        // Release-and-press of the same button signals every time.
        group.press(&a);
        group.press(&a);
        QCOMPARE(changes.count(), 5);
        // With releasing turned off, a click on a keeps it pressed and keeps it as the group's
        // pressed button.
        group.setReleasable(false);
        a.click();
        QVERIFY(a.isChecked());
        QCOMPARE(group.pressed(), &a);
    }

    void colourNumbersAreBgr() {
        // The low byte is red and the third byte is blue: 255 is red, 0xFF0000 is blue, and
        // 8421504 (0x808080) is mid grey.
        QCOMPARE(colorFromBgr(255), QColor(255, 0, 0));
        QCOMPARE(colorFromBgr(8421504), QColor(128, 128, 128));
        QCOMPARE(colorFromBgr(0xFF0000), QColor(0, 0, 255));
    }

    void progressWindow() {
        TFrmProgress progress;
        QCOMPARE(progress.Label1->text(), QStringLiteral("请等待..."));
        progress.showMessage(QStringLiteral("正在整理数据..."));
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.Label1->text(), QStringLiteral("正在整理数据..."));
        // The progress window has a fixed size of 358 x 63.
        QCOMPARE(progress.size(), QSize(358, 63));
        saveScreenshot(&progress, QStringLiteral("progress"));
    }

    void bankProblemNotices() {
        // At start-up the run's message dialog does not exist yet; the notice needs none.
        FrmDlg = nullptr;
        const QString path = QStringLiteral("/opt/lorvane/data/WUPTAVNOR88417.mdb");
        QList<ModalMoment> shown;
        {
            ScopedModalScript script([&shown](ModalMoment& m) {
                shown << m;
                // Every notice is answered with 3.
                return 3;
            });
            ReportBankProblem(TDM1::BankProblem::ReadOnly, path);
            ReportBankProblem(TDM1::BankProblem::Unreadable, path);
            // A damaged bank shows its notice and then stops the program by throwing
            // ProgramHalted.
            QVERIFY_THROWS_EXCEPTION(ProgramHalted, HaltOnDamagedBank(path));
            ReportBankProblem(TDM1::BankProblem::ForeignWal, path + QStringLiteral("-wal"));
        }
        QVERIFY(FrmDlg == nullptr);
        FrmDlg = dialog_.get();
        QCOMPARE(shown.size(), 4);
        // Read-only and damaged banks use the program's own dialog with the error icon 2 and a
        // single 确定 button, while an unreadable bank uses a message box.
        QCOMPARE(shown[0].kind, ModalMoment::Kind::Dialog);
        QCOMPARE(momentSummary(shown[0]),
                 QStringLiteral("错误|题库文件为只读，无法保存学习记录。请检查文件权限：") + path);
        QCOMPARE(shown[0].icon, 2);
        QCOMPARE(shown[0].buttons, QStringList{QStringLiteral("确定")});
        QCOMPARE(shown[1].kind, ModalMoment::Kind::MessageBox);
        QCOMPARE(momentSummary(shown[1]), QStringLiteral("错误|无法连接数据库！"));
        QCOMPARE(shown[2].kind, ModalMoment::Kind::Dialog);
        QCOMPARE(momentSummary(shown[2]), QStringLiteral("错误|题库文件已损坏\n") + path);
        QCOMPARE(shown[2].icon, 2);
        // A foreign -wal: the notice names it and says the bank itself is intact.
        QCOMPARE(shown[3].kind, ModalMoment::Kind::Dialog);
        const QString foreign = momentSummary(shown[3]);
        QVERIFY(foreign.endsWith(QLatin1Char('\n') + path + QStringLiteral("-wal")));
        QVERIFY(foreign.contains(QStringLiteral("题库文件本身完好")));
    }

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    void desktopOpenNeedsAnApplication() {
        // A desktop of its own: empty XDG folders, no desktop environment, no BROWSER.
        QTemporaryDir home;
        const QString config = home.filePath(QStringLiteral("config"));
        const QString data = home.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(config) && QDir().mkpath(data + QStringLiteral("/applications")));
        // The system's MIME types, without its applications.
        for (const QString& dir :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                       QStandardPaths::LocateDirectory)) {
            // Only the first "mime" directory found is linked, which gives file types without any
            // of the system's applications.
            QFile::link(dir, data + QStringLiteral("/mime"));
            break;
        }
        const QList<QByteArray> names = {"XDG_CONFIG_HOME",         "XDG_CONFIG_DIRS",
                                         "XDG_DATA_HOME",           "XDG_DATA_DIRS",
                                         "XDG_CURRENT_DESKTOP",     "DESKTOP_SESSION",
                                         "KDE_FULL_SESSION",        "GNOME_DESKTOP_SESSION_ID",
                                         "MATE_DESKTOP_SESSION_ID", "BROWSER"};
        QMap<QByteArray, QByteArray> saved;
        // Each variable is saved if it is set and then unset. Restore puts the saved values back
        // and unsets the others when the scope ends, including when a failed check returns early.
        for (const QByteArray& name : names) {
            if (qEnvironmentVariableIsSet(name.constData()))
                saved.insert(name, qgetenv(name.constData()));
            qunsetenv(name.constData());
        }
        struct Restore {
            const QList<QByteArray>& names;
            const QMap<QByteArray, QByteArray>& saved;
            ~Restore() {
                for (const QByteArray& name : names) {
                    if (saved.contains(name))
                        qputenv(name.constData(), saved.value(name));
                    else
                        qunsetenv(name.constData());
                }
            }
        } restore{names, saved};
        // Both the user and the system XDG paths point at the empty folders.
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", config.toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        qputenv("XDG_DATA_DIRS", data.toLocal8Bit());

        const QString document = home.filePath(QStringLiteral("paper.txt"));
        QFile text(document);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("paper");
        text.close();
        const QUrl web(QStringLiteral("https://example.org/"));
        const QUrl file = QUrl::fromLocalFile(document);
        const QUrl mail(QStringLiteral("mailto:office@example.org"));

        // Nothing can open anything: xdg-open would start and fail, the caller must know.
        for (const QUrl& url : {web, file, mail})
            QVERIFY2(desktopHandlerFor(url).isEmpty(), qPrintable(url.toString()));
        // (The offscreen platform refuses too, so the xcb path is checked directly.)
        QVERIFY(!openWithDesktop(web));
        QVERIFY(!openWithDesktop(file));
        QVERIFY(!OpenDesktopUrl(web));
        QVERIFY(!OpenShellDocument(document));

        // A browser named by BROWSER takes web and mail links, not files.
        qputenv("BROWSER", "lorvane-test-browser");
        QCOMPARE(desktopHandlerFor(web), QStringLiteral("lorvane-test-browser"));
        QCOMPARE(desktopHandlerFor(mail), QStringLiteral("lorvane-test-browser"));
        QVERIFY(desktopHandlerFor(file).isEmpty());
        qunsetenv("BROWSER");

        // An application registered for the scheme and for the file's type.
        QFile entry(data + QStringLiteral("/applications/lorvane-test.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // The entry claims https and text/plain, and mimeapps.list makes it the default for both,
        // so mailto still has no handler.
        entry.write(
            "[Desktop Entry]\nType=Application\nName=Test\nExec=true %u\n"
            "MimeType=x-scheme-handler/https;text/plain;\n");
        entry.close();
        QFile apps(config + QStringLiteral("/mimeapps.list"));
        QVERIFY(apps.open(QIODevice::WriteOnly));
        apps.write(
            "[Default Applications]\nx-scheme-handler/https=lorvane-test.desktop\n"
            "text/plain=lorvane-test.desktop\n");
        apps.close();
        QCOMPARE(desktopHandlerFor(web), QStringLiteral("lorvane-test.desktop"));
        QCOMPARE(desktopHandlerFor(file), QStringLiteral("lorvane-test.desktop"));
        QVERIFY(desktopHandlerFor(mail).isEmpty());
        // With a handler registered for text/plain, opening the file now succeeds.
        QVERIFY(openWithDesktop(file));
    }
#endif

    void singleInstance() {
        // The process id in the name keeps separate runs from sharing a socket.
        const QString name =
            QStringLiteral("lorvane-test-%1").arg(QCoreApplication::applicationPid());
        SingleInstance first(name);
        // The first guard finds no previous instance and starts serving; the second finds it,
        // forwards an activation, does not serve, and the first receives exactly one request.
        QVERIFY(!first.ActivatePrevInstance());
        QVERIFY(first.isServing());
        QSignalSpy forward(&first, &SingleInstance::activationRequested);
        SingleInstance second(name);
        QVERIFY(second.ActivatePrevInstance());
        QVERIFY(!second.isServing());
        QTRY_COMPARE(forward.count(), 1);
    }

    void singleInstanceAfterACrash() {
        // A crashed run leaves its socket file; nobody answers on it.
        const QString name =
            QStringLiteral("lorvane-crash-%1").arg(QCoreApplication::applicationPid());
        {
            QLocalServer stale;
            QVERIFY(stale.listen(name));
            const QString path = stale.fullServerName();
            // Closing the server and then creating a plain file at the socket's path leaves a file
            // that no server answers on, as after a crash.
            stale.close();
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        SingleInstance next(name);
        // The next guard must not take that file for a live instance, and must serve itself.
        QVERIFY(!next.ActivatePrevInstance());
        QVERIFY(next.isServing());
    }

  private:
    std::unique_ptr<TFrmDlg> dialog_;
};

int main(int argc, char** argv) {
    // The application and its look are set up before any test runs, because the tests build real
    // windows.
    LorvaneApplication app(argc, argv);
    applyLook(app);
    AppTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app.moc"
