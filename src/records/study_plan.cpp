/*
 * Reads and writes the one row of the study plan through a Dataset, mapping its four columns onto
 * StudyPlan.
 */
#include "study_plan.h"

#include "dataset.h"
#include "exam_countdown.h"

#include <stdexcept>

StudyPlan readStudyPlan(Dataset& plan) {
    plan.openIfClosed();
    plan.first();
    StudyPlan values;
    // An empty table gives the default plan: kind 0 with zero amounts and no exam date.
    if (plan.isEmpty())
        return values;
    values.planMark = static_cast<int>(plan.field(QStringLiteral("PlanMark")).asInteger());
    values.planAmount = plan.field(QStringLiteral("PlanAmount")).asInteger();
    values.planTime = plan.field(QStringLiteral("PlanTime")).asInteger();
    values.examDate = plan.field(QStringLiteral("ExamDate")).asString();
    return values;
}

void saveStudyPlan(Dataset& plan, const StudyPlan& values) {
    // The date is checked before the dataset is opened or put into editing, so a bad date changes
    // nothing.
    const QDate exam = examDateFromText(values.examDate);
    if (!exam.isValid())
        throw std::invalid_argument("the exam date is not a date");
    plan.openIfClosed();
    plan.first();
    // With no row, a new one is appended; otherwise the first row is edited in place.
    if (plan.isEmpty())
        plan.append();
    else
        plan.edit();
    plan.setField(QStringLiteral("PlanAmount"), values.planAmount);
    plan.setField(QStringLiteral("PlanTime"), values.planTime);
    plan.setField(QStringLiteral("ExamDate"), exam.toString(QStringLiteral("yyyy-MM-dd")));
    plan.setField(QStringLiteral("PlanMark"), values.planMark);
    plan.post();
}
