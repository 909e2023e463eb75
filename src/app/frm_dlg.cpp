/*
 * Builds the single message dialog at fixed pixel positions and fills it in for each call. prepare
 * chooses the visible buttons, the icon page and the captions, and fitText grows the height to fit
 * the wrapped text. Every button carries its result in a dlgResult property, so clicks, keys and
 * the cancel rule all read results the same way, and finish stores the result and closes.
 * ShowDialog either hands the prepared dialog to a test script or shows it modally with the cursor
 * paused.
 */
#include "frm_dlg.h"

#include "app_cursor.h"
#include "app_look.h"
#include "modal_script.h"
#include "title_strip.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kDesignWidth = 399;
constexpr int kDesignHeight = 110;

// Each button is 73 by 25 at design height 80. None is default or auto-default, so Enter never
// presses one on its own; keyPressEvent decides what Enter does.
QPushButton* makeButton(QWidget* parent, const char* name, int left, int result) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, 80, 73, 25);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setProperty("dlgResult", result);
    return b;
}

}  // namespace

TFrmDlg::TFrmDlg(QWidget* parent) : FormWindow(parent), designWidth_(kDesignWidth) {
    setObjectName(QStringLiteral("FrmDlg"));
    makeBorderless(this);
    // Escape answers as the cancel button does (keyPressEvent); it never just closes.
    setEscapeCloses(false);
    setFocusPolicy(Qt::StrongFocus);
    resize(kDesignWidth, kDesignHeight);

    strip_ = new TitleStrip(QString(), this);
    strip_->setGeometry(0, 0, kDesignWidth, 25);
    strip_->setFixedHeight(25);
    // Label1 is the strip's own label, so the text prepare sets on it is the strip's caption.
    Label1 = strip_->label();
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont italic = Label1->font();
    italic.setItalic(true);
    Label1->setFont(italic);

    epNoteBook1 = new QStackedWidget(this);
    epNoteBook1->setObjectName(QStringLiteral("epNoteBook1"));
    epNoteBook1->setGeometry(8, 32, 32, 32);
    // The pages are added in order, so a page's index is its icon: page i shows
    // messageIcon(MessageIcon(i)).
    const char* const pageNames[] = {"提示", "警告", "错误"};
    for (int i = 0; i < 3; ++i) {
        auto* page = new QLabel(epNoteBook1);
        page->setObjectName(QString::fromUtf8(pageNames[i]));
        page->setPixmap(messageIcon(static_cast<MessageIcon>(i), devicePixelRatioF()));
        epNoteBook1->addWidget(page);
    }

    fcLabel1 = new QLabel(this);
    fcLabel1->setObjectName(QStringLiteral("fcLabel1"));
    fcLabel1->setProperty("class", QStringLiteral("FrmDlgText"));
    fcLabel1->setWordWrap(true);
    fcLabel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fcLabel1->setFont(sansFont(14));

    // From left to right the buttons are 1 at x 64, 3 at 160 and 2 at 256. Each one's result is
    // its number, not its position.
    fcShapeBtn1 = makeButton(this, "fcShapeBtn1", 64, 1);
    fcShapeBtn3 = makeButton(this, "fcShapeBtn3", 160, 3);
    fcShapeBtn2 = makeButton(this, "fcShapeBtn2", 256, 2);
    for (QPushButton* b : {fcShapeBtn1, fcShapeBtn2, fcShapeBtn3})
        connect(b, &QPushButton::clicked, this,
                [this, b]() { finish(b->property("dlgResult").toInt()); });
}

void TFrmDlg::prepare(const QString& caption, const QString& text, int kind, int page,
                      const QString& buttonSet) {
    // The width starts from the design width on every call, so only Kind 3 narrows the dialog, and
    // the next call widens it again.
    int width = designWidth_;
    setWindowTitle(caption);
    fcLabel1->setText(text);
    switch (kind) {
        case 0:
            fcShapeBtn1->show();
            fcShapeBtn2->show();
            fcShapeBtn3->hide();
            break;
        case 1:
            fcShapeBtn1->hide();
            fcShapeBtn2->hide();
            fcShapeBtn3->show();
            break;
        case 2:
            fcShapeBtn1->show();
            fcShapeBtn2->show();
            fcShapeBtn3->show();
            break;
        case 3:
            fcShapeBtn1->show();
            fcShapeBtn2->hide();
            fcShapeBtn3->hide();
            width = 200;
            break;
        // Any other Kind leaves the buttons shown and hidden as the previous call left them.
        default:
            break;
    }
    // A page out of range keeps the previous icon.
    if (page >= 0 && page < epNoteBook1->count())
        epNoteBook1->setCurrentIndex(page);
    Label1->setText(caption);
    if (buttonSet == QLatin1String("Exam")) {
        fcShapeBtn1->setText(QStringLiteral("确定"));
        fcShapeBtn2->setText(QStringLiteral("作废"));
        fcShapeBtn3->setText(QStringLiteral("取消"));
    } else {
        fcShapeBtn1->setText(QStringLiteral("确定"));
        fcShapeBtn2->setText(QStringLiteral("取消"));
        fcShapeBtn3->setText(QStringLiteral("确定"));
    }
    // fitText must come after this, because it reads the text width from width().
    setFixedWidth(width);
    strip_->setFixedWidth(width);
    fitText();
}

