#pragma once

#include "docx_parts.h"

#include <QByteArray>

#include <vector>

class QTextDocument;

// Rich text (a QTextDocument, as the RTF reader gives it) in OOXML terms.
struct DocxBlock {
    enum class Kind { Paragraph, Table };
    Kind kind = Kind::Paragraph;
    DocxParagraph paragraph;  // Kind::Paragraph
    QByteArray table;         // Kind::Table: a complete <w:tbl> element
};

// The paragraphs and tables of `document` from first to last. Characters keep their font
// (an East Asian font also as the run's East Asian font), size, bold, italic, underline,
// strike-out, super- and subscript, colour and background; paragraphs their alignment,
// indents and spacing; tables their cells, column widths, spans and borders; pictures
// become inline drawings, stored as PNG in `pictures`. Pictures and tables wider than
// the page's text are scaled down to fit it.
std::vector<DocxBlock> richTextBlocks(const QTextDocument& document, DocxPictures& pictures);

// Whether a font family is an East Asian one (宋体, SimSun, Noto Sans CJK SC ...).
bool isEastAsianFont(const QString& family);
