/*
 * Combines a line edit and a drop button into a date input whose value is the edit's raw text. The
 * button opens a popup calendar under the field's right edge. Choosing a day writes it back as
 * yyyy-MM-dd text and closes the popup. The text is only parsed when a date is asked for, through
 * the exam-date parser, so it may hold anything typed.
 */
#include "date_field.h"

#include "exam_countdown.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

DateField::DateField(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      button_(new QToolButton(this)),
      popup_(new QWidget(this, Qt::Popup)),
      calendar_(new QCalendarWidget(popup_)) {
    edit_->setObjectName(QStringLiteral("dateText"));
    // Ten characters fit the yyyy-MM-dd form exactly.
    edit_->setMaxLength(10);
    edit_->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    button_->setObjectName(QStringLiteral("dateButton"));
    button_->setText(QStringLiteral("▼"));
    button_->setToolTip(QStringLiteral("点击设置日期"));
    // The button never takes focus, so clicking it leaves the keyboard focus where it was.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setFixedSize(26, 26);
    button_->setStyleSheet(QStringLiteral("QToolButton { padding: 0; font-size: 10px; }"));
    edit_->setFixedHeight(26);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);

    calendar_->setObjectName(QStringLiteral("dateCalendar"));
    calendar_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setGridVisible(true);
    calendar_->setStyleSheet(QStringLiteral(
        "QWidget#qt_calendar_navigationbar { background: #0f766e; }"
        "QWidget#qt_calendar_navigationbar QToolButton { color: #ffffff; background: transparent;"
        " border: none; font-weight: 600; }"
        "QWidget#qt_calendar_navigationbar QToolButton:hover { background: #115e59; }"));
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    popupLayout->addWidget(calendar_);

    connect(button_, &QToolButton::clicked, this, &DateField::showCalendar);
    // A mouse click closes the popup and returns focus to the edit. Activation (Enter or a
    // double-click on the calendar) only closes the popup.
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate day) {
        setText(day.toString(QStringLiteral("yyyy-MM-dd")));
        popup_->hide();
        edit_->setFocus();
    });
    connect(calendar_, &QCalendarWidget::activated, this, [this](QDate day) {
        setText(day.toString(QStringLiteral("yyyy-MM-dd")));
        popup_->hide();
    });
}

QString DateField::text() const {
    return edit_->text();
}

void DateField::setText(const QString& text) {
    edit_->setText(text);
}

QDate DateField::date() const {
    return examDateFromText(text());
}

void DateField::showCalendar() {
    const QDate day = date();
    calendar_->setSelectedDate(day.isValid() ? day : QDate::currentDate());
    popup_->adjustSize();
    // adjustSize runs first so width() is the popup's real width. The popup's top-left goes to
    // (field width − popup width, field height), which right-aligns it with the field: a 200-wide
    // field and a 250-wide popup give x = −50 relative to the field.
    popup_->move(mapToGlobal(QPoint(width() - popup_->width(), height())));
    popup_->show();
    calendar_->setFocus();
}
