#include "log_totals.h"

#include "dataset.h"
#include "time_text.h"

LogTotals readLogTotals(Dataset& query) {
    query.open(QStringLiteral("select sum(A2) as count_d1,sum(A3) as count_d2 from tab_rz "));
    LogTotals totals;
    // The sums of an empty log are NULL, which read as 0.
    totals.answers = query.field(QStringLiteral("count_d1")).asInteger();
    totals.wrong = query.field(QStringLiteral("count_d2")).asInteger();
    totals.rate = rateText(totals.answers, totals.wrong);
    return totals;
}
