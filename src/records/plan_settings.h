#pragma once

#include "exit_check.h"

#include <QString>

class Dataset;

// What the plan window edits in the one row of tab_plan: the plan the exit check
// measures, and the exam date as stored.
struct PlanSettings {
    StudyPlanFigures figures;
    QString examDate;
};

// Reads the settings from the first row of `plan` (opened if closed).
PlanSettings readPlanSettings(Dataset& plan);
// Writes them into the first row of `plan` (opened if closed), the exam date as
// "yyyy-MM-dd"; the other columns of the row keep their values. An exam date that is not
// a date raises std::invalid_argument before anything is written.
void savePlanSettings(Dataset& plan, const PlanSettings& settings);
