/*
 * Converts a QTextDocument into OOXML blocks: paragraphs with their runs, and tables as finished
 * <w:tbl> markup. Converter walks the frames from the root frame. Each text block becomes a
 * DocxParagraph, and each QTextTable becomes table XML whose cells are walked again with a
 * narrower width, so pictures and nested tables fit their cell. Pictures are encoded as PNG and
 * registered in the shared DocxPictures, which hands out their relationship and drawing ids. They
 * are scaled to the width available at that point. Widths are in twips, and picture sizes are
 * pixels turned into EMU.
 */
#include "docx_rich_text.h"

#include "document_images.h"
#include "table_widths.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// This is the narrowest column asked of tableColumnTwips and the floor for a cell's content width.
// Columns squeezed to fit the page may still go down to half of it.
constexpr int kMinColumnWidth = 300;  // twips

QByteArray number(qint64 value) {
    return QByteArray::number(value);
}

// QColor::name gives "#rrggbb"; dropping the '#' and upper-casing gives the six-digit form that
// w:color and w:fill take, e.g. "#ff8000" becomes "FF8000".
QByteArray hexColor(const QColor& color) {
    return color.name(QColor::HexRgb).mid(1).toUpper().toLatin1();
}

// Only the first family of a fallback list is used. An unset or empty list gives an empty name,
// and then no w:rFonts is written.
QString firstFamily(const QTextCharFormat& format) {
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty())
            return families.first();
    }
    return {};
}

QByteArray runProperties(const QTextCharFormat& format) {
    QByteArray p;
    // The order of these elements is the one the schema prescribes.
    const QString family = firstFamily(format);
    if (!family.isEmpty()) {
        const QByteArray name = xmlText(family);
        p += "<w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name + "\"";
        // w:eastAsia is set only for East Asian families, so a Latin family leaves the East Asian
        // font to the styles.
        if (isEastAsianFont(family))
            p += " w:eastAsia=\"" + name + "\"";
        p += "/>";
    }
    // Weight counts only when it is set explicitly; DemiBold and anything heavier become bold.
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold)
        p += "<w:b/><w:bCs/>";
    if (format.fontItalic())
        p += "<w:i/><w:iCs/>";
    if (format.fontStrikeOut())
        p += "<w:strike/>";
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush)
        p += "<w:color w:val=\"" + hexColor(format.foreground().color()) + "\"/>";
    // A point size takes precedence; otherwise a pixel size becomes points at 0.75. w:sz is in
    // half-points with a floor of 2: 14 px gives 10.5 pt and then 21, while 0.4 pt gives 2 rather
    // than 1.
    double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : 0;
    if (points <= 0 && format.hasProperty(QTextFormat::FontPixelSize))
        points = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    if (points > 0) {
        const QByteArray half = number(std::max<qint64>(2, std::lround(points * 2)));
        p += "<w:sz w:val=\"" + half + "\"/><w:szCs w:val=\"" + half + "\"/>";
    }
    if (format.fontUnderline())
        p += "<w:u w:val=\"single\"/>";
    if (format.hasProperty(QTextFormat::BackgroundBrush) &&
        format.background().style() != Qt::NoBrush) {
        p += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"" +
             hexColor(format.background().color()) + "\"/>";
    }
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        p += "<w:vertAlign w:val=\"superscript\"/>";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        p += "<w:vertAlign w:val=\"subscript\"/>";
    // A format with nothing set gives no empty <w:rPr>.
    return p.isEmpty() ? p : "<w:rPr>" + p + "</w:rPr>";
}

