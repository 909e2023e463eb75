/*
 * The practice window: the questions selected by PracticeSql sit in Cn1Query_tm, shown in groups
 * of 20 on a number pad and narrowed by a type pad. A type press applies a filter and shows the
 * first group. onNumberPressed and ShowQuestion then show one record, first saving the answer of
 * the question being left through SaveAnswer, which calls recordAnswer. CurrentRecNo, GroupFirst,
 * GroupCount, group_ and groups_ are the shared state that ties pad positions to record numbers. A
 * timer moves a 0–100 gauge for each question and marks the row when it runs out. A failed write
 * restores the question on display before the error goes on. FormClose saves the last answer, adds
 * study time, closes the datasets and rethrows the first failure.
 */
#include "frm_lxxt.h"

#include "answer_pad.h"
#include "answer_panel.h"
#include "answer_recording.h"
#include "answer_rules.h"
#include "app_cursor.h"
#include "app_look.h"
#include "data_module.h"
#include "database.h"
#include "frm_bj.h"
#include "frm_dlg.h"
#include "frm_jx.h"
#include "globals.h"
#include "jet_text.h"
#include "modal_deferral.h"
#include "number_pad.h"
#include "picture_button.h"
#include "program_halt.h"
#include "question_view.h"
#include "question_window.h"
#include "shared_routines.h"
#include "sql_text.h"
#include "study_mark.h"
#include "type_pad.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace {

QPixmap padPicture(const QString& name) {
    // Pictures are read from the pic folder under AppPath as .bmp files.
    return QPixmap(AppPath + QStringLiteral("pic/") + name + QStringLiteral(".bmp"));
}

// It shows the error and then halts; noreturn lets callers go on as if the pictures were there.
[[noreturn]] void missingPictures() {
    ShowDialog(QStringLiteral("错误"), QStringLiteral("无法提取资源文件！"), 1, 2,
               QStringLiteral("NO"));
    HaltProgram();
}

}  // namespace

TFrmLxxt::TFrmLxxt(QWidget* parent) : TFrmLxxt(PracticeFace(), parent) {}

