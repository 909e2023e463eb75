#pragma once

#include <QString>

class Dataset;

// The two settings of the mock exam in the first row of tab_plan: LeastMark, the lowest
// score for which a finished paper stays in the register, and ExamTime, the duration in
// seconds, which the exam settings edit in whole minutes.
struct ExamSettingsTexts {
    QString leastMark;
    QString examMinutes;
};

// The settings as the window shows them: LeastMark as stored, ExamTime in whole minutes
// (rounded down). Opens `plan` if closed and moves to its first row.
ExamSettingsTexts ReadExamSettings(Dataset& plan);

// Stores LeastMark and ExamTime (minutes * 60) in the first row of `plan`, appended when the
// bank has none (editStudyPlanRow). Both texts must
// be whole numbers of digits; otherwise, or when the row cannot be written, it throws and
// nothing is stored.
void SaveExamSettings(Dataset& plan, const ExamSettingsTexts& settings);

// The default minimum mark: half the full marks, rounded toward zero.
int DefaultLeastMark(int fullMarks);
// The default duration of a mock exam in minutes.
constexpr int kDefaultExamMinutes = 120;
