// Figures for the data layer on a bank of tens of thousands of questions: opening it with
// its read-only check, the check of every page (quick_check: at 50,000 questions it takes
// several hundred ms, so the program runs it beside the menu), loading a practice set,
// filtering it, recording answers with their counters (with and without the session id each
// transaction writes), adding study time.
//
//   bench_data [QUESTIONS]     (default 30000)

#include "data_module.h"
#include "database.h"
#include "exam_point_lists.h"
#include "schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Builds the bank on its own connection. That connection is local, so it goes out of scope before
// main's timed opens.
void buildBank(const QString& path, int questions) {
    Database db;
    db.open(path, bankKey(), Database::OpenMode::CreateIfMissing);
    createBankSchema(db);
    Transaction tx(db);
    db.execute(QStringLiteral("INSERT INTO tab_plan VALUES (0,50,60,'2027-04-10',60,7200)"));
    // 3 books x 10 chapters x 10 sections x 10 leaves = 300 leaf chapters.
    for (int b = 0; b < 3; ++b) {
        const QString book = QString::number(b);
        db.execute(QStringLiteral("INSERT INTO tab_kmmc (C1,C1_1,C2,bh) VALUES (?,?,?,?)"),
                   {book, book, book, book});
        for (int c = 0; c < 10; ++c) {
            const QString ch = book + QString::number(c);
            db.execute(QStringLiteral("INSERT INTO tab_kmmc (C1,C1_1,C2,bh) VALUES (?,?,?,?)"),
                       {ch, ch, ch, ch});
            for (int s = 0; s < 10; ++s) {
                // Catalogue codes grow by two characters at each level. For book 1, chapter 5,
                // section 3 and leaf 7: "15", then "1503", then "150307".
                const QString sec = ch + QStringLiteral("0") + QString::number(s);
                db.execute(QStringLiteral("INSERT INTO tab_kmmc (C1,C1_1,C2,bh) VALUES (?,?,?,?)"),
                           {sec, sec, sec, sec});
                for (int l = 0; l < 10; ++l) {
                    const QString leaf = sec + QStringLiteral("0") + QString::number(l);
                    db.execute(
                        QStringLiteral("INSERT INTO tab_kmmc (C1,C1_1,C2,bh) VALUES (?,?,?,?)"),
                        {leaf, leaf, leaf, leaf});
                }
            }
        }
    }
    db.execute(
        QStringLiteral("INSERT INTO tab_fgmc (id,n,bh) VALUES ('01','g','1'),('010001','e','2')"));
    // 100 points, all under exam "010001".
    for (int p = 0; p < 100; ++p)
        db.execute(QStringLiteral("INSERT INTO tab_rule (ftid,id,sn) VALUES (?, '010001', 'p')"),
                   {QStringLiteral("010001%1").arg(p, 6, 10, QLatin1Char('0'))});
    // Question i gets type types[i % 6], so each of the six codes covers about a sixth of the
    // bank.
    const int types[] = {61, 62, 64, 65, 66, 70};
    const QByteArray text(600, 'x');
    for (int i = 0; i < questions; ++i) {
        // The chapter code is the first leaf (l = 0) of one of the 300 sections. For i = 457: leaf
        // 157 gives "1", "5", "07" and "00", which is "150700".
        const int leaf = i % 300;
        const QString chapter = QStringLiteral("%1%2%3%4")
                                    .arg(leaf / 100)
                                    .arg((leaf / 10) % 10)
                                    .arg(QStringLiteral("0") + QString::number(leaf % 10))
                                    .arg(QStringLiteral("00"));
        // The chapter code followed by the eight-digit index, so ids sort by chapter first.
        const QString id = QStringLiteral("%1%2").arg(chapter).arg(i, 8, 10, QLatin1Char('0'));
        db.execute(
            QStringLiteral(
                "INSERT INTO tab_answ (A1,A2,A2_1,K3,A10,A13,F1,xx) VALUES (?,?,4,?,?,?,0,?)"),
            {id, QStringLiteral("B"),
             QStringLiteral("010001%1").arg(i % 100, 6, 10, QLatin1Char('0')), chapter,
             types[i % 6], i});
        db.execute(QStringLiteral("INSERT INTO tab_exer (A1,A15) VALUES (?,?)"), {id, text});
    }
    tx.commit();
}

