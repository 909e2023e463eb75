#pragma once

#include <QString>

class Dataset;

// The totals over every day of the study log: answers given, wrong answers and the
// percentage of right answers ("0" while nothing was answered, else two decimals).
struct LogTotals {
    qint64 answers = 0;
    qint64 wrong = 0;
    QString rate;
};

// Sums the log on `query` (an empty log gives 0, 0 and "0").
LogTotals readLogTotals(Dataset& query);
