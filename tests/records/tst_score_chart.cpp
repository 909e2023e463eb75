/*
 * Drives the score chart window Tfrmchart through runRecordsWindow. Each slot fills a schema-only
 * bank with addChartRows, opens the window with OpenScoreChart, and checks or clicks its widgets
 * from the action callback while the window is open. The window is closed after the callback
 * returns. The helpers in the anonymous namespace find the first bar or pie series of a chart,
 * copy a bar set's values, detect an enabled shadow effect, and check the style that a chart gets
 * back when the user leaves it. The slots share the globals ScreenMode, ConfigMode and frmchart,
 * which is why init resets ScreenMode before every slot.
 */
#include "chart_output.h"
#include "chart_panel.h"
#include "frm_chart.h"
#include "globals.h"
#include "radio_group.h"
#include "records_test_support.h"
#include "records_windows.h"
#include "score_charts.h"
#include "screenshots.h"
#include "window_tests.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

// Chapters 01 and 02 with questions, 03 without, 04 not marked for the chart; the rows are
// entered out of their display order.
void addChartRows(Database& db) {
    // The unmarked 04 carries large numbers, so if any of them reached a chart the values, the
    // total of 128 or the slice count would change.
    db.execute(
        "INSERT INTO tab_kmmc (C1, C2, C3, C4, D1, D2, C7, bh) VALUES "
        "('02','第二章',8,1,5,2,'0','20'),('04','未标记',50,50,70,7,'1','40'),"
        "('01','第一章',120,45,60,9,'0','10'),('03','空章',0,0,3,1,'0','30')");
}

// Returns the first bar series, or nullptr if there is none. Callers dereference the result
// directly.
QBarSeries* barSeries(QChart* chart) {
    for (QAbstractSeries* s : chart->series())
        if (auto* bars = qobject_cast<QBarSeries*>(s))
            return bars;
    return nullptr;
}

QPieSeries* pieSeries(QChart* chart) {
    for (QAbstractSeries* s : chart->series())
        if (auto* pie = qobject_cast<QPieSeries*>(s))
            return pie;
    return nullptr;
}

// Copies the set's values in their order, so that they can be compared with a list literal.
QList<qreal> values(const QBarSet* set) {
    QList<qreal> v;
    for (int i = 0; i < set->count(); ++i)
        v << set->at(i);
    return v;
}

// A chart counts as casting a shadow when any of its child items has an enabled graphics effect.
bool castsShadow(QChart* chart) {
    for (QGraphicsItem* item : chart->childItems())
        if (item->graphicsEffect() != nullptr && item->graphicsEffect()->isEnabled())
            return true;
    return false;
}

// The state a chart is left in when the user leaves it: legend on top and shown, values
// shown, depth.
void verifyDefaultStyle(ChartPanel* panel) {
    // Legend place 0 is the top, as verifyDefaultStyle's comment puts it.
    QChart* chart = panel->chart();
    QCOMPARE(panel->legendPlace(), 0);
    QVERIFY(panel->legendShown());
    QVERIFY(!panel->legend()->isHidden());
    QVERIFY(chartHasDepth(*chart));
    if (QBarSeries* bars = barSeries(chart))
        QVERIFY(bars->isLabelsVisible());
    if (QPieSeries* pie = pieSeries(chart))
        QVERIFY(pie->slices().isEmpty() || pie->slices().first()->isLabelVisible());
}

}  // namespace

// The score chart: the values, colours and legends of the three charts, the chart-type
// switch with its resets, the legend places, the style boxes, saving and printing.
class ScoreChartTest : public QObject {
    Q_OBJECT

  private slots:
    // init runs before every slot, so a ScreenMode changed in settingsAndLayouts does not leak
    // into the slots that follow.
    void init() { ScreenMode = QStringLiteral("1024"); }

