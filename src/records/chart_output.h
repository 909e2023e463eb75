#pragma once

#include <QString>

class QPrinter;
class QWidget;

// A chart as the user sees it, saved as a Windows bitmap (the format is given, whatever
// the file is called). False when the file cannot be written.
bool saveChartBitmap(QWidget& chart, const QString& path);

// A chart drawn on one page at the printer's resolution, scaled to the page and placed at
// its top. False when the printer cannot be used.
bool printChart(QWidget& chart, QPrinter& printer);
