#pragma once

#include "data_module.h"

#include <QString>

#include <functional>

class BankCheck;
class QWidget;

// The data module's creation (DataModuleCreate) with the progress window on screen while a
// Jet bank found in the bank's place is converted.
void CreateDataModule(TDM1& dm);

// Tells the user why the bank cannot be used, naming the file or folder at fault; the
// caller then ends the program. A bank that cannot be read keeps the plain system message
// box of the start-up checks; a read-only or damaged bank gets the program's own notice.
void ReportBankProblem(TDM1::BankProblem problem, const QString& path);

// The end of a run on a damaged bank: the notice, then the program ends as after any other
// failed start. Whatever was committed stays on disk.
[[noreturn]] void HaltOnDamagedBank(const QString& path);

// Starts the check of every page of the bank at `path` once the menu (`owner`) is on
// screen. Damage found then goes to `onDamage` (the notice and the end of the run) as soon
// as no modal window covers the menu: the verdict may come while the message dialog or
// another window is showing, and the notice must not open over it.
void CheckBankAfterStart(BankCheck& check, const QString& path, QWidget* owner,
                         std::function<void(const QString& path)> onDamage = HaltOnDamagedBank);
