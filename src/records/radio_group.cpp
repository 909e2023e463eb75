/*
 * Each radio item is a QRadioButton whose button-group id equals its index, so checkedId,
 * setItemIndex and itemSelected all use item indexes.
 */
#include "radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const char* name, const QString& title, const QStringList& items,
                       int columns, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)), grid_(new QGridLayout(this)) {
    setObjectName(QLatin1String(name));
    grid_->setContentsMargins(10, 6, 8, 6);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        b->setObjectName(objectName() + QStringLiteral("Item%1").arg(i));
        group_->addButton(b, i);
        // Item i goes to row i / columns and column i % columns. For example, with 5 items in 2
        // columns, item 3 lands at row 1, column 1.
        grid_->addWidget(b, i / columns, i % columns);
        items_ << b;
    }
    // idToggled also fires for the item being switched off; only the newly checked one emits.
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemSelected(id);
    });
}

// Takes the first free cell from column 1 onward in row index. Stretching the next column keeps
// the row packed to the left.
void RadioGroup::addBeside(int index, QWidget* widget) {
    int column = 1;
    while (grid_->itemAtPosition(index, column) != nullptr)
        ++column;
    grid_->addWidget(widget, index, column);
    grid_->setColumnStretch(column, 0);
    grid_->setColumnStretch(column + 1, 1);
}

int RadioGroup::itemIndex() const {
    return group_->checkedId();
}

// An out-of-range index gives a null button, and nothing changes.
void RadioGroup::setItemIndex(int index) {
    if (QRadioButton* b = items_.value(index))
        b->setChecked(true);
}
