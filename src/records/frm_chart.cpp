/*
 * Runs the score chart window. On show it reads the chart rows once and fills three chart panels
 * stacked in a QStackedWidget: page 0 frequency, page 1 distribution (with the total labels over
 * it), page 2 progress. The controls on the right switch pages, move the legend, and toggle depth,
 * marks and legend on whichever panel is shown. shownPanel maps the current page to its panel, so
 * every control acts on the visible chart. Saving and printing go through the chart output
 * functions, and closing the window closes the query the rows came from.
 */
#include "frm_chart.h"

#include "app_cursor.h"
#include "app_look.h"
#include "chart_output.h"
#include "chart_panel.h"
#include "chart_rows.h"
#include "data_module.h"
#include "frm_dlg.h"
#include "globals.h"
#include "message_box.h"
#include "radio_group.h"
#include "score_charts.h"
#include "title_strip.h"

#include <QChart>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Where the total stands beside the pie while the legend is on top, left or right.
constexpr int kTotalTop = 400;

// Every style box starts checked, the same state RadioGroup1Click restores when the chart type
// changes.
QCheckBox* styleBox(const QString& caption, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(true);
    return box;
}

}  // namespace

Tfrmchart::Tfrmchart(QWidget* parent)
    : FormWindow(parent), printers_([]() { return QPrinterInfo::availablePrinterNames(); }) {
    setObjectName(QStringLiteral("frmchart"));
    setWindowTitle(QStringLiteral("成绩统计图"));
    makeBorderless(this);
    buildLayout();
}

void Tfrmchart::buildLayout() {
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    DBChart1 = new ChartPanel("DBChart1", Notebook1);
    DBChart2 = new ChartPanel("DBChart2", Notebook1);
    DBChart3 = new ChartPanel("DBChart3", Notebook1);
    for (ChartPanel* page : {DBChart1, DBChart2, DBChart3})
        Notebook1->addWidget(page);
    // The total stands over the pie's corner, moved as the legend moves.
    Label1 = new QLabel(QStringLiteral("习题总数:"), DBChart2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("0"), DBChart2);
    Label2->setObjectName(QStringLiteral("Label2"));
    for (QLabel* l : {Label1, Label2}) {
        l->setFont(sansFont(14, true));
        l->setStyleSheet(QStringLiteral("color: #115e59; background: transparent;"));
        // The labels are raised so they stay above the chart view laid out in the same panel. No
        // layout manages them, so they move only through placeTotal.
        l->raise();
    }
    placeTotal(kTotalTop);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(10);
    columns->addWidget(Notebook1, 1);
    columns->addWidget(buildControls());
    QVBoxLayout* body = layOutWithTitleStrip(this, QStringLiteral("成绩统计图"), {10, 8, 10, 8});
    body->addLayout(columns, 1);
}

