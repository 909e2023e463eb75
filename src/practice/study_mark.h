#pragma once

#include <QTimer>
#include <QWidget>

// A small living mark beside the clock (objectName decoration): a ring that breathes
// while the sitting runs.
class StudyMark : public QWidget {
    Q_OBJECT
  public:
    explicit StudyMark(QWidget* parent = nullptr);
    void start() { timer_.start(); }
    void stop() { timer_.stop(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QTimer timer_;
    int phase_ = 0;
};
