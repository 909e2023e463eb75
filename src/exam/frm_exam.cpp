/*
 * Runs the exam window's sitting and its review: taking over and opening the paper, setting up the
 * number pad, showing each question and storing the pad's answer when a question is left, and the
 * side-panel commands and keys. The paper is DM1->Cn1Query_exam, shared with the data module, and
 * CurrentRecNo names the question on display. In mode New, answers are stored and the clock runs;
 * in mode Old, the pad shows right and wrong marks and the void state. Callers go LoadPaper,
 * OpenPaper, then show, where FormShow sets up the sitting while setUpPending_ is set.
 */
#include "frm_exam.h"

#include "answer_pad.h"
#include "answer_recording.h"
#include "answer_rules.h"
#include "app_cursor.h"
#include "app_look.h"
#include "data_module.h"
#include "export_word.h"
#include "frm_bj.h"
#include "frm_dlg.h"
#include "frm_jx.h"
#include "frm_progress.h"
#include "globals.h"
#include "jet_text.h"
#include "modal_deferral.h"
#include "number_pad.h"
#include "paper_creation.h"
#include "paper_grading.h"
#include "paper_voiding.h"
#include "pause_cover.h"
#include "program_halt.h"
#include "question_view.h"
#include "question_window.h"
#include "shared_routines.h"
#include "study_mark.h"
#include "type_caption.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

bool isAnswerPage(int page) {
    // Page numbers outside 0..kPageCount-1 mean the question type has no answer page.
    return page >= 0 && page < AnswerPad::kPageCount;
}

void showError(const QString& caption, const QString& text) {
    ShowDialog(caption, text, 1, 2, QStringLiteral("NO"));
}

}  // namespace

TFrmExam::TFrmExam(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("FrmExam"));
    setWindowTitle(QStringLiteral("正在答卷"));
    makeBorderless(this);
    buildLayout();
    using Mark = NumberPad::Mark;
    // Without the four mark pictures the number pad cannot show any state, so the program halts.
    if (!numberPad_->loadPictures({Mark::Unanswered, Mark::Answered, Mark::Right, Mark::Wrong})) {
        showError(QStringLiteral("错误"), QStringLiteral("无法提取资源文件！"));
        HaltProgram();
    }
    deferral_ = new ModalDeferral(this);
    // The time limit is measured, so a late or skipped tick never lets the exam run on.
    clock_.setTimeSource(ElapsedClock::steadyTime());
    connectCommands();
}

TFrmExam::~TFrmExam() = default;

Dataset& TFrmExam::paper() const {
    return DM1->Cn1Query_exam;
}

void TFrmExam::LoadPaper(const QString& tableName, const QString& paperName, PaperMode mode,
                         double score, const QString& timeUsed) {
    // Only stores the values; OpenPaper opens the rows, and setUpSitting puts the values on screen
    // when the window is shown.
    PaperTable = tableName;
    PaperName = paperName;
    Mode = mode;
    Score = score;
    TimeUsed = timeUsed;
}

bool TFrmExam::OpenPaper() {
    ShowProgressMessage(Mode == PaperMode::New ? QStringLiteral("正在出卷...")
                                               : QStringLiteral("正在提取试卷..."));
    int questions = 0;
    try {
        // An exception is treated like a paper with no questions.
        questions = openPaperRows(*DM1, PaperTable, Mode == PaperMode::New);
    } catch (const std::exception&) {
        questions = 0;
    }
    if (questions == 0) {
        HideProgressWindow();
        showError(QStringLiteral("错误"), QStringLiteral("无法打开试卷！"));
        HaltProgram();
    }
    // The failure path calls HaltProgram instead of returning false.
    return true;
}

void TFrmExam::FormShow() {
    cover_->hideAtOnce();
    btnExamPoints_->setVisible(true);
    applyScreenMode();
    FormShowAgain();
}

void TFrmExam::FormShowAgain() {
    // Shown again after the exam points or the desktop, the sitting goes on as it was;
    // after grading, the review is set up.
    if (setUpPending_)
        setUpSitting();
    SetNormalCursor();
}

