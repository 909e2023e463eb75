#pragma once

#include <QString>

#include <array>

class ExamPointListBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class QWidget;

// The caption and the object name of one of the card's four field labels.
struct FieldCaption {
    QString text;
    const char* objectName;
};

// The card of a question's fields beside its texts, the same in entry and editing: the
// option count, the answer, the type and the exam points with their list. Each window
// names the labels its own way and adds its commands below (`layout`).
struct QuestionFieldsCard {
    QFrame* card = nullptr;
    // The labels of the option count, the answer, the type and the exam points.
    std::array<QLabel*, 4> labels{};
    QSpinBox* SE_Num = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BtnAddFg = nullptr;
    ExamPointListBox* examPoints = nullptr;
    QVBoxLayout* layout = nullptr;
};

QuestionFieldsCard makeQuestionFieldsCard(const std::array<FieldCaption, 4>& captions,
                                          QWidget* parent);
