#pragma once

#include "picture_button.h"

#include <QGroupBox>
#include <QPixmap>
#include <QVector>

class QGridLayout;
class ReleasableGroup;

// The question-type pad of practice ("题型指示板"): a picture button per type in two
// columns (objectNames btnType<code>), at most one pressed; the pressed one can also be
// released.
class TypePad : public QGroupBox {
    Q_OBJECT
  public:
    explicit TypePad(QWidget* parent = nullptr);

    // Removes every button.
    void clear();
    // Adds a button for type `code` captioned `caption`, drawn from the two pictures.
    PictureButton* addType(int code, const QString& caption, const QPixmap& up,
                           const QPixmap& down);
    const QVector<PictureButton*>& buttons() const { return buttons_; }
    static int codeOf(const PictureButton* button);

    // Presses `button` (typeChosen follows), releases the pressed one, or presses quietly.
    void press(PictureButton* button);
    void release();
    void pressQuietly(PictureButton* button);

    // Button size, caption font size and margins of a layout.
    void setMetrics(const QSize& buttonSize, int fontPixels, bool compact);

  signals:
    // A type button became pressed.
    void typeChosen(PictureButton* button);

  private:
    QGridLayout* grid_ = nullptr;
    ReleasableGroup* group_ = nullptr;
    QVector<PictureButton*> buttons_;
};
