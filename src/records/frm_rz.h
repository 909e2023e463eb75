#pragma once

#include "form_window.h"
#include "records_hooks.h"

class DatasetModel;
class QLabel;
class QPushButton;
class QTableView;
class StudyCalendar;

// The daily study log: one line per day, newest first, the totals over all days, and above
// the grid the study calendar of the last half year with the current streak.
class TFrmRz : public FormWindow {
    Q_OBJECT
  public:
    explicit TFrmRz(QWidget* parent = nullptr);

    void setHooks(const RecordsHooks& hooks) { hooks_ = hooks; }

    QTableView* DBGrid1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* epLabel2;
    QLabel* epLabel3;
    QLabel* epLabel4;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton3;

    StudyCalendar* calendar() const { return calendar_; }
    QLabel* streak() const { return streak_; }

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void buildLayout();
    QWidget* buildCalendarCard();
    QWidget* buildTotals();
    void applyScreenMode();
    void showTotals();
    void showCalendar();

    RecordsHooks hooks_;
    DatasetModel* model_ = nullptr;
    StudyCalendar* calendar_ = nullptr;
    QLabel* streak_ = nullptr;
    QLabel* studyDays_ = nullptr;
    QWidget* totals_ = nullptr;
};

// The log window while it is open (the window reference).
inline TFrmRz* FrmRz = nullptr;
