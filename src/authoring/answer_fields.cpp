#include "answer_fields.h"

#include <QLineEdit>
#include <QSpinBox>

namespace {

// Turns the letters the user types or pastes to upper case, and only those: a value set
// by the program (a stored answer of a fill-in question may be in lower case) is shown
// as it is, and stays so around what the user adds.
class UpperCaseTyping : public QObject {
  public:
    explicit UpperCaseTyping(QLineEdit* edit) : QObject(edit), edit_(edit), shown_(edit->text()) {
        connect(edit, &QLineEdit::textChanged, this, [this] { shown_ = edit_->text(); });
        connect(edit, &QLineEdit::textEdited, this, &UpperCaseTyping::edited);
    }

  private:
    void edited(const QString& now) {
        // What differs from the text shown before is what the user typed or pasted.
        const qsizetype shortest = qMin(shown_.size(), now.size());
        qsizetype prefix = 0;
        while (prefix < shortest && shown_.at(prefix) == now.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shortest - prefix &&
               shown_.at(shown_.size() - 1 - suffix) == now.at(now.size() - 1 - suffix))
            ++suffix;
        const QString typed = now.mid(prefix, now.size() - prefix - suffix);
        const QString upper = typed.toUpper();
        if (upper == typed)
            return;
        const int cursor = edit_->cursorPosition() + int(upper.size() - typed.size());
        edit_->setText(now.left(prefix) + upper + now.right(suffix));
        edit_->setCursorPosition(cursor);
    }

    QLineEdit* edit_;
    QString shown_;
};

}  // namespace

QSpinBox* makeOptionCountEdit(const char* objectName, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(objectName));
    spin->setRange(1, 6);
    spin->setValue(5);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return spin;
}

QLineEdit* makeAnswerEdit(const char* objectName, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setMaxLength(100);
    new UpperCaseTyping(edit);  // owned by the edit
    return edit;
}

bool applySubjectiveRule(bool subjective, QSpinBox* optionCount, QLineEdit* answer) {
    optionCount->setEnabled(true);
    answer->setEnabled(true);
    if (!subjective)
        return false;
    optionCount->setValue(1);
    optionCount->setEnabled(false);
    answer->setText(QStringLiteral("1"));
    answer->setEnabled(false);
    return true;
}
