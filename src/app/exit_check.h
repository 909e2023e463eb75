#pragma once

class Dataset;

// How the day's work measures against the study plan when the program is left.
enum class PlanVerdict { Less, Equal, More, NoPlan };

// PlanMark 0 compares the day's answers with PlanAmount, 1 the day's minutes with
// PlanTime; any other mark has no plan to measure.
PlanVerdict planVerdict(int planMark, int planAmount, int planTime, int answersToday,
                        int minutesToday);

// The study plan as the exit check reads it: the first row of tab_plan.
struct StudyPlanFigures {
    int planMark = 0;
    int planAmount = 0;
    int planTime = 0;
};

// Reads the plan from `plan` (opened when closed). A bank without a plan row reads as 0,
// 0 and 0, as the typed reads of empty fields give: a plan of no questions.
StudyPlanFigures readStudyPlan(Dataset& plan);

// Readies the first row of `plan` (opened when closed) for the settings windows to write:
// edits it, or appends it when the bank has no plan row yet. The caller sets the fields and
// posts (or cancels).
void editStudyPlanRow(Dataset& plan);
