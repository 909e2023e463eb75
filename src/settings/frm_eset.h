#pragma once

#include "form_window.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The exam settings: the minimum mark a finished paper needs to stay in the register, and
// the duration of a mock exam in minutes. Both are saved however the window closes.
class TFrmEset : public FormWindow {
    Q_OBJECT
  public:
    explicit TFrmEset(QWidget* parent = nullptr);

    QCheckBox* suiCheckBox1;
    QLineEdit* suiNumberEdit1;
    QCheckBox* suiCheckBox2;
    QLineEdit* suiNumberEdit2;
    QPushButton* suiButton1;
    QPushButton* suiButton2;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void CheckBoxClick();
    void suiButton1Click();
    void suiNumberEdit1Change();
};

// The exam settings while they are open (the window reference).
inline TFrmEset* FrmEset = nullptr;

// The menu's "szks": the exam settings, modal, freed when they close.
void OpenExamSettings();
