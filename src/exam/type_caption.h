#pragma once

// How a paper names its question types: from the question-type table of the paper's exam
// type, tab_txN.

#include <QString>

class Database;

// "tab_tx" + the exam type; a type outside 1..5 (0 among them) reads as 1.
QString questionTypeTable(int examType);

// B1 of the row of tab_txN (N = `examType`) whose A1 is `TypeCode`, or "未知题型" when
// there is none. Raises DbError.
QString TypeCaption(Database& db, int examType, int TypeCode);

// TypeCaption + " 每题" + Marks + "分 共" + Marks * Count + "分", e.g. "单选 每题1分 共30分".
QString TypeScoreText(Database& db, int examType, int TypeCode, int Marks, int Count);

// The type label beside the question number: TypeScoreText with the type's own B3 (marks)
// and B2 (count), or an empty text when tab_txN has no row for the code.
QString typeLabel(Database& db, int examType, int typeCode);
