/*
 * Reads and writes the plan window's settings in the single tab_plan row, leaning on the
 * study-plan helpers for the figures and for opening or editing the row.
 */
#include "plan_settings.h"

#include "dataset.h"
#include "exam_countdown.h"

#include <stdexcept>

PlanSettings readPlanSettings(Dataset& plan) {
    PlanSettings settings;
    settings.figures = readStudyPlan(plan);
    // On an empty table the exam date stays an empty string.
    if (!plan.isEmpty())
        settings.examDate = plan.field(QStringLiteral("ExamDate")).asString();
    return settings;
}

void savePlanSettings(Dataset& plan, const PlanSettings& settings) {
    // The date is checked before editStudyPlanRow, so an unparsable date leaves the row untouched.
    const QDate exam = examDateFromText(settings.examDate);
    if (!exam.isValid())
        throw std::invalid_argument("the exam date is not a date");
    editStudyPlanRow(plan);
    plan.setField(QStringLiteral("PlanAmount"), settings.figures.planAmount);
    plan.setField(QStringLiteral("PlanTime"), settings.figures.planTime);
    plan.setField(QStringLiteral("ExamDate"), exam.toString(QStringLiteral("yyyy-MM-dd")));
    plan.setField(QStringLiteral("PlanMark"), settings.figures.planMark);
    plan.post();
}
