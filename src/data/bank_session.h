#pragma once

#include <QByteArray>
#include <QString>

class Database;

// Every run of the program on a bank is a session with a random id of its own, held in the
// bank's table tab_session. At the start of a session the id is written and checkpointed,
// so the bank file alone holds it; every change of the session carries it again, so every
// -wal the session leaves holds it too. A -wal whose id differs from the file's belongs to
// another copy of the bank or to another time, and must never be applied to this file:
// every copy of a bank shares its key salt, so SQLite itself cannot tell.

// Starts a session on `db`, a bank open for reading and writing: creates tab_session when it
// is missing, writes a fresh id, moves the -wal into the file and has every later write
// carry the id. Returns the id.
QString startBankSession(Database& db);

// The session id the open connection reads: empty for a bank without tab_session (a bank
// from before sessions, or never opened by this program).
QString bankSessionId(Database& db);

// Whether the -wal beside the bank at `path` may be applied to it: true when there is no
// -wal, or when the session id that `withWal` (the bank's check connection, which reads the
// -wal) reads equals the one the file alone holds. Reads only (see Database::openForCheck);
// a file that cannot be read raises DbError.
bool walBelongsToBank(Database& withWal, const QString& path, const QByteArray& key);
