/*
 * The edit window for one stored question. The constructor builds the editor column and the fields
 * card once. FormShow then reads EditQuestionId into them: the tab_answ fields, the tab_exer
 * content and explanation, the group stem from tab_title, the type list and the exam points. "保存"
 * gathers the fields into a QuestionEdit for saveQuestionEdit. ADOQuery1 first holds the
 * question's row and is then reused by examPointText, so every tab_answ field is read before
 * loadExamPoints runs. optionCountSet_ and each document's modified flag decide which fields a
 * save writes.
 */
#include "frm_tedit.h"

#include "answer_fields.h"
#include "app_cursor.h"
#include "app_look.h"
#include "data_module.h"
#include "db_error.h"
#include "exam_point_list_box.h"
#include "format_bar.h"
#include "frm_lxxt.h"
#include "frm_select_fg.h"
#include "globals.h"
#include "jet_text.h"
#include "message_box.h"
#include "open_window.h"
#include "question_edit.h"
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

constexpr int kEdited = 1;  // the modal result of "保存"

QLabel* label(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A command button with a 16-point sans font, at least 32 pixels high.
QPushButton* flatCommand(const QString& caption, const char* name, QWidget* parent) {
    QPushButton* b = makeCommandButton(caption, name, parent);
    b->setFont(sansFont(16));
    b->setMinimumHeight(32);
    return b;
}

}  // namespace

// Only the widgets are built here; the question is loaded on each FormShow, since EditQuestionId
// is read there.
TfrmTedit::TfrmTedit(QWidget* parent)
    : FormWindow(parent), ADOQuery1(QStringLiteral("ADOQuery1"), &DM1->ADOCn1) {
    setObjectName(QStringLiteral("frmTedit"));
    setWindowTitle(QStringLiteral("试题修改"));
    makeBorderless(this);
    // Escape would throw away what was typed: the commands are the only exits.
    setEscapeCloses(false);
    buildLayout();
}