double ms(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int questions = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bank.mdb"));
    QElapsedTimer t;
    t.start();
    buildBank(path, questions);
    std::printf("build bank of %d questions: %.0f ms\n", questions, ms(t));

    std::printf("bank file: %.1f MB\n", static_cast<double>(QFileInfo(path).size()) / 1e6);
    // The bank is opened and closed once before any timing, so the timed check and open below do
    // not run on a freshly built file.
    TDM1 dm;
    dm.openBank(path);
    dm.closeConnection();
    {
        t.restart();
        Database check;
        // The time printed includes deriving the key from bankKey().
        check.openForCheck(path, bankKey());
        std::printf("read-only check connection (key derivation included): %.1f ms\n", ms(t));
        t.restart();
        const bool good = check.passesQuickCheck();
        std::printf("quick_check of the whole bank (%s): %.1f ms\n", good ? "ok" : "damaged",
                    ms(t));
    }
    // The check connection went out of scope at the closing brace, before this reopen.
    t.restart();
    dm.openBank(path);
    std::printf("open bank (read-only check, then read-write open): %.1f ms\n", ms(t));

    Dataset& tm = dm.Cn1Query_tm;
    t.restart();
    // Times a write that clears one column on every row.
    tm.execSql(QStringLiteral("Update tab_answ set E2_1= ''"));
    std::printf("reset E2_1 of every question: %.1f ms\n", ms(t));

    // The set is unanswered questions (E2 empty or null) whose A10 starts with '0' and whose F1 is
    // not 1, in type, chapter, xx and id order. In this bank A10 starts with '0' for i % 300 <
    // 100, so 30000 questions give 10000 rows.
    const QString setSql = QStringLiteral(
        "select a1 "
        ",a2,a2_1,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,a10,a13,a14,e1,e2,e2_1,e3,e4,f1,xx,csbs,"
        "ecount from tab_answ where (substr(A10,1,1) = '0') and (E2 = '' or E2 is null)  and "
        "(f1<>1)  "
        "order by a13,a10,xx,a1");
    t.restart();
    tm.open(setSql);
    std::printf("open a practice set of %d questions: %.1f ms\n", tm.recordCount(), ms(t));

    t.restart();
    // Six type filters plus the clearing filter below make the seven calls the label counts.
    for (const int code : {61, 62, 64, 65, 66, 70})
        tm.setFilter(QStringLiteral("A13=%1").arg(code));
    tm.setFilter(QString());
    std::printf("seven type filters over the set: %.2f ms\n", ms(t));

    t.restart();
    tm.setFilter(QStringLiteral("A13=61 and a10 like '01*' and f1<>1"));
    std::printf("draw filter: %.2f ms (%d rows)\n", ms(t), tm.recordCount());
    tm.setFilter(QString());

    // The catalogue table is opened outside the timed loops.
    dm.Cn1Table_kmmc.open();
    const int answers = 200;
    // Each recorded answer as the practice window posts it: the question, the day, the
    // chapter and the exam points, in one transaction that also carries the session's id.
    const auto recordAnswers = [&](int from) {
        QElapsedTimer clock;
        clock.start();
        for (int i = from; i < from + answers; ++i) {
            // The first run writes rows 1 to 200 and the second writes rows 201 to 400, so neither
            // run rewrites the other's rows.
            tm.moveTo(i);
            // The post and the three counter updates commit together at tx.commit(), once for each
            // answer.
            Transaction tx(dm.ADOCn1);
            tm.setField(QStringLiteral("E2"), QStringLiteral("A"));
            tm.setField(QStringLiteral("E2_1"), QStringLiteral("A"));
            tm.setField(QStringLiteral("E3"), 1);
            tm.setField(QStringLiteral("E4"), -3);
            tm.post();
            dm.RecordDailyAnswer(2, 2, 2);
            dm.RecordChapterAnswer(tm.field(QStringLiteral("A10")).asString(), 2, 2);
            // The lists come from the question's single point in K3.
            const auto lists = buildExamPointLists({tm.field(QStringLiteral("K3")).asString()});
            dm.RecordExamPointAnswer(lists.ruleIds, lists.catalogIds6, lists.catalogIds2, 2, 2);
            tx.commit();
        }
        // The average per answer: total time divided by 200.
        return ms(clock) / answers;
    };
    std::printf("record one answer with its counters (synchronous FULL): %.2f ms\n",
                recordAnswers(1));
    // The same without the session's id in each transaction: what the id costs.
    dm.ADOCn1.setWriteStamp(QString(), {});
    std::printf("  the same without the session id written: %.2f ms\n", recordAnswers(1 + answers));

    t.restart();
    // The study time is given as an h:mm:ss string.
    dm.AddStudyTime(QStringLiteral("0:25:00"));
    std::printf("add study time and refresh every chapter rate: %.1f ms\n", ms(t));
    return 0;
}
