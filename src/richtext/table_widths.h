#pragma once

#include <vector>

class QTextTable;

// Twips per screen pixel: 1440 twips per inch at 96 dots per inch.
constexpr double kTwipsPerPixel = 15.0;
int pixelsToTwips(double pixels);

// The width in twips of each column of `table` laid out `tableWidth` twips wide, for the
// writers of documents that give every column its width: fixed widths are converted,
// percentages taken of `tableWidth`, and the columns without a width share what is left,
// each at least `minColumn`.
std::vector<int> tableColumnTwips(const QTextTable* table, int tableWidth, int minColumn);
