// Figures for a mock exam on a large bank: creating and drawing a full paper of 100
// questions, recording an answer to each of them with all counters, and grading.
//
//   bench_exam [QUESTIONS]     (default 30000)

#include "answer_recording.h"
#include "data_module.h"
#include "database.h"
#include "paper_creation.h"
#include "paper_generation.h"
#include "paper_grading.h"
#include "schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Exam type 1 draws from chapters "1" and "2": 2 books x 10 chapters x 10 leaves.
void buildBank(const QString& path, int questions) {
    // Opens a fresh connection and builds the whole bank in one transaction, committed at the end
    // of buildBank.
    Database db;
    db.open(path, bankKey(), Database::OpenMode::CreateIfMissing);
    createBankSchema(db);
    Transaction tx(db);
    db.execute(QStringLiteral("INSERT INTO tab_plan VALUES (0,50,60,'2027-04-10',60,7200)"));
    // Exam type 1 has three question types, and their B2 values (30, 40 and 30) add up to the 100
    // questions main requires of each paper.
    db.execute(
        QStringLiteral("INSERT INTO tab_tx1 (A1,B1,B2,B3,time) VALUES (61,'单选',30,1,1),"
                       "(65,'多选',40,1,1),(66,'配伍',30,1,1)"));
    QStringList leaves;
    for (int b = 1; b <= 2; ++b) {
        const QString book = QString::number(b);
        db.execute(QStringLiteral("INSERT INTO tab_kmmc (C1,C1_1,C2,bh) VALUES (?,?,?,?)"),
                   {book, book, book, book});
        for (int c = 0; c < 10; ++c) {
            const QString ch = book + QString::number(c);
            db.execute(QStringLiteral("INSERT INTO tab_kmmc (C1,C1_1,C2,bh) VALUES (?,?,?,?)"),
                       {ch, ch, ch, ch});
            for (int l = 0; l < 10; ++l) {
                // The leaf code is the chapter followed by "010" and the leaf digit; "13" with
                // leaf 4 gives "130104". This makes 200 leaves.
                const QString leaf = ch + QStringLiteral("010") + QString::number(l);
                db.execute(QStringLiteral("INSERT INTO tab_kmmc (C1,C1_1,C2,bh) VALUES (?,?,?,?)"),
                           {leaf, leaf, leaf, leaf});
                leaves << leaf;
            }
        }
    }
    db.execute(
        QStringLiteral("INSERT INTO tab_fgmc (id,n,bh) VALUES ('01','g','1'),('010001','e','2')"));
    for (int p = 0; p < 100; ++p)
        db.execute(QStringLiteral("INSERT INTO tab_rule (ftid,id,sn) VALUES (?, '010001', 'p')"),
                   {QStringLiteral("010001%1").arg(p, 6, 10, QLatin1Char('0'))});
    // Type 62 has no row in tab_tx1, so only three of every four questions are of a type the paper
    // uses.
    const int types[] = {61, 65, 66, 62};
    const QByteArray text(600, 'x');
    for (int i = 0; i < questions; ++i) {
        // Questions are spread round-robin over the 200 leaves.
        const QString chapter = leaves.at(i % leaves.size());
        const QString id = QStringLiteral("%1%2").arg(chapter).arg(i, 8, 10, QLatin1Char('0'));
        db.execute(QStringLiteral("INSERT INTO tab_answ (A1,A2,A2_1,K3,A10,A13,E3,F1,xx) VALUES "
                                  "(?,'B',4,?,?,?,?,0,?)"),
                   {id, QStringLiteral("010001%1").arg(i % 100, 6, 10, QLatin1Char('0')), chapter,
                    types[i % 4], i % 7, i});
        db.execute(QStringLiteral("INSERT INTO tab_exer (A1,A15,jx) VALUES (?,?,?)"),
                   {id, text, text});
    }
    tx.commit();
}

double ms(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Sorts its own copy of the vector and takes the element at size / 2. That is the middle value for
// five runs and the upper middle for an even count; an empty vector gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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
    std::printf("bank of %d questions built in %.0f ms\n", questions, ms(t));

    TDM1 dm;
    if (!dm.openBank(path))
        return 1;
    // The fixed seed makes every run of the program draw the same five papers.
    std::mt19937 random(1);
    std::vector<double> create, answer, grade;
    for (int run = 0; run < 5; ++run) {
        t.restart();
        const PaperCreation made = createNewPaper(dm, 1, random);
        create.push_back(ms(t));
        // The benchmark stops with exit code 1 unless the paper was made without failure and has
        // exactly 100 questions.
        if (made.failure != PaperFailure::None || made.questions != 100) {
            std::printf("paper not made: %d questions\n", made.questions);
            return 1;
        }
        Dataset& paper = dm.Cn1Query_exam;
        t.restart();
        // Paper rows are numbered from 1. Every third row is answered "A" and the rest "B"; the
        // bank's answer is always "B".
        for (int r = 1; r <= paper.recordCount(); ++r) {
            paper.moveTo(r);
            recordPaperAnswer(dm, paper, r % 3 == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        }
        // The average per answer on this paper.
        answer.push_back(ms(t) / paper.recordCount());
        t.restart();
        // Grades exam type 1 on the paper's own table, with an elapsed-time string.
        GradePaper(dm, 1, made.paper.tableName, QStringLiteral("1:02:03"));
        grade.push_back(ms(t));
    }
    // Each figure is the median of the five runs, so one slow run does not skew it.
    std::printf("create and draw a paper of 100 (median of 5): %.1f ms\n", median(create));
    std::printf("record one answer on the paper with its counters: %.2f ms\n", median(answer));
    std::printf("grade the paper: %.1f ms\n", median(grade));
    return 0;
}
