/*
 * Builds the settings window, which has two faces chosen each time it is shown: background music
 * (an on/off switch and a tune list) or the answer time of each question type of the current exam
 * type. FormShow reads ConfigMode and calls showMusicFace or showAnswerTimeFace. The answer-time
 * face rebuilds one row per record of the question-type table inside the scroll area. Music
 * changes take effect at once through the globals MusicOn and MusicFile and the start window's
 * player. Answer times are only collected and saved in FormClose, and only when the answer-time
 * face was the one shown.
 */
#include "frm_config.h"

#include "answer_time_settings.h"
#include "app_cursor.h"
#include "app_look.h"
#include "data_module.h"
#include "frm_dlg.h"
#include "frm_start.h"
#include "globals.h"
#include "jet_text.h"
#include "on_off_switch.h"
#include "open_window.h"
#include "title_strip.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

namespace {

constexpr int kWidth = 364;
// The window's own area below the title strip: music 100 high, answer times 170.
constexpr int kMusicHeight = 100 + 28;
// Each fixed height is the face's own area plus 28, the same room the exam settings window adds
// for its title strip.
constexpr int kAnswerTimeHeight = 170 + 28;

// An answer time in minutes. The wheel changes it only while it has the focus, so that
// scrolling the list never changes a time by the way.
class MinutesEdit : public QDoubleSpinBox {
  public:
    explicit MinutesEdit(QWidget* parent) : QDoubleSpinBox(parent) {
        // StrongFocus replaces the spin box's usual wheel focus, so turning the wheel over an
        // unfocused edit cannot give it the focus first; without this, the hasFocus check in
        // wheelEvent would always pass.
        setFocusPolicy(Qt::StrongFocus);
        // The C locale fixes '.' as the decimal point whatever the system locale, so a value such
        // as 0.5 reads and shows the same everywhere.
        setLocale(QLocale::c());
        setDecimals(1);
        // The range is 0.1 to 30 minutes in steps of 0.1. setValue clamps a stored time outside
        // it, so 45 from the table shows as 30.0.
        setRange(0.1, 30.0);
        setSingleStep(0.1);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setButtonSymbols(QAbstractSpinBox::NoButtons);
        setFixedWidth(60);
    }

  protected:
    void wheelEvent(QWheelEvent* event) override {
        if (hasFocus())
            QDoubleSpinBox::wheelEvent(event);
        else
            event->ignore();
    }
};

QLabel* label(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Music always goes through the start window's player; while no start window exists the request is
// dropped silently.
void playMusic(const QString& file, bool play) {
    if (FrmStart != nullptr)
        FrmStart->PlayMusic(file, play);
}

}  // namespace

TFrmConfig::TFrmConfig(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("FrmConfig"));
    setWindowTitle(QStringLiteral("系统设置"));
    makeBorderless(this);
    setFixedSize(kWidth, kMusicHeight);

