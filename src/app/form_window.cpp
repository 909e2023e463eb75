/*
 * Gives the program's windows one life cycle. showModal resets a window's flags and result,
 * centres it and shows it, running the show steps itself. It then lets a test script answer, or
 * runs a local event loop until the closed signal or the window's destruction. closed_ makes the
 * closing steps run once per showing, and shownInOpening_ chooses FormShow or FormShowAgain. The
 * result is kept in a dynamic property.
 */
#include "form_window.h"

#include "lorvane_application.h"
#include "modal_script.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

namespace {
// As a dynamic property the result lasts through hide and show, and it reads 0 until it is set.
const char* const kResultProperty = "lorvaneModalResult";
}

FormWindow::FormWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void FormWindow::runShowSteps() {
    // Clearing closed_ here means a window shown again after a close runs its closing steps again
    // on its next close.
    closed_ = false;
    if (shownInOpening_) {
        FormShowAgain();
        return;
    }
    shownInOpening_ = true;
    FormShow();
}

void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;  // the window manager restoring a minimized window: not a new showing
    if (showStepsByCaller_)
        return;
    runShowSteps();
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // A window that is already closed, or that showModal marked closed after a script, is accepted
    // without the query or the closing steps.
    if (closed_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    closed_ = true;
    // The next showing after this close counts as a new opening, so it runs FormShow rather than
    // FormShowAgain.
    shownInOpening_ = false;
    event->accept();
    // The window closes whatever its closing steps meet; a failure is shown afterwards.
    QString failure;
    try {
        FormClose();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // closed is emitted before any error is shown, so a waiting showModal loop learns of the close
    // even when the steps failed.
    emit closed();
    if (!failure.isEmpty())
        LorvaneApplication::showError(failure);
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape is consumed even when it does not close the window, so it never reaches a parent.
        if (escapeCloses_)
            close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

int showModal(FormWindow& window) {
    QPointer<FormWindow> guard(&window);
    window.setWindowModality(Qt::ApplicationModal);
    window.closed_ = false;
    window.shownInOpening_ = false;
    setModalResult(window, 0);
    // Windows open centred on the desktop; a window that places itself does so in its
    // show steps.
    if (const QScreen* screen = window.screen()) {
        window.adjustSize();
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
    // While this flag is set, showEvent skips the steps. They then run once, below, where an
    // exception from them reaches showModal's caller instead of an event handler.
    window.showStepsByCaller_ = true;
    window.show();
    window.showStepsByCaller_ = false;
    window.runShowSteps();

    if (ModalScript::active()) {
        ModalMoment moment;
        moment.kind = ModalMoment::Kind::Window;
        moment.caption = window.windowTitle();
        moment.text = window.objectName();
        moment.window = &window;
        ModalScript::answer(moment);
        // guard is null when the script's answer deleted the window.
        if (guard && !guard->isClosed()) {
            guard->close();
            if (!guard->isClosed()) {
                // A script that leaves a window it cannot close would hang the test.
                guard->closed_ = true;
                guard->hide();
            }
        }
        return guard ? modalResult(*guard) : 0;
    }

    // A window closed by its own show steps needs no wait.
    if (!window.isClosed()) {
        QEventLoop loop;
        QObject::connect(&window, &FormWindow::closed, &loop, &QEventLoop::quit);
        QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::DialogExec);
    }
    // A window destroyed during the wait has no result to read, so it gives 0.
    if (!guard)
        return 0;
    guard->hide();
    return modalResult(*guard);
}

void setModalResult(FormWindow& window, int result) {
    window.setProperty(kResultProperty, result);
}

int modalResult(const FormWindow& window) {
    return window.property(kResultProperty).toInt();
}
