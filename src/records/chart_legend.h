#pragma once

#include <QColor>
#include <QString>
#include <QVector>
#include <QWidget>

// One line of a chart's legend: a colour swatch and its text; without a valid colour the
// text stands alone.
struct LegendEntry {
    QString text;
    QColor color;
};

// A chart's legend beside the chart: entries flow in rows that wrap when it stands above
// or below the chart, and stand one under the other when it is at the chart's side.
class ChartLegend : public QWidget {
    Q_OBJECT
  public:
    explicit ChartLegend(QWidget* parent = nullptr);

    void setEntries(const QVector<LegendEntry>& entries);
    const QVector<LegendEntry>& entries() const { return entries_; }
    QStringList texts() const;
    void setVertical(bool vertical);
    bool isVertical() const { return vertical_; }

    bool hasHeightForWidth() const override { return !vertical_; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The rectangle of each entry when laid out `width` wide.
    QVector<QRect> layOut(int width) const;
    int entryWidth(const LegendEntry& entry) const;
    int lineHeight() const;

    QVector<LegendEntry> entries_;
    bool vertical_ = false;
};
