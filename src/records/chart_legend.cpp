/*
 * Lays out and paints a chart legend. layOut is the one source of positions: vertically it stacks
 * one entry per line, horizontally it flows entries into centred rows that wrap at the width.
 * heightForWidth, sizeHint and paintEvent all reuse it, so the size asked for matches what is
 * drawn. setEntries and setVertical call updateGeometry so that layouts ask again.
 */
#include "chart_legend.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int kSwatch = 10;
constexpr int kSwatchGap = 5;
constexpr int kEntryGap = 16;
constexpr int kMargin = 6;
// Limits only the side legend's size hint; longer texts are elided when painted.
constexpr int kSideWidth = 230;  // at most, beside the chart
}  // namespace

ChartLegend::ChartLegend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChartLegend"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Horizontal by default, so the height depends on the width it gets.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChartLegend::setEntries(const QVector<LegendEntry>& entries) {
    entries_ = entries;
    updateGeometry();
    update();
}

QStringList ChartLegend::texts() const {
    QStringList t;
    for (const LegendEntry& e : entries_)
        t << e.text;
    return t;
}

void ChartLegend::setVertical(bool vertical) {
    vertical_ = vertical;
    QSizePolicy policy = vertical ? QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred)
                                  : QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Only the horizontal legend wraps, so only it reports height-for-width.
    policy.setHeightForWidth(!vertical);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

int ChartLegend::lineHeight() const {
    // Adds 4 px so lines do not touch.
    return fontMetrics().height() + 4;
}

int ChartLegend::entryWidth(const LegendEntry& entry) const {
    // The swatch and its gap take room only when the colour is valid.
    const int swatch = entry.color.isValid() ? kSwatch + kSwatchGap : 0;
    // Rounded up: a width one short of the text would elide it.
    return swatch +
           static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(entry.text))) + 1;
}

QVector<QRect> ChartLegend::layOut(int width) const {
    QVector<QRect> rects;
    const int line = lineHeight();
    if (vertical_) {
        int y = kMargin;
        for (const LegendEntry& e : entries_) {
            // Clipped to the width inside the margins; the paint step elides the text that no
            // longer fits.
            rects << QRect(kMargin, y, std::min(entryWidth(e), width - 2 * kMargin), line);
            y += line;
        }
        return rects;
    }
    // Rows that wrap, each centred.
    const int room = std::max(1, width - 2 * kMargin);
    int y = kMargin;
    int rowStart = 0;
    int x = 0;
    const auto centreRow = [&](int end) {
        // x still includes the gap after the row's last entry. With room 200 and entries 80 and 60
        // wide: x = 172, used = 156, shift = 6 + 22 = 28.
        const int used = x - kEntryGap;
        const int shift = kMargin + std::max(0, (room - used) / 2);
        for (int i = rowStart; i < end; ++i)
            rects[i].translate(shift, 0);
    };
    for (int i = 0; i < entries_.size(); ++i) {
        const int w = std::min(entryWidth(entries_[i]), room);
        // x > 0 lets the first entry of a row stand even when it fills the room, since w is
        // already capped at room.
        if (x > 0 && x + w > room) {
            centreRow(i);
            rowStart = i;
            x = 0;
            y += line;
        }
        rects << QRect(x, y, w, line);
        x += w + kEntryGap;
    }
    // With no entries there is no row to centre.
    if (!entries_.isEmpty())
        centreRow(static_cast<int>(entries_.size()));
    return rects;
}

int ChartLegend::heightForWidth(int width) const {
    if (entries_.isEmpty())
        return 0;
    const QVector<QRect> rects = layOut(width);
    // bottom() is inclusive, hence the +1 before the lower margin.
    return rects.last().bottom() + 1 + kMargin;
}

QSize ChartLegend::sizeHint() const {
    if (vertical_) {
        int widest = 0;
        for (const LegendEntry& e : entries_)
            widest = std::max(widest, entryWidth(e));
        return {std::min(widest, kSideWidth) + 2 * kMargin,
                static_cast<int>(entries_.size()) * lineHeight() + 2 * kMargin};
    }
    // A horizontal legend states its hint at a nominal width of 200.
    return {200, heightForWidth(200)};
}

QSize ChartLegend::minimumSizeHint() const {
    // A horizontal legend may shrink to nothing; a side one keeps its full hint.
    return vertical_ ? sizeHint() : QSize(0, 0);
}

void ChartLegend::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QVector<QRect> rects = layOut(width());
    // A side legend stands in the middle of the chart's height.
    const int shift =
        vertical_ && !rects.isEmpty() ? std::max(0, (height() - rects.last().bottom()) / 2) : 0;
    for (int i = 0; i < entries_.size(); ++i) {
        QRect r = rects[i].translated(0, shift);
        const LegendEntry& e = entries_[i];
        if (e.color.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(e.color);
            // The swatch is centred on the line, 1 px lower.
            p.drawRoundedRect(QRectF(r.x(), r.center().y() - kSwatch / 2.0 + 1, kSwatch, kSwatch),
                              2, 2);
            r.setLeft(r.left() + kSwatch + kSwatchGap);
        }
        p.setPen(QColor(0x33, 0x41, 0x55));
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(e.text, Qt::ElideRight, r.width()));
    }
}
