#pragma once

#include "form_window.h"

class QFrame;
class QLabel;
class QPushButton;

// The about window ("about"): the product's title, its legal notice and the publisher's
// contact lines; "关 闭" or Escape closes it.
class TFrmAbout : public FormWindow {
    Q_OBJECT
  public:
    explicit TFrmAbout(QWidget* parent = nullptr);

    QLabel* Label2;  // the product's title, two lines
    QLabel* Label4;  // the legal notice, four lines
    QFrame* epBevel1;
    QLabel* Label1;  // publisher, address, postcode, telephone, fax
    QPushButton* epEfTrBtn1;
};

// The about window while it is open (the window reference).
inline TFrmAbout* FrmAbout = nullptr;

// The menu's "about": the about window, shown modally and freed.
void OpenAboutWindow();
