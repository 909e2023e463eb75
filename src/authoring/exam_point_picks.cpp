#include "exam_point_picks.h"

#include <algorithm>

void preMarkAttached(QVector<ExamPointPick>& picks, const QStringList& attachedIds) {
    for (ExamPointPick& p : picks) {
        if (attachedIds.contains(p.id, Qt::CaseInsensitive))
            p.marked = true;
    }
}

PickVerdict judgePicks(const QVector<ExamPointPick>& picks, int attachedCount) {
    const auto marked = std::count_if(picks.cbegin(), picks.cend(),
                                      [](const ExamPointPick& p) { return p.marked; });
    if (marked == 0)
        return PickVerdict::NothingMarked;
    if (attachedCount + marked <= kMaxPickedExamPoints)
        return PickVerdict::Accepted;
    return PickVerdict::TooMany;
}

QString tooManyPicksText(int attachedCount) {
    return QStringLiteral("对应考点最多不能超过7条，已有考点") + QString::number(attachedCount) +
           QStringLiteral("条！");
}

QVector<AttachedExamPoint> picksToAttach(const QVector<ExamPointPick>& picks,
                                         const QString& entryName, const QStringList& attachedIds) {
    QVector<AttachedExamPoint> added;
    for (const ExamPointPick& p : picks) {
        if (!p.selected || attachedIds.contains(p.id, Qt::CaseInsensitive))
            continue;
        added.push_back({p.id, entryName + QLatin1Char('[') + p.title + QLatin1Char(']')});
    }
    return added;
}
