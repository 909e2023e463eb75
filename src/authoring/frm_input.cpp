#include "frm_input.h"

#include "answer_fields.h"
#include "app_cursor.h"
#include "app_look.h"
#include "data_module.h"
#include "db_error.h"
#include "exam_point_list_box.h"
#include "format_bar.h"
#include "frm_config.h"
#include "frm_select_fg.h"
#include "globals.h"
#include "jet_text.h"
#include "message_box.h"
#include "new_question.h"
#include "open_window.h"
#include "question_fields_card.h"
#include "rich_text_edit.h"
#include "rtf_widgets.h"
#include "title_strip.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QLabel* fieldLabel(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLabel* captionLabel(const QString& text, const char* name, QWidget* parent) {
    QLabel* l = fieldLabel(text, name, parent);
    l->setStyleSheet(QStringLiteral("color: #0f766e; font-weight: 600;"));
    return l;
}

}  // namespace

TFrmInPut::TFrmInPut(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("FrmInPut"));
    setWindowTitle(QStringLiteral("试题录入"));
    makeBorderless(this);
    // Escape would throw away what was typed: the commands are the only exits.
    setEscapeCloses(false);
    buildLayout();

    // FormCreate: the option count starts at 5; the types of the current exam type.
    SavedCount = 0;
    SE_Num->setValue(5);
    if (ExamType == 0)
        ExamType = 1;
    TypeList = readQuestionTypes(*DM1, ExamType);
    {
        const QSignalBlocker quiet(ComboBox1);
        for (const QuestionType& t : TypeList)
            ComboBox1->addItem(t.name);
    }
    selectFirstType();
}

void TFrmInPut::buildLayout() {
    Lb_cap = new QLabel(windowTitle(), this);
    Lb_cap->setObjectName(QStringLiteral("Lb_cap"));
    Lb_cap->hide();

    // Left: the content and the explanation, with one formatting bar for both.
    editorColumn_ = new QWidget(this);
    editorColumn_->setObjectName(QStringLiteral("editorColumn"));
    Re1 = new RichTextEdit(editorColumn_);
    Re1->setObjectName(QStringLiteral("Re1"));
    Re2 = new RichTextEdit(editorColumn_);
    Re2->setObjectName(QStringLiteral("Re2"));
    formatBar = new FormatBar(editorColumn_);
    formatBar->addEditor(Re1);
    formatBar->addEditor(Re2);
    auto* contentRow = new QHBoxLayout;
    contentRow->addWidget(captionLabel(QStringLiteral("试题内容："), "lblContent", editorColumn_));
    contentRow->addStretch();
    contentRow->addWidget(formatBar);
    auto* left = new QVBoxLayout(editorColumn_);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(4);
    left->addLayout(contentRow);
    left->addWidget(Re1);
    left->addSpacing(2);
    left->addWidget(captionLabel(QStringLiteral("试题解析："), "lblExplanation", editorColumn_));
    left->addWidget(Re2);
    left->addStretch();

    // Right: the answer, the type and the exam points, then the commands.
    const QuestionFieldsCard fieldsCard =
        makeQuestionFieldsCard({FieldCaption{QStringLiteral("待选答案个数："), "Label3"},
                                FieldCaption{QStringLiteral("试题答案："), "Label4"},
                                FieldCaption{QStringLiteral("题    型："), "Label5"},
                                FieldCaption{QStringLiteral("对应考点："), "Label6"}},
                               this);
    QFrame* card = fieldsCard.card;
    Label3 = fieldsCard.labels[0];
    Label4 = fieldsCard.labels[1];
    Label5 = fieldsCard.labels[2];
    Label6 = fieldsCard.labels[3];
    SE_Num = fieldsCard.SE_Num;
    Edit1 = fieldsCard.Edit1;
    ComboBox1 = fieldsCard.ComboBox1;
    BtnAddFg = fieldsCard.BtnAddFg;
    examPoints_ = fieldsCard.examPoints;
    ListBox1 = examPoints_->ListBox1;
    ListBox2 = examPoints_->ListBox2;

    SpeedButton2 = makeCommandButton(QStringLiteral("使用说明"), "SpeedButton2", this);
    SpeedButton3 = makeCommandButton(QStringLiteral("清除"), "SpeedButton3", this);
    SpeedButton4 = makeCommandButton(QStringLiteral("保存"), "SpeedButton4", this);
    SpeedButton1 = makeCommandButton(QStringLiteral("设置"), "SpeedButton1", this);
    SpeedButton7 = makeCommandButton(QStringLiteral("关闭"), "SpeedButton7", this);
    SpeedButton6 = makeCommandButton(QStringLiteral("关闭"), "SpeedButton6", this);
    SpeedButton6->setEnabled(false);
    SpeedButton6->hide();
    SpeedButton4->setProperty("accent", true);
    auto* commands = new QGridLayout;
    commands->setSpacing(6);
    commands->addWidget(SpeedButton4, 0, 0);
    commands->addWidget(SpeedButton3, 0, 1);
    commands->addWidget(SpeedButton2, 0, 2);
    commands->addWidget(SpeedButton1, 1, 0);
    commands->addWidget(SpeedButton7, 1, 1, 1, 2);

    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(card, 1);
    right->addLayout(commands);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    columns->addWidget(editorColumn_);
    columns->addLayout(right, 1);

    QVBoxLayout* body = layOutWithTitleStrip(this, windowTitle(), {12, 8, 12, 10});
    body->addLayout(columns, 1);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFrmInPut::ComboBox1Change);
    connect(BtnAddFg, &QPushButton::clicked, this, &TFrmInPut::BtnAddFgClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmInPut::epBtn_SaveClick);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFrmInPut::epBtn_ClearClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmInPut::epBtn_ConfigClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmInPut::epBtn_helpClick);
    connect(SpeedButton7, &QPushButton::clicked, this, &TFrmInPut::epBtn_CloseClick);
}

