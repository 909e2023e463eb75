#pragma once

#include <QTextEdit>

class QImage;
class QTextDocument;

// A rich-text editor for a question's texts. Besides text with its formats it takes
// pictures: pasted or dropped (an image or picture files), or inserted from a file, held in
// the document as image resources, so the RTF writer stores them with the text.
class RichTextEdit : public QTextEdit {
    Q_OBJECT
  public:
    explicit RichTextEdit(QWidget* parent = nullptr);

    // Puts `image` at the cursor, shown no wider than the editor.
    void insertPicture(const QImage& image);

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

// Whether a document holds anything: text other than blanks, or a picture.
bool documentHasContent(const QTextDocument* document);
