#pragma once

#include "elapsed_clock.h"
#include "form_window.h"
#include "practice_hooks.h"

#include <QSize>
#include <QTimer>
#include <QVector>

class AnswerPad;
class AnswerPanel;
class Dataset;
class ModalDeferral;
class NumberPad;
class PictureButton;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QuestionView;
class StudyMark;
class TypePad;

// What sets one practice window apart from another: chapter practice's face is the
// default; practice by exam point passes its own to TFrmLxxt's protected constructor.
struct PracticeFace {
    QString objectName = QStringLiteral("FrmLxxt");
    QString title = QStringLiteral("章节练习");  // the window's title and title strip
    QSize size{923, 585};                        // the "1024" layout
    QSize compactSize{780, 490};                 // the "800" layout
    QString clockCaption = QStringLiteral("时钟");
    bool editCommand = true;  // "修改本题"
    // The bold notice "本题被您修改过" from the set's ecount column; a set without that
    // column needs false.
    bool editedNotice = true;
    // Page 4's side label names the chosen type; false keeps 主观.
    bool sideLabelFollowsType = true;
    // Showing the window puts CurrentChapterTitle on the notice board unless the opener
    // set a text (setNoticeBoard); false leaves the board to the opener.
    bool chapterOnNoticeBoard = true;
    // The answer panel's height; 0 covers the whole question area.
    int panelHeight = 0;
};

// The practice window: one question at a time from the set the opener chose, its shared
// stem, the answer pad, the pads of question types and numbers (groups of 20), judging
// and recording of every answer, the answer panel, the answer timer and the clock.
class TFrmLxxt : public FormWindow {
    Q_OBJECT
  public:
    explicit TFrmLxxt(QWidget* parent = nullptr);
    ~TFrmLxxt() override;

    void setHooks(const PracticeHooks& hooks) { hooks_ = hooks; }
    // The notice board (epLabel2). Set by an opener before showing, it is kept.
    void setNoticeBoard(const QString& text);

    // Runs PracticeSql; true when the set holds at least one question.
    bool LoadQuestionSet();

    // How SaveAnswer was reached: leaving the question, the "完成" command, or silently
    // (a type change, closing).
    enum class SaveMode { Leaving, Commit, Silent };
    // Records the answer on the pad for record `r`; `first`..`last` are the records of
    // the group on display.
    void SaveAnswer(int r, SaveMode mode, int first, int last);
    void ShowAnswerControls();
    // The first group of a filtered set of `n` questions, or the group before or after.
    enum class GroupStep { First, Previous, Next };
    void ShowGroup(GroupStep step, int n);
    void ShowQuestion(int t);
    void ShowQuestionText(const QString& id);
    // Filters the set by a type's filter text ("A13=61", or empty for all types); a filter
    // already in place is left alone, so the view and its record numbers stay.
    void ApplyTypeFilter(const QString& filter);
    void PreviousQuestion();
    void NextQuestion();
    void PreviousGroup();
    void NextGroup();
    void Commit();             // "完成"
    void ToggleAnswerPanel();  // "答案" / "返回"
    void ToggleVoid();         // voids the question, or cancels the void
    void OpenNotes();          // "笔记"
    void OpenExplanation();    // "解析"
    void OpenExamPoints();     // "考点"
    void EditQuestion();       // "修改本题"

    // After the question editor saved question `id`: the question is read again and shown
    // afresh. When its type no longer matches the type chosen on the type pad, the pad
    // goes to "任意" first, so the question stays the one on display and is found by id.
    void showEditedQuestion(const QString& id);

    // One tick of the answer timer (the timer calls it; tests may too).
    void answerTimerTick();
    // Runs the answer timer on after a pause (the question editor), where it stopped; a
    // question whose time has run out stays so until the next question.
    void resumeAnswerTimer();

    int CurrentRecNo = 0;
    int GroupFirst = 1;
    int GroupCount = 0;

    AnswerPad* pad() const { return pad_; }
    AnswerPanel* answerPanel() const;
    QuestionView* questionView() const { return question_; }
    const QVector<PictureButton*>& numberButtons() const;
    const QVector<PictureButton*>& typeButtons() const;
    QTimer& answerTimer() { return *Timer1; }
    ElapsedClock& clock() { return clock_; }
    int gaugeValue() const;
    int currentGroup() const { return group_; }
    int groupCount() const { return groups_; }

  protected:
    // For a practice window of another face (see PracticeFace).
    TFrmLxxt(const PracticeFace& face, QWidget* parent);

    // The caption of the void command while the question is not voided.
    virtual QString voidCaption() const { return QStringLiteral("题目作废"); }
    // The notice of "完成" with nothing answered.
    virtual QString emptyAnswerNotice() const { return QStringLiteral("请先做出答案！"); }

    const PracticeFace& face() const { return face_; }

    void FormShow() override;
    // Shown again while open (after the exam points, say): the sitting goes on as it was,
    // the question, the answer on the pad and the clock.
    void FormShowAgain() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildLayout();
    QVBoxLayout* buildRightColumn();
    void connectCommands();
    void applyScreenMode();
    void onTypePressed(PictureButton* button);
    void onNumberPressed(int t);
    void showVoidState(bool voided);
    int pageShown() const;
    void startAnswerTimer(int typeCode);
    void setGauge(int value);
    // Runs a step that saves the answer on the pad; when a write fails, the question on
    // display is shown again as stored before the error goes on.
    template <typename F>
    void keepShownOnFailure(F&& save);
    void restoreShownQuestion();
    Dataset& tm() const;

    const PracticeFace face_;
    PracticeHooks hooks_;

    QLabel* lblQuestionNo_ = nullptr;
    QLabel* lblRedNotice_ = nullptr;
    QLabel* lblBoldNotice_ = nullptr;
    QLabel* lblNoticeBoard_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QuestionView* question_ = nullptr;
    QLabel* lblClock_ = nullptr;
    StudyMark* decoration_ = nullptr;
    TypePad* typePad_ = nullptr;
    NumberPad* numberPad_ = nullptr;
    QVBoxLayout* rightColumn_ = nullptr;
    QLabel* lblGroups_ = nullptr;
    QLabel* lblGroup_ = nullptr;
    QPushButton* btnPrevGroup_ = nullptr;
    QPushButton* btnNextGroup_ = nullptr;
    QPushButton* btnPrev_ = nullptr;
    QPushButton* btnNext_ = nullptr;
    AnswerPad* pad_ = nullptr;
    QPushButton* btnDone_ = nullptr;
    QPushButton* btnAnswer_ = nullptr;
    QPushButton* btnNote_ = nullptr;
    QPushButton* btnJx_ = nullptr;
    QPushButton* btnExamPoints_ = nullptr;
    QPushButton* btnEdit_ = nullptr;
    QPushButton* btnVoid_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QPushButton* btnConfig_ = nullptr;
    QPushButton* btnDesktop_ = nullptr;

    PictureButton* previousType_ = nullptr;
    // Notices of the answer timer wait while a window is open over this one.
    ModalDeferral* deferral_ = nullptr;

    // The answer timer (its name is the one the question editor knows it by).
    QTimer* Timer1 = nullptr;
    int gaugeSteps_ = 0;
    ElapsedClock clock_;
    int group_ = 1;
    int groups_ = 0;
    bool voided_ = false;
    bool noticeSetByOpener_ = false;
};

// The practice window while it is open (the window reference).
inline TFrmLxxt* FrmLxxt = nullptr;