// The run content of a text: tabs and line breaks become their own elements.
QByteArray runContent(QStringView text) {
    QByteArray out;
    QString pending;
    // Plain characters gather in pending and are flushed before each <w:tab/> or <w:br/>, so
    // "a\tb" becomes <w:t>a</w:t><w:tab/><w:t>b</w:t>.
    const auto flush = [&]() {
        if (!pending.isEmpty())
            out += "<w:t xml:space=\"preserve\">" + xmlText(pending) + "</w:t>";
        pending.clear();
    };
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'\t':
                flush();
                out += "<w:tab/>";
                break;
            case u'\n':
            case u'\r':
            case 0x2028:  // QChar::LineSeparator
            case 0x2029:
                flush();
                out += "<w:br/>";
                break;
            // Image fragments are turned into pictures by paragraph before their text reaches this
            // point, so any object character left here is dropped.
            case 0xFFFC:  // an object without a picture has nothing to show
                break;
            default:
                pending += c;
        }
    }
    flush();
    return out;
}

// Holds the document, which is used for image lookup and indent width, and the picture store that
// every picture run adds to. One Converter serves a whole document, including the cells of nested
// tables.
class Converter {
  public:
    Converter(const QTextDocument& document, DocxPictures& pictures)
        : document_(document), pictures_(pictures) {}

    std::vector<DocxBlock> frameBlocks(const QTextFrame* frame, int width) {
        std::vector<DocxBlock> blocks;
        collect(frame->begin(), width, blocks);
        return blocks;
    }

