/*
 * Numbers, names and registers a new paper, then runs its whole creation. registerPaper posts the
 * tab_cj row and creates the table inside its own transaction. createNewPaper wraps that step, the
 * draw by generatePaper and the first opening on Cn1Query_exam in an outer transaction, and
 * reports progress before each stage. Errors raised as std::exception become a PaperFailure code
 * plus detail text; on any failure the outer transaction is rolled back and Cn1Query_exam is
 * closed before it returns.
 */
#include "paper_creation.h"

#include "data_module.h"
#include "database.h"
#include "db_error.h"
#include "exam_plan.h"
#include "field.h"
#include "jet_text.h"
#include "paper_generation.h"
#include "sql_text.h"
#include "statement.h"

#include <QSet>

#include <limits>

namespace {

const QString kTablePrefix = QStringLiteral("tab_exam");

QString paperTableName(int number) {
    return kTablePrefix + QString::number(number);
}

// Lower-case names that a new paper table must not take: every name the register holds
// and every table of the bank.
QSet<QString> takenTableNames(Database& db) {
    QSet<QString> taken;
    // Register names are trimmed and lower-cased, as are the bank's table names, so a match
    // ignores case: "TAB_EXAM3" in the register also blocks "tab_exam3".
    Statement rows(db, QStringLiteral("SELECT A1 FROM tab_cj"));
    while (rows.step())
        taken.insert(jetTrim(rows.column(0).toString()).toLower());
    for (const QString& table : db.userTables())
        taken.insert(table.toLower());
    return taken;
}

}  // namespace

int paperTableNumber(const QString& tableName) {
    // Only the prefix's length is skipped, then the rest is read. For example, "tab_exam12" gives
    // "12", while "tab_exam" gives an empty string and so 0.
    const QString digits = jetTrim(tableName).mid(kTablePrefix.size());
    if (digits.isEmpty())
        return 0;
    // The digit check turns down text that toInt would accept, such as a sign: "+5" gives 0 here.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const int number = digits.toInt(&ok);
    // toInt fails on numbers beyond int's range, and these also give 0.
    return ok ? number : 0;
}

PaperNumbers nextPaperNumbers(Database& db) {
    PaperNumbers next;
    int number = 1;
    {
        // Only the row with the highest serial is read, so the table number carries on from that
        // row's name, not from the largest number in use.
        Statement top(db, QStringLiteral("SELECT A1, A3_1 FROM tab_cj ORDER BY A3_1 DESC LIMIT 1"));
        if (top.step()) {
            // For example, a top row ("tab_exam7", 12) gives serial 13, and the table search
            // starts at 8.
            next.serial = static_cast<int>(Field(top.column(1)).asInteger()) + 1;
            const int carried = paperTableNumber(Field(top.column(0)).asString());
            // The upper bound keeps carried + 1 from overflowing. A name with no number leaves the
            // search starting at 1.
            if (carried > 0 && carried < std::numeric_limits<int>::max())
                number = carried + 1;
        }
    }
    const QSet<QString> taken = takenTableNames(db);
    // For example, starting at 8 with tab_exam8 and tab_exam9 taken gives tab_exam10.
    while (taken.contains(paperTableName(number).toLower()))
        ++number;
    next.tableName = paperTableName(number);
    return next;
}

QString paperName(const QDate& day, int examType, int serial) {
    // Year, month and day are zero-padded to 4, 2 and 2 digits, so 2026-3-5 prints as 2026年03月05日.
    return QStringLiteral("%1年%2月%3日")
               .arg(day.year(), 4, 10, QLatin1Char('0'))
               .arg(day.month(), 2, 10, QLatin1Char('0'))
               .arg(day.day(), 2, 10, QLatin1Char('0')) +
           paperTitle(examType) + QStringLiteral("[%1]").arg(serial);
}

