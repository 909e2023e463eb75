/*
 * Builds the question area: a vertical splitter holding two read-only rich-text views, with the
 * answer panel raised above them. showQuestion fills the upper view alone, or puts the stem above
 * and the question's own text below, showing or hiding the lower view to match; showQuestionOf
 * chooses between the two by the id. toggleAnswer fills the panel only when it is about to open,
 * then lays it out and slides it. layOutPanel ties the panel's height to the area on every resize,
 * and key presses in either view are filtered so that the arrows reach the window.
 */
#include "question_view.h"

#include "answer_panel.h"
#include "answer_rules.h"
#include "dataset.h"
#include "question_keys.h"
#include "rtf_widgets.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

QuestionView::QuestionView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("questionArea"));
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("splitterQuestion"));
    // Dragging may make either text small, never make it vanish.
    splitter_->setChildrenCollapsible(false);
    upper_ = new QTextBrowser(splitter_);
    upper_->setObjectName(QStringLiteral("DBRichEdit1"));
    lower_ = new QTextBrowser(splitter_);
    lower_->setObjectName(QStringLiteral("DBRichEdit2"));
    for (QTextBrowser* view : {upper_, lower_}) {
        view->setReadOnly(true);
        view->setFocusPolicy(Qt::ClickFocus);
        // The filter has to see the arrows before the views use them to move the cursor.
        view->installEventFilter(this);
    }
    splitter_->addWidget(upper_);
    splitter_->addWidget(lower_);
    splitter_->setHandleWidth(6);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
    panel_ = new AnswerPanel(this);
    // The panel has no size until layOutPanel gives it one; only its height is set there, and it
    // keeps its own width.
    panel_->setGeometry(0, 0, 0, 0);
    panel_->raise();
}

void QuestionView::showQuestion(const QByteArray& ownRtf) {
    setStemShown(false);
    showRtf(upper_, ownRtf);
    // Cleared so the hidden lower view holds no text from an earlier question.
    lower_->clear();
}

void QuestionView::showQuestion(const QByteArray& stemRtf, const QByteArray& ownRtf) {
    setStemShown(true);
    showRtf(upper_, stemRtf);
    showRtf(lower_, ownRtf);
}

void QuestionView::showQuestionOf(const QString& id, const QByteArray& ownRtf,
                                  Dataset& stemSource) {
    if (hasSharedStem(id))
        showQuestion(readSharedStem(stemSource, id), ownRtf);
    else
        showQuestion(ownRtf);
}

void QuestionView::setStemShown(bool shown) {
    // Without a shared stem the lower view and the handle are gone altogether (height 0),
    // so nothing is left to drag open.
    if (shown == !lower_->isHidden())
        return;
    lower_->setVisible(shown);
    if (shown) {
        // At least 300 px, so an area not yet laid out still gets a usable split: 100 px tall
        // gives 150/150, 600 gives 450/150.
        const int total = std::max(splitter_->height(), 300);
        splitter_->setSizes({total - 150, 150});
    }
}

bool QuestionView::stemShown() const {
    return !lower_->isHidden();
}

void QuestionView::setTextFont(const QFont& font) {
    upper_->document()->setDefaultFont(font);
    lower_->document()->setDefaultFont(font);
}

bool QuestionView::toggleAnswer(int page, const QString& yours, const QString& correct) {
    if (panel_->isSliding())
        return false;
    // The verdict reads the pad exactly as recording does, so both always agree.
    if (!panel_->isOpen())
        panel_->setAnswers(displayAnswer(page, yours), displayAnswer(page, correct),
                           answerIsRight(yours, correct));
    layOutPanel();
    panel_->toggle(width());
    return true;
}

bool QuestionView::answerShown() const {
    return panel_->isOpen();
}

void QuestionView::closeAnswerAtOnce() {
    panel_->closeAtOnce();
}

void QuestionView::setPanelHeight(int height) {
    panelHeight_ = height;
    layOutPanel();
}

void QuestionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutPanel();
}

bool QuestionView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == upper_ || watched == lower_)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Read as on no answer page: only the arrows count, Backspace and Enter stay here.
        const QuestionKey meaning = questionKeyOf(*key, -1);
        if (meaning == QuestionKey::Previous || meaning == QuestionKey::Next) {
            // The key goes to the top-level window to act on; returning true stops the view from
            // moving its cursor.
            QCoreApplication::sendEvent(window(), key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QuestionView::layOutPanel() {
    // With a panel height of 200: an area 500 tall gives 200, one 150 tall gives 150; 0 gives the
    // full height.
    const int h = panelHeight_ > 0 ? std::min(panelHeight_, height()) : height();
    panel_->setGeometry(0, 0, panel_->width(), h);
}

bool hasSharedStem(const QString& id) {
    return id.contains(QLatin1Char('-'));
}

QByteArray readSharedStem(Dataset& query, const QString& id) {
    // The group's row is found by the first 16 characters of the id.
    query.open(QStringLiteral("select * from tab_title where A1=:A1"), {id.left(16)});
    // No matching row gives an empty stem.
    return query.isEmpty() ? QByteArray() : query.field(QStringLiteral("A15")).asBytes();
}
