#pragma once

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
class RichTextEdit;

// "试题录入": the user's own questions for one chapter, one after the other. Each "保存"
// stores one question with its counters; the window stays open, empty again, for the next.
class TFrmInPut : public FormWindow {
    Q_OBJECT
  public:
    explicit TFrmInPut(QWidget* parent = nullptr);

    // Set by the opener: the chapter the questions go to, and the title label.
    QString ChapterCode;
    void setTitle(const QString& title);
    // Questions saved since the window was created.
    int SavedCount = 0;
    // The question types of the current exam type, item for item with ComboBox1.
    QVector<QuestionType> TypeList;

    void ComboBox1Change();    // the user chose another type
    void BtnAddFgClick();      // "添加考点"
    void epBtn_SaveClick();    // "保存"
    void epBtn_ClearClick();   // "清除"
    void epBtn_ConfigClick();  // "设置"
    void epBtn_helpClick();    // "使用说明"
    void epBtn_CloseClick();   // "关闭"

    QLabel* Lb_cap;
    RichTextEdit* Re1;
    RichTextEdit* Re2;
    FormatBar* formatBar;
    QLabel* Label3;
    QSpinBox* SE_Num;
    QLabel* Label4;
    QLineEdit* Edit1;
    QLabel* Label5;
    QComboBox* ComboBox1;
    QLabel* Label6;
    QPushButton* BtnAddFg;
    QListWidget* ListBox1;
    QListWidget* ListBox2;
    QPushButton* SpeedButton2;  // 使用说明
    QPushButton* SpeedButton3;  // 清除
    QPushButton* SpeedButton4;  // 保存
    QPushButton* SpeedButton1;  // 设置
    QPushButton* SpeedButton7;  // 关闭
    QPushButton* SpeedButton6;  // a second close, disabled

  protected:
    void FormShow() override;

  private:
    void buildLayout();
    void applyScreenMode();
    void selectFirstType();
    void keepTypeRule();
    void refuse(const QString& text, QWidget* focus);

    ExamPointListBox* examPoints_;
    QWidget* editorColumn_;
};

// The entry window while it is open (the window reference).
inline TFrmInPut* FrmInPut = nullptr;

// "试题录入" of the chapter browser: the entry window for chapter `chapterCode`, titled
// "试题录入 [" + `chapterName` + "]", modal, freed when it closes. Returns SavedCount.
int OpenQuestionEntry(const QString& chapterCode, const QString& chapterName);
