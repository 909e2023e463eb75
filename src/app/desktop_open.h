#pragma once

#include <QString>

class QUrl;

// The desktop application that opens `url`: on Linux the desktop entry xdg-mime names for
// its scheme (a link) or its MIME type (a local file), or the BROWSER variable for a web or
// mail link; elsewhere the platform decides when asked, so any text that is not empty.
// Empty when nothing on this machine can open it.
QString desktopHandlerFor(const QUrl& url);

// Hands `url` to the desktop's application for it. False when there is none: starting
// xdg-open proves nothing, since it starts (and fails) even when no application exists.
// xdg-open's own output is kept off the terminal.
bool openWithDesktop(const QUrl& url);