// The widget sizes are left to applyScreenMode, because the content's height depends on hasStem_,
// which is known only after loading.
void TfrmTedit::buildLayout() {
    editorColumn_ = new QWidget(this);
    editorColumn_->setObjectName(QStringLiteral("editorColumn"));
    RxLabel5 = label(QStringLiteral("试题内容："), "RxLabel5", editorColumn_);
    RxDBRichEdit3 = new RichTextEdit(editorColumn_);
    RxDBRichEdit3->setObjectName(QStringLiteral("RxDBRichEdit3"));
    RxDBRichEdit3->setToolTip(QStringLiteral("本组试题共用的题干"));
    RxDBRichEdit1 = new RichTextEdit(editorColumn_);
    RxDBRichEdit1->setObjectName(QStringLiteral("RxDBRichEdit1"));
    RxLabel6 = label(QStringLiteral("试题解析："), "RxLabel6", editorColumn_);
    RxDBRichEdit2 = new RichTextEdit(editorColumn_);
    RxDBRichEdit2->setObjectName(QStringLiteral("RxDBRichEdit2"));
    for (QLabel* l : {RxLabel5, RxLabel6})
        l->setStyleSheet(QStringLiteral("color: #0f766e; font-weight: 600;"));
    formatBar = new FormatBar(editorColumn_);
    // One format bar serves all three editors.
    formatBar->addEditor(RxDBRichEdit1);
    formatBar->addEditor(RxDBRichEdit3);
    formatBar->addEditor(RxDBRichEdit2);
    auto* contentRow = new QHBoxLayout;
    contentRow->addWidget(RxLabel5);
    contentRow->addStretch();
    contentRow->addWidget(formatBar);
    auto* left = new QVBoxLayout(editorColumn_);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(4);
    left->addLayout(contentRow);
    left->addWidget(RxDBRichEdit3);
    left->addWidget(RxDBRichEdit1);
    left->addWidget(RxLabel6);
    left->addWidget(RxDBRichEdit2);
    left->addStretch();

    const QuestionFieldsCard fieldsCard =
        makeQuestionFieldsCard({FieldCaption{QStringLiteral("备选个数："), "RxLabel1"},
                                FieldCaption{QStringLiteral("答　　案："), "RxLabel2"},
                                FieldCaption{QStringLiteral("题　　型："), "RxLabel3"},
                                FieldCaption{QStringLiteral("对应考点："), "RxLabel4"}},
                               this);
    QFrame* card = fieldsCard.card;
    RxLabel1 = fieldsCard.labels[0];
    RxLabel2 = fieldsCard.labels[1];
    RxLabel3 = fieldsCard.labels[2];
    RxLabel4 = fieldsCard.labels[3];
    SE_Num = fieldsCard.SE_Num;
    Edit1 = fieldsCard.Edit1;
    ComboBox1 = fieldsCard.ComboBox1;
    // The type can be typed as well as picked, but typed text is never added as an item.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    BtnAddFg = fieldsCard.BtnAddFg;
    examPoints_ = fieldsCard.examPoints;
    ListBox1 = examPoints_->ListBox1;
    ListBox2 = examPoints_->ListBox2;

    SpeedButton4 = flatCommand(QStringLiteral("保存"), "SpeedButton4", card);
    SpeedButton4->setProperty("accent", true);
    SpeedButton3 = flatCommand(QStringLiteral("取消"), "SpeedButton3", card);
    SpeedButton2 = flatCommand(QStringLiteral("使用说明"), "SpeedButton2", card);
    auto* commands = new QHBoxLayout;
    commands->setSpacing(6);
    for (QPushButton* b : {SpeedButton4, SpeedButton3, SpeedButton2})
        commands->addWidget(b);

    fieldsCard.layout->setContentsMargins(10, 10, 10, 10);
    fieldsCard.layout->addSpacing(4);
    fieldsCard.layout->addLayout(commands);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    columns->addWidget(editorColumn_);
    columns->addWidget(card, 1);
    body_ = layOutWithTitleStrip(this, windowTitle(), {12, 8, 12, 10});
    body_->addLayout(columns, 1);

    // This also fires for setValue and for applySubjectiveRule while loading, which is why
    // loadQuestion clears the flag at its end.
    connect(SE_Num, &QSpinBox::valueChanged, this, [this] { optionCountSet_ = true; });
    // loadQuestion fills the box under a QSignalBlocker, so this does not run while the list is
    // rebuilt.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TfrmTedit::ComboBox1Change);
    connect(BtnAddFg, &QPushButton::clicked, this, &TfrmTedit::BtnAddFgClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TfrmTedit::SpeedButton4Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TfrmTedit::SpeedButton3Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmTedit::SpeedButton2Click);
}

// Only ScreenMode "800" gives the compact window; any other value gives the full one. Without a
// stem the content is 2 × 150 + 4 = 304 pixels high (234 when compact).
void TfrmTedit::applyScreenMode() {
    const bool compact = ScreenMode == QLatin1String("800");
    editorColumn_->setFixedWidth(compact ? 445 : 560);
    const int textHeight = compact ? 115 : 150;
    // Without a stem the content takes the stem's place as well.
    RxDBRichEdit3->setFixedHeight(textHeight);
    RxDBRichEdit1->setFixedHeight(hasStem_ ? textHeight : 2 * textHeight + 4);
    RxDBRichEdit2->setFixedHeight(compact ? 155 : 210);
    for (RichTextEdit* e : {RxDBRichEdit3, RxDBRichEdit1, RxDBRichEdit2})
        e->document()->setDefaultFont(serifFont(compact ? 14 : 16));
    // The compact window is 490 high: tighter margins so the explanation fits whole.
    editorColumn_->layout()->setSpacing(compact ? 3 : 4);
    body_->setContentsMargins(compact ? QMargins(10, 6, 10, 6) : QMargins(12, 8, 12, 10));
    setFixedSize(compact ? QSize(780, 490) : QSize(944, 623));
}

void TfrmTedit::FormShow() {
    // A zero ExamType is taken as 1 before readQuestionTypes uses it.
    if (ExamType == 0)
        ExamType = 1;
    // This must come before applyScreenMode, which reads hasStem_.
    loadQuestion();
    applyScreenMode();
    // Centres the window after setFixedSize, so rect() already has the final size.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    RxDBRichEdit1->setFocus();
    SetNormalCursor();
}

