/*
 * Builds the pad's six pages, each a side label beside a control, at the index the stack gives
 * them. Single-choice and true/false buttons are managed by ReleasableGroups, while the
 * multiple-choice and matching rows are plain checkable buttons. Every user input funnels into
 * userChanged, which emits answerChanged unless quiet_ is set. setOptionCount and restore set
 * quiet_ for their duration, so changes made in code never look like the candidate's. answerText
 * turns the current page into the stored form and restore reads that same form back, so the two
 * must stay in step.
 */
#include "answer_pad.h"

#include "app_look.h"
#include "jet_text.h"
#include "releasable_group.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>

namespace {

constexpr int kButtonWidth = 36;
constexpr int kButtonHeight = 30;

// Index 0 gives "A". Callers keep the index within 0..kMaxOptions-1.
QString letter(int index) {
    return QString(QChar(u'A' + index));
}

// Two or three characters of a caption, one above the other.
QString stacked(const QString& text) {
    // One line per character, e.g. "单选" becomes "单\n选".
    QStringList lines;
    for (const QChar c : text)
        lines << QString(c);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

AnswerPad::AnswerPad(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AnswerPad"));
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("padPages"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(stack_);

    singleGroup_ = new ReleasableGroup(this);
    connect(singleGroup_, &ReleasableGroup::pressedChanged, this, &AnswerPad::userChanged);
    trueFalseGroup_ = new ReleasableGroup(this);
    connect(trueFalseGroup_, &ReleasableGroup::pressedChanged, this, &AnswerPad::userChanged);

    makePage(QStringLiteral("单选"),
             makeOptionRow(QStringLiteral("padSingle"), single_, singleGroup_));
    // A null group makes the row's buttons independent checkable buttons.
    makePage(QStringLiteral("多选"), makeOptionRow(QStringLiteral("padMulti"), multi_, nullptr));

    fillIn_ = new QLineEdit;
    fillIn_->setObjectName(QStringLiteral("padFillIn"));
    fillIn_->setFixedHeight(kButtonHeight);
    // textEdited, unlike textChanged, is not emitted by setText, so restore stays silent.
    connect(fillIn_, &QLineEdit::textEdited, this, &AnswerPad::userChanged);
    makePage(QStringLiteral("填空"), fillIn_);

    auto* trueFalse = new QWidget;
    auto* tfLayout = new QHBoxLayout(trueFalse);
    tfLayout->setContentsMargins(0, 0, 0, 0);
    true_ = makePadButton(QStringLiteral("对"), QStringLiteral("padTrue"));
    false_ = makePadButton(QStringLiteral("错"), QStringLiteral("padFalse"));
    for (QPushButton* b : {true_, false_}) {
        // A Chinese glyph needs more size than a letter to read, and room beside the padding.
        b->setFont(sansFont(15));
        b->setFixedWidth(48);
        trueFalseGroup_->addButton(b);
        tfLayout->addWidget(b);
    }
    makePage(QStringLiteral("判断"), trueFalse);

    selfAssessment_ = new QComboBox;
    selfAssessment_->setObjectName(QStringLiteral("padSelfAssessment"));
    selfAssessment_->addItems({QStringLiteral("不会"), QStringLiteral("会")});
    // Index -1 means nothing is chosen, so answerText gives "" until the candidate picks an item.
    selfAssessment_->setCurrentIndex(-1);
    selfAssessment_->setFixedHeight(kButtonHeight);
    selfAssessment_->setMinimumWidth(96);
    // activated fires only on a user choice, not on setCurrentIndex.
    connect(selfAssessment_, &QComboBox::activated, this, &AnswerPad::userChanged);
    makePage(QStringLiteral("主观"), selfAssessment_);

    makePage(QStringLiteral("不定项"), makeOptionRow(QStringLiteral("padMatch"), match_, nullptr));

    applyLayoutMetrics();
    setPage(SelfAssessedPage);
}

QWidget* AnswerPad::makePage(const QString& sideText, QWidget* control) {
    // The index is the page's position in the stack. sideLabels_ and pageLayouts_ hold kPageCount
    // slots, so at most six pages may be made.
    const int index = stack_->count();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("padPage%1").arg(index));
    auto* layout = new QHBoxLayout(page);
    auto* side = new QLabel(stacked(sideText));
    side->setObjectName(QStringLiteral("padSideLabel%1").arg(index));
    side->setAlignment(Qt::AlignCenter);
    // The side label is the pad's one accent: the teal of the title strips.
    side->setStyleSheet(QStringLiteral("background: #0f766e; color: #ffffff; border-radius: 6px;"));
    layout->addWidget(side);
    // The control is created without a parent; adding it to the layout puts it on the page.
    layout->addWidget(control, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    sideLabels_[index] = side;
    pageLayouts_[index] = layout;
    stack_->addWidget(page);
    return page;
}

QWidget* AnswerPad::makeOptionRow(const QString& namePrefix, OptionRow& row,
                                  ReleasableGroup* group) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kMaxOptions; ++i) {
        row[i] = makePadButton(letter(i), namePrefix + letter(i));
        if (group != nullptr) {
            group->addButton(row[i]);
        } else {
            row[i]->setCheckable(true);
            // clicked rather than toggled, so setChecked from restore or setOptionCount is never
            // reported as a change.
            connect(row[i], &QPushButton::clicked, this, &AnswerPad::userChanged);
        }
        layout->addWidget(row[i]);
    }
    return holder;
}

QPushButton* AnswerPad::makePadButton(const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setFixedSize(kButtonWidth, kButtonHeight);
    // Focus stays on the window, whose keys answer; Enter must never click an option.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

void AnswerPad::applyLayoutMetrics() {
    const int spacing = compact_ ? 4 : 6;
    setFixedHeight(compact_ ? 52 : 60);
    for (int i = 0; i < kPageCount; ++i) {
        pageLayouts_[i]->setContentsMargins(0, 2, 4, 2);
        pageLayouts_[i]->setSpacing(compact_ ? 8 : 12);
        sideLabels_[i]->setFixedWidth(compact_ ? 24 : 28);
        fitSideLabel(sideLabels_[i]);
    }
    for (const OptionRow* row : {&single_, &multi_, &match_})
        row->front()->parentWidget()->layout()->setSpacing(spacing);
    true_->parentWidget()->layout()->setSpacing(spacing);
    fillIn_->setFixedWidth(compact_ ? 300 : 420);
}

void AnswerPad::fitSideLabel(QLabel* label) const {
    // Three characters one above the other ("不定项") need a smaller size than two to
    // stay whole within the pad's height.
    const int lines = static_cast<int>(label->text().count(QLatin1Char('\n'))) + 1;
    // Example: three stacked characters give size 11, or 10 when compact; one or two characters
    // give 12.
    const int size = lines >= 3 ? (compact_ ? 10 : 11) : 12;
    label->setFont(sansFont(size, true));
}

void AnswerPad::setCompact(bool compact) {
    compact_ = compact;
    applyLayoutMetrics();
}

int AnswerPad::page() const {
    return stack_->currentIndex();
}

void AnswerPad::setPage(int page) {
    if (page < 0 || page >= kPageCount)
        return;
    stack_->setCurrentIndex(page);
    setToolTip(hintOf(page));
}

void AnswerPad::setOptionCount(int count) {
    const QScopedValueRollback quiet(quiet_, true);
    // For example, a count of 9 becomes 6 and a count of -2 becomes 0.
    optionCount_ = qBound(0, count, kMaxOptions);
    for (const OptionRow* row : {&single_, &multi_, &match_}) {
        for (int i = 0; i < kMaxOptions; ++i) {
            QPushButton* b = (*row)[i];
            const bool shown = i < optionCount_;
            b->setVisible(shown);
            if (shown)
                continue;
            // Released quietly, so a hidden option can no longer be the pressed single answer.
            if (singleGroup_->pressed() == b)
                singleGroup_->release();
            // Hidden buttons are unchecked so they do not reappear with stale checks when a later
            // question has more options.
            b->setChecked(false);
        }
    }
}

QLabel* AnswerPad::sideLabel(int page) const {
    return page >= 0 && page < kPageCount ? sideLabels_[page] : nullptr;
}

QPushButton* AnswerPad::optionButton(int page, int index) const {
    if (index < 0 || index >= kMaxOptions)
        return nullptr;
    switch (page) {
        case SingleChoicePage:
            return single_[index];
        case MultipleChoicePage:
            return multi_[index];
        case MatchingPage:
            return match_[index];
        default:
            return nullptr;
    }
}

QString AnswerPad::pressedLetters(const OptionRow& row) const {
    QString letters;
    // Only visible options count, read in A..F order, so pressing C and then A stores "AC".
    for (int i = 0; i < optionCount_; ++i) {
        if (row[i]->isChecked())
            letters += letter(i);
    }
    return letters;
}

void AnswerPad::pressLetters(const OptionRow& row, const QString& stored) {
    // Each letter is tested with contains, so the order and any repeats in the stored text do not
    // matter. Letters beyond the option count are ignored.
    for (int i = 0; i < optionCount_; ++i)
        row[i]->setChecked(stored.contains(letter(i)));
}

QString AnswerPad::answerText() const {
    switch (page()) {
        case SingleChoicePage: {
            const auto* pressed = singleGroup_->pressed();
            for (int i = 0; i < optionCount_; ++i) {
                if (single_[i] == pressed)
                    return single_[i]->text();
            }
            return {};
        }
        case MultipleChoicePage:
            return pressedLetters(multi_);
        case MatchingPage:
            return pressedLetters(match_);
        case FillInPage:
            return jetTrim(fillIn_->text());
        case TrueFalsePage:
            if (true_->isChecked())
                return QStringLiteral("A");
            if (false_->isChecked())
                return QStringLiteral("B");
            return {};
        case SelfAssessedPage: {
            const int index = selfAssessment_->currentIndex();
            // Index 0 ("不会") is stored as "0" and index 1 ("会") as "1".
            return index < 0 ? QString() : QString::number(index);
        }
        default:
            return {};
    }
}

void AnswerPad::restore(const QString& stored, int optionCount) {
    // Called first, with its own quiet scope; quiet_ is then set again for the rest of the
    // restore.
    setOptionCount(optionCount);
    const QScopedValueRollback quiet(quiet_, true);
    switch (page()) {
        case SingleChoicePage: {
            QPushButton* match = nullptr;
            for (int i = 0; i < optionCount_; ++i) {
                // There is no break, so the last matching button wins. A stored text that matches
                // no visible option releases the group.
                if (single_[i]->text() == stored)
                    match = single_[i];
            }
            if (match != nullptr)
                singleGroup_->press(match);
            else
                singleGroup_->release();
            break;
        }
        case MultipleChoicePage:
            pressLetters(multi_, stored);
            break;
        case MatchingPage:
            pressLetters(match_, stored);
            break;
        case FillInPage:
            fillIn_->setText(stored);
            break;
        case TrueFalsePage:
            if (stored == QLatin1String("A"))
                trueFalseGroup_->press(true_);
            else if (stored == QLatin1String("B"))
                trueFalseGroup_->press(false_);
            else
                trueFalseGroup_->release();
            break;
        case SelfAssessedPage: {
            // Reset first, so a stored value that matches no item leaves nothing chosen.
            selfAssessment_->setCurrentIndex(-1);
            for (int i = 0; i < selfAssessment_->count(); ++i) {
                if (QString::number(i) == stored)
                    selfAssessment_->setCurrentIndex(i);
            }
            break;
        }
        default:
            break;
    }
}

void AnswerPad::setSelfAssessmentLabel(const QString& caption) {
    // Only two characters fit, e.g. "案例分析" becomes "案例".
    const QString text = caption.isEmpty() ? QStringLiteral("主观") : caption.left(2);
    sideLabels_[SelfAssessedPage]->setText(stacked(text));
    fitSideLabel(sideLabels_[SelfAssessedPage]);
}

bool AnswerPad::handleKey(int key) {
    // A disabled pad (a reviewed paper, a paused exam) takes no answer from the keys.
    if (!isEnabled() || key < Qt::Key_A || key > Qt::Key_F)
        return false;
    // Qt's key codes for A..F are consecutive, so Key_D gives index 3.
    const int index = key - Qt::Key_A;
    if (index >= optionCount_)
        return false;
    switch (page()) {
        case SingleChoicePage:
            singleGroup_->press(single_[index]);
            return true;
        case MultipleChoicePage:
            multi_[index]->toggle();
            // toggle() emits no clicked, so the change is reported here directly.
            userChanged();
            return true;
        default:
            // The matching page, like the fill-in, true/false and self-assessment pages, takes no
            // letter keys.
            return false;
    }
}

QString AnswerPad::hintOf(int page) {
    switch (page) {
        case SingleChoicePage:
            return QStringLiteral("选择一个选项作为正确答案");
        case MultipleChoicePage:
            return QStringLiteral("选择两个或者多个选项作为正确答案");
        case FillInPage:
            return QStringLiteral("填写正确答案，答案间用“,”隔开");
        case TrueFalsePage:
            return QStringLiteral("根据判断选择“正确”或者“错误”");
        case SelfAssessedPage:
            return QStringLiteral("根据自己实际情况选择“会”或者“不会”");
        case MatchingPage:
            return QStringLiteral("选择若干个选项作为正确答案");
        default:
            return {};
    }
}

QString AnswerPad::hint() const {
    return hintOf(page());
}

void AnswerPad::userChanged() {
    // quiet_ goes back to its earlier value when the QScopedValueRollback that set it goes out of
    // scope.
    if (!quiet_)
        emit answerChanged();
}
