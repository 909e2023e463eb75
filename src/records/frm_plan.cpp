/*
 * Runs the study plan window. FormShow loads the plan settings into the date field, the choice
 * between a daily question count and daily minutes, and the two number fields, then shows the
 * countdown to the exam. The window starts in viewing mode. The first click on the set button
 * switches the inputs to editing and relabels the button. The second click checks the date, writes
 * the settings, returns to viewing and refreshes the countdown. Closing the window closes the plan
 * table.
 */
#include "frm_plan.h"

#include "app_cursor.h"
#include "app_look.h"
#include "data_module.h"
#include "date_field.h"
#include "exam_countdown.h"
#include "frm_dlg.h"
#include "globals.h"
#include "plan_settings.h"
#include "radio_group.h"
#include "title_strip.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Raised lettering: a light shadow under the text.
void raiseText(QLabel* label) {
    // A zero blur with a one-pixel offset gives a hard, almost opaque white copy below and right
    // of the text.
    auto* effect = new QGraphicsDropShadowEffect(label);
    effect->setBlurRadius(0);
    effect->setOffset(1, 1);
    effect->setColor(QColor(255, 255, 255, 220));
    label->setGraphicsEffect(effect);
}

QLineEdit* numberField(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // Three characters and the 0 to 999 validator limit entries to whole numbers in that range. An
    // empty field still passes and later reads as 0 through toInt.
    edit->setMaxLength(3);
    edit->setValidator(new QIntValidator(0, 999, edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFixedWidth(52);
    return edit;
}

QLabel* plain(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #475569;"));
    return label;
}

}  // namespace

TFrmplan::TFrmplan(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("Frmplan"));
    setWindowTitle(QStringLiteral("学习计划"));
    makeBorderless(this);
    buildLayout();
}

