#include "answer_fields.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QValidator>

namespace {

// Turns letters to upper case while they are typed or pasted; refuses nothing.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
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
    edit->setValidator(new UpperCaseValidator(edit));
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
