#include "database.h"

#include "db_error.h"
#include "jet_functions.h"
#include "sqlite_api.h"
#include "statement.h"

#include <QFileInfo>
#include <QUrl>

Database::~Database() {
    close();
}

namespace {

// SQLite would take a missing or empty file for a new database and write to it.
void requireExistingFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        throw DbError(QStringLiteral("database file not found: %1").arg(path));
    if (info.size() == 0)
        throw DbError(QStringLiteral("file is not a database: %1").arg(path));
}

}  // namespace

QByteArray sqliteFileUri(const QString& path, const char* query) {
    QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    if (query != nullptr && *query != '\0') {
        uri += '?';
        uri += query;
    }
    return uri;
}

void Database::openHandle(const QString& name, int flags, const char* vfs, const QString& path) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(name.toUtf8().constData(), &handle, flags, vfs);
    db_ = handle;
    path_ = path;
    check(rc, QStringLiteral("open"));
    sqlite3_extended_result_codes(db_, 1);
}

void Database::applyKey(const QByteArray& key) {
    if (key.isEmpty())
        return;
    check(sqlite3_key(db_, key.constData(), key.size()), QStringLiteral("key"));
    // The cipher settings are pinned so that files written by assetgen, by older and by
    // newer SQLCipher builds all open alike. SQLCipher 4 (on SQLite 3.26 and later) needs
    // its compatibility switch before anything else.
    if (sqlite3_libversion_number() >= 3026000)
        run(QStringLiteral("PRAGMA cipher_compatibility = 3;"));
    run(QStringLiteral("PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 64000;"));
}

void Database::open(const QString& path, const QByteArray& key, OpenMode mode) {
    close();
    if (mode != OpenMode::CreateIfMissing)
        requireExistingFile(path);
    int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode == OpenMode::CreateIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    // As a URI, so that files attached later may be given as URIs too (read only).
    flags |= SQLITE_OPEN_URI;
    try {
        openHandle(QString::fromLatin1(sqliteFileUri(path, nullptr)), flags, nullptr, path);
        sqlite3_busy_timeout(db_, 5000);
        applyKey(key);
        // Reading the schema is the first access: a wrong key or a file that is not a
        // database fails here.
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (mode != OpenMode::ReadOnly) {
            scalar(QStringLiteral("PRAGMA journal_mode = WAL"));
            run(QStringLiteral("PRAGMA synchronous = FULL;"));
        }
        registerJetFunctions(db_);
    } catch (...) {
        close();
        throw;
    }
}

void Database::openForCheck(const QString& path, const QByteArray& key, WalUse walUse) {
    close();
    requireExistingFile(path);
    // Even a read-only connection of SQLite creates a -wal and a -shm beside a WAL file,
    // rebuilds the -shm and, on closing, may move the -wal into the file. Without a -wal
    // the file alone holds the bank: it is read as an immutable file, with no journal and
    // no locks. With a -wal, the connection takes no locks and keeps the -wal's index in
    // its own memory (exclusive locking mode), so no -shm is touched; its handle on the
    // file is read-only, so nothing can be written back.
    const bool hasWal =
        walUse == WalUse::ReadWithFile && QFileInfo::exists(path + QStringLiteral("-wal"));
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    try {
        if (!hasWal) {
            openHandle(QString::fromLatin1(sqliteFileUri(path, "immutable=1")), flags, nullptr,
                       path);
        } else {
            // Without a lock-free variant (not a Unix build) the default one still keeps
            // the index in memory in exclusive mode.
            const char* vfs = sqlite3_vfs_find("unix-none") != nullptr ? "unix-none" : nullptr;
            openHandle(QString::fromLatin1(sqliteFileUri(path, "mode=ro")), flags, vfs, path);
        }
        applyKey(key);
        if (hasWal)
            run(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE;"));
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        close();
        throw;
    }
}

void Database::close() noexcept {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    rollbackHandlers_.clear();
    stampSql_.clear();
    stampParams_.clear();
    wroteInTransaction_ = false;
}

bool Database::isReadOnly() const {
    return db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1;
}

void Database::check(int rc, const QString& context) const {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        raise(context);
}

void Database::raise(const QString& context) const {
    const QString message = db_ != nullptr ? QString::fromUtf8(sqlite3_errmsg(db_))
                                           : QStringLiteral("database not open");
    throw DbError(context.isEmpty() ? message : message + QStringLiteral(" (") + context + ')');
}

int Database::execute(const QString& sql, const Params& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    return st.execute();
}

void Database::run(const QString& sql) {
    if (db_ == nullptr)
        throw DbError(QStringLiteral("database not open"));
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString message = err != nullptr ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        throw DbError(message);
    }
}

