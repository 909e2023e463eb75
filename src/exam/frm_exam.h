#pragma once

#include "elapsed_clock.h"
#include "exam_hooks.h"
#include "exam_state.h"
#include "form_window.h"

class AnswerPad;
class Dataset;
class ModalDeferral;
class NumberPad;
class PauseCover;
class QLabel;
class QPushButton;
class QStackedWidget;
class QuestionView;
class StudyMark;

// The exam window: one paper (Cn1Query_exam, ordered by A13, A1; the record number is the
// question number), answered against the clock in mode "new" and reviewed after grading
// in mode "old", in the same window. Built from the parts of the practice window: the
// question view with its answer panel, the answer pad and a number pad of 100 in five
// columns, with a pause cover of its own.
//
// An exam ends once: by 交卷 or 关闭 (also Escape and the window manager's close, all
// through the hand-in handler), or by the time limit, which waits while any other modal
// window is open over this one.
class TFrmExam : public FormWindow {
    Q_OBJECT
  public:
    explicit TFrmExam(QWidget* parent = nullptr);
    ~TFrmExam() override;

    void setHooks(const ExamHooks& hooks) { hooks_ = hooks; }
    // The exam type of the paper: tab_txN of its type labels, grading and the export.
    void setExamType(int examType) { examType_ = examType; }
    int examType() const { return examType_; }

    // Takes over a paper that exists already (created and drawn, or graded).
    void LoadPaper(const QString& tableName, const QString& paperName, PaperMode mode, double score,
                   const QString& timeUsed);
    // Opens the paper on Cn1Query_exam (a new sitting first empties every answer). A paper
    // that cannot be opened or holds no question ends the program after its message.
    bool OpenPaper();

    void SetUpNumberPad(int Count);
    void ShowAnswerControls(int Page);
    // Whether saving leaves the number button's picture as it is (hand-in, time-up).
    enum class KeepPicture { No, Yes };
    // Records the answer on the pad for question `Number` (recordPaperAnswer).
    void SaveAnswer(int Number, KeepPicture keep);
    void ShowQuestionText(const QString& QuestionId);

    void PreviousQuestion();
    void NextQuestion();
    void HandIn();  // "交卷" and "关闭"
    void TogglePause();
    void ToggleFlag();  // "标记"
    void ToggleAnswerPanel();
    void ToggleVoid();
    void OpenNotes();
    void OpenExplanation();
    void OpenExamPoints();
    void OpenSettings();
    void ExportPaper();  // "生成文档"
    // Grades the paper and turns the window into its review; false after an error
    // ("发生错误！"), when the window is to close.
    bool GradePaper(const QString& Elapsed);
    // The end of the time limit (the clock's tick asks for it).
    void TimeUp();

    QString PaperName;
    QString PaperTable;
    PaperMode Mode = PaperMode::New;
    double Score = 0;
    QString TimeUsed;
    bool BelowLeastMark = false;
    int CurrentRecNo = 0;

    ExamState state() const { return state_; }
    ElapsedClock& clock() { return clock_; }
    AnswerPad* pad() const { return pad_; }
    NumberPad* numberPad() const { return numberPad_; }
    QuestionView* questionView() const { return question_; }
    PauseCover* cover() const { return cover_; }

  protected:
    void FormShow() override;
    void FormShowAgain() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildLayout();
    QWidget* buildSidePanel();
    void connectCommands();
    void applyScreenMode();
    void setUpSitting();
    void setState(ExamState state);
    void applyState();
    void onQuestionChosen(int t);
    void restoreShownQuestion();
    void showVoidState();
    void showAnswerStats();
    void onClockTick(const QString& text);
    // The hand-in handler: true when the window is to close.
    bool endSitting();
    bool endSittingNew();
    void closeNow();
    Dataset& paper() const;

    ExamHooks hooks_;
    int examType_ = 1;
    ExamState state_ = ExamState::Answering;
    ExamQuestion current_;
    qint64 examTime_ = 0;
    bool setUpPending_ = true;
    bool timeUpPending_ = false;
    bool closing_ = false;
    ElapsedClock clock_;
    ModalDeferral* deferral_ = nullptr;

    QLabel* lblHeading_ = nullptr;
    QLabel* lblQuestionNo_ = nullptr;
    QLabel* lblTypeLabel_ = nullptr;
    QLabel* lblRemark_ = nullptr;
    QuestionView* question_ = nullptr;
    PauseCover* cover_ = nullptr;
    AnswerPad* pad_ = nullptr;
    NumberPad* numberPad_ = nullptr;
    QStackedWidget* timeArea_ = nullptr;
    StudyMark* decoration_ = nullptr;
    QLabel* lblClock_ = nullptr;
    QLabel* lblStats_ = nullptr;
    QLabel* lblTimeUsed_ = nullptr;
    QLabel* lblScore_ = nullptr;
    QPushButton* btnPrev_ = nullptr;
    QPushButton* btnNext_ = nullptr;
    QPushButton* btnHandIn_ = nullptr;
    QPushButton* btnAnswer_ = nullptr;
    QPushButton* btnExport_ = nullptr;
    QPushButton* btnNote_ = nullptr;
    QPushButton* btnExamPoints_ = nullptr;
    QPushButton* btnVoid_ = nullptr;
    QPushButton* btnJx_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QPushButton* btnConfig_ = nullptr;
    QPushButton* btnDesktop_ = nullptr;
    QPushButton* btnPause_ = nullptr;
    QPushButton* btnFlag_ = nullptr;
};

// The exam window while it is open (the window reference).
inline TFrmExam* FrmExam = nullptr;