    void chartValues() {
        auto bank = recordsBank(TempBank::Content::SchemaOnly);
        addChartRows(bank->db());
        runRecordsWindow<Tfrmchart>(
            [] { OpenScoreChart({}); },
            [](Tfrmchart& w) {
                // While the window is open, the global frmchart points to it.
                QCOMPARE(frmchart, &w);
                QCOMPARE(w.DBChart1->title(), QStringLiteral("频 度 统 计 图"));
                QCOMPARE(w.DBChart2->title(), QStringLiteral("习题分布统计图"));
                QCOMPARE(w.DBChart3->title(), QStringLiteral("进度统计图"));

                // Frequency: both bars for every marked row, the empty chapter included.
                QBarSeries* frequency = barSeries(w.DBChart1->chart());
                QCOMPARE(frequency->count(), 2);
                QCOMPARE(frequency->barSets()[0]->label(), QStringLiteral("已做题次"));
                // The bar values come from D1 in display order: 60 from 01, 5 from 02 and 3 from
                // 03. The unmarked row's 70 does not appear.
                QCOMPARE(values(frequency->barSets()[0]), (QList<qreal>{60, 5, 3}));
                QCOMPARE(frequency->barSets()[1]->label(), QStringLiteral("做错题次"));
                QCOMPARE(values(frequency->barSets()[1]), (QList<qreal>{9, 2, 1}));
                // The legend lists the two series first, then one text per chapter written as
                // name: answers / wrong.
                QCOMPARE(w.DBChart1->legend()->texts(),
                         (QStringList{"已做题次", "做错题次", "第一章：60 / 9", "第二章：5 / 2",
                                      "空章：3 / 1"}));
                // The series have their colours; the chapters stand as text.
                QVERIFY(w.DBChart1->legend()->entries()[1].color.isValid());
                // The chapter entries have an invalid colour, which is how they stand as text
                // without a colour.
                QVERIFY(!w.DBChart1->legend()->entries()[2].color.isValid());

                // Distribution: a slice per row, a zero slice for the empty chapter, the first
                // row's slice red; the legend names the chapters with their counts.
                QPieSeries* pie = pieSeries(w.DBChart2->chart());
                QCOMPARE(pie->name(), QStringLiteral("习题分布"));
                QCOMPARE(pie->count(), 3);
                // The slice values come from C3, and the chapter with no questions still gets a
                // slice of 0.
                QCOMPARE(pie->slices()[0]->value(), 120.0);
                QCOMPARE(pie->slices()[1]->value(), 8.0);
                QCOMPARE(pie->slices()[2]->value(), 0.0);
                // On the slice: the chapter and its share (120 of 128).
                QVERIFY(pie->slices()[0]->label().startsWith(QStringLiteral("第一章 93.")));
                QVERIFY(pie->slices()[0]->label().endsWith(QStringLiteral("%")));
                QVERIFY(pie->slices()[0]->isLabelVisible());
                QCOMPARE(w.DBChart2->legend()->texts(),
                         (QStringList{"第一章：120", "第二章：8", "空章：0"}));
                QCOMPARE(w.DBChart2->legend()->entries()[0].color, QColor(255, 0, 0));

                // Progress: no bar for the chapter without questions; each bar its row's colour.
                QBarSeries* progress = barSeries(w.DBChart3->chart());
                QCOMPARE(progress->name(), QStringLiteral("进度"));
                // Only two bar sets appear, because the chapter with no questions has no progress
                // percentage.
                QCOMPARE(progress->count(), 2);
                // The percentages are 45/120 = 37.5, which rounds to the even 38, and 1/8 = 12.5,
                // which rounds to the even 12.
                QCOMPARE(values(progress->barSets()[0]), QList<qreal>{38});
                QCOMPARE(values(progress->barSets()[1]), QList<qreal>{12});
                QCOMPARE(w.DBChart3->legend()->texts(),
                         (QStringList{"第一章：38%", "第二章：12%"}));
                QCOMPARE(w.DBChart3->legend()->entries()[1].color, rowColor(1));

                // Flat, the colours are the rows' own.
                w.CheckBox1->setChecked(false);
                QCOMPARE(frequency->barSets()[0]->brush().style(), Qt::SolidPattern);
                w.RadioGroup1->item(2)->click();
                // Switching the chart type checks the style boxes again, so depth has to be turned
                // off once more on each new chart.
                w.CheckBox1->setChecked(false);
                QCOMPARE(progress->barSets()[0]->brush().color(), QColor(255, 0, 0));
                QCOMPARE(progress->barSets()[1]->brush().color(), rowColor(1));
                w.RadioGroup1->item(0)->click();
                w.CheckBox1->setChecked(false);
                QCOMPARE(pie->slices()[0]->brush().color(), QColor(255, 0, 0));
                QCOMPARE(pie->slices()[2]->brush().color(), rowColor(2));
                // Label2 shows the question total of 128 while the pie is shown.
                QCOMPARE(w.Label2->text(), QStringLiteral("128"));
            });
        QVERIFY(frmchart == nullptr);
        // After the window closes, frmchart is cleared and the chapter dataset is closed.
        QVERIFY(!bank->dm().ADOQ_kmmc.isOpen());
    }

