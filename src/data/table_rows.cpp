#include "table_rows.h"

#include "database.h"
#include "db_error.h"
#include "sql_text.h"
#include "statement.h"

#include <algorithm>
#include <numeric>

namespace {

// key is true only for the column at position 1 of the primary key.
struct BankColumn {
    QString name;
    bool key = false;
    // The value that replaces NULL: the default of a NOT NULL column that has one.
    QVariant nullStandIn;
};

// A column default as SQLite reports it (an SQL literal), when it is a plain number or text.
QVariant defaultValue(const QString& literal) {
    // Tried in order: whole number, real, then quoted text with its doubled quotes undone; 42
    // gives 42, 1.5 gives 1.5, 'it''s' gives it's. Anything else, such as an expression, gives an
    // invalid QVariant, which binds as NULL.
    bool ok = false;
    const qint64 whole = literal.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = literal.toDouble(&ok);
    if (ok)
        return number;
    if (literal.size() >= 2 && literal.startsWith('\'') && literal.endsWith('\''))
        return literal.mid(1, literal.size() - 2)
            .replace(QStringLiteral("''"), QStringLiteral("'"));
    return {};
}

std::vector<BankColumn> bankColumns(Database& db, const QString& table) {
    std::vector<BankColumn> columns;
    Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(table)));
    while (info.step()) {
        BankColumn c;
        c.name = info.column(1).toString();
        // table_info columns: 1 is the name, 3 the NOT NULL flag, 4 the default literal, 5 the
        // position in the primary key.
        c.key = info.column(5).toInt() == 1;
        if (info.column(3).toInt() == 1 && !info.column(4).isNull())
            c.nullStandIn = defaultValue(info.column(4).toString());
        columns.push_back(c);
    }
    // table_info yields no rows for a table that does not exist, so an empty list means the name
    // is unknown.
    if (columns.empty())
        throw DbError(QStringLiteral("no such table: %1").arg(table));
    return columns;
}

}  // namespace

QString findTable(const TableSource& source, const QString& name) {
    for (const QString& table : source.tableNames()) {
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    return {};
}

QStringList SqliteTables::tableNames() const {
    QStringList names;
    // The escaped underscore keeps LIKE from treating it as a wildcard, so only names starting
    // with sqlite_ itself are left out; rowid gives sqlite_master's own order.
    Statement st(db_, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND "
                                     "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")
                          .arg(quotedIdentifier(schema_)));
    while (st.step())
        names << st.column(0).toString();
    return names;
}

TableRows SqliteTables::readTable(const QString& name) const {
    TableRows out;
    out.name = name;
    Statement st(db_, QStringLiteral("SELECT * FROM %1.%2")
                          .arg(quotedIdentifier(schema_), quotedIdentifier(name)));
    out.columns = st.columnNames();
    while (st.step()) {
        QVector<QVariant> row;
        row.reserve(out.columns.size());
        for (int i = 0; i < out.columns.size(); ++i)
            row << st.column(i);
        out.rows.push_back(std::move(row));
    }
    return out;
}

QStringList appendRows(Database& db, const QString& table, const TableRows& rows,
                       ExtraColumns extra) {
    const std::vector<BankColumn> columns = bankColumns(db, table);
    // The columns that go in: their names, where their values stand in a row, and which bank
    // column each fills.
    QStringList names;
    QStringList leftOut;
    std::vector<int> source;  // index into the rows' columns, per insert column
    std::vector<int> target;  // index into `columns`, per insert column
    int keySource = -1;
    for (int i = 0; i < rows.columns.size(); ++i) {
        const auto it = std::find_if(columns.begin(), columns.end(), [&](const BankColumn& c) {
            return c.name.compare(rows.columns.at(i), Qt::CaseInsensitive) == 0;
        });
        if (it == columns.end()) {
            if (extra == ExtraColumns::Refuse)
                throw DbError(
                    QStringLiteral("table %1 has no column %2").arg(table, rows.columns.at(i)));
            leftOut << rows.columns.at(i);
            continue;
        }
        // Two row columns that differ only in case, such as Score and SCORE, would fill one bank
        // column twice.
        if (std::find(target.begin(), target.end(), int(it - columns.begin())) != target.end())
            throw DbError(QStringLiteral("column %1 given twice for %2").arg(it->name, table));
        names << quotedIdentifier(it->name);
        source.push_back(i);
        target.push_back(static_cast<int>(it - columns.begin()));
        if (it->key)
            keySource = i;
    }
    if (names.isEmpty() || rows.rows.empty())
        return leftOut;

    // A list of row indexes is sorted instead of the rows; stable_sort keeps rows whose keys
    // compare equal, as text without regard to case, in their source order.
    std::vector<size_t> order(rows.rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (keySource >= 0) {
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return QString::compare(rows.rows[a].at(keySource).toString(),
                                    rows.rows[b].at(keySource).toString(), Qt::CaseInsensitive) < 0;
        });
    }

    Statement insert(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quotedIdentifier(table), names.join(QLatin1Char(',')),
                                  QStringList(names.size(), QStringLiteral("?")).join(',')));
    for (const size_t r : order) {
        const QVector<QVariant>& row = rows.rows[r];
        // Each reset makes this row's first step a new first write, so outside a transaction every
        // row is wrapped and stamped on its own.
        insert.reset();
        for (size_t c = 0; c < source.size(); ++c) {
            // value() gives an invalid QVariant for a row shorter than the column list, and that
            // counts as NULL here.
            QVariant value = row.value(source[c]);
            if (value.isNull())
                value = columns[target[c]].nullStandIn;
            insert.bind(static_cast<int>(c) + 1, value);
        }
        insert.execute();
    }
    return leftOut;
}
