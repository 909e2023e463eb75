#pragma once

#include <QString>

#include <functional>

class QWidget;

// Windows of other subsystems that the exam-point catalogue opens. An unset hook makes its
// command do nothing.
struct CatalogueHooks {
    // Practice of one exam point's questions. The catalogue has set PracticeSql to the
    // exam point's question set and shows the hourglass. The hook creates the practice-by-
    // exam-point window (into its window reference), captions it with the empty text and
    // loads the set. An empty set: the window is freed and the hook returns false (the
    // catalogue then says "恭喜你，习题已做完！"). Otherwise it hides `owner` (the
    // catalogue), sets the window's notice board to `noticeBoard` (the exam point's
    // title), shows the window modally, frees it and returns true. In every case the
    // catalogue shows itself again afterwards and reads its list of exam points anew.
    std::function<bool(QWidget* owner, const QString& noticeBoard)> practiseExamPoint;
};