    void noMarkedRows() {
        auto bank = recordsBank(TempBank::Content::SchemaOnly);
        addChartRows(bank->db());
        bank->db().execute("UPDATE tab_kmmc SET C7='1'");
        runRecordsWindow<Tfrmchart>(
            [] { OpenScoreChart({}); },
            [](Tfrmchart& w) {
                // The frequency series keeps its bar sets, but with no values. The pie has no
                // slices, and the progress chart has no sets.
                for (const QBarSet* set : barSeries(w.DBChart1->chart())->barSets())
                    QCOMPARE(set->count(), 0);
                QCOMPARE(pieSeries(w.DBChart2->chart())->count(), 0);
                QCOMPARE(barSeries(w.DBChart3->chart())->count(), 0);
                w.RadioGroup1->item(0)->click();
                QCOMPARE(w.Label2->text(), QStringLiteral("0"));
            });
    }

    void chartTypeSwitch() {
        auto bank = recordsBank(TempBank::Content::SchemaOnly);
        addChartRows(bank->db());
        runRecordsWindow<Tfrmchart>(
            [] { OpenScoreChart({}); },
            [](Tfrmchart& w) {
                // The window opens on the frequency chart (type 1, page 0), with the legend on
                // top.
                QCOMPARE(w.Notebook1->currentIndex(), 0);
                QCOMPARE(w.RadioGroup1->itemIndex(), 1);
                QCOMPARE(w.RadioGroup2->itemIndex(), 0);
                QCOMPARE(w.shownPanel(), w.DBChart1);

                // The frequency chart changed, then left for the pie.
                w.RadioGroup2->item(3)->click();
                // Legend place 3 makes the legend vertical.
                QCOMPARE(w.DBChart1->legendPlace(), 3);
                QVERIFY(w.DBChart1->legend()->isVertical());
                w.CheckBox3->click();
                QVERIFY(!barSeries(w.DBChart1->chart())->isLabelsVisible());
                w.CheckBox2->click();
                QVERIFY(w.DBChart1->legend()->isHidden());
                // While the legend is hidden, the legend-place buttons are disabled.
                QVERIFY(!w.RadioGroup2->isEnabled());
                w.RadioGroup1->item(0)->click();
                // Type 0, the pie, is shown on page 1. Leaving the frequency chart resets its
                // legend, labels and depth, the place buttons and the three style boxes.
                QCOMPARE(w.Notebook1->currentIndex(), 1);
                verifyDefaultStyle(w.DBChart1);
                QCOMPARE(w.RadioGroup2->itemIndex(), 0);
                QVERIFY(w.RadioGroup2->isEnabled());
                for (QCheckBox* b : {w.CheckBox1, w.CheckBox2, w.CheckBox3})
                    QVERIFY(b->isChecked());

                // The total moves with the legend: 30 up for the bottom, back to 400 otherwise.
                QCOMPARE(w.Label1->y(), 400);
                w.RadioGroup2->item(1)->click();
                QCOMPARE(w.DBChart2->legendPlace(), 1);
                // Place 1 puts the legend below the chart view.
                QVERIFY(w.DBChart2->legend()->y() > w.DBChart2->view()->y());
                QCOMPARE(w.Label1->y(), 370);
                QCOMPARE(w.Label2->y(), 370);
                w.RadioGroup2->item(1)->click();  // a repeated click changes nothing
                QCOMPARE(w.Label1->y(), 370);
                w.RadioGroup2->item(2)->click();
                QCOMPARE(w.DBChart2->legendPlace(), 2);
                // The layout is run now so that the legend's x already reflects the left place
                // when it is compared.
                w.DBChart2->layout()->activate();
                QVERIFY(w.DBChart2->legend()->x() < w.DBChart2->view()->x());
                QCOMPARE(w.Label1->y(), 400);
                w.RadioGroup2->item(1)->click();
                QCOMPARE(w.Label1->y(), 370);

                // A repeated click on the shown type keeps the user's choices.
                w.RadioGroup1->item(0)->click();
                QCOMPARE(w.RadioGroup2->itemIndex(), 1);
                QCOMPARE(w.Label1->y(), 370);

                // Leaving the pie puts its legend and the total back.
                w.CheckBox1->click();
                QVERIFY(!chartHasDepth(*w.DBChart2->chart()));
                w.RadioGroup1->item(2)->click();
                QCOMPARE(w.Notebook1->currentIndex(), 2);
                // Leaving the pie restores its depth and legend, and the total goes back to y 400.
                verifyDefaultStyle(w.DBChart2);
                QCOMPARE(w.Label1->y(), 400);
                w.RadioGroup1->item(1)->click();
                // Type 1 goes back to page 0.
                QCOMPARE(w.Notebook1->currentIndex(), 0);
            });
    }

