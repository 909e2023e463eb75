#include "modal_deferral.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

ModalDeferral::ModalDeferral(QWidget* owner) : QObject(owner), owner_(owner) {}

bool ModalDeferral::ownerCovered() const {
    const QWidget* top = QApplication::activeModalWidget();
    return top != nullptr && top != owner_->window();
}

void ModalDeferral::runWhenFree(std::function<void()> work) {
    pending_.push_back(std::move(work));
    runPending();
}

void ModalDeferral::cancel() {
    pending_.clear();
    if (cover_)
        cover_->removeEventFilter(this);
    cover_ = nullptr;
}

void ModalDeferral::openOver(const std::function<void()>& open) {
    open();
    runPending();
}

void ModalDeferral::runPending() {
    if (pending_.empty() || running_)
        return;
    if (ownerCovered()) {
        watch(QApplication::activeModalWidget());
        return;
    }
    if (cover_)
        cover_->removeEventFilter(this);
    cover_ = nullptr;
    // Work may open a modal window of its own (a notice) and so come back here: it finds
    // `running_` set and the rest waits for this loop.
    running_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    while (!pending_.empty()) {
        const std::function<void()> work = std::move(pending_.front());
        pending_.erase(pending_.begin());
        work();
    }
}

void ModalDeferral::watch(QWidget* cover) {
    if (cover_ == cover)
        return;
    if (cover_)
        cover_->removeEventFilter(this);
    cover_ = cover;
    if (cover_)
        cover_->installEventFilter(this);
}

bool ModalDeferral::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cover_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close)) {
        // The covering window is on its way out, still inside its own closing: the work
        // runs once control is back in the owner's loop.
        QTimer::singleShot(0, this, &ModalDeferral::runPending);
    }
    return QObject::eventFilter(watched, event);
}
