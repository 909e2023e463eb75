/*
 * Runs the main menu window. The constructor refuses to start at a non-normal DPI, picks the
 * screen mode from the primary screen and embeds the MainMenu, whose command signal drives
 * ShockwaveFlash1FSCommand. Commands open registered windows or pages, start a mock exam or run
 * the exit check. After windows and mock exams, the countdown and plan read-outs are refreshed
 * from tab_plan and tab_rz. The exit check compares today's log with the plan before closing, and
 * the close stops the music and closes the data connection.
 */
#include "frm_start.h"

#include "answer_times.h"
#include "app_cursor.h"
#include "data_module.h"
#include "exit_check.h"
#include "frm_page.h"
#include "globals.h"
#include "main_menu.h"
#include "message_box.h"
#include "midi_player.h"
#include "start_checks.h"
#include "time_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

TFrmStart::TFrmStart(QWidget* parent)
    : QWidget(parent), MidiMediaPlayer(std::make_unique<MidiPlayer>()) {
    setObjectName(QStringLiteral("FrmStart"));
    setWindowTitle(QStringLiteral("Lorvane"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#FrmStart { background: #ffffff; }"));

    if (!IsNormalDpi()) {
        SystemMessageBox(QStringLiteral("提示"),
                         QStringLiteral("推荐您在小字体下使用本软件，请在设置后重新运行！"),
                         QMessageBox::Warning);
        // The constructor returns before the menu and layout are built, with terminated_ marking
        // that the program should not go on.
        terminated_ = true;
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 1024 by 768 is assumed.
    const QSize size = screen != nullptr ? screen->size() : QSize(1024, 768);
    ScreenMode = ScreenModeFor(size);
    // Mode "800" gives an 800 by 600 window; any other mode gives 1024 by 768.
    resize(ScreenMode == QLatin1String("800") ? QSize(800, 600) : QSize(1024, 768));

    menu_ = new MainMenu(this);
    menu_->setScreenMode(ScreenMode);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(menu_);
    connect(menu_, &MainMenu::command, this, &TFrmStart::ShockwaveFlash1FSCommand);
}

void TFrmStart::setWindowOpener(CommandWindow window, WindowOpener opener) {
    openers_[window] = std::move(opener);
}

void TFrmStart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // shown_ makes FormShow run on the first show only, not on any later show.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFrmStart::FormShow() {
    if (const QScreen* s = screen())
        setGeometry(s->geometry());
    MusicOn = true;
    SetWaveVolume(VolumeLevel);
    // An ExamType of 0 becomes 1 before the answer times are loaded for it.
    if (ExamType == 0)
        ExamType = 1;
    loadAnswerTimes();
    refreshMenuInfo();
}

void TFrmStart::loadAnswerTimes() {
    LoadAnswerTimes(DM1->ADOCn1, ExamType);
}

void TFrmStart::PlayMusic(const QString& FileName, bool Play) {
    playBackgroundMusic(*MidiMediaPlayer, FileName, Play);
}

void TFrmStart::refreshMenuInfo() {
    // With no open connection the read-outs are left as they are.
    if (DM1 == nullptr || !DM1->ADOCn1.isOpen())
        return;
    try {
        Dataset& q = DM1->Cn1Query1;
        q.open(QStringLiteral("SELECT PlanMark, PlanAmount, PlanTime, ExamDate FROM tab_plan"));
        const int mark = static_cast<int>(q.field(QStringLiteral("PlanMark")).asInteger());
        const qint64 amount = q.field(QStringLiteral("PlanAmount")).asInteger();
        const qint64 minutes = q.field(QStringLiteral("PlanTime")).asInteger();
        const QDate date = QDate::fromString(
            q.field(QStringLiteral("ExamDate")).asString().left(10), QStringLiteral("yyyy-MM-dd"));
        // Today's log row is found by A1 equal to today's date text. With no row, the answers and
        // the time read as 0 and empty.
        q.open(QStringLiteral("SELECT A2, D1 FROM tab_rz WHERE A1=?"), {DM1->today()});
        const qint64 answers = q.isEmpty() ? 0 : q.field(QStringLiteral("A2")).asInteger();
        const QString time = q.isEmpty() ? QString() : q.field(QStringLiteral("D1")).asString();
        q.close();
        const QDate today = QDate::fromString(DM1->today(), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid()) {
            // days is 0 on the exam day itself, which still counts down. A negative count shows
            // that the date has passed.
            const qint64 days = today.daysTo(date);
            const QString day = date.toString(QStringLiteral("yyyy年M月d日"));
            menu_->setCountdown(
                days >= 0 ? QStringLiteral("距考试还有<br><span style='font-size:30px; "
                                           "font-weight:700;'>%1</span> 天"
                                           "<br><span style='font-size:12px;'>%2</span>")
                                .arg(days)
                                .arg(day)
                          : QStringLiteral("考试日期 %1 已过<br>可在学习计划中重新设置").arg(day));
        } else {
            menu_->setCountdown(QString());
        }
        // Minutes are whole seconds divided by 60, so a part minute is dropped. Any mark other
        // than 1, including 0, shows the answer count.
        if (mark == 1) {
            menu_->setPlanProgress(QStringLiteral("今日计划学习 %1 分钟\n已学 %2 分钟")
                                       .arg(minutes)
                                       .arg(TimeTextToSeconds(time) / 60));
        } else {
            menu_->setPlanProgress(
                QStringLiteral("今日计划做题 %1 道\n已做 %2 道").arg(amount).arg(answers));
        }
    } catch (const std::exception&) {
        // The menu's small read-outs never stand in the way of the menu itself.
        menu_->setCountdown(QString());
        menu_->setPlanProgress(QString());
    }
}

void TFrmStart::ShockwaveFlash1FSCommand(const QString& command, const QString& arguments) {
    Q_UNUSED(arguments);
    const CommandAction action = commandFor(command);
    switch (action.kind) {
        case CommandAction::Kind::Nothing:
            return;
        case CommandAction::Kind::Window: {
            // practiceBook and configMode replace the globals only when the command sets them
            // (above 0, and 0 or above), so the earlier values stay otherwise.
            if (action.practiceBook > 0)
                PracticeBook = action.practiceBook;
            if (action.configMode >= 0)
                ConfigMode = action.configMode;
            const auto opener = openers_.find(action.window);
            // A window with no registered opener does nothing, and the read-outs are not
            // refreshed.
            if (opener == openers_.end())
                return;
            // The hourglass until the window shows; the normal cursor afterwards, also when
            // an error escapes from the window (it is then shown by the application).
            struct NormalCursorAfterwards {
                // The destructor runs both on a normal exit and when the opener throws.
                ~NormalCursorAfterwards() { SetNormalCursor(); }
            } normalCursor;
            if (action.hourglass)
                SetHourglassCursor();
            opener->second(command);
            break;
        }
        case CommandAction::Kind::Page:
            // Page and Quit return before the refresh at the end.
            ShowPage(AppPath + action.page);
            return;
        case CommandAction::Kind::Quit:
            exitCheck();
            return;
        case CommandAction::Kind::MockExam:
            mnks(action.examType);
            break;
    }
    refreshMenuInfo();
}

void TFrmStart::mnks(int examType) {
    if (examStarter_)
        examStarter_(examType);
    // The starter runs first and gets the type as its argument; the global is set afterwards.
    ExamType = examType;
}

void TFrmStart::exitCheck() {
    StudyPlanFigures plan;
    int answers = 0;
    int minutes = 0;
    try {
        plan = readStudyPlan(DM1->Cn1Table_plan);
        Dataset& rz = DM1->Cn1Table_rz;
        // An open log is requeried so that today's row is read afresh.
        if (rz.isOpen())
            rz.requery();
        else
            rz.open();
        // With no row for today, answers and minutes stay 0. A mark-0 plan with a positive amount
        // then gives Less.
        if (rz.locate(QStringLiteral("A1"), DM1->today())) {
            answers = static_cast<int>(rz.field(QStringLiteral("A2")).asInteger());
            minutes =
                static_cast<int>(TimeTextToSeconds(rz.field(QStringLiteral("D1")).asString()) / 60);
        }
    } catch (const std::exception& e) {
        // A damaged plan or log must never keep the user from leaving.
        SystemMessageBox(QStringLiteral("错误"), QString::fromUtf8(e.what()),
                         QMessageBox::Critical);
        // After showing the error the window closes without any plan check.
        close();
        return;
    }
    switch (planVerdict(plan.planMark, plan.planAmount, plan.planTime, answers, minutes)) {
        case PlanVerdict::Less:
            // On Cancel the menu stays open.
            if (SystemMessageBox(QStringLiteral("提示"),
                                 QStringLiteral("还未完成今日学习计划，要退出吗？"),
                                 QMessageBox::Question,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
                close();
            return;
        case PlanVerdict::Equal:
            SystemMessageBox(QStringLiteral("提示"), QStringLiteral("恭喜完成今日学习计划！"),
                             QMessageBox::Information);
            close();
            return;
        case PlanVerdict::More:
            SystemMessageBox(QStringLiteral("提示"),
                             QStringLiteral("超额完成学习计划，要注意休息呦！"),
                             QMessageBox::Information);
            close();
            return;
        case PlanVerdict::NoPlan:
            close();
            return;
    }
}

void TFrmStart::closeEvent(QCloseEvent* event) {
    // The close is always accepted: the music stops, then the plan and log datasets close before
    // the connection.
    MidiMediaPlayer->stop();
    if (DM1 != nullptr) {
        // Errors while closing are of no consequence any more.
        DM1->Cn1Table_plan.close();
        DM1->Cn1Table_rz.close();
        DM1->closeConnection();
    }
    event->accept();
}

void TFrmStart::keyPressEvent(QKeyEvent* event) {
    // The menu is left only by its "quit" command.
    if (event->key() == Qt::Key_Escape) {
        // Escape is consumed here, so it never reaches the base class.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

int SetWaveVolume(int Level) {
    // The clamped level is returned even before the start window exists. The player gets it only
    // once the window is there.
    const int level = ClampVolumeLevel(Level);
    if (FrmStart != nullptr)
        FrmStart->MidiMediaPlayer->setVolumeLevel(level);
    return level;
}
