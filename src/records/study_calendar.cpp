/*
 * Draws the study calendar as kWeeks columns of seven weekday rows, labelled from Monday down.
 * Each cell is one day from first_, which is calendarStart of today, shaded by studyShade of that
 * day's figures against the daily goal. Until setDays has run, first_ is invalid: cellRect, dateAt
 * and shadeOf return nothing, and only the weekday labels are painted. All geometry comes from
 * cell(), gap() and the font-derived left and top margins, which setCompact changes. Tooltips map
 * the mouse point back to a date through dateAt.
 */
#include "study_calendar.h"

#include "app_look.h"
#include "time_text.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

StudyCalendar::StudyCalendar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StudyCalendar"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StudyCalendar::setDays(const StudyDays& days, const DailyGoal& goal, const QDate& today) {
    days_ = days;
    goal_ = goal;
    today_ = today;
    first_ = calendarStart(today, kWeeks);
    update();
}

void StudyCalendar::setCompact(bool compact) {
    compact_ = compact;
    updateGeometry();
    update();
}

// The left margin is the width of a weekday label plus 6 pixels of space.
int StudyCalendar::left() const {
    return QFontMetrics(sansFont(compact_ ? 10 : 11)).horizontalAdvance(QStringLiteral("五")) + 6;
}

int StudyCalendar::top() const {
    return QFontMetrics(sansFont(compact_ ? 10 : 11)).height() + 2;
}

// The width leaves room for the wider of a cell and "12月" over the last week, so a month label
// there is not clipped. The height is seven steps less the gap after the last row.
QSize StudyCalendar::sizeHint() const {
    const int step = cell() + gap();
    // Room for a month named over the last week.
    const int label =
        QFontMetrics(sansFont(compact_ ? 10 : 11)).horizontalAdvance(QStringLiteral("12月"));
    return {left() + (kWeeks - 1) * step + std::max(cell(), label) + 1,
            top() + 7 * step - gap() + 1};
}

QRect StudyCalendar::cellRect(const QDate& date) const {
    if (!first_.isValid() || !date.isValid())
        return {};
    // Valid offsets run from 0 to 7 * kWeeks - 1. For example, offset 17 is week 2, weekday 3.
    const qint64 offset = first_.daysTo(date);
    if (offset < 0 || offset >= 7 * kWeeks)
        return {};
    const int step = cell() + gap();
    const int week = static_cast<int>(offset / 7);
    const int weekday = static_cast<int>(offset % 7);
    return {left() + week * step, top() + weekday * step, cell(), cell()};
}

QDate StudyCalendar::dateAt(const QPoint& pos) const {
    if (!first_.isValid())
        return {};
    const int step = cell() + gap();
    const int x = pos.x() - left();
    const int y = pos.y() - top();
    // A point in the gap between cells gives no date. For example, if cell were 11 and gap 3 (step
    // 14), x = 12 falls in the gap, since 12 % 14 >= 11.
    if (x < 0 || y < 0 || x % step >= cell() || y % step >= cell())
        return {};
    const int week = x / step;
    const int weekday = y / step;
    if (week >= kWeeks || weekday >= 7)
        return {};
    const QDate date = first_.addDays(7 * week + weekday);
    // Cells after today are drawn blank and count as no date.
    return date <= today_ ? date : QDate();
}

// Returns -1 outside the grid or after today. A day without a record is shaded from a default
// StudyDay.
int StudyCalendar::shadeOf(const QDate& date) const {
    if (!cellRect(date).isValid() || date > today_)
        return -1;
    return studyShade(days_.value(date), goal_);
}

QColor StudyCalendar::shadeColor(int shade) {
    // From the ground of an empty day to the program's deep teal.
    static const QColor colors[] = {QColor(0xe2, 0xe8, 0xf0), QColor(0x99, 0xf6, 0xe4),
                                    QColor(0x2d, 0xd4, 0xbf), QColor(0x0d, 0x94, 0x88),
                                    QColor(0x11, 0x5e, 0x59)};
    // qBound clamps any shade, including -1, to the five colours.
    return colors[qBound(0, shade, 4)];
}

QString StudyCalendar::toolTipFor(const QDate& date) const {
    if (shadeOf(date) < 0)
        return {};
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), hence the -1.
    static const char* const weekdays[] = {"一", "二", "三", "四", "五", "六", "日"};
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 星期") +
                        QString::fromUtf8(weekdays[date.dayOfWeek() - 1]);
    const StudyDay figures = days_.value(date);
    // A day with neither answers nor time shows only the date and "no record".
    if (figures.answers <= 0 && figures.seconds <= 0)
        return day + QStringLiteral("\n没有学习记录");
    return day + QStringLiteral("\n做题 %1 道次，做错 %2 道次\n用时 %3")
                     .arg(figures.answers)
                     .arg(figures.wrong)
                     .arg(secondsToLogTime(figures.seconds));
}

// An empty text hides any tooltip and ignores the event. Passing the cell rectangle makes the
// tooltip vanish once the mouse leaves that cell. The event counts as handled either way.
bool StudyCalendar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipFor(dateAt(help->pos()));
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this, cellRect(dateAt(help->pos())));
        }
        return true;
    }
    return QWidget::event(event);
}

void StudyCalendar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = sansFont(compact_ ? 10 : 11);
    p.setFont(font);
    p.setPen(QColor(0x64, 0x74, 0x8b));
    const int step = cell() + gap();
    // Monday, Wednesday and Friday name their rows.
    static const char* const rows[] = {"一", "", "三", "", "五", "", ""};
    for (int r = 0; r < 7; ++r) {
        if (*rows[r] != '\0')
            p.drawText(QRect(0, top() + r * step, left() - 4, cell()),
                       Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8(rows[r]));
    }
    if (!first_.isValid())
        return;
    // A month is named above the first week that starts in it.
    int lastLabelRight = -1;
    for (int w = 0; w < kWeeks; ++w) {
        const QDate monday = first_.addDays(7 * w);
        // Week 0 is always labelled; later weeks only when their Monday falls in a different month
        // from the week before.
        if (w > 0 && monday.month() == monday.addDays(-7).month())
            continue;
        const QString name = QStringLiteral("%1月").arg(monday.month());
        const int x = left() + w * step;
        // A label is skipped if it would start inside the previous label, which is measured with 2
        // pixels of space.
        if (x <= lastLabelRight)
            continue;
        p.drawText(QPoint(x, top() - 4), name);
        lastLabelRight = x + QFontMetrics(font).horizontalAdvance(name) + 2;
    }
    p.setPen(Qt::NoPen);
    // Cells are painted only up to today, so the future days of the last week stay blank.
    for (QDate d = first_; d <= today_ && first_.daysTo(d) < 7 * kWeeks; d = d.addDays(1)) {
        p.setBrush(shadeColor(shadeOf(d)));
        p.drawRoundedRect(QRectF(cellRect(d)), 2, 2);
    }
    // Today is outlined.
    p.setPen(QPen(QColor(0x0f, 0x76, 0x6e), 1.2));
    p.setBrush(Qt::NoBrush);
    // The outline is grown by half a pixel so it rings the cell instead of covering its edge.
    p.drawRoundedRect(QRectF(cellRect(today_)).adjusted(-0.5, -0.5, 0.5, 0.5), 2, 2);
}
