#pragma once

#include <QByteArray>
#include <QWidget>

class AnswerPanel;
class Dataset;
class QSplitter;
class QTextBrowser;

// The question area of the practice and exam windows (objectName questionArea): two
// read-only rich-text views one above the other with a splitter (DBRichEdit1 over
// DBRichEdit2 in splitterQuestion), and the answer panel that slides in over them from
// the left. The lower view and the handle are there only for a question with a shared
// stem: the stem above, the question's own text below.
class QuestionView : public QWidget {
    Q_OBJECT
  public:
    explicit QuestionView(QWidget* parent = nullptr);

    // A question without a shared stem: its text alone, the lower view gone.
    void showQuestion(const QByteArray& ownRtf);
    // A question of a group: the stem above, its own text below.
    void showQuestion(const QByteArray& stemRtf, const QByteArray& ownRtf);
    // Question `id` with its own text: with its shared stem, read on `stemSource`, when
    // the id names a group; alone otherwise. Raises DbError.
    void showQuestionOf(const QString& id, const QByteArray& ownRtf, Dataset& stemSource);
    // The lower view and the handle, or neither (the upper view then takes the area).
    void setStemShown(bool shown);
    bool stemShown() const;

    void setTextFont(const QFont& font);

    // The answer panel: open (verdict of `yours` against `correct`, as the answer page
    // `page` shows them) when it is shut, shut when it is open; a toggle while it slides
    // is ignored. False when ignored.
    bool toggleAnswer(int page, const QString& yours, const QString& correct);
    bool answerShown() const;
    void closeAnswerAtOnce();
    // The panel's height: 0 (the default) covers the whole question area.
    void setPanelHeight(int height);

    AnswerPanel* panel() const { return panel_; }
    QTextBrowser* upperView() const { return upper_; }
    QTextBrowser* lowerView() const { return lower_; }
    QSplitter* splitter() const { return splitter_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // ←/→ change question wherever the focus is in the texts: a read-only text view would
    // keep them to move its cursor.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layOutPanel();

    QSplitter* splitter_ = nullptr;
    QTextBrowser* upper_ = nullptr;
    QTextBrowser* lower_ = nullptr;
    AnswerPanel* panel_ = nullptr;
    int panelHeight_ = 0;
};

// Whether question `id` belongs to a group with a shared stem (its id holds "-").
bool hasSharedStem(const QString& id);
// The shared stem (tab_title.A15) of question `id`, read on `query` by the id's first 16
// characters; empty when there is none. Raises DbError.
QByteArray readSharedStem(Dataset& query, const QString& id);
