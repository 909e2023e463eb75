/*
 * Writes a stored paper into a DocxDocument. The paper table's rows, ordered by type code A13 and
 * then id A1, are typed once as numbered questions under section headings. After a page break they
 * are typed again as answers. PaperTypist holds the database, paper and document for one run.
 * Headings read count and marks from the exam type's question-type table, exam points come from
 * tab_rule and the catalogue tab_fgmc, and RTF fields are converted and pasted as rich text.
 */
#include "export_paper.h"

#include "database.h"
#include "dataset.h"
#include "docx_document.h"
#include "docx_package.h"
#include "jet_text.h"
#include "rtf_reader.h"
#include "shared_routines.h"
#include "sql_text.h"
#include "type_caption.h"

#include <QSet>
#include <QTextDocument>

#include <memory>

namespace {

// The heading of a question type's section: its name, configured count and marks.
QString sectionHeading(Database& db, int examType, int section, int code) {
    Dataset tx(QStringLiteral("exportType"), &db);
    tx.open(QStringLiteral("select B2, B3 from %1 where A1=?")
                .arg(quotedIdentifier(questionTypeTable(examType))),
            {code});
    // A code missing from the type table gives 0 questions of 0 marks instead of failing.
    const qint64 count = tx.isEmpty() ? 0 : tx.field(QStringLiteral("B2")).asInteger();
    const qint64 marks = tx.isEmpty() ? 0 : tx.field(QStringLiteral("B3")).asInteger();
    // For example, section 2 with count 10 and marks 2 gives "二、", the caption, and
    // "[共10题，每题2分，总计20分]".
    return SectionNumeral(section) + TypeCaption(db, examType, code) + QStringLiteral("[共") +
           QString::number(count) + QStringLiteral("题，") + QStringLiteral("每题") +
           QString::number(marks) + QStringLiteral("分，") + QStringLiteral("总计") +
           QString::number(count * marks) + QStringLiteral("分]");
}

// Empty and blank values count as missing.
bool isBlank(const Field& value) {
    // The raw bytes are read as Latin-1, so any content yields a string to trim. Only a null value
    // or one that trims to nothing counts as blank.
    return value.isNull() || jetTrim(QString::fromLatin1(value.asBytes())).isEmpty();
}

// Headed types are remembered for the codes 8 to 103 only: a code outside that range
// heads each of its questions anew.
class HeadedTypes {
  public:
    bool contains(int code) const { return inRange(code) && headed_.contains(code); }
    void add(int code) {
        if (inRange(code))
            headed_.insert(code);
    }

  private:
    static bool inRange(int code) { return code >= 8 && code <= 103; }
    QSet<int> headed_;
};

class PaperTypist {
  public:
    PaperTypist(Database& db, const PaperToExport& paper, DocxDocument& document)
        : db_(db), paper_(paper), doc_(document) {}

    void run() {
        Dataset rows(QStringLiteral("exportPaper"), &db_);
        rows.open(
            QStringLiteral("select * from %1 order by A13,A1").arg(quotedIdentifier(paper_.table)));

        doc_.typeText(paper_.name);
        doc_.setParagraphStyle(docxstyle::Title);
        for (int i = 0; i < 3; ++i)
            doc_.typeParagraph();

        HeadedTypes headed;
        int section = 0;
        // Rows come grouped by A13, so a type's questions normally share one heading. A code
        // outside 8..103 is never remembered and gets a heading, and a new section number, before
        // each of its questions.
        for (int n = 1; n <= rows.recordCount(); ++n) {
            rows.moveTo(n);
            const int code = static_cast<int>(rows.field(QStringLiteral("A13")).asInteger());
            if (!headed.contains(code)) {
                headed.add(code);
                // Sections past the fifth get "--" as their numeral.
                ++section;
                doc_.typeText(sectionHeading(db_, paper_.examType, section, code));
                doc_.setParagraphStyle(docxstyle::Section);
                doc_.typeParagraph();
            }
            // n is the record position, so question numbers run from 1 to recordCount across all
            // sections without restarting.
            typeQuestion(n, rows);
        }

        doc_.insertPageBreak();
        doc_.typeText(QStringLiteral("答案："));
        doc_.setParagraphStyle(docxstyle::AnswerHeading);
        for (int i = 0; i < 3; ++i)
            doc_.typeParagraph();

        // The same record order numbers the answers, so answer n always belongs to question n.
        for (int n = 1; n <= rows.recordCount(); ++n) {
            rows.moveTo(n);
            typeAnswer(n, rows);
        }
    }

  private:
    void typeQuestion(int n, const Dataset& rows) {
        const QString id = rows.field(QStringLiteral("A1")).asString();
        // An id whose length is not 12 has a stem in tab_title, keyed by its first 16 characters,
        // which is pasted before the question number.
        if (id.size() != 12) {
            pasteRich(
                db_.scalar(QStringLiteral("select a15 from tab_title where a1=?"), {id.left(16)}));
            doc_.typeParagraph();
        }
        doc_.typeText(QString::number(n) + QStringLiteral("、"));
        pasteRich(db_.scalar(QStringLiteral("select a15 from tab_exer where a1=?"), {id}));
        doc_.typeParagraph();
    }

