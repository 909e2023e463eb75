#include "bank_upgrade.h"
#include "data_module.h"
#include "database.h"
#include "db_error.h"
#include "jet_conversion.h"
#include "jet_file.h"
#include "schema.h"
#include "statement.h"
#include "table_rows.h"
#include "temp_bank.h"
#include "upgrade_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Every table of the bank with a digest of its rows: what a refused upgrade leaves alone.
QMap<QString, QByteArray> bankState(Database& db) {
    QMap<QString, QByteArray> state;
    for (const QString& table : db.userTables()) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        Statement st(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i)
                hash.addData(st.column(i).toString().toUtf8() + '|');
        }
        state.insert(table, hash.result().toHex());
    }
    return state;
}

bool upgradeAttached(Database& db) {
    Statement list(db, QStringLiteral("PRAGMA database_list"));
    while (list.step()) {
        if (list.column(1).toString() == QLatin1String("lv_upgrade"))
            return true;
    }
    return false;
}

QStringList column(Database& db, const QString& sql) {
    QStringList values;
    Statement st(db, sql);
    while (st.step())
        values << st.column(0).toString();
    return values;
}

QString jetFixture(const QString& name) {
    return qEnvironmentVariable("LORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/jet/") +
           name;
}

QByteArray digestOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
               : QByteArray();
}

}  // namespace

Q_DECLARE_METATYPE(UpgradeResult)

// The question-bank upgrade from SQLite and Jet files, the Jet reader on real Jet files, and
// the conversion of an earlier version's bank.
class UpgradeTest : public QObject {
    Q_OBJECT

  private slots:
    void upgradeAppendsEverythingOnce() {
        TempBank bank;
        Database& db = bank.db();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("upgrade.mdb"));
        writeUpgradeFile(file);
        bank.dm().Cn1Table_kmmc.open();

        QCOMPARE(UpgradeFromFile(bank.dm(), file), UpgradeResult::Done);
        QVERIFY(!upgradeAttached(db));
        // Windows read the new rows: every dataset was closed.
        QVERIFY(!bank.dm().Cn1Table_kmmc.isOpen());
        // Rows in key order, whatever the file's order; the file's marks recorded.
        QCOMPARE(column(db, "SELECT C1 FROM tab_kmmc WHERE C1 LIKE '03%' ORDER BY rowid"),
                 QStringList({"03", "0301", "030101"}));
        QCOMPARE(column(db, "SELECT sjbs||'/'||cpbs FROM tab_sj ORDER BY rowid"),
                 QStringList({"BASE/LORVANE", "UPG-2027-01/lorvane"}));
        QCOMPARE(column(db, "SELECT A1 FROM tab_answ WHERE A10='030101' ORDER BY rowid"),
                 QStringList({"0301010001", "0301010002"}));
        QCOMPARE(column(db, "SELECT ftid FROM tab_rule WHERE id='030001'"),
                 QStringList{"030001000001"});
        QCOMPARE(column(db, "SELECT id FROM tab_fgmc WHERE id LIKE '03%' ORDER BY rowid"),
                 QStringList({"03", "030001"}));
        // NULL counters arrive as 0, and columns the file lacks take the bank's defaults.
        QCOMPARE(column(db, "SELECT C3||C4||D1||D2 FROM tab_kmmc WHERE C1='03'"),
                 QStringList{"0000"});
        QCOMPARE(column(db,
                        "SELECT E3||','||E4||','||ecount||','||ifnull(E2,'null') FROM "
                        "tab_answ WHERE A1='0301010001'"),
                 QStringList{"0,0,0,null"});
        QCOMPARE(column(db, "SELECT q||q1||q2||q4 FROM tab_rule WHERE ftid='030001000001'"),
                 QStringList{"0000"});
        // A 100 KB rich text arrives whole, byte for byte.
        QCOMPARE(db.scalar(QStringLiteral("SELECT A15 FROM tab_exer WHERE A1='0301010001'"))
                     .toByteArray(),
                 kUpgradeRtf);

