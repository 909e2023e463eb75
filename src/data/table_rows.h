#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

class Database;

// The rows of a table read from another database (an upgrade file, a Jet bank), with the
// names of their columns.
struct TableRows {
    QString name;
    QStringList columns;
    std::vector<QVector<QVariant>> rows;
};

// The tables of another database, read whole.
class TableSource {
  public:
    virtual ~TableSource() = default;
    // The user tables, in the source's order.
    virtual QStringList tableNames() const = 0;
    // Every row of the table `name` (one of tableNames()). Raises DbError.
    virtual TableRows readTable(const QString& name) const = 0;
};

// The table of `source` whose name equals `name` without regard to case, or an empty text.
QString findTable(const TableSource& source, const QString& name);

// The tables of one schema of an SQLite connection ("main", or an attached file's name).
class SqliteTables final : public TableSource {
  public:
    SqliteTables(Database& db, const QString& schema) : db_(db), schema_(schema) {}
    QStringList tableNames() const override;
    TableRows readTable(const QString& name) const override;

  private:
    Database& db_;
    QString schema_;
};

// What becomes of a column of the rows that the bank's table does not have.
enum class ExtraColumns {
    Refuse,    // the rows cannot go in: DbError
    LeaveOut,  // the column is dropped and named in the result
};

// Appends `rows` to the table `table` of `db`, matching columns by name without regard to
// case, in the order of the table's key (its primary key; the rows' own order when it has
// none), so that reading the table without an order gives them in key order. A column of
// the table that the rows lack takes its default, and so does a NULL in a column declared
// NOT NULL with a default (the counters: NULL + 1 would stay NULL). Returns the columns left
// out. Raises DbError for an extra column under Refuse and for a row the table refuses (a
// key already there); the caller's transaction decides what stays.
QStringList appendRows(Database& db, const QString& table, const TableRows& rows,
                       ExtraColumns extra);
