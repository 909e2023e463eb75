#pragma once

// Ending a mock exam: what handing in and the time limit decide, grading against the
// marks of the question types, the minimum mark, and the register's score and time.

#include <QString>

class Database;
class TDM1;

// The question-number pad's size: a paper without a single answer (n >= this) is dropped
// without a question.
inline constexpr int kNumberPadSize = 100;
// A discarded sitting with fewer unanswered questions than this still counts as study time.
inline constexpr int kStudyTimeUnanswered = 50;

// Questions of the paper whose E2_1 is empty or NULL. Raises DbError.
int unansweredCount(Database& db, const QString& PaperTable);

// The hand-in question: "恭喜你已经做完试卷，确定要交卷吗？" for 0, else
// "你还有" + n + "道题未做，确定要交卷吗？". (Caption "提示", kind 2, page 0, set "Exam".)
QString handInQuestion(int unanswered);

// What ends, or does not end, a sitting.
enum class ExamEnding {
    Grade,                // GradePaper, then the review in the same window
    Drop,                 // DropPaperTable and close; nothing counted
    DropAddingStudyTime,  // DropPaperTable, AddStudyTime(elapsed) and close
    Resume,               // the exam goes on, the clock resumes
};

// Whether handing in asks the three-button question; false drops the paper unasked.
bool handInAsks(int unanswered);
// The answer to the hand-in question: 1 "确定" grades, 2 "作废" drops (adding the time
// when fewer than 50 are unanswered), 3 "取消" (and anything else) resumes. With nothing
// answered at all (see handInAsks) the paper is dropped whatever the result.
ExamEnding handInEnding(int unanswered, int dialogResult);
// After "很遗憾，考试时间到了！": grade unless nothing at all was answered.
ExamEnding timeUpEnding(int unanswered);

// Whether the time limit has come: the elapsed whole seconds reach or pass `examTime`
// (a skipped tick must not let the exam run on); `examTime` of 0 or less sets no limit.
bool timeIsUp(qint64 elapsedSeconds, qint64 examTime);

// ExamTime (seconds) and LeastMark of the first row of tab_plan; 0 without a row.
qint64 examTimeLimit(Database& db);
int leastMark(Database& db);

// The paper's score: the sum of B3 of tab_txN (N = `examType`) over the questions whose
// answer E2_1 equals A2 exactly. An empty answer never scores, even against an empty A2;
// a type code without a tab_txN row adds nothing. Raises DbError.
double paperScore(Database& db, int examType, const QString& PaperTable);

// A paper below the minimum mark is dropped when its review closes; equal is not below.
bool BelowLeastMark(int LeastMark, double score);

struct PaperGrade {
    double score = 0;
    bool belowLeastMark = false;
};

// Grades the paper `PaperTable` of `examType`: the score, the minimum-mark verdict, A6 :=
// score and D2 := Elapsed in its register row (when there is one), and Elapsed added to
// today's study time, in one transaction. Raises DbError ("发生错误！") with nothing
// written.
PaperGrade GradePaper(TDM1& dm, int examType, const QString& PaperTable, const QString& Elapsed);

// "得分：" + the score in general form ("60", "62.5") + " 分".
QString scoreText(double score);

// The exam type of a stored paper: the type whose paper title its name carries (the
// longest such title), or `current` (0 reading as 1) when none does.
int examTypeOfPaper(const QString& paperName, int current);
