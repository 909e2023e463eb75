#pragma once

#include "table_rows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

// A Jet date as this program stores it, "yyyy-MM-dd": Jet keeps whole days since 1899-12-30
// and the time of day as the fraction; before that day the days are negative and the time
// still counts forwards, so -1.25 is 1899-12-29. Empty for a value beyond any calendar.
QString jetDayText(double value);

// A Jet database (an Access .mdb of Jet 3 or Jet 4), read through libmdb and never
// written. Text arrives as UTF-8: Jet 4 keeps it as UCS-2, Jet 3 in the code page of the
// machine that wrote it, which for this program's files is GBK.
class JetFile final : public TableSource {
  public:
    // Opens `path`; `jet3Charset` is the code page of Jet 3 text (an iconv name). Raises
    // DbError when the file cannot be opened as a Jet database.
    explicit JetFile(const QString& path, const QByteArray& jet3Charset = "CP936");
    ~JetFile() override;
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    // Whether the file starts as a Jet database does (Jet 3, Jet 4 or ACE).
    static bool looksLikeJet(const QString& path);

    bool isJet3() const;
    // The user tables in catalogue order (no system or linked tables).
    QStringList tableNames() const override;
    // Every row of the table `name`, in stored order, as this program stores values: whole
    // numbers as integers, other numbers as doubles, text and memo columns as text, OLE and
    // binary columns as their raw bytes, dates as "yyyy-MM-dd"; an empty or missing value is
    // NULL. Raises DbError for a table that is not there.
    TableRows readTable(const QString& name) const override;

  private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};
