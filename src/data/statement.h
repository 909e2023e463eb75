#pragma once

#include "database.h"

#include <QStringList>

struct sqlite3_stmt;

// A prepared statement, finalized when it goes out of scope.
class Statement {
  public:
    Statement(Database& db, const QString& sql);
    // The first statement of the UTF-8 text [sql, sql + bytes); `tail` receives where the
    // rest begins. Empty when the text holds only blanks or comments.
    Statement(Database& db, const char* sql, int bytes, const char** tail);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QVariant& value);  // 1-based
    void bindAll(const Params& params);
    // Steps once; true while a row is available.
    bool step();
    // Steps to the end; returns the rows changed.
    int execute();
    void reset();
    bool isEmpty() const { return stmt_ == nullptr; }

    int columnCount() const;
    QString columnName(int i) const;
    QString declaredType(int i) const;
    QVariant column(int i) const;
    QStringList columnNames() const;

  private:
    void prepare(const char* sql, int bytes, const char** tail);
    // The first step of a statement that writes: a write outside any transaction is wrapped
    // in one, so that it carries the connection's write stamp.
    int firstWriteStep();

    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool stepped_ = false;
    int changes_ = 0;
};