void TFrmInPut::setTitle(const QString& title) {
    Lb_cap->setText(title);
    findChild<TitleStrip*>()->setCaption(title);
}

void TFrmInPut::applyScreenMode() {
    const bool compact = ScreenMode == QLatin1String("800");
    const QSize editor = compact ? QSize(460, 177) : QSize(566, 225);
    editorColumn_->setFixedWidth(editor.width());
    for (RichTextEdit* e : {Re1, Re2}) {
        e->setFixedHeight(editor.height());
        e->document()->setDefaultFont(serifFont(compact ? 14 : 16));
    }
    setFixedSize(compact ? QSize(762, 480) : QSize(931, 611));
}

void TFrmInPut::FormShow() {
    applyScreenMode();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    Re1->setFocus();
    SetNormalCursor();
}

void TFrmInPut::selectFirstType() {
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    }
    keepTypeRule();
}

void TFrmInPut::keepTypeRule() {
    // A subjective type always has one option and the answer "1", however the type came
    // to be selected.
    applySubjectiveRule(isSubjectiveType(ComboBox1->currentText()), SE_Num, Edit1);
}

void TFrmInPut::ComboBox1Change() {
    if (!applySubjectiveRule(isSubjectiveType(ComboBox1->currentText()), SE_Num, Edit1))
        Edit1->clear();
}

void TFrmInPut::BtnAddFgClick() {
    examPoints_->pickMore(1, QStringLiteral("试题对应考点最多为10条！\n如果要去掉考点，请选中要\n"
                                            "去掉的考点，再按键盘上的\n[Delete]键！"));
}

void TFrmInPut::refuse(const QString& text, QWidget* focus) {
    SystemMessageBox(QStringLiteral("提示"), text, QMessageBox::Information);
    keepTypeRule();
    focus->setFocus();
}

void TFrmInPut::epBtn_SaveClick() {
    SE_Num->setEnabled(true);
    Edit1->setEnabled(true);
    if (!documentHasContent(Re1->document())) {
        refuse(QStringLiteral("请填写试题内容！"), Re1);
        return;
    }
    const QString answer = jetTrim(Edit1->text());
    if (answer.isEmpty()) {
        refuse(QStringLiteral("请填写试题答案！"), Edit1);
        return;
    }
    const int type = ComboBox1->currentIndex();
    if (type < 0 || type >= TypeList.size()) {
        refuse(QStringLiteral("请选择题型！"), ComboBox1);
        return;
    }

    NewQuestion question;
    question.chapterCode = ChapterCode;
    question.answer = answer;
    question.optionCount = SE_Num->value();
    question.typeCode = TypeList.at(type).code;
    question.examPointIds = examPoints_->ids();
    question.content = saveRtf(Re1);
    if (documentHasContent(Re2->document()))
        question.explanation = saveRtf(Re2);
    QString id;
    try {
        id = saveNewQuestion(DM1->ADOCn1, question);
    } catch (const DbError&) {
        SystemMessageBox(QStringLiteral("提示"), QStringLiteral("保存试题出现错误！"),
                         QMessageBox::Information);
        keepTypeRule();
        return;
    }
    if (id.isEmpty()) {
        SystemMessageBox(QStringLiteral("提示"), QStringLiteral("最多只能录入9999道题！"),
                         QMessageBox::Warning);
        keepTypeRule();
        return;
    }
    epBtn_ClearClick();
    ++SavedCount;
}

void TFrmInPut::epBtn_ClearClick() {
    Re1->clear();
    Re2->clear();
    Edit1->clear();
    examPoints_->clear();
    selectFirstType();
    Re1->setFocus();
}

void TFrmInPut::epBtn_ConfigClick() {
    ConfigMode = 0;
    OpenConfigWindow(this);
}

void TFrmInPut::epBtn_helpClick() {
    ShowAuthoringHelp();
}

void TFrmInPut::epBtn_CloseClick() {
    SE_Num->setEnabled(true);
    Edit1->setEnabled(true);
    close();
}

int OpenQuestionEntry(const QString& chapterCode, const QString& chapterName) {
    return openModalAndRead(
        FrmInPut,
        [&](TFrmInPut& w) {
            w.setTitle(QStringLiteral("试题录入 [") + chapterName + QLatin1Char(']'));
            w.ChapterCode = chapterCode;
        },
        [](const TFrmInPut& w, int) { return w.SavedCount; });
}
