/*
 * Shows local HTML pages in a read-only QTextBrowser whose own link following is turned off, so
 * every click goes through followLink. pageLinkAction resolves the link against the current page.
 * Local .htm or .html targets stay in the browser, and everything else goes to OpenDesktopUrl,
 * with a notice when that fails. sourceChanged sets the caption, the browser's history enables the
 * back button, and ShowPage opens the window modally through openModal.
 */
#include "frm_page.h"

#include "app_look.h"
#include "frm_dlg.h"
#include "globals.h"
#include "message_box.h"
#include "open_window.h"
#include "title_strip.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// A page of ours is a local HTML file; one that is missing is still ours to report.
bool isOwnPage(const QUrl& url) {
    // The suffix check ignores case, so "Index.HTM" counts. The file's existence is not checked,
    // so a missing page still reaches showSource's note.
    if (!url.isLocalFile())
        return false;
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html");
}

}  // namespace

PageLink pageLinkAction(const QUrl& current, const QUrl& link) {
    const QUrl target = current.resolved(link);
    return isOwnPage(target) ? PageLink::Follow : PageLink::Desktop;
}

TFrmPage::TFrmPage(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("FrmPage"));
    makeBorderless(this);

    view_ = new QTextBrowser(this);
    view_->setObjectName(QStringLiteral("PageView"));
    view_->setReadOnly(true);
    // With link opening off, anchorClicked is the only way a click changes anything.
    view_->setOpenLinks(false);
    view_->setFrameShape(QFrame::NoFrame);
    // The text wraps to the window; a table of width 100% with padded cells may still round
    // a pixel past it, which is no reason for a scroll bar.
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->document()->setDocumentMargin(16);
    connect(view_, &QTextBrowser::anchorClicked, this, &TFrmPage::followLink);
    connect(view_, &QTextBrowser::sourceChanged, this, &TFrmPage::pageChanged);

    btnBack_ = makeCommandButton(QStringLiteral("后退"), "btnBack", this);
    btnBack_->setEnabled(false);
    btnBack_->setFocusPolicy(Qt::NoFocus);
    btnClose_ = makeCommandButton(QStringLiteral("关闭"), "btnClose", this);
    btnClose_->setFocusPolicy(Qt::NoFocus);
    // backwardAvailable keeps the back button enabled only while the browser has a page to go back
    // to.
    connect(btnBack_, &QPushButton::clicked, view_, &QTextBrowser::backward);
    connect(view_, &QTextBrowser::backwardAvailable, btnBack_, &QWidget::setEnabled);
    connect(btnClose_, &QPushButton::clicked, this, &QWidget::close);

    QVBoxLayout* body = layOutWithTitleStrip(this, QString(), {10, 8, 10, 10});
    strip_ = findChild<TitleStrip*>();
    body->addWidget(view_, 1);
    auto* commands = new QHBoxLayout;
    commands->addWidget(btnBack_);
    commands->addStretch();
    commands->addWidget(btnClose_);
    body->addLayout(commands);
}

void TFrmPage::openPage(const QString& path) {
    showSource(QUrl::fromLocalFile(path));
}

void TFrmPage::showSource(const QUrl& url) {
    const QString path = url.toLocalFile();
    // isFile is also false for a folder, which then gets the note as well.
    if (!QFileInfo(path).isFile()) {
        // A page missing from the program folder: say so here rather than show nothing.
        view_->setHtml(QStringLiteral("<p>没有找到页面文件：%1</p>").arg(path.toHtmlEscaped()));
        // The caption is set by hand here from the missing file's name.
        strip_->setCaption(QFileInfo(path).fileName());
        setWindowTitle(strip_->caption());
        return;
    }
    view_->setSource(url, QTextDocument::HtmlResource);
}

void TFrmPage::followLink(const QUrl& link) {
    const QUrl target = view_->source().resolved(link);
    if (pageLinkAction(view_->source(), link) == PageLink::Follow)
        showSource(target);
    else if (!OpenDesktopUrl(target))
        ShowDialog(QStringLiteral("提示"),
                   QStringLiteral("没有可以打开此链接的程序：") + target.toDisplayString(), 1, 1,
                   QStringLiteral("NO"));
}

void TFrmPage::pageChanged() {
    QString title = view_->documentTitle().trimmed();
    if (title.isEmpty())
        title = QFileInfo(view_->source().toLocalFile()).completeBaseName();
    strip_->setCaption(title);
    setWindowTitle(title);
}

QUrl TFrmPage::source() const {
    return view_->source();
}

QString TFrmPage::caption() const {
    return strip_->caption();
}

void TFrmPage::FormShow() {
    const bool compact = ScreenMode == QLatin1String("800");
    // Screen mode "800" gives 780 by 560; any other mode gives 960 by 700.
    setFixedSize(compact ? QSize(780, 560) : QSize(960, 700));
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // The page scrolls with the keys from the start.
    view_->setFocus(Qt::OtherFocusReason);
}

void TFrmPage::keyPressEvent(QKeyEvent* event) {
    // Backspace or Alt+Left goes back. The key is consumed even when there is no page to go back
    // to.
    if (event->key() == Qt::Key_Backspace ||
        (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier)) {
        view_->backward();
        event->accept();
        return;
    }
    FormWindow::keyPressEvent(event);
}

void ShowPage(const QString& path) {
    openModal(FrmPage, [&path](TFrmPage& w) { w.openPage(path); });
}
