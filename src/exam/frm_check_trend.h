#pragma once

#include "frm_check_rules.h"

#include <QChartView>

class QLineSeries;
class QValueAxis;

// The score trend above the register's grid: the graded papers' scores in order of date
// as a line, and the pass mark as a dashed line. Hidden while fewer than two papers are
// graded: one point shows no trend.
class ScoreTrendChart : public QChartView {
    Q_OBJECT
  public:
    explicit ScoreTrendChart(QWidget* parent = nullptr);

    // Shows `points`; the value axis reaches at least `fullMarks`.
    void setScores(const QVector<ScorePoint>& points, int passMark, int fullMarks);

    QLineSeries* scores() const { return scores_; }
    QLineSeries* passLine() const { return passLine_; }

  private:
    QLineSeries* scores_;
    QLineSeries* passLine_;
    QValueAxis* axisX_;
    QValueAxis* axisY_;
    QVector<ScorePoint> points_;
};
