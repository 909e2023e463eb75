/*
 * Builds the question-type pad. clear empties it; addType appends picture buttons two per row,
 * each with its code in the "typeCode" property. A press in the group emits typeChosen with that
 * button. press, release and pressQuietly all go through the group, and setMetrics restyles every
 * button for a layout.
 */
#include "type_pad.h"

#include "app_look.h"
#include "picture_button.h"
#include "releasable_group.h"

#include <QGridLayout>
#include <QSignalBlocker>

TypePad::TypePad(QWidget* parent) : QGroupBox(QStringLiteral("题型指示板"), parent) {
    setObjectName(QStringLiteral("grpTypePad"));
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(6, 4, 6, 6);
    grid_->setSpacing(4);
    group_ = new ReleasableGroup(this);
    connect(group_, &ReleasableGroup::pressedChanged, this, [this](QAbstractButton* b) {
        // A null button (after a release) or one that is not a PictureButton casts to null, so
        // nothing is emitted.
        if (auto* pb = qobject_cast<PictureButton*>(b))
            emit typeChosen(pb);
    });
}

void TypePad::clear() {
    // The group is emptied before the buttons are deleted, so it keeps no pointers to deleted
    // buttons.
    group_->clear();
    qDeleteAll(buttons_);
    buttons_.clear();
}

PictureButton* TypePad::addType(int code, const QString& caption, const QPixmap& up,
                                const QPixmap& down) {
    auto* b = new PictureButton(caption, this);
    b->setObjectName(QStringLiteral("btnType%1").arg(code));
    b->setProperty("typeCode", code);
    b->setPictures(up, down);
    // The up picture sets the size until setMetrics overrides it.
    b->setFixedSize(up.size());
    const int index = static_cast<int>(buttons_.size());
    // Laid out row by row: the third button (index 2) goes to row 1, column 0.
    grid_->addWidget(b, index / 2, index % 2);
    group_->addButton(b);
    buttons_ << b;
    return b;
}

int TypePad::codeOf(const PictureButton* button) {
    return button->property("typeCode").toInt();
}

void TypePad::press(PictureButton* button) {
    group_->press(button);
}

void TypePad::release() {
    group_->release();
}

void TypePad::pressQuietly(PictureButton* button) {
    const QSignalBlocker quiet(group_);
    group_->press(button);
}

void TypePad::setMetrics(const QSize& buttonSize, int fontPixels, bool compact) {
    const QFont font = sansFont(fontPixels);
    for (PictureButton* b : buttons_) {
        b->setFixedSize(buttonSize);
        b->setFont(font);
    }
    grid_->setContentsMargins(compact ? 4 : 6, compact ? 2 : 4, compact ? 4 : 6, compact ? 3 : 6);
    grid_->setSpacing(compact ? 2 : 4);
}
