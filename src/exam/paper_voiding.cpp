#include "paper_voiding.h"

#include "answer_recording.h"
#include "data_module.h"
#include "database.h"
#include "dataset.h"

#include <QVariant>

namespace {

// Marks the current paper row and its question in one transaction. A NULL `answE2`
// leaves the question's E2 as it is.
void markPaperQuestion(TDM1& dm, Dataset& paper, int f1, const QString& paperE2,
                       const QVariant& answE2) {
    const QString id = paper.field(QStringLiteral("A1")).asString();
    Transaction tx(dm.ADOCn1);
    try {
        paper.setField(QStringLiteral("F1"), f1);
        paper.setField(QStringLiteral("E2"), paperE2);
        paper.post();
        if (answE2.isNull())
            dm.ADOCn1.execute(QStringLiteral("UPDATE tab_answ SET F1=? WHERE A1=?"), {f1, id});
        else
            dm.ADOCn1.execute(QStringLiteral("UPDATE tab_answ SET F1=?, E2=? WHERE A1=?"),
                              {f1, answE2, id});
        dm.Cn1Query_tm.refreshRowsWhere(QStringLiteral("A1"), {id});
        tx.commit();
    } catch (...) {
        paper.cancel();
        tx.rollback();
        throw;
    }
}

}  // namespace

bool isVoided(const Dataset& paper) {
    return paper.field(QStringLiteral("F1")).asInteger() == 1;
}

void voidPaperQuestion(TDM1& dm, Dataset& paper) {
    const QString zero = QStringLiteral("zero");
    markPaperQuestion(dm, paper, 1, zero, zero);
}

void unvoidPaperQuestion(TDM1& dm, Dataset& paper) {
    // A question the user entered stays marked as the user's own.
    const int f1 = isUserQuestionId(paper.field(QStringLiteral("A1")).asString()) ? 2 : 0;
    markPaperQuestion(dm, paper, f1, QString(), QVariant());
}
