#pragma once

#include "dataset.h"
#include "form_window.h"
#include "question_types.h"

class ExamPointListBox;
class FormatBar;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class RichTextEdit;

// "试题修改": the question EditQuestionId of the practice window, with its shared stem
// when it belongs to a group. "保存" writes it back and closes; "取消" closes.
class TfrmTedit : public FormWindow {
    Q_OBJECT
  public:
    explicit TfrmTedit(QWidget* parent = nullptr);

    void ComboBox1Change();    // the type name changed
    void BtnAddFgClick();      // "添加考点"
    void SpeedButton4Click();  // "保存"
    void SpeedButton3Click();  // "取消"
    void SpeedButton2Click();  // "使用说明"

    bool saved() const { return saved_; }

    QLabel* RxLabel5;
    RichTextEdit* RxDBRichEdit3;  // the shared stem
    RichTextEdit* RxDBRichEdit1;  // the content
    QLabel* RxLabel6;
    RichTextEdit* RxDBRichEdit2;  // the explanation
    FormatBar* formatBar;
    QLabel* RxLabel1;
    QSpinBox* SE_Num;
    QLabel* RxLabel2;
    QLineEdit* Edit1;
    QLabel* RxLabel3;
    QComboBox* ComboBox1;
    QLabel* RxLabel4;
    QPushButton* BtnAddFg;
    QListWidget* ListBox1;
    QListWidget* ListBox2;
    QPushButton* SpeedButton4;
    QPushButton* SpeedButton3;
    QPushButton* SpeedButton2;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void buildLayout();
    void applyScreenMode();
    void loadQuestion();
    void loadExamPoints();
    QString examPointText(const QString& ftid);

    Dataset ADOQuery1;  // the question's row, then exam-point lookups
    ExamPointListBox* examPoints_;
    QWidget* editorColumn_;
    QVBoxLayout* body_;
    QVector<QuestionType> types_;
    QString id_;
    QStringList loadedExamPoints_;
    bool hasStem_ = false;
    bool optionCountSet_ = false;  // SE_Num changed since the question was loaded
    bool saved_ = false;
};

// The edit window while it is open (the window reference).
inline TfrmTedit* frmTedit = nullptr;

// "修改本题" of the practice window: the edit window on EditQuestionId, modal, freed when
// it closes; after "保存" the practice window shows the question as edited. However the
// editor ends, the practice window's answer timer runs on, unless its time had run out.
void OpenQuestionEditor();
