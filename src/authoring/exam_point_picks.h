#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Rules of attaching exam points to a question being entered or edited, free of any window.

// A question carries at most this many exam points (K3..K12); at this many the picker is
// not opened.
inline constexpr int kMaxAttachedExamPoints = 10;
// One confirmation of the picker may bring the question to at most this many.
inline constexpr int kMaxPickedExamPoints = 7;

// One exam point of the catalogue entry the picker shows. `marked` is the mark the user
// sees; `selected` decides what is attached. A mark the user sets or clears sets both; an
// exam point the question already has is shown marked but is not selected.
struct ExamPointPick {
    QString id;
    QString title;
    bool marked = false;
    bool selected = false;
};

// Marks (without selecting) the exam points the question already has.
void preMarkAttached(QVector<ExamPointPick>& picks, const QStringList& attachedIds);

enum class PickVerdict { NothingMarked, TooMany, Accepted };

// Whether a confirmation goes through: something must be marked, and the marked ones
// (pre-marks included) with the `attachedCount` exam points the question has may not
// exceed kMaxPickedExamPoints.
PickVerdict judgePicks(const QVector<ExamPointPick>& picks, int attachedCount);

// The picker's refusal when the limit would be passed.
QString tooManyPicksText(int attachedCount);

// An exam point as the entry and edit windows list it: its id and the text shown.
struct AttachedExamPoint {
    QString id;
    QString text;
};

// What a confirmation attaches: the selected exam points the question does not have yet,
// in list order, shown as the entry's name + "[" + title + "]".
QVector<AttachedExamPoint> picksToAttach(const QVector<ExamPointPick>& picks,
                                         const QString& entryName, const QStringList& attachedIds);
