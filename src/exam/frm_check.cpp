/*
 * The score register window. It shows a grid over the shared dataset DM1->Cn1Table_cj, the exam
 * count, pass count and average readouts, a hint and a score trend chart. FormShow reopens the
 * register at each showing, derives the pass mark from the paper total, recomputes the figures and
 * restores the row that was current. The grid selection and the dataset's current row follow each
 * other, and syncing_ stops either side from echoing the other. Review and delete act on the
 * dataset's current row: review hands over to hooks_.reviewPaper, and the register then reshows
 * itself.
 */
#include "frm_check.h"

#include "app_cursor.h"
#include "app_look.h"
#include "data_module.h"
#include "dataset_model.h"
#include "frm_check_rules.h"
#include "frm_check_trend.h"
#include "frm_dlg.h"
#include "frm_progress.h"
#include "globals.h"
#include "message_box.h"
#include "open_window.h"
#include "shared_routines.h"
#include "title_strip.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLCDNumber>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

TFrmCheck::TFrmCheck(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("FrmCheck"));
    setWindowTitle(QStringLiteral("考试成绩"));
    makeBorderless(this);
    buildLayout();
}

void TFrmCheck::buildLayout() {
    trend_ = new ScoreTrendChart(this);
    trend_->hide();

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(24);
    grid_->horizontalHeader()->setHighlightSections(false);
    using C = DatasetModel::Column;
    model_ = new DatasetModel(
        DM1->Cn1Table_cj,
        {C{QStringLiteral("A3"), QStringLiteral("试卷名称")},
         C{QStringLiteral("A6"), QStringLiteral("成绩"), Qt::AlignRight | Qt::AlignVCenter},
         C{QStringLiteral("D2"), QStringLiteral("用时"), Qt::AlignRight | Qt::AlignVCenter}},
        this);
    grid_->setModel(model_);
    // The grid's row and the register's current row follow each other.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // When syncing_ is set, the change came from syncGridToDataset, so it is not sent
                // back to the dataset.
                if (syncing_ || !current.isValid() || !DM1->Cn1Table_cj.isOpen())
                    return;
                syncing_ = true;
                // Grid rows count from 0 and dataset records from 1, so grid row r is record r +
                // 1.
                DM1->Cn1Table_cj.moveTo(current.row() + 1);
                syncing_ = false;
            });
    // Both a move of the current row and a change of content realign the grid selection with the
    // dataset.
    connect(&DM1->Cn1Table_cj, &Dataset::currentRowChanged, this, &TFrmCheck::syncGridToDataset);
    connect(&DM1->Cn1Table_cj, &Dataset::contentChanged, this, &TFrmCheck::syncGridToDataset);
    // ReviewPaper reads the dataset's current row, which the grid's current-row change keeps in
    // step with the grid.
    connect(grid_, &QTableView::doubleClicked, this, &TFrmCheck::ReviewPaper);

    auto* figures = new QGroupBox(QStringLiteral("成绩统计"), this);
    figures->setObjectName(QStringLiteral("grpFigures"));
    lcdExamCount_ = makeReadout("lcdExamCount", figures);
    lcdPassCount_ = makeReadout("lcdPassCount", figures);
    lcdAverage_ = makeReadout("lcdAverage", figures);
    auto* figureGrid = new QGridLayout;
    figureGrid->setHorizontalSpacing(10);
    figureGrid->setVerticalSpacing(8);
    int row = 0;
    for (auto [caption, lcd] : {std::pair<const char*, QLCDNumber*>{"考试次数", lcdExamCount_},
                                {"及格次数", lcdPassCount_},
                                {"平均成绩", lcdAverage_}}) {
        auto* label = new QLabel(QString::fromUtf8(caption), figures);
        label->setStyleSheet(QStringLiteral("color: #334155;"));
        figureGrid->addWidget(label, row, 0);
        figureGrid->addWidget(lcd, row, 1);
        ++row;
    }
    lblTip_ = new QLabel(figures);
    lblTip_->setObjectName(QStringLiteral("lblTip"));
    lblTip_->setWordWrap(true);
    lblTip_->setStyleSheet(QStringLiteral("color: #b45309;"));
    auto* figureLayout = new QVBoxLayout(figures);
    figureLayout->setContentsMargins(10, 8, 10, 10);
    figureLayout->addLayout(figureGrid);
    figureLayout->addSpacing(8);
    figureLayout->addWidget(lblTip_);
    figureLayout->addStretch();
    figures_ = figures;

    auto* middle = new QHBoxLayout;
    middle->addWidget(grid_);
    // The figures box takes whatever width the fixed-width grid leaves.
    middle->addWidget(figures, 1);

    auto* btnReview = makeBrowserCommand(QStringLiteral("查阅试卷"), "btnReview", this);
    auto* btnDelete = makeBrowserCommand(QStringLiteral("删除试卷"), "btnDelete", this);
    auto* btnConfig = makeBrowserCommand(QStringLiteral("设置"), "btnConfig", this);
    auto* btnClose = makeBrowserCommand(QStringLiteral("关闭"), "btnClose", this);
    btnReview->setProperty("accent", true);
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {btnReview, btnDelete, btnConfig, btnClose})
        commands->addWidget(b);

    QVBoxLayout* body = layOutWithTitleStrip(this, QStringLiteral("考试成绩"), {12, 8, 12, 12});
    body->addWidget(trend_);
    body->addLayout(middle, 1);
    body->addLayout(commands);

    connect(btnReview, &QPushButton::clicked, this, &TFrmCheck::ReviewPaper);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmCheck::DeletePaper);
    // ConfigMode is set to 0 before the settings hook runs. Without a settings hook the button
    // does nothing.
    connect(btnConfig, &QPushButton::clicked, this, [this]() {
        if (hooks_.settings) {
            ConfigMode = 0;
            hooks_.settings(this);
        }
    });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmCheck::syncGridToDataset() {
    Dataset& cj = DM1->Cn1Table_cj;
    // A recNo below 1 means there is no current record, so the selection is left as it is.
    if (syncing_ || !cj.isOpen() || cj.recNo() < 1)
        return;
    syncing_ = true;
    // The selection change made here fires currentRowChanged, which the syncing_ flag keeps from
    // moving the dataset again.
    const QModelIndex index = model_->index(cj.recNo() - 1, 0);
    grid_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index);
    syncing_ = false;
}

