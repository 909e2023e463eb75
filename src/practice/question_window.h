#pragma once

// What the practice and exam windows share around the question on display: its fields,
// its keys, the windows opened over it, and showing it again after a refused write.

#include <QHash>
#include <QString>

#include <functional>

class AnswerPad;
class Dataset;
class ModalDeferral;
class QKeyEvent;
class QWidget;

// The text of column `name` of the current row of `set`.
QString questionField(const Dataset& set, const char* name);
// The type code (A13) of the current row of `set`.
int questionTypeCode(const Dataset& set);

// What a window does for the question keys (see questionKeyOf).
struct QuestionKeyActions {
    std::function<void()> previous;
    std::function<void()> next;
    // Further plain keys (no modifier but the keypad's) on any page: true when it acted.
    QHash<int, std::function<bool()>> plainKeys;
};

// Handles `event` for a window whose answer pad is `pad`: moves, letters (when the pad
// takes them) and the window's own plain keys. False leaves the key to the window's base.
bool handleQuestionKey(const QKeyEvent& event, AnswerPad& pad, const QuestionKeyActions& actions);

// The exam points of question `id` through `hook`, opened over `window`: the work
// `deferral` kept meanwhile follows at once, and `window`, which the exam points' window
// hides, is shown again if it is still hidden. Nothing without a hook.
void openExamPointsOver(QWidget& window, ModalDeferral& deferral,
                        const std::function<bool(const QString&)>& hook, const QString& id);

// After a write the table refused: makes row `recNo` of `set` current again and runs
// `show` to show it as stored. A failure on the way is dropped: the first failure is the
// one to report.
void restoreShownRow(Dataset& set, int recNo, const std::function<void()>& show);
