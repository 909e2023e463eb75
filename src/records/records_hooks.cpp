/*
 * Resets ConfigMode to 0, then calls the settings hook if one is wired.
 */
#include "records_hooks.h"

#include "globals.h"

void openRecordsSettings(const RecordsHooks& hooks, QWidget* owner) {
    if (!hooks.settings)
        return;
    ConfigMode = 0;
    hooks.settings(owner);
}
