#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

// A date field: the date as text ("yyyy-MM-dd"), typed or chosen on a calendar that drops
// down from the button at its right. The text may be empty or not a date.
class DateField : public QWidget {
    Q_OBJECT
  public:
    explicit DateField(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // The date of the text; invalid when it is none.
    QDate date() const;

    QLineEdit* edit() const { return edit_; }
    QToolButton* button() const { return button_; }
    // Drops the calendar down on the field's date (today when it has none).
    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

  private:
    QLineEdit* edit_;
    QToolButton* button_;
    QWidget* popup_;
    QCalendarWidget* calendar_;
};
