/*
 * Reads and writes the two mock-exam settings kept in the first row of the plan dataset, showing
 * the stored seconds as whole minutes and storing minutes as seconds again. SaveExamSettings
 * checks both texts before it starts an edit, so a bad text throws and the row is never touched; a
 * failure while writing cancels the edit and rethrows.
 */
#include "exam_settings.h"

#include "dataset.h"
#include "exit_check.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// Only one to six ASCII digits pass, so signs, spaces and empty text throw; six digits keep the
// value well inside int range even after the save multiplies minutes by 60 (999999 × 60 =
// 59999940).
int wholeNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    if (!digits.match(text).hasMatch())
        throw std::invalid_argument("not a whole number");
    return text.toInt();
}

}  // namespace

ExamSettingsTexts ReadExamSettings(Dataset& plan) {
    plan.openIfClosed();
    if (plan.isEmpty())
        return {QString(), QStringLiteral("0")};  // saving appends the row
    plan.first();
    return {plan.field(QStringLiteral("LeastMark")).asString(),
            QString::number(plan.field(QStringLiteral("ExamTime")).asInteger() / 60)};
}

void SaveExamSettings(Dataset& plan, const ExamSettingsTexts& settings) {
    const int leastMark = wholeNumber(settings.leastMark);
    const int examSeconds = wholeNumber(settings.examMinutes) * 60;
    editStudyPlanRow(plan);
    try {
        plan.setField(QStringLiteral("LeastMark"), leastMark);
        plan.setField(QStringLiteral("ExamTime"), examSeconds);
        plan.post();
    } catch (...) {
        plan.cancel();
        throw;
    }
}

int DefaultLeastMark(int fullMarks) {
    return fullMarks / 2;
}
