/*
 * Reads the tables of a Jet database through libmdb into TableRows and turns each stored value
 * into the QVariant kind this program stores. JetFile keeps one MdbHandle in Handle, opened with
 * the text code pages set and closed when the JetFile is destroyed; tableNames and readTable walk
 * its catalogue. readTable fetches rows one at a time and calls columnValue for each column. That
 * function reads most types straight from the page buffer and passes memo, OLE, money, numeric and
 * date values to the helpers above it.
 */
#include "jet_file.h"

#include "db_error.h"

// libmdb's header needs glib's declarations first in C++.
#include <glib.h>
#include <mdbtools.h>

#include <QDate>
#include <QFile>

#include <cmath>
#include <cstdlib>

namespace {

// Takes ownership of a glib string, copies it as UTF-8 and frees it; a null pointer gives a null
// QString.
QString takeText(gchar* text) {
    const QString out = text != nullptr ? QString::fromUtf8(text) : QString();
    g_free(text);
    return out;
}

// A memo is read whole: libmdb converts it into a buffer of its bind size, 16 KB unless
// set, and cuts off whatever does not fit. The length stands in the memo's own header; a
// character may grow to three bytes of UTF-8.
QVariant memoValue(MdbHandle* mdb, const MdbColumn* col) {
    // The top two bits of the header word are cleared before the word is used as a length.
    const auto stored =
        static_cast<size_t>(mdb_get_int32(mdb->pg_buf, col->cur_value_start)) & 0x3fffffffu;
    // Three bytes per stored unit plus 1024: a memo whose header says 10,000 asks for 31,024
    // bytes, above the 16 KB default, so the bind size is raised for this memo only and restored
    // afterwards.
    const size_t need = std::max(stored, static_cast<size_t>(col->cur_value_len)) * 3 + 1024;
    const size_t normal = mdb->bind_size;
    mdb_set_bind_size(mdb, std::max(normal, need));
    QString text = takeText(
        mdb_col_to_string(mdb, mdb->pg_buf, col->cur_value_start, MDB_MEMO, col->cur_value_len));
    mdb_set_bind_size(mdb, normal);
    return text;
}

QVariant oleValue(MdbHandle* mdb, MdbColumn* col) {
    size_t size = 0;
    void* bytes = mdb_ole_read_full(mdb, col, &size);
    // The bytes are copied into the QByteArray before the buffer is released with free.
    QByteArray out(static_cast<const char*>(bytes), static_cast<qsizetype>(size));
    free(bytes);
    return out;
}

double decimalText(gchar* text) {
    const QString s = takeText(text);
    // Text that does not parse as a number yields 0.0.
    return s.toDouble();
}

// The value of `col` in the row just fetched.
QVariant columnValue(MdbHandle* mdb, MdbColumn* col) {
    if (col->col_type == MDB_BOOL)
        return qint64(col->cur_value_len == 0 ? 1 : 0);  // the null bit carries the value
    // Every other column with no bytes is NULL, so an empty text also reads back as NULL.
    if (col->cur_value_len == 0)
        return {};
    const int start = col->cur_value_start;
    switch (col->col_type) {
        case MDB_BYTE:
            return qint64(mdb_get_byte(mdb->pg_buf, start));
        case MDB_INT:
            // The casts sign-extend, so a 16-bit 0xFFFF becomes -1 and not 65535.
            return qint64(static_cast<qint16>(mdb_get_int16(mdb->pg_buf, start)));
        case MDB_LONGINT:
        case MDB_COMPLEX:
            return qint64(static_cast<qint32>(mdb_get_int32(mdb->pg_buf, start)));
        case MDB_FLOAT:
            return static_cast<double>(mdb_get_single(mdb->pg_buf, start));
        case MDB_DOUBLE:
            return mdb_get_double(mdb->pg_buf, start);
        case MDB_MONEY:
            return decimalText(mdb_money_to_string(mdb, start));
        case MDB_NUMERIC:
            return decimalText(mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec));
        case MDB_DATETIME: {
            const QString day = jetDayText(mdb_get_double(mdb->pg_buf, start));
            // A day outside jetDayText's range becomes NULL instead of an empty text.
            return day.isEmpty() ? QVariant() : QVariant(day);
        }
        case MDB_MEMO:
            return memoValue(mdb, col);
        case MDB_OLE:
            return oleValue(mdb, col);
        case MDB_BINARY:
            return QByteArray(reinterpret_cast<const char*>(mdb->pg_buf) + start,
                              col->cur_value_len);
        default: {
            const QString text = takeText(
                mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, col->cur_value_len));
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
    }
}

}  // namespace

