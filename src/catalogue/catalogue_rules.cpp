/*
 * Window-free helpers for the exam-point catalogue grid: padding counters, telling headings from
 * entries, searching names, and the key-point threshold.
 */
#include "catalogue_rules.h"

#include "jet_text.h"

#include <climits>

QString alignedCounter(const QString& text) {
    constexpr qsizetype width = 9;
    if (text.size() >= width)
        return text;
    // For example "42" gets seven spaces in front.
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

bool isCatalogueHeading(const QString& id) {
    // Blanks around the id do not count toward its length.
    const qsizetype length = jetTrim(id).size();
    return length == 1 || length == 2;
}

int findCatalogueRow(const QStringList& names, const QString& search) {
    const QString wanted = jetTrim(search);
    // A blank search would be "found" in every name: it finds nothing instead.
    if (wanted.isEmpty())
        return -1;
    for (int row = 0; row < names.size(); ++row) {
        if (names.at(row).contains(wanted, Qt::CaseSensitive))
            return row;
    }
    return -1;
}

int keyPointThreshold(const QString& questionCount, qint64 examPoints) {
    qsizetype start = 0;
    // Leading characters up to U+0020 are skipped so that a padded counter such as "       25"
    // still parses.
    while (start < questionCount.size() && questionCount.at(start).unicode() <= 0x20)
        ++start;
    bool ok = false;
    const qint64 questions = questionCount.mid(start).toLongLong(&ok);
    if (!ok || examPoints == 0)
        return 1;
    // "25" over 4 exam points gives 6, and "3" over 5 gives 0, which is raised to 1 below.
    const qint64 threshold = questions / examPoints;  // truncates toward zero
    if (threshold <= 0)
        return 1;
    // Clamped to INT_MAX because the 64-bit quotient may not fit in an int.
    return threshold > INT_MAX ? INT_MAX : static_cast<int>(threshold);
}