void TfrmTedit::loadQuestion() {
    // id_ holds the id that was loaded; the save and the group check use it.
    id_ = EditQuestionId;
    ADOQuery1.open(QStringLiteral("select a1,a2,a2_1,a13,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,ecount "
                                  "from tab_answ where a1=?"),
                   {id_});
    // A missing row gives a count of 1, an empty answer, type code 0 and no exam points.
    const bool found = !ADOQuery1.isEmpty();
    SE_Num->setValue(found ? static_cast<int>(ADOQuery1.field(QStringLiteral("a2_1")).asInteger())
                           : 1);
    const QString answer = found ? ADOQuery1.field(QStringLiteral("a2")).asString() : QString();
    // The field shows the stored answer whole, even one longer than what can be typed.
    Edit1->setMaxLength(qMax(100, int(answer.size())));
    Edit1->setText(answer);
    const qint64 typeCode = found ? ADOQuery1.field(QStringLiteral("a13")).asInteger() : 0;
    loadedExamPoints_.clear();
    // Columns k3 to k12 hold up to ten exam point ids. Blank ones are skipped and the column order
    // is kept; the list is also passed to the save as the previous ids.
    for (int n = 3; n <= 12 && found; ++n) {
        const QString point = ADOQuery1.field(QStringLiteral("k") + QString::number(n)).asString();
        if (!jetTrim(point).isEmpty())
            loadedExamPoints_ << point;
    }

    Dataset content(QStringLiteral("content"), &DM1->ADOCn1);
    content.open(QStringLiteral("select a15, jx from tab_exer where a1=?"), {id_});
    // A missing tab_exer row loads an empty byte array into both editors.
    loadRtf(RxDBRichEdit1,
            content.isEmpty() ? QByteArray() : content.field(QStringLiteral("a15")).asBytes());
    loadRtf(RxDBRichEdit2,
            content.isEmpty() ? QByteArray() : content.field(QStringLiteral("jx")).asBytes());
    // An id with a dash belongs to a group, whose shared stem is the tab_title row keyed by the
    // id's first 16 characters.
    hasStem_ = id_.contains(QLatin1Char('-'));
    RxDBRichEdit3->setVisible(hasStem_);
    if (hasStem_) {
        Dataset stem(QStringLiteral("stem"), &DM1->ADOCn1);
        stem.open(QStringLiteral("select * from tab_title where A1=?"), {id_.left(16)});
        loadRtf(RxDBRichEdit3,
                stem.isEmpty() ? QByteArray() : stem.field(QStringLiteral("A15")).asBytes());
    }

    // The type whose code matches the stored a13 becomes current. When no code matches, the box is
    // left with an empty text.
    types_ = readQuestionTypes(*DM1, ExamType);
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
        QString current;
        for (const QuestionType& t : types_) {
            ComboBox1->addItem(t.name);
            if (t.code == typeCode)
                current = t.name;
        }
        ComboBox1->setCurrentIndex(ComboBox1->findText(current));
        // In an editable box the edit text has to be set as well as the index.
        ComboBox1->setEditText(current);
    }
    // ComboBox1Change was blocked while the list was filled, so the rule is applied here by hand.
    // Any flag it would set is cleared just below.
    applySubjectiveRule(isSubjectiveType(ComboBox1->currentText()), SE_Num, Edit1);
    loadExamPoints();
    // The spin box cannot show a stored count outside 1..6 (many questions hold 0): the
    // count is written only once the user, or a type change, has set it.
    optionCountSet_ = false;
}

