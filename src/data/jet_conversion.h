#pragma once

#include <QString>

// Converts the Jet bank at `path` (the bank of an earlier version of the program) into an
// encrypted bank of this program at the same place, in one go. Every table is created from
// this program's schema, the paper tables (tab_examN) with the paper's statement, and
// filled from the Jet file in key order; Jet columns the schema lacks are left out and
// named in a log line, NULL counters become 0, other Jet tables are left out. The original
// is kept beside the new bank with ".jet" before ".mdb" (and a number when that name is
// taken). Returns the path of the kept original. A file that is not a bank (a fixed table
// missing) or any other failure raises DbError, with the original where it was and nothing
// else left behind.
QString convertJetBank(const QString& path);

class TableSource;

// Writes a new encrypted bank at `target` (a new file) from the tables of an earlier bank,
// as convertJetBank does: the fixed tables and the paper tables, each created from this
// program's schema. Raises DbError when a fixed table is missing or a row is refused.
void writeConvertedBank(const TableSource& source, const QString& target);

// Where convertJetBank keeps the original of `path`.
QString keptJetBankPath(const QString& path);

// Finishes or undoes a conversion that a crash or a power cut stopped between its two
// renames, which leaves nothing at `path`: the converted bank (`path` + ".new", complete
// before the first rename) is put in place, or else the newest kept original goes back, to
// be converted again. Nothing happens while a file is at `path`. True when it moved a file.
bool recoverJetConversion(const QString& path);
