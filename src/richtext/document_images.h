#pragma once

#include <QImage>
#include <QString>

class QTextDocument;

// The picture that the image named `name` in `document` shows, for the writers that put a
// document's pictures into a file of another kind: the document's image resource (an image,
// a pixmap or encoded bytes), else the file the name points to. Null when none can be read.
QImage documentImage(const QTextDocument& document, const QString& name);
