#pragma once

#include "frm_lxxt.h"

// Practice of one exam point's questions: the practice window with fewer commands (no
// "修改本题"), the void command captioned "本题作废", its own notice for "完成" with
// nothing answered, and the notice board left to the opener, which names the exam point
// there. Its set comes in the bank's order, voided questions included, and has no xx or
// ecount column.
class TFrmRuleLxxt : public TFrmLxxt {
    Q_OBJECT
  public:
    explicit TFrmRuleLxxt(QWidget* parent = nullptr);

  protected:
    QString voidCaption() const override { return QStringLiteral("本题作废"); }
    QString emptyAnswerNotice() const override { return QStringLiteral("题还没做呢！"); }
};

// The practice window of an exam point while it is open (the window reference).
inline TFrmRuleLxxt* FrmRuleLxxt = nullptr;

// Practice of the exam point whose set PracticeSql names, opened over `owner` (the
// catalogue): an empty set gives false with nothing shown; otherwise `owner` hides, the
// notice board names the exam point (`noticeBoard`), the window runs modally and is freed,
// and true is returned.
bool PractiseExamPoint(QWidget* owner, const QString& noticeBoard, const PracticeHooks& hooks);
