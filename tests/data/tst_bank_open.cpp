#include "bank_check.h"
#include "bank_files.h"
#include "bank_session.h"
#include "data_module.h"
#include "database.h"
#include "db_error.h"
#include "filter_expr.h"
#include "schema.h"
#include "statement.h"
#include "temp_bank.h"
#include "time_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

using Problem = TDM1::BankProblem;

QString bankIn(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("bank.mdb"));
}

// Every file of a folder with a digest of its bytes: what a failed open must leave alone.
QMap<QString, QByteArray> folderState(const QString& folder) {
    QMap<QString, QByteArray> state;
    const QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        QByteArray digest = "dir";
        if (info.isFile()) {
            QFile f(info.filePath());
            if (f.open(QIODevice::ReadOnly))
                digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        }
        state.insert(info.fileName(), digest);
    }
    return state;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString jetFixture() {
    return qEnvironmentVariable("LORVANE_SOURCE_DIR") +
           QStringLiteral("/tests/fixtures/jet/nwind.mdb");
}

// A bank with the fixture and a large rich text at its end, so that its last pages hold
// question content rather than the schema.
void writeBankWithContent(const QString& path) {
    TempBank::writeBank(path, TempBank::Content::Fixture);
    Database db;
    db.open(path, bankKey(), Database::OpenMode::ExistingOnly);
    QByteArray rtf(40000, 'x');
    rtf.prepend("{\\rtf1 ");
    db.execute(QStringLiteral("INSERT INTO tab_exer (A1, A15) VALUES ('big', ?)"), {rtf});
}

// Copies the -wal and -shm of the open bank at `source` (and the bank itself when
// `bankCopy` is given) as a crash would leave them: the change just made is in the -wal only.
void copyWhileOpen(const QString& source, const QString& walCopy, const QString& shmCopy,
                   const QString& bankCopy = {}) {
    Database db;
    db.open(source, bankKey(), Database::OpenMode::ExistingOnly);
    db.execute(QStringLiteral("INSERT INTO tab_rz (A1, A2) VALUES ('2031-01-01', 7)"));
    if (!bankCopy.isEmpty())
        QVERIFY(QFile::copy(source, bankCopy));
    QVERIFY(QFile::copy(walPathOf(source), walCopy));
    QVERIFY(QFile::copy(shmPathOf(source), shmCopy));
}

void flipBytes(const QString& path, qint64 at, int count) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(at));
    QByteArray bytes = f.read(count);
    for (char& c : bytes)
        c = static_cast<char>(~c);
    QVERIFY(f.seek(at));
    f.write(bytes);
}

enum class BadFile {
    Truncated100,
    TruncatedOnePage,
    TruncatedHalf,
    LastPageMissing,
    RandomBytes,
    OtherKey,
    PlainSqlite,
    Directory,
    DamagedPage,
    ForeignWal,
};

// Lays out the bad file of `kind` at `path`, with what lies beside it.
void makeBadFile(BadFile kind, const QString& path, const QTemporaryDir& scratch) {
    const QString good = scratch.filePath(QStringLiteral("good.mdb"));
    writeBankWithContent(good);
    const QByteArray bytes = readFile(good);
    switch (kind) {
        case BadFile::Truncated100:
            writeFile(path, bytes.left(100));
            break;
        case BadFile::TruncatedOnePage:
            writeFile(path, bytes.left(1024));
            break;
        case BadFile::TruncatedHalf:
            writeFile(path, bytes.left(bytes.size() / 2));
            break;
        case BadFile::LastPageMissing:
            writeFile(path, bytes.left(bytes.size() - 1024));
            break;
        case BadFile::RandomBytes: {
            QByteArray noise(64 * 1024, Qt::Uninitialized);
            QRandomGenerator rng(17);
            rng.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
            writeFile(path, noise);
            break;
        }
        case BadFile::OtherKey: {
            Database db;
            db.open(path, "another key", Database::OpenMode::CreateIfMissing);
            createBankSchema(db);
            break;
        }
        case BadFile::PlainSqlite: {
            Database db;
            db.open(path, {}, Database::OpenMode::CreateIfMissing);
            createBankSchema(db);
            break;
        }
        case BadFile::Directory:
            QVERIFY(QDir().mkpath(path));
            break;
        case BadFile::DamagedPage:
            writeFile(path, bytes);
            // Inside the large rich text, three pages before the end.
            flipBytes(path, bytes.size() - 3 * 1024 + 300, 64);
            break;
        case BadFile::ForeignWal: {
            // The learner's bank, and beside it the -wal and -shm of another bank left by
            // a copy made while the program ran.
            writeFile(path, bytes);
            const QString other = scratch.filePath(QStringLiteral("other.mdb"));
            TempBank::writeBank(other, TempBank::Content::Fixture);
            copyWhileOpen(other, walPathOf(path), shmPathOf(path));
            break;
        }
    }
}