        // The same file again is refused and changes nothing.
        const auto after = bankState(db);
        QCOMPARE(UpgradeFromFile(bank.dm(), file), UpgradeResult::AlreadyApplied);
        QCOMPARE(bankState(db), after);
        QVERIFY(!upgradeAttached(db));
    }

    void refusedUpgradesChangeNothing_data() {
        QTest::addColumn<UpgradeTwist>("twist");
        QTest::addColumn<UpgradeResult>("result");
        QTest::newRow("unknown product")
            << UpgradeTwist::ForeignProduct << UpgradeResult::ForeignProduct;
        QTest::newRow("empty tab_sj") << UpgradeTwist::EmptyMarks << UpgradeResult::ForeignProduct;
        QTest::newRow("no tab_sj") << UpgradeTwist::NoMarksTable << UpgradeResult::ForeignProduct;
        // The chapters went in before the questions: they are rolled back as well.
        QTest::newRow("a question the bank has")
            << UpgradeTwist::ExistingKey << UpgradeResult::Failed;
        QTest::newRow("a column the bank lacks")
            << UpgradeTwist::ExtraColumn << UpgradeResult::Failed;
        QTest::newRow("a table missing") << UpgradeTwist::MissingTable << UpgradeResult::Failed;
    }

    void refusedUpgradesChangeNothing() {
        QFETCH(UpgradeTwist, twist);
        QFETCH(UpgradeResult, result);
        TempBank bank;
        Database& db = bank.db();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("upgrade.mdb"));
        writeUpgradeFile(file, twist);
        const auto before = bankState(db);
        QCOMPARE(UpgradeFromFile(bank.dm(), file), result);
        QCOMPARE(bankState(db), before);
        QVERIFY(!upgradeAttached(db));
        QCOMPARE(db.transactionDepth(), 0);
        // The file was released: it can go at once, and the next attempt starts afresh.
        QVERIFY(QFile::remove(file));
        writeUpgradeFile(file, UpgradeTwist::None, QStringLiteral("UPG-2027-02"));
        QCOMPARE(UpgradeFromFile(bank.dm(), file), UpgradeResult::Done);
    }

    void filesThatCannotBeOpened_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("no such file") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("text") << QByteArray("sjbs,cpbs\nUPG,LORVANE\n") << true;
        QTest::newRow("broken SQLite") << QByteArray("SQLite format 3\0garbage", 23) << true;
        QTest::newRow("broken Jet") << QByteArray("\x00\x01\x00\x00Standard Jet DB\0", 20) << true;
    }

    void filesThatCannotBeOpened() {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        TempBank bank;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("upgrade.mdb"));
        if (exists) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const auto before = bankState(bank.db());
        QCOMPARE(UpgradeFromFile(bank.dm(), file), UpgradeResult::CannotOpen);
        QCOMPARE(bankState(bank.db()), before);
        QVERIFY(!upgradeAttached(bank.db()));
        // Nothing was created where the path pointed.
        QCOMPARE(QFileInfo::exists(file), exists);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), exists ? 1 : 0);
    }

    void anotherBankIsNoUpgradeFile() {
        // An encrypted bank reads as noise without its key.
        TempBank bank;
        TempBank other;
        QCOMPARE(UpgradeFromFile(bank.dm(), other.bankPath()), UpgradeResult::CannotOpen);
    }

    void pathsWithCharactersThatMeanSomething() {
        // Quotes, and the characters a URI reads as query and fragment.
        for (const QString& name :
             {QStringLiteral("it's 升级/o'upgrade.mdb"), QStringLiteral("a?b#c/up?grade#1.mdb"),
              QStringLiteral("100%25 x/%3Fupgrade.mdb")}) {
            TempBank bank;
            QTemporaryDir dir;
            const QString file = dir.filePath(name);
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            writeUpgradeFile(file);
            QCOMPARE(UpgradeFromFile(bank.dm(), file), UpgradeResult::Done);
            QCOMPARE(bank.db().scalar(QStringLiteral("SELECT count(*) FROM tab_answ")).toInt(), 8);
            QCOMPARE(QDir(dir.path())
                         .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)
                         .size(),
                     1);
        }
    }

    void upgradeFileWithAWalIsOnlyRead() {
        // An upgrade file copied while a program had it open: its last rows are in the -wal.
        // They are read, and neither the file nor its -wal is written.
        TempBank bank;
        QTemporaryDir dir;
        QTemporaryDir scratch;
        const QString source = scratch.filePath(QStringLiteral("source.mdb"));
        writeUpgradeFile(source);
        const QString file = dir.filePath(QStringLiteral("upgrade.mdb"));
        {
            Database open;
            open.open(source, {}, Database::OpenMode::ExistingOnly);
            open.execute(
                QStringLiteral("INSERT INTO tab_answ (A1, A2, A10, A13) VALUES "
                               "('0301010009', 'D', '030101', 61)"));
            QVERIFY(QFile::copy(source, file));
            QVERIFY(QFile::copy(source + QStringLiteral("-wal"), file + QStringLiteral("-wal")));
        }
        const QByteArray fileBefore = digestOf(file);
        const QByteArray walBefore = digestOf(file + QStringLiteral("-wal"));
        QCOMPARE(UpgradeFromFile(bank.dm(), file), UpgradeResult::Done);
        QCOMPARE(bank.db().scalar(QStringLiteral("SELECT count(*) FROM tab_answ")).toInt(), 9);
        QCOMPARE(digestOf(file), fileBefore);
        QCOMPARE(digestOf(file + QStringLiteral("-wal")), walBefore);
    }

    void jetDays_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("day");
        QTest::newRow("day zero") << 0.0 << "1899-12-30";
        QTest::newRow("noon the next day") << 1.5 << "1899-12-31";
        // Before day zero the time still counts forwards: the day is the whole part.
        QTest::newRow("before day zero, with a time") << -1.25 << "1899-12-29";
        QTest::newRow("1898") << -728.0 << "1898-01-01";
        QTest::newRow("last day") << 2958465.99 << "9999-12-31";
        QTest::newRow("beyond any calendar") << 1e300 << "";
    }

    void jetDays() {
        QFETCH(double, value);
        QFETCH(QString, day);
        QCOMPARE(jetDayText(value), day);
    }

    void jet4File() {
        const QString path = jetFixture(QStringLiteral("DateTestDatabase.mdb"));
        if (!QFile::exists(path))
            QSKIP("the Jet fixtures are not in this checkout");
        const JetFile jet(path);
        QVERIFY(!jet.isJet3());
        QCOMPARE(jet.tableNames(), QStringList{"DateTest"});
        const TableRows t = jet.readTable(QStringLiteral("DateTest"));
        QCOMPARE(t.columns, QStringList({"IDCol", "DateTimeCol", "DateCol", "TimeCol",
                                         "LongTextCol", "ShortTextCol"}));
        QCOMPARE(t.rows.size(), size_t(6));
        const auto row = [&t](int i) {
            QStringList values;
            for (const QVariant& v : t.rows.at(i))
                values << v.toString();
            return values.join(QLatin1Char('|'));
        };
        QCOMPARE(t.rows.at(0).at(0).typeId(), QMetaType::LongLong);
        QCOMPARE(row(0), QStringLiteral("1|2021-12-02|2021-12-02|2021-12-02|Hello|Hello"));
        QCOMPARE(row(1), QStringLiteral("2|9999-01-01|9999-01-01|9999-01-01|Year 9999|Year 1999"));
        // Dates before 1900 and before 1000, which libmdb's own text cannot give.
        QCOMPARE(row(2), QStringLiteral("3|1898-01-01|1899-01-01|1900-01-01|Pre-1900 years|"
                                        "Pre-1900 years"));
        QCOMPARE(row(3), QStringLiteral("4|0632-01-01|0633-01-01|0634-01-01|Pre-1000 years|"
                                        "Pre-1000 years"));
        QVERIFY(t.rows.at(5).at(4).toString().contains(QLatin1Char('\n')));
    }

    void jet3FileTextAndPictures() {
        const QString path = jetFixture(QStringLiteral("nwind.mdb"));
        if (!QFile::exists(path))
            QSKIP("the Jet fixtures are not in this checkout");
        {
            // The program's Jet 3 files are Chinese: their bytes are read as GBK.
            const JetFile gbk(path);
            QVERIFY(gbk.isJet3());
            QVERIFY(gbk.tableNames().contains(QStringLiteral("Ums\u92deze")));
        }
        // This one was written in Western Europe: read with its own code page.
        const JetFile jet(path, "CP1252");
        QCOMPARE(jet.tableNames().size(), 9);
        QVERIFY(jet.tableNames().contains(QStringLiteral("Umsätze")));
        const TableRows customers = jet.readTable(QStringLiteral("Customers"));
        QCOMPARE(customers.rows.size(), size_t(91));
        QStringList names;
        for (const auto& r : customers.rows)
            names << r.at(1).toString();
        QVERIFY(names.contains(QStringLiteral("Antonio Moreno Taquería")));
        QVERIFY(names.contains(QStringLiteral("Königlich Essen")));
        // Empty fields are NULL; money is a number.
        const TableRows products = jet.readTable(QStringLiteral("Products"));
        QCOMPARE(products.rows.at(0).at(5).toDouble(), 18.0);

        // OLE pictures arrive whole: the bitmap inside is complete, and a photo larger than
        // libmdb's 16 KB default buffer is not cut there.
        const TableRows categories = jet.readTable(QStringLiteral("Categories"));
        for (const auto& r : categories.rows) {
            const QByteArray picture = r.at(3).toByteArray();
            QCOMPARE(picture.size(), 10746);
            const int bitmap = picture.indexOf("BM");
            QVERIFY(bitmap > 0);
            const quint32 declared = qFromLittleEndian<quint32>(picture.constData() + bitmap + 2);
            QVERIFY(declared <= quint32(picture.size() - bitmap));
            QVERIFY(declared > quint32(picture.size() - bitmap - 64));
        }
        const TableRows employees = jet.readTable(QStringLiteral("Employees"));
        const int photo = employees.columns.indexOf(QStringLiteral("Photo"));
        QVERIFY(employees.rows.at(0).at(photo).toByteArray().size() > 16384);
        QVERIFY(employees.rows.at(0)
                    .at(employees.columns.indexOf(QStringLiteral("Notes")))
                    .toString()
                    .startsWith(QStringLiteral("Education includes a BA in psychology")));
        QVERIFY(employees.rows.at(1)
                    .at(employees.columns.indexOf(QStringLiteral("ReportsTo")))
                    .isNull());
    }

    void jetFileThatIsNoUpgrade() {
        // A Jet file without the upgrade's tables: empty marks, and with a bank that knows
        // the empty product mark, a failure that changes nothing.
        const QString path = jetFixture(QStringLiteral("nwind.mdb"));
        if (!QFile::exists(path))
            QSKIP("the Jet fixtures are not in this checkout");
        TempBank bank;
        QCOMPARE(UpgradeFromFile(bank.dm(), path), UpgradeResult::ForeignProduct);
        bank.db().execute(QStringLiteral("INSERT INTO tab_sj (sjbs, cpbs) VALUES ('OLD', '')"));
        const auto before = bankState(bank.db());
        QCOMPARE(UpgradeFromFile(bank.dm(), path), UpgradeResult::Failed);
        QCOMPARE(bankState(bank.db()), before);
    }

    void earlierBankIsConverted() {
        // An earlier bank's tables, as a Jet bank holds them: an extra column, NULL counters,
        // a paper table, a table of its own, rows out of key order.
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("old.db"));
        TempBank::writeBank(old, TempBank::Content::Fixture);
        {
            Database plain;
            plain.open(dir.filePath(QStringLiteral("plain.db")), {},
                       Database::OpenMode::CreateIfMissing);
            plain.execute(QStringLiteral("ATTACH DATABASE ? AS old KEY ?"),
                          {old, QString::fromLatin1(bankKey())});
            for (const QString& table : fixedTableNames()) {
                if (table == QLatin1String("tab_answ"))
                    continue;
                plain.execute(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM old.%1").arg(table));
            }
            plain.executeScript(QStringLiteral(
                "CREATE TABLE tab_answ AS SELECT *, 'x' AS Z9 FROM old.tab_answ ORDER BY A1 DESC;"
                "UPDATE tab_answ SET E3 = NULL, E4 = NULL, ecount = NULL;"
                "UPDATE tab_kmmc SET C4 = NULL;"
                "CREATE TABLE tab_exam3 (A1 TEXT, A2 TEXT, A13 INTEGER, E1 TEXT, jx BLOB);"
                "INSERT INTO tab_exam3 VALUES ('0101010002', 'AC', 65, '2026-11-30', x'7b5c7274');"
                "CREATE TABLE MSysNotes (a TEXT);"));
        }
        Database source;
        source.openForCheck(dir.filePath(QStringLiteral("plain.db")), {});
        const QString target = dir.filePath(QStringLiteral("new.mdb"));
        writeConvertedBank(SqliteTables(source, QStringLiteral("main")), target);

        TDM1 dm;
        QVERIFY(dm.openBank(target));
        Database& db = dm.ADOCn1;
        QVERIFY(!db.tableExists(QStringLiteral("MSysNotes")));
        QCOMPARE(column(db, "SELECT A1 FROM tab_answ ORDER BY rowid").first(),
                 QStringLiteral("0101010001"));
        QCOMPARE(column(db, "SELECT count(*) FROM tab_answ WHERE E3=0 AND E4=0 AND ecount=0"),
                 QStringList{"6"});
        QCOMPARE(column(db, "SELECT count(*) FROM tab_kmmc WHERE C4=0"), QStringList{"9"});
        QCOMPARE(column(db, "SELECT A1||A2||A13||E1||hex(jx) FROM tab_exam3"),
                 QStringList{"0101010002AC652026-11-307B5C7274"});
        // The paper table has the paper's own layout, not the old one.
        QVERIFY(
            db.scalar(QStringLiteral("SELECT count(*) FROM tab_exam3 WHERE K3 IS NULL")).toInt() ==
            1);
        QCOMPARE(column(db, "SELECT sjbs FROM tab_sj"), QStringList{"BASE"});
    }

    void failedConversionLeavesTheOriginal() {
        // A Jet file that is no bank: refused, the original where it was, nothing beside it.
        const QString fixture = jetFixture(QStringLiteral("nwind.mdb"));
        if (!QFile::exists(fixture))
            QSKIP("the Jet fixtures are not in this checkout");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("WUPTAVNOR88417.mdb"));
        QVERIFY(QFile::copy(fixture, path));
        const QByteArray digest = digestOf(path);
        QVERIFY_THROWS_EXCEPTION(DbError, convertJetBank(path));
        QCOMPARE(digestOf(path), digest);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("WUPTAVNOR88417.mdb")});

        // The original keeps its name; a second original never replaces the first.
        QCOMPARE(keptJetBankPath(path), dir.filePath(QStringLiteral("WUPTAVNOR88417.jet.mdb")));
        QVERIFY(QFile::copy(fixture, dir.filePath(QStringLiteral("WUPTAVNOR88417.jet.mdb"))));
        QCOMPARE(keptJetBankPath(path), dir.filePath(QStringLiteral("WUPTAVNOR88417.jet.2.mdb")));
    }
};

int runUpgradeTests(int argc, char** argv) {
    UpgradeTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_upgrade.moc"
