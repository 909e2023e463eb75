#pragma once

#include <QString>

#include <functional>

class QWidget;

// Windows of other parts of the program that the exam window opens. Each is wired in
// main.cpp by the part that owns the window; an unset one makes its command do nothing.
struct ExamHooks {
    // Shows the exam points of question `questionId` (modal, over the exam window);
    // false when it has none to show.
    std::function<bool(const QString& questionId)> examPoints;
    // The settings window on its background-music page, owned by `owner`.
    std::function<void(QWidget* owner)> settings;
};
