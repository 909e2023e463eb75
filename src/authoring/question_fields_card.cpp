/*
 * Builds the card of a question's fields that the entry and editing windows share. The four
 * captioned editors go in a two-column grid, with the exam-point list below taking the spare
 * height and a hint about deleting with the Delete key under it. Every widget is a child of the
 * card, and the card is a child of parent. The caller gets all of them back in a
 * QuestionFieldsCard, and layout stays open so the window can add its own commands below the hint.
 */
#include "question_fields_card.h"

#include "answer_fields.h"
#include "app_look.h"
#include "exam_point_list_box.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

QuestionFieldsCard makeQuestionFieldsCard(const std::array<FieldCaption, 4>& captions,
                                          QWidget* parent) {
    QuestionFieldsCard c;
    c.card = new QFrame(parent);
    c.card->setObjectName(QStringLiteral("fieldsCard"));
    c.card->setProperty("card", true);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        c.labels[i] = new QLabel(captions[i].text, c.card);
        c.labels[i]->setObjectName(QLatin1String(captions[i].objectName));
    }
    c.SE_Num = makeOptionCountEdit("SE_Num", c.card);
    c.Edit1 = makeAnswerEdit("Edit1", c.card);
    c.ComboBox1 = new QComboBox(c.card);
    c.ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    c.BtnAddFg = makeCommandButton(QStringLiteral("添加考点"), "BtnAddFg", c.card);
    c.examPoints = new ExamPointListBox(c.card);
    auto* hint = new QLabel(QStringLiteral("选中考点后按 Delete 键可以删除"), c.card);
    hint->setObjectName(QStringLiteral("lblDeleteHint"));
    hint->setStyleSheet(QStringLiteral("color: #64748b; font-size: 12px;"));

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(8);
    // Row order pairs with the captions: the first labels the option count, then the answer, the
    // type and the add-exam-point button.
    const std::array<QWidget*, 4> editors{c.SE_Num, c.Edit1, c.ComboBox1, c.BtnAddFg};
    for (int row = 0; row < 4; ++row) {
        fields->addWidget(c.labels[static_cast<std::size_t>(row)], row, 0);
        fields->addWidget(editors[static_cast<std::size_t>(row)], row, 1);
    }
    // Only the editor column stretches, so the labels keep their natural width.
    fields->setColumnStretch(1, 1);
    c.layout = new QVBoxLayout(c.card);
    c.layout->setContentsMargins(10, 10, 10, 8);
    c.layout->setSpacing(6);
    c.layout->addLayout(fields);
    // Stretch 1 gives the exam-point list all the extra height of the card.
    c.layout->addWidget(c.examPoints, 1);
    c.layout->addWidget(hint);
    return c;
}
