#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

// Work that must not happen over another window: a notice of a timer, the end of an
// exam. While a modal window other than the owner is open (the application's active modal
// window is another one: a message, the notes, the settings), the work waits; it runs, in
// the order it came, once that window has closed. The owner may also call runPending()
// right after a modal call of its own returns, so that the work follows at once.
class ModalDeferral : public QObject {
    Q_OBJECT
  public:
    explicit ModalDeferral(QWidget* owner);

    // Whether a modal window other than the owner's is open now.
    bool ownerCovered() const;

    // Runs `work` now when nothing covers the owner, else once the covering window closes.
    void runWhenFree(std::function<void()> work);
    bool hasPending() const { return !pending_.empty(); }
    // Forgets the work still waiting (the owner closes, say).
    void cancel();
    // Runs the waiting work if nothing covers the owner any more; otherwise keeps waiting
    // for the window now on top.
    void runPending();
    // Runs `open`, a modal call of the owner's (a window over it, a message), and then
    // the work that came meanwhile, at once.
    void openOver(const std::function<void()>& open);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watch(QWidget* cover);

    QWidget* owner_;
    QPointer<QWidget> cover_;
    std::vector<std::function<void()>> pending_;
    bool running_ = false;
};
