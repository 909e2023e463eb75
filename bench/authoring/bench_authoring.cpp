// Figures for saving the user's questions on a bank of tens of thousands of questions: the
// next number, a new question with its counters, and an edit with the recount of its exam
// points and catalogue rows.
//
//   bench_authoring [QUESTIONS]     (default 30000)

#include "database.h"
#include "new_question.h"
#include "question_edit.h"
#include "schema.h"
#include "user_question_ids.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Builds a 12-character exam-point id: "0100", then the exam number 01 to 10 from i % 10 + 1, then
// six digits of i % 100. For example, i = 37 gives "010008000037". Ids repeat every 100 values of
// i, matching the 100 tab_rule rows. left(6) gives the tab_fgmc exam row, here "010008".
QString point(int i) {
    return QStringLiteral("0100%1%2")
        .arg(i % 10 + 1, 2, 10, QLatin1Char('0'))
        .arg(i % 100, 6, 10, QLatin1Char('0'));
}

// Creates the schema and fills it: four catalogue rows, one group and ten exam rows, and 100
// points tied to their exam. Each question gets two points 37 apart as K3 and K4, plus a 600-byte
// text in tab_exer.
void buildBank(Database& db, int questions) {
    createBankSchema(db);
    // All inserts are committed together at tx.commit() below.
    Transaction tx(db);
    db.execute(
        QStringLiteral("INSERT INTO tab_kmmc (C1,C2,bh) VALUES ('0','b','1'),"
                       "('01','c','2'),('0101','s','3'),('010101','l','4')"));
    db.execute(QStringLiteral("INSERT INTO tab_fgmc (id,n,bh) VALUES ('01','g','1')"));
    for (int e = 1; e <= 10; ++e) {
        db.execute(QStringLiteral("INSERT INTO tab_fgmc (id,n,bh) VALUES (?,'e','2')"),
                   {QStringLiteral("0100%1").arg(e, 2, 10, QLatin1Char('0'))});
    }
    for (int p = 0; p < 100; ++p) {
        db.execute(QStringLiteral("INSERT INTO tab_rule (ftid,id,sn) VALUES (?,?,'p')"),
                   {point(p), point(p).left(6)});
    }
    const QByteArray text(600, 'x');
    for (int i = 0; i < questions; ++i) {
        // The chapter "010101" followed by an eight-digit index; i = 5 gives "01010100000005".
        const QString id = QStringLiteral("010101%1").arg(i, 8, 10, QLatin1Char('0'));
        db.execute(QStringLiteral("INSERT INTO tab_answ (A1,A2,A2_1,K3,K4,A10,A13,F1,xx) "
                                  "VALUES (?,'B',4,?,?,'010101',61,0,?)"),
                   {id, point(i), point(i + 37), i});
        db.execute(QStringLiteral("INSERT INTO tab_exer (A1,A15) VALUES (?,?)"), {id, text});
    }
    tx.commit();
}

// Converts nanoseconds to milliseconds as a double, so times below one millisecond still print
// with decimals.
double ms(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A non-numeric argument converts to 0, which builds a bank with no questions.
    const int questions = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30000;
    // The temporary folder and the bank in it are removed when the program ends.
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath(QStringLiteral("bank.mdb")), bankKey(),
            Database::OpenMode::CreateIfMissing);
    QElapsedTimer t;
    t.start();
    buildBank(db, questions);
    std::printf("build bank of %d questions: %.0f ms\n", questions, ms(t));

    t.restart();
    // This is timed before any user question exists; the number it returns is printed as well.
    const int first = nextUserQuestionNumber(db);
    std::printf("next user number, none yet: %.2f ms (%d)\n", ms(t), first);

    NewQuestion q;
    q.chapterCode = QStringLiteral("010101");
    q.answer = QStringLiteral("AB");
    q.optionCount = 4;
    q.typeCode = 65;
    q.content = QByteArray(4000, 'c');
    q.explanation = QByteArray(2000, 'e');
    const int saves = 200;
    QStringList ids;
    t.restart();
    for (int i = 0; i < saves; ++i) {
        // Each save uses points i, i+1 and i+50. Since point wraps at 100, the 200 saves reuse
        // each point several times.
        q.examPointIds = {point(i), point(i + 1), point(i + 50)};
        // The returned ids are kept so that the edits below change the first 50 saved questions.
        ids << saveNewQuestion(db, q);
    }
    std::printf("save a new question with 3 exam points and its counters: %.2f ms\n",
                ms(t) / saves);

    t.restart();
    const int next = nextUserQuestionNumber(db);
    std::printf("next user number after %d: %.2f ms (%d)\n", saves, ms(t), next);

    const int edits = 50;
    t.restart();
    for (int i = 0; i < edits; ++i) {
        QuestionEdit e;
        e.id = ids.at(i);
        e.answer = QStringLiteral("ABC");
        e.optionCount = 5;
        e.typeCode = 65;
        // These are the points question i was saved with above. Together with the new set, they
        // give six distinct points (offsets 0, 1, 2, 50, 77 and 91), which is the "6" in the
        // printed label.
        e.previousExamPointIds = {point(i), point(i + 1), point(i + 50)};
        e.examPointIds = {point(i), point(i + 2), point(i + 77), point(i + 91)};
        e.content = QByteArray(4000, 'd');
        saveQuestionEdit(db, e);
    }
    std::printf(
        "save an edit with the recount of 6 exam points and their catalogue rows: "
        "%.2f ms\n",
        ms(t) / edits);
    return 0;
}