void TFrmCheck::applyScreenMode() {
    // Every mode except "1024" uses the smaller fonts, columns and chart. Only "800" also shrinks
    // the window, to 760 by 479.
    const bool compact = ScreenMode != QLatin1String("1024");
    if (ScreenMode == QLatin1String("800"))
        setFixedSize(760, 479);
    else
        setFixedSize(935, 612);
    grid_->setFont(sansFont(compact ? 12 : 13));
    grid_->horizontalHeader()->setFont(sansFont(compact ? 11 : 13, true));
    // The register's column widths; the grid is as wide as its columns.
    const int first = compact ? 310 : 388;
    const int others = compact ? 65 : 80;
    grid_->setColumnWidth(0, first);
    grid_->setColumnWidth(1, others);
    grid_->setColumnWidth(2, others);
    // For example, compact columns give 310 + 2 × 65 = 440, plus both frames, the scroll bar
    // extent and 2 pixels, so the columns fit with a vertical scroll bar and no horizontal one.
    grid_->setFixedWidth(first + 2 * others + grid_->frameWidth() * 2 +
                         grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    trend_->setFixedHeight(compact ? 120 : 160);
    // The layout is activated so the window's size is settled before it is centred on its screen's
    // available area.
    layout()->activate();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TFrmCheck::FormShow() {
    applyScreenMode();
    SetHourglassCursor();
    // The readouts are zeroed first so that no earlier figures show while the register is read
    // under the hourglass cursor.
    for (QLCDNumber* lcd : {lcdExamCount_, lcdPassCount_, lcdAverage_})
        lcd->display(0);
    lblTip_->setText(leastMarkTip(DM1->ADOCn1));

    // The register is read afresh at every showing: a review or a deletion elsewhere may
    // have changed it. The row that was current stays current.
    Dataset& cj = DM1->Cn1Table_cj;
    // The current paper is remembered by its A1 before the reopen, which loses the position.
    const QString current =
        cj.isOpen() && !cj.isEmpty() ? cj.field(QStringLiteral("A1")).asString() : QString();
    openRegister();

    // The pass mark is taken from the total read now, and both the figures and the trend chart use
    // it.
    fullMarks_ = PaperTotalScore();
    passMark_ = passMarkOf(fullMarks_);
    const RegisterFigures figures = registerFigures(cj, DM1->Cn1Query1, passMark_);
    lcdExamCount_->display(figures.examCount);
    lcdPassCount_->display(figures.passCount);
    lcdAverage_->display(figures.averageScore);
    // When the remembered row is no longer found, the first row becomes current.
    if (!cj.locate(QStringLiteral("A1"), current))
        cj.first();
    syncGridToDataset();
    showTrend();
    SetNormalCursor();
}

void TFrmCheck::openRegister() {
    Dataset& cj = DM1->Cn1Table_cj;
    cj.close();
    cj.open();
    // The sort is set after each open, and the grid then shows the register in this order.
    cj.setSort(QStringLiteral("A3_1 DESC"));
}

void TFrmCheck::showTrend() {
    trend_->setScores(scoreTrend(DM1->ADOCn1), passMark_, fullMarks_);
}

void TFrmCheck::showAgain() {
    // A hidden window runs its show steps through show(). A visible one would not show again, so
    // its steps are called directly.
    if (isHidden())
        show();  // the show steps run again
    else
        runShowSteps();
}

void TFrmCheck::ReviewPaper() {
    Dataset& cj = DM1->Cn1Table_cj;
    if (!cj.isOpen() || cj.isEmpty() || !hooks_.reviewPaper)
        return;
    // The progress message goes up before the register hides, so a window stays on screen
    // throughout.
    ShowProgressMessage(QStringLiteral("正在初始化数据..."));
    hide();
    // In every case, also when an error escapes: the progress window goes and the
    // register comes back with fresh figures.
    struct Afterwards {
        TFrmCheck* window;
        ~Afterwards() {
            HideProgressWindow();
            SetNormalCursor();
            try {
                window->showAgain();
            } catch (...) {
                // The error that is already on its way is the one to show.
            }
        }
    } afterwards{this};
    // The row's fields are taken now, while this row is still current, and passed on by value to
    // the hook.
    const QString table = cj.field(QStringLiteral("A1")).asString();
    const QString name = cj.field(QStringLiteral("A3")).asString();
    const QString timeUsed = cj.field(QStringLiteral("D2")).asString();
    const double score = cj.field(QStringLiteral("A6")).asFloat();
    ShowProgressMessage(QStringLiteral("正在提取数据..."));
    if (!paperCanBeOpened(DM1->ADOCn1, table)) {
        // The row stays, so that it can be deleted.
        HideProgressWindow();
        ShowDialog(QStringLiteral("错误"), QStringLiteral("无法打开试卷！"), 1, 2,
                   QStringLiteral("NO"));
        return;
    }
    hooks_.reviewPaper(this, table, name, score, timeUsed);
}

void TFrmCheck::DeletePaper() {
    Dataset& cj = DM1->Cn1Table_cj;
    if (!cj.isOpen() || cj.isEmpty())
        return;
    if (SystemMessageBox(QStringLiteral("提示"), QStringLiteral("即将删除试卷，要继续么？"),
                         QMessageBox::Question,
                         QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    const QString table = cj.field(QStringLiteral("A1")).asString();
    const int at = cj.recNo();
    DropPaperTable(table);
    // Also the row of a paper whose table was already gone.
    DM1->Cn1Query1.execSql(QStringLiteral("delete from tab_cj where A1=?"), {table});
    // The grid shows what is left; the figures wait for the next showing.
    openRegister();
    // The deleted row's position is kept, so the row that moved into it becomes current, or the
    // new last row. For example, deleting record 5 of 5 leaves 4 records, and record 4 becomes
    // current.
    cj.moveTo(std::min(at, cj.recordCount()));
    syncGridToDataset();
    showTrend();
}

void TFrmCheck::FormClose() {
    Dataset& cj = DM1->Cn1Table_cj;
    // The filter is cleared and the shared register dataset and query are closed, so the next
    // opener starts from a closed, unfiltered dataset.
    cj.setFilter(QString());
    cj.close();
    DM1->Cn1Query1.close();
}

void OpenScoreRegister(const RegisterHooks& hooks) {
    // setHooks copies the hooks into the window, so the window keeps them after this call returns.
    openModal(FrmCheck, [&hooks](TFrmCheck& w) { w.setHooks(hooks); });
}
