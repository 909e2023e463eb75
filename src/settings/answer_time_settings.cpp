/*
 * Stores the answer times of the settings window into the question-type table of one exam type,
 * then reloads the answer times from it. OpenQuestionTypeTable is called first, so that
 * Cn1Table_tx points at the right table before the rows are located and posted.
 */
#include "answer_time_settings.h"

#include "answer_times.h"
#include "data_module.h"

void OpenQuestionTypeTable(TDM1& dm, int examType) {
    Dataset& tx = dm.Cn1Table_tx;
    // Exam type 0 reads from tab_tx1; any other type N reads from tab_txN.
    const QString table = QStringLiteral("tab_tx") + QString::number(examType == 0 ? 1 : examType);
    // The table is closed and renamed only when it points elsewhere, ignoring case, so an already
    // open table for the same type stays open.
    if (tx.tableName().compare(table, Qt::CaseInsensitive) != 0) {
        tx.close();
        tx.setTableName(table);
    }
    tx.openIfClosed();
}

void SaveAnswerTimes(TDM1& dm, int examType, const QVector<AnswerTimeLine>& lines) {
    OpenQuestionTypeTable(dm, examType);
    Dataset& tx = dm.Cn1Table_tx;
    {
        Transaction transaction(dm.ADOCn1);
        try {
            for (const AnswerTimeLine& line : lines) {
                // Rows are found by their A1 type code; a code not present in the table is passed
                // over without an error.
                if (!tx.locate(QStringLiteral("A1"), line.typeCode))
                    continue;
                tx.setField(QStringLiteral("time"), line.minutes);
                tx.post();
            }
        } catch (...) {
            // The rollback reads the rows posted so far back from the table.
            tx.cancel();
            throw;
        }
        transaction.commit();
    }
    // The times are reloaded only after the commit, outside the transaction's scope, so what is
    // read back is what was stored.
    LoadAnswerTimes(dm.ADOCn1, examType);
}
