#pragma once

#include <QString>

class Database;

// Ids of the questions a user enters: "US", the chapter code, the type code, the number of
// options and a sequence number shared by all of them, whose last four characters are the
// number (00001 .. 00999, then 1000 .. 9999).

inline constexpr int kMaxUserQuestionNumber = 9999;

// One more than the highest number among the ids that start with "U" (their last four
// characters read as a number; an id whose tail is no number does not count); 1 when
// there is none. A result above kMaxUserQuestionNumber means the numbers are used up.
int nextUserQuestionNumber(Database& db);

// The number as the id carries it: below 1000 padded to five digits, from 1000 on as is.
QString userQuestionNumberText(int number);

QString userQuestionId(const QString& chapterCode, int typeCode, int optionCount, int number);