NewPaper registerPaper(TDM1& dm, int examType) {
    Database& db = dm.ADOCn1;
    // Numbering, the insert and the table creation share one transaction, which is committed only
    // after all three have succeeded.
    Transaction tx(db);
    const PaperNumbers numbers = nextPaperNumbers(db);
    NewPaper paper;
    paper.tableName = numbers.tableName;
    paper.serial = numbers.serial;
    paper.date = dm.today();
    paper.name = paperName(QDate::fromString(paper.date, QStringLiteral("yyyy-MM-dd")), examType,
                           paper.serial);
    db.execute(QStringLiteral("INSERT INTO tab_cj (A1, A3, A3_1, D1) VALUES (?, ?, ?, ?)"),
               {paper.tableName, paper.name, paper.serial, paper.date});
    db.execute(paperTableDdl(paper.tableName));
    // The register's dataset follows, and follows back if the caller rolls back.
    if (dm.Cn1Table_cj.isOpen())
        dm.Cn1Table_cj.requery();
    tx.commit();
    return paper;
}

int openPaperRows(TDM1& dm, const QString& tableName, bool newSitting) {
    Dataset& exam = dm.Cn1Query_exam;
    exam.close();
    // Posts through this dataset go to the paper table, keyed by A1. Closing the dataset first
    // means the new target is in place before the next open.
    exam.setUpdateTable(tableName, QStringLiteral("A1"));
    const QString table = quotedIdentifier(tableName);
    if (newSitting)
        exam.execSql(QStringLiteral("UPDATE %1 SET E2_1=''").arg(table));
    // The rows are grouped by A13, the question type that generation filters on, and then ordered
    // by id.
    exam.open(QStringLiteral("SELECT * FROM %1 ORDER BY A13, A1").arg(table));
    return exam.recordCount();
}

QString paperStageText(PaperStage stage) {
    switch (stage) {
        case PaperStage::Initialising:
            return QStringLiteral("正在初始化数据...");
        case PaperStage::CreatingTable:
            return QStringLiteral("正在建立数据表...");
        case PaperStage::Generating:
            return QStringLiteral("正在整理数据...");
        case PaperStage::Opening:
            return QStringLiteral("正在出卷...");
    }
    // A value outside the enum falls through the switch and gives empty text.
    return {};
}

QString paperFailureText(PaperFailure failure) {
    switch (failure) {
        case PaperFailure::None:
            return {};
        case PaperFailure::Table:
            return QStringLiteral("建立数据表时发生错误！");
        case PaperFailure::EmptyPool:
            return QStringLiteral("没有发现题目！");
        case PaperFailure::Draw:
            return QStringLiteral("提取数据时发生错误！");
        case PaperFailure::Open:
            return QStringLiteral("无法打开试卷！");
    }
    return {};
}

PaperCreation createNewPaper(TDM1& dm, int examType, std::mt19937& random,
                             const std::function<void(PaperStage)>& progress) {
    const auto tell = [&progress](PaperStage stage) {
        if (progress)
            progress(stage);
    };
    PaperCreation result;
    // The failure of the step under way; set before each step runs.
    PaperFailure step = PaperFailure::Table;
    Transaction tx(dm.ADOCn1);
    try {
        tell(PaperStage::Initialising);
        // Initialising and CreatingTable are reported one after the other with no work between
        // them. Any error while registering keeps the Table code.
        tell(PaperStage::CreatingTable);
        result.paper = registerPaper(dm, examType);

        tell(PaperStage::Generating);
        step = PaperFailure::Draw;
        // NoPlan is not EmptyPool, so it goes on to the opening. That paper has no rows, so it
        // then fails as Open.
        if (generatePaper(dm, examType, result.paper.tableName, random) == Generation::EmptyPool) {
            result.failure = PaperFailure::EmptyPool;
        } else {
            tell(PaperStage::Opening);
            step = PaperFailure::Open;
            result.questions = openPaperRows(dm, result.paper.tableName, true);
            if (result.questions == 0)
                result.failure = PaperFailure::Open;
            else
                tx.commit();
        }
    } catch (const std::exception& e) {
        // step records the stage that threw: registering gives Table, drawing gives Draw and
        // opening gives Open.
        result.failure = step;
        result.detail = QString::fromUtf8(e.what());
    }
    if (result.failure != PaperFailure::None) {
        try {
            // A rollback can also throw. Its message is added after the first error's, so detail
            // still begins with the cause.
            tx.rollback();
        } catch (const std::exception& e) {
            result.detail += QStringLiteral("; ") + QString::fromUtf8(e.what());
        }
        dm.Cn1Query_exam.close();
        // questions is zeroed so that a failed result never reports rows from the closed dataset.
        result.questions = 0;
    }
    return result;
}
