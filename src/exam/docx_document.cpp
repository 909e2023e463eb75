#include "docx_document.h"

#include "docx_rich_text.h"

#include <QTextDocument>

void DocxDocument::typeText(const QString& text) {
    current_.runs += plainRunXml(text);
}

void DocxDocument::typeParagraph() {
    closeParagraph();
}

void DocxDocument::closeParagraph() {
    body_ += paragraphXml(current_);
    current_ = DocxParagraph();
    currentStyled_ = false;
}

void DocxDocument::insertPageBreak() {
    current_.runs += "<w:r><w:br w:type=\"page\"/></w:r>";
}

void DocxDocument::setParagraphStyle(const QString& styleId) {
    current_.format.style = styleId;
    currentStyled_ = !styleId.isEmpty();
}

void DocxDocument::paste(const QTextDocument& richText) {
    const std::vector<DocxBlock> blocks = richTextBlocks(richText, pictures_);
    bool first = true;
    bool afterTable = false;
    for (const DocxBlock& block : blocks) {
        if (block.kind == DocxBlock::Kind::Table) {
            // A table stands between paragraphs: one that holds text stays before it, an
            // empty one moves after it and keeps the insertion point.
            const DocxParagraph kept = current_;
            const bool keptStyled = currentStyled_;
            if (!current_.isEmpty())
                closeParagraph();
            body_ += block.table;
            if (kept.isEmpty()) {
                current_ = kept;
                currentStyled_ = keptStyled;
            }
            afterTable = true;
            first = false;
            continue;
        }
        // The first pasted paragraph, and one right after a table, continue the paragraph
        // at the insertion point; every other one begins after a paragraph mark.
        if (!first && !afterTable)
            closeParagraph();
        if (!currentStyled_) {
            const QString style = current_.format.style;
            current_.format = block.paragraph.format;
            current_.format.style = style;
        }
        current_.runs += block.paragraph.runs;
        first = false;
        afterTable = false;
    }
}

QByteArray DocxDocument::documentXml() const {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<w:body>";
    xml += body_;
    // The paragraph at the insertion point is the document's last one.
    xml += paragraphXml(current_);
    xml += "<w:sectPr><w:pgSz w:w=\"" + QByteArray::number(kDocxPageWidth) + "\" w:h=\"" +
           QByteArray::number(kDocxPageHeight) + "\"/><w:pgMar w:top=\"" +
           QByteArray::number(kDocxMargin) + "\" w:right=\"" + QByteArray::number(kDocxMargin) +
           "\" w:bottom=\"" + QByteArray::number(kDocxMargin) + "\" w:left=\"" +
           QByteArray::number(kDocxMargin) +
           "\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr>";
    xml += "</w:body></w:document>";
    return xml;
}
