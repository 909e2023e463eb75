#pragma once

#include "chart_legend.h"

#include <QFrame>

class QBoxLayout;
class QChart;
class QChartView;
class QLabel;

// A chart with its legend, as the chart window shows, saves and prints it. The legend
// stands above (place 0), below (1), left (2) or right (3) of the chart.
class ChartPanel : public QFrame {
    Q_OBJECT
  public:
    explicit ChartPanel(const char* name, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QChart* chart() const;
    QChartView* view() const { return view_; }
    ChartLegend* legend() const { return legend_; }

    void setLegendEntries(const QVector<LegendEntry>& entries);
    void setLegendPlace(int place);
    int legendPlace() const { return place_; }
    void setLegendShown(bool shown);
    bool legendShown() const { return shown_; }

  private:
    QLabel* title_;
    QChartView* view_;
    ChartLegend* legend_;
    QBoxLayout* box_;
    int place_ = 0;
    bool shown_ = true;
};
