#pragma once

#include "form_window.h"

#include <QUrl>

class QPushButton;
class QTextBrowser;
class TitleStrip;

// What a click on a link of a page does.
enum class PageLink {
    Follow,   // one of our own pages (a local .htm file, or a place on a page): shown here
    Desktop,  // anything else (the web, mail, other files): handed to the desktop, and a
              // notice when the desktop has nothing to open it with
};

// The action for `link` clicked on the page shown from `current`.
PageLink pageLinkAction(const QUrl& current, const QUrl& link);

// The program's own page window: the pages and the help shipped beside the program, read
// inside it, so reading them never needs a web browser. Read-only, captioned with the
// page's title; links between our pages are followed, other links go to the desktop.
// "后退" (or Backspace) returns to the page before; Escape and "关闭" close it.
class TFrmPage : public FormWindow {
    Q_OBJECT
  public:
    explicit TFrmPage(QWidget* parent = nullptr);

    // Shows the page at `path` (a local file); a missing file shows a short note instead.
    void openPage(const QString& path);
    // A click on `link` of the page on display.
    void followLink(const QUrl& link);

    QUrl source() const;
    QString caption() const;
    QTextBrowser* view() const { return view_; }

  protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void showSource(const QUrl& url);
    void pageChanged();

    TitleStrip* strip_ = nullptr;
    QTextBrowser* view_ = nullptr;
    QPushButton* btnBack_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};

// The page window while it is open (the window reference).
inline TFrmPage* FrmPage = nullptr;

// The "fg", "lxfs", "lnst" and "help" commands: `path` in the page window, modal, freed.
void ShowPage(const QString& path);
