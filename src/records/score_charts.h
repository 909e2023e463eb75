#pragma once

#include "chart_rows.h"

#include <QVector>

class ChartPanel;
class QChart;

// The three charts of the score chart, filled from the chapter rows: each with its title,
// the values on the bars or slices and a legend naming the chapters with their values;
// row i keeps its own colour (rowColor) where a row has one. They start with depth.

// How often questions were answered and answered wrong: two bar series side by side,
// "已做题次" (D1) and "做错题次" (D2) in their default colours, one group per chapter.
void fillFrequencyChart(ChartPanel& panel, const QVector<ChartRow>& rows);
// How the questions are spread over the chapters: a pie "习题分布" of C3 per row.
void fillDistributionChart(ChartPanel& panel, const QVector<ChartRow>& rows);
// How far each chapter has got: one bar per row with questions, its progress in per cent.
void fillProgressChart(ChartPanel& panel, const QVector<ChartRow>& rows);

// Depth: bars and slices shaded by a gradient over a drop shadow; off, flat colours.
void setChartDepth(QChart& chart, bool on);
bool chartHasDepth(const QChart& chart);
// The values on the bars (both bar series) or slices.
void setChartMarks(QChart& chart, bool on);
