/*
 * Converts pixel lengths to twips and works out each table column's width in twips from the table
 * format's column-width constraints.
 */
#include "table_widths.h"

#include <QTextTable>

#include <algorithm>
#include <cmath>

// Example: 4.5 pixels are 67.5 twips, which rounds to 68.
int pixelsToTwips(double pixels) {
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel));
}

std::vector<int> tableColumnTwips(const QTextTable* table, int tableWidth, int minColumn) {
    const int columns = table->columns();
    const QList<QTextLength> constraints = table->format().columnWidthConstraints();
    std::vector<int> widths(columns, 0);
    int used = 0;
    int open = 0;
    for (int c = 0; c < columns; ++c) {
        // A column past the end of the constraint list, a variable length, or a length that comes
        // out at 0 or below is left open.
        const QTextLength length = c < constraints.size() ? constraints[c] : QTextLength();
        if (length.type() == QTextLength::FixedLength)
            widths[c] = pixelsToTwips(length.rawValue());
        else if (length.type() == QTextLength::PercentageLength)
            widths[c] = static_cast<int>(length.rawValue() * tableWidth / 100);
        if (widths[c] > 0)
            used += widths[c];
        else
            ++open;
    }
    // Example: a table 9000 wide with one fixed column of 100 pixels (1500), one at 50% (4500) and
    // one open column gives the open one 3000. When the set widths already use the whole table,
    // each open column gets minColumn.
    const int share = open > 0 ? std::max(minColumn, (tableWidth - used) / open) : 0;
    for (int& w : widths) {
        if (w <= 0)
            w = share;
    }
    return widths;
}
