#pragma once

#include "dataset.h"
#include "form_window.h"

#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTextBrowser;

// "相关考点": the exam points of one question (its K3..K12), the text of the selected one
// and, as the title, the catalogue entry it belongs to. Opened over a practice or exam
// window, which it shows again (restored if minimised) when it closes.
class TfrmAnswFagui : public FormWindow {
    Q_OBJECT
  public:
    explicit TfrmAnswFagui(QWidget* parent = nullptr);

    // Reads the question's exam-point ids into the hidden id list, in column order,
    // skipping empty columns. True when there is at least one.
    bool LoadExamPoints(const QString& QuestionId);
    // The text of the selected exam point, and its own catalogue entry as the title.
    void ListBox1Click();

    // The window to show again when this one closes.
    void setReturnWindow(QWidget* window) { returnTo_ = window; }

    QLabel* epLabel1;
    QListWidget* ListBox1;
    QListWidget* m_listbox;
    QSplitter* Splitter1;
    QTextBrowser* Re;
    QPushButton* epEfTrBtn1;
    QLabel* epLabel2;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void applyScreenMode();
    void showEntryOf(int recNo);
    void showText();

    Dataset ADOQuery1;  // the question's exam-point columns, then its exam points
    Dataset ADOQuery2;  // catalogue entry lookup
    QPointer<QWidget> returnTo_;
};

// The window of a question's exam points while it is open (the window reference).
inline TfrmAnswFagui* frmAnswFagui = nullptr;

// "考点" of the practice and exam windows: the exam points of question `questionId` over
// the window that is modal now. False, with nothing shown, when the question has none.
bool ShowQuestionExamPoints(const QString& questionId);
