#pragma once

#include "form_window.h"
#include "records_hooks.h"

#include <QStringList>

#include <functional>

class ChartPanel;
class QBoxLayout;
class QChart;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class RadioGroup;

// The score chart: three charts over the chapters marked for it (how often they were
// answered, how the questions are spread, how far each has got), one per page, with the
// chart type, legend place and style chosen on the right; the shown chart can be saved as
// a bitmap or printed.
class Tfrmchart : public FormWindow {
    Q_OBJECT
  public:
    explicit Tfrmchart(QWidget* parent = nullptr);

    void setHooks(const RecordsHooks& hooks) { hooks_ = hooks; }
    // The printers of the system (QPrinterInfo unless a test says otherwise).
    void setPrinterList(std::function<QStringList()> printers) { printers_ = std::move(printers); }

    // The chart of the shown page, with its legend.
    ChartPanel* shownPanel() const;
    QChart* shownChart() const;

    // "存为...", "打印".
    void SaveChart();
    void PrintChart();

    QStackedWidget* Notebook1;
    ChartPanel* DBChart1;
    ChartPanel* DBChart2;
    ChartPanel* DBChart3;
    QLabel* Label1;  // "习题总数:" beside the pie
    QLabel* Label2;  // the total
    QPushButton* epEfTrBtn1;
    RadioGroup* RadioGroup1;
    RadioGroup* RadioGroup2;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QPushButton* epFocusButton1;
    QPushButton* epFocusButton2;
    QPushButton* epFocusButton3;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void buildLayout();
    QWidget* buildControls();
    void applyScreenMode();
    void placeTotal(int top);

    void RadioGroup1Click(int item);
    void RadioGroup2Click(int place);

    RecordsHooks hooks_;
    std::function<QStringList()> printers_;
    QWidget* controls_ = nullptr;
    QBoxLayout* outputs_ = nullptr;
};

// The chart window while it is open (the window reference).
inline Tfrmchart* frmchart = nullptr;
