#pragma once

#include "study_days.h"

#include <QWidget>

// The study calendar: one column per week (oldest on the left, this week on the right),
// one cell per day from Monday down to Sunday, shaded by the day's work against the
// day's goal; the day's figures are the cell's tooltip.
class StudyCalendar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWeeks = 26;

    explicit StudyCalendar(QWidget* parent = nullptr);

    void setDays(const StudyDays& days, const DailyGoal& goal, const QDate& today);
    // Cell size and gap: small in the compact layout.
    void setCompact(bool compact);

    QDate firstDay() const { return first_; }
    QDate today() const { return today_; }
    // The shade of a shown day (0 to 4); -1 outside the calendar or after today.
    int shadeOf(const QDate& date) const;
    // The day under a point of the widget; invalid where there is none.
    QDate dateAt(const QPoint& pos) const;
    QRect cellRect(const QDate& date) const;
    QString toolTipFor(const QDate& date) const;

    // The colour of each shade, lightest (nothing studied) first.
    static QColor shadeColor(int shade);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    int cell() const { return compact_ ? 10 : 13; }
    int gap() const { return compact_ ? 2 : 3; }
    int left() const;  // room for the weekday names
    int top() const;   // room for the month names

    StudyDays days_;
    DailyGoal goal_;
    QDate today_;
    QDate first_;
    bool compact_ = false;
};
