/*
 * Shows a non-modal, always-on-top please-wait card and makes it paint at once. showMessage
 * centres and shows the card only when it is hidden, then sets the text, repaints and processes
 * pending events, so the message is on screen before the caller's work goes on. The free functions
 * go through FrmProgress and still work while it is null.
 */
#include "frm_progress.h"

#include "app_cursor.h"
#include "app_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

TFrmProgress::TFrmProgress(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmProgress"));
    makeBorderless(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(358, 63);
    setCursor(Qt::WaitCursor);
    Label1 = new QLabel(QStringLiteral("请等待..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("class", QStringLiteral("FrmProgressText"));
    Label1->setFont(sansFont(16, true));
    Label1->setStyleSheet(QStringLiteral("color: #800000;"));
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Label1);
}

void TFrmProgress::showMessage(const QString& message) {
    // The card is centred only when it first appears, so later messages leave it where it is.
    if (!isVisible()) {
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
        show();
        raise();
    }
    Label1->setText(message);
    // repaint paints at once rather than scheduling a paint for a later event.
    repaint();
    ProcessPendingMessages();
}

void ShowProgressMessage(const QString& message) {
    if (FrmProgress != nullptr)
        FrmProgress->showMessage(message);
    else
        ProcessPendingMessages();
}

void HideProgressWindow() {
    if (FrmProgress != nullptr)
        FrmProgress->hide();
}
