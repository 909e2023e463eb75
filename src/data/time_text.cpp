/*
 * Converts between time texts and seconds, and formats success rates. TimeTextToSeconds walks the
 * text colon by colon, checking each part's conversion and each product and sum for 64-bit
 * overflow; the two formatters split seconds into hours, minutes and seconds by division and
 * differ only in how they pad the hours.
 */
#include "time_text.h"

#include "db_error.h"

#include <QtNumeric>

namespace {

[[noreturn]] void notAnInteger(const QString& part) {
    throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(part));
}

// The part as a whole number times `unit`; a part that is no number, or whose seconds do not
// fit in 64 bits, fails alike.
qint64 partSeconds(const QString& part, qint64 unit) {
    bool ok = false;
    const qint64 v = part.trimmed().toLongLong(&ok);
    // An empty or blank part, as in "1::30", fails like a part that is no number.
    if (!ok || part.trimmed().isEmpty())
        notAnInteger(part);
    qint64 seconds = 0;
    if (qMulOverflow(v, unit, &seconds))
        notAnInteger(part);
    return seconds;
}

qint64 addSeconds(qint64 total, qint64 seconds, const QString& part) {
    qint64 sum = 0;
    if (qAddOverflow(total, seconds, &sum))
        notAnInteger(part);
    return sum;
}

QString twoDigits(qint64 v) {
    return v < 10 ? QStringLiteral("0%1").arg(v) : QString::number(v);
}

}  // namespace

qint64 TimeTextToSeconds(const QString& text) {
    qint64 total = 0;
    int consumed = 0;
    QString rest = text;
    // "1:05:30" traces as 1 × 3600, then + 5 × 60, then the seconds part "30" after the loop:
    // 3930.
    while (rest.contains(QLatin1Char(':'))) {
        const int colon = rest.indexOf(QLatin1Char(':'));
        const QString part = rest.left(colon);
        rest = rest.mid(colon + 1);
        ++consumed;
        if (consumed == 1) {
            total = partSeconds(part, 3600);
        } else if (consumed == 2) {
            total = addSeconds(total, partSeconds(part, 60), part);
        } else {
            rest.clear();
            break;
        }
    }
    if (consumed == 2)
        total = addSeconds(total, partSeconds(rest.left(2), 1), rest);
    return total;
}

QString secondsToLogTime(qint64 seconds) {
    // 3930 gives h 1, m 5, s 30, written "01:05:30".
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds - h * 3600) / 60;
    const qint64 s = seconds - h * 3600 - m * 60;
    return twoDigits(h) + QLatin1Char(':') + twoDigits(m) + QLatin1Char(':') + twoDigits(s);
}

QString secondsToClockTime(qint64 seconds) {
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds - h * 3600) / 60;
    const qint64 s = seconds - h * 3600 - m * 60;
    return QString::number(h) + QLatin1Char(':') + twoDigits(m) + QLatin1Char(':') + twoDigits(s);
}

QString rateText(qint64 total, qint64 wrong) {
    if (total <= 0)
        return QStringLiteral("0");
    // Total 8 and wrong 2 give "75.00".
    return QString::asprintf(
        "%.2f", static_cast<double>(total - wrong) * 100.0 / static_cast<double>(total));
}
