#pragma once

#include <QString>
#include <QStringList>

class TDM1;

// How an upgrade ended; each outcome has its own message in the upgrade window.
enum class UpgradeResult {
    Done,            // rows appended, the upgrade recorded
    CannotOpen,      // no such file, or neither a Jet database nor a plain SQLite one
    ForeignProduct,  // the file's product mark is not in the bank
    AlreadyApplied,  // the file's upgrade mark is already in the bank
    Failed,          // a table, column or row could not go in; the bank is as it was
};

// The tables an upgrade appends to, in the order it appends them.
QStringList upgradeTableNames();

// Applies the upgrade file at `Path` to dm's bank. The file is a Jet database or a plain
// SQLite file with the same tables. The first row of its tab_sj gives the upgrade and
// product marks (a file without tab_sj, or with an empty one, has empty marks): the bank
// must know the product and must not have the upgrade yet. Then tab_kmmc, tab_exer,
// tab_answ, tab_rule and tab_fgmc are appended (see appendRows: columns by name, a column
// the bank lacks fails the upgrade, a bank column the file lacks takes its default) and the
// marks recorded in tab_sj, all in one transaction: any failure leaves the bank as it was.
// After an upgrade every open dataset of dm is closed, so windows read the new rows. The
// file is released before the routine returns, whatever the outcome.
UpgradeResult UpgradeFromFile(TDM1& dm, const QString& Path);
