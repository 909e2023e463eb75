/*
 * Turns a paper name into a portable file name, finds the documents folder, and writes bytes to a
 * temporary file that is then renamed to the first free numbered name. safeFileName yields the
 * base that saveUnderFreeName numbers. documentsFolder creates its folder, while saveUnderFreeName
 * requires one that already exists.
 */
#include "export_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// 80 Chinese characters and " (9999).docx" stay within the 255 bytes a file name may have.
constexpr int kMaxNameLength = 80;
constexpr int kMaxNumber = 9999;

bool unfitForFileName(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c);
}

}  // namespace

QString safeFileName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += unfitForFileName(c) ? QChar(u'_') : c;
    // Blanks and dots go from both ends. For example, " .a:b. " first becomes " .a_b. " and then
    // "a_b".
    const auto trimEnds = [](QString& s) {
        while (!s.isEmpty() && (s.front().isSpace() || s.front() == u'.'))
            s.remove(0, 1);
        while (!s.isEmpty() && (s.back().isSpace() || s.back() == u'.'))
            s.chop(1);
    };
    trimEnds(out);
    if (out.size() > kMaxNameLength) {
        out.truncate(kMaxNameLength);
        // Cutting at 80 can split a surrogate pair, so the lone high surrogate is dropped.
        // Trimming runs again because the cut may leave a blank or dot at the end.
        if (out.back().isHighSurrogate())
            out.chop(1);
        trimEnds(out);
    }
    return out.isEmpty() ? QStringLiteral("试卷") : out;
}

QString documentsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    return folder;
}

QString saveUnderFreeName(const QString& folder, const QString& base, const QString& suffix,
                          const QByteArray& bytes) {
    const QDir dir(folder);
    if (!dir.exists())
        throw ExportError(QStringLiteral("no folder %1").arg(folder));
    // The temporary file sits in the target folder, so the later rename stays within one folder.
    // Until setAutoRemove(false), any throw removes it when the object is destroyed.
    QTemporaryFile file(dir.filePath(QStringLiteral(".lorvane-export-XXXXXX.part")));
    if (!file.open())
        throw ExportError(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw ExportError(file.errorString());
    file.close();
    for (int number = 1; number <= kMaxNumber; ++number) {
        const QString candidate = dir.filePath(
            number == 1 ? base + suffix
                        : QStringLiteral("%1 (%2)%3").arg(base).arg(number).arg(suffix));
        if (QFileInfo::exists(candidate))
            continue;
        // The rename never replaces a file: one made meanwhile under this name makes it
        // fail, and the next number is tried.
        if (file.rename(candidate)) {
            file.setAutoRemove(false);
            return candidate;
        }
        // A rename that failed while the name is still free is a real error, not a name taken
        // meanwhile.
        if (!QFileInfo::exists(candidate))
            throw ExportError(file.errorString());
    }
    throw ExportError(QStringLiteral("no free name for %1").arg(base));
}