  private:
    // A table frame becomes one Table block. Any other frame is flattened, with its blocks
    // appended in place in document order. Positions that are neither a frame nor a valid block
    // are skipped.
    void collect(QTextFrame::iterator it, int width, std::vector<DocxBlock>& blocks) {
        for (; !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                if (const auto* table = qobject_cast<const QTextTable*>(child)) {
                    DocxBlock b;
                    b.kind = DocxBlock::Kind::Table;
                    b.table = tableXml(table, width);
                    blocks.push_back(std::move(b));
                } else {
                    collect(child->begin(), width, blocks);  // other frames: their content
                }
            } else if (it.currentBlock().isValid()) {
                DocxBlock b;
                b.paragraph = paragraph(it.currentBlock(), width);
                blocks.push_back(std::move(b));
            }
        }
    }

    DocxParagraph paragraph(const QTextBlock& block, int width) {
        DocxParagraph p;
        const QTextBlockFormat f = block.blockFormat();
        if (f.hasProperty(QTextFormat::BlockAlignment)) {
            // Alignment is written only when the block sets it explicitly; otherwise the style's
            // alignment applies. Anything that is not centre, justify or right becomes "left".
            const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
            if (a & Qt::AlignHCenter)
                p.format.alignment = QStringLiteral("center");
            else if (a & Qt::AlignJustify)
                p.format.alignment = QStringLiteral("both");
            else if (a & (Qt::AlignRight | Qt::AlignTrailing))
                p.format.alignment = QStringLiteral("right");
            else
                p.format.alignment = QStringLiteral("left");
        }
        // Qt's indent level counts in steps of the document's indent width and is added to the
        // left margin before conversion. For example, level 2 at an indent width of 40 adds 80
        // pixels.
        const double indent = f.indent() * document_.indentWidth();
        p.format.leftIndent = std::max(0, pixelsToTwips(f.leftMargin() + indent));
        p.format.rightIndent = std::max(0, pixelsToTwips(f.rightMargin()));
        // The first-line indent may be negative, and paragraphXml then writes it as a hanging
        // indent. The other four values are clamped at zero.
        p.format.firstLineIndent = pixelsToTwips(f.textIndent());
        p.format.spaceBefore = std::max(0, pixelsToTwips(f.topMargin()));
        p.format.spaceAfter = std::max(0, pixelsToTwips(f.bottomMargin()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat cf = fragment.charFormat();
            if (cf.isImageFormat()) {
                // An image fragment may hold several object characters with the same format. Each
                // one becomes its own picture run and its own stored PNG.
                for (int i = 0; i < fragment.length(); ++i)
                    p.runs += pictureRun(cf.toImageFormat(), width);
                continue;
            }
            // A fragment left without content, such as one holding only U+FFFC, adds no run.
            const QByteArray content = runContent(fragment.text());
            if (!content.isEmpty())
                p.runs += "<w:r>" + runProperties(cf) + content + "</w:r>";
        }
        return p;
    }

    QByteArray pictureRun(const QTextImageFormat& format, int width) {
        const QImage image = documentImage(document_, format.name());
        // An image that documentImage cannot supply is replaced by placeholder text rather than an
        // empty drawing.
        if (image.isNull())
            return "<w:r>" + runContent(u"[图片]") + "</w:r>";
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Sizes are in pixels. A missing side follows the image's aspect ratio: width 200 on a
        // 400×300 image gives height 150. With neither side set, the image's own size is used.
        double w = format.width() > 0 ? format.width() : 0;
        double h = format.height() > 0 ? format.height() : 0;
        if (w <= 0 && h > 0)
            w = h * image.width() / image.height();
        else if (h <= 0 && w > 0)
            h = w * image.height() / image.width();
        if (w <= 0 || h <= 0) {
            w = image.width();
            h = image.height();
        }
        // room is the available width in pixels. A wider picture is scaled down with its aspect
        // kept, so 800×600 into a room of 600 becomes 600×450.
        const double room = width / kTwipsPerPixel;
        if (w > room) {
            h = h * room / w;
            w = room;
        }
        // The EMU extents are at least 1, so a tiny picture never gets a zero size.
        const QByteArray cx = number(std::max<qint64>(1, std::llround(w * kDocxEmuPerPixel)));
        const QByteArray cy = number(std::max<qint64>(1, std::llround(h * kDocxEmuPerPixel)));
        // The PNG is registered before the markup is built. r:embed refers to its relationship id,
        // and the same drawing id fills both docPr and cNvPr.
        const QByteArray rid = pictures_.add(png).toLatin1();
        const QByteArray id = number(pictures_.nextDrawingId());
        return "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
               "<wp:extent cx=\"" +
               cx + "\" cy=\"" + cy +
               "\"/>"
               "<wp:docPr id=\"" +
               id + "\" name=\"Picture " + id +
               "\"/>"
               "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/>"
               "</wp:cNvGraphicFramePr>"
               "<a:graphic><a:graphicData "
               "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" +
               id + "\" name=\"Picture " + id +
               "\"/><pic:cNvPicPr/></pic:nvPicPr>"
               "<pic:blipFill><a:blip r:embed=\"" +
               rid +
               "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
               "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
               cx + "\" cy=\"" + cy +
               "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
               "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
    }

    // Column widths in twips that fit into `width`.
    std::vector<int> columnWidths(const QTextTable* table, int width) const {
        // If the widths overshoot, each is scaled by width/total with a floor of 150 twips. For
        // example, 6000 and 6000 into 9026 become 4513 each. When many columns reach the floor,
        // the sum can stay above width.
        std::vector<int> widths = tableColumnTwips(table, width, kMinColumnWidth);
        qint64 total = 0;
        for (const int w : widths)
            total += w;
        if (total > width) {
            for (int& w : widths)
                w = std::max(kMinColumnWidth / 2, static_cast<int>(qint64(w) * width / total));
        }
        return widths;
    }

    QByteArray tableXml(const QTextTable* table, int width) {
        const std::vector<int> widths = columnWidths(table, width);
        qint64 total = 0;
        QByteArray grid = "<w:tblGrid>";
        for (const int w : widths) {
            grid += "<w:gridCol w:w=\"" + number(w) + "\"/>";
            total += w;
        }
        grid += "</w:tblGrid>";
        // The table width is the sum of the grid columns. The fixed layout keeps those widths
        // instead of sizing columns to their content.
        QByteArray props = "<w:tblPr><w:tblW w:w=\"" + number(total) + "\" w:type=\"dxa\"/>";
        // Any border width above zero gives the same thin single lines on all outer and inner
        // edges; Qt's border width itself is not carried over.
        if (table->format().border() > 0) {
            props += "<w:tblBorders>";
            for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
                props += "<w:";
                props += side;
                props += " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
            }
            props += "</w:tblBorders>";
        }
        props += "<w:tblLayout w:type=\"fixed\"/></w:tblPr>";

        QByteArray out = "<w:tbl>" + props + grid;
        for (int r = 0; r < table->rows(); ++r) {
            out += "<w:tr>";
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt returns the spanning cell for every position it covers. Positions right
                // of its first column are skipped, because gridSpan already accounts for them.
                if (!cell.isValid() || cell.column() != c)
                    continue;  // covered by a neighbour on its left
                const int span = std::max(1, cell.columnSpan());
                int cellWidth = 0;
                // The cell width is the sum of the grid columns the cell spans, stopping at the
                // last grid column.
                for (int k = c; k < c + span && k < int(widths.size()); ++k)
                    cellWidth += widths[k];
                QByteArray tc =
                    "<w:tc><w:tcPr><w:tcW w:w=\"" + number(cellWidth) + "\" w:type=\"dxa\"/>";
                if (span > 1)
                    tc += "<w:gridSpan w:val=\"" + number(span) + "\"/>";
                // Rows below a merged cell's first row still get a <w:tc> with a bare vMerge and
                // an empty paragraph, because every row must fill its grid. The first row starts
                // the merge with restart.
                const bool covered = cell.row() != r;  // continues a cell from above
                if (covered)
                    tc += "<w:vMerge/>";
                else if (cell.rowSpan() > 1)
                    tc += "<w:vMerge w:val=\"restart\"/>";
                tc += "</w:tcPr>";
                tc += covered ? QByteArray("<w:p/>") : cellContent(cell, cellWidth);
                tc += "</w:tc>";
                out += tc;
            }
            out += "</w:tr>";
        }
        out += "</w:tbl>";
        return out;
    }

    QByteArray cellContent(const QTextTableCell& cell, int width) {
        std::vector<DocxBlock> blocks;
        // Content is laid out 216 twips narrower than the cell and never narrower than
        // kMinColumnWidth, so a 1000-twip cell fits its pictures and nested tables into 784.
        collect(cell.begin(), std::max(kMinColumnWidth, width - 216), blocks);
        QByteArray out;
        for (const DocxBlock& b : blocks)
            out += b.kind == DocxBlock::Kind::Table ? b.table : paragraphXml(b.paragraph);
        // A cell ends with a paragraph.
        if (blocks.empty() || blocks.back().kind == DocxBlock::Kind::Table)
            out += "<w:p/>";
        return out;
    }

    const QTextDocument& document_;
    DocxPictures& pictures_;
};

}  // namespace