    void typeAnswer(int n, const Dataset& rows) {
        doc_.typeText(QStringLiteral("第") + QString::number(n) + QStringLiteral("题"));
        doc_.setParagraphStyle(docxstyle::AnswerNumber);
        doc_.typeParagraph();

        const int code = static_cast<int>(rows.field(QStringLiteral("A13")).asInteger());
        // A type with no answer line goes straight on to the explanation.
        if (const auto line = answerLine(code, rows.field(QStringLiteral("A2")).asString())) {
            doc_.typeText(*line);
            doc_.typeParagraph();
        }

        const Field jx = rows.field(QStringLiteral("jx"));
        if (!isBlank(jx)) {
            typeLabel(QStringLiteral("试题解析："));
            pasteRich(jx.value());
            doc_.typeParagraph();
        }

        // Exam points are listed only when K3 is filled. K3 through K12 are then read, and blank
        // ones are skipped.
        if (!isBlank(rows.field(QStringLiteral("K3")))) {
            typeLabel(QStringLiteral("考点："));
            for (int k = 3; k <= 12; ++k) {
                const QString code = jetTrim(rows.field(QStringLiteral("K%1").arg(k)).asString());
                if (!code.isEmpty())
                    typeExamPoint(code);
            }
        }
    }

    void typeLabel(const QString& label) {
        doc_.typeText(label);
        doc_.setParagraphStyle(docxstyle::Label);
        doc_.typeParagraph();
    }

    void typeExamPoint(const QString& code) {
        Dataset rule(QStringLiteral("exportRule"), &db_);
        rule.open(QStringLiteral("select sn, n from tab_rule where ftid=?"), {code});
        // A code with no tab_rule row still gets its line, with an empty label and no rule text.
        const QString label =
            rule.isEmpty() ? QString() : rule.field(QStringLiteral("sn")).asString();
        doc_.typeText(examPointLine(db_, code, label));
        doc_.typeParagraph();
        if (!rule.isEmpty())
            pasteRich(rule.value(QStringLiteral("n")));
        // This paragraph ends the rule text, or leaves an empty line when there is none.
        doc_.typeParagraph();
    }

    void pasteRich(const QVariant& value) {
        // Wrapping the raw value in a Field lets the same blank test apply; null or blank values
        // paste nothing.
        const Field field(value);
        if (isBlank(field))
            return;
        // The RTF bytes become a QTextDocument that lives only until it is pasted.
        const std::unique_ptr<QTextDocument> rich = rtfToDocument(field.asBytes());
        doc_.paste(*rich);
    }

    Database& db_;
    const PaperToExport& paper_;
    DocxDocument& doc_;
};

}  // namespace

QString SectionNumeral(int N) {
    switch (N) {
        case 1:
            return QStringLiteral("一、");
        case 2:
            return QStringLiteral("二、");
        case 3:
            return QStringLiteral("三、");
        case 4:
            return QStringLiteral("四、");
        case 5:
            return QStringLiteral("五、");
        default:
            return QStringLiteral("--");
    }
}

// The true/false page test comes first, so a code in 61..66 that is answered on that page also
// gets 正确 or 错误. On that page any answer other than "A" or "B" is shown as stored.
std::optional<QString> answerLine(int typeCode, const QString& answer) {
    constexpr int kTrueFalsePage = 3;
    if (AnswerPageOfType(typeCode) == kTrueFalsePage) {
        QString shown = answer;
        if (answer == QLatin1String("A"))
            shown = QStringLiteral("正确");
        else if (answer == QLatin1String("B"))
            shown = QStringLiteral("错误");
        return QStringLiteral("试题答案：") + shown;
    }
    if (typeCode >= 61 && typeCode <= 66)
        return QStringLiteral("试题答案：") + answer;
    return std::nullopt;
}

QString examPointLine(Database& db, const QString& code, const QString& label) {
    Dataset entry(QStringLiteral("exportCatalogue"), &db);
    const QString sql = QStringLiteral("select n from tab_fgmc where id=?");
    // The four-character prefix is tried first, and the six-character one only when it finds no
    // row. For example, "abcdefgh" tries "abcd" and then "abcdef".
    entry.open(sql, {code.left(4)});
    if (entry.isEmpty())
        entry.open(sql, {code.left(6)});
    if (entry.isEmpty())
        return label + QStringLiteral("；");
    return entry.field(QStringLiteral("n")).asString() + QStringLiteral(" ") + label +
           QStringLiteral("；");
}

void typePaper(Database& db, const PaperToExport& paper, DocxDocument& document) {
    // The title is set before typing, and then a single PaperTypist does the whole run.
    document.setTitle(paper.name);
    PaperTypist(db, paper, document).run();
}
