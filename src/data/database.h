#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <vector>

struct sqlite3;

// Values bound to the ? or :name parameters of a statement, in order of appearance.
using Params = QVariantList;

// One connection to an SQLCipher database. Every failure raises DbError with SQLite's
// message. Transactions nest through savepoints (see Transaction).
class Database {
  public:
    enum class OpenMode {
        ExistingOnly,
        CreateIfMissing,
        // An existing file, read beside a read-write connection of this program that keeps
        // its -wal and -shm (a check on another thread).
        ReadOnly,
    };

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens `path` with `key` (empty key: a plain SQLite file), pins the cipher settings,
    // checks that the key reads the file, registers the program's SQL functions and, unless
    // it is read only, sets WAL with synchronous FULL.
    void open(const QString& path, const QByteArray& key, OpenMode mode);
    // Whether a check reads the file with the -wal beside it or the file alone.
    enum class WalUse { ReadWithFile, Ignore };

    // Opens an existing file only to read it, as a check before the real open: neither the
    // file nor a -wal or -shm beside it is written or created, now or when it closes. A -wal
    // beside the file is read with it (unless `walUse` says to ignore it), so a foreign or
    // damaged one fails the check here. Applies the key and the pinned cipher settings and
    // reads the schema.
    void openForCheck(const QString& path, const QByteArray& key,
                      WalUse walUse = WalUse::ReadWithFile);
    void close() noexcept;
    bool isOpen() const { return db_ != nullptr; }
    // True when SQLite could open the file for reading only (it falls back silently).
    bool isReadOnly() const;
    QString path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // Runs one statement (no rows expected); returns the number of rows changed.
    int execute(const QString& sql, const Params& params = {});
    // Runs a script of several statements without parameters.
    void executeScript(const QString& sql);
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});

    // SQLite's quick check of every page: false when it reports damage or cannot read a page.
    bool passesQuickCheck();

    qint64 lastInsertRowid() const;
    bool tableExists(const QString& name);
    QStringList userTables();

    // Savepoint nesting, used by Transaction.
    void beginSavepoint();
    void releaseSavepoint();
    void rollbackSavepoint();
    int transactionDepth() const { return static_cast<int>(rollbackHandlers_.size()); }

    // From now on every top-level transaction that writes, and every write made outside a
    // transaction (then wrapped in one), also runs `sql` with `params` just before it
    // commits. The bank uses it to mark every change of a session with the session's id.
    // Statements that start with PRAGMA are left alone (they may not run in a transaction).
    void setWriteStamp(const QString& sql, const Params& params);
    bool stampsWrites() const { return !stampSql_.isEmpty(); }
    // Told by statements that change the database; the stamp runs only for such a transaction.
    void noteWrite() { wroteInTransaction_ = true; }

    // Runs `handler` if the innermost open transaction (or an enclosing one it is released
    // into) is rolled back; datasets use it to re-read rows so memory equals the table.
    // Outside a transaction it does nothing.
    void onRollback(std::function<void()> handler);

    [[noreturn]] void raise(const QString& context) const;

  private:
    void openHandle(const QString& name, int flags, const char* vfs, const QString& path);
    void applyKey(const QByteArray& key);
    void check(int rc, const QString& context) const;
    void registerFunctions();
    // Runs a script without counting it as a write (savepoints, pragmas of the open).
    void run(const QString& sql);
    void runStamp();

    sqlite3* db_ = nullptr;
    QString path_;
    std::vector<std::vector<std::function<void()>>> rollbackHandlers_;
    QString stampSql_;
    Params stampParams_;
    bool wroteInTransaction_ = false;
};

// A file: URI for `path` (made absolute) with `query` ("mode=ro"), every character that
// means something in a URI percent-encoded. Connections opened by Database read such URIs,
// also in ATTACH.
QByteArray sqliteFileUri(const QString& path, const char* query);

// True for a statement that starts with PRAGMA: such statements are never wrapped in a
// transaction to carry the write stamp.
bool isPragmaStatement(const QString& sql);

// Scope of a transaction: rolled back unless commit() is called. Inside another
// Transaction it becomes a nested savepoint of it.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

  private:
    Database& db_;
    bool open_ = true;
};
