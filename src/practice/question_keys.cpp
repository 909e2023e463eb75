/*
 * Maps a key press to a question move. Plain or keypad arrows move on any page; Backspace,
 * Return/Enter and A..F count only on the single- and multiple-choice pages.
 */
#include "question_keys.h"

#include "answer_rules.h"

#include <QKeyEvent>

QuestionKey questionKeyOf(const QKeyEvent& event, int answerPage) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    // The keypad modifier still counts as plain, so keypad arrows move too.
    const bool plain = mods == Qt::NoModifier || mods == Qt::KeypadModifier;
    if (plain && event.key() == Qt::Key_Left)
        return QuestionKey::Previous;
    if (plain && event.key() == Qt::Key_Right)
        return QuestionKey::Next;
    if (answerPage != SingleChoicePage && answerPage != MultipleChoicePage)
        return QuestionKey::None;
    switch (event.key()) {
        case Qt::Key_Backspace:
            return QuestionKey::Previous;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QuestionKey::Next;
        default:
            // Letters need no modifier at all, so Shift+A gives None.
            if (mods == Qt::NoModifier && event.key() >= Qt::Key_A && event.key() <= Qt::Key_F)
                return QuestionKey::Letter;
            return QuestionKey::None;
    }
}
