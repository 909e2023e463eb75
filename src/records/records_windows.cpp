/*
 * Opens each records window modally through openModal, passing the hooks to the windows that have
 * a settings command.
 */
#include "records_windows.h"

#include "frm_chart.h"
#include "frm_plan.h"
#include "frm_rz.h"
#include "open_window.h"

void OpenStudyLog(const RecordsHooks& hooks) {
    openModal(FrmRz, [&hooks](TFrmRz& w) { w.setHooks(hooks); });
}

void OpenScoreChart(const RecordsHooks& hooks) {
    openModal(frmchart, [&hooks](Tfrmchart& w) { w.setHooks(hooks); });
}

void OpenStudyPlan() {
    openModal(Frmplan);
}
