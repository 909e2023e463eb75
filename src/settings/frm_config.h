#pragma once

#include "form_window.h"

#include <QVector>

class OnOffSwitch;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// The system settings ("系统设置"), on the face ConfigMode names when it is shown:
// 0 background music (an on/off switch and six tunes), 1 the answer time of each question
// type of the current exam type, saved however the window closes.
class TFrmConfig : public FormWindow {
    Q_OBJECT
  public:
    explicit TFrmConfig(QWidget* parent = nullptr);

    // The tunes of the list and the file each plays.
    static QStringList tuneNames();
    static QString tuneFile(const QString& tuneName);

    QLabel* Label1;
    OnOffSwitch* RxSwitch1;
    QLabel* Label5;
    QComboBox* FlatComboBox1;
    QLabel* Label4;
    QScrollArea* ScrollBox1;
    QPushButton* epFocusButton3;

    // The answer-time edits ("Currencyedit" + n, tag = the type code) built for the face.
    const QVector<QDoubleSpinBox*>& answerTimeEdits() const { return edits_; }

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void RxSwitch1Click(bool on);
    void FlatComboBox1Change(int index);
    void showMusicFace();
    void showAnswerTimeFace();
    void buildAnswerTimeLines();
    void saveAnswerTimes();

    QGridLayout* musicGrid_;
    QHBoxLayout* closeRow_;
    QWidget* lines_;
    QVector<QDoubleSpinBox*> edits_;
    bool answerTimeFace_ = false;
};

// The settings window while it is open (the window reference).
inline TFrmConfig* FrmConfig = nullptr;

// Opens the settings window modally on the face ConfigMode names, owned by `owner` (the
// application when null), and frees it when it closes.
void OpenConfigWindow(QWidget* owner);
