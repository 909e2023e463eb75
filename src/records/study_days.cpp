/*
 * Reads the study log into per-day totals and derives the figures the study calendar shows: each
 * day's shade against the plan's daily goal, the current streak and the calendar's first day.
 * readStudyDays builds the StudyDays map that studyShade and studyStreak then read. dailyGoal
 * turns the plan's kind and amounts into the goal that studyShade compares against.
 */
#include "study_days.h"

#include "database.h"
#include "field.h"
#include "statement.h"
#include "time_text.h"

#include <stdexcept>

StudyDays readStudyDays(Database& db, const QDate& from, const QDate& to) {
    StudyDays days;
    const QString format = QStringLiteral("yyyy-MM-dd");
    // Stored dates compare by their first ten characters.
    Statement st(db, QStringLiteral("SELECT A1, A2, A3, D1 FROM tab_rz "
                                    "WHERE substr(A1,1,10) BETWEEN ? AND ?"));
    st.bind(1, from.isValid() ? from.toString(format) : QString());
    st.bind(2, to.toString(format));
    while (st.step()) {
        const QDate date = QDate::fromString(Field(st.column(0)).asString().left(10), format);
        if (!date.isValid())
            continue;
        // Several log rows on one date add into a single entry, because operator[] inserts a
        // zeroed StudyDay the first time a date is seen.
        StudyDay& day = days[date];
        day.answers += Field(st.column(1)).asInteger();
        day.wrong += Field(st.column(2)).asInteger();
        try {
            day.seconds += TimeTextToSeconds(Field(st.column(3)).asString());
        } catch (const std::exception&) {
            // A damaged time text shows as no time; the answers still count.
        }
    }
    return days;
}

DailyGoal dailyGoal(const StudyPlanFigures& plan) {
    DailyGoal goal;
    if (plan.planMark == 0) {
        goal.measure = DailyGoal::Measure::Answers;
        goal.target = plan.planAmount;
    } else if (plan.planMark == 1) {
        goal.measure = DailyGoal::Measure::Minutes;
        goal.target = plan.planTime;
    }
    return goal;
}

int studyShade(const StudyDay& day, const DailyGoal& goal) {
    if (day.answers <= 0 && day.seconds <= 0)
        return 0;
    const qint64 done =
        goal.measure == DailyGoal::Measure::Minutes ? day.seconds / 60 : day.answers;
    if (goal.measure == DailyGoal::Measure::None || goal.target <= 0 || done >= goal.target)
        return 4;
    // Thirds of the goal, compared without rounding: 3 * done against the target.
    if (3 * done < goal.target)
        return 1;
    if (3 * done < 2 * goal.target)
        return 2;
    return 3;
}

// Only answers make a studied day; a day with time logged but no answers breaks the run.
int studyStreak(const StudyDays& days, const QDate& today) {
    const auto studied = [&days](const QDate& d) {
        const auto it = days.constFind(d);
        return it != days.constEnd() && it->answers > 0;
    };
    // Example: answers yesterday and the day before but none yet today gives a streak of 2, not 0.
    QDate day = studied(today) ? today : today.addDays(-1);
    int streak = 0;
    while (studied(day)) {
        ++streak;
        day = day.addDays(-1);
    }
    return streak;
}

QDate calendarStart(const QDate& today, int weeks) {
    // dayOfWeek runs from 1 (Monday) to 7, so for a Wednesday this goes back 2 days; with 26 weeks
    // the result is 175 days before that Monday.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    return monday.addDays(-7 * (weeks - 1));
}
