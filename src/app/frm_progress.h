#pragma once

#include <QWidget>

class QLabel;

// The please-wait window shown (not modally) while work runs: a message in bold maroon
// over a bevelled card, the hourglass as its cursor. Created once at start-up.
class TFrmProgress : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmProgress(QWidget* parent = nullptr);

    // Shows the window with `message`, lets it paint, and returns to the caller's work.
    void showMessage(const QString& message);

    QLabel* Label1;
};

// The one progress window (Lorvane's window reference).
inline TFrmProgress* FrmProgress = nullptr;

// The progress window with `message` (shown when hidden, repainted), or, before the
// window exists (tests), only the pending messages processed.
void ShowProgressMessage(const QString& message);
// Hides the progress window, so that it never covers the window that follows.
void HideProgressWindow();
