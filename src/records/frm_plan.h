#pragma once

#include "form_window.h"

class DateField;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// The study plan: the days left until the exam, the exam date and the daily plan, by
// questions or by minutes per day. "设定" opens the settings for editing, "保存" writes
// them and shows the new countdown.
class TFrmplan : public FormWindow {
    Q_OBJECT
  public:
    explicit TFrmplan(QWidget* parent = nullptr);

    bool editing() const { return editing_; }
    // "设定" / "保存".
    void SpeedButton1Click();

    QLabel* epLabel1;
    QLabel* Label1;
    QLabel* epLabel2;
    QLabel* Label2;
    DateField* DateEdit1;
    RadioGroup* SeSkinRadioGroup1;
    QLineEdit* suiNumberEdit1;
    QLineEdit* suiNumberEdit2;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void buildLayout();
    void SeSkinRadioGroup1Click(int item);
    void setEditing(bool on);
    void showCountdown();

    bool editing_ = false;
};

// The plan window while it is open (the window reference).
inline TFrmplan* Frmplan = nullptr;
