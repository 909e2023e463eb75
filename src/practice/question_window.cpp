/*
 * Helpers the practice and exam windows share: reading fields of the current row, key dispatch
 * that tries moves and letters before a window's own plain keys, opening the exam-points hook over
 * a window, and restoring a row after a refused write.
 */
#include "question_window.h"

#include "answer_pad.h"
#include "dataset.h"
#include "modal_deferral.h"
#include "question_keys.h"

#include <QKeyEvent>
#include <QWidget>

QString questionField(const Dataset& set, const char* name) {
    return set.field(QLatin1String(name)).asString();
}

int questionTypeCode(const Dataset& set) {
    return static_cast<int>(set.field(QStringLiteral("A13")).asInteger());
}

bool handleQuestionKey(const QKeyEvent& event, AnswerPad& pad, const QuestionKeyActions& actions) {
    switch (questionKeyOf(event, pad.page())) {
        case QuestionKey::Previous:
            actions.previous();
            return true;
        case QuestionKey::Next:
            actions.next();
            return true;
        case QuestionKey::Letter:
            return pad.handleKey(event.key());
        case QuestionKey::None:
            break;
    }
    // Any modifier other than the keypad's leaves the key to the window's base.
    if ((event.modifiers() & ~Qt::KeypadModifier) != 0)
        return false;
    const auto action = actions.plainKeys.constFind(event.key());
    // A key with no entry, or one whose action returns false, counts as not handled.
    return action != actions.plainKeys.constEnd() && action.value()();
}

void openExamPointsOver(QWidget& window, ModalDeferral& deferral,
                        const std::function<bool(const QString&)>& hook, const QString& id) {
    if (!hook)
        return;
    deferral.openOver([&hook, &id]() { hook(id); });
    if (!window.isVisible())
        window.show();
}

void restoreShownRow(Dataset& set, int recNo, const std::function<void()>& show) {
    try {
        // A non-positive record number or a failed move leaves the display as it is.
        if (recNo <= 0 || !set.moveTo(recNo))
            return;
        show();
    } catch (...) {
        // The first failure is the one to report.
    }
}
