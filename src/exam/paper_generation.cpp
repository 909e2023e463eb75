/*
 * Fills a new paper table with questions drawn at random from the bank. generatePaper opens the
 * exam type's pool on Cn1Query_tm and walks the rows of tab_txN. For each type with B2 > 0,
 * FillPaperType goes through its plan entries: DrawQuestions filters the pool and picks record
 * positions with drawPositions, and InsertDrawnQuestions copies the picked rows. The pool's filter
 * is state shared by every draw, so generatePaper leaves it cleared on each return and on an
 * error.
 */
#include "paper_generation.h"

#include "data_module.h"
#include "database.h"
#include "dataset.h"
#include "exam_plan.h"
#include "sql_text.h"

#include <QStringList>

#include <algorithm>
#include <chrono>

std::mt19937 paperRandom() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Both halves of the 64-bit tick count go into the seed sequence, so a clock count beyond 32
    // bits still changes the seed.
    std::seed_seq seed{static_cast<std::uint32_t>(ticks),
                       static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32)};
    return std::mt19937(seed);
}

QString poolChapterCondition(int examType) {
    // The chapter groups of an exam type are the prefixes its plan draws from, in the
    // plan's order.
    QStringList prefixes;
    // Each prefix is kept once, in the order it first appears, however many types or entries use
    // it.
    for (const DrawPlanEntry& e : drawPlan()) {
        const QString prefix = QString::fromLatin1(e.chapterPrefix);
        if (e.examType == examType && !prefixes.contains(prefix))
            prefixes << prefix;
    }
    if (prefixes.isEmpty())
        return {};
    QStringList terms;
    for (const QString& prefix : prefixes)
        terms << QStringLiteral("substr(A10,1,%1) = %2").arg(prefix.size()).arg(quoted(prefix));
    return QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

int openPool(Dataset& pool, int examType) {
    pool.close();
    // The question query keeps the filter of its last use; the pool is read whole.
    pool.setFilter(QString());
    const QString chapters = poolChapterCondition(examType);
    // Without a chapter condition the WHERE clause would have no first term, so no query runs and
    // 0 is returned.
    if (chapters.isEmpty())
        return 0;
    // rowid keeps rows with equal E3 in the bank's order.
    pool.open(QStringLiteral("select * from tab_answ where ") + chapters +
              QStringLiteral(" and (f1 <> 1) order by E3, rowid"));
    return pool.recordCount();
}

std::vector<int> drawPositions(int n, int count, std::mt19937& random) {
    std::vector<int> positions;
    if (n <= 0 || count <= 0)
        return positions;
    // highest is at least 1, so n = 1 still has the range 1..1. With n = 10 and count = 3, three
    // distinct positions come from 1..9. With n = 4 and count = 5, count exceeds 3, so all of 1..4
    // are returned.
    const int highest = std::max(n - 1, 1);
    if (count > highest) {
        // Too few rows for distinct positions in 1..n-1: the draw takes them all.
        for (int p = 1; p <= n; ++p)
            positions.push_back(p);
        return positions;
    }
    std::uniform_int_distribution<int> position(1, highest);
    // The loop ends because count is no more than highest, so enough distinct values always exist.
    // A repeated value is simply drawn again.
    while (static_cast<int>(positions.size()) < count) {
        const int p = position(random);
        if (std::find(positions.cbegin(), positions.cend(), p) == positions.cend())
            positions.push_back(p);
    }
    return positions;
}

QString DrawQuestions(Dataset& pool, int TypeCode, int Count, const QString& ChapterPrefix,
                      std::mt19937& random) {
    pool.setFilter(QString());
    pool.setFilter(QStringLiteral("A13=%1 and a10 like %2 and f1<>1")
                       .arg(TypeCode)
                       .arg(quoted(ChapterPrefix + QLatin1Char('*'))));
    QStringList terms;
    // n is the row count of the filtered view, so the positions index that view and not the whole
    // pool.
    for (const int p : drawPositions(pool.recordCount(), Count, random)) {
        pool.moveTo(p);
        // prepend puts the latest drawn id first. Each id goes through quoted.
        terms.prepend(QStringLiteral("a.A1=") +
                      quoted(pool.field(QStringLiteral("A1")).asString()));
    }
    if (terms.isEmpty())
        return {};
    return QLatin1Char(' ') + terms.join(QStringLiteral(" or "));
}

void InsertDrawnQuestions(Database& db, const QString& TableName, const QString& Condition) {
    // A blank condition would leave the WHERE clause ending in "and ()", so the insert is skipped.
    if (Condition.trimmed().isEmpty())
        return;
    // jx comes from tab_exer, while a1, csbs and f1 are taken explicitly from tab_answ. The other
    // columns are unqualified.
    db.execute(QStringLiteral("insert into ") + quotedIdentifier(TableName) +
               QStringLiteral(
                   "(a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,a14,e1,e2,e2_1,E3,E4,"
                   "JX,CSBS,F1) Select a.a1 as a1,a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,"
                   "a13,a14,e1,e2,e2_1,e3,e4,b.jx as jx,a.csbs as csbs,a.f1 as f1 from tab_answ "
                   "a,tab_exer b where a.a1=b.a1 and (") +
               Condition + QLatin1Char(')'));
}

void FillPaperType(Dataset& pool, Database& db, int ExamType, const QString& TableName,
                   int TypeCode, std::mt19937& random) {
    // A type can have several plan entries with different prefixes. Each one is drawn and inserted
    // separately.
    for (const DrawPlanEntry& e : drawPlan()) {
        if (e.examType != ExamType || e.typeCode != TypeCode)
            continue;
        InsertDrawnQuestions(
            db, TableName,
            DrawQuestions(pool, TypeCode, e.count, QString::fromLatin1(e.chapterPrefix), random));
    }
}

Generation generatePaper(TDM1& dm, int examType, const QString& tableName, std::mt19937& random) {
    Dataset& pool = dm.Cn1Query_tm;
    // The plan check comes before opening, so a NoPlan result leaves the pool closed and
    // unfiltered.
    if (poolChapterCondition(examType).isEmpty()) {
        pool.close();
        pool.setFilter(QString());
        return Generation::NoPlan;
    }
    if (openPool(pool, examType) == 0)
        return Generation::EmptyPool;
    try {
        Dataset& types = dm.Cn1Table_tx;
        types.close();
        // For example, exam type 3 reads its question types from tab_tx3.
        types.setTableName(QStringLiteral("tab_tx%1").arg(examType));
        types.open();
        // Record numbers are 1-based here, as they are in drawPositions.
        for (int r = 1; r <= types.recordCount(); ++r) {
            types.moveTo(r);
            if (types.field(QStringLiteral("B2")).asInteger() > 0)
                FillPaperType(pool, dm.ADOCn1, examType, tableName,
                              static_cast<int>(types.field(QStringLiteral("A1")).asInteger()),
                              random);
        }
    } catch (...) {
        pool.setFilter(QString());
        // The error is raised again once the filter has been cleared, so the pool's state matches
        // a normal return.
        throw;
    }
    pool.setFilter(QString());
    return Generation::Drawn;
}