    void styleBoxesActOnTheShownChart() {
        auto bank = recordsBank(TempBank::Content::SchemaOnly);
        addChartRows(bank->db());
        runRecordsWindow<Tfrmchart>(
            [] { OpenScoreChart({}); },
            [](Tfrmchart& w) {
                w.RadioGroup1->item(0)->click();
                QChart* pie = w.DBChart2->chart();
                QVERIFY(chartHasDepth(*pie));
                // With depth on, the pie slices get gradient brushes and a shadow.
                QCOMPARE(pieSeries(pie)->slices()[0]->brush().style(), Qt::LinearGradientPattern);
                QVERIFY(castsShadow(pie));
                w.CheckBox1->click();
                QCOMPARE(pieSeries(pie)->slices()[0]->brush().style(), Qt::SolidPattern);
                QVERIFY(!castsShadow(pie));
                w.CheckBox3->click();
                // CheckBox3 hides the slice labels.
                QVERIFY(!pieSeries(pie)->slices()[0]->isLabelVisible());
                // The other charts keep their style.
                QVERIFY(chartHasDepth(*w.DBChart1->chart()));
                QVERIFY(castsShadow(w.DBChart1->chart()));
                QVERIFY(barSeries(w.DBChart1->chart())->isLabelsVisible());
            });
    }

