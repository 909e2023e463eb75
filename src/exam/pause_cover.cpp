/*
 * A teal frame, parented to the question area, that rolls down from zero height to the area's full
 * height in kRollStep-pixel steps on a 15 ms timer, then moves a blurb label leftward across a
 * strip every 30 ms. rollUp runs the same roll in reverse and hides the frame at zero height. The
 * content widget always keeps the area's full size through resizeEvent, so the growing frame clips
 * it rather than relaying it out. While no roll is running, an event filter on the area refits the
 * cover whenever the area is resized.
 */
#include "pause_cover.h"

#include "app_look.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString blurbText() {
    return QStringLiteral(
        "Quessel 职业资格考试模拟系统 · 随机组卷，计时作答，交卷即判分 · "
        "查阅试卷时可看答案、解析、考点与笔记 · 休息一下，准备好了就点“继续考试”");
}

}  // namespace

// area_ must not be null: the event filter is installed on it and every geometry step reads its
// size. The cover starts hidden.
PauseCover::PauseCover(QWidget* area) : QFrame(area), area_(area) {
    setObjectName(QStringLiteral("PauseCover"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("#PauseCover { background: #0f766e; border-radius: 6px; }"
                       "#PauseCover QLabel { color: #ffffff; background: transparent; }"));
    // The content keeps the area's full size while the cover is shorter, so rolling
    // uncovers it like a blind instead of squeezing it.
    content_ = new QWidget(this);
    auto* caption = new QLabel(QStringLiteral("考试已暂停"), content_);
    caption->setObjectName(QStringLiteral("lblPaused"));
    caption->setFont(sansFont(28, true));
    caption->setAlignment(Qt::AlignCenter);
    auto* hint = new QLabel(QStringLiteral("时钟已停止，点击“继续考试”接着答题"), content_);
    hint->setFont(sansFont(15));
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: #ccfbf1;"));
    // The blurb runs through a strip of its own, from right to left, again and again.
    ticker_ = new QWidget(content_);
    ticker_->setFixedHeight(34);
    blurb_ = new QLabel(blurbText(), ticker_);
    blurb_->setObjectName(QStringLiteral("lblBlurb"));
    blurb_->setFont(sansFont(15));
    blurb_->adjustSize();
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(3);
    layout->addWidget(caption);
    layout->addSpacing(10);
    layout->addWidget(hint);
    layout->addStretch(2);
    layout->addWidget(ticker_);
    layout->addSpacing(18);

    rollTimer_ = new QTimer(this);
    rollTimer_->setInterval(15);
    connect(rollTimer_, &QTimer::timeout, this, &PauseCover::step);
    scrollTimer_ = new QTimer(this);
    scrollTimer_->setInterval(30);
    connect(scrollTimer_, &QTimer::timeout, this, &PauseCover::scrollStep);
    area_->installEventFilter(this);
    hide();
}

void PauseCover::rollDown() {
    down_ = true;
    rolling_ = true;
    // Every rollDown starts again from zero height, even when the cover is already down or still
    // rolling.
    setGeometry(0, 0, area_->width(), 0);
    show();
    raise();
    rollTimer_->start();
}

void PauseCover::rollUp() {
    if (!down_)
        return;
    down_ = false;
    rolling_ = true;
    scrollTimer_->stop();
    // The roll goes on from whatever height the cover has now, so an interrupted roll-down turns
    // back smoothly.
    rollTimer_->start();
}

void PauseCover::hideAtOnce() {
    rollTimer_->stop();
    scrollTimer_->stop();
    rolling_ = false;
    down_ = false;
    // Leaves the same zero-height, hidden state that a finished roll-up leaves, so a later
    // rollDown starts from the same point.
    resize(width(), 0);
    hide();
}

bool PauseCover::isScrolling() const {
    return scrollTimer_->isActive();
}

void PauseCover::step() {
    if (!rolling_)
        return;
    const int full = area_->height();
    // Example: with the area 100 high, the heights go 15, 30, … 90, then min(105, 100) = 100, so
    // the roll ends on the seventh tick.
    const int h = down_ ? std::min(height() + kRollStep, full) : std::max(height() - kRollStep, 0);
    setGeometry(0, 0, area_->width(), h);
    if (down_ ? h < full : h > 0)
        return;
    rollTimer_->stop();
    rolling_ = false;
    if (down_) {
        // The blurb starts readable at the left and runs on from there.
        blurb_->move(24, (ticker_->height() - blurb_->height()) / 2);
        scrollTimer_->start();
    } else {
        hide();
    }
}

void PauseCover::scrollStep() {
    int x = blurb_->x() - 2;
    // The label wraps only once its right edge has passed the strip's left edge. For example, a
    // 300-wide blurb jumps back to the right edge once x falls below -300.
    if (x + blurb_->width() < 0)
        x = ticker_->width();
    blurb_->move(x, (ticker_->height() - blurb_->height()) / 2);
}

bool PauseCover::eventFilter(QObject* watched, QEvent* event) {
    // Skipped during a roll, because fitToArea would otherwise jump straight to full or zero
    // height in the middle of step's animation.
    if (watched == area_ && event->type() == QEvent::Resize && isVisible() && !rolling_)
        fitToArea();
    return QFrame::eventFilter(watched, event);
}

void PauseCover::fitToArea() {
    setGeometry(0, 0, area_->width(), down_ ? area_->height() : 0);
}

void PauseCover::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The content is sized to the area rather than to the cover itself.
    content_->setGeometry(0, 0, area_->width(), area_->height());
}
