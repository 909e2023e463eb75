/*
 * Draws the register's score trend as a Qt Charts view. The constructor builds one chart with a
 * solid score series and a dashed pass-mark series sharing two value axes. setScores fills both
 * series and fits the axes to them. It also keeps a copy of the points so the hover tooltip can
 * map a point's x value back to its paper's date and score.
 */
#include "frm_check_trend.h"

#include "app_look.h"

#include <QChart>
#include <QLineSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxTicks = 10;

}  // namespace

ScoreTrendChart::ScoreTrendChart(QWidget* parent)
    : QChartView(parent),
      scores_(new QLineSeries),
      passLine_(new QLineSeries),
      axisX_(new QValueAxis),
      axisY_(new QValueAxis) {
    setObjectName(QStringLiteral("chartTrend"));
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::NoFocus);

    auto* chart = new QChart;
    chart->setBackgroundRoundness(6);
    chart->setMargins(QMargins(4, 4, 4, 2));
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setFont(sansFont(11));

    scores_->setName(QStringLiteral("成绩"));
    scores_->setPointsVisible(true);
    QPen line(QColor(0x0f, 0x76, 0x6e));
    line.setWidth(2);
    scores_->setPen(line);
    passLine_->setName(QStringLiteral("及格线"));
    QPen dashed(QColor(0xdc, 0x26, 0x26));
    dashed.setStyle(Qt::DashLine);
    dashed.setWidth(1);
    passLine_->setPen(dashed);
    chart->addSeries(passLine_);
    chart->addSeries(scores_);

    for (QValueAxis* axis : {axisX_, axisY_}) {
        axis->setLabelsFont(sansFont(10));
        axis->setLabelFormat(QStringLiteral("%d"));
        axis->setGridLineColor(QColor(0xe2, 0xe8, 0xf0));
    }
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    for (QLineSeries* s : {passLine_, scores_}) {
        s->attachAxis(axisX_);
        s->attachAxis(axisY_);
    }
    setChart(chart);  // the view owns the chart, the chart its series and axes

    // The paper behind a point: its date and score.
    connect(scores_, &QLineSeries::hovered, this, [this](const QPointF& at, bool state) {
        // x values are paper numbers counted from 1, so rounding the hovered x to 3 gives
        // points_[2].
        const auto i = static_cast<qsizetype>(std::lround(at.x())) - 1;
        if (!state || i < 0 || i >= points_.size()) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(),
                           QStringLiteral("%1  %2 分")
                               .arg(points_[i].date, QString::number(points_[i].score, 'g', 15)));
    });
}

void ScoreTrendChart::setScores(const QVector<ScorePoint>& points, int passMark, int fullMarks) {
    points_ = points;
    const auto n = static_cast<int>(points.size());
    setVisible(n >= 2);
    QList<QPointF> line;
    // The y axis top starts at the largest of full marks, pass mark and 1, so it is never 0, and
    // grows to any higher score.
    double top = std::max({fullMarks, passMark, 1});
    for (int i = 0; i < n; ++i) {
        line.append(QPointF(i + 1, points[i].score));
        top = std::max(top, points[i].score);
    }
    scores_->replace(line);
    // The pass line always spans the same x range as the axis, at least 1 to 2, so it stays drawn
    // across the whole chart.
    passLine_->replace({QPointF(1, passMark), QPointF(std::max(n, 2), passMark)});
    // Whole paper numbers on the time axis, at most about ten of them.
    axisX_->setRange(1, std::max(n, 2));
    axisX_->setTickType(QValueAxis::TicksDynamic);
    axisX_->setTickAnchor(1);
    // The interval is ceil((n-1)/9) and at least 1. For 25 papers, ceil(24/9) is 3, giving ticks
    // at 1, 4, …, 25, which is nine ticks.
    axisX_->setTickInterval(std::max(1.0, std::ceil((n - 1) / double(kMaxTicks - 1))));
    // Rounds up to a multiple of ten: a top of 100 stays 100, and 103.5 gives 110.
    axisY_->setRange(0, std::ceil(top / 10.0) * 10.0);
    axisY_->setTickCount(3);
}
