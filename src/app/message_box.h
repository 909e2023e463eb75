#pragma once

#include <QMessageBox>
#include <QString>

class QUrl;
class QWidget;

// The desktop's standard message box. Returns the button pressed.
QMessageBox::StandardButton SystemMessageBox(
    const QString& caption, const QString& text, QMessageBox::Icon icon,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// The standard file dialogs; an empty text when the user cancels.
QString OpenFileName(QWidget* parent, const QString& caption, const QString& filter);
QString SaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                     const QString& suggested = {});

// Hands a document (an exported paper, say) to the desktop's default application. False
// when the desktop has no way to open it; under a test script, when the script answers the
// Document moment with ModalScript::kNoApplication. Our own pages and the help open in
// the page window instead (frm_page.h).
bool OpenShellDocument(const QString& path);
// Hands a link (a web address, mail, a file) to the desktop, as OpenShellDocument does.
bool OpenDesktopUrl(const QUrl& url);
