/*
 * Unpacks a .docx held in memory into its entries with libzip, then reads word/document.xml with a
 * QXmlStreamReader in one of two independent passes. One pass flattens the body into paragraphs
 * and table placeholders. The other lists every run with its text and formatting properties. Both
 * passes match elements by local name only, so the w: prefix of an element is never checked.
 * Attributes, by contrast, are looked up by their qualified w: names. Tests pass unzip's value for
 * "word/document.xml" into bodyParagraphs or runs and compare the resulting strings.
 */
#pragma once

// Reading back what the export wrote: the entries of a .docx and the paragraphs, runs and
// tables of its document.xml, as a word processor sees them.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

namespace docx {

// The entries of a zip archive by name; empty when it cannot be read.
inline QMap<QString, QByteArray> unzip(const QByteArray& archive) {
    // Stays empty on any open failure. A caller therefore sees an unreadable archive as one with
    // no entries, and a missing part as the empty QByteArray that value() returns.
    QMap<QString, QByteArray> entries;
    // Initialised so libzip can report into it, and so that zip_error_fini is valid on both return
    // paths.
    zip_error_t error;
    zip_error_init(&error);
    // With freep set to 0 the source neither copies nor frees the bytes, so archive must stay
    // alive until zip_close.
    zip_source_t* source =
        zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    // ZIP_CHECKCONS asks libzip for stricter consistency checks, so an archive failing them reads
    // back as empty.
    zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (za == nullptr) {
        // If the open fails, the source still belongs to the caller and must be freed here. Once
        // the open succeeds, zip_close releases it with the archive.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return entries;
    }
    // Entries are visited by index; one whose stat fails is skipped rather than ending the loop.
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) < 0)
            continue;
        // Sized from the entry's uncompressed size, so a single zip_fread can fill it.
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        if (zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0)) {
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
        // Keys are the entry names decoded as UTF-8. QMap keeps them sorted, so iteration goes by
        // name, not archive order.
        entries.insert(QString::fromUtf8(st.name), data);
    }
    zip_close(za);
    zip_error_fini(&error);
    return entries;
}

// A paragraph of the body (or a table, with text "[表格]" and style "table").
struct Paragraph {
    // The w:val of the paragraph's pStyle; empty when it has none.
    QString style;
    QString text;
    // Set by a w:br of type "page" anywhere in the paragraph; such a break adds no text.
    bool pageBreak = false;
};

// The body's paragraphs and tables in order; text of w:t, "\t" for w:tab, "\n" for a
// line break.
inline QList<Paragraph> bodyParagraphs(const QByteArray& documentXml) {
    QList<Paragraph> out;
    QXmlStreamReader xml(documentXml);
    // Counts open w:tbl elements. A nested table therefore yields no second entry, and everything
    // inside a table, including its paragraphs, is skipped.
    int tableDepth = 0;
    bool inParagraph = false;
    bool inText = false;
    // Reset when a body w:p opens and appended when it closes.
    Paragraph current;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            // The placeholder is appended when the outermost table opens, so it keeps its place
            // among the paragraphs: p, tbl, p gives three entries.
            if (name == u"tbl") {
                if (tableDepth++ == 0)
                    out.append({QStringLiteral("table"), QStringLiteral("[表格]"), false});
            } else if (tableDepth > 0) {
                // Skips start elements inside tables; the end-element branches check tableDepth
                // themselves.
                continue;
            } else if (name == u"p") {
                inParagraph = true;
                // Runs of one paragraph are concatenated, so runs "Key" and " point" yield "Key
                // point".
                current = Paragraph();
            } else if (inParagraph && name == u"pStyle") {
                current.style = xml.attributes().value(QStringLiteral("w:val")).toString();
            } else if (inParagraph && name == u"t") {
                inText = true;
            } else if (inParagraph && name == u"tab") {
                current.text += u'\t';
            } else if (inParagraph && name == u"br") {
                if (xml.attributes().value(QStringLiteral("w:type")) == u"page")
                    current.pageBreak = true;
                else
                    current.text += u'\n';
            }
        } else if (xml.isEndElement()) {
            if (name == u"tbl") {
                --tableDepth;
            } else if (tableDepth == 0 && name == u"p") {
                inParagraph = false;
                out.append(current);
            } else if (name == u"t") {
                inText = false;
            }
        } else if (xml.isCharacters() && inText && tableDepth == 0) {
            current.text += xml.text();
        }
    }
    return out;
}

// Keeps only the text of each entry, which is the form the tests compare against expected lists.
inline QStringList texts(const QList<Paragraph>& paragraphs) {
    QStringList t;
    for (const Paragraph& p : paragraphs)
        t << p.text;
    return t;
}

// The runs of a document (tables included): their text and their properties as
// "b", "i", "u=single", "color=FF0000", "sz=40", "eastAsia=宋体", "vertAlign=superscript".
struct Run {
    QString text;
    // In the order the elements appear inside rPr, so comparisons depend on that order.
    QStringList props;
};

// Each run is appended when its w:r closes, in document order, and current is reset when the next
// one opens.
inline QList<Run> runs(const QByteArray& documentXml) {
    QList<Run> out;
    QXmlStreamReader xml(documentXml);
    bool inRun = false;
    bool inProps = false;
    bool inText = false;
    Run current;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"r") {
                inRun = true;
                current = Run();
            } else if (inRun && name == u"rPr") {
                inProps = true;
            } else if (inProps) {
                const QXmlStreamAttributes a = xml.attributes();
                if (name == u"rFonts") {
                    if (a.hasAttribute(QStringLiteral("w:eastAsia")))
                        current.props
                            << "eastAsia=" + a.value(QStringLiteral("w:eastAsia")).toString();
                    if (a.hasAttribute(QStringLiteral("w:ascii")))
                        current.props << "ascii=" + a.value(QStringLiteral("w:ascii")).toString();
                } else if (a.hasAttribute(QStringLiteral("w:val"))) {
                    current.props << name.toString() + "=" +
                                         a.value(QStringLiteral("w:val")).toString();
                } else if (name == u"shd") {
                    current.props << "shd=" + a.value(QStringLiteral("w:fill")).toString();
                } else {
                    current.props << name.toString();
                }
            } else if (inRun && name == u"t") {
                inText = true;
            } else if (inRun && name == u"drawing") {
                current.text += QStringLiteral("[图]");
            }
        } else if (xml.isEndElement()) {
            if (name == u"r") {
                inRun = false;
                out.append(current);
            } else if (name == u"rPr") {
                inProps = false;
            } else if (name == u"t") {
                inText = false;
            }
        } else if (xml.isCharacters() && inText) {
            current.text += xml.text();
        }
    }
    return out;
}

}  // namespace docx
