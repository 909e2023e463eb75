/*
 * Finds the picture behind an image name by trying, in turn, the document's image resource, the
 * name as a file path and the name as a local-file URL.
 */
#include "document_images.h"

#include <QPixmap>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

QImage documentImage(const QTextDocument& document, const QString& name) {
    QImage image;
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    switch (resource.typeId()) {
        case QMetaType::QImage:
            image = resource.value<QImage>();
            break;
        case QMetaType::QPixmap:
            image = resource.value<QPixmap>().toImage();
            break;
        case QMetaType::QByteArray:
            image.loadFromData(resource.toByteArray());
            break;
        default:
            break;
    }
    // The name itself is tried as a path when the resource is missing or its bytes do not decode.
    if (image.isNull() && !name.isEmpty())
        image.load(name);
    // Only a file URL gives a local path here, so a plain path or an empty name skips this last
    // try.
    const QString localFile = QUrl(name).toLocalFile();
    if (image.isNull() && !localFile.isEmpty())
        image.load(localFile);
    return image;
}
