#pragma once

#include <QWidget>

class Dataset;
class QFrame;
class QLabel;
class QListWidget;
class QSplitter;
class QTextBrowser;

// The exam points of one catalogue entry: their list, the text of the selected one and
// its statistics note. It lives inside the catalogue window while that window shows an
// entry; the catalogue fills the list from the detail dataset and filters it.
//
// Item i of the list is record i + 1 of the dataset's current view, and keeps its exam
// point's id and title, so two exam points with the same title stay apart.
class TfrmLawDetail : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmLawDetail(Dataset& detail, QWidget* parent = nullptr);

    // One item per row in view of the detail dataset, in order; nothing is selected.
    void fillList();
    // The text view follows the dataset's current row ("n") while bound.
    void bindText();
    void unbindText();
    // Selects item `index` (when there is one) without running the click steps.
    void selectItem(int index);
    // Selects the item of exam point `ftid`; false when the list has none.
    bool selectExamPoint(const QString& ftid);

    // The list's click: the dataset moves to the selected item's record (the text
    // follows) and the note and the practice command match that exam point.
    void m_lBmenuClick();

    int selectedIndex() const;
    QString selectedFtid() const;   // empty when nothing is selected
    QString selectedTitle() const;  // the exam point's title without trailing blanks

    QFrame* m_Pdetail;
    QListWidget* m_LBmenu;
    QSplitter* Splitter1;
    QTextBrowser* Re;
    QLabel* m_pNote;

    void setCompact(bool compact);

  signals:
    // Whether the selected exam point can be practised (it has questions).
    void practiceAllowed(bool allowed);

  private:
    void showCurrentText();

    Dataset& detail_;
    bool bound_ = false;
    bool filling_ = false;
};
