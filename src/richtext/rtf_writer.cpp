/*
 * Turns a QTextDocument into RTF bytes. RtfWriter walks the root frame: blocks become paragraphs,
 * top-level tables become RTF rows with computed cell edges, and images are embedded as PNG hex.
 * While the body is written, each font family and colour met is given an index. The header with
 * the font and colour tables is built only after the body, because those tables are complete only
 * then.
 */
#include "rtf_writer.h"

#include "document_images.h"
#include "table_widths.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <map>
#include <vector>

namespace {

// Table width used for percentages and for sharing out columns without a width: 9000 twips is 600
// pixels at 15 twips per pixel.
constexpr int kDefaultTableWidthTwips = 9000;
constexpr int kMinColumnTwips = 300;
// Each hex line holds 128 characters, which is 64 bytes of PNG.
constexpr qsizetype kHexLineLength = 128;

QByteArray number(int value) {
    return QByteArray::number(value);
}

// Any non-ASCII character in the family counts as CJK; otherwise the lowercased name is matched by
// substring. The answer picks the header's charset and the GBK encoding of the name.
bool isCjkFontName(const QString& family) {
    for (const QChar c : family) {
        if (c.unicode() >= 0x80)
            return true;
    }
    static constexpr const char* kCjkNames[] = {"simsun",
                                                "nsimsun",
                                                "simhei",
                                                "kaiti",
                                                "fangsong",
                                                "yahei",
                                                "youyuan",
                                                "lisu",
                                                "stsong",
                                                "stheiti",
                                                "stkaiti",
                                                "stfangsong",
                                                "dengxian",
                                                "noto sans cjk",
                                                "noto serif cjk",
                                                "source han",
                                                "wenquanyi",
                                                "ar pl",
                                                "droid sans fallback"};
    const QString lower = family.toLower();
    for (const char* name : kCjkNames) {
        if (lower.contains(QLatin1String(name)))
            return true;
    }
    return false;
}

// Encoded PNG bytes in the resource are returned unchanged; anything else is read through
// documentImage and saved again as PNG. An empty result means no picture.
QByteArray pngFromResource(const QTextDocument* document, const QString& name) {
    // PNG bytes go into the RTF as they are, without decoding and encoding them again.
    const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = resource.toByteArray();
        if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
            return bytes;
    }
    const QImage image = documentImage(*document, name);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

class RtfWriter {
  public:
    // The default font is registered first so that it gets index 0, which is the font named by
    // \deff0 and by fragments without a family.
    explicit RtfWriter(const QTextDocument* document) : document_(document) {
        // Without a GUI application the default font has no family; Word and LibreOffice
        // still need a name for \f0.
        const QString family = document->defaultFont().family();
        fontIndex(family.isEmpty() ? QStringLiteral("SimSun") : family);
    }

    // The body is written before the header, since writing it fills the font and colour lists that
    // the header lists.
    QByteArray write() {
        writeFrame(document_->rootFrame(), false);
        QByteArray out = header();
        out += body_;
        out += "}";
        return out;
    }

