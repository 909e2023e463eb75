// The exam window's face: its controls, their arrangement, both screen layouts, and the
// one routine that sets every control from the state.

#include "frm_exam.h"

#include "answer_pad.h"
#include "app_look.h"
#include "globals.h"
#include "number_pad.h"
#include "pause_cover.h"
#include "question_view.h"
#include "shared_routines.h"
#include "study_mark.h"
#include "title_strip.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Each label gets an object name, so style sheets and findChild can address it. The style sheet is
// set only when one is given.
QLabel* label(const char* name, QWidget* parent, const QString& style = {}) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    if (!style.isEmpty())
        l->setStyleSheet(style);
    return l;
}

}  // namespace

// Builds the left column from top to bottom: the heading, the number/type/remark/stats line, the
// question view taking all spare height, the navigation row and a two-row grid of eight commands.
// It then sets that column beside the side panel under a title strip. connectCommands,
// applyScreenMode and applyState dereference the pointers this sets, so this runs before them.
void TFrmExam::buildLayout() {
    lblHeading_ = label("lblHeading", this, QStringLiteral("color: #115e59; font-weight: 700;"));
    lblQuestionNo_ = label("lblQuestionNo", this, QStringLiteral("font-weight: 600;"));
    lblTypeLabel_ = label("lblTypeLabel", this, QStringLiteral("color: #334155;"));
    lblRemark_ = label("lblRemark", this, QStringLiteral("color: #dc2626;"));
    auto* topLine = new QHBoxLayout;
    topLine->addWidget(lblQuestionNo_);
    topLine->addSpacing(12);
    topLine->addWidget(lblTypeLabel_);
    topLine->addSpacing(16);
    topLine->addWidget(lblRemark_);
    topLine->addStretch();
    // The stretch before lblStats_ pushes the statistics to the right edge, while number, type and
    // remark stay packed at the left.
    lblStats_ = label("lblStats", this, QStringLiteral("color: #475569;"));
    topLine->addWidget(lblStats_);

    question_ = new QuestionView(this);
    // The pause cover's parent is the question view, not the window, so it is tied to the question
    // area alone.
    cover_ = new PauseCover(question_);

    btnPrev_ = makeKeylessCommand(QStringLiteral("上一题"), "btnPrev", this);
    btnNext_ = makeKeylessCommand(QStringLiteral("下一题"), "btnNext", this);
    pad_ = new AnswerPad(this);
    // A paper's answer column holds 100 characters.
    pad_->fillInEdit()->setMaxLength(100);
    auto* padRow = new QHBoxLayout;
    padRow->addWidget(btnPrev_);
    // With stretch 1 the answer pad takes the row's spare width, and the two navigation buttons
    // keep their own size.
    padRow->addWidget(pad_, 1);
    padRow->addWidget(btnNext_);

    btnHandIn_ = makeKeylessCommand(QStringLiteral("交卷"), "btnHandIn", this);
    btnHandIn_->setProperty("accent", true);
    btnAnswer_ = makeKeylessCommand(QStringLiteral("答案"), "btnAnswer", this);
    btnExport_ = makeKeylessCommand(QStringLiteral("生成文档"), "btnExport", this);
    btnNote_ = makeKeylessCommand(QStringLiteral("笔记"), "btnNote", this);
    btnExamPoints_ = makeKeylessCommand(QStringLiteral("考点"), "btnExamPoints", this);
    btnVoid_ = makeKeylessCommand(QStringLiteral("本题作废"), "btnVoid", this);
    btnJx_ = makeKeylessCommand(QStringLiteral("解析"), "btnJx", this);
    btnJx_->setToolTip(QStringLiteral("本题的解析（J）"));
    btnClose_ = makeKeylessCommand(QStringLiteral("关闭"), "btnClose", this);
    auto* commands = new QGridLayout;
    commands->setHorizontalSpacing(8);
    commands->setVerticalSpacing(6);
    // The rows follow this table. Each button goes into column c + 1, which leaves column 0 empty.
    QPushButton* const rows[2][4] = {{btnHandIn_, btnAnswer_, btnExport_, btnNote_},
                                     {btnExamPoints_, btnVoid_, btnJx_, btnClose_}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c)
            commands->addWidget(rows[r][c], r, c + 1);
    }
    // The empty column 0 takes all the spare width, which pushes the eight buttons to the right.
    commands->setColumnStretch(0, 1);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(lblHeading_);
    left->addLayout(topLine);
    left->addWidget(question_, 1);
    left->addLayout(padRow);
    left->addLayout(commands);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(10);
    // The left column stretches, while the side panel keeps its size hint.
    middle->addLayout(left, 1);
    middle->addWidget(buildSidePanel());

    QVBoxLayout* body = layOutWithTitleStrip(this, QStringLiteral("正在答卷"), {10, 6, 10, 10});
    body->addLayout(middle, 1);
}

