#include "exam_point_list_box.h"

#include "frm_select_fg.h"
#include "globals.h"
#include "message_box.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

QStringList itemTexts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

}  // namespace

ExamPointListBox::ExamPointListBox(QWidget* parent) : QWidget(parent) {
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setToolTip(QStringLiteral("点击\"Delete\"键可以删除考点"));
    ListBox1->installEventFilter(this);
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1);
}

int ExamPointListBox::count() const {
    return ListBox2->count();
}

QStringList ExamPointListBox::ids() const {
    return itemTexts(ListBox2);
}

QStringList ExamPointListBox::texts() const {
    return itemTexts(ListBox1);
}

bool ExamPointListBox::add(const AttachedExamPoint& point) {
    if (ids().contains(point.id, Qt::CaseInsensitive))
        return false;
    ListBox2->addItem(point.id);
    ListBox1->addItem(point.text);
    return true;
}

void ExamPointListBox::clear() {
    ListBox1->clear();
    ListBox2->clear();
}

void ExamPointListBox::removeSelected() {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    const int i = ListBox1->row(selected.first());
    delete ListBox1->takeItem(i);
    delete ListBox2->takeItem(i);
}

bool ExamPointListBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeSelected();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ExamPointListBox::pickMore(int pickerTag, const QString& refusal) {
    if (count() >= kMaxAttachedExamPoints) {
        SystemMessageBox(QStringLiteral("提示"), refusal, QMessageBox::Information);
        return;
    }
    AttachedExamPointCount = count();
    for (const AttachedExamPoint& point : PickExamPoints(pickerTag, ids()))
        add(point);
}
