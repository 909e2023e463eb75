/*
 * Turns text and paragraph formats into WordprocessingML fragments and numbers the pictures of one
 * document. xmlText is the single escaping step: plainRunXml and paragraphXml pass caller strings
 * through it. paragraphXml wraps runs that are already built in a <w:p>, with a <w:pPr> only when
 * some format is set. DocxPictures derives each picture's relationship id and file name from how
 * many pictures it already holds.
 */
#include "docx_parts.h"

#include <QList>

namespace {

// Characters XML 1.0 allows: tab, line feed, carriage return and everything from U+0020
// except the surrogate halves on their own and U+FFFE, U+FFFF.
bool allowedInXml(char32_t c) {
    // Below U+0020 only tab, line feed and carriage return pass, so U+0007, for example, is
    // dropped.
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

QByteArray xmlText(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Working on UCS-4 code points lets a surrogate pair pass as one character above U+FFFF.
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
            case U'&':
                out += QLatin1String("&amp;");
                continue;
            case U'<':
                out += QLatin1String("&lt;");
                continue;
            case U'>':
                out += QLatin1String("&gt;");
                continue;
            // Quotes are escaped because the same function also fills double-quoted attribute
            // values, such as the w:val of pStyle and jc.
            case U'"':
                out += QLatin1String("&quot;");
                continue;
            default:
                break;
        }
        if (allowedInXml(c))
            out += QString::fromUcs4(&c, 1);
    }
    return out.toUtf8();
}

QByteArray plainRunXml(const QString& text) {
    // An empty text gives no run at all, not an empty <w:t>.
    if (text.isEmpty())
        return {};
    return "<w:r><w:t xml:space=\"preserve\">" + xmlText(text) + "</w:t></w:r>";
}

QByteArray paragraphXml(const DocxParagraph& paragraph) {
    const DocxParagraphFormat& f = paragraph.format;
    QByteArray props;
    // The order of these elements is the one the schema prescribes.
    if (!f.style.isEmpty())
        props += "<w:pStyle w:val=\"" + xmlText(f.style) + "\"/>";
    // Both attributes are written as soon as either one is positive. For example, before 0 and
    // after 120 give w:before="0" w:after="120".
    if (f.spaceBefore > 0 || f.spaceAfter > 0) {
        props += "<w:spacing w:before=\"" + QByteArray::number(f.spaceBefore) + "\" w:after=\"" +
                 QByteArray::number(f.spaceAfter) + "\"/>";
    }
    if (f.leftIndent != 0 || f.rightIndent != 0 || f.firstLineIndent != 0) {
        props += "<w:ind w:left=\"" + QByteArray::number(f.leftIndent) + "\" w:right=\"" +
                 QByteArray::number(f.rightIndent) + "\"";
        // One signed value covers two attributes: 360 gives w:firstLine="360", -360 gives
        // w:hanging="360", and 0 writes neither.
        if (f.firstLineIndent > 0)
            props += " w:firstLine=\"" + QByteArray::number(f.firstLineIndent) + "\"";
        else if (f.firstLineIndent < 0)
            props += " w:hanging=\"" + QByteArray::number(-f.firstLineIndent) + "\"";
        props += "/>";
    }
    if (!f.alignment.isEmpty())
        props += "<w:jc w:val=\"" + xmlText(f.alignment) + "\"/>";
    QByteArray out = "<w:p>";
    if (!props.isEmpty())
        out += "<w:pPr>" + props + "</w:pPr>";
    out += paragraph.runs;
    out += "</w:p>";
    return out;
}

QString DocxPictures::add(const QByteArray& png) {
    // Numbering starts at 1 from the count already held, so the third call gives rIdImage3 and
    // image3.png.
    const int n = static_cast<int>(media_.size()) + 1;
    DocxMedia m;
    m.relationshipId = QStringLiteral("rIdImage%1").arg(n);
    m.fileName = QStringLiteral("image%1.png").arg(n);
    m.png = png;
    media_.push_back(std::move(m));
    return media_.back().relationshipId;
}