// Builds the right-hand group box: the settings, desktop, pause and flag buttons in a 2x2 grid,
// then the time area, then the number pad. A final stretch keeps any spare height below the pad,
// and every child has the box as its parent.
QWidget* TFrmExam::buildSidePanel() {
    auto* side = new QGroupBox(QStringLiteral("提示板"), this);
    side->setObjectName(QStringLiteral("grpNoticeBoard"));
    btnConfig_ = makeKeylessCommand(QStringLiteral("设置"), "btnConfig", side);
    btnDesktop_ = makeKeylessCommand(QStringLiteral("桌面"), "btnDesktop", side);
    btnPause_ = makeKeylessCommand(QStringLiteral("暂停考试"), "btnPause", side);
    btnFlag_ = makeKeylessCommand(QStringLiteral("标记"), "btnFlag", side);
    btnFlag_->setToolTip(QStringLiteral("标记本题，稍后再看（M）"));
    auto* buttons = new QGridLayout;
    buttons->setSpacing(4);
    buttons->addWidget(btnConfig_, 0, 0);
    buttons->addWidget(btnDesktop_, 0, 1);
    buttons->addWidget(btnPause_, 1, 0);
    buttons->addWidget(btnFlag_, 1, 1);

    // The time area: the clock while answering, time used and score in review.
    timeArea_ = new QStackedWidget(side);
    timeArea_->setObjectName(QStringLiteral("timeArea"));
    // The answering page shows the clock and the StudyMark decoration, which applyScreenMode hides
    // in compact mode.
    auto* answering = new QWidget(timeArea_);
    decoration_ = new StudyMark(answering);
    auto* clockCaption = new QLabel(QStringLiteral("时钟"), answering);
    lblClock_ = label("lblClock", answering,
                      QStringLiteral("font-size: 18px; font-weight: 700; color: #0f766e;"));
    // This text is shown until onClockTick first updates the clock.
    lblClock_->setText(QStringLiteral("0:00:00"));
    auto* clockRow = new QHBoxLayout;
    clockRow->addWidget(decoration_);
    clockRow->addWidget(clockCaption);
    clockRow->addSpacing(6);
    clockRow->addWidget(lblClock_);
    clockRow->addStretch();
    auto* answeringLayout = new QVBoxLayout(answering);
    answeringLayout->setContentsMargins(0, 0, 0, 0);
    answeringLayout->setSpacing(2);
    answeringLayout->addLayout(clockRow);

    // The review page puts the time used on one row and the score on the row below.
    auto* review = new QWidget(timeArea_);
    auto* usedCaption = new QLabel(QStringLiteral("用时："), review);
    lblTimeUsed_ = label("lblTimeUsed", review,
                         QStringLiteral("font-size: 16px; font-weight: 700; color: #0f766e;"));
    lblScore_ = label("lblScore", review,
                      QStringLiteral("font-size: 18px; font-weight: 700; color: #b45309;"));
    auto* usedRow = new QHBoxLayout;
    usedRow->addWidget(usedCaption);
    usedRow->addWidget(lblTimeUsed_);
    usedRow->addStretch();
    auto* reviewLayout = new QVBoxLayout(review);
    reviewLayout->setContentsMargins(4, 0, 0, 0);
    reviewLayout->setSpacing(2);
    reviewLayout->addLayout(usedRow);
    reviewLayout->addWidget(lblScore_);
    // The order of insertion fixes the page indices, answering 0 and review 1, which applyState's
    // setCurrentIndex relies on.
    timeArea_->addWidget(answering);
    timeArea_->addWidget(review);

    numberPad_ = new NumberPad(QStringLiteral("题目指示板"), 100, 20, side);

    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(4);
    layout->addLayout(buttons);
    layout->addWidget(timeArea_);
    layout->addWidget(numberPad_);
    // The stretch keeps the buttons, time area and pad packed at the top of the box when the box
    // is taller than they are.
    layout->addStretch();
    return side;
}

