/*
 * Holds a whole SELECT or table result in memory and lets callers browse and edit it. `rows_`
 * keeps the rows in fetch order, `order_` lists their indexes sorted by the sort text, and `view_`
 * keeps the part of `order_` that the filter accepts. `cur_` is a position in `view_`. Edits and
 * appends collect values in `buffer_` while the state is Edit or Insert; post writes them to the
 * table by key and reads the row back. Changes made inside a transaction register rollback
 * handlers with the Database, which re-read or restore rows. `generation_` changes on every open
 * and close, and handlers captured before that change do nothing.
 */
#include "dataset.h"

#include "db_error.h"
#include "filter_expr.h"
#include "sql_text.h"
#include "statement.h"
#include "value_compare.h"

#include <QPointer>

#include <algorithm>

namespace {

// Table datasets select rowid under this alias as column 0. That column is the write key, and
// columnIndex and fieldNames hide it from callers.
const QString kRowidColumn = QStringLiteral("__rowid");

// Decides whether a buffered value differs from the stored one, so only changed columns go into an
// UPDATE. Values that isNullValue treats as null equal only each other. Values of different types
// are compared as text, so int 5 equals string "5", except when either one is a byte array.
bool sameValue(const QVariant& a, const QVariant& b) {
    const bool an = isNullValue(a);
    const bool bn = isNullValue(b);
    if (an || bn)
        return an == bn;
    if (a.typeId() != b.typeId())
        return a.toString() == b.toString() && a.typeId() != QMetaType::QByteArray &&
               b.typeId() != QMetaType::QByteArray;
    return a == b;
}

}  // namespace

// The object name is the prefix of every DbError message this class raises.
Dataset::Dataset(const QString& name, Database* db, QObject* parent) : QObject(parent), db_(db) {
    setObjectName(name);
}

Dataset::~Dataset() = default;

// A non-empty `table_` selects table mode in open(). Clearing `sql_` keeps the two modes
// exclusive.
void Dataset::setTableName(const QString& table) {
    if (isOpen())
        close();
    table_ = table;
    sql_.clear();
}

// Clearing `table_` selects query mode. The update table and key set earlier stay in place.
void Dataset::setSql(const QString& sql, const Params& params) {
    if (isOpen())
        close();
    sql_ = sql;
    params_ = params;
    table_.clear();
}

// keyColumn uses these at once, but `rereadable_` is computed only by open(). Rows are re-read
// after posts only when this was set before the last open.
void Dataset::setUpdateTable(const QString& table, const QString& keyColumn) {
    updateTable_ = table;
    updateKey_ = keyColumn;
}

void Dataset::open(const QString& sql, const Params& params) {
    setSql(sql, params);
    open();
}

void Dataset::openIfClosed() {
    if (!isOpen())
        open();
}

// Table mode prepends the hidden rowid column and appends `indexFields_` as raw ORDER BY text.
// Query mode runs `sql_` with its parameters.
void Dataset::open() {
    if (db_ == nullptr)
        throw DbError(QStringLiteral("%1: no connection").arg(objectName()));
    if (isOpen())
        close();
    if (!table_.isEmpty()) {
        QString sql = QStringLiteral("SELECT rowid AS %1, * FROM %2")
                          .arg(kRowidColumn, quotedIdentifier(table_));
        if (!indexFields_.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + indexFields_;
        fetch(sql, {});
        hiddenRowid_ = true;
    } else {
        if (sql_.trimmed().isEmpty())
            throw DbError(QStringLiteral("%1: no SQL to open").arg(objectName()));
        fetch(sql_, params_);
        hiddenRowid_ = false;
        rereadable_ = false;
        // Rows can be re-read by key only when every result column exists in the update table,
        // because rowSelectSql selects those names. For example, `SELECT a, b+1 AS c FROM t`
        // leaves this false when t has no column c.
        if (!updateTable_.isEmpty() && columnIndex(updateKey_) >= 0) {
            QStringList tableColumns;
            Statement info(
                *db_, QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(updateTable_)));
            // Column 1 of table_info is the column name, compared in lower case like
            // columnLookup_.
            while (info.step())
                tableColumns << info.column(1).toString().toLower();
            rereadable_ = std::all_of(columns_.cbegin(), columns_.cend(), [&](const QString& c) {
                return tableColumns.contains(c.toLower());
            });
        }
    }
    // Handlers registered against the previous result check this counter and skip, since their row
    // indexes no longer apply. The filter is compiled again because column indexes may have moved.
    ++generation_;
    state_ = State::Browse;
    filter_.reset();
    if (!filterText_.trimmed().isEmpty())
        filter_ =
            FilterExpr::compile(filterText_, [this](const QString& n) { return columnIndex(n); });
    applyOrder();
    rebuildView();
    emit contentChanged();
    setCurrent(view_.empty() ? -1 : 0);
}

