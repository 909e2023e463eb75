#pragma once

#include <QString>

#include <optional>

class Database;
class DocxDocument;

// What the export needs of a stored paper.
struct PaperToExport {
    QString table;     // its paper table (register A1)
    QString name;      // its name (register A3): the document's title and its file name
    int examType = 1;  // chooses the question-type table tab_txN; 0 reads as 1
};

// The numeral of the s-th section heading: "一、" .. "五、" for 1..5, "--" for any other.
QString SectionNumeral(int N);

// The answer line of a question, or nothing for a type that has none: for the types
// answered on the true/false page "试题答案：" with "A" written "正确" and "B" "错误", for
// the codes 61 to 66 "试题答案：" and the answer as stored.
std::optional<QString> answerLine(int typeCode, const QString& answer);

// The line that names an exam point: the name of its catalogue entry, a blank, its short
// label and "；", or the label and "；" alone when the catalogue has no entry for it. The
// entry is the tab_fgmc row whose id is the code's first four characters or, when there is
// none, its first six (the catalogue entry the code belongs to).
QString examPointLine(Database& db, const QString& code, const QString& label);

// Types the paper into `document`: its name; per question type a section heading with the
// type's count and marks from tab_txN; per question its shared stem (for ids not 12
// characters long), its number and text; a page break; "答案："; per question its number,
// answer line, explanation and exam points. Rich texts are pasted as rich text; empty or
// blank ones are left out. Raises DbError when the bank cannot be read.
void typePaper(Database& db, const PaperToExport& paper, DocxDocument& document);
