#pragma once

#include <QVector>

class TDM1;

// One line of the answer-time settings: a question type and its answer time in minutes.
struct AnswerTimeLine {
    int typeCode = 0;
    double minutes = 0.0;
};

// Points the data module's question-type table Cn1Table_tx at tab_txN of `examType`
// (0 reads as 1) and opens it if it is closed.
void OpenQuestionTypeTable(TDM1& dm, int examType);

// Stores the answer time of every line into the time column of tab_txN of `examType`,
// through Cn1Table_tx, in one transaction; a line whose type the table lacks is skipped.
// Then AnswerTimes and AnswerTimeTypes are read again from the table. On a failure it
// throws, and the table, Cn1Table_tx and both arrays stay as they were.
void SaveAnswerTimes(TDM1& dm, int examType, const QVector<AnswerTimeLine>& lines);