QString jetDayText(double value) {
    // The day is the whole part towards zero; libmdb's own text gives up before 1900.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        return {};
    // trunc moves towards zero, so 2.75 gives 2 days and 1900-01-01.
    const auto days = static_cast<qint64>(std::trunc(value));
    return QDate(1899, 12, 30).addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

struct JetFile::Handle {
    // Owned here and closed in the destructor; if the JetFile constructor throws after mdb_open,
    // handle_ is destroyed along with it and the file is closed.
    MdbHandle* mdb = nullptr;
    ~Handle() {
        if (mdb != nullptr)
            mdb_close(mdb);
    }
};

JetFile::JetFile(const QString& path, const QByteArray& jet3Charset)
    : handle_(std::make_unique<Handle>()) {
    if (!looksLikeJet(path))
        throw DbError(QStringLiteral("not a Jet database: %1").arg(path));
    // libmdb reads the code pages when it opens a file.
    qputenv("MDB_JET3_CHARSET", jet3Charset);
    // qputenv sets these variables for the whole process, and they are set before mdb_open reads
    // them.
    qputenv("MDB_ICONV", "UTF-8");
    handle_->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    // A file whose table catalogue cannot be read is refused just like one that cannot be opened.
    if (handle_->mdb == nullptr || mdb_read_catalog(handle_->mdb, MDB_TABLE) == nullptr)
        throw DbError(QStringLiteral("cannot read the Jet database %1").arg(path));
}

JetFile::~JetFile() = default;

bool JetFile::looksLikeJet(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(19);
    // Bytes 4 to 18 must spell one of the two signatures; a file shorter than 19 bytes is refused.
    return head.size() == 19 && (head.mid(4) == QByteArrayLiteral("Standard Jet DB") ||
                                 head.mid(4) == QByteArrayLiteral("Standard ACE DB"));
}

bool JetFile::isJet3() const {
    return handle_->mdb->f->jet_version == MDB_VER_JET3;
}

QStringList JetFile::tableNames() const {
    QStringList names;
    MdbHandle* mdb = handle_->mdb;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

TableRows JetFile::readTable(const QString& name) const {
    MdbHandle* mdb = handle_->mdb;
    MdbCatalogEntry* entry = nullptr;
    // The first table whose name matches exactly, case included, is the one read.
    for (unsigned i = 0; i < mdb->num_catalog && entry == nullptr; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && QString::fromUtf8(e->object_name) == name)
            entry = e;
    }
    MdbTableDef* table = entry != nullptr ? mdb_read_table(entry) : nullptr;
    if (table == nullptr)
        throw DbError(QStringLiteral("no table %1 in the Jet database").arg(name));
    struct Free {
        MdbTableDef* t;
        // Frees the table definition on every way out of readTable, including the throw below.
        ~Free() { mdb_free_tabledef(t); }
    } free{table};
    mdb_read_columns(table);

    TableRows out;
    out.name = name;
    // Only OLE values are read through a bound buffer: libmdb keeps their 12-byte header
    // there and copies one page at a time into it. Every other value is read from the row.
    std::vector<QByteArray> oleBuffers;
    oleBuffers.reserve(table->num_cols);
    for (unsigned c = 0; c < table->num_cols; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
        out.columns << QString::fromUtf8(col->name);
        if (col->col_type == MDB_OLE) {
            // Each OLE column gets a 64 KB buffer that oleBuffers holds until the rows are read;
            // libmdb numbers columns from 1, hence c + 1.
            oleBuffers.emplace_back(64 * 1024, '\0');
            mdb_bind_column(table, static_cast<int>(c) + 1, oleBuffers.back().data(), nullptr);
        }
    }
    // Rows come in stored order, and each row holds one value per column in the order of
    // out.columns.
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        QVector<QVariant> row;
        row.reserve(static_cast<int>(table->num_cols));
        for (unsigned c = 0; c < table->num_cols; ++c)
            row << columnValue(mdb, static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c)));
        out.rows.push_back(std::move(row));
    }
    return out;
}
