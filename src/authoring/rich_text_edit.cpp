/*
 * A QTextEdit that takes pictures as well as formatted text. Pasted or dropped data is checked in
 * order: an image that comes with no text, then a set of local picture files, and anything else
 * goes to QTextEdit's own handling. insertPicture stores each image as a document resource under a
 * new unique name and inserts an image format that refers to it, scaled down to fit the view.
 * documentHasContent tells an empty document from one with text or pictures.
 */
#include "rich_text_edit.h"

#include "jet_text.h"

#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace {

// A picture alone on the clipboard (a screenshot, "copy image"): no text comes with it.
bool isPictureOnly(const QMimeData* source) {
    // An image that comes with nonblank text is not treated as a picture alone and goes on to the
    // other checks.
    return source->hasImage() && jetTrim(source->text()).isEmpty();
}

// Picture files dropped or pasted from a file manager: every one of them a readable image.
QList<QImage> pictureFiles(const QMimeData* source) {
    QList<QImage> images;
    if (!source->hasUrls())
        return images;
    for (const QUrl& url : source->urls()) {
        const QImage image(url.toLocalFile());
        // A single URL that is not a local file or not a readable image empties the whole set, so
        // a mixed drop falls back to normal insertion.
        if (!url.isLocalFile() || image.isNull())
            return {};
        images << image;
    }
    return images;
}

}  // namespace

RichTextEdit::RichTextEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    setTabChangesFocus(true);
}

void RichTextEdit::insertPicture(const QImage& image) {
    if (image.isNull())
        return;
    // A new UUID for each picture stops two pastes from sharing, or replacing, one resource name.
    const QString name =
        QStringLiteral("picture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    // A large picture is shown scaled to the editor's width; it keeps its own pixels.
    const int room =
        std::max(80, viewport()->width() - 2 * static_cast<int>(document()->documentMargin()) - 8);
    if (image.width() > room) {
        format.setWidth(room);
        format.setHeight(static_cast<double>(image.height()) * room / image.width());
    }
    textCursor().insertImage(format);
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    // Images and URLs are accepted here so that such drops reach insertFromMimeData.
    return source->hasImage() || source->hasUrls() || QTextEdit::canInsertFromMimeData(source);
}

void RichTextEdit::insertFromMimeData(const QMimeData* source) {
    if (isPictureOnly(source)) {
        insertPicture(qvariant_cast<QImage>(source->imageData()));
        return;
    }
    const QList<QImage> files = pictureFiles(source);
    if (!files.isEmpty()) {
        for (const QImage& image : files)
            insertPicture(image);
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

bool documentHasContent(const QTextDocument* document) {
    // Pictures appear in plain text as object replacement characters, so those are removed before
    // the check for text.
    if (!jetTrim(document->toPlainText().remove(QChar::ObjectReplacementCharacter)).isEmpty())
        return true;
    // Walks every fragment looking for an image format, since the plain-text check ignores
    // pictures.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return true;
        }
    }
    return false;
}
