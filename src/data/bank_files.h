#pragma once

#include <QString>

// The files SQLite keeps beside a bank in WAL mode: the log of recent changes and its index.
QString walPathOf(const QString& bankPath);
QString shmPathOf(const QString& bankPath);

// Readies the files of a bank that passed its read-only check for a read-write open and
// returns what still stops writing: the path of the bank, its folder or its -wal when one of
// them cannot be written, or an empty text.
//
// The -shm only indexes the -wal and the first connection rebuilds it, so one that cannot be
// written (left by a start on a read-only bank) is removed. An empty -wal that cannot be
// written is removed as well; a -wal with changes in it is made writable when the user owns
// it, since it holds committed work.
QString prepareBankForWriting(const QString& bankPath);
