/*
 * Maps the exam window's state and the question on display to the enabled and visible flags,
 * captions and title of every command, without touching a window. The caller applies the returned
 * ExamControls.
 */
#include "exam_state.h"

ExamControls examControls(ExamState state, const ExamQuestion& question) {
    ExamControls c;
    const bool reviewing = state == ExamState::Reviewing;
    const bool paused = state == ExamState::Paused;
    // Moving needs a question on display and no pause. For example, question 1 of 5 enables only
    // next, and question 5 of 5 enables only previous.
    const bool moving = !paused && question.number > 0;
    c.previous = moving && question.number >= 2;
    c.next = moving && question.number < question.count;
    c.numberPad = !paused;
    c.notes = !paused && question.number > 0;
    c.close = !paused;
    c.title = reviewing ? QStringLiteral("查阅试卷") : QStringLiteral("正在答卷");
    // A review returns here, so hand-in, answer pad, pause and flag keep their false defaults.
    if (reviewing) {
        const bool shown = question.number > 0;
        c.answer = shown && question.answerShown;
        c.explanation = shown && question.explained;
        c.examPoints = shown && question.hasExamPoints;
        c.voiding = shown;
        c.exportPaper = true;
        c.reviewTime = true;
        return c;
    }
    // Answering, paused, or ending: the sitting is still under way.
    c.handIn = !paused;
    c.answerPad = !paused;
    c.pauseShown = true;
    c.pause = true;
    c.pauseCaption = paused ? QStringLiteral("继续考试") : QStringLiteral("暂停考试");
    c.flagShown = true;
    c.flag = !paused && question.number > 0;
    return c;
}
