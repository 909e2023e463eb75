/*
 * Wraps one SQLite prepared statement: a constructor prepares the SQL, bind and bindAll set its
 * parameters, step and execute run it, and column and its kin turn the current row back into
 * QVariants. The first step after preparing or reset of a statement that writes goes through
 * firstWriteStep, which calls the database's noteWrite and, outside any transaction on a
 * connection that stamps writes, wraps the statement in a Transaction of its own. reset must come
 * before a statement runs again; SQLite keeps the old bindings across it.
 */
#include "statement.h"

#include "db_error.h"
#include "sqlite_api.h"

Statement::Statement(Database& db, const QString& sql) : db_(db) {
    // The UTF-8 bytes stay alive through prepare, and passing their size spares SQLite a search
    // for the terminator; with a null tail only the first statement of the text is prepared.
    const QByteArray text = sql.toUtf8();
    prepare(text.constData(), static_cast<int>(text.size()), nullptr);
}

Statement::Statement(Database& db, const char* sql, int bytes, const char** tail) : db_(db) {
    prepare(sql, bytes, tail);
}

void Statement::prepare(const char* sql, int bytes, const char** tail) {
    if (!db_.isOpen())
        throw DbError(QStringLiteral("database not open"));
    // Success can still leave stmt_ null when the text holds no statement; isEmpty reports that,
    // and sqlite3_finalize in the destructor accepts a null handle.
    const int rc = sqlite3_prepare_v2(db_.handle(), sql, bytes, &stmt_, tail);
    if (rc != SQLITE_OK)
        db_.raise(QString::fromUtf8(sql, bytes));
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        // Whole-number types, bool among them as 0 or 1, bind as 64-bit integers and floating
        // types as doubles; any other type, QString included, binds as the UTF-8 text of
        // QVariant::toString. SQLITE_TRANSIENT makes SQLite copy the bytes, since the local
        // QByteArray is gone at the end of the case.
        switch (value.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob64(stmt_, index, bytes.constData(),
                                         static_cast<sqlite3_uint64>(bytes.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt_, index, text.constData(),
                                         static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            }
        }
    }
    if (rc != SQLITE_OK)
        db_.raise(QStringLiteral("bind %1").arg(index));
}

void Statement::bindAll(const Params& params) {
    for (int i = 0; i < params.size(); ++i)
        bind(i + 1, params.at(i));
}

bool Statement::step() {
    // Read-only statements never take the first-write path, and stepped_ makes only the first step
    // of a run count; later steps go straight to SQLite.
    const bool firstWrite = !stepped_ && sqlite3_stmt_readonly(stmt_) == 0;
    stepped_ = true;
    if (firstWrite)
        return firstWriteStep() == SQLITE_ROW;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        // The changed-row count is taken only when the statement finishes; execute returns it.
        changes_ = sqlite3_changes(db_.handle());
        return false;
    }
    db_.raise(QString::fromUtf8(sqlite3_sql(stmt_)));
}

int Statement::firstWriteStep() {
    const bool pragma = isPragmaStatement(QString::fromUtf8(sqlite3_sql(stmt_)));
    if (db_.transactionDepth() > 0 || !db_.stampsWrites() || pragma) {
        if (!pragma)
            db_.noteWrite();
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE)
            changes_ = sqlite3_changes(db_.handle());
        else if (rc != SQLITE_ROW)
            db_.raise(QString::fromUtf8(sqlite3_sql(stmt_)));
        return rc;
    }
    Transaction tx(db_);
    db_.noteWrite();
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_DONE) {
        // Rows from a writing statement never come here (only PRAGMAs return them); a
        // failure raises with SQLite's message before the savepoint is rolled back.
        if (rc == SQLITE_ROW)
            tx.commit();
        else
            db_.raise(QString::fromUtf8(sqlite3_sql(stmt_)));
        return rc;
    }
    // The stamp is a change of its own: the count is the statement's.
    const int changes = sqlite3_changes(db_.handle());
    tx.commit();
    changes_ = changes;
    return SQLITE_DONE;
}

int Statement::execute() {
    while (step()) {
    }
    return changes_;
}

void Statement::reset() {
    // Clearing stepped_ makes the next step count as a first write again.
    sqlite3_reset(stmt_);
    stepped_ = false;
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

QString Statement::declaredType(int i) const {
    return QString::fromUtf8(sqlite3_column_decltype(stmt_, i));
}

QStringList Statement::columnNames() const {
    QStringList names;
    for (int i = 0; i < columnCount(); ++i)
        names << columnName(i);
    return names;
}

QVariant Statement::column(int i) const {
    // Follows the value's storage class: integers come back as qint64, reals as double, text as a
    // QString read with its byte count, blobs as QByteArray; NULL gives an invalid QVariant.
    switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt_, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, i));
        case SQLITE_TEXT:
            return QVariant(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                                  sqlite3_column_bytes(stmt_, i)));
        case SQLITE_BLOB: {
            const void* data = sqlite3_column_blob(stmt_, i);
            return QVariant(
                QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt_, i)));
        }
        default:
            return QVariant();
    }
}
