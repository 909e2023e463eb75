#pragma once

#include "docx_parts.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QTextDocument;

// A word-processor document built the way a person builds it at the keyboard: text typed
// at the insertion point, paragraph marks, a page break, rich text pasted in. The
// insertion point is always at the end of the document, in its last paragraph.
//
// Pasting follows the word processor: the first pasted paragraph continues the paragraph
// at the insertion point, each further pasted paragraph starts a new one, and the
// insertion point ends after the last pasted character. A pasted paragraph keeps its
// alignment, indents and spacing (the paragraph at the insertion point takes those of the
// first pasted paragraph unless it has a style of its own); characters keep their
// formats; tables and pictures come along (see docx_rich_text.h). A table pasted into a
// paragraph that holds text goes after that paragraph; the insertion point is then in a
// new empty paragraph after the table. Typed text and new paragraphs take the plain style.
class DocxDocument {
  public:
    void typeText(const QString& text);
    void typeParagraph();
    // A page break at the insertion point: what follows it starts a new page.
    void insertPageBreak();
    void paste(const QTextDocument& richText);
    // The style (a style id of docx_package's styles) of the paragraph at the insertion point.
    void setParagraphStyle(const QString& styleId);

    // The title in the document's properties.
    void setTitle(const QString& title) { title_ = title; }
    QString title() const { return title_; }

    // word/document.xml, complete.
    QByteArray documentXml() const;
    const std::vector<DocxMedia>& media() const { return pictures_.media(); }

  private:
    void closeParagraph();

    QByteArray body_;  // finished paragraphs and tables
    DocxParagraph current_;
    bool currentStyled_ = false;  // the paragraph at the insertion point has a style
    DocxPictures pictures_;
    QString title_;
};
