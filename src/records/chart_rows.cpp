/*
 * Reads the chapter rows flagged for the chart and derives per-row figures from them. Progress is
 * a percentage computed in integer arithmetic, with ties rounding to even. The colour number steps
 * by 80000 per row and is turned into a QColor by the shared colour helper.
 */
#include "chart_rows.h"

#include "app_look.h"
#include "dataset.h"

#include <cmath>

QVector<ChartRow> readChartRows(Dataset& query) {
    query.open(QStringLiteral("select * from tab_kmmc where C7='0' order by bh"));
    QVector<ChartRow> rows;
    rows.reserve(query.recordCount());
    for (query.first(); !query.eof(); query.next()) {
        ChartRow r;
        r.name = query.field(QStringLiteral("C2")).asString();
        r.questions = query.field(QStringLiteral("C3")).asInteger();
        r.answered = query.field(QStringLiteral("C4")).asInteger();
        r.answers = query.field(QStringLiteral("D1")).asInteger();
        r.wrong = query.field(QStringLiteral("D2")).asInteger();
        rows << r;
    }
    return rows;
}

qint64 chartQuestionTotal(Dataset& query) {
    query.open(QStringLiteral("select sum(C3) as sumc3 from tab_kmmc where C7='0'"));
    return query.field(QStringLiteral("sumc3")).asInteger();
}

std::optional<int> progressPercent(qint64 answered, qint64 questions) {
    if (questions == 0)
        return std::nullopt;
    if (answered < 0 || questions < 0) {
        // Counters are never negative; should one be, the plain rounding will do.
        return static_cast<int>(
            std::nearbyint(100.0 * static_cast<double>(answered) / static_cast<double>(questions)));
    }
    // Exact: a ratio such as 7/40 (17.5 %) is not exact in floating point.
    const qint64 scaled = answered * 100;
    // Example: 7 of 40 gives scaled 700, whole 17 and rest 20. twiceRest is then 40, equal to
    // questions, and 17 is odd, so the result is 18. For 1 of 8, whole is 12 and rest 4; twiceRest
    // 8 equals 8 and 12 is even, so the result stays 12.
    qint64 whole = scaled / questions;
    const qint64 twiceRest = 2 * (scaled % questions);
    if (twiceRest > questions || (twiceRest == questions && whole % 2 != 0))
        ++whole;
    return static_cast<int>(whole);
}

quint32 rowColorNumber(int row) {
    // Row 2 gives 255 + 160000 = 160255. The arithmetic is unsigned, so a very large or negative
    // row wraps modulo 2^32.
    return 255u + 80000u * static_cast<quint32>(row);
}

QColor rowColor(int row) {
    return colorFromBgr(rowColorNumber(row));
}
