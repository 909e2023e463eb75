#pragma once

class Database;

// The answer time of each question type of exam type `examType` (0 reads as 1), from the
// time column of tab_txN (minutes), into AnswerTimes and AnswerTimeTypes: one step of the
// 100-step answer gauge in milliseconds (minutes * 600, rounded half to even) and the type
// code, in the table's order. A table without rows leaves both as they were.
void LoadAnswerTimes(Database& db, int examType);
