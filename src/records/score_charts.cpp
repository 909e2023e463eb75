/*
 * Builds the three score charts on a ChartPanel and switches their depth shading and value labels.
 * Each fill clears the chart's series and axes, adds its series and stores every bar set's or
 * slice's base colour as a property. It then attaches a hidden category axis and a whole-number
 * value axis where bars are used, gives the panel its legend entries and finally turns depth on.
 * setChartDepth reads the stored colours back, because a gradient brush no longer carries its base
 * colour, so depth can be switched on and off repeatedly on the same chart.
 */
#include "score_charts.h"

#include "app_look.h"
#include "chart_panel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsDropShadowEffect>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>

namespace {

// Bars and slices remember their own colour: with depth their brush is a gradient.
const char* const kBaseColor = "lorvaneBaseColor";
const char* const kDepth = "lorvaneDepth";

// removeAllSeries deletes the series, while removeAxis hands each axis back to the caller, so the
// axes are deleted here explicitly.
QChart& clearChart(ChartPanel& panel, const QString& title) {
    QChart& chart = *panel.chart();
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    panel.setTitle(title);
    chart.setAnimationOptions(QChart::NoAnimation);
    chart.setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

void remember(QObject* item, const QColor& color) {
    item->setProperty(kBaseColor, color);
}

// Returns an invalid QColor for an item whose colour was never remembered.
QColor baseColor(const QObject* item) {
    return item->property(kBaseColor).value<QColor>();
}

// A bar lit from the left: light edge, its colour, a darker right side.
QBrush barBrush(const QColor& color, bool depth) {
    if (!depth)
        return QBrush(color);
    // In ObjectBoundingMode the gradient spans 0 to 1 across each bar's own rectangle, so every
    // bar gets the full light-to-dark run whatever its height.
    QLinearGradient g(0, 0, 1, 0);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0.0, color.lighter(145));
    g.setColorAt(0.35, color);
    g.setColorAt(1.0, color.darker(165));
    return QBrush(g);
}

// A slice lit from the top left.
QBrush sliceBrush(const QColor& color, bool depth) {
    if (!depth)
        return QBrush(color);
    QLinearGradient g(0, 0, 1, 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0.0, color.lighter(140));
    g.setColorAt(0.5, color);
    g.setColorAt(1.0, color.darker(150));
    return QBrush(g);
}

// A whole-number axis from 0: ticks 1, 2 or 5 times a power of ten apart, at most eight
// of them, the top a whole tick above `top`.
QValueAxis* valueAxis(QChart& chart, const QString& title, qint64 top) {
    // Tries 1, 2 and 5 times each power of ten in turn and keeps the first step s whose ceil(top /
    // s) is at most 8. For top 34: 1 gives 34 ticks, 2 gives 17 and 5 gives 7, so the step is 5
    // and the range is 0 to 35. For top 0 the step is 1 and the range is 0 to 1.
    qint64 step = 1;
    for (qint64 power = 1;; power *= 10) {
        const qint64 candidates[] = {power, 2 * power, 5 * power};
        const auto fits = [top](qint64 s) { return (top + s - 1) / s <= 8; };
        const auto found = std::find_if(std::begin(candidates), std::end(candidates), fits);
        if (found != std::end(candidates)) {
            step = *found;
            break;
        }
    }
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setTitleFont(sansFont(12, true));
    axis->setLabelsFont(sansFont(11));
    axis->setLabelFormat(QStringLiteral("%d"));
    // Dynamic ticks anchored at 0 place a tick at every multiple of the step.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(static_cast<qreal>(step));
    axis->setRange(0, static_cast<qreal>(std::max<qint64>((top + step - 1) / step, 1) * step));
    chart.addAxis(axis, Qt::AlignLeft);
    return axis;
}

// The chapters stand in the legend, so the axis along the bars is not shown.
QBarCategoryAxis* hiddenCategoryAxis(QChart& chart, const QString& title,
                                     const QStringList& categories) {
    // The bars still need a category axis to be placed by group, even though it is hidden.
    auto* axis = new QBarCategoryAxis;
    axis->setTitleText(title);
    axis->append(categories);
    chart.addAxis(axis, Qt::AlignBottom);
    axis->setVisible(false);
    return axis;
}

void styleBarSeries(QBarSeries* series) {
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsPrecision(12);
    for (QBarSet* set : series->barSets()) {
        set->setLabelFont(sansFont(11));
        set->setLabelColor(QColor(0x33, 0x41, 0x55));
        set->setBorderColor(Qt::transparent);
    }
}

}  // namespace

// Both sets share one category per row, and top is the larger of the two values across all rows.
void fillFrequencyChart(ChartPanel& panel, const QVector<ChartRow>& rows) {
    QChart& chart = clearChart(panel, QStringLiteral("频 度 统 计 图"));
    auto* series = new QBarSeries;
    auto* answers = new QBarSet(QStringLiteral("已做题次"));
    auto* wrong = new QBarSet(QStringLiteral("做错题次"));
    QStringList categories;
    qint64 top = 0;
    for (int i = 0; i < rows.size(); ++i) {
        *answers << static_cast<qreal>(rows[i].answers);
        *wrong << static_cast<qreal>(rows[i].wrong);
        // Names may repeat; the hidden axis needs distinct categories.
        categories << QString::number(i + 1);
        top = std::max({top, rows[i].answers, rows[i].wrong});
    }
    series->append(answers);
    series->append(wrong);
    chart.addSeries(series);
    QVector<LegendEntry> legend;
    // The default colours of the two series, kept for the depth shading.
    for (QBarSet* set : series->barSets()) {
        // These colours are read after addSeries, once the chart has given the sets their colours.
        remember(set, set->color());
        legend << LegendEntry{set->label(), set->color()};
    }
    styleBarSeries(series);
    series->attachAxis(hiddenCategoryAxis(chart, QStringLiteral("章    节"), categories));
    // A little room above the highest bar for its value.
    series->attachAxis(valueAxis(chart, QStringLiteral("题  次"), top + top / 10 + 1));
    // Then each chapter with its two values, in the order of the bar groups.
    for (const ChartRow& row : rows)
        legend << LegendEntry{
            QStringLiteral("%1：%2 / %3").arg(row.name).arg(row.answers).arg(row.wrong), {}};
    panel.setLegendEntries(legend);
    setChartDepth(chart, true);
}