// Any character at or above U+0080 counts as East Asian, so a localized name such as 宋体 matches at
// once. Other names get a case-insensitive substring check, so "Noto Serif CJK SC" matches "noto
// serif cjk".
bool isEastAsianFont(const QString& family) {
    for (const QChar c : family) {
        if (c.unicode() >= 0x80)
            return true;
    }
    static constexpr const char* kNames[] = {
        "simsun",        "nsimsun",        "simhei",
        "kaiti",         "fangsong",       "yahei",
        "youyuan",       "lisu",           "stsong",
        "stheiti",       "stkaiti",        "stfangsong",
        "dengxian",      "mingliu",        "pmingliu",
        "noto sans cjk", "noto serif cjk", "source han",
        "wenquanyi",     "ar pl",          "droid sans fallback",
        "ms gothic",     "ms mincho",      "batang",
        "gulim",         "malgun"};
    const QString lower = family.toLower();
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const char* n) { return lower.contains(QLatin1String(n)); });
}

// The root frame is fitted to the text width between the page margins, and every picture met along
// the way is stored in pictures.
std::vector<DocxBlock> richTextBlocks(const QTextDocument& document, DocxPictures& pictures) {
    return Converter(document, pictures).frameBlocks(document.rootFrame(), kDocxTextWidth);
}
