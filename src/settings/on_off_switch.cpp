/*
 * Draws the checkable switch: a rounded 44 x 22 track, teal when on and grey when off, with a
 * white knob at its right or left end and 开 or 关 to its right. The on/off state and the click
 * handling come from QAbstractButton, so painting only reads isChecked and hasFocus.
 */
#include "on_off_switch.h"

#include <QPainter>

OnOffSwitch::OnOffSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize OnOffSwitch::sizeHint() const {
    return {84, 26};
}

void OnOffSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    // The track is centred vertically; at the hinted height of 26 its top is at y = 2.
    const QRectF track(1, (height() - 22) / 2.0, 44, 22);
    const QColor teal(0x0f, 0x76, 0x6e);
    const QColor idle(0xcb, 0xd5, 0xe1);
    // The focus ring is a 2-pixel outline drawn around the track only while the switch has the
    // keyboard focus.
    p.setPen(hasFocus() ? QPen(QColor(0x11, 0x5e, 0x59), 2) : Qt::NoPen);
    p.setBrush(on ? teal : idle);
    p.drawRoundedRect(track, 11, 11);
    const qreal knob = 18;
    // An 18-pixel knob in a 22-pixel track leaves 2 pixels on each side. The track's right edge is
    // 45, so the knob starts at x = 25 when on and x = 3 when off.
    const qreal x = on ? track.right() - knob - 2 : track.left() + 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    p.setPen(on ? teal : QColor(0x64, 0x74, 0x8b));
    QFont f = font();
    f.setBold(on);
    p.setFont(f);
    p.drawText(QRectF(track.right() + 8, 0, width() - track.right() - 8, height()),
               Qt::AlignLeft | Qt::AlignVCenter, on ? QStringLiteral("开") : QStringLiteral("关"));
}
