/*
 * Draws the button from whichever of its two pictures matches its state, then the caption in a
 * colour for enabled, hovered or disabled, and an optional amber triangle on top. The setters only
 * store values and repaint.
 */
#include "picture_button.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

PictureButton::PictureButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::setPictures(const QPixmap& normal, const QPixmap& pressed) {
    normal_ = normal;
    pressed_ = pressed;
    update();
}

void PictureButton::setNormalPicture(const QPixmap& normal) {
    normal_ = normal;
    update();
}

void PictureButton::setPressedPicture(const QPixmap& pressed) {
    pressed_ = pressed;
    update();
}

// An empty name keeps the one already stored.
void PictureButton::setPictureNames(const QString& normal, const QString& pressed) {
    if (!normal.isEmpty())
        normalName_ = normal;
    if (!pressed.isEmpty())
        pressedName_ = pressed;
}

// No repaint when the mark does not change.
void PictureButton::setCornerMark(bool on) {
    if (cornerMark_ == on)
        return;
    cornerMark_ = on;
    update();
}

// Without a normal picture the button asks for 36 by 26; otherwise for the picture's own size.
QSize PictureButton::sizeHint() const {
    return normal_.isNull() ? QSize(36, 26) : normal_.size();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A checked button shows its pressed picture and a bold caption even when released.
    const bool down = isChecked() || isDown();
    const QPixmap& picture = down ? pressed_ : normal_;
    if (!picture.isNull())
        p.drawPixmap(rect(), picture);
    QColor ink = isEnabled() ? QColor(0x1e, 0x29, 0x3b) : QColor(0x94, 0xa3, 0xb8);
    if (isEnabled() && underMouse())
        ink = QColor(0x0f, 0x76, 0x6e);
    p.setPen(ink);
    QFont f = font();
    f.setBold(down);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, text());
    if (cornerMark_) {
        // Half the height, at least 6: a 26-pixel button gets a 13-pixel triangle at its top
        // right.
        const int side = std::max(6, height() / 2);
        const QPolygon corner(
            {QPoint(width() - side, 0), QPoint(width(), 0), QPoint(width(), side)});
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf5, 0x9e, 0x0b));
        p.drawPolygon(corner);
    }
}
