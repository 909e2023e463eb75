/*
 * Builds and fills the daily study log window: a read-only grid over the shared log table sorted
 * newest first, a card with the half-year study calendar, the current streak and a study-day
 * count, and a column of three totals. The constructor only builds widgets. FormShow opens the log
 * dataset, sizes everything for the screen mode and then fills the totals and the calendar.
 * FormClose closes that dataset again. The settings button goes through the records hooks, so it
 * does nothing until setHooks has wired a settings window.
 */
#include "frm_rz.h"

#include "app_cursor.h"
#include "app_look.h"
#include "data_module.h"
#include "dataset_model.h"
#include "globals.h"
#include "log_totals.h"
#include "study_calendar.h"
#include "title_strip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A large centred number for the totals column. It reads "0" until showTotals writes the sums, and
// applyScreenMode later sets its font and fixed size.
QLabel* figure(const char* name, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(
        QStringLiteral("color: #0f766e; background: #f0fdfa; border-radius: 8px; "
                       "font-weight: 700;"));
    return l;
}

// The muted title above each totals figure; its font is also set by applyScreenMode.
QLabel* caption(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: #475569;"));
    return l;
}

}  // namespace

TFrmRz::TFrmRz(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("FrmRz"));
    setWindowTitle(QStringLiteral("日志"));
    makeBorderless(this);
    buildLayout();
}

// Column widths and fonts are not set here but in applyScreenMode, once the window has its final
// size for the screen mode.
void TFrmRz::buildLayout() {
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(24);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    using C = DatasetModel::Column;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The order of these seven columns is the index order that the width table in applyScreenMode
    // relies on: 0 the date, 1 to 4 the counts, 5 the total time and 6 the average score.
    model_ = new DatasetModel(DM1->Cn1Table_rz,
                              {C{QStringLiteral("A1"), QStringLiteral("日期"), left},
                               C{QStringLiteral("B1"), QStringLiteral("做过题数"), left},
                               C{QStringLiteral("B2"), QStringLiteral("做错题数"), left},
                               C{QStringLiteral("A2"), QStringLiteral("做过道次"), left},
                               C{QStringLiteral("A3"), QStringLiteral("做错道次"), left},
                               C{QStringLiteral("D1"), QStringLiteral("总用时"), right},
                               C{QStringLiteral("A4"), QStringLiteral("平均成绩"), right}},
                              this);
    DBGrid1->setModel(model_);

    SpeedButton1 = makeCommandButton(QStringLiteral("设置"), "SpeedButton1", this);
    SpeedButton3 = makeCommandButton(QStringLiteral("关闭"), "SpeedButton3", this);
    for (QPushButton* b : {SpeedButton1, SpeedButton3})
        b->setFixedSize(85, 36);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(SpeedButton1);
    commands->addWidget(SpeedButton3);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->setSpacing(8);
    leftColumn->addWidget(buildCalendarCard());
    leftColumn->addWidget(DBGrid1, 1);
    leftColumn->addLayout(commands);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    columns->addLayout(leftColumn, 1);
    columns->addWidget(buildTotals());

    QVBoxLayout* body = layOutWithTitleStrip(this, QStringLiteral("日志"), {12, 10, 12, 10});
    body->addLayout(columns, 1);

    // hooks_ is read when the button is clicked, not when it is connected, so hooks set by
    // setHooks after construction still take effect.
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this]() { openRecordsSettings(hooks_, this); });
    connect(SpeedButton3, &QPushButton::clicked, this, &QWidget::close);
}

// The calendar sits on the left. On the right is a vertically centred stack of the streak, the
// study-day count and the shade key. Both labels stay empty until showCalendar fills them.
QWidget* TFrmRz::buildCalendarCard() {
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("calendarCard"));
    card->setProperty("card", true);
    calendar_ = new StudyCalendar(card);
    streak_ = new QLabel(card);
    streak_->setObjectName(QStringLiteral("lblStreak"));
    streak_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    studyDays_ = new QLabel(card);
    studyDays_->setObjectName(QStringLiteral("lblStudyDays"));
    studyDays_->setStyleSheet(QStringLiteral("color: #64748b;"));

    // The key of the shades: nothing studied first, the day's goal met last.
    auto* key = new QHBoxLayout;
    key->setSpacing(3);
    auto* few = new QLabel(QStringLiteral("少"), card);
    few->setStyleSheet(QStringLiteral("color: #64748b;"));
    key->addWidget(few);
    // Five swatches for shades 0 to 4, drawn with the same StudyCalendar::shadeColor the cells
    // use, so the key always matches the grid.
    for (int shade = 0; shade <= 4; ++shade) {
        auto* swatch = new QLabel(card);
        swatch->setFixedSize(11, 11);
        swatch->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;")
                                  .arg(StudyCalendar::shadeColor(shade).name()));
        key->addWidget(swatch);
    }
    auto* many = new QLabel(QStringLiteral("达标"), card);
    many->setStyleSheet(QStringLiteral("color: #64748b;"));
    key->addWidget(many);
    key->addStretch();

    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    side->addStretch();
    side->addWidget(streak_);
    side->addWidget(studyDays_);
    side->addLayout(key);
    side->addStretch();

    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(14);
    layout->addWidget(calendar_);
    layout->addLayout(side, 1);
    return card;
}

