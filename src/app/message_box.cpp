#include "message_box.h"

#include "app_cursor.h"
#include "app_look.h"
#include "desktop_open.h"
#include "modal_script.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QPointer>
#include <QUrl>

QMessageBox::StandardButton SystemMessageBox(const QString& caption, const QString& text,
                                             QMessageBox::Icon icon,
                                             QMessageBox::StandardButtons buttons) {
    if (ModalScript::active()) {
        ModalMoment moment;
        moment.kind = ModalMoment::Kind::MessageBox;
        moment.caption = caption;
        moment.text = text;
        moment.icon = static_cast<int>(icon);
        return static_cast<QMessageBox::StandardButton>(ModalScript::answer(moment));
    }
    // The user must see the arrow over a message, whatever the caller was doing.
    const CursorPause pause;
    QMessageBox box(icon, caption, text, buttons);
    // The icons of the program's palette rather than the desktop theme's.
    const std::pair<QMessageBox::Icon, MessageIcon> icons[] = {
        {QMessageBox::Information, MessageIcon::Information},
        {QMessageBox::Warning, MessageIcon::Warning},
        {QMessageBox::Critical, MessageIcon::Error},
        {QMessageBox::Question, MessageIcon::Question}};
    for (const auto& [which, ours] : icons) {
        if (which == icon)
            box.setIconPixmap(messageIcon(ours, box.devicePixelRatioF()));
    }
    // The program speaks Chinese whatever translations the desktop has installed.
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
        {QMessageBox::Ok, "确定"},
        {QMessageBox::Cancel, "取消"},
        {QMessageBox::Yes, "是"},
        {QMessageBox::No, "否"}};
    for (const auto& [which, caption] : captions) {
        if (QAbstractButton* b = box.button(which))
            b->setText(QString::fromUtf8(caption));
    }

    return static_cast<QMessageBox::StandardButton>(box.exec());
}

namespace {

// A file dialog answered by a test script: the script's next path.
QString scriptedPath(ModalMoment::Kind kind, const QString& caption, const QString& filter) {
    ModalMoment moment;
    moment.kind = kind;
    moment.caption = caption;
    moment.text = filter;
    ModalScript::answer(moment);
    return ModalScript::takeNextPath();
}

// Without a window manager the full-screen menu can end up above the window that asked
// once a file dialog is gone: that window comes back to the front.
class FrontAfterwards {
  public:
    explicit FrontAfterwards(QWidget* parent) : window_(parent ? parent->window() : nullptr) {}
    ~FrontAfterwards() {
        if (window_ && window_->isVisible()) {
            window_->raise();
            window_->activateWindow();
        }
    }
    FrontAfterwards(const FrontAfterwards&) = delete;
    FrontAfterwards& operator=(const FrontAfterwards&) = delete;

  private:
    QPointer<QWidget> window_;
};

}  // namespace

QString OpenFileName(QWidget* parent, const QString& caption, const QString& filter) {
    if (ModalScript::active())
        return scriptedPath(ModalMoment::Kind::OpenFile, caption, filter);
    const CursorPause pause;
    const FrontAfterwards front(parent);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString SaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                     const QString& suggested) {
    if (ModalScript::active())
        return scriptedPath(ModalMoment::Kind::SaveFile, caption, filter);
    const CursorPause pause;
    const FrontAfterwards front(parent);
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

bool OpenShellDocument(const QString& path) {
    return OpenDesktopUrl(QUrl::fromLocalFile(path));
}

bool OpenDesktopUrl(const QUrl& url) {
    if (ModalScript::active()) {
        ModalMoment moment;
        moment.kind = ModalMoment::Kind::Document;
        moment.text = url.isLocalFile() ? url.toLocalFile() : url.toString();
        return ModalScript::answer(moment) != ModalScript::kNoApplication;
    }
    return openWithDesktop(url);
}