QWidget* Tfrmchart::buildControls() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("controlPanel"));
    epEfTrBtn1 = makeCommandButton(QStringLiteral("设置"), "epEfTrBtn1", panel);
    // The item order (distribution, frequency, progress) differs from the page order (frequency,
    // distribution, progress). RadioGroup1Click maps between the two, and the initial item 1
    // matches page 0, which FormShow shows.
    RadioGroup1 = new RadioGroup(
        "RadioGroup1", QStringLiteral("统计图类型"),
        {QStringLiteral("习题分布"), QStringLiteral("频度统计"), QStringLiteral("进度统计")}, 1,
        panel);
    RadioGroup1->setItemIndex(1);
    RadioGroup2 = new RadioGroup("RadioGroup2", QStringLiteral("图例位置"),
                                 {QStringLiteral("上方"), QStringLiteral("下方"),
                                  QStringLiteral("左侧"), QStringLiteral("右侧")},
                                 2, panel);
    RadioGroup2->setItemIndex(0);
    GroupBox1 = new QGroupBox(QStringLiteral("显示风格"), panel);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CheckBox1 = styleBox(QStringLiteral("立体显示"), "CheckBox1", GroupBox1);
    CheckBox3 = styleBox(QStringLiteral("显示标签"), "CheckBox3", GroupBox1);
    CheckBox2 = styleBox(QStringLiteral("显示图例"), "CheckBox2", GroupBox1);
    auto* styles = new QVBoxLayout(GroupBox1);
    styles->setContentsMargins(10, 6, 8, 6);
    styles->setSpacing(2);
    for (QCheckBox* b : {CheckBox1, CheckBox3, CheckBox2})
        styles->addWidget(b);
    epFocusButton3 = makeCommandButton(QStringLiteral("存为..."), "epFocusButton3", panel);
    epFocusButton1 = makeCommandButton(QStringLiteral("打印"), "epFocusButton1", panel);
    epFocusButton2 = makeCommandButton(QStringLiteral("关闭"), "epFocusButton2", panel);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(epEfTrBtn1);
    layout->addWidget(RadioGroup1);
    layout->addWidget(RadioGroup2);
    layout->addWidget(GroupBox1);
    layout->addStretch();
    // Saving and printing side by side in the compact layout, one under the other otherwise.
    outputs_ = new QBoxLayout(QBoxLayout::TopToBottom);
    outputs_->setSpacing(6);
    outputs_->addWidget(epFocusButton3);
    outputs_->addWidget(epFocusButton1);
    layout->addLayout(outputs_);
    layout->addWidget(epFocusButton2);
    controls_ = panel;

    connect(epEfTrBtn1, &QPushButton::clicked, this,
            [this]() { openRecordsSettings(hooks_, this); });
    connect(RadioGroup1, &RadioGroup::itemSelected, this, &Tfrmchart::RadioGroup1Click);
    connect(RadioGroup2, &RadioGroup::itemSelected, this, &Tfrmchart::RadioGroup2Click);
    // Each style toggle looks up the shown chart when it fires, so it affects only the visible
    // page.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this](bool on) { setChartDepth(*shownChart(), on); });
    connect(CheckBox3, &QCheckBox::toggled, this,
            [this](bool on) { setChartMarks(*shownChart(), on); });
    // Hiding the legend also disables the legend place choice.
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        shownPanel()->setLegendShown(on);
        RadioGroup2->setEnabled(on);
    });
    connect(epFocusButton3, &QPushButton::clicked, this, &Tfrmchart::SaveChart);
    connect(epFocusButton1, &QPushButton::clicked, this, &Tfrmchart::PrintChart);
    connect(epFocusButton2, &QPushButton::clicked, this, &QWidget::close);
    return panel;
}

ChartPanel* Tfrmchart::shownPanel() const {
    // Page indices map to panels in stacking order. Any other index, including -1 for an empty
    // stack, falls back to DBChart1.
    switch (Notebook1->currentIndex()) {
        case 1:
            return DBChart2;
        case 2:
            return DBChart3;
        default:
            return DBChart1;
    }
}

QChart* Tfrmchart::shownChart() const {
    return shownPanel()->chart();
}

void Tfrmchart::placeTotal(int top) {
    // Both labels are first fitted to their text, so Label2 can sit 6 pixels right of Label1's
    // actual width: a 90-wide Label1 puts Label2 at x = 112.
    Label1->adjustSize();
    Label2->adjustSize();
    Label1->move(16, top);
    Label2->move(16 + Label1->width() + 6, top);
}

