// The practice window's face: its controls, their arrangement and both screen layouts.

#include "frm_lxxt.h"

#include "answer_pad.h"
#include "app_look.h"
#include "globals.h"
#include "modal_deferral.h"
#include "number_pad.h"
#include "question_view.h"
#include "shared_routines.h"
#include "study_mark.h"
#include "title_strip.h"
#include "type_pad.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

// Builds every control and layout: a middle row of gauge, centre column and right column, then the
// row of previous, pad and next, then the command row, all under the title strip. It must run
// before connectCommands and applyScreenMode, since both use the pointers it fills.
void TFrmLxxt::buildLayout() {
    // Top line: question number and occurrence, the red and the bold notice.
    lblQuestionNo_ = new QLabel(this);
    lblQuestionNo_->setObjectName(QStringLiteral("lblQuestionNo"));
    lblRedNotice_ = new QLabel(this);
    lblRedNotice_->setObjectName(QStringLiteral("lblRedNotice"));
    lblRedNotice_->setStyleSheet(QStringLiteral("color: #dc2626;"));
    lblBoldNotice_ = new QLabel(this);
    lblBoldNotice_->setObjectName(QStringLiteral("lblBoldNotice"));
    lblBoldNotice_->setStyleSheet(QStringLiteral("font-weight: 700; color: #b45309;"));
    // Shown only for faces whose set has the ecount column that the notice is read from.
    lblBoldNotice_->setVisible(face_.editedNotice);
    auto* topLine = new QHBoxLayout;
    topLine->addWidget(lblQuestionNo_);
    topLine->addSpacing(16);
    topLine->addWidget(lblRedNotice_);
    topLine->addSpacing(16);
    topLine->addWidget(lblBoldNotice_);
    topLine->addStretch();

    auto* board = new QGroupBox(QStringLiteral("提示板"), this);
    board->setObjectName(QStringLiteral("grpNoticeBoard"));
    lblNoticeBoard_ = new QLabel(board);
    // The board keeps the object name epLabel2, the name the header gives it for setNoticeBoard.
    lblNoticeBoard_->setObjectName(QStringLiteral("epLabel2"));
    lblNoticeBoard_->setStyleSheet(QStringLiteral("color: #115e59; font-weight: 600;"));
    auto* boardLayout = new QHBoxLayout(board);
    boardLayout->setContentsMargins(10, 2, 10, 4);
    boardLayout->addWidget(lblNoticeBoard_);

    question_ = new QuestionView(this);
    // With 0 the answer panel covers the whole question area; the exam point face passes 452.
    question_->setPanelHeight(face_.panelHeight);

    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("gaugeAnswer"));
    gauge_->setOrientation(Qt::Vertical);
    gauge_->setRange(0, 100);
    gauge_->setTextVisible(false);
    gauge_->setFixedWidth(14);

    auto* centre = new QVBoxLayout;
    centre->addLayout(topLine);
    centre->addWidget(board);
    // Stretch factor 1 gives the spare height of the centre column to the question view, so the
    // top line and the board keep their natural heights.
    centre->addWidget(question_, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(gauge_);
    // Only the centre column stretches, so the gauge and the right column keep their widths.
    middle->addLayout(centre, 1);
    middle->addLayout(buildRightColumn());

    // Bottom: previous, the pad, next; then the commands.
    btnPrev_ = makeKeylessCommand(QStringLiteral("上一题"), "btnPrev", this);
    btnNext_ = makeKeylessCommand(QStringLiteral("下一题"), "btnNext", this);
    pad_ = new AnswerPad(this);
    auto* padRow = new QHBoxLayout;
    padRow->addWidget(btnPrev_);
    padRow->addWidget(pad_, 1);
    padRow->addWidget(btnNext_);

    btnDone_ = makeKeylessCommand(QStringLiteral("完成"), "btnDone", this);
    btnAnswer_ = makeKeylessCommand(QStringLiteral("答案"), "btnAnswer", this);
    btnJx_ = makeKeylessCommand(QStringLiteral("解析"), "btnJx", this);
    btnJx_->setToolTip(QStringLiteral("本题的解析（J）"));
    btnNote_ = makeKeylessCommand(QStringLiteral("笔记"), "btnNote", this);
    btnExamPoints_ = makeKeylessCommand(QStringLiteral("考点"), "btnExamPoints", this);
    btnEdit_ = makeKeylessCommand(QStringLiteral("修改本题"), "btnEdit", this);
    // The command is hidden rather than left out, so btnEdit_ is never null and connectCommands
    // can wire it on every face.
    btnEdit_->setVisible(face_.editCommand);
    btnVoid_ = makeKeylessCommand(QStringLiteral("题目作废"), "btnVoid", this);
    btnClose_ = makeKeylessCommand(QStringLiteral("关闭"), "btnClose", this);
    // The accent property lets a style sheet pick 完成 out; it is set before the window is first
    // polished, so no repolish is needed here.
    btnDone_->setProperty("accent", true);
    btnConfig_ = makeKeylessCommand(QStringLiteral("设置"), "btnConfig", this);
    btnDesktop_ = makeKeylessCommand(QStringLiteral("桌面"), "btnDesktop", this);
    auto* commands = new QHBoxLayout;
    // 设置 and 桌面 sit at the left of the command row, so the pads have the right column.
    commands->addWidget(btnConfig_);
    commands->addWidget(btnDesktop_);
    commands->addStretch();
    for (QPushButton* b :
         {btnDone_, btnAnswer_, btnJx_, btnNote_, btnExamPoints_, btnEdit_, btnVoid_, btnClose_})
        commands->addWidget(b);

    // The body sits below the title strip showing face_.title; middle takes stretch 1, so the pad
    // row and the command row keep their heights.
    QVBoxLayout* body = layOutWithTitleStrip(this, face_.title, {10, 6, 10, 10});
    body->addLayout(middle, 1);
    body->addLayout(padRow);
    body->addLayout(commands);
}

