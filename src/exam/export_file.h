#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A document could not be written.
class ExportError : public std::runtime_error {
  public:
    explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// `name` made fit for a file name on every desktop: characters a file name cannot hold
// (/ \ : * ? " < > | and control characters) become "_", blanks and dots at either end
// go, and it is cut to 80 characters; "试卷" when nothing is left.
QString safeFileName(const QString& name);

// The user's documents folder (created when missing); the home folder when the desktop
// names none.
QString documentsFolder();

// Writes `bytes` under a temporary name in `folder`, then renames the file to
// base + suffix or, when that name is taken, base + " (2)" + suffix, " (3)" and so on:
// an existing file is never replaced. Returns the path written. Raises ExportError, and
// leaves no temporary file behind, when the folder cannot take the file.
QString saveUnderFreeName(const QString& folder, const QString& base, const QString& suffix,
                          const QByteArray& bytes);