// Each caption sits above its figure. The stretches above and below centre the three pairs
// vertically. The box is kept in totals_ so that applyScreenMode can fix its width.
QWidget* TFrmRz::buildTotals() {
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("totalsCard"));
    box->setProperty("card", true);
    Label1 = caption(QStringLiteral("已做习题\n（道次）"), "Label1", box);
    Label2 = caption(QStringLiteral("做错习题\n（道次）"), "Label2", box);
    Label3 = caption(QStringLiteral("综合成绩"), "Label3", box);
    epLabel2 = figure("epLabel2", box);
    epLabel3 = figure("epLabel3", box);
    epLabel4 = figure("epLabel4", box);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 12, 10, 12);
    layout->setSpacing(6);
    layout->addStretch();
    // Pairs answers, wrong answers and rate in the same order that showTotals writes epLabel2,
    // epLabel3 and epLabel4.
    for (auto [label, value] :
         {std::pair{Label1, epLabel2}, std::pair{Label2, epLabel3}, std::pair{Label3, epLabel4}}) {
        layout->addWidget(label);
        layout->addWidget(value);
        layout->addSpacing(14);
    }
    layout->addStretch();
    totals_ = box;
    return box;
}

// ScreenMode "800" selects the compact look: smaller fonts and a 761x480 window instead of
// 934x611. It must run before showCalendar reads calendar_->firstDay, and after the widgets exist.
void TFrmRz::applyScreenMode() {
    const bool compact = ScreenMode == QLatin1String("800");
    calendar_->setCompact(compact);
    totals_->setFixedWidth(compact ? 120 : 118);
    const QFont figures = sansFont(compact ? 20 : 22, true);
    for (QLabel* l : {epLabel2, epLabel3, epLabel4}) {
        l->setFont(figures);
        l->setFixedSize(95, 34);
    }
    for (QLabel* l : {Label1, Label2, Label3})
        l->setFont(sansFont(compact ? 13 : 14));
    streak_->setFont(sansFont(compact ? 14 : 16, true));
    studyDays_->setFont(sansFont(compact ? 12 : 13));
    DBGrid1->setFont(sansFont(compact ? 12 : 13));
    // Compact, the seven columns fit beside the totals without scrolling.
    DBGrid1->horizontalHeader()->setFont(sansFont(compact ? 11 : 13, true));

    if (compact)
        setFixedSize(761, 480);
    else
        setFixedSize(934, 611);
    // Settles the layout at the new fixed size before the columns are sized and the window is
    // centred.
    layout()->activate();

    // The designed widths: wider columns on a screen that is not 800 wide, and the date
    // column by layout; never narrower than a column's title.
    const QScreen* s = screen();
    // narrow follows the real screen width, not ScreenMode, so the two can disagree. Only a screen
    // exactly 800 wide uses the designed widths; any other screen gives columns 1 to 6 a width of
    // 80.
    const bool narrow = s != nullptr && s->size().width() == 800;
    static const int designed[] = {0, 60, 60, 60, 60, 80, 71};
    QHeaderView* header = DBGrid1->horizontalHeader();
    DBGrid1->setColumnWidth(0, compact ? 198 : 252);
    // The header's size hint is the floor. For example, on a narrow screen column 1 is designed at
    // 60, but if its title needs 72 it gets 72. designed[0] is never read, because column 0 is set
    // just above.
    for (int c = 1; c < 7; ++c)
        DBGrid1->setColumnWidth(c, std::max(narrow ? designed[c] : 80, header->sectionSizeHint(c)));
    // The last column takes whatever width the others leave.
    header->setStretchLastSection(true);

    // Centres the window on the usable area of its screen; without a screen it stays where it is.
    if (s != nullptr)
        move(s->availableGeometry().center() - rect().center());
}

// Sorting on A1 descending puts the newest day first, and first() moves the dataset to that top
// row. The hourglass covers the queries in showTotals and showCalendar.
void TFrmRz::FormShow() {
    SetHourglassCursor();
    Dataset& rz = DM1->Cn1Table_rz;
    rz.openIfClosed();
    rz.setSort(QStringLiteral("A1 DESC"));
    rz.first();
    applyScreenMode();
    showTotals();
    showCalendar();
    SetNormalCursor();
}

// Sums the whole log through the shared query dataset; an empty log shows 0, 0 and "0".
void TFrmRz::showTotals() {
    const LogTotals totals = readLogTotals(DM1->Cn1Query1);
    epLabel2->setText(QString::number(totals.answers));
    epLabel3->setText(QString::number(totals.wrong));
    epLabel4->setText(totals.rate);
}

// Fills the calendar, the streak and the half-year count from the study days up to today, measured
// against the daily goal from the current plan.
void TFrmRz::showCalendar() {
    const QDate today = QDate::fromString(DM1->today(), QStringLiteral("yyyy-MM-dd"));
    // The plan as it stands now, read on a dataset of our own: the shared plan table may be
    // open with older values.
    Dataset plan(QStringLiteral("studyCalendarPlan"), &DM1->ADOCn1);
    plan.setTableName(QStringLiteral("tab_plan"));
    const DailyGoal goal = dailyGoal(readStudyPlan(plan));
    // Every day up to today: a streak may be longer than the calendar.
    const StudyDays days = readStudyDays(DM1->ADOCn1, QDate(), today);
    calendar_->setDays(days, goal, today);
    // A streak of 0 shows the prompt to start instead of a count.
    const int streak = studyStreak(days, today);
    streak_->setText(streak > 0 ? QStringLiteral("连续学习 %1 天").arg(streak)
                                : QStringLiteral("今天开始学习吧"));
    // Counts only the days shown in the calendar, from its first day onward, on which at least one
    // question was answered; earlier days, read only for the streak, are skipped by lowerBound.
    int studied = 0;
    for (auto it = days.lowerBound(calendar_->firstDay()); it != days.end(); ++it)
        studied += it->answers > 0 ? 1 : 0;
    studyDays_->setText(QStringLiteral("近半年学习 %1 天").arg(studied));
}

// Closes only the log table that FormShow opened; the totals query and the plan dataset are not
// touched here.
void TFrmRz::FormClose() {
    DM1->Cn1Table_rz.close();
}
