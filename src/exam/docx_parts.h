#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The pieces a WordprocessingML body is made of, as this program writes them.

// Formats of a paragraph.
struct DocxParagraphFormat {
    QString style;       // a style id of styles.xml; empty: the plain style
    QString alignment;   // "left", "center", "right", "both"; empty: the style's
    int leftIndent = 0;  // twips
    int rightIndent = 0;
    int firstLineIndent = 0;  // negative: hanging
    int spaceBefore = 0;
    int spaceAfter = 0;
};

// A paragraph under construction: its format and its runs (<w:r> elements).
struct DocxParagraph {
    DocxParagraphFormat format;
    QByteArray runs;
    bool isEmpty() const { return runs.isEmpty(); }
};

// The <w:p> element of a paragraph.
QByteArray paragraphXml(const DocxParagraph& paragraph);

// A run of plain text in the style of its paragraph.
QByteArray plainRunXml(const QString& text);

// A text as OOXML character data: markup characters escaped, characters XML cannot hold
// left out. Tabs and line breaks inside a run are the caller's (see plainRunXml).
QByteArray xmlText(const QString& text);

// A picture the document shows, stored in the package as word/media/<fileName>.
struct DocxMedia {
    QString relationshipId;  // referenced from document.xml
    QString fileName;        // "image1.png"
    QByteArray png;
};

// The pictures of one document and the ids its drawings need.
class DocxPictures {
  public:
    // Stores a PNG picture; returns the relationship id that document.xml refers to.
    QString add(const QByteArray& png);
    // A new id for a drawing object, unique in the document.
    int nextDrawingId() { return ++drawings_; }
    const std::vector<DocxMedia>& media() const { return media_; }

  private:
    std::vector<DocxMedia> media_;
    int drawings_ = 0;
};

// Page geometry (A4, margins of one inch), in twips: pictures and tables are fitted to
// the width between the margins.
constexpr int kDocxPageWidth = 11906;
constexpr int kDocxPageHeight = 16838;
constexpr int kDocxMargin = 1440;
constexpr int kDocxTextWidth = kDocxPageWidth - 2 * kDocxMargin;
constexpr int kDocxEmuPerPixel = 9525;
