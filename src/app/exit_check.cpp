/*
 * Decides how the day's answers or minutes compare with the study plan, and reads or readies the
 * plan row through a Dataset. planVerdict is pure arithmetic. The two Dataset functions open the
 * dataset when it is closed and work only on its first row.
 */
#include "exit_check.h"

#include "dataset.h"

PlanVerdict planVerdict(int planMark, int planAmount, int planTime, int answersToday,
                        int minutesToday) {
    int done = 0;
    int planned = 0;
    // For example, mark 0 with PlanAmount 50 gives Equal at 50 answers, Less at 49 and More at 51.
    if (planMark == 0) {
        done = answersToday;
        planned = planAmount;
    } else if (planMark == 1) {
        done = minutesToday;
        planned = planTime;
    } else {
        return PlanVerdict::NoPlan;
    }
    if (done < planned)
        return PlanVerdict::Less;
    return done == planned ? PlanVerdict::Equal : PlanVerdict::More;
}

StudyPlanFigures readStudyPlan(Dataset& plan) {
    plan.openIfClosed();
    StudyPlanFigures figures;
    if (plan.isEmpty())
        return figures;
    plan.first();
    figures.planMark = static_cast<int>(plan.field(QStringLiteral("PlanMark")).asInteger());
    figures.planAmount = static_cast<int>(plan.field(QStringLiteral("PlanAmount")).asInteger());
    figures.planTime = static_cast<int>(plan.field(QStringLiteral("PlanTime")).asInteger());
    return figures;
}

void editStudyPlanRow(Dataset& plan) {
    plan.openIfClosed();
    if (plan.isEmpty()) {
        plan.append();
        return;
    }
    plan.first();
    plan.edit();
}