void Tfrmchart::applyScreenMode() {
    // ScreenMode "800" selects the compact layout; any other value gives the regular one.
    const bool compact = ScreenMode == QLatin1String("800");
    const QFont font = sansFont(compact ? 12 : 13);
    for (QWidget* w : controls_->findChildren<QWidget*>())
        w->setFont(font);
    // Group boxes and buttons get a "compact" property and are unpolished and polished again, so
    // style sheet rules keyed on that property take effect. Changing a dynamic property alone does
    // not restyle a widget.
    for (QWidget* w : controls_->findChildren<QWidget*>()) {
        if (!qobject_cast<QGroupBox*>(w) && !qobject_cast<QPushButton*>(w))
            continue;
        w->setProperty("compact", compact);
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
    for (QPushButton* b : controls_->findChildren<QPushButton*>())
        b->setFixedHeight(compact ? 28 : 32);
    controls_->setFixedWidth(compact ? 124 : 118);
    outputs_->setDirection(compact ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    controls_->layout()->setSpacing(compact ? 4 : 6);
    if (compact)
        setFixedSize(790, 472);
    else
        setFixedSize(934, 600);
    // Children are laid out at the new fixed size before the window is centred on the screen's
    // available area.
    layout()->activate();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void Tfrmchart::FormShow() {
    // The hourglass covers reading the rows and filling all three charts. The rows are read once
    // and shared by the three fill calls.
    SetHourglassCursor();
    applyScreenMode();
    const QVector<ChartRow> rows = readChartRows(DM1->ADOQ_kmmc);
    fillFrequencyChart(*DBChart1, rows);
    fillDistributionChart(*DBChart2, rows);
    fillProgressChart(*DBChart3, rows);
    Notebook1->setCurrentIndex(0);
    SetNormalCursor();
}

void Tfrmchart::RadioGroup1Click(int item) {
    // The chart being left goes back to the legend on top and every style shown.
    RadioGroup2->setItemIndex(0);
    // A box that is already checked emits no toggled signal, so only styles turned off on the page
    // being left are switched back on.
    for (QCheckBox* b : {CheckBox1, CheckBox3, CheckBox2})
        b->setChecked(true);
    switch (item) {
        case 0:
            Notebook1->setCurrentIndex(1);
            // The total is read on a separate query each time the distribution page is chosen. The
            // label is then resized so a longer number is not clipped.
            Label2->setText(QString::number(chartQuestionTotal(DM1->Cn1Query1)));
            Label2->adjustSize();
            break;
        case 1:
            Notebook1->setCurrentIndex(0);
            break;
        case 2:
            Notebook1->setCurrentIndex(2);
            break;
        default:
            break;
    }
}

void Tfrmchart::RadioGroup2Click(int place) {
    shownPanel()->setLegendPlace(place);
    // Only the distribution page carries the total labels, so the other pages need nothing more.
    if (Notebook1->currentIndex() != 1)
        return;
    if (place != 1) {
        placeTotal(kTotalTop);
        return;
    }
    // Up by 30 for a legend below; a legend of several rows may need more room still.
    int top = Label1->y() - 30;
    // Activating the panel's layout first makes the legend's y reflect its new place at the bottom
    // before it is compared.
    DBChart2->layout()->activate();
    const int legendTop = DBChart2->legend()->y();
    // Example: Label1 at y 400 and 20 high gives top 370. With the legend starting at 380, 370 +
    // 20 > 380, so top becomes 380 − 20 − 4 = 356.
    if (DBChart2->legendShown() && top + Label1->height() > legendTop)
        top = legendTop - Label1->height() - 4;
    placeTotal(top);
}

void Tfrmchart::SaveChart() {
    const QString path =
        SaveFileName(this, QStringLiteral("存为"), QStringLiteral("Bitmaps图片 (*.bmp)"));
    // An empty path ends without saving.
    if (path.isEmpty())
        return;
    // The whole panel is saved, title and legend included, not only the chart view.
    if (!saveChartBitmap(*shownPanel(), path))
        ShowDialog(QStringLiteral("错误"), QStringLiteral("无法保存文件！"), 1, 2,
                   QStringLiteral("NO"));
}

void Tfrmchart::PrintChart() {
    // This check runs before any printer object is built, so without printers the print dialog
    // never opens.
    if (printers_().isEmpty()) {
        ShowDialog(QStringLiteral("提示"), QStringLiteral("没有发现打印机！"), 1, 1,
                   QStringLiteral("NO"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    const int answer = dialog.exec();
    // As after a file dialog: this window, not the full-screen menu, stays in front.
    raise();
    activateWindow();
    // The window is raised even after a cancel, because that step runs before the answer is
    // checked.
    if (answer != QDialog::Accepted)
        return;
    if (!printChart(*shownPanel(), printer))
        ShowDialog(QStringLiteral("错误"), QStringLiteral("打印时发生错误！"), 1, 2,
                   QStringLiteral("NO"));
}

void Tfrmchart::FormClose() {
    // Closes the query FormShow read the rows from. Cn1Query1, used for the total, is left as it
    // is.
    DM1->ADOQ_kmmc.close();
}
