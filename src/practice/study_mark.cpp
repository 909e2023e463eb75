/*
 * Draws a breathing ring. The timer advances the phase 0..39 every 80 ms and repaints.
 */
#include "study_mark.h"

#include <QPainter>

StudyMark::StudyMark(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("decoration"));
    setFixedSize(34, 34);
    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this]() {
        phase_ = (phase_ + 1) % 40;
        update();
    });
}

void StudyMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The phase becomes a 0→1→0 wave: phase 10 and phase 30 both give 0.5, so the ring radius goes
    // from 9 to 14 and back around the fixed dot.
    const qreal t = phase_ < 20 ? phase_ / 20.0 : (40 - phase_) / 20.0;
    p.setPen(QPen(QColor(0x14, 0xb8, 0xa6), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(17, 17), 9 + 5 * t, 9 + 5 * t);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0f, 0x76, 0x6e));
    p.drawEllipse(QPointF(17, 17), 6, 6);
}
