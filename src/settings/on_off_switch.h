#pragma once

#include <QAbstractButton>

// A sliding on/off switch: a checkable button drawn as a track with a knob and "开" or
// "关" beside it. A click (or Space while it has the focus) flips it and emits clicked();
// setChecked() changes the picture without a click.
class OnOffSwitch : public QAbstractButton {
    Q_OBJECT
  public:
    explicit OnOffSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
