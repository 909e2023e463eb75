#pragma once

#include <QString>

#include <functional>

class QWidget;

// Windows of other parts of the program that the score register opens. Each is wired in
// main.cpp by the part that owns the window; an unset one makes its command do nothing.
struct RegisterHooks {
    // Reviews a graded paper in the exam window in mode "old": creates the window, loads
    // the paper (its table, name, score and time used, as the register holds them), opens
    // it and shows it modally, then frees it. The register has already checked that the
    // paper table exists and holds questions, and is hidden meanwhile; `owner` is the
    // register window.
    std::function<void(QWidget* owner, const QString& table, const QString& name, double score,
                       const QString& timeUsed)>
        reviewPaper;
    // The settings window on its background-music page, owned by `owner`.
    std::function<void(QWidget* owner)> settings;
};
