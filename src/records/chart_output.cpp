/*
 * Sends a chart widget to a file or a printer. The bitmap is a screen grab of the widget converted
 * to 32-bit RGB. Printing repaints the widget and its children through a painter that is scaled to
 * fit the page and centred across it.
 */
#include "chart_output.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

bool saveChartBitmap(QWidget& chart, const QString& path) {
    const QPixmap picture = chart.grab();
    if (picture.isNull())
        return false;
    return picture.toImage().convertToFormat(QImage::Format_RGB32).save(path, "BMP");
}

bool printChart(QWidget& chart, QPrinter& printer) {
    QPainter painter;
    // A zero width or height would divide by zero in the scale below, so the function fails before
    // the printer is opened.
    if (chart.width() <= 0 || chart.height() <= 0 || !painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    // The smaller ratio keeps both sides on the page: a 600×400 chart on a 4800×6000 viewport
    // takes min(8, 15) = 8.
    const qreal scale = std::min(static_cast<qreal>(page.width()) / chart.width(),
                                 static_cast<qreal>(page.height()) / chart.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(page.x() + (page.width() - chart.width() * scale) / 2, page.y());
    painter.scale(scale, scale);
    // The widgets paint again for the printer, so text and bars stay sharp.
    chart.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return painter.end();
}
