/*
 * Small routines the windows share: a paper's full marks from the question-type table, the guarded
 * removal of a stored paper, the answer page of a type code and the minimising of every visible
 * window.
 */
#include "shared_routines.h"

#include "data_module.h"
#include "database.h"
#include "globals.h"
#include "sql_text.h"

#include <QApplication>
#include <QRegularExpression>
#include <QWidget>

int PaperTotalScore() {
    Dataset& tx = DM1->Cn1Table_tx;
    tx.openIfClosed();
    int total = 0;
    // Records count from 1; a row with B2 of 10 and B3 of 2 adds 20.
    for (int n = 1; n <= tx.recordCount(); ++n) {
        tx.moveTo(n);
        total += static_cast<int>(tx.field(QStringLiteral("B2")).asInteger() *
                                  tx.field(QStringLiteral("B3")).asInteger());
    }
    return total;
}

bool isPaperTableName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^tab_exam[0-9]+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

void DropPaperTable(const QString& TableName) {
    try {
        // The name check and the lookup below run before anything is changed.
        if (!isPaperTableName(TableName))
            return;
        Database& db = DM1->ADOCn1;
        const QStringList tables = db.userTables();
        // Matched without regard to case, and the table's stored spelling is the one dropped.
        const auto found = std::find_if(tables.cbegin(), tables.cend(), [&](const QString& t) {
            return t.compare(TableName, Qt::CaseInsensitive) == 0;
        });
        if (found == tables.cend())
            return;
        Dataset& cj = DM1->Cn1Table_cj;
        cj.openIfClosed();
        Transaction tx(db);
        db.execute(QStringLiteral("DROP TABLE %1").arg(quotedIdentifier(*found)));
        // The register row is removed through the open dataset when it finds it, else by a direct
        // DELETE.
        if (cj.locate(QStringLiteral("A1"), TableName))
            cj.remove();
        else
            db.execute(QStringLiteral("DELETE FROM tab_cj WHERE A1=?"), {TableName});
        // Reached only when both steps ran without throwing.
        tx.commit();
    } catch (...) {
        // The routine never reports: a paper that cannot be dropped stays, with its row.
    }
}

int AnswerPageOfType(int TypeCode) {
    switch (TypeCode) {
        case 61:
            return 0;
        case 65:
            return 1;
        case 64:
            return 2;
        case 62:
        case 31:
            return 3;
        case 70:
        case 71:
        case 72:
        case 73:
        case 74:
            return 4;
        case 66:
            return 5;
        default:
            return 99;
    }
}

void ShowDesktop() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            w->showMinimized();
    }
}
