/*
 * Runs the five data test suites one after another in one process and exits 1 if their summed
 * failure count is nonzero; given exactly --open-bank and a path, it only opens that bank and
 * returns the report.
 */
#include <QCoreApplication>

#include <cstring>

int runDatasetTests(int argc, char** argv);
int runBankTests(int argc, char** argv);
int runBankOpenTests(int argc, char** argv);
int runStatisticsTests(int argc, char** argv);
int runUpgradeTests(int argc, char** argv);
int openBankAndReport(const QString& path);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The bank-opening tests run one open in a process of their own (as another user).
    if (argc == 3 && std::strcmp(argv[1], "--open-bank") == 0)
        return openBankAndReport(QString::fromLocal8Bit(argv[2]));
    // Each suite runs even when an earlier one failed.
    int failures = 0;
    failures += runDatasetTests(argc, argv);
    failures += runBankTests(argc, argv);
    failures += runBankOpenTests(argc, argv);
    failures += runStatisticsTests(argc, argv);
    failures += runUpgradeTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
