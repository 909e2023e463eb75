/*
 * Keeps a sitting's elapsed seconds for display, with a QTimer that calls tick once a second.
 * Without a time source each tick adds one second. With one, banked_ holds the milliseconds of
 * finished runs and runStarted_ marks where the current run began, so measuredMs sums the two and
 * pause folds the current run into the bank. reset zeroes every count and emits the zero text.
 */
#include "elapsed_clock.h"

#include "time_text.h"

#include <QElapsedTimer>

ElapsedClock::ElapsedClock(QObject* parent) : QObject(parent) {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &ElapsedClock::tick);
}

ElapsedClock::TimeSource ElapsedClock::steadyTime() {
    return []() {
        // The static timer starts on the first call of any source this returns, so all of them
        // share one origin.
        static QElapsedTimer since = []() {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return since.elapsed();
    };
}

void ElapsedClock::setTimeSource(TimeSource source) {
    source_ = std::move(source);
    // The bank restarts from whole seconds, so the fraction is dropped: at 2.7 s measured and 2
    // shown, the bank becomes 2000 ms.
    banked_ = seconds_ * 1000;
    runStarted_ = source_ ? source_() : 0;
}

qint64 ElapsedClock::measuredMs() const {
    return banked_ + (running_ ? source_() - runStarted_ : 0);
}

void ElapsedClock::reset() {
    timer_.stop();
    running_ = false;
    seconds_ = 0;
    banked_ = 0;
    emit ticked(text());
}

void ElapsedClock::start() {
    reset();
    resume();
}

void ElapsedClock::pause() {
    if (source_ && running_) {
        banked_ = measuredMs();
        seconds_ = banked_ / 1000;
    }
    running_ = false;
    timer_.stop();
}

void ElapsedClock::resume() {
    if (source_ && !running_)
        runStarted_ = source_();
    running_ = true;
    timer_.start();
}

QString ElapsedClock::text() const {
    return secondsToClockTime(seconds_);
}

void ElapsedClock::tick() {
    if (source_)
        seconds_ = measuredMs() / 1000;
    else
        ++seconds_;
    emit ticked(text());
}