    Label1 = label(QStringLiteral("背景音乐"), "Label1", this);
    RxSwitch1 = new OnOffSwitch(this);
    RxSwitch1->setObjectName(QStringLiteral("RxSwitch1"));
    // The switch starts on, and FormShow sets it on again with signals blocked, so opening the
    // window never starts or stops music.
    RxSwitch1->setChecked(true);
    Label5 = label(QStringLiteral("声音列表"), "Label5", this);
    FlatComboBox1 = new QComboBox(this);
    FlatComboBox1->setObjectName(QStringLiteral("FlatComboBox1"));
    FlatComboBox1->addItems(tuneNames());
    FlatComboBox1->setPlaceholderText(QStringLiteral("未选择"));
    // Index -1 shows the "未选择" placeholder and means that no tune has been picked yet;
    // RxSwitch1Click then falls back to the first tune.
    FlatComboBox1->setCurrentIndex(-1);
    FlatComboBox1->setMinimumWidth(150);
    Label4 = label(QStringLiteral("答题时间设置"), "Label4", this);
    Label4->setStyleSheet(QStringLiteral("color: #0f766e; font-weight: 600;"));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setStyleSheet(QStringLiteral(
        "#ScrollBox1 { background: #ffffff; border: 1px solid #e2e8f0; border-radius: 6px; }"
        "#ScrollBox1 > QWidget > QWidget { background: #ffffff; }"
        "QScrollBar:vertical { background: #f1f5f9; width: 10px; margin: 2px; border: none;"
        " border-radius: 3px; }"
        "QScrollBar::handle:vertical { background: #cbd5e1; border-radius: 3px;"
        " min-height: 20px; }"
        "QScrollBar::handle:vertical:hover { background: #0f766e; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    // lines_ is created without a parent; setWidget gives it to the scroll area, which owns it
    // from then on. buildAnswerTimeLines fills it later.
    lines_ = new QWidget;
    lines_->setObjectName(QStringLiteral("AnswerTimeLines"));
    ScrollBox1->setWidget(lines_);

    epFocusButton3 = makeCommandButton(QStringLiteral("关闭"), "epFocusButton3", this);
    epFocusButton3->setMinimumWidth(72);

    musicGrid_ = new QGridLayout;
    musicGrid_->setHorizontalSpacing(12);
    musicGrid_->setVerticalSpacing(6);
    musicGrid_->addWidget(Label1, 0, 0);
    musicGrid_->addWidget(RxSwitch1, 0, 1, Qt::AlignLeft);
    musicGrid_->addWidget(Label5, 1, 0);
    musicGrid_->addWidget(FlatComboBox1, 1, 1);
    musicGrid_->addWidget(epFocusButton3, 1, 3);
    // Column 2 takes all the spare width, keeping the switch and list at the left and the close
    // button at the right edge.
    musicGrid_->setColumnStretch(2, 1);
    // closeRow_ holds only a stretch on the music face. showAnswerTimeFace moves the close button
    // into it, below the list.
    closeRow_ = new QHBoxLayout;
    closeRow_->addStretch();

    QVBoxLayout* body = layOutWithTitleStrip(this, windowTitle(), {12, 8, 12, 8});
    body->setSpacing(4);
    body->addLayout(musicGrid_);
    body->addWidget(Label4);
    body->addWidget(ScrollBox1, 1);
    body->addLayout(closeRow_);

    connect(RxSwitch1, &OnOffSwitch::clicked, this, &TFrmConfig::RxSwitch1Click);
    // activated fires only when the user picks an item, not when the index is set in code, so no
    // code path plays a tune by the way.
    connect(FlatComboBox1, &QComboBox::activated, this, &TFrmConfig::FlatComboBox1Change);
    connect(epFocusButton3, &QPushButton::clicked, this, &QWidget::close);
}

QStringList TFrmConfig::tuneNames() {
    return {QStringLiteral("乐曲01"), QStringLiteral("乐曲02"), QStringLiteral("乐曲03"),
            QStringLiteral("乐曲04"), QStringLiteral("乐曲05"), QStringLiteral("乐曲06")};
}

QString TFrmConfig::tuneFile(const QString& tuneName) {
    // The file name is the trimmed tune name with ".mid", under "sound/" appended directly to
    // AppPath. For example, "乐曲03" becomes AppPath + "sound/乐曲03.mid".
    return AppPath + QStringLiteral("sound/") + jetTrim(tuneName) + QStringLiteral(".mid");
}

void TFrmConfig::FormShow() {
    {
        // A new window always shows the switch on; showing it so is no switching.
        const QSignalBlocker quiet(RxSwitch1);
        RxSwitch1->setChecked(true);
    }
    // An exam type of 0 becomes 1 so that the answer-time table has a type to open; the change
    // stays in the global after the window closes.
    if (ExamType == 0)
        ExamType = 1;
    // The face is fixed here at show time. FormClose relies on this flag, not on ConfigMode, to
    // decide whether to save.
    answerTimeFace_ = ConfigMode == 1;
    if (answerTimeFace_)
        showAnswerTimeFace();
    else
        showMusicFace();
    // Centring comes after the face has set the fixed size, so the rectangle used is the final
    // one.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    SetNormalCursor();
}

void TFrmConfig::showMusicFace() {
    // The answer times lie outside the music face.
    Label4->hide();
    ScrollBox1->hide();
    setFixedSize(kWidth, kMusicHeight);
}

void TFrmConfig::showAnswerTimeFace() {
    // The music controls go; the answer times move to the top with 关闭 below them.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(RxSwitch1),
                       static_cast<QWidget*>(Label5), static_cast<QWidget*>(FlatComboBox1)})
        w->hide();
    // Taking the button out of the grid before adding it to closeRow_ keeps it in a single layout;
    // nothing moves it back to the music grid.
    musicGrid_->removeWidget(epFocusButton3);
    closeRow_->addWidget(epFocusButton3);
    Label4->show();
    ScrollBox1->show();
    buildAnswerTimeLines();
    setFixedSize(kWidth, kAnswerTimeHeight);
}

