#pragma once

// A new mock-exam paper: its numbers and name, its register row in tab_cj, its table,
// and the whole creation sequence (register, create, draw, first opening) as one
// transaction that leaves nothing behind when any step fails.

#include "schema.h"  // paperTableDdl

#include <QDate>
#include <QString>

#include <functional>
#include <random>

class Database;
class TDM1;

// Serial number (tab_cj.A3_1) and table name (tab_cj.A1) of the next paper.
struct PaperNumbers {
    int serial = 1;
    QString tableName;
};

// Both numbers come from the register row with the highest serial: its serial + 1, and
// the number its table name carries after "tab_exam" + 1 (1 when the register is empty or
// that name carries no number). The table number is then raised until no register row
// names it and no table of that name exists, so a new paper never meets a leftover.
// Raises DbError.
PaperNumbers nextPaperNumbers(Database& db);

// The number `tableName` carries after "tab_exam" (trimmed; digits only), or 0 when none.
int paperTableNumber(const QString& tableName);

// "2026年12月11日" + the exam type's paper title + "[serial]".
QString paperName(const QDate& day, int examType, int serial);

// A registered paper.
struct NewPaper {
    QString tableName;  // tab_cj.A1
    QString name;       // tab_cj.A3
    int serial = 0;     // tab_cj.A3_1
    QString date;       // tab_cj.D1, "yyyy-MM-dd"
};

// Numbers the next paper of `examType`, posts its register row (dated dm.today()) and
// creates its empty table, in one transaction nested in the caller's if there is one.
// Raises DbError, with nothing of the paper left unless the caller's transaction is
// committed anyway.
NewPaper registerPaper(TDM1& dm, int examType);

// Opens the paper `tableName` on dm.Cn1Query_exam (all rows, ordered by A13, A1), its
// posts going to the paper table by A1. A new sitting first empties every E2_1, so each
// question starts unanswered. Returns the number of questions. Raises DbError.
int openPaperRows(TDM1& dm, const QString& tableName, bool newSitting);

// The steps of createNewPaper, for the progress window.
enum class PaperStage { Initialising, CreatingTable, Generating, Opening };
// "正在初始化数据...", "正在建立数据表...", "正在整理数据...", "正在出卷...".
QString paperStageText(PaperStage stage);

// Why a new paper could not be made; each ends the program after its message.
enum class PaperFailure { None, Table, EmptyPool, Draw, Open };
// "建立数据表时发生错误！", "没有发现题目！", "提取数据时发生错误！", "无法打开试卷！";
// empty for None. The caption is "错误".
QString paperFailureText(PaperFailure failure);

struct PaperCreation {
    PaperFailure failure = PaperFailure::None;
    NewPaper paper;
    int questions = 0;  // rows of the opened paper
    QString detail;     // the database's message of a failure, for the log
};

// The whole creation of a new paper of `examType`: register row and table, the random
// draw (paper_generation.h) with `random`, and the first opening of the paper on
// dm.Cn1Query_exam (E2_1 emptied). Committed only when the opened paper holds questions;
// on any failure everything is rolled back (no register row, no table, Cn1Query_exam
// closed) before it returns. `progress` is told each stage before it runs; it may process
// pending events (never user input).
PaperCreation createNewPaper(TDM1& dm, int examType, std::mt19937& random,
                             const std::function<void(PaperStage)>& progress = {});