  private:
    // Tables are written only at top level; a frame that is not a table is walked inline, and each
    // plain block ends with \par.
    void writeFrame(const QTextFrame* frame, bool inTable) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                const auto* table = qobject_cast<const QTextTable*>(child);
                if (table && !inTable)
                    writeTable(table);
                else
                    writeFrame(child, inTable);  // nested tables are flattened into the cell
            } else {
                writeBlock(it.currentBlock(), inTable, "\\par");
            }
        }
    }

    // Gathers blocks in document order through every nested frame, so a table inside a cell comes
    // out as plain paragraphs of that cell.
    void collectBlocks(const QTextFrame::iterator& begin, std::vector<QTextBlock>& blocks) {
        for (auto it = begin; !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame())
                collectBlocks(child->begin(), blocks);
            else
                blocks.push_back(it.currentBlock());
        }
    }

    // \cellx takes each cell's right edge measured from the row's left, so the widths are summed:
    // 3000, 3000, 3000 give 3000, 6000, 9000.
    std::vector<int> cellEdges(const QTextTable* table) const {
        std::vector<int> edges;
        int edge = 0;
        for (const int width : tableColumnTwips(table, kDefaultTableWidthTwips, kMinColumnTwips)) {
            edge += width;
            edges.push_back(edge);
        }
        return edges;
    }

    // RTF repeats the row definition for every row, and every cell gets a single-line border on
    // all four sides.
    void writeTable(const QTextTable* table) {
        const std::vector<int> edges = cellEdges(table);
        for (int r = 0; r < table->rows(); ++r) {
            body_ += "\\trowd\\trgaph108\\trleft0";
            for (int c = 0; c < table->columns(); ++c) {
                body_ +=
                    "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                    "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx";
                body_ += number(edges[c]);
            }
            body_ += "\n";
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                std::vector<QTextBlock> blocks;
                // A cell covered by a neighbour's span is written empty.
                if (cell.row() == r && cell.column() == c)
                    collectBlocks(cell.begin(), blocks);
                if (blocks.empty()) {
                    body_ += "\\pard\\intbl\\cell\n";
                    continue;
                }
                // The last block of a cell ends with \cell instead of \par, so a cell of three
                // blocks holds two paragraph breaks.
                for (std::size_t i = 0; i < blocks.size(); ++i)
                    writeBlock(blocks[i], true, i + 1 == blocks.size() ? "\\cell" : "\\par");
            }
            body_ += "\\row\n";
        }
    }

    // \pard resets the paragraph properties, so nothing carries over from the block before.
    void writeBlock(const QTextBlock& block, bool inTable, const char* ending) {
        const QTextBlockFormat format = block.blockFormat();
        body_ += "\\pard";
        if (inTable)
            body_ += "\\intbl";
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        // Centre is checked before justify and right; leading, left and absolute alignments all
        // fall to \ql.
        if (align & Qt::AlignHCenter)
            body_ += "\\qc";
        else if (align & Qt::AlignJustify)
            body_ += "\\qj";
        else if (align & (Qt::AlignRight | Qt::AlignTrailing))
            body_ += "\\qr";
        else
            body_ += "\\ql";
        // Indent levels are multiplied by the document's indent width in pixels and added to the
        // left margin.
        const double indent = format.indent() * document_->indentWidth();
        writeTwips("\\li", format.leftMargin() + indent);
        writeTwips("\\ri", format.rightMargin());
        writeTwips("\\fi", format.textIndent());
        writeTwips("\\sb", format.topMargin());
        writeTwips("\\sa", format.bottomMargin());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            writeFragment(it.fragment());
        body_ += ending;
        body_ += "\n";
    }

    // A value that rounds to 0 is left out; 4 pixels writes 60.
    void writeTwips(const char* word, double pixels) {
        const int value = pixelsToTwips(pixels);
        if (value != 0) {
            body_ += word;
            body_ += number(value);
        }
    }

    // Every object character in an image fragment is one picture, so a fragment of length 2 writes
    // the image twice. Text goes in its own group so its character formatting stops at the brace.
    void writeFragment(const QTextFragment& fragment) {
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            for (int i = 0; i < fragment.length(); ++i)
                writeImage(format.toImageFormat());
            return;
        }
        body_ += "{";
        writeCharFormat(format);
        // The space ends the last control word, so text that starts with a letter or digit is not
        // read as part of it.
        body_ += " ";
        writeText(fragment.text());
        body_ += "}";
    }

    void writeCharFormat(const QTextCharFormat& format) {
        const QStringList families = format.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? QString() : families.first();
        body_ += "\\f";
        body_ += number(family.isEmpty() ? 0 : fontIndex(family));
        // The size falls back from points to pixel size times 0.75 (96 pixels to 72 points per
        // inch) to the document's default. \fs counts half points, so 10.5 points gives 21.
        double points = format.fontPointSize();
        if (points <= 0 && format.hasProperty(QTextFormat::FontPixelSize))
            points = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
        if (points <= 0)
            points = document_->defaultFont().pointSizeF();
        if (points > 0) {
            body_ += "\\fs";
            body_ += number(static_cast<int>(std::lround(points * 2)));
        }
        // Medium weight itself is not bold; DemiBold and heavier are.
        if (format.fontWeight() > QFont::Medium)
            body_ += "\\b";
        if (format.fontItalic())
            body_ += "\\i";
        if (format.fontUnderline())
            body_ += "\\ul";
        if (format.fontStrikeOut())
            body_ += "\\strike";
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            body_ += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            body_ += "\\sub";
        // A colour is written only where a brush is set, so text without one keeps the reader's
        // default colour.
        if (format.foreground().style() != Qt::NoBrush) {
            body_ += "\\cf";
            body_ += number(colorIndex(format.foreground().color()));
        }
        if (format.background().style() != Qt::NoBrush) {
            // \chcbpat is the exact shade for Word, \cb the same for older readers.
            const QByteArray index = number(colorIndex(format.background().color()));
            body_ += "\\chcbpat" + index + "\\cb" + index;
        }
    }

    // ASCII goes through as it is, control characters other than tab are dropped, and RTF's
    // special characters are escaped.
    void writeText(QStringView text) {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            switch (u) {
                case u'\\':
                    body_ += "\\\\";
                    continue;
                case u'{':
                    body_ += "\\{";
                    continue;
                case u'}':
                    body_ += "\\}";
                    continue;
                case u'\t':
                    body_ += "\\tab ";
                    continue;
                case 0x2028:  // QChar::LineSeparator
                case 0x2029:
                    body_ += "\\line ";
                    continue;
                case 0x00A0:
                    body_ += "\\~";
                    continue;
                case 0x2011:
                    body_ += "\\_";
                    continue;
                case 0x00AD:
                    body_ += "\\-";
                    continue;
                case 0xFFFC:  // an object without an image format has nothing to write
                    continue;
                default:
                    break;
            }
            if (u < 0x20)
                continue;
            if (u < 0x80) {
                body_ += static_cast<char>(u);
                continue;
            }
            // RTF's \uN takes a signed 16-bit number; characters beyond the BMP go as their
            // two surrogates, each with a '?' for readers that do not know \u.
            body_ += "\\u";
            body_ += number(static_cast<qint16>(u));
            body_ += "?";
        }
    }

    // A picture that cannot be read becomes placeholder text. A missing dimension follows the
    // aspect ratio: width 200 and no height on a 400 by 300 image gives height 150. \picw and
    // \pich are the image's pixels; the goal sizes are the shown size in twips.
    void writeImage(const QTextImageFormat& format) {
        const QByteArray png = pngFromResource(document_, format.name());
        QImage image;
        if (png.isEmpty() || !image.loadFromData(png, "PNG")) {
            body_ += "{";
            writeText(u"[图片]");
            body_ += "}";
            return;
        }
        double width = format.width();
        double height = format.height();
        if (width <= 0 && height > 0)
            width = height * image.width() / image.height();
        else if (height <= 0 && width > 0)
            height = width * image.height() / image.width();
        if (width <= 0 || height <= 0) {
            width = image.width();
            height = image.height();
        }
        body_ += "{\\pict\\pngblip\\picw" + number(image.width()) + "\\pich" +
                 number(image.height()) + "\\picwgoal" + number(pixelsToTwips(width)) +
                 "\\pichgoal" + number(pixelsToTwips(height)) + "\n";
        const QByteArray hex = png.toHex();
        for (qsizetype at = 0; at < hex.size(); at += kHexLineLength) {
            body_ += hex.mid(at, kHexLineLength);
            body_ += "\n";
        }
        body_ += "}";
    }

    // The first use of a family appends it and takes the next index; later uses of the same exact
    // string reuse that index.
    int fontIndex(const QString& family) {
        const auto [it, added] = fontIndexes_.try_emplace(family, int(fonts_.size()));
        if (added)
            fonts_.append(family);
        return it->second;
    }

    // Indexes start at 1 because the colour table opens with an empty entry; colours are matched
    // by their RGB value.
    int colorIndex(const QColor& color) {
        const auto [it, added] = colorIndexes_.try_emplace(color.rgb(), int(colors_.size() + 1));
        if (added)
            colors_.append(color.rgb());
        return it->second;
    }

    QByteArray fontName(const QString& family, bool cjk) const {
        QByteArray out;
        QStringEncoder gbk("GBK");
        const QByteArray encoded = cjk ? QByteArray(gbk.encode(family)) : QByteArray();
        if (cjk && !gbk.hasError()) {
            for (const char byte : encoded) {
                const auto b = static_cast<unsigned char>(byte);
                if (b >= 0x80 || b == '\\' || b == '{' || b == '}' || b == ';') {
                    out += "\\'";
                    out += QByteArray::number(b, 16).rightJustified(2, '0');
                } else {
                    out += byte;
                }
            }
            return out;
        }
        for (const QChar c : family) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u == ';')
                continue;
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += static_cast<char>(u);
            } else if (u < 0x80) {
                out += static_cast<char>(u);
            } else {
                out += "\\u" + number(static_cast<qint16>(u)) + "?";
            }
        }
        return out;
    }

    // Font n is written as \fn in the order of first use. The colour table starts with an empty
    // entry before the listed colours.
    QByteArray header() const {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl";
        for (qsizetype i = 0; i < fonts_.size(); ++i) {
            const bool cjk = isCjkFontName(fonts_[i]);
            out += "{\\f" + number(static_cast<int>(i)) + "\\fnil\\fcharset" + (cjk ? "134" : "0") +
                   " " + fontName(fonts_[i], cjk) + ";}";
        }
        out += "}\n{\\colortbl ;";
        for (const QRgb rgb : colors_) {
            out += "\\red" + number(qRed(rgb)) + "\\green" + number(qGreen(rgb)) + "\\blue" +
                   number(qBlue(rgb)) + ";";
        }
        out += "}\n\\viewkind4\n";
        return out;
    }

    const QTextDocument* document_;
    QByteArray body_;
    QStringList fonts_;   // position = \fN
    QList<QRgb> colors_;  // position + 1 = \cfN; entry 0 is the automatic colour
    std::map<QString, int> fontIndexes_;
    std::map<QRgb, int> colorIndexes_;
};

}  // namespace

// A null document gives empty bytes; each call uses a new writer, so fonts and colours never carry
// over between calls.
QByteArray writeRtf(const QTextDocument* document) {
    if (!document)
        return {};
    return RtfWriter(document).write();
}
