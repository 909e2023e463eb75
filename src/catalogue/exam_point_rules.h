#pragma once

#include <QString>

// Rules of one exam point (a tab_rule row), free of any window.

// The one-line statistics note under an exam point's text: its four counters, or, when no
// question refers to it (q of 0 or less), the advice to read it all the same.
QString examPointNote(qint64 q, qint64 q1, qint64 q2, qint64 q4);

// The note shown for an exam point without questions.
QString examPointReadOnlyNote();

// An exam point as a list item: its title without trailing blanks, followed by
// "(" + q + ")" when q is greater than 0.
QString examPointItemText(const QString& title, qint64 q);

// A title without trailing blanks (characters up to U+0020).
QString trimmedRight(const QString& text);

// The practice set of one exam point: every question that holds `ftid` in any of K3..K12,
// voided ones included, in the bank's own order. The columns are those a practice window
// reads; the set has no xx and no ecount.
QString examPointPracticeSql(const QString& ftid);
