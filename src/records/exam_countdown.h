#pragma once

#include <QDate>
#include <QString>

// What the plan window shows of the days left until the exam.
struct Countdown {
    QString caption;           // epLabel1
    QString number;            // Label1: the days, "999" from 1000 days on
    bool numberShown = false;  // Label1 and "天"
    quint32 colorNumber = 0;   // Label1's colour number: green over a week ahead, else red
};

// The exam date of a date field's text: "yyyy-MM-dd" (what is stored; a longer stored text
// is read by its first ten characters), also "yyyy-M-d" and "yyyy/M/d" as typed. Invalid
// when the text is none of these.
QDate examDateFromText(const QString& text);

// The countdown for an exam on `exam` seen on `today`. Without a valid exam date the
// caption asks for one and no number is shown.
Countdown countdownFor(const QDate& exam, const QDate& today);