void TFrmExam::setUpSitting() {
    // Cleared first so that showing again after the exam points or the desktop keeps the sitting;
    // GradePaper sets it again to build the review.
    setUpPending_ = false;
    lblHeading_->setText(PaperName);
    question_->setStemShown(false);
    question_->closeAnswerAtOnce();
    btnAnswer_->setText(QStringLiteral("答案"));
    numberPad_->clearFlags();
    lblTimeUsed_->setText(TimeUsed);
    lblScore_->setText(scoreText(Score));
    // 0 means no question is shown yet, so the first press below stores nothing.
    CurrentRecNo = 0;
    state_ = Mode == PaperMode::New ? ExamState::Answering : ExamState::Reviewing;
    SetUpNumberPad(paper().recordCount());
    if (Mode == PaperMode::New) {
        // The limit is read for each new sitting; a review resets the clock instead.
        examTime_ = examTimeLimit(DM1->ADOCn1);
        clock_.start();
        decoration_->start();
    } else {
        clock_.reset();
        decoration_->stop();
    }
    applyState();
    showAnswerStats();
}

void TFrmExam::setState(ExamState state) {
    state_ = state;
    applyState();
}

void TFrmExam::SetUpNumberPad(int Count) {
    const Dataset& exam = paper();
    for (int i = 0; i < numberPad_->count(); ++i) {
        // Buttons past the paper's question count are bound to record 0, and onQuestionChosen
        // returns early for any number of 0 or less.
        const int recNo = i < Count ? i + 1 : 0;
        numberPad_->bind(i, recNo);
        NumberPad::Mark mark = NumberPad::Mark::Unanswered;
        if (recNo > 0 && Mode == PaperMode::Old) {
            // Unanswered questions are wrong ones in review.
            const QString given = exam.valueAt(recNo, QStringLiteral("E2_1")).toString();
            const QString correct = exam.valueAt(recNo, QStringLiteral("A2")).toString();
            // An empty given answer is Wrong even when A2 is empty too; otherwise E2_1 must equal
            // A2 exactly.
            mark = !given.isEmpty() && given == correct ? NumberPad::Mark::Right
                                                        : NumberPad::Mark::Wrong;
        }
        numberPad_->setMark(i, mark);
    }
    numberPad_->press(0);
}

void TFrmExam::onQuestionChosen(int t) {
    // An open answer panel is closed first, even when t is 0, so every question starts without its
    // answer shown.
    if (question_->answerShown()) {
        btnAnswer_->setText(QStringLiteral("答案"));
        question_->closeAnswerAtOnce();
    }
    if (t <= 0)
        return;
    // Only new sittings store answers, and the answer of the question being left is written before
    // the row moves. If the write throws, the display goes back to that question and the exception
    // carries on, with CurrentRecNo still naming it.
    if (Mode == PaperMode::New && CurrentRecNo > 0) {
        try {
            SaveAnswer(CurrentRecNo, KeepPicture::No);
        } catch (...) {
            restoreShownQuestion();
            throw;
        }
    }
    CurrentRecNo = t;
    lblQuestionNo_->setText(QStringLiteral("第 %1 题").arg(t));
    Dataset& exam = paper();
    exam.moveTo(t);
    // The new row's type code picks the pad page, and ShowAnswerControls then fills the pad from
    // the row.
    const int page = AnswerPageOfType(questionTypeCode(exam));
    pad_->setPage(page);
    ShowAnswerControls(page);
    ShowQuestionText(questionField(exam, "A1"));
    showVoidState();
    // Flags are indexed from 0 and question numbers from 1.
    btnFlag_->setText(numberPad_->isFlagged(t - 1) ? QStringLiteral("取消标记")
                                                   : QStringLiteral("标记"));
}

void TFrmExam::restoreShownQuestion() {
    // The table refused the write and the row holds what the table holds: the question on
    // display shows its stored answer again, its own number pressed.
    restoreShownRow(paper(), CurrentRecNo, [this]() {
        // Refills the pad from the restored row and presses the button of question CurrentRecNo,
        // which sits at one index lower.
        ShowAnswerControls(AnswerPageOfType(questionTypeCode(paper())));
        numberPad_->pressQuietly(CurrentRecNo - 1);
    });
}

void TFrmExam::ShowAnswerControls(int Page) {
    const Dataset& exam = paper();
    const int code = questionTypeCode(exam);
    lblTypeLabel_->setText(typeLabel(DM1->ADOCn1, examType_, code));
    // The record number is the question number, so number and count place the question within the
    // paper.
    current_.number = exam.recNo();
    current_.count = exam.recordCount();
    current_.answerShown = !isNoAnswerType(code);
    current_.explained = hasExplanation(exam, QStringLiteral("jx"));
    current_.hasExamPoints = !jetTrim(questionField(exam, "K3")).isEmpty();
    btnNote_->setText(jetTrim(questionField(exam, "A14")).isEmpty() ? QStringLiteral("笔记")
                                                                    : QStringLiteral("有内容"));
    // A type without an answer page cannot be answered: the pad shows nothing chosen.
    if (isAnswerPage(Page))
        pad_->restore(questionField(exam, "E2_1"),
                      static_cast<int>(exam.field(QStringLiteral("A2_1")).asInteger()));
    else
        pad_->restore(QString(), 0);
    applyState();
}