// Every row of every table of the bank file alone (each open writes its session id into the
// header, so the bytes change).
QString bankContent(const QString& path) {
    Database db;
    db.openForCheck(path, bankKey(), Database::WalUse::Ignore);
    QString out;
    for (const QString& table : db.userTables()) {
        Statement rows(db, QStringLiteral("SELECT * FROM %1").arg(table));
        out += table + QLatin1Char(':');
        while (rows.step()) {
            for (int i = 0; i < rows.columnCount(); ++i)
                out += rows.column(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

// A learner's change made in a session of the program: rows of its own in tab_rz, every
// question answered with `answer`.
void workOn(TDM1& dm, const QString& day, const QString& answer) {
    Transaction tx(dm.ADOCn1);
    dm.ADOCn1.execute(QStringLiteral("INSERT INTO tab_rz (A1, A2) VALUES (?, 1)"), {day});
    dm.ADOCn1.execute(QStringLiteral("UPDATE tab_answ SET E2=?"), {answer});
    tx.commit();
}

// How a session of another copy writes its change: in a transaction, as one statement
// outside any, or as a change of the schema alone.
enum class OtherWrite { Transaction, Autocommit, SchemaOnly };

void writeInOtherCopy(TDM1& dm, OtherWrite how) {
    switch (how) {
        case OtherWrite::Transaction:
            workOn(dm, QStringLiteral("2031-05-05"), QStringLiteral("C"));
            break;
        case OtherWrite::Autocommit:
            dm.ADOCn1.execute(QStringLiteral("UPDATE tab_answ SET E2='C'"));
            break;
        case OtherWrite::SchemaOnly:
            dm.ADOCn1.execute(QStringLiteral("CREATE TABLE tab_exam9 (A1 TEXT)"));
            break;
    }
}

QString answersOf(Database& db) {
    return db.scalar(QStringLiteral("SELECT group_concat(ifnull(E2,''), '') FROM tab_answ"))
        .toString();
}

#ifdef Q_OS_UNIX
// openBank in a process of its own. Root writes any file whatever its permissions, so when
// the tests run as root the process runs as the unprivileged user "nobody" (65534).
struct ChildOpen {
    bool ran = false;
    bool opened = false;
    int problem = -1;
    QString where;
};

ChildOpen openBankInChild(const QString& path) {
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--open-bank"), path});
    if (geteuid() == 0) {
        child.setChildProcessModifier([]() {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(97);
        });
    }
    child.start();
    ChildOpen out;
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return out;
    const QStringList parts = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split('|');
    if (parts.size() != 3)
        return out;
    out.ran = true;
    out.opened = parts.at(0) == QLatin1String("1");
    out.problem = parts.at(1).toInt();
    out.where = parts.at(2);
    return out;
}

// A folder the unprivileged user may enter and write.
void openToEveryone(const QString& path) {
    QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                  QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

constexpr QFileDevice::Permissions kReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kReadWrite =
    kReadOnly | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
#endif

}  // namespace

// Called by the test program's main for "--open-bank PATH": opens the bank as the program's
// start does and prints "opened|problem|path".
int openBankAndReport(const QString& path) {
    TDM1 dm;
    const bool opened = dm.startOnBank(path);
    dm.closeConnection();
    std::printf("%d|%d|%s\n", opened ? 1 : 0, static_cast<int>(dm.bankProblem),
                dm.bankProblemPath.toUtf8().constData());
    return 0;
}

// Opening the bank never harms it: a bad file, a foreign -wal or a permission problem is
// refused without a byte written, and leaves nothing behind that stops a later start.
class BankOpenTest : public QObject {
    Q_OBJECT

  private slots:
    void badFilesAreRefusedUntouched_data() {
        QTest::addColumn<BadFile>("kind");
        // Some damage lies beyond the pages an open reads: then the check of every page
        // finds it. Either way the file never serves as a bank.
        QTest::addColumn<bool>("refusedAtOpen");
        QTest::newRow("truncated to 100 bytes") << BadFile::Truncated100 << true;
        QTest::newRow("truncated to one page") << BadFile::TruncatedOnePage << true;
        QTest::newRow("truncated to half") << BadFile::TruncatedHalf << false;
        QTest::newRow("last page missing") << BadFile::LastPageMissing << false;
        QTest::newRow("random bytes") << BadFile::RandomBytes << true;
        QTest::newRow("another key") << BadFile::OtherKey << true;
        QTest::newRow("plain SQLite") << BadFile::PlainSqlite << true;
        QTest::newRow("a directory") << BadFile::Directory << true;
        QTest::newRow("a damaged page") << BadFile::DamagedPage << false;
        QTest::newRow("another bank's -wal beside it") << BadFile::ForeignWal << true;
    }

    void badFilesAreRefusedUntouched() {
        QFETCH(BadFile, kind);
        QFETCH(bool, refusedAtOpen);
        QTemporaryDir dir;
        QTemporaryDir scratch;
        const QString path = bankIn(dir);
        makeBadFile(kind, path, scratch);
        const auto before = folderState(dir.path());
        bool opened = false;
        {
            TDM1 dm;
            opened = dm.openBank(path);
            if (refusedAtOpen) {
                QVERIFY(!opened);
                QVERIFY(!dm.ADOCn1.isOpen());
                QCOMPARE(dm.bankProblem, Problem::Unreadable);
                QCOMPARE(dm.bankProblemPath, path);
                // Not a byte written, not a file created: bank, -wal and -shm as they were.
                QCOMPARE(folderState(dir.path()), before);
            } else if (opened) {
                QVERIFY(!BankCheck::bankIsSound(path, bankKey()));
            }
        }
        // A file refused at open is never written. One that opened (the page check then
        // finds the damage) held a session, which wrote its id, and is still found damaged.
        if (!opened) {
            QCOMPARE(folderState(dir.path()).value(QStringLiteral("bank.mdb")),
                     before.value(QStringLiteral("bank.mdb")));
        } else {
            QVERIFY(!BankCheck::bankIsSound(path, bankKey()));
        }
    }

    void foreignWalNeverReachesTheBank() {
        QTemporaryDir dir;
        QTemporaryDir scratch;
        const QString path = bankIn(dir);
        makeBadFile(BadFile::ForeignWal, path, scratch);
        QVERIFY(QFileInfo(walPathOf(path)).size() > 0);
        const auto before = folderState(dir.path());
        for (int start = 0; start < 2; ++start) {
            TDM1 dm;
            QVERIFY(!dm.openBank(path));
        }
        QCOMPARE(folderState(dir.path()), before);
        // Without the foreign files the bank is the learner's again, rows and all.
        QFile::remove(walPathOf(path));
        QFile::remove(shmPathOf(path));
        TDM1 dm;
        QVERIFY(dm.openBank(path));
        QCOMPARE(dm.ADOCn1.scalar(QStringLiteral("SELECT count(*) FROM tab_exer WHERE A1='big'"))
                     .toInt(),
                 1);
        QCOMPARE(dm.ADOCn1.scalar(QStringLiteral("SELECT count(*) FROM tab_rz")).toInt(), 0);
    }

    void ownWalAfterACrashIsKept() {
        // A crash leaves the last changes in the bank's own -wal: the check reads them and
        // the bank opens with them. Here the bank is one from before sessions (no
        // session id), written by a connection that marks nothing.
        QTemporaryDir dir;
        QTemporaryDir scratch;
        const QString source = scratch.filePath(QStringLiteral("source.mdb"));
        TempBank::writeBank(source, TempBank::Content::Fixture);
        const QString path = bankIn(dir);
        copyWhileOpen(source, walPathOf(path), shmPathOf(path), path);
        TDM1 dm;
        QVERIFY(dm.openBank(path));
        QCOMPARE(
            dm.ADOCn1.scalar(QStringLiteral("SELECT A2 FROM tab_rz WHERE A1='2031-01-01'")).toInt(),
            7);
        dm.closeConnection();
        QVERIFY(!QFile::exists(walPathOf(path)));
    }

    void walOfAnotherCopyOfTheSameBankIsRefused_data() {
        QTest::addColumn<OtherWrite>("how");
        // A bank this program never opened has no session of its own yet.
        QTest::addColumn<bool>("bankHadSession");
        QTest::newRow("a transaction") << OtherWrite::Transaction << true;
        QTest::newRow("a write outside a transaction") << OtherWrite::Autocommit << true;
        QTest::newRow("a change of the schema only") << OtherWrite::SchemaOnly << true;
        QTest::newRow("beside a bank without sessions") << OtherWrite::Autocommit << false;
    }

    void walOfAnotherCopyOfTheSameBankIsRefused() {
        // A backup C of the bank B; the learner keeps working on B; C is opened and changed
        // and its -wal and -shm end up beside B. Every copy shares B's key salt, so C's pages
        // read fine through B: only the session tells them apart.
        QFETCH(OtherWrite, how);
        QFETCH(bool, bankHadSession);
        QTemporaryDir dir;
        QTemporaryDir scratch;
        const QString path = bankIn(dir);
        TempBank::writeBank(path, TempBank::Content::Fixture);
        const QString copy = scratch.filePath(QStringLiteral("copy.mdb"));
        QVERIFY(QFile::copy(path, copy));
        if (bankHadSession) {
            TDM1 dm;
            QVERIFY(dm.openBank(path));
            workOn(dm, QStringLiteral("2031-01-01"), QStringLiteral("B"));
        }
        QVERIFY(!QFile::exists(walPathOf(path)));
        TDM1 other;
        QVERIFY(other.openBank(copy));
        writeInOtherCopy(other, how);
        QVERIFY(QFile::copy(walPathOf(copy), walPathOf(path)));
        QVERIFY(QFile::copy(shmPathOf(copy), shmPathOf(path)));
        const auto before = folderState(dir.path());
        for (int start = 0; start < 2; ++start) {
            TDM1 dm;
            QVERIFY(!dm.openBank(path));
            QVERIFY(!dm.ADOCn1.isOpen());
            QCOMPARE(dm.bankProblem, Problem::ForeignWal);
            QCOMPARE(dm.bankProblemPath, walPathOf(path));
        }
        QCOMPARE(folderState(dir.path()), before);
        // With the foreign files moved away, the learner's work is all there.
        QFile::remove(walPathOf(path));
        QFile::remove(shmPathOf(path));
        TDM1 dm;
        QVERIFY(dm.openBank(path));
        QCOMPARE(answersOf(dm.ADOCn1), bankHadSession ? QStringLiteral("BBBBBB") : QString());
        QCOMPARE(dm.ADOCn1.scalar(QStringLiteral("SELECT count(*) FROM tab_rz")).toInt(),
                 bankHadSession ? 1 : 0);
        QVERIFY(!dm.ADOCn1.tableExists(QStringLiteral("tab_exam9")));
    }

    void backupRestoredBesideTheBanksOwnWalIsRefused() {
        // A session ends in a crash with its last work in the -wal; the learner restores a
        // backup over the bank and leaves the -wal where it was. Applying it would mix the
        // crashed session's pages into the backup.
        QTemporaryDir dir;
        QTemporaryDir scratch;
        const QString source = scratch.filePath(QStringLiteral("source.mdb"));
        TempBank::writeBank(source, TempBank::Content::Fixture);
        const QString backup = scratch.filePath(QStringLiteral("backup.mdb"));
        {
            TDM1 dm;
            QVERIFY(dm.openBank(source));
            workOn(dm, QStringLiteral("2031-01-01"), QStringLiteral("A"));
        }
        QVERIFY(QFile::copy(source, backup));
        const QString path = bankIn(dir);
        {
            TDM1 dm;
            QVERIFY(dm.openBank(source));
            workOn(dm, QStringLiteral("2031-01-02"), QStringLiteral("D"));
            QVERIFY(QFile::copy(walPathOf(source), walPathOf(path)));
            QVERIFY(QFile::copy(shmPathOf(source), shmPathOf(path)));
        }
        QVERIFY(QFile::copy(backup, path));
        const auto before = folderState(dir.path());
        TDM1 dm;
        QVERIFY(!dm.openBank(path));
        QCOMPARE(dm.bankProblem, Problem::ForeignWal);
        QCOMPARE(folderState(dir.path()), before);
    }

    void crashOfTheBanksOwnSessionKeepsItsWork() {
        // The files copied while a session runs are what a crash leaves: the bank and a -wal
        // of its own session, with every committed change in it.
        QTemporaryDir dir;
        QTemporaryDir scratch;
        const QString source = scratch.filePath(QStringLiteral("source.mdb"));
        TempBank::writeBank(source, TempBank::Content::Fixture);
        const QString path = bankIn(dir);
        {
            TDM1 dm;
            QVERIFY(dm.openBank(source));
            workOn(dm, QStringLiteral("2031-01-01"), QStringLiteral("A"));
            // A write outside a transaction still counts only its own rows.
            QCOMPARE(dm.ADOCn1.execute(QStringLiteral("UPDATE tab_answ SET E3=E3+1")), 6);
            dm.ADOCn1.execute(QStringLiteral("CREATE TABLE tab_exam9 (A1 TEXT)"));
            QVERIFY(QFileInfo(walPathOf(source)).size() > 0);
            QVERIFY(QFile::copy(source, path));
            QVERIFY(QFile::copy(walPathOf(source), walPathOf(path)));
            QVERIFY(QFile::copy(shmPathOf(source), shmPathOf(path)));
        }
        TDM1 dm;
        QVERIFY(dm.openBank(path));
        QCOMPARE(answersOf(dm.ADOCn1), QStringLiteral("AAAAAA"));
        QCOMPARE(dm.ADOCn1.scalar(QStringLiteral("SELECT min(E3) FROM tab_answ")).toInt(), 1);
        QCOMPARE(dm.ADOCn1.scalar(QStringLiteral("SELECT count(*) FROM tab_rz")).toInt(), 1);
        QVERIFY(dm.ADOCn1.tableExists(QStringLiteral("tab_exam9")));
        dm.closeConnection();
        QVERIFY(!QFile::exists(walPathOf(path)));
    }

    void everyOpenStartsASessionThatTheFileHolds() {
        // A bank from before sessions reads as id 0; each open writes a new one into the file
        // itself, and a rolled-back transaction leaves the id as it was.
        QTemporaryDir dir;
        const QString path = bankIn(dir);
        TempBank::writeBank(path, TempBank::Content::Fixture);
        qint64 previous = 0;
        for (int start = 0; start < 2; ++start) {
            TDM1 dm;
            QVERIFY(dm.openBank(path));
            const qint64 id = bankSessionId(dm.ADOCn1);
            QVERIFY(id != 0);
            QVERIFY(id != previous);
            previous = id;
            Database fileAlone;
            fileAlone.openForCheck(path, bankKey(), Database::WalUse::Ignore);
            QCOMPARE(bankSessionId(fileAlone), id);
            {
                Transaction tx(dm.ADOCn1);
                dm.ADOCn1.execute(QStringLiteral("UPDATE tab_answ SET E2='X'"));
            }
            QCOMPARE(bankSessionId(dm.ADOCn1), id);
            QCOMPARE(answersOf(dm.ADOCn1), QString());
        }
    }

    void leftoversBesideAGoodBankAreHarmless_data() {
        QTest::addColumn<QByteArray>("wal");
        QTest::addColumn<QByteArray>("shm");
        QTest::newRow("garbage -wal") << QByteArray(5000, 'w') << QByteArray();
        QTest::newRow("garbage -shm") << QByteArray() << QByteArray(32768, 's');
        QTest::newRow("empty -wal, garbage -shm") << QByteArray("") << QByteArray(100, 's');
    }

    void leftoversBesideAGoodBankAreHarmless() {
        QFETCH(QByteArray, wal);
        QFETCH(QByteArray, shm);
        QTemporaryDir dir;
        const QString path = bankIn(dir);
        TempBank::writeBank(path, TempBank::Content::Fixture);
        const QString content = bankContent(path);
        if (!wal.isNull())
            writeFile(walPathOf(path), wal);
        if (!shm.isNull())
            writeFile(shmPathOf(path), shm);
        {
            TDM1 dm;
            QVERIFY(dm.openBank(path));
            QVERIFY(BankCheck::bankIsSound(path, bankKey()));
            QCOMPARE(dm.ADOCn1.scalar(QStringLiteral("SELECT count(*) FROM tab_answ")).toInt(), 6);
        }
        QVERIFY(!QFile::exists(walPathOf(path)));
        QCOMPARE(bankContent(path), content);
    }

    void pageCheckRunsBesideTheOpenBank() {
        QTemporaryDir dir;
        const QString path = bankIn(dir);
        writeBankWithContent(path);
        flipBytes(path, QFileInfo(path).size() - 3 * 1024 + 300, 64);
        TDM1 dm;
        QVERIFY(dm.openBank(path));
        BankCheck check;
        QSignalSpy verdict(&check, &BankCheck::finished);
        check.start(path, bankKey());
        QVERIFY(verdict.wait(60000));
        QCOMPARE(verdict.count(), 1);
        QCOMPARE(verdict.at(0).at(0).toBool(), false);

        // A sound bank, and a check abandoned half-way by its owner.
        TempBank sound;
        BankCheck good;
        QSignalSpy ok(&good, &BankCheck::finished);
        good.start(sound.bankPath(), bankKey());
        QVERIFY(ok.wait(60000));
        QCOMPARE(ok.at(0).at(0).toBool(), true);
        auto abandoned = std::make_unique<BankCheck>();
        abandoned->start(path, bankKey());
        abandoned.reset();
    }

#ifdef Q_OS_UNIX
    void readOnlyBankIsRefusedAndLeavesNothing_data() {
        QTest::addColumn<bool>("folderReadOnly");
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }

    void readOnlyBankIsRefusedAndLeavesNothing() {
        QFETCH(bool, folderReadOnly);
        QTemporaryDir dir;
        openToEveryone(dir.path());
        const QString folder = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/bank.mdb");
        TempBank::writeBank(path, TempBank::Content::Fixture);
        QFile::setPermissions(path, folderReadOnly ? kReadWrite : kReadOnly);
        if (folderReadOnly) {
            QFile::setPermissions(folder, kReadOnly | QFileDevice::ExeOwner |
                                              QFileDevice::ExeGroup | QFileDevice::ExeOther);
        } else {
            openToEveryone(folder);
        }
        const auto before = folderState(folder);

        const ChildOpen first = openBankInChild(path);
        if (!first.ran)
            QSKIP("cannot run the test program as an unprivileged user");
        QVERIFY(!first.opened);
        QCOMPARE(first.problem, static_cast<int>(Problem::ReadOnly));
        QCOMPARE(first.where, folderReadOnly ? folder : path);
        QCOMPARE(folderState(folder), before);

        // Made writable again, the next start opens it.
        QFile::setPermissions(path, kReadWrite);
        openToEveryone(folder);
        const ChildOpen next = openBankInChild(path);
        QVERIFY(next.opened);
        QCOMPARE(next.problem, static_cast<int>(Problem::None));
    }

    void jetBankInAReadOnlyFolderIsNamed() {
        // The conversion needs the folder: a read-only one is the read-only notice, not the
        // failed connection, and the Jet file stays as it was.
        const QString fixture = jetFixture();
        if (!QFile::exists(fixture))
            QSKIP("the Jet fixtures are not in this checkout");
        QTemporaryDir dir;
        openToEveryone(dir.path());
        const QString folder = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/bank.mdb");
        QVERIFY(QFile::copy(fixture, path));
        QFile::setPermissions(path, kReadWrite);
        QFile::setPermissions(folder, kReadOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                          QFileDevice::ExeOther);
        const auto before = folderState(folder);
        const ChildOpen child = openBankInChild(path);
        if (!child.ran)
            QSKIP("cannot run the test program as an unprivileged user");
        openToEveryone(folder);
        QVERIFY(!child.opened);
        QCOMPARE(child.problem, static_cast<int>(Problem::ReadOnly));
        QCOMPARE(child.where, folder);
        QCOMPARE(folderState(folder), before);
    }

    void unusableLeftoversDoNotLockTheBankOut() {
        // An earlier start on a read-only bank left a read-only -shm and an empty read-only
        // -wal behind, which the user cannot write. They hold nothing: the bank opens.
        QTemporaryDir dir;
        openToEveryone(dir.path());
        const QString path = bankIn(dir);
        TempBank::writeBank(path, TempBank::Content::Fixture);
        QFile::setPermissions(path, kReadWrite);
        writeFile(walPathOf(path), QByteArray(""));
        writeFile(shmPathOf(path), QByteArray(32768, '\0'));
        QFile::setPermissions(walPathOf(path), kReadOnly);
        QFile::setPermissions(shmPathOf(path), kReadOnly);
        const ChildOpen child = openBankInChild(path);
        if (!child.ran)
            QSKIP("cannot run the test program as an unprivileged user");
        QVERIFY(child.opened);
        QVERIFY(!QFile::exists(walPathOf(path)));

        // A -wal with committed changes that the user can neither write nor make writable
        // is named, never removed.
        QTemporaryDir scratch;
        const QString source = scratch.filePath(QStringLiteral("source.mdb"));
        TempBank::writeBank(source, TempBank::Content::Fixture);
        QFile::remove(path);
        QFile::remove(shmPathOf(path));
        copyWhileOpen(source, walPathOf(path), shmPathOf(path), path);
        QFile::setPermissions(path, kReadWrite);
        QFile::setPermissions(walPathOf(path), kReadOnly);
        const QByteArray wal = readFile(walPathOf(path));
        const ChildOpen held = openBankInChild(path);
        QVERIFY(!held.opened);
        QCOMPARE(held.problem, static_cast<int>(Problem::ReadOnly));
        QCOMPARE(held.where, walPathOf(path));
        QCOMPARE(readFile(walPathOf(path)), wal);
    }
#endif

    void interruptedJetConversionIsFinishedOrUndone() {
        // A crash between the conversion's two renames leaves no bank at its path.
        const QString fixture = jetFixture();
        if (!QFile::exists(fixture))
            QSKIP("the Jet fixtures are not in this checkout");
        QTemporaryDir dir;
        const QString path = bankIn(dir);
        const QString converted = path + QStringLiteral(".new");
        const QString kept = dir.filePath(QStringLiteral("bank.jet.mdb"));
        QVERIFY(QFile::copy(fixture, kept));
        TempBank::writeBank(converted, TempBank::Content::Fixture);
        {
            // After the first rename: the converted bank is put in place, the original kept.
            TDM1 dm;
            QVERIFY(dm.startOnBank(path));
            QCOMPARE(dm.ADOCn1.scalar(QStringLiteral("SELECT count(*) FROM tab_answ")).toInt(), 6);
        }
        QVERIFY(!QFile::exists(converted));
        QCOMPARE(readFile(kept), readFile(fixture));

        // Only originals left: the newest goes back and is converted again (this one is no
        // question bank, so that fails and leaves it in the bank's place).
        QVERIFY(QFile::remove(path));
        const QString second = dir.filePath(QStringLiteral("bank.jet.2.mdb"));
        QVERIFY(QFile::copy(fixture, second));
        TDM1 dm;
        QVERIFY(!dm.startOnBank(path));
        QCOMPARE(dm.bankProblem, Problem::Unreadable);
        QCOMPARE(readFile(path), readFile(fixture));
        QVERIFY(!QFile::exists(second));
        QVERIFY(QFile::exists(kept));
        QVERIFY(!QFile::exists(converted));
    }

    void timeTextOverflowFails() {
        // Hours that fit in 64 bits but whose seconds do not, and sums past the limit.
        for (const char* text : {"9999999999999999:00:00", "2562047788015215:59:59",
                                 "99999999999999999999:00:00", "0:9999999999999999999:00"})
            QVERIFY_THROWS_EXCEPTION(DbError, TimeTextToSeconds(QString::fromLatin1(text)));
        QCOMPARE(TimeTextToSeconds(QStringLiteral("2562047788015215:00:00")),
                 qint64(2562047788015215) * 3600);
    }

    void filterNestingIsBounded() {
        const auto lookup = [](const QString& name) {
            return name.compare(QLatin1String("A13"), Qt::CaseInsensitive) == 0 ? 0 : -1;
        };
        const FilterExpr::Row row{QVariant(61)};
        const auto nested = [](int depth, const QString& open) {
            return open.repeated(depth) + QStringLiteral("A13=61") +
                   QStringLiteral(")").repeated(open.contains('(') ? depth : 0);
        };
        QVERIFY(FilterExpr::compile(nested(64, QStringLiteral("(")), lookup)->matches(row));
        QVERIFY(FilterExpr::compile(nested(64, QStringLiteral("not ")), lookup)->matches(row));
        for (const QString& open :
             {QStringLiteral("("), QStringLiteral("not "), QStringLiteral("not (")}) {
            QVERIFY_THROWS_EXCEPTION(DbError, FilterExpr::compile(nested(65, open), lookup));
            QVERIFY_THROWS_EXCEPTION(DbError, FilterExpr::compile(nested(5000, open), lookup));
        }
        // A long list of terms is no nesting: it compiles, matches and is freed.
        QStringList terms;
        for (int i = 0; i < 100000; ++i)
            terms << QStringLiteral("A13=%1").arg(i + 100);
        const auto many = FilterExpr::compile(terms.join(QStringLiteral(" or ")), lookup);
        QVERIFY(!many->matches(row));
        terms << QStringLiteral("A13=61");
        QVERIFY(FilterExpr::compile(terms.join(QStringLiteral(" or ")), lookup)->matches(row));
        QVERIFY(!FilterExpr::compile(terms.join(QStringLiteral(" and ")), lookup)->matches(row));
    }
};

int runBankOpenTests(int argc, char** argv) {
    BankOpenTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bank_open.moc"
