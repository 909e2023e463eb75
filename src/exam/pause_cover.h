#pragma once

#include <QFrame>

class QLabel;
class QTimer;

// The cover of a paused exam (objectName PauseCover): it lies exactly over the question
// area (its parent), rolls down over it in steps of 15 pixels and then scrolls a short
// blurb; rolled up again the same way, it hides and the blurb stops.
class PauseCover : public QFrame {
    Q_OBJECT
  public:
    explicit PauseCover(QWidget* area);

    void rollDown();
    void rollUp();
    // Gone at once, nothing rolling or scrolling.
    void hideAtOnce();

    bool isRolling() const { return rolling_; }
    // True from rollDown until rollUp.
    bool isDown() const { return down_; }
    bool isScrolling() const;

    // One step of the roll and one of the blurb; the timers call them, tests too.
    void step();
    void scrollStep();

    QLabel* blurb() const { return blurb_; }

    static constexpr int kRollStep = 15;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitToArea();

    QWidget* area_;
    QWidget* content_ = nullptr;
    QWidget* ticker_ = nullptr;
    QLabel* blurb_ = nullptr;
    QTimer* rollTimer_ = nullptr;
    QTimer* scrollTimer_ = nullptr;
    bool rolling_ = false;
    bool down_ = false;
};