void TFrmplan::buildLayout() {
    epLabel1 = new QLabel(QStringLiteral("距离考试还有"), this);
    epLabel1->setObjectName(QStringLiteral("epLabel1"));
    epLabel1->setFont(sansFont(19, true));
    epLabel1->setStyleSheet(QStringLiteral("color: #115e59;"));
    raiseText(epLabel1);
    Label1 = new QLabel(QStringLiteral("28"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(sansFont(32, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMinimumWidth(70);
    epLabel2 = new QLabel(QStringLiteral("天"), this);
    epLabel2->setObjectName(QStringLiteral("epLabel2"));
    epLabel2->setFont(sansFont(19, true));
    epLabel2->setStyleSheet(QStringLiteral("color: #115e59;"));
    raiseText(epLabel2);
    auto* countdown = new QHBoxLayout;
    countdown->setSpacing(6);
    countdown->addStretch();
    countdown->addWidget(epLabel1, 0, Qt::AlignVCenter);
    countdown->addWidget(Label1, 0, Qt::AlignVCenter);
    countdown->addWidget(epLabel2, 0, Qt::AlignVCenter);
    countdown->addStretch();

    Label2 = new QLabel(QStringLiteral("考试日："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DateEdit1 = new DateField(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setToolTip(QStringLiteral("点击右侧按钮-->"));
    DateEdit1->setFixedWidth(140);
    auto* date = new QHBoxLayout;
    date->addStretch();
    date->addWidget(Label2);
    date->addWidget(DateEdit1);
    date->addStretch();

    SeSkinRadioGroup1 = new RadioGroup(
        "SeSkinRadioGroup1", QStringLiteral("学习计划"),
        {QStringLiteral("按作题数量制定学习计划"), QStringLiteral("按作题时间制定学习计划")}, 1,
        this);
    // Both number fields belong to the radio group and sit beside their items, so item 0 reads as
    // a per-day question count and item 1 as per-day minutes.
    suiNumberEdit1 = numberField("suiNumberEdit1", SeSkinRadioGroup1);
    suiNumberEdit2 = numberField("suiNumberEdit2", SeSkinRadioGroup1);
    SeSkinRadioGroup1->addBeside(0, plain(QStringLiteral("每天"), SeSkinRadioGroup1));
    SeSkinRadioGroup1->addBeside(0, suiNumberEdit1);
    SeSkinRadioGroup1->addBeside(0, plain(QStringLiteral("道题"), SeSkinRadioGroup1));
    SeSkinRadioGroup1->addBeside(1, plain(QStringLiteral("每天"), SeSkinRadioGroup1));
    SeSkinRadioGroup1->addBeside(1, suiNumberEdit2);
    SeSkinRadioGroup1->addBeside(1, plain(QStringLiteral("分钟"), SeSkinRadioGroup1));

    SpeedButton1 = makeCommandButton(QStringLiteral("设定"), "SpeedButton1", this);
    SpeedButton2 = makeCommandButton(QStringLiteral("关闭"), "SpeedButton2", this);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    for (QPushButton* b : {SpeedButton1, SpeedButton2}) {
        b->setFixedSize(80, 28);
        commands->addWidget(b);
    }

    QVBoxLayout* body = layOutWithTitleStrip(this, QStringLiteral("学习计划"), {14, 2, 14, 8});
    body->setSpacing(2);
    body->addLayout(countdown);
    body->addLayout(date);
    body->addWidget(SeSkinRadioGroup1);
    body->addStretch();
    body->addLayout(commands);

    // setEditing is called only after every widget it touches exists.
    setFixedSize(460, 250);
    setEditing(false);

    connect(SeSkinRadioGroup1, &RadioGroup::itemSelected, this, &TFrmplan::SeSkinRadioGroup1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmplan::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmplan::FormShow() {
    const PlanSettings plan = readPlanSettings(DM1->Cn1Table_plan);
    suiNumberEdit1->setText(QString::number(plan.figures.planAmount));
    suiNumberEdit2->setText(QString::number(plan.figures.planTime));
    // A stored date shows in the field's own form; anything else as it stands.
    const QDate exam = examDateFromText(plan.examDate);
    DateEdit1->setText(exam.isValid() ? exam.toString(QStringLiteral("yyyy-MM-dd"))
                                      : plan.examDate);
    SeSkinRadioGroup1->setItemIndex(plan.figures.planMark);
    // Viewing mode is set again, so a window shown a second time drops any earlier editing.
    setEditing(false);
    showCountdown();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    SetNormalCursor();
}

void TFrmplan::showCountdown() {
    // Today comes from the data module's text, not from the system clock. Text that is not
    // yyyy-MM-dd gives an invalid date, and countdownFor then asks for an exam date.
    const QDate today = QDate::fromString(DM1->today(), QStringLiteral("yyyy-MM-dd"));
    const Countdown c = countdownFor(DateEdit1->date(), today);
    epLabel1->setText(c.caption);
    Label1->setText(c.number);
    // The colour is set even when the number is hidden; in that case it comes from colour number
    // 0.
    Label1->setStyleSheet(QStringLiteral("color: %1;").arg(colorFromBgr(c.colorNumber).name()));
    Label1->setVisible(c.numberShown);
    epLabel2->setVisible(c.numberShown);
}

void TFrmplan::SeSkinRadioGroup1Click(int item) {
    // While the plan is viewed the kind only shows; its number opens with "设定".
    if (!editing_)
        return;
    // Any item other than 0 is treated as the minutes choice. The chosen field is enabled and
    // focused and the other disabled, so only one figure can be edited at a time.
    QLineEdit* chosen = item == 0 ? suiNumberEdit1 : suiNumberEdit2;
    QLineEdit* other = item == 0 ? suiNumberEdit2 : suiNumberEdit1;
    chosen->setEnabled(true);
    chosen->setFocus();
    other->setEnabled(false);
}

void TFrmplan::setEditing(bool on) {
    editing_ = on;
    SpeedButton1->setText(on ? QStringLiteral("保存") : QStringLiteral("设定"));
    DateEdit1->setEnabled(on);
    SeSkinRadioGroup1->setEnabled(on);
    // Each number field is enabled only while editing and only for the kind currently picked:
    // editing with kind 1 leaves only suiNumberEdit2 open.
    const int kind = SeSkinRadioGroup1->itemIndex();
    suiNumberEdit1->setEnabled(on && kind == 0);
    suiNumberEdit2->setEnabled(on && kind == 1);
}

void TFrmplan::SpeedButton1Click() {
    // The same button opens editing on one click and saves on the next.
    if (!editing_) {
        setEditing(true);
        return;
    }
    // Without a date there is nothing to count down to: the plan stays open for editing
    // and nothing is written.
    if (!DateEdit1->date().isValid()) {
        ShowDialog(QStringLiteral("提示"), QStringLiteral("请先设定考试日期！"), 1, 1,
                   QStringLiteral("NO"));
        DateEdit1->edit()->setFocus();
        return;
    }
    PlanSettings plan;
    plan.figures.planMark = SeSkinRadioGroup1->itemIndex();
    // Both figures are saved whichever kind is chosen; empty fields become 0.
    plan.figures.planAmount = suiNumberEdit1->text().toInt();
    plan.figures.planTime = suiNumberEdit2->text().toInt();
    // The date is stored as typed, before it is normalised below.
    plan.examDate = DateEdit1->text();
    // Written first: should the bank refuse, the window stays in editing.
    savePlanSettings(DM1->Cn1Table_plan, plan);
    setEditing(false);
    // After the save the field is rewritten in yyyy-MM-dd form, so a date typed as yyyy/M/d is
    // stored as typed but shown normalised.
    DateEdit1->setText(DateEdit1->date().toString(QStringLiteral("yyyy-MM-dd")));
    showCountdown();
}

void TFrmplan::FormClose() {
    // Closes the plan table that FormShow read and SpeedButton1Click wrote.
    DM1->Cn1Table_plan.close();
}
