#pragma once

#include <QString>

class Dataset;

// The study plan as the plan window edits it (the one row of tab_plan).
struct StudyPlan {
    int planMark = 0;       // 0 questions per day, 1 minutes per day
    qint64 planAmount = 0;  // questions per day
    qint64 planTime = 0;    // minutes per day
    QString examDate;       // as stored
};

// Reads the plan from the first row of `plan` (opened if closed).
StudyPlan readStudyPlan(Dataset& plan);
// Writes the plan into the first row of `plan` (opened if closed), the exam date as
// "yyyy-MM-dd". The exam date must be a valid date.
void saveStudyPlan(Dataset& plan, const StudyPlan& values);