// Replaces the column list and all rows; the caller sets `hiddenRowid_` afterwards.
void Dataset::fetch(const QString& sql, const Params& params) {
    Statement st(*db_, sql);
    st.bindAll(params);
    rows_.clear();
    columns_ = st.columnNames();
    columnLookup_.clear();
    // The loop runs from the last column to the first, so with duplicate names the first column
    // wins. For columns "a","A", 1 is inserted first and then overwritten by 0.
    for (int i = columns_.size() - 1; i >= 0; --i)
        columnLookup_.insert(columns_.at(i).toLower(), i);
    const int n = columns_.size();
    while (st.step()) {
        Row row(n);
        for (int i = 0; i < n; ++i)
            row[i] = st.column(i);
        rows_.push_back(std::move(row));
    }
}

// The filter text and sort text are kept and applied again by the next open(). Bumping the
// generation disables pending rollback handlers.
void Dataset::close() {
    state_ = State::Inactive;
    rows_.clear();
    order_.clear();
    view_.clear();
    buffer_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    ++generation_;
    emit contentChanged();
}

// Inside a transaction, a rollback can undo what is read now, so a handler queries again after it.
// QPointer makes the handler skip a deleted dataset.
void Dataset::requery() {
    if (db_ != nullptr && db_->transactionDepth() > 0) {
        // What is read now may be undone: read again if it is.
        QPointer<Dataset> self(this);
        db_->onRollback([self]() {
            if (self && self->isOpen())
                self->requery();
        });
    }
    // The key and record number are taken before open() replaces the rows. The row is found again
    // by key first, then by the same record number when that is still in range. Otherwise open()
    // leaves the first row current.
    const int idx = currentIndex();
    const QVariant key = idx >= 0 ? keyValue(rows_[idx]) : QVariant();
    const int oldRecNo = recNo();
    open();
    if (!isNullValue(key)) {
        const int found = findRowByKey(key);
        const auto pos = std::find(view_.begin(), view_.end(), found);
        if (found >= 0 && pos != view_.end()) {
            setCurrent(static_cast<int>(pos - view_.begin()));
            return;
        }
    }
    if (oldRecNo > 0 && oldRecNo <= recordCount())
        setCurrent(oldRecNo - 1);
}

int Dataset::execSql(const QString& sql, const Params& params) {
    if (db_ == nullptr)
        throw DbError(QStringLiteral("%1: no connection").arg(objectName()));
    return db_->execute(sql, params);
}

// Lookup ignores case and returns -1 for unknown names. In table mode index 0 is the hidden rowid
// and also reports -1.
int Dataset::columnIndex(const QString& name) const {
    const int i = columnLookup_.value(name.toLower(), -1);
    if (i == 0 && hiddenRowid_)
        return -1;
    return i;
}

int Dataset::requireColumn(const QString& name) const {
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("%1: field '%2' not found").arg(objectName(), name));
    return i;
}

QStringList Dataset::fieldNames() const {
    return hiddenRowid_ ? columns_.mid(1) : columns_;
}

// Maps the view position to an index into `rows_`.
int Dataset::currentIndex() const {
    return cur_ >= 0 && cur_ < static_cast<int>(view_.size()) ? view_[cur_] : -1;
}

void Dataset::requireOpen() const {
    if (!isOpen())
        throw DbError(QStringLiteral("%1: dataset is closed").arg(objectName()));
}

void Dataset::requireRow() const {
    requireOpen();
    if (currentIndex() < 0 && state_ != State::Insert)
        throw DbError(QStringLiteral("%1: no current record").arg(objectName()));
}

// In Edit or Insert mode, fields read the pending values in `buffer_`. In Insert mode there may be
// no current row in `rows_` at all.
const Dataset::Row& Dataset::currentRow() const {
    requireRow();
    if (state_ == State::Edit || state_ == State::Insert)
        return buffer_;
    return rows_[currentIndex()];
}

// An out-of-range record number returns a null value, while an unknown column throws. The current
// record reads its pending values when a change is open.
QVariant Dataset::valueAt(int recNo, const QString& name) const {
    requireOpen();
    const int i = requireColumn(name);
    if (recNo < 1 || recNo > recordCount())
        return {};
    if (recNo == this->recNo() && (state_ == State::Edit || state_ == State::Insert))
        return buffer_.at(i);
    return rows_[view_[recNo - 1]].at(i);
}

