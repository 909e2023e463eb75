#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class Database;

// A question the user entered, as the entry window hands it over.
struct NewQuestion {
    QString chapterCode;
    QString answer;       // trimmed
    int optionCount = 1;  // stored in A2_1 and written into the id
    int typeCode = 0;
    QStringList examPointIds;  // attached exam points in list order, at most ten, no repeats
    QByteArray content;        // RTF
    QByteArray explanation;    // RTF; empty when the question has no explanation
};

// Stores a new question of the user's in one transaction: its tab_answ row (F1 = 2, the
// exam points from K3 on), its tab_exer row, and one more question in the counters of its
// chapter and the chapters above it, of each attached exam point and of the catalogue
// entries and groups they lie under (each row once, however many of the exam points lie
// under it). Returns the new id, or an empty text, with nothing written, when the
// numbers of user questions are used up. A database failure throws DbError with nothing
// written.
QString saveNewQuestion(Database& db, const NewQuestion& question);
