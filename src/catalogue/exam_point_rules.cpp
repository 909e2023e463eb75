/*
 * Text helpers for one exam point: its statistics note, its list label, and the SQL of its
 * practice set.
 */
#include "exam_point_rules.h"

#include "sql_text.h"

QString examPointReadOnlyNote() {
    return QStringLiteral("虽然针对该内容的习题没有，您仍要仔细阅读！");
}

QString examPointNote(qint64 q, qint64 q1, qint64 q2, qint64 q4) {
    // A point with no questions gets the reading advice instead of counters, whatever q1, q2 and
    // q4 hold.
    if (q <= 0)
        return examPointReadOnlyNote();
    return QStringLiteral("相关题数：") + QString::number(q) + QStringLiteral("题") +
           QStringLiteral("  已做题数：") + QString::number(q1) + QStringLiteral("题") +
           QStringLiteral("  已做道次：") + QString::number(q2) + QStringLiteral("次") +
           QStringLiteral("  做错道次：") + QString::number(q4) + QStringLiteral("次");
}

QString trimmedRight(const QString& text) {
    qsizetype end = text.size();
    // Every trailing character up to U+0020 is removed, control characters included; leading
    // blanks stay.
    while (end > 0 && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.left(end);
}

QString examPointItemText(const QString& title, qint64 q) {
    const QString shown = trimmedRight(title);
    if (q <= 0)
        return shown;
    // For example the title "ab  " with q of 3 gives "ab(3)".
    return shown + QLatin1Char('(') + QString::number(q) + QLatin1Char(')');
}

QString examPointPracticeSql(const QString& ftid) {
    // The ftid is spliced in through quoted() rather than bound, so the result is a complete
    // statement that needs no parameters.
    return QStringLiteral(
               "select a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,a14,e1,e2,e2_1,e3,"
               "e4,f1, csbs from tab_answ where ") +
           quoted(ftid) + QStringLiteral(" in (k3,k4,k5,k6,k7,k8,k9,k10,k11,k12)");
}
