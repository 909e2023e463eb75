#pragma once

// Shared by the records tests: a bank on a fixed day and a way to run a records window
// under a test script.
#include "data_module.h"
#include "form_window.h"
#include "modal_script.h"
#include "temp_bank.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <memory>

inline const QDate kToday(2026, 12, 11);

inline std::unique_ptr<TempBank> recordsBank(
    TempBank::Content content = TempBank::Content::Fixture) {
    auto bank = std::make_unique<TempBank>(content);
    bank->dm().setToday(kToday);
    return bank;
}

// The message dialogs and message boxes shown, as "caption|text|page".
inline QStringList messagesShown() {
    QStringList shown;
    for (const ModalMoment& m : ModalScript::log()) {
        if (m.kind == ModalMoment::Kind::Dialog || m.kind == ModalMoment::Kind::MessageBox)
            shown << m.caption + QLatin1Char('|') + m.text + QLatin1Char('|') +
                         QString::number(m.icon);
    }
    return shown;
}

// Runs `open` (a menu opener) under a script: `actions` act on the window of type W while
// it is open, then it is closed. Every dialog is answered with `dialogAnswer`; a save
// dialog returns `savePath`. Returns the messages shown (messagesShown).
template <typename W>
QStringList runRecordsWindow(const std::function<void()>& open,
                             const std::function<void(W&)>& actions, const QString& savePath = {},
                             int dialogAnswer = 3) {
    ScopedModalScript script([&](ModalMoment& m) {
        if (m.kind == ModalMoment::Kind::Window) {
            if (auto* w = qobject_cast<W*>(m.window))
                actions(*w);
            return 0;
        }
        if (m.kind == ModalMoment::Kind::SaveFile)
            ModalScript::setNextPath(savePath);
        return dialogAnswer;
    });
    open();
    return messagesShown();
}
