/*
 * Builds the upgrade window. The user types or picks the path of an upgrade file, and 开始升级 runs
 * UpgradeFromFile on the data module. Each outcome maps through noticeFor to a caption, a text and
 * a dialog page, shown in a one-button dialog, and the window stays open for another try. The
 * single radio choice shows or hides the path row, and FormShow ticks it and applies that state at
 * once. Closing closes the data module's second connection and is never refused.
 */
#include "frm_stxz.h"

#include "app_cursor.h"
#include "app_look.h"
#include "data_module.h"
#include "frm_dlg.h"
#include "globals.h"
#include "jet_text.h"
#include "message_box.h"
#include "open_window.h"
#include "title_strip.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The window's design size below its title strip.
constexpr int kClientWidth = 305;
constexpr int kClientHeight = 158;

}  // namespace

Tfrmstxz::Tfrmstxz(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("frmstxz"));
    setWindowTitle(QStringLiteral("题库升级"));
    makeBorderless(this);

    Label1 = new QLabel(QStringLiteral("建议先下载升级题库，然后选择本地升级！"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    RadioGroup1 = new QGroupBox(QStringLiteral("选择升级方式"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setProperty("compact", true);
    rbLocal = new QRadioButton(QStringLiteral("本地升级"), RadioGroup1);
    rbLocal->setObjectName(QStringLiteral("rbLocal"));
    Edit1 = new QLineEdit(RadioGroup1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton1 = new QToolButton(RadioGroup1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setStyleSheet(
        QStringLiteral("QToolButton { padding: 1px 4px; min-height: 16px; }"));
    SpeedButton1->setToolTip(QStringLiteral("选择升级文件"));
    // NoFocus keeps the folder button out of the Tab order, so Tab moves from the path straight to
    // the command buttons.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);

    // Two columns, as a radio group of two columns lays out its single choice.
    auto* choices = new QHBoxLayout;
    // The choice and an empty stretch share the row equally, so the radio button takes the left
    // half, as in the two-column group the comment describes.
    choices->addWidget(rbLocal, 1);
    choices->addStretch(1);
    auto* path = new QHBoxLayout;
    path->setSpacing(4);
    path->addWidget(Edit1, 1);
    path->addWidget(SpeedButton1);
    auto* group = new QVBoxLayout(RadioGroup1);
    group->setContentsMargins(10, 4, 10, 8);
    group->setSpacing(6);
    group->addLayout(choices);
    group->addLayout(path);

    epFocusButton1 = makeCommandButton(QStringLiteral("开始升级"), "epFocusButton1", this);
    // The "accent" property marks the start button for the style rules that set it apart from 关闭.
    epFocusButton1->setProperty("accent", true);
    epFocusButton3 = makeCommandButton(QStringLiteral("关闭"), "epFocusButton3", this);
    auto* commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(epFocusButton1);
    commands->addWidget(epFocusButton3);

    QVBoxLayout* body = layOutWithTitleStrip(this, windowTitle(), {10, 6, 10, 8});
    body->setSpacing(6);
    body->addWidget(Label1);
    body->addWidget(RadioGroup1);
    body->addStretch(1);
    body->addLayout(commands);

    // One size in both screen layouts: the window is small enough for either.
    const auto* strip = findChild<TitleStrip*>();
    // The strip exists only after layOutWithTitleStrip has run; its minimum height is added to the
    // 305 x 158 design size.
    setFixedSize(kClientWidth, kClientHeight + strip->minimumHeight());

    // toggled fires both when the choice is ticked and when it is cleared, and each time the path
    // row's visibility follows it.
    connect(rbLocal, &QRadioButton::toggled, this, &Tfrmstxz::RadioGroup1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfrmstxz::SpeedButton1Click);
    connect(epFocusButton1, &QPushButton::clicked, this, &Tfrmstxz::epFocusButton1Click);
    connect(epFocusButton3, &QPushButton::clicked, this, &QWidget::close);
}

QString Tfrmstxz::OpenDialog1Filter() {
    return QStringLiteral("升级文件(*.mdb);;所有文件(*.*)");
}

Tfrmstxz::Notice Tfrmstxz::noticeFor(UpgradeResult result) {
    // Each named outcome gets its own text and page. Failed, and any value not listed, falls
    // through to the general failure notice on the error page 2.
    switch (result) {
        case UpgradeResult::Done:
            return {QStringLiteral("提示"), QStringLiteral("升级成功！"), 0};
        case UpgradeResult::CannotOpen:
            return {QStringLiteral("错误"), QStringLiteral("无法打开升级文件！"), 2};
        case UpgradeResult::ForeignProduct:
            return {QStringLiteral("提示"), QStringLiteral("升级文件不属于本软件！"), 1};
        case UpgradeResult::AlreadyApplied:
            return {QStringLiteral("提示"), QStringLiteral("您已升级过了！"), 1};
        case UpgradeResult::Failed:
            break;
    }
    return {QStringLiteral("提示"), QStringLiteral("升级失败！"), 2};
}

void Tfrmstxz::FormShow() {
    // If rbLocal was already ticked, setChecked emits no toggled, so the handler is called
    // directly to make sure the path row is shown.
    rbLocal->setChecked(true);
    RadioGroup1Click();
    SetNormalCursor();
}

void Tfrmstxz::RadioGroup1Click() {
    const bool local = rbLocal->isChecked();
    Edit1->setVisible(local);
    SpeedButton1->setVisible(local);
}

void Tfrmstxz::SpeedButton1Click() {
    const QString path = OpenFileName(this, QStringLiteral("选择升级文件"), OpenDialog1Filter());
    // A cancelled dialog returns an empty path, which leaves the text already in the edit.
    if (!path.isEmpty())
        Edit1->setText(path);
}

void Tfrmstxz::epFocusButton1Click() {
    // jetTrim runs first, so a path of only spaces counts as empty and the user is asked to pick a
    // file.
    const QString path = jetTrim(Edit1->text());
    if (path.isEmpty()) {
        ShowDialog(QStringLiteral("提示"), QStringLiteral("请点击文件夹按钮选择升级文件！"), 1, 1,
                   QStringLiteral("NO"));
        return;
    }
    // The lambda shows the hourglass only while the upgrade runs. Restore's destructor sets the
    // normal cursor again even if UpgradeFromFile throws, and the exception then goes on to the
    // caller without any notice.
    const UpgradeResult result = [&path]() {
        SetHourglassCursor();
        struct Restore {
            ~Restore() { SetNormalCursor(); }
        } restore;
        return UpgradeFromFile(*DM1, path);
    }();
    const Notice notice = noticeFor(result);
    // The notice's page picks the dialog's icon page, and the "NO" button set leaves a single
    // button.
    ShowDialog(notice.caption, notice.text, 1, notice.page, QStringLiteral("NO"));
}

bool Tfrmstxz::FormCloseQuery() {
    // The upgrade file is never held between attempts; the second connection is closed for
    // good measure. Closing is never refused.
    DM1->ADOCn2.close();
    return true;
}

void OpenUpgradeWindow() {
    openModal(frmstxz);
}