// Stacks the clock row, type pad, number pad, group labels and group buttons from top to bottom.
// The layout is kept in rightColumn_ so applyScreenMode can change its spacing, and it is returned
// for buildLayout to place at the right of the middle row.
QVBoxLayout* TFrmLxxt::buildRightColumn() {
    decoration_ = new StudyMark(this);
    auto* clockCaption = new QLabel(face_.clockCaption, this);
    clockCaption->setObjectName(QStringLiteral("lblClockCaption"));
    lblClock_ = new QLabel(QStringLiteral("0:00:00"), this);
    lblClock_->setObjectName(QStringLiteral("lblClock"));
    lblClock_->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700; color: #0f766e;"));
    auto* clockRow = new QHBoxLayout;
    clockRow->addWidget(decoration_);
    clockRow->addWidget(clockCaption);
    clockRow->addSpacing(8);
    clockRow->addWidget(lblClock_);
    clockRow->addStretch();

    typePad_ = new TypePad(this);
    // The 20 matches the groups of 20 questions the window pages through.
    numberPad_ = new NumberPad(QStringLiteral("题目指示板"), 20, 4, this);

    lblGroups_ = new QLabel(this);
    lblGroups_->setObjectName(QStringLiteral("lblGroups"));
    lblGroup_ = new QLabel(this);
    lblGroup_->setObjectName(QStringLiteral("lblGroup"));
    btnPrevGroup_ = makeKeylessCommand(QStringLiteral("<-上一组"), "btnPrevGroup", this);
    btnNextGroup_ = makeKeylessCommand(QStringLiteral("下一组->"), "btnNextGroup", this);
    auto* groupButtons = new QHBoxLayout;
    groupButtons->addWidget(btnPrevGroup_);
    groupButtons->addWidget(btnNextGroup_);
    auto* groupLabels = new QHBoxLayout;
    groupLabels->addWidget(lblGroups_);
    groupLabels->addStretch();
    groupLabels->addWidget(lblGroup_);

    rightColumn_ = new QVBoxLayout;
    rightColumn_->addLayout(clockRow);
    rightColumn_->addWidget(typePad_);
    rightColumn_->addWidget(numberPad_);
    rightColumn_->addLayout(groupLabels);
    rightColumn_->addLayout(groupButtons);
    rightColumn_->addStretch();
    return rightColumn_;
}

