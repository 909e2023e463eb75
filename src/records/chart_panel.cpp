/*
 * Builds a card frame with a title label above a box layout that holds the custom legend and a
 * chart view. The chart's own legend and background are hidden, so the frame's card look and the
 * wrapping legend widget take their place. The legend is placed by changing the box layout's
 * direction, because the legend is always added to it first. The shown flag only changes the
 * legend widget's visibility.
 */
#include "chart_panel.h"

#include "app_look.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QLabel>

ChartPanel::ChartPanel(const char* name, QWidget* parent)
    : QFrame(parent),
      title_(new QLabel(this)),
      view_(new QChartView(new QChart, this)),
      legend_(new ChartLegend(this)),
      box_(new QBoxLayout(QBoxLayout::TopToBottom)) {
    setObjectName(QLatin1String(name));
    setProperty("card", true);
    // The view is named after the panel with a "View" suffix, so "DBChart1" gives "DBChart1View".
    view_->setObjectName(QLatin1String(name) + QStringLiteral("View"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setStyleSheet(QStringLiteral("background: transparent;"));
    // The panel is the chart's card; the legend is ours, so it can wrap.
    view_->chart()->setBackgroundVisible(false);
    view_->chart()->legend()->hide();
    legend_->setFont(sansFont(12));
    title_->setObjectName(QStringLiteral("chartTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(sansFont(17, true));
    title_->setStyleSheet(QStringLiteral("color: #115e59; background: transparent;"));
    box_->setSpacing(0);
    box_->addWidget(legend_);
    box_->addWidget(view_, 1);
    // The title above everything, the legend where the user puts it.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 10, 6, 6);
    outer->setSpacing(2);
    outer->addWidget(title_);
    outer->addLayout(box_, 1);
}

void ChartPanel::setTitle(const QString& title) {
    title_->setText(title);
}

QString ChartPanel::title() const {
    return title_->text();
}

QChart* ChartPanel::chart() const {
    return view_->chart();
}

void ChartPanel::setLegendEntries(const QVector<LegendEntry>& entries) {
    legend_->setEntries(entries);
}

void ChartPanel::setLegendPlace(int place) {
    static const QBoxLayout::Direction directions[] = {
        QBoxLayout::TopToBottom, QBoxLayout::BottomToTop, QBoxLayout::LeftToRight,
        QBoxLayout::RightToLeft};
    // Out-of-range places are clamped to the nearest end, so 7 becomes 3 (right) and -1 becomes 0
    // (top). Places 2 and 3 put the legend beside the chart, so it is laid out vertically.
    place_ = std::clamp(place, 0, 3);
    // The legend is the layout's first item: the direction puts it on its side.
    box_->setDirection(directions[place_]);
    legend_->setVertical(place_ >= 2);
}

void ChartPanel::setLegendShown(bool shown) {
    shown_ = shown;
    legend_->setVisible(shown);
}