    void savingAndPrinting() {
        auto bank = recordsBank(TempBank::Content::SchemaOnly);
        addChartRows(bank->db());
        QTemporaryDir dir;
        const QString picture = dir.filePath("chart.bmp");
        QStringList shown =
            runRecordsWindow<Tfrmchart>([] { OpenScoreChart({}); },
                                        [](Tfrmchart& w) {
                                            // An empty printer list makes PrintChart report that
                                            // no printer was found instead of printing.
                                            w.setPrinterList([] { return QStringList{}; });
                                            w.SaveChart();
                                            w.PrintChart();
                                        },
                                        picture);
        // The printer message is the only one shown, so the save wrote its file without any
        // message. The last field is the icon.
        QCOMPARE(shown, QStringList{"提示|没有发现打印机！|1"});
        QFile file(picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A bitmap file starts with the bytes "BM".
        QCOMPARE(file.read(2), QByteArray("BM"));
        QVERIFY(!QImage(picture, "BMP").isNull());

        // A name without the extension is still a bitmap; a folder that does not exist
        // cannot take the file.
        const QString plainName = dir.filePath("chart");
        // epFocusButton3 saves as SaveChart does, here to a name without an extension.
        runRecordsWindow<Tfrmchart>([] { OpenScoreChart({}); },
                                    [](Tfrmchart& w) { w.epFocusButton3->click(); }, plainName);
        QVERIFY(!QImage(plainName, "BMP").isNull());
        shown = runRecordsWindow<Tfrmchart>([] { OpenScoreChart({}); },
                                            [](Tfrmchart& w) { w.SaveChart(); },
                                            dir.filePath("missing/chart.bmp"));
        // A folder that does not exist gives an error message with icon 2.
        QCOMPARE(shown, QStringList{"错误|无法保存文件！|2"});
        // Cancelled: nothing is written and nothing said.
        shown = runRecordsWindow<Tfrmchart>([] { OpenScoreChart({}); },
                                            [](Tfrmchart& w) { w.SaveChart(); }, QString());
        QVERIFY(shown.isEmpty());

        // What the printer gets: the chart drawn on a page.
        const QString pdf = dir.filePath("chart.pdf");
        runRecordsWindow<Tfrmchart>([] { OpenScoreChart({}); },
                                    [&](Tfrmchart& w) {
                                        // A PDF printer lets printChart be run on the shown chart
                                        // without a real device.
                                        QPrinter printer(QPrinter::HighResolution);
                                        printer.setOutputFormat(QPrinter::PdfFormat);
                                        printer.setOutputFileName(pdf);
                                        QVERIFY(printChart(*w.shownPanel(), printer));
                                    });
        // A file over 1000 bytes is taken as a page with the chart drawn on it.
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    void settingsAndLayouts_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("size");
        // Each screen mode has its own fixed window size.
        QTest::newRow("compact") << "800" << QSize(790, 472);
        QTest::newRow("large") << "1024" << QSize(934, 600);
    }

    void settingsAndLayouts() {
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        ScreenMode = mode;
        TempBank bank;  // the fixture's chapters, all marked
        bank.dm().setToday(kToday);
        // Every fixture chapter gets answers, wrong answers and half of its questions answered, so
        // all three charts have something to show.
        bank.db().execute("UPDATE tab_kmmc SET C4=C3/2, D1=C3*3, D2=C3");
        RecordsHooks hooks;
        int calls = 0;
        // The settings hook counts its calls. The window must set ConfigMode from 1 to 0 before it
        // calls the hook.
        hooks.settings = [&](QWidget*) {
            ++calls;
            QCOMPARE(ConfigMode, 0);
        };
        ConfigMode = 1;
        runRecordsWindow<Tfrmchart>(
            [&] { OpenScoreChart(hooks); },
            [&](Tfrmchart& w) {
                QCOMPARE(w.size(), size);
                // Pending events are handled first so that the layout and painting are finished
                // before the screenshot.
                QCoreApplication::processEvents();
                saveScreenshot(&w, "chart-frequency-" + mode);
                // Every command fits in the window, at its full height, and none covers another.
                QList<QRect> taken;
                for (QWidget* c :
                     QList<QWidget*>{w.epEfTrBtn1, w.RadioGroup1, w.RadioGroup2, w.GroupBox1,
                                     w.epFocusButton3, w.epFocusButton1, w.epFocusButton2}) {
                    // The control's rectangle is mapped into window coordinates so that it can be
                    // checked against the window and against the other controls.
                    const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
                    QVERIFY2(w.rect().contains(r), qPrintable(c->objectName()));
                    // A control may be one pixel shorter than its size hint.
                    QVERIFY2(c->sizeHint().height() <= c->height() + 1,
                             qPrintable(c->objectName()));
                    for (const QRect& other : taken)
                        QVERIFY2(!r.intersects(other), qPrintable(c->objectName()));
                    taken << r;
                }
                w.RadioGroup1->item(0)->click();
                // The total, which is moved for the legend, must still lie within the pie panel.
                QVERIFY(w.Label1->y() + w.Label1->height() <= w.DBChart2->height());
                QCoreApplication::processEvents();
                saveScreenshot(&w, "chart-pie-" + mode);
                w.RadioGroup2->item(1)->click();
                QCoreApplication::processEvents();
                saveScreenshot(&w, "chart-pie-bottom-" + mode);
                w.RadioGroup2->item(2)->click();
                QCoreApplication::processEvents();
                saveScreenshot(&w, "chart-pie-left-" + mode);
                w.RadioGroup1->item(2)->click();
                QCoreApplication::processEvents();
                saveScreenshot(&w, "chart-progress-" + mode);
                w.epEfTrBtn1->click();
                // Clicking epEfTrBtn1 calls the settings hook exactly once.
                QCOMPARE(calls, 1);
                w.epFocusButton2->click();
                // epFocusButton2 closes the window.
                QVERIFY(w.isClosed());
            });
    }
};

// The registration runs during static initialisation; the bool exists only to hold the call's
// result.
static const bool registered = registerWindowTest<ScoreChartTest>();

#include "tst_score_chart.moc"