// Wires each pad and command to its slot; it needs buildLayout to have run first, since every
// pointer it connects is null until then. A second call would connect each signal again, so each
// click would run its slot twice.
void TFrmLxxt::connectCommands() {
    connect(numberPad_, &NumberPad::questionChosen, this, &TFrmLxxt::onNumberPressed);
    connect(typePad_, &TypePad::typeChosen, this, &TFrmLxxt::onTypePressed);
    connect(btnPrev_, &QPushButton::clicked, this, &TFrmLxxt::PreviousQuestion);
    connect(btnNext_, &QPushButton::clicked, this, &TFrmLxxt::NextQuestion);
    connect(btnPrevGroup_, &QPushButton::clicked, this, &TFrmLxxt::PreviousGroup);
    connect(btnNextGroup_, &QPushButton::clicked, this, &TFrmLxxt::NextGroup);
    connect(btnDone_, &QPushButton::clicked, this, &TFrmLxxt::Commit);
    connect(btnAnswer_, &QPushButton::clicked, this, &TFrmLxxt::ToggleAnswerPanel);
    connect(btnJx_, &QPushButton::clicked, this, &TFrmLxxt::OpenExplanation);
    connect(btnNote_, &QPushButton::clicked, this, &TFrmLxxt::OpenNotes);
    connect(btnExamPoints_, &QPushButton::clicked, this, &TFrmLxxt::OpenExamPoints);
    connect(btnEdit_, &QPushButton::clicked, this, &TFrmLxxt::EditQuestion);
    connect(btnVoid_, &QPushButton::clicked, this, &TFrmLxxt::ToggleVoid);
    // Goes through QWidget::close, the same path as the window's own close, so a close event is
    // sent.
    connect(btnClose_, &QPushButton::clicked, this, &QWidget::close);
    connect(btnDesktop_, &QPushButton::clicked, this, &ShowDesktop);
    // Does nothing when no settings hook was given. ConfigMode is set to 0 before the hook runs,
    // and deferral_ opens the settings over this window, so the answer timer's notices wait until
    // it closes.
    connect(btnConfig_, &QPushButton::clicked, this, [this]() {
        if (hooks_.settings) {
            ConfigMode = 0;
            deferral_->openOver([this]() { hooks_.settings(this); });
        }
    });
}

// Sets the size, fonts and pad metrics for ScreenMode: exactly "800" picks the compact face size,
// and any other value, empty included, picks the full one. Every setting is written for both
// cases.
void TFrmLxxt::applyScreenMode() {
    const bool compact = ScreenMode == QLatin1String("800");
    setFixedSize(compact ? face_.compactSize : face_.size);
    question_->setTextFont(serifFont(compact ? 14 : 16));
    pad_->setCompact(compact);
    // The compact window is 490 high: the pads shrink so the right column fits.
    decoration_->setVisible(!compact);
    // A changed dynamic property restyles a widget only after unpolish and polish, so each group
    // box is repolished for style sheet rules that select on compact.
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        box->setProperty("compact", compact);
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
    for (QPushButton* b : {btnConfig_, btnDesktop_, btnPrevGroup_, btnNextGroup_})
        b->setProperty("compact", compact);
    rightColumn_->setSpacing(compact ? 2 : 6);
    const int padFont = compact ? 11 : 13;
    typePad_->setMetrics(compact ? QSize(74, 18) : QSize(84, 22), padFont, compact);
    numberPad_->setMetrics(compact ? QSize(30, 19) : QSize(36, 24), padFont, compact ? 2 : 4);
    // Centres the window on its screen's available area, after setFixedSize so that rect() has the
    // new size. For example, a 923×585 window on a 1920×1040 area at the origin has a rect centre
    // of (461,292) and an area centre of (959,519), so it moves to (498,227). With no screen, it
    // stays where it is.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}
