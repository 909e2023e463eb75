/*
 * Gives the exam point practice window its face and opens it: ruleFace changes the chapter
 * defaults, and PractiseExamPoint runs the window through openPracticeWindow, clearing the window
 * title and putting the opener's text on the notice board.
 */
#include "frm_rule_lxxt.h"

#include "practice_opener.h"

namespace {

PracticeFace ruleFace() {
    PracticeFace face;
    face.objectName = QStringLiteral("FrmRuleLxxt");
    face.title = QStringLiteral("考点练习");
    face.size = {905, 585};
    face.compactSize = {774, 489};
    face.clockCaption = QStringLiteral("时 钟");
    face.editCommand = false;
    face.editedNotice = false;  // the set has no ecount
    face.sideLabelFollowsType = false;
    // The opener fills the board, so the chapter title is never put there.
    face.chapterOnNoticeBoard = false;
    face.panelHeight = 452;
    return face;
}

}  // namespace

TFrmRuleLxxt::TFrmRuleLxxt(QWidget* parent) : TFrmLxxt(ruleFace(), parent) {}

bool PractiseExamPoint(QWidget* owner, const QString& noticeBoard, const PracticeHooks& hooks) {
    return openPracticeWindow(FrmRuleLxxt, hooks, owner, [&noticeBoard](TFrmLxxt& window) {
        window.setWindowTitle(QString());
        window.setNoticeBoard(noticeBoard);
    });
}
