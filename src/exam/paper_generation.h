#pragma once

// Filling a new paper with questions drawn at random from the bank: the pool of the exam
// type, then for each question type and chapter prefix of the draw plan (exam_plan.h) a
// fixed number of distinct questions.

#include <QString>

#include <random>
#include <vector>

class Database;
class Dataset;
class TDM1;

// A generator for one paper, seeded from a high-resolution clock. Tests seed their own.
std::mt19937 paperRandom();

// The pool's chapter condition of an exam type: its chapter prefixes (those of its draw
// plan) compared with the start of A10, e.g. "(substr(A10,1,1) = '1' or substr(A10,1,1) =
// '2')"; empty for a type outside 1..5.
QString poolChapterCondition(int examType);

// Opens the pool of `examType` on `pool` (the question query, Cn1Query_tm): its filter is
// cleared first, then the tab_answ rows of the type's chapters that are not voided
// (F1 <> 1, so a NULL F1 is never drawn either), fewest answers (E3) first. Returns its
// row count. Raises DbError.
int openPool(Dataset& pool, int examType);

// Record numbers 1..n of a view of `n` rows to draw `count` questions from: `count`
// distinct positions uniformly from 1..n-1 (the last, most answered row stays out; with
// n = 1 the one row), or every position 1..n when the view holds too few rows for that.
// In drawing order.
std::vector<int> drawPositions(int n, int count, std::mt19937& random);

// Draws `Count` questions of type `TypeCode` whose chapter starts with `ChapterPrefix`
// from the open pool (filtered for the draw; the filter stays set). Returns the condition
// naming them, " a.A1='id' or a.A1='id'" (latest drawn first, ids quoted), or an empty
// text when the view is empty. Raises DbError.
QString DrawQuestions(Dataset& pool, int TypeCode, int Count, const QString& ChapterPrefix,
                      std::mt19937& random);

// Copies the questions that `Condition` names (DrawQuestions) from tab_answ, with jx of
// tab_exer, into the paper table; a question without a tab_exer row is left out. An empty
// condition does nothing. Raises DbError.
void InsertDrawnQuestions(Database& db, const QString& TableName, const QString& Condition);

// Draws and inserts every (chapter prefix, count) of the plan of `ExamType` for `TypeCode`,
// in the plan's order.
void FillPaperType(Dataset& pool, Database& db, int ExamType, const QString& TableName,
                   int TypeCode, std::mt19937& random);

enum class Generation {
    Drawn,      // every type of the plan drawn (a short view simply gives fewer questions)
    EmptyPool,  // the exam type's pool holds no question: "没有发现题目！"
    NoPlan,     // an exam type outside 1..5: nothing drawn
};

// Generates the paper `tableName` of `examType`: the pool opened on dm.Cn1Query_tm,
// dm.Cn1Table_tx pointed at tab_txN, and each of its types with B2 > 0 filled by the plan.
// Afterwards the pool stays open with no filter (the exam window records answers in it).
// A database error is raised as DbError ("提取数据时发生错误！" to the user); run it inside
// the creation's transaction so that nothing of the paper is left then.
Generation generatePaper(TDM1& dm, int examType, const QString& tableName, std::mt19937& random);