// Two lookups in turn on ADOQuery1: tab_rule gives the title and the entry id, and tab_fgmc gives
// the entry's name. When the entry is missing, the title alone is shown.
QString TfrmTedit::examPointText(const QString& ftid) {
    // The entry's name followed by the exam point's title; an id that names no exam point
    // shows as itself, so that it can still be seen and removed.
    ADOQuery1.open(QStringLiteral("select * from tab_rule where ftid=?"), {ftid});
    if (ADOQuery1.isEmpty())
        return ftid;
    const QString title = jetTrim(ADOQuery1.field(QStringLiteral("sn")).asString());
    const QString entry = ADOQuery1.field(QStringLiteral("id")).asString();
    ADOQuery1.open(QStringLiteral("select * from tab_fgmc where id=?"), {entry});
    const QString name =
        ADOQuery1.isEmpty() ? QString() : jetTrim(ADOQuery1.field(QStringLiteral("n")).asString());
    return name + title;
}

void TfrmTedit::loadExamPoints() {
    examPoints_->clear();
    for (const QString& ftid : loadedExamPoints_)
        examPoints_->add({ftid, examPointText(ftid)});
    // The lookups leave the dataset open, so it is closed once all exam points are listed.
    ADOQuery1.close();
}

void TfrmTedit::ComboBox1Change() {
    // Unlike entry, another type keeps the answer typed so far. A subjective type sets the
    // count to 1, which is then written even when the box showed 1 already.
    if (applySubjectiveRule(isSubjectiveType(ComboBox1->currentText()), SE_Num, Edit1))
        optionCountSet_ = true;
}

void TfrmTedit::BtnAddFgClick() {
    // Tag 2 marks the edit window as the picker's opener.
    examPoints_->pickMore(2,
                          QStringLiteral("试题对应知识点最多为10条！\n如果要去掉知识点，请选中要\n"
                                         "去掉的知识点，再按键盘上的\n[Delete]键！"));
}

// Builds the edit from the fields: the count only once it has been set, and each text only when
// its document was modified. If the database throws, a message is shown and the window stays open
// with the edits, and saved_ stays false. On success the result is kEdited and the window closes.
void TfrmTedit::SpeedButton4Click() {
    if (ExamType == 0)
        ExamType = 1;
    QuestionEdit edit;
    edit.id = id_;
    if (optionCountSet_)
        edit.optionCount = SE_Num->value();
    edit.answer = Edit1->text();
    // The shown type text is turned into a code through the list read at load time.
    edit.typeCode = typeCodeNamed(types_, ComboBox1->currentText());
    edit.examPointIds = examPoints_->ids();
    // Both the current and the loaded exam point lists are passed, so that the save can compare
    // them.
    edit.previousExamPointIds = loadedExamPoints_;
    // Texts the user did not touch stay as stored, byte for byte.
    if (RxDBRichEdit1->document()->isModified())
        edit.content = saveRtf(RxDBRichEdit1);
    if (RxDBRichEdit2->document()->isModified())
        edit.explanation =
            documentHasContent(RxDBRichEdit2->document()) ? saveRtf(RxDBRichEdit2) : QByteArray();
    // The stem is written only for a group question, whose stem editor is visible.
    if (hasStem_ && RxDBRichEdit3->document()->isModified())
        edit.stem = saveRtf(RxDBRichEdit3);
    try {
        saveQuestionEdit(DM1->ADOCn1, edit);
    } catch (const DbError&) {
        SystemMessageBox(QStringLiteral("提示"), QStringLiteral("保存试题出现错误！"),
                         QMessageBox::Information);
        return;
    }
    saved_ = true;
    setModalResult(*this, kEdited);
    close();
}

void TfrmTedit::SpeedButton3Click() {
    // Closes without setting the modal result.
    close();
}

void TfrmTedit::SpeedButton2Click() {
    ShowAuthoringHelp();
}

void TfrmTedit::FormClose() {
    // Leaves the dataset closed however the window ends.
    ADOQuery1.close();
}

void OpenQuestionEditor() {
    // The practice window's answer timer runs on however the editor ends: "保存",
    // "取消", or a question that could not be read.
    struct ResumeAnswerTimer {
        ~ResumeAnswerTimer() {
            if (FrmLxxt != nullptr)
                FrmLxxt->resumeAnswerTimer();
        }
    } resume;
    // The id is taken before the window opens, and it is the one the editor loads.
    const QString id = EditQuestionId;
    if (openModal(frmTedit) == kEdited && FrmLxxt != nullptr)
        FrmLxxt->showEditedQuestion(id);
}