// Each command is wired to its slot here. A second call would connect every signal again and run
// each slot twice per click, so this is called only once, after buildLayout.
void TFrmExam::connectCommands() {
    connect(numberPad_, &NumberPad::questionChosen, this, &TFrmExam::onQuestionChosen);
    connect(btnPrev_, &QPushButton::clicked, this, &TFrmExam::PreviousQuestion);
    connect(btnNext_, &QPushButton::clicked, this, &TFrmExam::NextQuestion);
    connect(btnHandIn_, &QPushButton::clicked, this, &TFrmExam::HandIn);
    // Close runs the same HandIn slot as the hand-in button.
    connect(btnClose_, &QPushButton::clicked, this, &TFrmExam::HandIn);
    connect(btnAnswer_, &QPushButton::clicked, this, &TFrmExam::ToggleAnswerPanel);
    connect(btnExport_, &QPushButton::clicked, this, &TFrmExam::ExportPaper);
    connect(btnNote_, &QPushButton::clicked, this, &TFrmExam::OpenNotes);
    connect(btnExamPoints_, &QPushButton::clicked, this, &TFrmExam::OpenExamPoints);
    connect(btnVoid_, &QPushButton::clicked, this, &TFrmExam::ToggleVoid);
    connect(btnJx_, &QPushButton::clicked, this, &TFrmExam::OpenExplanation);
    connect(btnConfig_, &QPushButton::clicked, this, &TFrmExam::OpenSettings);
    // ShowDesktop is a free function. Passing this as the context ties the connection's lifetime
    // to the window.
    connect(btnDesktop_, &QPushButton::clicked, this, &ShowDesktop);
    connect(btnPause_, &QPushButton::clicked, this, &TFrmExam::TogglePause);
    connect(btnFlag_, &QPushButton::clicked, this, &TFrmExam::ToggleFlag);
    // Each change of the pad's answer refreshes the answer statistics.
    connect(pad_, &AnswerPad::answerChanged, this, &TFrmExam::showAnswerStats);
    connect(&clock_, &ElapsedClock::ticked, this, &TFrmExam::onClockTick);
}

// Compact mode applies only when ScreenMode is exactly "800": a smaller fixed size at a fixed
// position. Any other value gives the larger fixed size, centred on the window's screen. The
// fonts, answer pad, decoration and number-pad metrics then follow the mode.
void TFrmExam::applyScreenMode() {
    const bool compact = ScreenMode == QLatin1String("800");
    if (compact) {
        setFixedSize(773, 478);
        move(24, 76);
    } else {
        setFixedSize(917, 585);
        // When screen() is null, the window keeps its current position.
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    lblHeading_->setFont(sansFont(compact ? 15 : 18, true));
    question_->setTextFont(serifFont(compact ? 14 : 16));
    pad_->setCompact(compact);
    decoration_->setVisible(!compact);
    // Style sheets do not pick up a changed dynamic property until the widget is unpolished and
    // polished again. So each group box, and the four side buttons below, is re-polished after
    // "compact" is set.
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        box->setProperty("compact", compact);
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
    for (QPushButton* b : {btnConfig_, btnDesktop_, btnPause_, btnFlag_}) {
        b->setProperty("compact", compact);
        b->style()->unpolish(b);
        b->style()->polish(b);
    }
    numberPad_->setMetrics(compact ? QSize(30, 15) : QSize(36, 17), compact ? 10 : 11, 1);
}

// Derives every control's state from one ExamControls value computed from state_ and current_.
// This is called after any change to either, and calling it again with the same state gives the
// same result.
void TFrmExam::applyState() {
    const ExamControls c = examControls(state_, current_);
    // Each button is paired with its flag, so one loop sets all their enabled states.
    const std::pair<QPushButton*, bool> enabled[] = {
        {btnHandIn_, c.handIn},  {btnAnswer_, c.answer},         {btnExport_, c.exportPaper},
        {btnNote_, c.notes},     {btnExamPoints_, c.examPoints}, {btnVoid_, c.voiding},
        {btnJx_, c.explanation}, {btnClose_, c.close},           {btnPrev_, c.previous},
        {btnNext_, c.next},      {btnPause_, c.pause},           {btnFlag_, c.flag}};
    for (const auto& [button, on] : enabled)
        button->setEnabled(on);
    pad_->setEnabled(c.answerPad);
    numberPad_->setEnabled(c.numberPad);
    btnPause_->setVisible(c.pauseShown);
    // The caption is set even while the button is hidden, so it is already correct when the button
    // shows again.
    btnPause_->setText(c.pauseCaption);
    btnFlag_->setVisible(c.flagShown);
    // Page 1 is the review page (time used and score) and page 0 is the clock page.
    timeArea_->setCurrentIndex(c.reviewTime ? 1 : 0);
    setWindowTitle(c.title);
    // The title goes both to the window and to the title strip, if the window has one.
    if (auto* strip = findChild<TitleStrip*>())
        strip->setCaption(c.title);
}
