#pragma once

#include "exit_check.h"

#include <QDate>
#include <QMap>
#include <QString>

class Database;

// What the study log holds for one day.
struct StudyDay {
    qint64 answers = 0;
    qint64 wrong = 0;
    qint64 seconds = 0;
};
using StudyDays = QMap<QDate, StudyDay>;

// The log's days from `from` (an invalid date: the first day logged) to `to`, both
// included. Rows whose date cannot be read are left out.
StudyDays readStudyDays(Database& db, const QDate& from, const QDate& to);

// The day's goal as the plan sets it: questions (kind 0) or minutes (kind 1) per day.
// Any other kind has no goal.
struct DailyGoal {
    enum class Measure { Answers, Minutes, None };
    Measure measure = Measure::None;
    qint64 target = 0;
};
DailyGoal dailyGoal(const StudyPlanFigures& plan);

// How strongly a day is shaded: 0 nothing studied; 1, 2 and 3 under a third, under two
// thirds and under the whole of the day's goal; 4 the goal met or beyond. Without a goal
// (or a goal of 0) every day with answers is a 4.
int studyShade(const StudyDay& day, const DailyGoal& goal);

// Study days in a row up to today; while today has no answers yet the run up to
// yesterday still counts.
int studyStreak(const StudyDays& days, const QDate& today);

// The first day the calendar shows: the Monday `weeks` - 1 weeks before today's week.
QDate calendarStart(const QDate& today, int weeks);