Field Dataset::field(const QString& name) const {
    const int i = requireColumn(name);
    return Field(currentRow().at(i));
}

// Any move posts a pending change first, so a move can throw the post's error.
void Dataset::checkBrowse() {
    if (state_ == State::Edit || state_ == State::Insert)
        post();
}

// The position is clamped into the view. With 3 rows, setCurrent(5) gives cur_ 2, and an empty
// view gives -1. eof_ and bof_ are true only for an empty view. Callers that need the signal at an
// unchanged position set cur_ to -1 first.
void Dataset::setCurrent(int viewPos) {
    const int old = cur_;
    cur_ = view_.empty() ? -1 : std::clamp(viewPos, 0, static_cast<int>(view_.size()) - 1);
    eof_ = bof_ = view_.empty();
    if (cur_ != old || view_.empty())
        emit currentRowChanged();
}

// The pending change is posted even when recNo is out of range and false is returned.
bool Dataset::moveTo(int recNo) {
    requireOpen();
    checkBrowse();
    if (recNo < 1 || recNo > recordCount())
        return false;
    setCurrent(recNo - 1);
    return true;
}

void Dataset::first() {
    requireOpen();
    checkBrowse();
    setCurrent(0);
}

void Dataset::last() {
    requireOpen();
    checkBrowse();
    setCurrent(recordCount() - 1);
}

// At the last row next() only sets eof_ and stays, which ends a `while (!eof())` loop. prior()
// does the same with bof_ at the first row.
void Dataset::next() {
    requireOpen();
    checkBrowse();
    if (cur_ + 1 >= recordCount()) {
        eof_ = true;
        return;
    }
    setCurrent(cur_ + 1);
}

void Dataset::prior() {
    requireOpen();
    checkBrowse();
    if (cur_ <= 0) {
        bof_ = true;
        return;
    }
    setCurrent(cur_ - 1);
}

