/*
 * Writes one question's edit back to the bank and keeps the question counts in step with it.
 * saveQuestionEdit builds a single tab_answ update from the edit's optional fields and the ten
 * exam-point values that examPointColumns lays out. It then writes the rich texts through
 * writeRichText, which updates a row and inserts it when nothing changed. Last, it gathers the
 * exam points from before and after the edit, with their six- and two-character catalogue
 * prefixes, and recounts them, all under one Transaction committed after the last recount.
 */
#include "question_edit.h"

#include "database.h"
#include "db_error.h"
#include "jet_text.h"

namespace {

// Ten columns, K3 to K12; examPointColumns fills exactly this many values and drops ids beyond the
// tenth.
constexpr int kExamPointColumns = 10;  // K3 .. K12

// "K3=?1 or K4=?1 ... or K12=?1", or the same over `expression` of each column.
QString anyExamPointColumn(const QString& expression) {
    QStringList terms;
    // QString::arg replaces every %1 in expression, so an expression that names the column twice
    // gets the column name in both places, as the catalogue recount needs.
    for (int n = 3; n <= 12; ++n)
        terms << expression.arg(QStringLiteral("K") + QString::number(n));
    return terms.join(QStringLiteral(" or "));
}

void appendUnique(QStringList& list, const QString& value) {
    // Empty values are dropped, and a duplicate is matched without regard to case, so "ab01" after
    // "AB01" is not added and the first spelling wins.
    if (!value.isEmpty() && !list.contains(value, Qt::CaseInsensitive))
        list << value;
}

// Writes `value` to `column` of the row keyed `key`, adding the row when it is missing.
void writeRichText(Database& db, const QString& table, const QString& column, const QString& key,
                   const QByteArray& value) {
    // An empty value is stored as NULL rather than an empty blob, so emptying an explanation
    // clears its column.
    const QVariant stored = value.isEmpty() ? QVariant() : QVariant(value);
    const int changed = db.execute(
        QStringLiteral("update %1 set %2=? where A1=?").arg(table, column), {stored, key});
    // Zero changed rows means no row has this key yet; the insert then creates one with only A1
    // and this column set.
    if (changed == 0) {
        db.execute(QStringLiteral("insert into %1 (A1,%2) values (?,?)").arg(table, column),
                   {key, stored});
    }
}

}  // namespace

QStringList examPointColumns(const QStringList& ids) {
    QStringList columns;
    for (const QString& id : ids) {
        // Blank ids are skipped rather than kept as gaps; for example {"", "A", " ", "B"} gives
        // "A", "B" and then eight empty texts.
        if (!jetTrim(id).isEmpty() && columns.size() < kExamPointColumns)
            columns << id;
    }
    while (columns.size() < kExamPointColumns)
        columns << QStringLiteral("");
    return columns;
}

void saveQuestionEdit(Database& db, const QuestionEdit& edit) {
    Transaction tx(db);
    QString assignments = QStringLiteral("a2=?");
    // a2 is always written; the option count and type are added only when present, so an absent
    // one keeps its stored value.
    Params values{edit.answer};
    if (edit.optionCount) {
        assignments += QStringLiteral(", a2_1=?");
        values << *edit.optionCount;
    }
    if (edit.typeCode) {
        assignments += QStringLiteral(", a13=?");
        values << *edit.typeCode;
    }
    const QStringList columns = examPointColumns(edit.examPointIds);
    // All ten columns are written on every save, so an exam point the edit removed is overwritten
    // with an empty text.
    for (int i = 0; i < columns.size(); ++i) {
        assignments += QStringLiteral(", k%1=?").arg(i + 3);
        values << columns.at(i);
    }
    assignments += QStringLiteral(", ecount=ecount+1");
    // The key goes last so that it binds to the "where a1=?" after all the assignments.
    values << edit.id;
    // Throwing here stops the save before any rich text or recount is written and before the
    // commit.
    if (db.execute(QStringLiteral("update tab_answ set %1 where a1=?").arg(assignments), values) ==
        0)
        throw DbError(QStringLiteral("question %1 is not in the bank").arg(edit.id));

    if (edit.content)
        writeRichText(db, QStringLiteral("tab_exer"), QStringLiteral("a15"), edit.id,
                      *edit.content);
    if (edit.explanation)
        writeRichText(db, QStringLiteral("tab_exer"), QStringLiteral("jx"), edit.id,
                      *edit.explanation);

    // Only an id containing '-' belongs to a group; the group's shared stem row is keyed by the
    // id's first 16 characters.
    if (edit.stem && edit.id.contains(QLatin1Char('-')))
        writeRichText(db, QStringLiteral("tab_title"), QStringLiteral("A15"), edit.id.left(16),
                      *edit.stem);

    QStringList points;
    // Old and new ids are both recounted, so a point the edit removed loses this question from its
    // count; blank ids become empty and appendUnique drops them.
    for (const QString& id : edit.previousExamPointIds + edit.examPointIds)
        appendUnique(points, jetTrim(id).isEmpty() ? QString() : id);
    QStringList catalogue;
    for (const QString& id : points) {
        appendUnique(catalogue, id.left(6));
        appendUnique(catalogue, id.left(2));
    }
    // Both recounts count from tab_answ, so they must run after the question row already holds its
    // new K3..K12.
    recountExamPointQuestions(db, points);
    recountCatalogueQuestions(db, catalogue);
    tx.commit();
}

void recountExamPointQuestions(Database& db, const QStringList& ftids) {
    const QString sql = QStringLiteral(
                            "update tab_rule set q=(select count(*) from tab_answ where %1) "
                            "where ftid=?1")
                            .arg(anyExamPointColumn(QStringLiteral("%1=?1")));
    // One statement per exam point, each binding its ftid to ?1; an empty list recounts nothing.
    for (const QString& ftid : ftids)
        db.execute(sql, {ftid});
}

void recountCatalogueQuestions(Database& db, const QStringList& ids) {
    // LIKE finds the candidates through the exam-point indexes (the columns compare
    // without regard to case); the prefix test keeps the count exact whatever the id holds.
    const QString sql = QStringLiteral(
                            "update tab_fgmc set q=(select count(*) from tab_answ where %1) "
                            "where id=?1")
                            .arg(anyExamPointColumn(QStringLiteral(
                                "(%1 like ?3 and substr(%1,1,?2)=?1 collate nocase)")));
    // ?1 is the id, ?2 its length and ?3 the id plus '%'; for id "AB" a question counts when any K
    // column starts with "AB" in any case.
    for (const QString& id : ids)
        db.execute(sql, {id, id.size(), id + QLatin1Char('%')});
}