void TFrmDlg::fitText() {
    // The message sits right of the icon; a long one grows the dialog downwards rather
    // than being cut off.
    const int textWidth = width() - 56 - 12;
    // The text is never shorter than the 32-pixel icon beside it.
    const int textHeight = std::max(32, fcLabel1->heightForWidth(textWidth));
    fcLabel1->setGeometry(56, 32, textWidth, textHeight);
    const int buttonsTop = std::max(80, 32 + textHeight + 8);
    for (QPushButton* b : {fcShapeBtn1, fcShapeBtn2, fcShapeBtn3})
        b->move(b->x(), buttonsTop);
    setFixedHeight(std::max(kDesignHeight, buttonsTop + 25 + 5));
}

QList<std::pair<QString, int>> TFrmDlg::visibleButtons() const {
    QList<QPushButton*> shown;
    for (QPushButton* b : {fcShapeBtn1, fcShapeBtn2, fcShapeBtn3}) {
        if (!b->isHidden())
            shown << b;
    }
    // Sorting by x gives the screen order. With all three shown it is (1 at 64), (3 at 160), (2 at
    // 256).
    std::sort(shown.begin(), shown.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QList<std::pair<QString, int>> out;
    for (QPushButton* b : shown)
        out.push_back({b->text(), b->property("dlgResult").toInt()});
    return out;
}

int TFrmDlg::cancelResult() const {
    const auto buttons = visibleButtons();
    for (const auto& [caption, value] : buttons) {
        if (caption == QStringLiteral("取消"))
            return value;
    }
    // Kind 0 with the default set shows 确定 (1) and 取消 (2) and gives 2. Kind 3 shows only button 1
    // and gives 1. If nothing is visible the answer is 3.
    return buttons.isEmpty() ? 3 : buttons.last().second;
}

void TFrmDlg::FormShow() {
    // The dialog itself takes the keys; a button has the focus only when the user tabs to it.
    setFocus(Qt::OtherFocusReason);
}

void TFrmDlg::keyPressEvent(QKeyEvent* event) {
    const auto buttons = visibleButtons();
    // A notice is a dialog with exactly one visible button.
    const bool notice = buttons.size() == 1;
    switch (event->key()) {
        case Qt::Key_Escape:
            finish(cancelResult());
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // With two or three buttons, Enter and Space are consumed without giving an answer.
            if (notice)
                finish(buttons.first().second);
            break;
        default:
            // All other keys go to FormWindow. Escape never gets there, because it is handled
            // above.
            FormWindow::keyPressEvent(event);
            return;
    }
    event->accept();
}

void TFrmDlg::finish(int result) {
    setModalResult(*this, result);
    close();
}

int ShowDialog(const QString& Caption, const QString& Text, int Kind, int Page,
               const QString& ButtonSet) {
    // ShowDialog needs the dialog created at start-up and throws when FrmDlg is still null.
    if (FrmDlg == nullptr)
        throw std::logic_error("the message dialog is created at start-up");
    TFrmDlg& dlg = *FrmDlg;
    dlg.prepare(Caption, Text, Kind, Page, ButtonSet);
    if (ModalScript::active()) {
        ModalMoment moment;
        moment.kind = ModalMoment::Kind::Dialog;
        moment.caption = Caption;
        moment.text = Text;
        moment.icon = Page;
        for (const auto& [caption, result] : dlg.visibleButtons())
            moment.buttons << caption;
        // Under a script the dialog is prepared but never shown, and the script's answer is
        // returned as it is.
        return ModalScript::answer(moment);
    }
    if (const QScreen* screen = dlg.screen())
        dlg.move(screen->availableGeometry().center() - dlg.rect().center());
    // The pause object lives until the function returns, so it covers the whole modal wait.
    const CursorPause pause;
    const int result = showModal(dlg);
    // Closed without a button (Alt+F4): the cautious answer.
    return result != 0 ? result : dlg.cancelResult();
}
