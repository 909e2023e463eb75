#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

class DocxDocument;

// A .docx file could not be made or read.
class DocxError : public std::runtime_error {
  public:
    explicit DocxError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Paragraph styles of the package that callers may set on a paragraph (see styles.xml in
// docx_package.cpp): the title of a document, a section heading, the heading of an answer
// part, the number of an answer and the label of a field ("试题解析：").
namespace docxstyle {
inline const QString Title = QStringLiteral("PaperTitle");
inline const QString Section = QStringLiteral("SectionHeading");
inline const QString AnswerHeading = QStringLiteral("AnswerHeading");
inline const QString AnswerNumber = QStringLiteral("AnswerNumber");
inline const QString Label = QStringLiteral("FieldLabel");
}  // namespace docxstyle

// The Office Open XML package of a document, zipped: [Content_Types].xml, the package
// relationships, word/document.xml with its styles, settings, font table and
// relationships, the pictures under word/media and the document properties. Plain text is
// set in 宋体 (SimSun) for East Asian characters. Raises DocxError when zipping fails.
QByteArray docxPackage(const DocxDocument& document);