void TFrmExam::SaveAnswer(int Number, KeepPicture keep) {
    // Number 0 means no question has been shown yet, so nothing is saved.
    if (Number <= 0)
        return;
    Dataset& exam = paper();
    exam.moveTo(Number);
    // A question of a type without an answer page is stored with an empty answer, whatever the pad
    // holds.
    const bool answerable = isAnswerPage(AnswerPageOfType(questionTypeCode(exam)));
    const QString answer = answerable ? pad_->answerText() : QString();
    recordPaperAnswer(*DM1, exam, answer);
    // On hand-in and time-up the button picture is left alone; otherwise it shows Answered or
    // Unanswered by whether the stored text is empty.
    if (keep == KeepPicture::No)
        numberPad_->setNormalMark(
            Number - 1, answer.isEmpty() ? NumberPad::Mark::Unanswered : NumberPad::Mark::Answered);
}

void TFrmExam::ShowQuestionText(const QString& QuestionId) {
    Dataset& content = DM1->Cn1Query1;
    try {
        // The question text is looked up in tab_exer by its id. An empty result or an error is
        // reported through the deferral, like the other windows opened over this one.
        content.open(QStringLiteral("select * from tab_exer where A1=:A1"), {QuestionId});
        if (content.isEmpty()) {
            deferral_->openOver(
                []() { showError(QStringLiteral("错误"), QStringLiteral("找不到该试题！")); });
            return;
        }
        question_->showQuestionOf(QuestionId, content.field(QStringLiteral("A15")).asBytes(),
                                  DM1->Cn1Query2);
    } catch (const std::exception&) {
        deferral_->openOver(
            []() { showError(QStringLiteral("错误"), QStringLiteral("无法打开试题！")); });
    }
}

void TFrmExam::showVoidState() {
    lblRemark_->clear();
    btnVoid_->setText(QStringLiteral("本题作废"));
    // F1 is read only in review: 1 marks a question the user voided, 2 one the user added, and any
    // other value leaves the remark empty.
    if (Mode != PaperMode::Old)
        return;
    const qint64 f1 = paper().field(QStringLiteral("F1")).asInteger();
    if (f1 == 1) {
        lblRemark_->setText(QStringLiteral("本题已被您作废！"));
        btnVoid_->setText(QStringLiteral("取消作废"));
    } else if (f1 == 2) {
        lblRemark_->setText(QStringLiteral("本题是您加入的题目！"));
    }
}

void TFrmExam::showAnswerStats() {
    lblStats_->setVisible(Mode == PaperMode::New);
    // The counts are shown only in a new sitting and need the paper open.
    if (Mode != PaperMode::New || !paper().isOpen())
        return;
    const Dataset& exam = paper();
    int answered = 0;
    for (int r = 1; r <= exam.recordCount(); ++r) {
        // The question on display counts by its pad: its answer is stored when it is left.
        const bool given = r == CurrentRecNo
                               ? !pad_->answerText().isEmpty() &&
                                     isAnswerPage(AnswerPageOfType(questionTypeCode(exam)))
                               : !exam.valueAt(r, QStringLiteral("E2_1")).toString().isEmpty();
        answered += given ? 1 : 0;
    }
    // Unanswered is the rest of the records: 50 questions with 32 given show 已答 32 and 未答 18.
    lblStats_->setText(QStringLiteral("已答 %1 题，未答 %2 题，已标记 %3 题")
                           .arg(answered)
                           .arg(exam.recordCount() - answered)
                           .arg(numberPad_->flaggedCount()));
}

void TFrmExam::PreviousQuestion() {
    // Button indices are question numbers minus one, so the previous question is at CurrentRecNo-2
    // and the next at CurrentRecNo.
    if (btnPrev_->isEnabled())
        numberPad_->press(CurrentRecNo - 2);
}

void TFrmExam::NextQuestion() {
    if (btnNext_->isEnabled())
        numberPad_->press(CurrentRecNo);
}

