#pragma once

#include "practice_hooks.h"

#include <functional>
#include <memory>

class QWidget;
class TFrmLxxt;

// What every practice opener does once its window exists: hands it `hooks` and loads the
// set PracticeSql names. An empty set shows nothing and gives false. Otherwise `opener`
// hides, `beforeShow` finishes the window (its notice board, say), the window is shown
// modally and true is returned once it has closed. The opener shows itself again.
bool runPracticeWindow(TFrmLxxt& window, const PracticeHooks& hooks, QWidget* opener,
                       const std::function<void(TFrmLxxt&)>& beforeShow);

// Opens a practice window of class W as above: created into its window reference `reference`
// and freed afterwards; the reference is cleared on every way out, an error's too.
template <typename W>
bool openPracticeWindow(W*& reference, const PracticeHooks& hooks, QWidget* opener,
                        const std::function<void(TFrmLxxt&)>& beforeShow = {}) {
    auto window = std::make_unique<W>();
    reference = window.get();
    struct ClearReference {
        W*& ref;
        ~ClearReference() { ref = nullptr; }
    } clear{reference};
    return runPracticeWindow(*window, hooks, opener, beforeShow);
}
