// How a sitting ends: the hand-in handler (交卷, 关闭, Escape, the window manager), the
// time limit, grading with the switch to review, and the closing steps.

#include "frm_exam.h"

#include "app_cursor.h"
#include "data_module.h"
#include "db_error.h"
#include "frm_dlg.h"
#include "frm_progress.h"
#include "globals.h"
#include "lorvane_application.h"
#include "message_box.h"
#include "modal_deferral.h"
#include "paper_grading.h"
#include "pause_cover.h"
#include "program_halt.h"
#include "shared_routines.h"
#include "study_mark.h"

#include <QLabel>

void TFrmExam::HandIn() {
    if (endSitting())
        closeNow();
}

void TFrmExam::closeNow() {
    closing_ = true;
    close();
}

bool TFrmExam::FormCloseQuery() {
    if (closing_)
        return true;
    // Every way of closing goes through the hand-in handler, so no exam ends without it.
    try {
        closing_ = endSitting();
    } catch (const ProgramHalted&) {
        throw;
    } catch (const std::exception& e) {
        LorvaneApplication::showError(QString::fromUtf8(e.what()));
        return false;
    }
    return closing_;
}

bool TFrmExam::endSitting() {
    if (Mode == PaperMode::Old) {
        // A paper below the minimum mark was kept for this one review only.
        if (BelowLeastMark)
            DropPaperTable(PaperTable);
        return true;
    }
    if (state_ != ExamState::Answering)
        return false;  // paused (continue first), or already ending
    return endSittingNew();
}

bool TFrmExam::endSittingNew() {
    setState(ExamState::Ending);
    clock_.pause();
    const QString elapsed = clock_.text();
    int unanswered = 0;
    try {
        SaveAnswer(CurrentRecNo, KeepPicture::Yes);
        unanswered = unansweredCount(DM1->ADOCn1, PaperTable);
    } catch (...) {
        // Nothing ends: the question shows what is stored and the clock runs on.
        restoreShownQuestion();
        clock_.resume();
        setState(ExamState::Answering);
        throw;
    }
    if (!handInAsks(unanswered)) {
        DropPaperTable(PaperTable);
        return true;
    }
    const int answer = ShowDialog(QStringLiteral("提示"), handInQuestion(unanswered), 2, 0,
                                  QStringLiteral("Exam"));
    switch (handInEnding(unanswered, answer)) {
        case ExamEnding::Grade:
            return !GradePaper(elapsed);
        case ExamEnding::Drop:
            DropPaperTable(PaperTable);
            return true;
        case ExamEnding::DropAddingStudyTime:
            DropPaperTable(PaperTable);
            try {
                DM1->AddStudyTime(elapsed);
            } catch (const DbError& e) {
                // The paper is gone: the window closes all the same, after the error. The
                // caller closes it; a close from inside a close event would be ignored.
                LorvaneApplication::showError(e.message());
            }
            return true;
        case ExamEnding::Resume:
            break;
    }
    clock_.resume();
    setState(ExamState::Answering);
    return false;
}

void TFrmExam::onClockTick(const QString& text) {
    lblClock_->setText(text);
    if (Mode != PaperMode::New || state_ != ExamState::Answering || timeUpPending_)
        return;
    if (!timeIsUp(clock_.seconds(), examTime_))
        return;
    // The limit has come: the clock stops here, and the ending waits for any window that
    // is open over this one (the notes, say) to close.
    clock_.pause();
    timeUpPending_ = true;
    deferral_->runWhenFree([this]() { TimeUp(); });
}

void TFrmExam::TimeUp() {
    timeUpPending_ = false;
    if (Mode != PaperMode::New || state_ != ExamState::Answering)
        return;  // ended meanwhile
    setState(ExamState::Ending);
    clock_.pause();
    const QString elapsed = clock_.text();
    int unanswered = 0;
    try {
        SaveAnswer(CurrentRecNo, KeepPicture::Yes);
        unanswered = unansweredCount(DM1->ADOCn1, PaperTable);
    } catch (const std::exception& e) {
        // The exam ends all the same, with the answers stored so far.
        LorvaneApplication::showError(QString::fromUtf8(e.what()));
    }
    SystemMessageBox(QStringLiteral("提示"), QStringLiteral("很遗憾，考试时间到了！"),
                     QMessageBox::Information);
    if (timeUpEnding(unanswered) == ExamEnding::Grade) {
        if (GradePaper(elapsed))
            return;
    } else {
        DropPaperTable(PaperTable);
    }
    closeNow();
}

bool TFrmExam::GradePaper(const QString& Elapsed) {
    // Hidden while grading, and modal all the while: its loop ends only when it closes.
    hide();
    ShowProgressMessage(QStringLiteral("正在判卷..."));
    Mode = PaperMode::Old;
    TimeUsed = Elapsed;
    try {
        const PaperGrade grade = ::GradePaper(*DM1, examType_, PaperTable, Elapsed);
        Score = grade.score;
        BelowLeastMark = grade.belowLeastMark;
    } catch (const std::exception&) {
        HideProgressWindow();
        ShowDialog(QStringLiteral("错误"), QStringLiteral("发生错误！"), 1, 2,
                   QStringLiteral("NO"));
        return false;
    }
    OpenPaper();
    HideProgressWindow();
    setUpPending_ = true;
    show();  // the show steps set up the review
    return true;
}

void TFrmExam::FormClose() {
    SetHourglassCursor();
    clock_.pause();
    deferral_->cancel();
    cover_->hideAtOnce();
    decoration_->stop();
    for (Dataset* ds : {&DM1->Cn1Query1, &DM1->Cn1Query2, &DM1->Cn1Query_tm, &DM1->Cn1Table_cj,
                        &DM1->Cn1Table_tx, &DM1->Cn1Query_exam, &DM1->Cn1Table_fgmc})
        ds->close();
    SetNormalCursor();
}
