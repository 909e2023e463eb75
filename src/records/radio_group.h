#pragma once

#include <QGroupBox>
#include <QVector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A framed group of radio items, one of them selected. itemSelected is emitted when an
// item becomes the selected one (by a click or by setItemIndex); a click on the item that
// is already selected emits nothing.
class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    // The items in `columns` columns, numbered across each row; item i is named
    // `name` + "Item" + i.
    RadioGroup(const char* name, const QString& title, const QStringList& items, int columns = 1,
               QWidget* parent = nullptr);

    // Puts `widget` at the end of item `index`'s row (one-column groups); the rows stay
    // left-aligned.
    void addBeside(int index, QWidget* widget);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const { return items_.value(index); }
    int count() const { return static_cast<int>(items_.size()); }

  signals:
    void itemSelected(int index);

  private:
    QButtonGroup* group_;
    QGridLayout* grid_;
    QVector<QRadioButton*> items_;
};