void fillDistributionChart(ChartPanel& panel, const QVector<ChartRow>& rows) {
    QChart& chart = clearChart(panel, QStringLiteral("习题分布统计图"));
    auto* pie = new QPieSeries;
    pie->setName(QStringLiteral("习题分布"));
    // The pie takes 0.66 of the plot, which leaves room for the label arms.
    pie->setPieSize(0.66);
    QVector<LegendEntry> legend;
    for (int i = 0; i < rows.size(); ++i) {
        QPieSlice* slice = pie->append(rows[i].name, static_cast<qreal>(rows[i].questions));
        remember(slice, rowColor(i));
        slice->setBorderColor(Qt::white);
        slice->setLabelFont(sansFont(11));
        slice->setLabelArmLengthFactor(0.12);
        legend << LegendEntry{QStringLiteral("%1：%2").arg(rows[i].name).arg(rows[i].questions),
                              rowColor(i)};
    }
    chart.addSeries(pie);
    // On each slice: the chapter and its share.
    for (int i = 0; i < pie->count(); ++i) {
        QPieSlice* slice = pie->slices()[i];
        const qreal share = pie->sum() > 0 ? slice->percentage() * 100.0 : 0.0;
        slice->setLabel(QStringLiteral("%1 %2%").arg(rows[i].name).arg(share, 0, 'f', 1));
        slice->setLabelVisible(true);
    }
    panel.setLegendEntries(legend);
    setChartDepth(chart, true);
}

void fillProgressChart(ChartPanel& panel, const QVector<ChartRow>& rows) {
    QChart& chart = clearChart(panel, QStringLiteral("进度统计图"));
    auto* series = new QBarSeries;
    series->setName(QStringLiteral("进度"));
    QVector<LegendEntry> legend;
    // Starting at 100 keeps the axis at least 0 to 100 (step 20). Only a progress above 100 raises
    // it.
    int top = 100;
    for (int i = 0; i < rows.size(); ++i) {
        const std::optional<int> progress = progressPercent(rows[i].answered, rows[i].questions);
        if (!progress)
            continue;  // a chapter without questions has no progress
        // Each chapter is its own bar set in the single category "进度", so the bars stand side by
        // side in one group and the legend names them.
        auto* set = new QBarSet(rows[i].name);
        *set << *progress;
        remember(set, rowColor(i));
        series->append(set);
        legend << LegendEntry{QStringLiteral("%1：%2%").arg(rows[i].name).arg(*progress),
                              rowColor(i)};
        top = std::max(top, *progress);
    }
    chart.addSeries(series);
    styleBarSeries(series);
    series->attachAxis(
        hiddenCategoryAxis(chart, QStringLiteral("章   节"), {QStringLiteral("进度")}));
    series->attachAxis(valueAxis(chart, QStringLiteral("进度(%)"), top));
    panel.setLegendEntries(legend);
    setChartDepth(chart, true);
}

// Stores the flag for chartHasDepth, then rebuilds every brush from the remembered base colour.
void setChartDepth(QChart& chart, bool on) {
    chart.setProperty(kDepth, on);
    for (QAbstractSeries* series : chart.series()) {
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets())
                set->setBrush(barBrush(baseColor(set), on));
        } else if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            for (QPieSlice* slice : pie->slices())
                slice->setBrush(sliceBrush(baseColor(slice), on));
        }
    }
    // The drawn bars and pie cast a soft shadow on the plot.
    for (QGraphicsItem* item : chart.childItems()) {
        // The drawn bar and pie items are found among the chart's child graphics items by class
        // name; all other items are left alone.
        QGraphicsObject* drawn = item->toGraphicsObject();
        if (drawn == nullptr ||
            !(drawn->inherits("AbstractBarChartItem") || drawn->inherits("PieChartItem")))
            continue;
        if (on) {
            auto* shadow = new QGraphicsDropShadowEffect;
            shadow->setBlurRadius(10);
            shadow->setOffset(4, 4);
            shadow->setColor(QColor(15, 23, 42, 90));
            // setGraphicsEffect deletes any effect already installed, so switching depth on again
            // does not pile up shadows. The nullptr branch removes and deletes it in the same way.
            drawn->setGraphicsEffect(shadow);  // the item owns it
        } else {
            drawn->setGraphicsEffect(nullptr);
        }
    }
}

bool chartHasDepth(const QChart& chart) {
    return chart.property(kDepth).toBool();
}

// Switches the value labels of every bar series and pie on the chart.
void setChartMarks(QChart& chart, bool on) {
    for (QAbstractSeries* series : chart.series()) {
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            bars->setLabelsVisible(on);
        else if (auto* pie = qobject_cast<QPieSeries*>(series))
            pie->setLabelsVisible(on);
    }
}
