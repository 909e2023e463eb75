#pragma once

class QKeyEvent;

// What a key means to a window that shows one question at a time (practice, exam). The
// arrows move on every page; on the single- and multiple-choice pages Backspace goes back,
// Enter goes on and the letters A..F answer (AnswerPad::handleKey decides whether they
// can). Each move only when its command is enabled: the window checks that.
enum class QuestionKey { None, Previous, Next, Letter };

QuestionKey questionKeyOf(const QKeyEvent& event, int answerPage);
