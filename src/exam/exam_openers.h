#pragma once

// How the exam window is reached: a new mock exam from the menu, and the review of a
// stored paper from the score register.

#include "exam_hooks.h"

#include <QString>

#include <random>

class QWidget;

// The "mnks".."mnks5" commands: ExamType := `examType`; a new paper of that type is
// registered, created, drawn and opened in one transaction while the progress window shows
// each stage (pending messages are processed, user input is not). A paper that cannot be
// made ends the program after its message. Otherwise the progress window goes and the exam
// window shows the paper modally, until the sitting and its review are over; then it is
// freed. `random` draws the paper (paperRandom() in the program).
void StartMockExam(int examType, const ExamHooks& hooks, std::mt19937& random);
void StartMockExam(int examType, const ExamHooks& hooks);

// The register's review (RegisterHooks::reviewPaper): the stored paper `table` in the exam
// window in mode "old", with the exam type its name carries (examTypeOfPaper), its score
// and time used as the register holds them; modal, freed afterwards. The progress window
// is hidden before the exam window shows.
void ReviewStoredPaper(const QString& table, const QString& name, double score,
                       const QString& timeUsed, const ExamHooks& hooks);
