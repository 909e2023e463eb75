#pragma once

#include <functional>

class QWidget;

// Windows of other subsystems that the records windows open. Wired by the subsystem that
// owns the window; an unwired command does nothing.
struct RecordsHooks {
    // The settings window on its background-music face (ConfigMode is 0 when it is
    // called), shown modally and owned by `owner`.
    std::function<void(QWidget* owner)> settings;
};

// The settings command of a records window: ConfigMode := 0 and the settings window, when
// it is wired.
void openRecordsSettings(const RecordsHooks& hooks, QWidget* owner);