void TFrmConfig::buildAnswerTimeLines() {
    // Rows from an earlier build are deleted together with the old layout, because a widget holds
    // one layout and the new grid must be set on lines_. edits_ is cleared because its pointers
    // died with those rows.
    for (QWidget* old : lines_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete old;
    delete lines_->layout();
    edits_.clear();

    Dataset& tx = DM1->Cn1Table_tx;
    // The table is closed before OpenQuestionTypeTable opens it for the current ExamType, so the
    // rows read below belong to that type.
    tx.close();
    OpenQuestionTypeTable(*DM1, ExamType);
    auto* grid = new QGridLayout(lines_);
    grid->setContentsMargins(12, 6, 12, 6);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    int i = 0;
    // Each record gives one row: the name from B1, the minutes from "time", and the type code A1
    // kept in the edit's "tag" property so saving can match each value to its type. Edits are
    // named Currencyedit1, Currencyedit2, … in record order.
    for (tx.first(); !tx.eof(); tx.next(), ++i) {
        auto* name = new QLabel(jetTrim(tx.field(QStringLiteral("B1")).asString()), lines_);
        auto* edit = new MinutesEdit(lines_);
        edit->setObjectName(QStringLiteral("Currencyedit") + QString::number(i + 1));
        edit->setValue(tx.field(QStringLiteral("time")).asFloat());
        edit->setProperty("tag", static_cast<int>(tx.field(QStringLiteral("A1")).asInteger()));
        grid->addWidget(name, i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(new QLabel(QStringLiteral("分钟"), lines_), i, 2);
        edits_ << edit;
    }
    grid->setColumnStretch(3, 1);
    // After the loop i equals the number of records, so the stretch goes into the row after the
    // last line and keeps the lines at the top when they do not fill the area.
    grid->setRowStretch(i, 1);
}

void TFrmConfig::FormClose() {
    if (answerTimeFace_)
        saveAnswerTimes();
}

void TFrmConfig::saveAnswerTimes() {
    QVector<AnswerTimeLine> lines;
    for (QDoubleSpinBox* edit : edits_) {
        // interpretText commits any text still being typed in a focused edit, so the value saved
        // is the one the user sees.
        edit->interpretText();
        lines << AnswerTimeLine{edit->property("tag").toInt(), edit->value()};
    }
    // A failed save shows an error dialog instead of letting the exception escape FormClose, so
    // the window still closes.
    try {
        SaveAnswerTimes(*DM1, ExamType, lines);
    } catch (const std::exception&) {
        ShowDialog(QStringLiteral("错误"), QStringLiteral("保存设置失败！"), 1, 2,
                   QStringLiteral("No"));
    }
}

void TFrmConfig::RxSwitch1Click(bool on) {
    MusicOn = on;
    // Switching on with no tune picked sets the first tune's file. When a tune is picked,
    // MusicFile already holds its file from FlatComboBox1Change.
    if (on && FlatComboBox1->currentIndex() < 0)
        MusicFile = tuneFile(tuneNames().constFirst());
    playMusic(MusicFile, on);
}

void TFrmConfig::FlatComboBox1Change(int index) {
    if (index < 0)
        return;
    // Whether the chosen tune plays or stops follows the switch's current state.
    MusicFile = tuneFile(FlatComboBox1->itemText(index));
    // Chosen while the switch is off, a tune stops the music.
    playMusic(MusicFile, RxSwitch1->isChecked());
}

void OpenConfigWindow(QWidget* owner) {
    // No setup runs before showing; the window takes its face from ConfigMode in FormShow.
    openModal(
        FrmConfig, [](TFrmConfig&) {}, owner);
}
