#include "bank_upgrade.h"

#include "data_module.h"
#include "database.h"
#include "db_error.h"
#include "field.h"
#include "jet_file.h"
#include "sql_text.h"
#include "statement.h"
#include "table_rows.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <memory>

namespace {

// A plain SQLite file attached to the bank's connection for the life of the object, under
// the schema name lv_upgrade. Attaching and detaching happen outside any transaction,
// before and after the import.
class Attachment {
  public:
    Attachment(Database& bank, const QString& path) : bank_(bank) {
        // A schema of that name left by an earlier failure would refuse the attachment.
        detach();
        // Read only: a -wal or a journal beside the user's file is read, never moved into it.
        bank_.execute(QStringLiteral("ATTACH DATABASE ? AS lv_upgrade KEY ''"),
                      {QString::fromLatin1(sqliteFileUri(path, "mode=ro"))});
        try {
            bank_.scalar(QStringLiteral("SELECT count(*) FROM lv_upgrade.sqlite_master"));
        } catch (...) {
            detach();
            throw;
        }
    }
    ~Attachment() { detach(); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

  private:
    void detach() noexcept {
        try {
            bool present = false;
            {
                Statement list(bank_, QStringLiteral("PRAGMA database_list"));
                while (list.step())
                    present = present || list.column(1).toString() == QLatin1String("lv_upgrade");
            }
            if (present)
                bank_.executeScript(QStringLiteral("DETACH DATABASE lv_upgrade"));
        } catch (const DbError& e) {
            qWarning("upgrade file not detached: %s", e.what());
        }
    }

    Database& bank_;
};

class SqliteUpgrade final : public TableSource {
  public:
    SqliteUpgrade(Database& bank, const QString& path)
        : attachment_(bank, path), tables_(bank, QStringLiteral("lv_upgrade")) {}
    QStringList tableNames() const override { return tables_.tableNames(); }
    TableRows readTable(const QString& name) const override { return tables_.readTable(name); }

  private:
    Attachment attachment_;
    SqliteTables tables_;
};

enum class FileKind { Other, Jet, Sqlite };

FileKind kindOf(const QString& path) {
    if (JetFile::looksLikeJet(path))
        return FileKind::Jet;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16))
        return FileKind::Sqlite;
    return FileKind::Other;
}

// The source of the file at `path`, or none when it cannot be read. A missing path gives
// none as well: attaching it would create an empty file there.
std::unique_ptr<TableSource> openSource(Database& bank, const QString& path) {
    if (!QFileInfo(path).isFile())
        return nullptr;
    try {
        switch (kindOf(path)) {
            case FileKind::Jet:
                return std::make_unique<JetFile>(path);
            case FileKind::Sqlite:
                return std::make_unique<SqliteUpgrade>(bank, path);
            case FileKind::Other:
                break;
        }
    } catch (const DbError& e) {
        qWarning("cannot open the upgrade file %s: %s", qUtf8Printable(path), e.what());
    }
    return nullptr;
}

struct UpgradeMarks {
    QString sjbs;  // the upgrade
    QString cpbs;  // the product
};

// The first row of the file's tab_sj; empty marks without the table or a row.
UpgradeMarks marksOf(const TableSource& source) {
    UpgradeMarks marks;
    const QString table = findTable(source, QStringLiteral("tab_sj"));
    if (table.isEmpty())
        return marks;
    const TableRows rows = source.readTable(table);
    if (rows.rows.empty())
        return marks;
    const auto value = [&](const char* column) {
        for (int i = 0; i < rows.columns.size(); ++i) {
            if (rows.columns.at(i).compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return Field(rows.rows.front().value(i)).asString();
        }
        return QString();
    };
    marks.sjbs = value("sjbs");
    marks.cpbs = value("cpbs");
    return marks;
}

bool bankHasMark(Database& db, const char* column, const QString& mark) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM tab_sj WHERE %1=?")
                         .arg(QLatin1String(column)),
                     {mark})
               .toLongLong() > 0;
}

}  // namespace

QStringList upgradeTableNames() {
    return {QStringLiteral("tab_kmmc"), QStringLiteral("tab_exer"), QStringLiteral("tab_answ"),
            QStringLiteral("tab_rule"), QStringLiteral("tab_fgmc")};
}

UpgradeResult UpgradeFromFile(TDM1& dm, const QString& Path) {
    Database& db = dm.ADOCn1;
    const std::unique_ptr<TableSource> source = openSource(db, Path);
    if (source == nullptr)
        return UpgradeResult::CannotOpen;
    try {
        const UpgradeMarks marks = marksOf(*source);
        if (!bankHasMark(db, "cpbs", marks.cpbs))
            return UpgradeResult::ForeignProduct;
        if (bankHasMark(db, "sjbs", marks.sjbs))
            return UpgradeResult::AlreadyApplied;

        Transaction tx(db);
        for (const QString& table : upgradeTableNames()) {
            const QString found = findTable(*source, table);
            if (found.isEmpty())
                throw DbError(QStringLiteral("the upgrade file has no table %1").arg(table));
            appendRows(db, table, source->readTable(found), ExtraColumns::Refuse);
        }
        db.execute(QStringLiteral("insert into tab_sj(sjbs,cpbs) values(?,?)"),
                   {marks.sjbs, marks.cpbs});
        tx.commit();
    } catch (const DbError& e) {
        qWarning("upgrade from %s failed: %s", qUtf8Printable(Path), e.what());
        return UpgradeResult::Failed;
    }
    dm.closeAllDatasets();
    return UpgradeResult::Done;
}