void Database::executeScript(const QString& sql) {
    // Statement by statement, so that each one that writes carries the write stamp.
    const QByteArray text = sql.toUtf8();
    const char* rest = text.constData();
    const char* const end = rest + text.size();
    while (rest < end) {
        const char* tail = nullptr;
        Statement st(*this, rest, static_cast<int>(end - rest), &tail);
        rest = tail;
        if (st.isEmpty())
            break;
        st.execute();
    }
}

QVariant Database::scalar(const QString& sql, const Params& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    if (!st.step())
        return {};
    return st.column(0);
}

bool Database::passesQuickCheck() {
    try {
        Statement st(*this, QStringLiteral("PRAGMA quick_check"));
        return st.step() && st.column(0).toString() == QLatin1String("ok") && !st.step();
    } catch (const DbError&) {
        // A page that cannot be decrypted or parsed stops the check itself.
        return false;
    }
}

qint64 Database::lastInsertRowid() const {
    return db_ != nullptr ? sqlite3_last_insert_rowid(db_) : 0;
}

bool Database::tableExists(const QString& name) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                 "name=? COLLATE NOCASE"),
                  {name})
               .toLongLong() > 0;
}

QStringList Database::userTables() {
    QStringList names;
    Statement st(*this, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                       "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    while (st.step())
        names << st.column(0).toString();
    return names;
}

void Database::setWriteStamp(const QString& sql, const Params& params) {
    stampSql_ = sql;
    stampParams_ = params;
}

void Database::runStamp() {
    Statement st(*this, stampSql_);
    st.bindAll(stampParams_);
    st.execute();
}

void Database::beginSavepoint() {
    run(QStringLiteral("SAVEPOINT lv_sp_%1").arg(rollbackHandlers_.size()));
    if (rollbackHandlers_.empty())
        wroteInTransaction_ = false;
    rollbackHandlers_.emplace_back();
}

void Database::releaseSavepoint() {
    if (rollbackHandlers_.empty())
        return;
    const auto level = rollbackHandlers_.size() - 1;
    if (level == 0 && wroteInTransaction_ && stampsWrites()) {
        // The stamp belongs to the transaction: if it fails, nothing of it is kept.
        try {
            runStamp();
        } catch (...) {
            rollbackSavepoint();
            throw;
        }
    }
    run(QStringLiteral("RELEASE lv_sp_%1").arg(level));
    auto handlers = std::move(rollbackHandlers_.back());
    rollbackHandlers_.pop_back();
    // A released savepoint still belongs to its parent: if the parent rolls back, what
    // this level wrote is undone too.
    if (!rollbackHandlers_.empty()) {
        auto& parent = rollbackHandlers_.back();
        for (auto& h : handlers)
            parent.push_back(std::move(h));
    }
}

void Database::rollbackSavepoint() {
    if (rollbackHandlers_.empty())
        return;
    const auto level = rollbackHandlers_.size() - 1;
    auto handlers = std::move(rollbackHandlers_.back());
    rollbackHandlers_.pop_back();
    run(QStringLiteral("ROLLBACK TO lv_sp_%1; RELEASE lv_sp_%1").arg(level));
    for (auto& h : handlers)
        h();
}

void Database::onRollback(std::function<void()> handler) {
    if (!rollbackHandlers_.empty())
        rollbackHandlers_.back().push_back(std::move(handler));
}

bool isPragmaStatement(const QString& sql) {
    return sql.trimmed().startsWith(QLatin1String("pragma"), Qt::CaseInsensitive);
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.beginSavepoint();
}

Transaction::~Transaction() {
    if (open_) {
        try {
            rollback();
        } catch (...) {
            // A destructor must not throw; the connection reports the failure on its next use.
        }
    }
}

void Transaction::commit() {
    if (!open_)
        return;
    open_ = false;
    db_.releaseSavepoint();
}

void Transaction::rollback() {
    if (!open_)
        return;
    open_ = false;
    db_.rollbackSavepoint();
}
