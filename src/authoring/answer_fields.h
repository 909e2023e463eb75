#pragma once

class QLineEdit;
class QSpinBox;
class QWidget;

// The fields of a question's answer that the entry and edit windows share.

// The number of options, 1 to 6 (the answer pads have six option buttons).
QSpinBox* makeOptionCountEdit(const char* objectName, QWidget* parent);

// The correct answer: letters in upper case as they are typed or pasted (a text the
// program sets is shown as it is), at most 100 characters.
QLineEdit* makeAnswerEdit(const char* objectName, QWidget* parent);

// Both fields enabled; for a subjective type one option and the answer "1", not to be
// changed. Returns whether the type was subjective.
bool applySubjectiveRule(bool subjective, QSpinBox* optionCount, QLineEdit* answer);
