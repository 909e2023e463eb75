#pragma once

#include "exam_point_picks.h"

#include <QWidget>

class QListWidget;

// The exam points attached to a question being entered or edited: the texts the user sees
// (ListBox1) and, index for index, their ids (ListBox2, kept out of view). The Delete key
// removes the selected one from both; "添加考点" adds more through the picker.
class ExamPointListBox : public QWidget {
    Q_OBJECT
  public:
    explicit ExamPointListBox(QWidget* parent = nullptr);

    int count() const;
    QStringList ids() const;
    QStringList texts() const;
    // Adds an exam point unless its id is attached already; false when it was.
    bool add(const AttachedExamPoint& point);
    void clear();
    // Removes the selected exam point; nothing when none is selected.
    void removeSelected();

    // "添加考点": with kMaxAttachedExamPoints attached, `refusal` is shown and nothing
    // else happens; otherwise the picker opens (its Tag is `pickerTag`) and the exam
    // points confirmed there that are not attached yet are added.
    void pickMore(int pickerTag, const QString& refusal);

    QListWidget* ListBox1;
    QListWidget* ListBox2;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
