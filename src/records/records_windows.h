#pragma once

#include "records_hooks.h"

// The menu commands of the records: each creates its window, shows it modally and frees
// it when it closes.
void OpenStudyLog(const RecordsHooks& hooks);    // "rz": TFrmRz
void OpenScoreChart(const RecordsHooks& hooks);  // "tj": Tfrmchart
void OpenStudyPlan();                            // "szjh": TFrmplan
