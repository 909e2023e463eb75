/*
 * Decides whether a desktop application will open a URL, and opens it there. On Unix other than
 * macOS, it asks xdg-mime for the default handler of the file's MIME type or the link's scheme,
 * and only then runs xdg-open detached. Other platforms hand the URL straight to QDesktopServices.
 */
#include "desktop_open.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#define LORVANE_XDG_OPEN 1
#endif

#ifdef LORVANE_XDG_OPEN
namespace {

// xdg-mime's default application for `mimeType` ("text/html", "x-scheme-handler/https").
QString xdgDefaultFor(const QString& mimeType) {
    QProcess query;
    query.setStandardErrorFile(QProcess::nullDevice());
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // The query waits up to 10 s. A timeout, crash or non-zero exit gives an empty string, and the
    // process is killed and waited on briefly.
    if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    // Trimming drops the newline xdg-mime prints after the desktop file name.
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

}  // namespace
#endif

QString desktopHandlerFor(const QUrl& url) {
#ifdef LORVANE_XDG_OPEN
    if (url.isLocalFile()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(url.toLocalFile());
        QString handler = xdgDefaultFor(type.name());
        // An application registered for a broader type (text/plain for a .csv) also does.
        for (const QString& parent : type.allAncestors()) {
            if (!handler.isEmpty())
                break;
            handler = xdgDefaultFor(parent);
        }
        return handler;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty())
        return {};
    const QString handler = xdgDefaultFor(QStringLiteral("x-scheme-handler/") + scheme);
    if (!handler.isEmpty())
        return handler;
    // xdg-open hands web and mail links to $BROWSER when no desktop entry takes them.
    const QString browser = qEnvironmentVariable("BROWSER");
    // $BROWSER counts only for http, https and mailto links; an unset variable still gives an
    // empty result.
    const bool webOrMail = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                           scheme == QLatin1String("mailto");
    return webOrMail ? browser : QString();
#else
    // On other platforms, any valid URL counts as handled, and its text is returned.
    return url.isValid() ? url.toString() : QString();
#endif
}

bool openWithDesktop(const QUrl& url) {
#ifdef LORVANE_XDG_OPEN
    // A URL with no handler is refused before any process is started.
    if (desktopHandlerFor(url).isEmpty())
        return false;
    QProcess open;
    open.setProgram(QStringLiteral("xdg-open"));
    // A local file is passed as a plain path; any other URL is passed fully encoded.
    open.setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    open.setStandardOutputFile(QProcess::nullDevice());
    open.setStandardErrorFile(QProcess::nullDevice());
    // The result tells only whether xdg-open started, not whether the target opened.
    return open.startDetached();
#else
    return QDesktopServices::openUrl(url);
#endif
}
