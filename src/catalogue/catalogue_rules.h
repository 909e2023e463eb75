#pragma once

#include <QString>
#include <QStringList>

// Rules of the exam-point catalogue grid, free of any window.

// A counter as the grid shows it: right-aligned in 9 characters (preceded by 9 minus its
// length spaces; 9 or more characters get none; an empty value is 9 spaces).
QString alignedCounter(const QString& text);

// An entry whose trimmed id has 1 or 2 characters is a heading (a group of entries) and
// has no exam points of its own.
bool isCatalogueHeading(const QString& id);

// The first of `names` (the grid's entry names, top to bottom) that contains the trimmed
// search text, as a plain case-sensitive substring; its index, or -1 when the search is
// empty or blank, or nothing matches. Every search starts again from the top.
int findCatalogueRow(const QStringList& names, const QString& search);

// The key-point threshold of an entry: its question count (the grid's text; leading blanks
// ignored) divided by its number of exam points, in whole numbers. A result of 0 or less,
// no exam points, or a count that is not a number give 1.
int keyPointThreshold(const QString& questionCount, qint64 examPoints);