TFrmLxxt::TFrmLxxt(const PracticeFace& face, QWidget* parent) : FormWindow(parent), face_(face) {
    setObjectName(face_.objectName);
    setWindowTitle(face_.title);
    makeBorderless(this);
    buildLayout();
    // Missing number-pad pictures halt the program while the window is still being built.
    if (!numberPad_->loadPictures(
            {NumberPad::Mark::Unanswered, NumberPad::Mark::Right, NumberPad::Mark::Wrong}))
        missingPictures();
    deferral_ = new ModalDeferral(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 600 ms is the default; startAnswerTimer replaces it for each question type.
    Timer1->setInterval(600);
    connect(Timer1, &QTimer::timeout, this, &TFrmLxxt::answerTimerTick);
    connect(&clock_, &ElapsedClock::ticked, lblClock_, &QLabel::setText);
    connectCommands();
}

TFrmLxxt::~TFrmLxxt() = default;

Dataset& TFrmLxxt::tm() const {
    return DM1->Cn1Query_tm;
}

AnswerPanel* TFrmLxxt::answerPanel() const {
    return question_->panel();
}

const QVector<PictureButton*>& TFrmLxxt::numberButtons() const {
    return numberPad_->buttons();
}

const QVector<PictureButton*>& TFrmLxxt::typeButtons() const {
    return typePad_->buttons();
}

int TFrmLxxt::pageShown() const {
    return pad_->page();
}

int TFrmLxxt::gaugeValue() const {
    return gauge_->value();
}

template <typename F>
void TFrmLxxt::keepShownOnFailure(F&& save) {
    try {
        save();
    } catch (...) {
        restoreShownQuestion();
        throw;
    }
}

void TFrmLxxt::restoreShownQuestion() {
    // The table refused the write and the row holds what the table holds: the question on
    // display shows its stored answer again, with its own number and type pressed, so that
    // leaving it does not try the same write once more.
    restoreShownRow(tm(), CurrentRecNo, [this]() {
        ShowAnswerControls();
        btnPrev_->setEnabled(CurrentRecNo > 1);
        btnNext_->setEnabled(CurrentRecNo < tm().recordCount());
        // Example: CurrentRecNo 27 in the group starting at 21 presses button 6 quietly; a record
        // outside the current group presses no number.
        const int index = CurrentRecNo - GroupFirst;
        if (index >= 0 && index < GroupCount)
            numberPad_->pressQuietly(index);
        if (previousType_ != nullptr)
            typePad_->pressQuietly(previousType_);
    });
}

bool TFrmLxxt::LoadQuestionSet() {
    Dataset& q = tm();
    // Before the set is opened, the filter is cleared and E2_1 is emptied in every tab_answ row,
    // not only those in the set, so each session starts with no given answers; E2 and E1 are
    // untouched.
    q.close();
    q.setFilter(QString());
    q.execSql(QStringLiteral("Update tab_answ set E2_1= ''"));
    q.open(PracticeSql);
    // An empty set returns false before any type button is made.
    if (q.isEmpty())
        return false;
    q.first();
    // FormShow opens the tab_exer row of this first question.
    FirstQuestionId = questionField(q, "a1");

    const QPixmap up = padPicture(QStringLiteral("vorbtxup"));
    const QPixmap down = padPicture(QStringLiteral("vorbtxdw"));
    // Both type-button pictures are required, or the program halts.
    if (up.isNull() || down.isNull())
        missingPictures();
    Dataset& tx = DM1->Cn1Table_tx;
    tx.openIfClosed();
    tx.setSort(QStringLiteral("A1 ASC"));

    typePad_->clear();
    // Code 0, "any", comes first; onTypePressed turns it into an empty filter.
    typePad_->addType(0, QStringLiteral("任意"), up, down);
    for (tx.first(); !tx.eof(); tx.next()) {
        const int code = static_cast<int>(tx.field(QStringLiteral("A1")).asInteger());
        PictureButton* b =
            typePad_->addType(code, jetTrim(tx.field(QStringLiteral("B1")).asString()), up, down);
        // The filter is set on the question query only to test whether the type has questions. The
        // last type's filter stays on the query until the next type press replaces it through
        // ApplyTypeFilter.
        q.setFilter(QStringLiteral("A13=") + QString::number(code));
        if (q.isEmpty())
            b->setEnabled(false);
    }
    return true;
}

void TFrmLxxt::FormShow() {
    SetHourglassCursor();
    setGauge(0);
    applyScreenMode();
    btnExamPoints_->setVisible(true);
    DM1->cn1query_nr.open(QStringLiteral("select * from tab_exer where A1=") +
                          quoted(FirstQuestionId));
    question_->setStemShown(false);
    question_->closeAnswerAtOnce();
    btnAnswer_->setText(QStringLiteral("答案"));
    showVoidState(false);
    // The chapter title is shown only when the face asks for it and the opener has not already set
    // the board through setNoticeBoard.
    if (face_.chapterOnNoticeBoard && !noticeSetByOpener_)
        lblNoticeBoard_->setText(CurrentChapterTitle);
    // CurrentRecNo 0 means the first type press has no answer to save; previousType_ is cleared so
    // that a type with no questions falls back to releasing the pad.
    CurrentRecNo = 0;
    previousType_ = nullptr;
    if (!typePad_->buttons().isEmpty())
        typePad_->press(typePad_->buttons().first());
    clock_.start();
    SetNormalCursor();
    decoration_->start();
    btnExamPoints_->setEnabled(false);
}

void TFrmLxxt::FormShowAgain() {
    SetNormalCursor();
}

void TFrmLxxt::onTypePressed(PictureButton* button) {
    // The answer is saved, and CurrentRecNo reset, before the filter changes. After the change the
    // same record number could name another question, and ShowQuestion's later save would write to
    // it.
    if (CurrentRecNo > 0) {
        keepShownOnFailure([this]() { SaveAnswer(CurrentRecNo, SaveMode::Silent, 0, 0); });
        CurrentRecNo = 0;
    }
    const int code = TypePad::codeOf(button);
    const QString filter = code == 0 ? QString() : QStringLiteral("A13=") + QString::number(code);
    if (face_.sideLabelFollowsType)
        pad_->setSelfAssessmentLabel(code == 0 ? QString() : button->text());
    ApplyTypeFilter(filter);
    Dataset& q = tm();
    // A type with no questions is disabled. The pad returns to the previous type when that type is
    // enabled and different; otherwise no type stays pressed.
    if (q.isEmpty()) {
        button->setEnabled(false);
        PictureButton* previous = previousType_;
        if (previous != nullptr && previous != button && previous->isEnabled())
            typePad_->press(previous);
        else
            typePad_->release();
        return;
    }
    previousType_ = button;
    ShowGroup(GroupStep::First, q.recordCount());
}

void TFrmLxxt::ShowGroup(GroupStep step, int n) {
    Dataset& q = tm();
    switch (step) {
        case GroupStep::First:
            // groups_ is n / 20 rounded up: n = 45 gives 2 + 1 = 3 groups. The first group holds
            // min(n, 20) questions.
            groups_ = n / 20 + (n % 20 != 0 ? 1 : 0);
            group_ = 1;
            btnPrevGroup_->setEnabled(false);
            btnNextGroup_->setEnabled(groups_ > 1);
            GroupFirst = 1;
            GroupCount = n < 20 ? n : 20;
            break;
        case GroupStep::Previous:
            // From group g, 20g - 39 is the first record of group g - 1: g = 3 gives 21. Earlier
            // groups are always full, so the count is 20.
            GroupFirst = group_ * 20 - 39;
            group_ -= 1;
            GroupCount = 20;
            break;
        case GroupStep::Next:
            // Group g + 1 starts at 20g + 1 and holds the rest when fewer than 20 are left: n = 45
            // and g = 2 give GroupFirst 41 and GroupCount 5.
            GroupFirst = group_ * 20 + 1;
            GroupCount = n < group_ * 20 + 20 ? n - group_ * 20 : 20;
            group_ += 1;
            break;
    }
    lblGroups_->setText(QStringLiteral("共 %1 组 %2 道题").arg(groups_).arg(n));
    lblGroup_->setText(QStringLiteral("第 %1 组").arg(group_));
    // Each button is bound to a record number and marked by that record's E2_1 against A2, moving
    // the dataset's current row through the group. Buttons past GroupCount are bound to 0, which
    // onNumberPressed ignores.
    for (int i = 0; i < numberPad_->count(); ++i) {
        if (i < GroupCount) {
            numberPad_->bind(i, GroupFirst + i);
            q.moveTo(GroupFirst + i);
            numberPad_->setMark(
                i, NumberPad::verdictMark(questionField(q, "E2_1"), questionField(q, "A2")));
        } else {
            numberPad_->bind(i, 0);
            numberPad_->setMark(i, NumberPad::Mark::Unanswered);
        }
    }
    numberPad_->press(0);
}

void TFrmLxxt::onNumberPressed(int t) {
    if (t <= 0)
        return;
    lblBoldNotice_->clear();
    if (question_->answerShown()) {
        btnAnswer_->setText(QStringLiteral("答案"));
        question_->closeAnswerAtOnce();
    }
    btnPrev_->setEnabled(t > 1);
    // Next stays enabled while t is below the record count of the filtered set.
    btnNext_->setEnabled(t < tm().recordCount());
    ShowQuestion(t);
    Dataset& q = tm();
    lblRedNotice_->clear();
    // An f1 of 1 marks a voided question and 2 one the user entered, as ToggleVoid writes them.
    const qint64 f1 = q.field(QStringLiteral("f1")).asInteger();
    showVoidState(f1 == 1);
    if (f1 == 1)
        lblRedNotice_->setText(QStringLiteral("本题已被您作废！"));
    else if (f1 == 2)
        lblRedNotice_->setText(QStringLiteral("本题是您加入的题目！"));
    if (face_.editedNotice && q.field(QStringLiteral("ecount")).asInteger() != 0)
        lblBoldNotice_->setText(QStringLiteral("本题被您修改过"));
}

void TFrmLxxt::showVoidState(bool voided) {
    voided_ = voided;
    btnVoid_->setText(voided ? QStringLiteral("取消作废") : voidCaption());
}

void TFrmLxxt::ShowQuestion(int t) {
    // The answer of the question being left is saved before the move. The group's range lets
    // SaveAnswer repaint that question's button when it is in this group.
    keepShownOnFailure([this]() {
        SaveAnswer(CurrentRecNo, SaveMode::Leaving, GroupFirst, GroupFirst + GroupCount - 1);
    });
    CurrentRecNo = t;
    Dataset& q = tm();
    q.moveTo(t);
    const QString id = questionField(q, "a1");
    DM1->cn1query_nr.open(QStringLiteral("select * from tab_exer where a1 =") + quoted(id));
    const qint64 e3 = q.field(QStringLiteral("E3")).asInteger();
    // E3 counts earlier answers: E3 = 0 shows 1, and E3 = 2 shows 3.
    const qint64 occurrence = e3 >= 1 ? e3 + 1 : 1;
    lblQuestionNo_->setText(
        QStringLiteral("第 %1 题（第 %2 次出现）").arg(t - GroupFirst + 1).arg(occurrence));
    const int typeCode = questionTypeCode(q);
    pad_->setPage(AnswerPageOfType(typeCode));
    ShowAnswerControls();
    ShowQuestionText(id);
    // The record's position within its block of 20: t = 40 gives 20, and t = 41 gives 1. This
    // matches the pad because ShowGroup starts groups at 20k + 1.
    const int position = t % 20 == 0 ? 20 : t % 20;
    numberPad_->setPressedMark(
        position - 1, NumberPad::verdictMark(questionField(q, "E2_1"), questionField(q, "A2")));
    startAnswerTimer(typeCode);
}

void TFrmLxxt::startAnswerTimer(int typeCode) {
    int interval = 600;
    // The first matching type in the two parallel lists sets the step; lists of unequal length are
    // read only as far as the shorter. No match, or a step of 0 or less, gives 600 ms.
    for (int i = 0; i < AnswerTimeTypes.size() && i < AnswerTimes.size(); ++i) {
        if (AnswerTimeTypes[i] == typeCode) {
            interval = AnswerTimes[i];
            break;
        }
    }
    Timer1->setInterval(interval > 0 ? interval : 600);
    setGauge(0);
    Timer1->start();
}

void TFrmLxxt::setGauge(int value) {
    gaugeSteps_ = value;
    gauge_->setValue(value);
    // Above 65 the gauge is styled as late; the style is reapplied only when the property flips,
    // not on every tick.
    const bool late = value > 65;
    if (gauge_->property("late").toBool() != late) {
        gauge_->setProperty("late", late);
        gauge_->style()->unpolish(gauge_);
        gauge_->style()->polish(gauge_);
    }
}

void TFrmLxxt::answerTimerTick() {
    // The gauge fills after 100 ticks, and the next tick ends the time: at 600 ms that is about 60
    // seconds.
    if (gaugeSteps_ < 100) {
        setGauge(gaugeSteps_ + 1);
        return;
    }
    Timer1->stop();
    // Time ran out: marked at once; the notice waits for a window open over this one.
    Dataset& q = tm();
    // Marked only when there is a current row; the mark is posted at once.
    if (q.isOpen() && q.recNo() > 0) {
        q.setField(QStringLiteral("csbs"), QStringLiteral("Y"));
        q.post();
    }
    deferral_->runWhenFree([]() {
        ShowDialog(QStringLiteral("提示"), QStringLiteral("到时间了"), 1, 1, QStringLiteral("NO"));
    });
}

void TFrmLxxt::resumeAnswerTimer() {
    // The timer restarts only when time has not yet run out.
    if (gaugeSteps_ < 100)
        Timer1->start();
}

void TFrmLxxt::ApplyTypeFilter(const QString& filter) {
    Dataset& q = tm();
    if (q.filter() != filter)
        q.setFilter(filter);
}

void TFrmLxxt::setNoticeBoard(const QString& text) {
    lblNoticeBoard_->setText(text);
    noticeSetByOpener_ = true;
}

void TFrmLxxt::ShowQuestionText(const QString& id) {
    try {
        // Without a tab_exer row, the question is shown with empty text of its own.
        const QByteArray own = DM1->cn1query_nr.isEmpty()
                                   ? QByteArray()
                                   : DM1->cn1query_nr.field(QStringLiteral("A15")).asBytes();
        question_->showQuestionOf(id, own, DM1->Cn1Query2);
    } catch (const std::exception&) {
        deferral_->openOver([]() {
            ShowDialog(QStringLiteral("错误"), QStringLiteral("无法打开试题！"), 1, 2,
                       QStringLiteral("NO"));
        });
    }
}

void TFrmLxxt::ShowAnswerControls() {
    Dataset& q = tm();
    const QString given = questionField(q, "E2_1");
    const int typeCode = questionTypeCode(q);
    // "Answered" means a non-empty E2_1. Exam points also need a non-blank k3; the answer button
    // also needs a type that has an answer.
    const bool answered = !given.isEmpty();
    btnExamPoints_->setEnabled(answered && !jetTrim(questionField(q, "k3")).isEmpty());
    btnAnswer_->setEnabled(answered && !isNoAnswerType(typeCode));
    btnNote_->setText(jetTrim(questionField(q, "A14")).isEmpty() ? QStringLiteral("笔记")
                                                                 : QStringLiteral("有内容"));
    // The explanation may be read at any time, answered or not; for the types without a
    // verdict it is the model answer.
    btnJx_->setEnabled(hasExplanation(DM1->cn1query_nr, QStringLiteral("jx")));
    pad_->restore(given, static_cast<int>(q.field(QStringLiteral("A2_1")).asInteger()));
}

void TFrmLxxt::SaveAnswer(int r, SaveMode mode, int first, int last) {
    // A record number of 0 or less means no question is shown, so there is nothing to save.
    if (r <= 0)
        return;
    Dataset& q = tm();
    // The move comes first, so recordAnswer writes to record r, the question whose answer the pad
    // still shows.
    q.moveTo(r);
    const QString answer = pad_->answerText();
    try {
        recordAnswer(*DM1, q, answer);
    } catch (...) {
        // Memory holds what the table holds again; so does the pad.
        ShowAnswerControls();
        throw;
    }
    const NumberPad::Mark mark =
        NumberPad::verdictMark(questionField(q, "E2_1"), questionField(q, "A2"));
    // For an empty answer, Commit shows a notice and Leaving repaints the button of the question
    // left; Silent does neither.
    if (answer.isEmpty()) {
        if (mode == SaveMode::Commit)
            deferral_->openOver([this]() {
                ShowDialog(QStringLiteral("提示"), emptyAnswerNotice(), 1, 1, QStringLiteral("NO"));
            });
        else if (mode == SaveMode::Leaving && first <= r && r <= last)
            numberPad_->setNormalMark(r - first, mark);
        return;
    }
    if (mode == SaveMode::Commit) {
        btnExamPoints_->setEnabled(!jetTrim(questionField(q, "k3")).isEmpty());
        const int position = r % 20 == 0 ? 20 : r % 20;
        numberPad_->setPressedMark(position - 1, mark);
        btnAnswer_->setEnabled(!isNoAnswerType(questionTypeCode(q)));
    } else if (mode == SaveMode::Leaving && first <= r && r <= last) {
        numberPad_->setNormalMark(r - first, mark);
    }
}

void TFrmLxxt::PreviousQuestion() {
    Dataset& q = tm();
    const int r = q.recNo();
    const int g = group_;
    if (r - 1 >= GroupFirst) {
        // Example: r = 25 in group 2 presses button 24 - 20 - 1 = 3, which is record 24.
        numberPad_->press((r - 1) - (g - 1) * 20 - 1);
    } else if (g >= 2) {
        btnNextGroup_->setEnabled(true);
        // When g < 3, the group being moved to is group 1.
        if (g < 3)
            btnPrevGroup_->setEnabled(false);
        ShowGroup(GroupStep::Previous, q.recordCount());
    }
}

void TFrmLxxt::NextQuestion() {
    Dataset& q = tm();
    const int r = q.recNo();
    const int g = group_;
    // Moves within the group while the group's last record is at least r + 1.
    if (GroupFirst + GroupCount - 1 >= r + 1) {
        numberPad_->press((r + 1) - (g - 1) * 20 - 1);
    } else if (g < groups_) {
        btnPrevGroup_->setEnabled(true);
        // A difference below 2 means the group being moved to is the last one.
        if (groups_ - g < 2)
            btnNextGroup_->setEnabled(false);
        ShowGroup(GroupStep::Next, q.recordCount());
    }
}

void TFrmLxxt::PreviousGroup() {
    btnNextGroup_->setEnabled(true);
    if (group_ <= 2)
        btnPrevGroup_->setEnabled(false);
    ShowGroup(GroupStep::Previous, tm().recordCount());
}

void TFrmLxxt::NextGroup() {
    btnPrevGroup_->setEnabled(true);
    if (groups_ - group_ <= 1)
        btnNextGroup_->setEnabled(false);
    ShowGroup(GroupStep::Next, tm().recordCount());
}

void TFrmLxxt::Commit() {
    const int r = tm().recNo();
    if (r >= 1)
        keepShownOnFailure(
            [&]() { SaveAnswer(r, SaveMode::Commit, GroupFirst, GroupFirst + GroupCount - 1); });
}

void TFrmLxxt::ToggleAnswerPanel() {
    // The caption changes only when the panel actually toggled.
    if (question_->toggleAnswer(pageShown(), pad_->answerText(), questionField(tm(), "A2")))
        btnAnswer_->setText(question_->answerShown() ? QStringLiteral("返回")
                                                     : QStringLiteral("答案"));
}

void TFrmLxxt::ToggleVoid() {
    Dataset& q = tm();
    if (q.isEmpty())
        return;
    // Voiding sets f1 to 1 and e2 to "zero". Cancelling restores only f1, to 2 or 0, and leaves e2
    // as it is.
    if (!voided_) {
        q.setField(QStringLiteral("f1"), 1);
        q.setField(QStringLiteral("e2"), QStringLiteral("zero"));
        q.post();
        lblRedNotice_->setText(QStringLiteral("本题已被您作废！"));
    } else {
        // A question the user entered stays marked as the user's own.
        q.setField(QStringLiteral("f1"), isUserQuestionId(questionField(q, "a1")) ? 2 : 0);
        q.post();
        lblRedNotice_->setText(QStringLiteral("本题曾被作废，现已被您取消！"));
    }
    // The state flips only after the post has succeeded.
    showVoidState(!voided_);
}

void TFrmLxxt::OpenNotes() {
    Dataset& q = tm();
    if (!q.isOpen() || q.recNo() <= 0)
        return;
    bool hasText = false;
    deferral_->openOver(
        [&]() { hasText = EditNote(q, QStringLiteral("A14"), QStringLiteral("lx")); });
    btnNote_->setText(hasText ? QStringLiteral("有内容") : QStringLiteral("笔记"));
}

void TFrmLxxt::OpenExplanation() {
    if (!btnJx_->isEnabled())
        return;
    deferral_->openOver([]() { ShowExplanation(DM1->cn1query_nr, QStringLiteral("jx")); });
}

void TFrmLxxt::OpenExamPoints() {
    if (!hooks_.examPoints || tm().recNo() <= 0)
        return;
    // This needs both the hook and a shown question.
    openExamPointsOver(*this, *deferral_, hooks_.examPoints, questionField(tm(), "a1"));
}

void TFrmLxxt::EditQuestion() {
    if (tm().recNo() <= 0)
        return;
    EditQuestionId = questionField(tm(), "a1");
    // The timer is stopped for the edit whether or not an edit hook is set.
    Timer1->stop();
    if (hooks_.editQuestion)
        deferral_->openOver([this]() { hooks_.editQuestion(); });
}

void TFrmLxxt::showEditedQuestion(const QString& id) {
    Dataset& q = tm();
    if (!q.isOpen())
        return;
    // After the rows with this A1 are refreshed, the record is found by comparing ids without
    // regard to case; 0 means it is not in the set.
    q.refreshRowsWhere(QStringLiteral("A1"), {id});
    auto recNoOf = [&q, &id]() {
        for (int r = 1; r <= q.recordCount(); ++r) {
            if (q.valueAt(r, QStringLiteral("a1")).toString().compare(id, Qt::CaseInsensitive) == 0)
                return r;
        }
        return 0;
    };
    int r = recNoOf();
    const int filterType = previousType_ ? TypePad::codeOf(previousType_) : 0;
    if (r > 0 && filterType != 0 && q.valueAt(r, QStringLiteral("A13")).toInt() != filterType) {
        // The edit moved the question out of the type on display: all types, so no later
        // answer is written to another question.
        typePad_->press(typePad_->buttons().first());
        r = recNoOf();
    }
    if (r <= 0)
        return;
    // The group of record r is (r - 1) / 20 + 1: r = 45 gives 3. group_ is set one lower, so the
    // Next step lands on group g with GroupFirst (g - 1) × 20 + 1.
    const int g = (r - 1) / 20 + 1;
    if (g != group_) {
        group_ = g - 1;
        ShowGroup(GroupStep::Next, q.recordCount());
        btnPrevGroup_->setEnabled(g > 1);
        btnNextGroup_->setEnabled(g < groups_);
    }
    numberPad_->press(r - GroupFirst);  // shows it again even when pressed already
}

void TFrmLxxt::keyPressEvent(QKeyEvent* event) {
    QuestionKeyActions actions;
    actions.previous = [this]() {
        if (btnPrev_->isEnabled())
            PreviousQuestion();
    };
    actions.next = [this]() {
        if (btnNext_->isEnabled())
            NextQuestion();
    };
    // J opens the explanation, on every page.
    actions.plainKeys.insert(Qt::Key_J, [this]() {
        OpenExplanation();
        return true;
    });
    // Keys not handled by the question keys go to the base class.
    if (handleQuestionKey(*event, *pad_, actions))
        event->accept();
    else
        FormWindow::keyPressEvent(event);
}

void TFrmLxxt::FormClose() {
    SetHourglassCursor();
    // The clock and timers stop first, and pending deferred dialogs are cancelled, so nothing
    // opens over a closing window.
    clock_.pause();
    Timer1->stop();
    decoration_->stop();
    deferral_->cancel();
    // The elapsed time is read before the save, so time spent on a failing save is not counted.
    const QString elapsed = clock_.text();
    std::exception_ptr failure;
    try {
        if (tm().isOpen() && tm().recNo() > 0)
            SaveAnswer(tm().recNo(), SaveMode::Silent, 0, 0);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        DM1->AddStudyTime(elapsed);
    } catch (...) {
        // Only the first failure is kept; the datasets are still closed and the cursor reset
        // before it is rethrown.
        if (!failure)
            failure = std::current_exception();
    }
    DM1->Cn1Query1.close();
    DM1->Cn1Query2.close();
    DM1->Cn1Query_tm.close();
    DM1->Cn1Table_cj.close();
    DM1->Cn1Table_tx.close();
    SetNormalCursor();
    if (failure)
        std::rethrow_exception(failure);
}
