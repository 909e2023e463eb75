/*
 * Builds the exam-settings window, which edits the lowest mark a paper keeps and the mock-exam
 * duration in minutes. FormShow fills both edits from the plan dataset through ReadExamSettings.
 * FormClose saves them through SaveExamSettings, shows a warning if that throws, and closes the
 * plan dataset. The check boxes only choose which values the 默认 button resets: half the paper's
 * total score and kDefaultExamMinutes. Every change to the least mark is kept between 0 and the
 * paper total while the user types.
 */
#include "frm_eset.h"

#include "app_cursor.h"
#include "app_look.h"
#include "data_module.h"
#include "exam_settings.h"
#include "globals.h"
#include "message_box.h"
#include "open_window.h"
#include "shared_routines.h"
#include "title_strip.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QLineEdit* numberEdit(const char* name, const QString& hint, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // At most three digits, and the validator admits digits only. Empty text also passes the
    // validator: the least-mark handler turns it into 0, while an empty minutes field reaches
    // SaveExamSettings, which throws at close.
    edit->setMaxLength(3);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setToolTip(hint);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFixedWidth(64);
    return edit;
}

QLabel* unitLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #64748b;"));
    return label;
}

}  // namespace

TFrmEset::TFrmEset(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("FrmEset"));
    setWindowTitle(QStringLiteral("考试设置"));
    makeBorderless(this);
    // The window's own area below the title strip is 360 x 159.
    setFixedSize(360, 159 + 28);

    auto* card = new QFrame(this);
    card->setProperty("card", true);
    suiCheckBox1 = new QCheckBox(QStringLiteral("保留试卷最低分数"), card);
    suiCheckBox1->setObjectName(QStringLiteral("suiCheckBox1"));
    // The edits and check boxes are children of the card frame, and the frame's grid layout places
    // them; only the frame goes into the window's body.
    suiNumberEdit1 = numberEdit("suiNumberEdit1", QStringLiteral("与试卷总分数相关"), card);
    suiCheckBox2 = new QCheckBox(QStringLiteral("模拟考试答题时间"), card);
    suiCheckBox2->setObjectName(QStringLiteral("suiCheckBox2"));
    suiNumberEdit2 = numberEdit("suiNumberEdit2", QStringLiteral("（单位：分钟）"), card);
    auto* fields = new QGridLayout(card);
    fields->setContentsMargins(16, 12, 16, 12);
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(12);
    fields->addWidget(suiCheckBox1, 0, 0);
    fields->addWidget(suiNumberEdit1, 0, 1);
    fields->addWidget(unitLabel(QStringLiteral("分"), card), 0, 2);
    fields->addWidget(suiCheckBox2, 1, 0);
    fields->addWidget(suiNumberEdit2, 1, 1);
    fields->addWidget(unitLabel(QStringLiteral("分钟"), card), 1, 2);
    fields->setColumnStretch(0, 1);

    suiButton1 = makeCommandButton(QStringLiteral("默认"), "suiButton1", this);
    suiButton1->setToolTip(QStringLiteral("先选择要恢复默认值的项"));
    suiButton2 = makeCommandButton(QStringLiteral("关闭"), "suiButton2", this);
    suiButton2->setToolTip(QStringLiteral("保存后退出本界面"));
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(suiButton1);
    commands->addWidget(suiButton2);

    QVBoxLayout* body = layOutWithTitleStrip(this, windowTitle(), {12, 10, 12, 10});
    body->setSpacing(10);
    body->addWidget(card);
    body->addStretch();
    body->addLayout(commands);

    connect(suiCheckBox1, &QCheckBox::clicked, this, &TFrmEset::CheckBoxClick);
    connect(suiCheckBox2, &QCheckBox::clicked, this, &TFrmEset::CheckBoxClick);
    connect(suiButton1, &QPushButton::clicked, this, &TFrmEset::suiButton1Click);
    // Closing by the button goes through close(), so FormClose saves here exactly as it does for
    // any other way of closing.
    connect(suiButton2, &QPushButton::clicked, this, &QWidget::close);
    connect(suiNumberEdit1, &QLineEdit::textChanged, this, &TFrmEset::suiNumberEdit1Change);
}

void TFrmEset::FormShow() {
    const ExamSettingsTexts settings = ReadExamSettings(DM1->Cn1Table_plan);
    suiNumberEdit1->setText(settings.leastMark);
    suiNumberEdit2->setText(settings.examMinutes);
    SetNormalCursor();
}

void TFrmEset::CheckBoxClick() {
    // The default button is enabled only while at least one box is ticked, because it resets just
    // the ticked values.
    suiButton1->setEnabled(suiCheckBox1->isChecked() || suiCheckBox2->isChecked());
}

void TFrmEset::suiButton1Click() {
    if (suiCheckBox1->isChecked())
        suiNumberEdit1->setText(QString::number(DefaultLeastMark(PaperTotalScore())));
    if (suiCheckBox2->isChecked())
        suiNumberEdit2->setText(QString::number(kDefaultExamMinutes));
}

void TFrmEset::suiNumberEdit1Change() {
    // Changed here, the field keeps the cursor where the user goes on typing.
    if (suiNumberEdit1->text().isEmpty()) {
        const QSignalBlocker quiet(suiNumberEdit1);
        suiNumberEdit1->setText(QStringLiteral("0"));
        suiNumberEdit1->selectAll();  // the next digit replaces the zero
        return;
    }
    // The total is read on every change, so the limit follows the current paper rather than a
    // value taken at show time.
    const int total = PaperTotalScore();
    if (suiNumberEdit1->text().toInt() <= total)
        return;
    SystemMessageBox(QStringLiteral("提示"), QStringLiteral("最低分数不能超过总分数！"),
                     QMessageBox::Information);
    // Signals are blocked so the corrected text does not run this check a second time.
    const QSignalBlocker quiet(suiNumberEdit1);
    suiNumberEdit1->setText(QString::number(total));
    suiNumberEdit1->setFocus();
    // end(false) moves the cursor after the last digit without selecting, so further typing
    // extends the number.
    suiNumberEdit1->end(false);
}

void TFrmEset::FormClose() {
    try {
        SaveExamSettings(DM1->Cn1Table_plan, {suiNumberEdit1->text(), suiNumberEdit2->text()});
    } catch (const std::exception&) {
        SystemMessageBox(QStringLiteral("警告"), QStringLiteral("保存设置失败！"),
                         QMessageBox::Critical);
    }
    // The dataset is closed even after a failed save; ReadExamSettings reopens it with
    // openIfClosed the next time the window is shown.
    DM1->Cn1Table_plan.close();
}

void OpenExamSettings() {
    openModal(FrmEset);
}
