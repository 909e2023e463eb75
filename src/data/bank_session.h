#pragma once

#include <QByteArray>
#include <QString>

class Database;

// Every run of the program on a bank is a session with a random id of its own, held in the
// user_version field of the bank's header (page 1). At the start of a session the id is
// written and checkpointed, so the bank file alone holds it; every transaction of the
// session writes it again, so page 1 with the id is among the pages of every change the
// session leaves in the -wal. A -wal read with the file shows the id of the session that
// wrote it; when that differs from the file's own, the -wal belongs to another copy of the
// bank or to another time and must never be applied to this file: every copy of a bank
// shares its key salt, so SQLite itself cannot tell.
//
// The id lives in the header rather than in a table because a table's pages need not be in
// a foreign -wal (a copy's schema pages were checkpointed into the copy), while page 1 is
// in every transaction the stamp marks.

// Starts a session on `db`, a bank open for reading and writing: writes a fresh id, moves
// the -wal into the file and has every later write carry the id. Returns the id.
qint64 startBankSession(Database& db);

// The session id the open connection reads: 0 for a bank no session of this program wrote.
qint64 bankSessionId(Database& db);

// Whether the -wal beside the bank at `path` may be applied to it: true when there is no
// -wal, or when the session id that `withWal` (the bank's check connection, which reads the
// -wal) reads equals the one the file alone holds. Reads only (see Database::openForCheck);
// a file that cannot be read raises DbError.
bool walBelongsToBank(Database& withWal, const QString& path, const QByteArray& key);
