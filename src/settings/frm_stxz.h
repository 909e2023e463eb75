#pragma once

#include "bank_upgrade.h"
#include "form_window.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The question-bank upgrade ("sj"): the user picks an upgrade file and applies it. The
// window stays open after every outcome, so another file can follow; the file is released
// by the time each attempt has reported.
class Tfrmstxz : public FormWindow {
    Q_OBJECT
  public:
    explicit Tfrmstxz(QWidget* parent = nullptr);

    // The filter of the file dialog: upgrade files (*.mdb) and all files.
    static QString OpenDialog1Filter();

    // The message of an upgrade's outcome, shown as a one-button notice.
    struct Notice {
        QString caption;
        QString text;
        int page = 0;  // 0 information, 1 warning, 2 error
    };
    static Notice noticeFor(UpgradeResult result);

    QLabel* Label1;
    QGroupBox* RadioGroup1;
    QRadioButton* rbLocal;  // "本地升级", the group's only choice
    QLineEdit* Edit1;
    QToolButton* SpeedButton1;
    QPushButton* epFocusButton1;  // "开始升级"
    QPushButton* epFocusButton3;  // "关闭"

  protected:
    void FormShow() override;
    bool FormCloseQuery() override;

  private:
    void RadioGroup1Click();
    void SpeedButton1Click();
    void epFocusButton1Click();
};

// The upgrade window while it is open (the window reference).
inline Tfrmstxz* frmstxz = nullptr;

// The menu's "sj": the upgrade window, shown modally and freed.
void OpenUpgradeWindow();