void TFrmExam::TogglePause() {
    // Pausing stops the clock before the cover rolls down, and resuming sets the state back before
    // the clock runs on. In review or while ending, nothing happens.
    if (state_ == ExamState::Answering) {
        clock_.pause();
        setState(ExamState::Paused);
        cover_->rollDown();
    } else if (state_ == ExamState::Paused) {
        setState(ExamState::Answering);
        clock_.resume();
        cover_->rollUp();
    }
}

void TFrmExam::ToggleFlag() {
    // Flags change only while answering, with a question on display.
    if (state_ != ExamState::Answering || CurrentRecNo <= 0)
        return;
    const int index = CurrentRecNo - 1;
    numberPad_->setFlagged(index, !numberPad_->isFlagged(index));
    btnFlag_->setText(numberPad_->isFlagged(index) ? QStringLiteral("取消标记")
                                                   : QStringLiteral("标记"));
    showAnswerStats();
}

void TFrmExam::ToggleAnswerPanel() {
    if (!btnAnswer_->isEnabled())
        return;
    // The button text changes only when toggleAnswer reports that it toggled.
    if (question_->toggleAnswer(pad_->page(), pad_->answerText(), questionField(paper(), "A2")))
        btnAnswer_->setText(question_->answerShown() ? QStringLiteral("返回")
                                                     : QStringLiteral("答案"));
}

void TFrmExam::ToggleVoid() {
    Dataset& exam = paper();
    if (!btnVoid_->isEnabled() || exam.isEmpty())
        return;
    // The current row's void state decides which way to switch, and the write goes through DM1.
    const bool voiding = !isVoided(exam);
    if (voiding)
        voidPaperQuestion(*DM1, exam);
    else
        unvoidPaperQuestion(*DM1, exam);
    lblRemark_->setText(voiding ? QStringLiteral("本题已被您作废！")
                                : QStringLiteral("本题曾被作废，现已被您取消！"));
    btnVoid_->setText(voiding ? QStringLiteral("取消作废") : QStringLiteral("本题作废"));
}

void TFrmExam::OpenNotes() {
    if (!btnNote_->isEnabled())
        return;
    // The time limit, if it came meanwhile, ends the exam once the notes are shut.
    deferral_->openOver([this]() {
        const bool hasText = EditNote(paper(), QStringLiteral("A14"), QStringLiteral("ks"));
        btnNote_->setText(hasText ? QStringLiteral("有内容") : QStringLiteral("笔记"));
    });
}

void TFrmExam::OpenExplanation() {
    if (btnJx_->isEnabled())
        deferral_->openOver([this]() { ShowExplanation(paper(), QStringLiteral("jx")); });
}

void TFrmExam::OpenExamPoints() {
    if (btnExamPoints_->isEnabled())
        openExamPointsOver(*this, *deferral_, hooks_.examPoints, questionField(paper(), "A1"));
}

void TFrmExam::OpenSettings() {
    if (!hooks_.settings)
        return;
    ConfigMode = 0;
    deferral_->openOver([this]() { hooks_.settings(this); });
}

void TFrmExam::ExportPaper() {
    if (!btnExport_->isEnabled())
        return;
    ShowProgressMessage(QStringLiteral("正在导出试卷，请等待..."));
    // Its destructor hides the progress window whether the export returns or throws.
    struct HideAfterwards {
        ~HideAfterwards() { HideProgressWindow(); }
    } hide;
    // The export uses the paper's table, name and exam type.
    ExportPaperToWord(DM1->ADOCn1, {PaperTable, PaperName, examType_});
}

void TFrmExam::keyPressEvent(QKeyEvent* event) {
    QuestionKeyActions actions;
    // Previous and next go through the same enabled checks as the on-screen buttons.
    actions.previous = [this]() { PreviousQuestion(); };
    actions.next = [this]() { NextQuestion(); };
    // The letters answer only while the pad takes answers: never in review or while
    // paused. M flags the question while 标记 is there, J opens the explanation.
    actions.plainKeys.insert(Qt::Key_M, [this]() {
        // Returning false leaves M unhandled while the flag button is hidden.
        if (!btnFlag_->isVisible())
            return false;
        ToggleFlag();
        return true;
    });
    actions.plainKeys.insert(Qt::Key_J, [this]() {
        OpenExplanation();
        return true;
    });
    // Keys that no action takes go on to FormWindow's handling.
    if (handleQuestionKey(*event, *pad_, actions))
        event->accept();
    else
        FormWindow::keyPressEvent(event);
}
