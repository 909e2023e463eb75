/*
 * Builds the question-number pad. It is a grid of picture buttons, each carrying a record number
 * in its "recNo" property, held in one group so that a press sends that button's record number out
 * through questionChosen. Pictures are looked up by name in a cache that loadPictures fills from
 * files. setMark and its two halves choose names by Mark and hand the cached pixmaps to one
 * button, so loadPictures has to run before any mark can show a picture. bind sets the record
 * numbers and the enabled state, the flags use each button's corner mark, and setMetrics resizes
 * the pad for a layout.
 */
#include "number_pad.h"

#include "app_look.h"
#include "globals.h"
#include "picture_button.h"
#include "releasable_group.h"

#include <QGridLayout>
#include <QSignalBlocker>

namespace {

// Every index-taking method checks this first, so a bad index does nothing, or gives 0 or false.
bool inRange(int index, int size) {
    return index >= 0 && index < size;
}

}  // namespace

QString NumberPad::normalPicture(Mark mark) {
    switch (mark) {
        case Mark::Unanswered:
            return QStringLiteral("vorbup");
        case Mark::Answered:
            return QStringLiteral("vorbover");
        case Mark::Right:
            return QStringLiteral("vorbyes");
        case Mark::Wrong:
            return QStringLiteral("vorbno");
    }
    // Reached only for a value outside the enum; the empty name then leaves that picture untouched
    // in setPicture.
    return {};
}

QString NumberPad::pressedPicture(Mark mark) {
    switch (mark) {
        case Mark::Unanswered:
        case Mark::Answered:
            // Unanswered and Answered share one pressed picture, so they look alike while pressed.
            return QStringLiteral("vorbdw");
        case Mark::Right:
            return QStringLiteral("vorbdw_r");
        case Mark::Wrong:
            return QStringLiteral("vorbdw_w");
    }
    return {};
}

// The comparison is exact: "AB" against "AB" is Right, "A" against "AB" is Wrong, and an empty
// answer is Unanswered even when the correct one is empty too.
NumberPad::Mark NumberPad::verdictMark(const QString& given, const QString& correct) {
    if (given.isEmpty())
        return Mark::Unanswered;
    return given == correct ? Mark::Right : Mark::Wrong;
}

NumberPad::NumberPad(const QString& title, int count, int rows, QWidget* parent)
    : QGroupBox(title, parent) {
    setObjectName(QStringLiteral("grpNumberPad"));
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(6, 4, 6, 6);
    grid_->setSpacing(3);
    group_ = new ReleasableGroup(this);
    group_->setReleasable(false);
    for (int i = 0; i < count; ++i) {
        auto* b = new PictureButton(QString::number(i + 1), this);
        b->setObjectName(QStringLiteral("btnNumber%1").arg(i + 1));
        // Every button starts unbound (0) and disabled until bind gives it a record.
        b->setProperty("recNo", 0);
        b->setEnabled(false);
        // Numbered down the columns: with rows = 5 the seventh button (i = 6) lands in row 1,
        // column 1; rows must not be 0.
        grid_->addWidget(b, i % rows, i / rows);
        group_->addButton(b);
        buttons_ << b;
    }
    // A null button, meaning nothing pressed, emits nothing.
    connect(group_, &ReleasableGroup::pressedChanged, this, [this](QAbstractButton* b) {
        if (b != nullptr)
            emit questionChosen(b->property("recNo").toInt());
    });
}

// Each name is read at most once. A file that fails stays out of the cache, so setPicture later
// gets a null pixmap for it; the loop still goes on with the other names.
bool NumberPad::loadPictures(const QList<Mark>& marks) {
    bool complete = true;
    for (Mark mark : marks) {
        for (const QString& name : {normalPicture(mark), pressedPicture(mark)}) {
            if (pictures_.contains(name))
                continue;
            const QPixmap picture(AppPath + QStringLiteral("pic/") + name + QStringLiteral(".bmp"));
            if (picture.isNull())
                complete = false;
            else
                pictures_.insert(name, picture);
        }
    }
    // Every button goes back to Unanswered, whatever marks were asked for.
    for (int i = 0; i < count(); ++i)
        setMark(i, Mark::Unanswered);
    return complete;
}

void NumberPad::bind(int index, int recNo) {
    if (!inRange(index, count()))
        return;
    buttons_[index]->setProperty("recNo", recNo);
    // Zero or a negative record number disables the button.
    buttons_[index]->setEnabled(recNo > 0);
}

int NumberPad::recNoAt(int index) const {
    // An out-of-range index reads as 0, the same as an unbound button.
    return inRange(index, count()) ? buttons_[index]->property("recNo").toInt() : 0;
}

void NumberPad::setPicture(int index, const QString& normal, const QString& pressed) {
    if (!inRange(index, count()))
        return;
    PictureButton* b = buttons_[index];
    if (!normal.isEmpty())
        b->setNormalPicture(pictures_.value(normal));
    if (!pressed.isEmpty())
        b->setPressedPicture(pictures_.value(pressed));
    b->setPictureNames(normal, pressed);
}

void NumberPad::setMark(int index, Mark mark) {
    setPicture(index, normalPicture(mark), pressedPicture(mark));
}

void NumberPad::setNormalMark(int index, Mark mark) {
    setPicture(index, normalPicture(mark), {});
}

void NumberPad::setPressedMark(int index, Mark mark) {
    setPicture(index, {}, pressedPicture(mark));
}

void NumberPad::press(int index) {
    if (!inRange(index, count()))
        return;
    // Released first, so that pressing the pressed button signals a change as well.
    group_->release();
    group_->press(buttons_[index]);
}

void NumberPad::pressQuietly(int index) {
    if (!inRange(index, count()))
        return;
    // The blocker mutes the group for this scope, so pressedChanged, and with it questionChosen,
    // stays silent; unlike press, nothing is released first.
    const QSignalBlocker quiet(group_);
    group_->press(buttons_[index]);
}

int NumberPad::pressedIndex() const {
    // indexOf gives -1 when nothing is pressed, because a null pointer is not in the list.
    return static_cast<int>(buttons_.indexOf(static_cast<PictureButton*>(group_->pressed())));
}

void NumberPad::setFlagged(int index, bool on) {
    if (inRange(index, count()))
        buttons_[index]->setCornerMark(on);
}

bool NumberPad::isFlagged(int index) const {
    return inRange(index, count()) && buttons_[index]->hasCornerMark();
}

int NumberPad::flaggedCount() const {
    int n = 0;
    for (const PictureButton* b : buttons_)
        n += b->hasCornerMark() ? 1 : 0;
    return n;
}

void NumberPad::clearFlags() {
    for (PictureButton* b : buttons_)
        b->setCornerMark(false);
}

void NumberPad::setMetrics(const QSize& buttonSize, int fontPixels, int spacing) {
    const QFont font = sansFont(fontPixels);
    for (PictureButton* b : buttons_) {
        b->setFixedSize(buttonSize);
        b->setFont(font);
    }
    // Replaces the spacing of 3 that the constructor set.
    grid_->setSpacing(spacing);
}
