/*
 * Opens a practice window in order: hooks in, question set loaded, opener hidden, final setup,
 * then modal display; a failed load returns before anything is hidden.
 */
#include "practice_opener.h"

#include "frm_lxxt.h"

bool runPracticeWindow(TFrmLxxt& window, const PracticeHooks& hooks, QWidget* opener,
                       const std::function<void(TFrmLxxt&)>& beforeShow) {
    window.setHooks(hooks);
    if (!window.LoadQuestionSet())
        return false;
    if (opener != nullptr)
        opener->hide();
    if (beforeShow)
        beforeShow(window);
    showModal(window);
    return true;
}
