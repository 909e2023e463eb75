#pragma once

#include "form_window.h"
#include "frm_check_hooks.h"

class DatasetModel;
class QLabel;
class QLCDNumber;
class QPushButton;
class QTableView;
class ScoreTrendChart;

// The score register: every stored paper with its name, score and time used, newest
// first; how many exams were taken, how many passed and the average score; the trend of
// the scores; and the commands that review a paper, delete it, open the settings and close.
class TFrmCheck : public FormWindow {
    Q_OBJECT
  public:
    explicit TFrmCheck(QWidget* parent = nullptr);

    void setHooks(const RegisterHooks& hooks) { hooks_ = hooks; }

    // Reviews the current row's paper in the exam window (the register hides meanwhile
    // and shows itself again afterwards). A paper whose table is missing or empty gets
    // "无法打开试卷！" and the register comes back.
    void ReviewPaper();
    // Deletes the current row's paper after asking; the grid is read again, the figures
    // wait for the next showing.
    void DeletePaper();

    QTableView* grid() const { return grid_; }
    QLCDNumber* examCount() const { return lcdExamCount_; }
    QLCDNumber* passCount() const { return lcdPassCount_; }
    QLCDNumber* averageScore() const { return lcdAverage_; }
    QLabel* tip() const { return lblTip_; }
    ScoreTrendChart* trend() const { return trend_; }

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void buildLayout();
    void applyScreenMode();
    void openRegister();
    void showTrend();
    void showAgain();
    void syncGridToDataset();

    RegisterHooks hooks_;
    DatasetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLCDNumber* lcdExamCount_ = nullptr;
    QLCDNumber* lcdPassCount_ = nullptr;
    QLCDNumber* lcdAverage_ = nullptr;
    QLabel* lblTip_ = nullptr;
    QWidget* figures_ = nullptr;
    ScoreTrendChart* trend_ = nullptr;
    int passMark_ = 0;
    int fullMarks_ = 0;
    bool syncing_ = false;
};

// The score register while it is open (the window reference).
inline TFrmCheck* FrmCheck = nullptr;

// The "cj" command: the score register, modal, freed when it closes.
void OpenScoreRegister(const RegisterHooks& hooks);
