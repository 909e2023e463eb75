#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The elapsed time of a sitting: reset, pause, resume, a tick each second, the time as
// "h:mm:ss" (hours without a leading zero).
//
// Without a time source each tick counts one second. With one (steadyTime(), say) the
// elapsed time is measured: the source's time while the clock runs, pauses excluded,
// shown in whole seconds; a tick only reads it, so a late or skipped tick loses nothing.
// Tests call tick() instead of waiting, with a source of their own where time is measured.
class ElapsedClock : public QObject {
    Q_OBJECT
  public:
    // Milliseconds of a clock that never goes back.
    using TimeSource = std::function<qint64()>;

    explicit ElapsedClock(QObject* parent = nullptr);

    // Measures with `source` from now on; the whole seconds measured so far are kept.
    void setTimeSource(TimeSource source);
    // The system's monotonic clock.
    static TimeSource steadyTime();

    void reset();  // zero, stopped
    void start();  // from zero
    void pause();
    void resume();
    bool isRunning() const { return timer_.isActive(); }
    qint64 seconds() const { return seconds_; }
    QString text() const;
    void tick();

  signals:
    void ticked(const QString& text);

  private:
    qint64 measuredMs() const;

    QTimer timer_;
    TimeSource source_;
    qint64 seconds_ = 0;
    qint64 banked_ = 0;      // measured time of the runs before the current one, ms
    qint64 runStarted_ = 0;  // the source's time when the current run began
    bool running_ = false;
};
