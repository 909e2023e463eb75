/*
 * Packs a DocxDocument into the bytes of a .docx file. Every part of the package, from the content
 * types and relationship lists to the styles, settings, font table, document properties,
 * document.xml and the PNG pictures, is built as a QByteArray first; docxPackage then adds them
 * all to a libzip archive written into a memory buffer, closes it and reads the buffer back. The
 * parts must outlive zip_close, because the buffer sources borrow their bytes rather than copy
 * them. The style ids defined here are the ones a document's paragraphs can name.
 */
#include "docx_package.h"

#include "docx_document.h"

#include <QDateTime>

#include <zip.h>

#include <memory>

namespace {

const QByteArray kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

QByteArray contentTypes(const DocxDocument& document) {
    // Default entries give a type by file extension and Override entries give one for a single
    // named part; the png default appears only when the document has pictures.
    QByteArray xml =
        kXmlHeader +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    if (!document.media().empty())
        xml += "<Default Extension=\"png\" ContentType=\"image/png\"/>";
    // The overrides name the XML parts whose types are specific to word-processing documents or to
    // package properties.
    const std::pair<const char*, const char*> overrides[] = {
        {"/word/document.xml",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"},
        {"/word/styles.xml",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"},
        {"/word/settings.xml",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"},
        {"/word/fontTable.xml",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml"},
        {"/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"},
        {"/docProps/app.xml",
         "application/vnd.openxmlformats-officedocument.extended-properties+xml"},
    };
    for (const auto& [part, type] : overrides) {
        xml += "<Override PartName=\"";
        xml += part;
        xml += "\" ContentType=\"";
        xml += type;
        xml += "\"/>";
    }
    xml += "</Types>";
    return xml;
}

QByteArray relationship(const QByteArray& id, const char* type, const QByteArray& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
}

// The package-level relationships point from the package root at the main document and the two
// property parts.
QByteArray packageRelationships() {
    return kXmlHeader +
           "<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           relationship("rId1",
                        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                        "officeDocument",
                        "word/document.xml") +
           relationship("rId2",
                        "http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                        "core-properties",
                        "docProps/core.xml") +
           relationship("rId3",
                        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                        "extended-properties",
                        "docProps/app.xml") +
           "</Relationships>";
}

QByteArray documentRelationships(const DocxDocument& document) {
    const char* const base = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    QByteArray xml =
        kXmlHeader +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    xml += relationship("rIdStyles", (QByteArray(base) + "styles").constData(), "styles.xml");
    xml += relationship("rIdSettings", (QByteArray(base) + "settings").constData(), "settings.xml");
    xml += relationship("rIdFonts", (QByteArray(base) + "fontTable").constData(), "fontTable.xml");
    // Targets here are relative to word/, so media/name resolves to word/media/name, where
    // docxPackage stores each picture; the id is the one the media entry carries.
    for (const DocxMedia& m : document.media()) {
        xml += relationship(m.relationshipId.toLatin1(), (QByteArray(base) + "image").constData(),
                            "media/" + m.fileName.toLatin1());
    }
    xml += "</Relationships>";
    return xml;
}

// East Asian text in 宋体 and headings in 黑体, as Chinese documents are set; the Latin
// text beside it in Times New Roman. 12 points, the size the bank's rich text has.
QByteArray styles() {
    const QByteArray w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    const QByteArray song = QStringLiteral("宋体").toUtf8();
    const QByteArray hei = QStringLiteral("黑体").toUtf8();
    // Each custom paragraph style is based on Normal and hands back to Normal for the next
    // paragraph, so only the spacing and run properties given here differ.
    const auto paragraphStyle = [&](const char* id, const char* name, const QByteArray& pPr,
                                    const QByteArray& rPr) {
        return QByteArray("<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"") + id +
               "\"><w:name w:val=\"" + name +
               "\"/><w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/>"
               "<w:pPr>" +
               pPr + "</w:pPr><w:rPr>" + rPr + "</w:rPr></w:style>";
    };
    // Only the East Asian font changes for headings; Latin text keeps Times New Roman from the
    // defaults, and FieldLabel, without this, stays in the default font, only bold.
    const QByteArray heiFont = "<w:rFonts w:eastAsia=\"" + hei + "\"/>";
    // Sizes are in half-points, so 24 is 12 points and 36, 28 and 32 are 18, 14 and 16; spacing is
    // in twentieths of a point, so 240 is 12 points, and a line of 312 under rule auto is 312/240
    // = 1.3 lines.
    return kXmlHeader + "<w:styles " + w +
           ">"
           "<w:docDefaults><w:rPrDefault><w:rPr>"
           "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"" +
           song +
           "\" w:cs=\"Times New Roman\"/>"
           "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
           "<w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\" w:bidi=\"ar-SA\"/>"
           "</w:rPr></w:rPrDefault>"
           "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"312\" w:lineRule=\"auto\"/>"
           "</w:pPr></w:pPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
           "<w:name w:val=\"Normal\"/><w:qFormat/><w:pPr><w:widowControl/></w:pPr></w:style>"
           "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
           "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/>"
           "<w:semiHidden/></w:style>"
           "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
           "<w:name w:val=\"Normal Table\"/><w:semiHidden/><w:tblPr><w:tblInd w:w=\"0\" "
           "w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" "
           "w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" "
           "w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>" +
           paragraphStyle("PaperTitle", "Paper Title",
                          "<w:spacing w:before=\"240\" w:after=\"240\"/><w:jc w:val=\"center\"/>",
                          heiFont + "<w:b/><w:bCs/><w:sz w:val=\"36\"/><w:szCs w:val=\"36\"/>") +
           paragraphStyle("SectionHeading", "Section Heading",
                          "<w:keepNext/><w:spacing w:before=\"240\" w:after=\"120\"/>",
                          heiFont + "<w:b/><w:bCs/><w:sz w:val=\"28\"/><w:szCs w:val=\"28\"/>") +
           paragraphStyle("AnswerHeading", "Answer Heading",
                          "<w:keepNext/><w:spacing w:after=\"120\"/>",
                          heiFont + "<w:b/><w:bCs/><w:sz w:val=\"32\"/><w:szCs w:val=\"32\"/>") +
           paragraphStyle("AnswerNumber", "Answer Number",
                          "<w:keepNext/><w:spacing w:before=\"180\"/>",
                          heiFont + "<w:b/><w:bCs/>") +
           paragraphStyle("FieldLabel", "Field Label", "<w:keepNext/>", "<w:b/><w:bCs/>") +
           "</w:styles>";
}

QByteArray settings() {
    // The default tab stop of 420 twentieths of a point is 21 points.
    return kXmlHeader +
           "<w:settings "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:defaultTabStop w:val=\"420\"/>"
           "<w:characterSpacingControl w:val=\"compressPunctuation\"/>"
           "<w:compat><w:compatSetting w:name=\"compatibilityMode\" "
           "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat>"
           "</w:settings>";
}

QByteArray fontTable() {
    // altName is written only when one is given, so Times New Roman has none.
    const auto font = [](const QString& name, const char* altName, const char* charset,
                         const char* family, const char* panose) {
        QByteArray xml = "<w:font w:name=\"" + name.toUtf8() + "\">";
        if (altName != nullptr)
            xml += QByteArray("<w:altName w:val=\"") + altName + "\"/>";
        xml += QByteArray("<w:panose1 w:val=\"") + panose + "\"/><w:charset w:val=\"" + charset +
               "\"/><w:family w:val=\"" + family + "\"/><w:pitch w:val=\"variable\"/></w:font>";
        return xml;
    };
    return kXmlHeader +
           "<w:fonts xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
           font(QStringLiteral("Times New Roman"), nullptr, "00", "roman", "02020603050405020304") +
           font(QStringLiteral("宋体"), "SimSun", "86", "auto", "02010600030101010101") +
           font(QStringLiteral("黑体"), "SimHei", "86", "modern", "02010609060101010101") +
           "</w:fonts>";
}

QByteArray coreProperties(const DocxDocument& document) {
    // One UTC time in ISO form serves as both the created and the modified time; the title goes
    // through xmlText, as it is the only text here from outside.
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1();
    return kXmlHeader +
           "<cp:coreProperties "
           "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<dc:title>" +
           xmlText(document.title()) +
           "</dc:title><dc:creator>Lorvane</dc:creator>"
           "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" +
           now +
           "</dcterms:created>"
           "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" +
           now + "</dcterms:modified></cp:coreProperties>";
}

QByteArray appProperties() {
    return kXmlHeader +
           "<Properties "
           "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
           "<Application>Lorvane</Application></Properties>";
}

// Deleters for unique_ptr: zip_source_free drops one reference to a source, and zip_discard frees
// an archive that was never closed without writing it, which happens when an exception leaves
// after opening.
struct ZipSourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceFree>;

struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// The message is copied into a QString before zip_error_fini releases the error.
QString zipMessage(zip_error_t* error) {
    return QString::fromUtf8(zip_error_strerror(error));
}

// Adds `data` under `name`; libzip copies nothing, so `data` must outlive zip_close.
void addEntry(zip_t* archive, const char* name, const QByteArray& data) {
    // A final argument of 0 tells libzip not to free data when it is done with it.
    zip_source_t* source =
        zip_source_buffer(archive, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
    if (source == nullptr)
        throw DocxError(QString::fromUtf8(zip_strerror(archive)));
    // Names are marked as UTF-8, and OVERWRITE replaces an entry of the same name instead of
    // failing.
    if (zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        // A source that zip_file_add refused still belongs to the caller, so it is freed here;
        // once added, the archive owns it.
        zip_source_free(source);
        throw DocxError(QString::fromUtf8(zip_strerror(archive)));
    }
}

}  // namespace

// Builds every part, adds them to an archive in a growing memory buffer, closes it, then reads the
// buffer from its start into the result; any libzip failure throws DocxError.
QByteArray docxPackage(const DocxDocument& document) {
    // Every part's bytes live here until the archive is closed.
    std::vector<std::pair<QByteArray, QByteArray>> parts = {
        {"[Content_Types].xml", contentTypes(document)},
        {"_rels/.rels", packageRelationships()},
        {"word/document.xml", document.documentXml()},
        {"word/_rels/document.xml.rels", documentRelationships(document)},
        {"word/styles.xml", styles()},
        {"word/settings.xml", settings()},
        {"word/fontTable.xml", fontTable()},
        {"docProps/core.xml", coreProperties(document)},
        {"docProps/app.xml", appProperties()},
    };
    for (const DocxMedia& m : document.media())
        parts.emplace_back("word/media/" + m.fileName.toUtf8(), m.png);

    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source that grows as zip_close writes into it; error collects the reason
    // when creating or opening fails.
    ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) {
        const QString message = zipMessage(&error);
        zip_error_fini(&error);
        throw DocxError(message);
    }
    // The archive takes a reference of its own; ours keeps the bytes after zip_close.
    zip_source_keep(buffer.get());
    // ZIP_TRUNCATE starts a new, empty archive in the buffer rather than reading one from it.
    std::unique_ptr<zip_t, ZipDiscard> archive(
        zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive) {
        zip_source_free(buffer.get());  // the reference the archive did not take
        const QString message = zipMessage(&error);
        zip_error_fini(&error);
        throw DocxError(message);
    }
    zip_error_fini(&error);
    for (const auto& [name, data] : parts)
        addEntry(archive.get(), name.constData(), data);
    // zip_close writes the whole archive into the buffer; when it fails the archive stays open,
    // and the unique_ptr discards it as the exception leaves.
    if (zip_close(archive.get()) < 0)
        throw DocxError(QString::fromUtf8(zip_strerror(archive.get())));
    archive.release();  // closed: zip_close freed it

    // The stat gives the written archive's size, which sizes the result for a single read.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer.get(), &stat) < 0 || zip_source_open(buffer.get()) < 0)
        throw DocxError(QStringLiteral("cannot read the archive back"));
    // Qt::Uninitialized skips zeroing, since the read must fill every byte or the call throws.
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
        throw DocxError(QStringLiteral("cannot read the archive back"));
    return bytes;
}
