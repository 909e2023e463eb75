// Exports a paper of 100 questions of the demo bank (a copy of it in a temporary folder)
// several times and prints the time to type the document and to zip it, and its size.
// The paper takes the questions of the single-choice, multiple-choice and matching types,
// shared stems first, with their explanations and exam points.
//
//     bench_export [path of the demo bank, default: ../bin/data/WUPTAVNOR88417.mdb]

#include "data_module.h"
#include "database.h"
#include "docx_document.h"
#include "docx_package.h"
#include "export_paper.h"
#include "globals.h"
#include "paper_creation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRuns = 5;

void makePaper(Database& db) {
    db.execute(paperTableDdl(QStringLiteral("tab_exam1")));
    db.execute(QStringLiteral(
        "INSERT INTO tab_exam1 SELECT a.A1,a.A2,a.A2_1,a.K3,a.K4,a.K5,a.K6,a.K7,a.K8,a.K9,a.K10,"
        "a.K11,a.K12,a.A10,a.A13,a.A14,a.E1,a.E2,'',a.E3,a.E4,b.jx,a.csbs,a.F1 "
        "FROM tab_answ a, tab_exer b WHERE a.A1=b.A1 AND a.A13 IN (61,65,66) "
        "ORDER BY (a.A1 LIKE '%-%') DESC, a.A1 LIMIT 100"));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QCoreApplication::applicationDirPath() +
                                          QStringLiteral("/../bin/data/WUPTAVNOR88417.mdb");
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("bank.mdb"));
    if (!QFile::copy(source, bank)) {
        std::fprintf(stderr, "no demo bank at %s\n", qPrintable(source));
        return 1;
    }
    TDM1 dm;
    DM1 = &dm;
    if (!dm.openBank(bank)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(bank));
        return 1;
    }
    makePaper(dm.ADOCn1);
    const qint64 questions =
        dm.ADOCn1.scalar(QStringLiteral("select count(*) from tab_exam1")).toLongLong();

    qint64 typeNs = 0;
    qint64 zipNs = 0;
    qsizetype bytes = 0;
    std::size_t pictures = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        DocxDocument document;
        typePaper(dm.ADOCn1, {QStringLiteral("tab_exam1"), QStringLiteral("试卷"), 1}, document);
        typeNs += timer.nsecsElapsed();
        timer.restart();
        bytes = docxPackage(document).size();
        zipNs += timer.nsecsElapsed();
        pictures = document.media().size();
    }
    std::printf(
        "paper of %lld questions, %zu pictures: typing %.1f ms, zipping %.1f ms, "
        ".docx %.1f KB (mean of %d runs)\n",
        questions, pictures, typeNs / 1e6 / kRuns, zipNs / 1e6 / kRuns, bytes / 1024.0, kRuns);
    DM1 = nullptr;
    return 0;
}
