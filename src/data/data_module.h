#pragma once

#include "database.h"
#include "dataset.h"

#include <QDate>
#include <QObject>

#include <functional>

// The data module: the one connection to the question bank, the datasets all windows
// share, and the statistics routines every recorded answer goes through. One instance,
// DM1, created before any window.
//
// Yes/no arguments of the statistics routines are integers: 2 means yes, 1 means no.
class TDM1 : public QObject {
    Q_OBJECT
  public:
    explicit TDM1(QObject* parent = nullptr);
    ~TDM1() override;

    // Where the bank lives below the program folder.
    static QString bankRelativePath() { return QStringLiteral("data/WUPTAVNOR88417.mdb"); }

    // Creation: AppPath := the program's folder, then the bank below it is opened. A Jet
    // bank found there (an earlier version's) is first converted once (convertJetBank),
    // with conversionProgress told; a failed conversion leaves it as it was and DbOpened
    // false.
    void DataModuleCreate();
    // What creation does with the bank at `path`: finishes a conversion that was cut short
    // (recoverJetConversion), converts a Jet bank when its folder can be written (else the
    // ReadOnly problem names the folder), then opens it (openBank). Returns DbOpened.
    bool startOnBank(const QString& path);
    // Shows a message while the bank is converted at creation; unset, nothing is shown.
    std::function<void(const QString& message)> conversionProgress;
    // What stopped the last openBank.
    enum class BankProblem {
        None,
        Unreadable,  // missing, not a bank, another key, no fixed tables, an unreadable -wal
        ForeignWal,  // the -wal beside the bank belongs to another copy of it or another time
        ReadOnly,    // the bank, its folder or its -wal cannot be written
        Damaged,     // a damaged page, found by the check of every page (BankCheck)
    };

    // Opens an existing bank with its key. The file is first read through a connection that
    // writes nothing (see Database::openForCheck) and checked; only a good bank that can be
    // written is opened for reading and writing. False, with nothing created, changed or left
    // open, when the file is missing, the key does not read it, it lacks the fixed tables, a
    // foreign -wal lies beside it (one another bank left, or one another copy of this bank or
    // an earlier session left: see bank_session.h) or it cannot be written; bankProblem and
    // bankProblemPath then say why and where. Damaged pages elsewhere are BankCheck's to
    // find. An open bank starts a session (startBankSession).
    bool openBank(const QString& path);
    // Closes every dataset and the connection; errors are not reported.
    void closeConnection() noexcept;
    // Closes every dataset (before an upgrade, or when a window is done with all of them).
    void closeAllDatasets() noexcept;

    void RecordDailyAnswer(int FirstToday, int Wrong, int PrevWrong);
    void RecordChapterAnswer(const QString& ChapterCode, int FirstEver, int Wrong);
    void RecordExamPointAnswer(const QString& RuleIds, const QString& CatalogIds6,
                               const QString& CatalogIds2, int FirstEver, int Wrong);
    void AddStudyTime(const QString& Elapsed);

    // Follows the chapter table's current row: keeps CurrentChapterTitle and tells the
    // chapter browser, while it is shown, whether the row has guidance.
    void Cn1DS_kmmcDataChange();
    // Whether a chapter's guidance (jx) holds anything: NULL and zero length are empty.
    static bool HasGuidance(const QVariant& jx);

    // Today's date as stored ("yyyy-MM-dd"), local time. Tests may fix the day.
    QString today() const;
    void setToday(const QDate& day) { fixedToday_ = day; }

    bool DbOpened = false;
    BankProblem bankProblem = BankProblem::None;
    QString bankProblemPath;

    Database ADOCn1;
    Database ADOCn2;

    Dataset Cn1Table_kmmc;
    Dataset Cn1Table_tx;
    Dataset Cn1Table_rz;
    Dataset Cn1Table_cj;
    Dataset Cn1Table_plan;
    Dataset Cn1Table_fgmc;
    Dataset Cn1Query1;
    Dataset Cn1Query_tm;
    Dataset cn1query_nr;
    Dataset Cn1Query2;
    Dataset Cn1Query_exam;
    Dataset Cn1Query3;
    Dataset ADOQ_kl;
    Dataset m_query;
    Dataset m_queryDetail;
    Dataset ADOQ_kmmc;
    Dataset ADOQuery3;
    Dataset Cn2Query1;

  signals:
    // While the chapter browser is shown: whether the current chapter has guidance.
    void chapterGuidanceChanged(bool hasGuidance);

  private:
    std::vector<Dataset*> allDatasets();
    void refreshTodayRow();

    QDate fixedToday_;
};