// Without sort text the order is the fetch order. Each comma-separated part is a column name,
// which must exist, optionally followed by DESC in any case; anything else sorts ascending. "A3_1
// DESC, bh" gives keys {A3_1 descending, bh ascending}, and stable_sort keeps fetch order for
// ties.
void Dataset::applyOrder() {
    order_.resize(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i)
        order_[i] = static_cast<int>(i);
    if (sortOrder_.trimmed().isEmpty())
        return;
    struct Key {
        int column;
        bool descending;
    };
    std::vector<Key> keys;
    for (const QString& part : sortOrder_.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        const int column = requireColumn(words.value(0));
        const bool desc = words.size() > 1 &&
                          words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        keys.push_back({column, desc});
    }
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        for (const Key& k : keys) {
            const int c = sortCompare(rows_[a].at(k.column), rows_[b].at(k.column));
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

// The view keeps the sorted order and drops rows the filter rejects.
void Dataset::rebuildView() {
    view_.clear();
    view_.reserve(order_.size());
    for (int i : order_) {
        if (!filter_ || filter_->matches(rows_[i]))
            view_.push_back(i);
    }
}

// While closed, the text is only stored and compiled by the next open(). A compile error throws
// before `filterText_` changes. The current row moves to the first record.
void Dataset::setFilter(const QString& text) {
    if (isOpen())
        checkBrowse();
    std::unique_ptr<FilterExpr> compiled;
    if (isOpen() && !text.trimmed().isEmpty())
        compiled = FilterExpr::compile(text, [this](const QString& n) { return columnIndex(n); });
    filterText_ = text;
    filter_ = std::move(compiled);
    if (!isOpen())
        return;
    rebuildView();
    emit contentChanged();
    cur_ = -1;
    setCurrent(0);
}

// The current row is found again by its `rows_` index in the new view; if it is filtered out, the
// first record becomes current.
void Dataset::setSort(const QString& order) {
    sortOrder_ = order;
    if (!isOpen())
        return;
    checkBrowse();
    const int idx = currentIndex();
    applyOrder();
    rebuildView();
    const auto pos = std::find(view_.begin(), view_.end(), idx);
    emit contentChanged();
    cur_ = -1;
    setCurrent(pos != view_.end() ? static_cast<int>(pos - view_.begin()) : 0);
}

// The search covers only the view, in view order. Exact string equality is used only when both
// values are strings and caseInsensitive is false; every other case goes through compareValues.
bool Dataset::locate(const QString& column, const QVariant& value, bool caseInsensitive) {
    requireOpen();
    checkBrowse();
    const int c = requireColumn(column);
    for (size_t pos = 0; pos < view_.size(); ++pos) {
        const QVariant& v = rows_[view_[pos]].at(c);
        bool equal = false;
        if (!caseInsensitive && v.typeId() == QMetaType::QString &&
            value.typeId() == QMetaType::QString)
            equal = v.toString() == value.toString();
        else
            equal = compareValues(v, value) == 0;
        if (equal) {
            setCurrent(static_cast<int>(pos));
            return true;
        }
    }
    return false;
}

// Table datasets key by rowid in column 0, and query datasets by the update key column. -1 means
// the dataset cannot be written, which edit, append and remove refuse.
int Dataset::keyColumn() const {
    if (hiddenRowid_)
        return 0;
    if (updateTable_.isEmpty())
        return -1;
    return columnIndex(updateKey_);
}

QString Dataset::writeTable() const {
    return hiddenRowid_ ? table_ : updateTable_;
}

QVariant Dataset::keyValue(const Row& row) const {
    const int k = keyColumn();
    return k >= 0 ? row.at(k) : QVariant();
}

// A linear search over all rows, filtered-out ones included. It returns the first match, or -1.
int Dataset::findRowByKey(const QVariant& key) const {
    const int k = keyColumn();
    if (k < 0)
        return -1;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (compareValues(rows_[i].at(k), key) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// The buffer starts as a copy of the stored row, so post can compare the two column by column.
void Dataset::edit() {
    requireRow();
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (keyColumn() < 0)
        throw DbError(QStringLiteral("%1: the dataset cannot be modified").arg(objectName()));
    buffer_ = rows_[currentIndex()];
    state_ = State::Edit;
}

// Setting a field in Browse mode opens an edit. In Insert mode it only fills the new row's buffer.
void Dataset::setField(const QString& name, const QVariant& value) {
    requireRow();
    const int i = requireColumn(name);
    if (state_ == State::Browse)
        edit();
    buffer_[i] = value;
}

// Pending values are discarded without touching the table.
void Dataset::cancel() {
    if (state_ == State::Edit || state_ == State::Insert) {
        state_ = State::Browse;
        buffer_.clear();
        emit currentRowChanged();
    }
}

// The new row starts with every column null, the hidden rowid included. It joins the view only
// when posted.
void Dataset::append() {
    requireOpen();
    checkBrowse();
    if (keyColumn() < 0)
        throw DbError(QStringLiteral("%1: the dataset cannot be modified").arg(objectName()));
    buffer_ = Row(columns_.size());
    state_ = State::Insert;
}

// Outside Edit or Insert mode there is nothing to write.
void Dataset::post() {
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    try {
        writePending();
    } catch (...) {
        // A change the table refused must not stay pending: every later move would send it
        // again and fail again. Drop it, so memory holds what the table holds.
        dropFailedChange();
        throw;
    }
}

// An Insert added nothing to `rows_`, so only an Edit re-reads its row. An error from that re-read
// is swallowed so that the write's own error is the one post rethrows.
void Dataset::dropFailedChange() {
    const bool editing = state_ == State::Edit;
    state_ = State::Browse;
    buffer_.clear();
    if (editing) {
        const int idx = currentIndex();
        try {
            if (idx >= 0)
                rereadRow(idx);
        } catch (...) {
            // The row kept its values from before the change; the failure is reported.
        }
    }
    emit currentRowChanged();
}

// For an Edit, the UPDATE names only changed columns and finds the row by the key in the stored
// row. Editing column c from 'y' to 'z' with rowid 1 runs `UPDATE "t" SET "c"=? WHERE rowid=?`
// with ['z', 1]. With no changed columns no statement runs.
void Dataset::writePending() {
    const QString table = quotedIdentifier(writeTable());
    const int k = keyColumn();
    QStringList names;
    Params values;
    if (state_ == State::Edit) {
        const int idx = currentIndex();
        const Row& original = rows_[idx];
        for (int i = 0; i < columns_.size(); ++i) {
            if (i == k && hiddenRowid_)
                continue;
            if (!sameValue(original.at(i), buffer_.at(i))) {
                names << quotedIdentifier(columns_.at(i)) + QStringLiteral("=?");
                values << buffer_.at(i);
            }
        }
        if (!names.isEmpty()) {
            const QVariant key = original.at(k);
            const QString where =
                hiddenRowid_ ? QStringLiteral("rowid") : quotedIdentifier(updateKey_);
            values << key;
            db_->execute(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(table, names.join(','), where),
                values);
            // The buffered values stand in memory first; the re-read then replaces them with what
            // the table holds, including values set by triggers.
            rows_[idx] = buffer_;
            watchRollback(key, nullptr);
            if (!rereadRow(idx))
                rows_[idx] = buffer_;
        }
        state_ = State::Browse;
        buffer_.clear();
        emit currentRowChanged();
        return;
    }

    // An insert lists only non-null values, so omitted columns take the table's defaults. With all
    // values null, DEFAULT VALUES is used.
    QStringList placeholders;
    for (int i = 0; i < columns_.size(); ++i) {
        if (i == k && hiddenRowid_)
            continue;
        if (!isNullValue(buffer_.at(i))) {
            names << quotedIdentifier(columns_.at(i));
            placeholders << QStringLiteral("?");
            values << buffer_.at(i);
        }
    }
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(table, names.join(','), placeholders.join(','));
    db_->execute(sql, values);
    Row row = buffer_;
    // For table datasets the new rowid is written into the hidden key column, so re-reads and
    // rollback handlers can find the row.
    if (hiddenRowid_)
        row[0] = db_->lastInsertRowid();
    // The new row is appended at the end of the rows, the order and the view, whatever the sort or
    // filter. Record numbers stay stable and the new row becomes the last record.
    rows_.push_back(row);
    const int idx = static_cast<int>(rows_.size()) - 1;
    order_.push_back(idx);
    view_.push_back(idx);
    state_ = State::Browse;
    buffer_.clear();
    watchRollback(row.at(k), nullptr);
    rereadRow(idx);
    emit contentChanged();
    cur_ = -1;
    setCurrent(static_cast<int>(view_.size()) - 1);
}

// Removing during an insert only discards the new row. A pending edit is discarded, not posted,
// before the delete.
void Dataset::remove() {
    requireRow();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    state_ = State::Browse;
    buffer_.clear();
    const int k = keyColumn();
    if (k < 0)
        throw DbError(QStringLiteral("%1: the dataset cannot be modified").arg(objectName()));
    const int idx = currentIndex();
    const QVariant key = rows_[idx].at(k);
    const QString where = hiddenRowid_ ? QStringLiteral("rowid") : quotedIdentifier(updateKey_);
    db_->execute(
        QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(quotedIdentifier(writeTable()), where),
        {key});
    // A copy of the deleted row lets a rollback put it back at this position.
    watchRollback(key, std::make_shared<Row>(rows_[idx]));
    const int pos = cur_;
    removeRowIndex(idx);
    emit contentChanged();
    cur_ = -1;
    // The position stays on the same record number, or moves to the last record when the removed
    // row was last.
    setCurrent(std::min(pos, recordCount() - 1));
}

// Indexes above the erased row shift down by one. Removing row 2 from the view [0,2,3] leaves
// [0,2].
void Dataset::removeRowIndex(int rowIndex) {
    rows_.erase(rows_.begin() + rowIndex);
    auto fix = [rowIndex](std::vector<int>& v) {
        v.erase(std::remove(v.begin(), v.end(), rowIndex), v.end());
        for (int& i : v) {
            if (i > rowIndex)
                --i;
        }
    };
    fix(order_);
    fix(view_);
}

// In query mode the dataset's own column names are listed, so the re-read columns line up with the
// row.
QString Dataset::rowSelectSql(bool oneRow) const {
    // The dataset's columns read again from the table it writes to, by key.
    if (hiddenRowid_) {
        return QStringLiteral("SELECT rowid AS %1, * FROM %2")
                   .arg(kRowidColumn, quotedIdentifier(table_)) +
               (oneRow ? QStringLiteral(" WHERE rowid=?") : QString());
    }
    QStringList cols;
    for (const QString& c : columns_)
        cols << quotedIdentifier(c);
    return QStringLiteral("SELECT %1 FROM %2").arg(cols.join(','), quotedIdentifier(updateTable_)) +
           (oneRow ? QStringLiteral(" WHERE %1=?").arg(quotedIdentifier(updateKey_)) : QString());
}

// Returns true without reading when the dataset cannot re-read. Returns false only when no table
// row has the key; the row is then left unchanged.
bool Dataset::rereadRow(int rowIndex) {
    const int k = keyColumn();
    if (k < 0 || (!hiddenRowid_ && !rereadable_))
        return true;
    const QVariant key = rows_[rowIndex].at(k);
    Statement st(*db_, rowSelectSql(true));
    st.bind(1, key);
    if (!st.step())
        return false;
    Row& row = rows_[rowIndex];
    const int n = std::min(static_cast<int>(row.size()), st.columnCount());
    for (int i = 0; i < n; ++i)
        row[i] = st.column(i);
    return true;
}

// Nothing is registered outside a transaction or for a null key. The generation and view position
// are captured at the time of the change.
void Dataset::watchRollback(const QVariant& key, std::shared_ptr<Row> removedCopy) {
    if (db_ == nullptr || db_->transactionDepth() == 0 || isNullValue(key))
        return;
    QPointer<Dataset> self(this);
    const quint64 generation = generation_;
    const int viewPos = cur_;
    db_->onRollback([self, generation, key, removedCopy, viewPos]() {
        if (!self || self->generation_ != generation || !self->isOpen())
            return;
        Dataset& ds = *self;
        // A change pending at rollback time was built on values the rollback undid, so it is
        // dropped.
        ds.cancel();
        int idx = ds.findRowByKey(key);
        // The restored row goes to the end of `rows_` and `order_`, but back into the view at the
        // captured position, clamped to the view's current size.
        if (idx < 0 && removedCopy) {
            // The row was removed inside the rolled-back transaction: put it back.
            ds.rows_.push_back(*removedCopy);
            idx = static_cast<int>(ds.rows_.size()) - 1;
            ds.order_.push_back(idx);
            const int pos = std::clamp(viewPos, 0, static_cast<int>(ds.view_.size()));
            ds.view_.insert(ds.view_.begin() + pos, idx);
        }
        // A row the table no longer holds after the rollback, such as an undone insert, is removed
        // from memory too.
        if (idx >= 0 && !ds.rereadRow(idx)) {
            const int keep = ds.cur_;
            ds.removeRowIndex(idx);
            ds.cur_ = -1;
            ds.setCurrent(std::min(keep, ds.recordCount() - 1));
        }
        emit ds.contentChanged();
        emit ds.currentRowChanged();
    });
}

// Every row in memory is tested, filtered-out ones included. Each value is compared against every
// string with compareValues. Matching rows are re-read and watched for rollback, and they keep
// their places even if they no longer match the filter.
void Dataset::refreshRowsWhere(const QString& column, const QStringList& values) {
    if (!isOpen())
        return;
    const int c = requireColumn(column);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const QVariant& v = rows_[i].at(c);
        const bool hit = std::any_of(values.cbegin(), values.cend(),
                                     [&](const QString& s) { return compareValues(v, s) == 0; });
        if (hit) {
            watchRollback(keyValue(rows_[i]), nullptr);
            rereadRow(static_cast<int>(i));
        }
    }
    emit currentRowChanged();
}

void Dataset::refreshAll() {
    if (!isOpen())
        return;
    const int k = keyColumn();
    if (k < 0 || (!hiddenRowid_ && !rereadable_))
        return;
    // One pass over the table instead of one statement per row; rows keep their places
    // in the view.
    const QString sql = rowSelectSql(false);
    // Keys are matched as lower-case text, so rowid 42 and "42" meet. Table rows with no row in
    // memory are skipped, and rows deleted from the table keep their old values.
    QHash<QString, int> byKey;
    for (size_t i = 0; i < rows_.size(); ++i)
        byKey.insert(rows_[i].at(k).toString().toLower(), static_cast<int>(i));
    Statement st(*db_, sql);
    while (st.step()) {
        const auto it = byKey.constFind(st.column(k).toString().toLower());
        if (it == byKey.constEnd())
            continue;
        Row& row = rows_[*it];
        const int n = std::min(static_cast<int>(row.size()), st.columnCount());
        for (int i = 0; i < n; ++i)
            row[i] = st.column(i);
    }
    // A rollback reads everything again, unless the dataset was reopened or closed in the
    // meantime.
    if (db_->transactionDepth() > 0) {
        QPointer<Dataset> self(this);
        const quint64 generation = generation_;
        db_->onRollback([self, generation]() {
            if (self && self->generation_ == generation)
                self->refreshAll();
        });
    }
    emit currentRowChanged();
}

// Does nothing without a current row. The signal is emitted even when the key is no longer in the
// table.
void Dataset::refreshCurrent() {
    const int idx = currentIndex();
    if (idx < 0)
        return;
    rereadRow(idx);
    emit currentRowChanged();
}
