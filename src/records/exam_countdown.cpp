/*
 * Parses exam-date text in a few accepted forms. Turns an exam date and today's date into the
 * countdown's caption, day number, visibility and colour number.
 */
#include "exam_countdown.h"

#include "jet_text.h"

namespace {
constexpr quint32 kGreen = 2476900;
constexpr quint32 kRed = 255;
}  // namespace

QDate examDateFromText(const QString& text) {
    const QString t = jetTrim(text);
    // The first ten characters are tried strictly first, so text after a full yyyy-MM-dd is
    // ignored. The looser forms must match the whole trimmed text.
    QDate date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        return date;
    for (const QString& format : {QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d")}) {
        date = QDate::fromString(t, format);
        if (date.isValid())
            return date;
    }
    return {};
}

Countdown countdownFor(const QDate& exam, const QDate& today) {
    Countdown c;
    if (!exam.isValid() || !today.isValid()) {
        c.caption = QStringLiteral("请设定考试日期");
        return c;
    }
    const qint64 days = today.daysTo(exam);
    // A past date gives a negative number here, but it stays hidden, because only the future
    // branch shows it.
    c.number = days < 1000 ? QString::number(days) : QStringLiteral("999");
    if (days < 0) {
        c.caption = QStringLiteral("考试已结束！");
    } else if (days == 0) {
        c.caption = QStringLiteral("祝考试成功！");
    } else {
        c.caption = QStringLiteral("距离考试还有");
        c.numberShown = true;
        // Exactly 7 days ahead takes kRed; 8 days takes kGreen.
        c.colorNumber = days > 7 ? kGreen : kRed;
    }
    return c;
}
