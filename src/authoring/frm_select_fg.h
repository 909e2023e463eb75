#pragma once

#include "dataset.h"
#include "exam_point_picks.h"
#include "form_window.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// "欢迎": page 0 picks exam points of one catalogue entry for the question being entered
// or edited; page 1 is the usage help of both authoring windows.
class TFrmSelectFG : public FormWindow {
    Q_OBJECT
  public:
    explicit TFrmSelectFG(QWidget* parent = nullptr);

    // 0 the picker, 1 the usage help.
    void showPage(int page);
    // Who opened the picker: 1 the entry window, 2 the edit window. Only they get pre-marks.
    int Tag = 0;
    // The exam points the question has already (its opener's id list).
    void setAttachedIds(const QStringList& ids) { attachedIds_ = ids; }

    // Fills the entries and the exam points of the first one, without pre-marks.
    void LoadPicker();
    // Another entry chosen: its exam points, the ones the question has pre-marked.
    void ComboBox1Change();
    // "确定": closes with the OK result when the marks are within the limit.
    void epEfButton1Click();

    // The exam points of the entry shown, with the marks the user sees and the selection.
    QVector<ExamPointPick> picks() const;
    // The entry shown (its name as listed).
    QString entryName() const;

    // The usage help, line by line.
    static QStringList helpLines();

    QStackedWidget* Notebook1;
    QLabel* epLabel2;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLabel* Label2;
    QListWidget* CheckListBox1;
    QListWidget* CheckListBox2;
    QPushButton* epEfButton1;
    QPushButton* epEfButton2;
    QLabel* epLabel1;
    QPlainTextEdit* Memo1;
    QPushButton* epEfButton3;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    QWidget* buildPickerPage();
    QWidget* buildHelpPage();
    void fitHelpFont();
    void fillExamPoints(const QString& entryId);
    void CheckListBox1ClickCheck(int index);

    Dataset ADOQuery1;  // catalogue entries
    Dataset ADOQuery2;  // exam points of one entry
    QStringList attachedIds_;
    Qt::CheckState pressedState_ = Qt::Unchecked;
};

// The picker while it is open (the window reference).
inline TFrmSelectFG* FrmSelectFG = nullptr;

// The picker's modal result of "确定".
inline constexpr int kPickerConfirmed = 1;

// "添加考点": the picker for a question that has `attachedIds` (AttachedExamPointCount is
// set by the caller); what a confirmation attaches, nothing when the picker is closed.
QVector<AttachedExamPoint> PickExamPoints(int tag, const QStringList& attachedIds);

// "使用说明" of the entry and edit windows: the picker's help page.
void ShowAuthoringHelp();
