#pragma once

#include <QColor>
#include <QString>
#include <QVector>

#include <optional>

class Dataset;

// One chapter row of the score chart: its name and counters.
struct ChartRow {
    QString name;          // C2
    qint64 questions = 0;  // C3
    qint64 answered = 0;   // C4, questions answered at least once
    qint64 answers = 0;    // D1
    qint64 wrong = 0;      // D2
};

// The chapter rows marked for the chart (C7 = "0"), in display order, read on `query`.
QVector<ChartRow> readChartRows(Dataset& query);
// The questions of the marked rows together, read on `query` (0 when there are none).
qint64 chartQuestionTotal(Dataset& query);

// A row's progress in whole per cent: answered / questions * 100, a half going to the
// even neighbour; none for a row without questions.
std::optional<int> progressPercent(qint64 answered, qint64 questions);

// The colour number of row `row` (from 0): 255 + 80000 * row, red for the first row.
quint32 rowColorNumber(int row);
QColor rowColor(int row);
