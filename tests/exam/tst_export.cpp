/*
 * Tests how a paper is exported to a Word document: section numerals, answer lines, exam point
 * lines, the typed paper's paragraphs with their styles and page break, and headings when the
 * paper's type is not the current exam type. It also tests how pasted RTF becomes OOXML runs,
 * paragraphs, tables and pictures, and how XML-special characters are written. The helpers fill a
 * fresh DocxDocument by typing or pasting into it. The docx helpers then parse its document XML
 * back into paragraphs or runs, which the tests compare as text and properties.
 */
#include "data_module.h"
#include "database.h"
#include "docx_document.h"
#include "docx_package.h"
#include "export_paper.h"
#include "globals.h"
#include "rtf_reader.h"
#include "temp_bank.h"
#include "tst_export_docx.h"
#include "tst_register_papers.h"
#include "window_tests.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>

using namespace papers;

namespace {

// Used as the paper's title, the expected first paragraph.
const QString kPaperName = QStringLiteral("2026年12月11日综合知识模拟卷[1]");

// Types the whole paper into a new document and parses the body paragraphs back out of its
// document.xml.
QList<docx::Paragraph> typedParagraphs(Database& db, const PaperToExport& paper) {
    DocxDocument document;
    typePaper(db, paper, document);
    return docx::bodyParagraphs(document.documentXml());
}

// Text typed before the paste lets tests check that the first pasted paragraph continues the
// current paragraph.
QByteArray pastedXml(const QByteArray& rtf, const QString& typedBefore = {}) {
    DocxDocument document;
    document.typeText(typedBefore);
    document.paste(*rtfToDocument(rtf));
    return document.documentXml();
}

// Builds an RTF picture group with a solid red PNG, its picw/pich set to the pixel size and its
// data written as hex.
QByteArray pngRtf(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{\\pict\\pngblip\\picw" + QByteArray::number(size.width()) + "\\pich" +
           QByteArray::number(size.height()) + " " + png.toHex() + "}";
}

}  // namespace

// The paper's document: its text in order, the headings of each question type, the answer
// lines, the exam points and the rich text carried over as OOXML.
class ExportTest : public QObject {
    Q_OBJECT

  private slots:
    // Only 1 to 5 have numerals; 0, 6 and negative numbers all give "--".
    void sectionNumerals() {
        const QStringList expected{"--", "一、", "二、", "三、", "四、", "五、", "--"};
        for (int n = 0; n <= 6; ++n)
            QCOMPARE(SectionNumeral(n), expected[n]);
        QCOMPARE(SectionNumeral(-1), QStringLiteral("--"));
    }

    // Types 31 and 62 turn A and B into words and leave other answers as they are; 70 and 71 get
    // no answer line.
    void answerLines_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("line");  // empty: no answer line
        QTest::newRow("31 true") << 31 << "A"
                                 << "试题答案：正确";
        QTest::newRow("31 false") << 31 << "B"
                                  << "试题答案：错误";
        QTest::newRow("31 anything else as it is") << 31 << "C"
                                                   << "试题答案：C";
        QTest::newRow("62 is true/false too") << 62 << "B"
                                              << "试题答案：错误";
        QTest::newRow("61 single choice") << 61 << "A"
                                          << "试题答案：A";
        QTest::newRow("64 fill-in") << 64 << "10,16"
                                    << "试题答案：10,16";
        QTest::newRow("66 matching") << 66 << "ABD"
                                     << "试题答案：ABD";
        QTest::newRow("70 case study: none") << 70 << "1"
                                             << "";
        QTest::newRow("71 short answer: none") << 71 << "1"
                                               << "";
    }

    void answerLines() {
        QFETCH(int, type);
        QFETCH(QString, answer);
        QFETCH(QString, line);
        // value_or turns a missing line into an empty string, matching the empty expected value.
        QCOMPARE(answerLine(type, answer).value_or(QString()), line);
    }

    void examPointLines_data() {
        QTest::addColumn<QString>("fourCharacterEntry");  // a tab_fgmc row of four characters
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("line");
        // With no four-character row, the entry comes from the bank's six-character row.
        QTest::newRow("entry of six characters") << ""
                                                 << "010001000001"
                                                 << "条目一 点一；";
        // A four-character row takes precedence over the six-character one for the same code.
        QTest::newRow("four characters come first") << "0100"
                                                    << "010001000001"
                                                    << "四位 点一；";
        // With no entry, the line holds only the point and the separator.
        QTest::newRow("no entry") << ""
                                  << "990000000001"
                                  << "点一；";
    }

    void examPointLines() {
        QFETCH(QString, fourCharacterEntry);
        QFETCH(QString, code);
        QFETCH(QString, line);
        // Each data row gets its own bank, so an inserted four-character row cannot leak into the
        // next row.
        TempBank bank;
        if (!fourCharacterEntry.isEmpty())
            bank.db().execute("INSERT INTO tab_fgmc (id,n) VALUES (?,'四位')",
                              {fourCharacterEntry});
        QCOMPARE(examPointLine(bank.db(), code, QStringLiteral("点一")), line);
    }

    void paperTextInOrder() {
        TempBank bank;
        Database& db = bank.db();
        createPaperTable(db, "tab_exam1");
        // The first question has an explanation and three exam points, the middle one blank.
        addQuestion(
            db, "tab_exam1",
            {"010101000009", "B", 61, QByteArray("解析一"), {"010001000001", " ", "010002000001"}});
        // The second question's id has the form that looks up the shared stem in tab_title, and
        // its exam point list is empty.
        addQuestion(db, "tab_exam1", {"020101-M00000001-1", "A", 61, {}, {""}});
        // A whitespace-only explanation must count as none, and its single exam point has no
        // tab_rule row.
        addQuestion(db, "tab_exam1", {"0101020001", "A", 62, QByteArray("  "), {"990000000001"}});
        // The first stem is inserted as a new row, while the other two update rows the bank
        // already has.
        db.execute("INSERT INTO tab_exer (A1,A15) VALUES ('010101000009',?)",
                   {QByteArray("题干一")});
        db.execute("UPDATE tab_exer SET A15=? WHERE A1='020101-M00000001-1'",
                   {QByteArray("题目二")});
        db.execute("UPDATE tab_exer SET A15=? WHERE A1='0101020001'", {QByteArray("题目三")});
        db.execute("UPDATE tab_title SET A15=?", {QByteArray("共用题干")});
        db.execute("UPDATE tab_rule SET n=? WHERE ftid='010001000001'", {QByteArray("考点内容一")});
        db.execute("UPDATE tab_rule SET n=? WHERE ftid='010002000001'", {QByteArray("考点内容三")});

        const QList<docx::Paragraph> paragraphs = typedParagraphs(db, {"tab_exam1", kPaperName, 1});
        const QStringList expected{kPaperName,
                                   "",
                                   "",
                                   "一、单选[共30题，每题1分，总计30分]",
                                   "1、题干一",  // an id of 12 characters looks for no stem
                                   "共用题干",
                                   "2、题目二",
                                   "二、判断[共0题，每题1分，总计0分]",
                                   "",  // no stem found: an empty paragraph before the number
                                   "3、题目三",
                                   "答案：",
                                   "",
                                   "",
                                   "第1题",
                                   "试题答案：B",
                                   "试题解析：",
                                   "解析一",
                                   "考点：",
                                   "条目一 点一；",
                                   "考点内容一",  // a blank K4 is skipped, K5 follows
                                   "条目二 点三；",
                                   "考点内容三",
                                   "第2题",
                                   "试题答案：A",  // an empty K3: no exam points
                                   "第3题",
                                   "试题答案：正确",  // a blank explanation is none
                                   "考点：",
                                   "；",
                                   "",  // an exam point without a row: its line and nothing else
                                   ""};
        QCOMPARE(docx::texts(paragraphs), expected);
        // Only the "答案：" paragraph starts a new page, so the answers follow the questions on a
        // page of their own.
        for (int i = 0; i < paragraphs.size(); ++i)
            QCOMPARE(paragraphs[i].pageBreak, i == 10);
        QCOMPARE(paragraphs[0].style, QStringLiteral("PaperTitle"));
        QCOMPARE(paragraphs[3].style, QStringLiteral("SectionHeading"));
    }

    void headingsOfAnotherExamType() {
        TempBank bank;
        Database& db = bank.db();
        ExamType = 1;  // the current exam type is not the paper's
        // These rows are in tab_tx3 while ExamType is 1; the headings must come from the paper's
        // own type, 3. For example 61: 20 questions × 2 marks = 40.
        db.execute(
            "INSERT INTO tab_tx3 (A1,B1,B2,B3) VALUES (31,'判断题',10,1),(61,'单项选择',20,2),"
            "(62,'是非',5,1),(64,'填空题',4,3),(65,'多项选择',8,2),(70,'案例',2,10)");
        createPaperTable(db, "tab_exam9");
        // Two questions share the unknown type 5, and each still gets its own heading; from the
        // sixth heading on, numerals run out and give "--".
        const std::pair<int, const char*> questions[] = {{5, "1"},   {5, "1"},  {31, "A"},
                                                         {61, "C"},  {62, "B"}, {64, "10,16"},
                                                         {65, "AC"}, {70, "1"}};
        int i = 0;
        for (const auto& [type, answer] : questions)
            addQuestion(
                db, "tab_exam9",
                {QStringLiteral("0101%1").arg(++i, 8, 10, QLatin1Char('0')), answer, type, {}, {}});

        const QList<docx::Paragraph> paragraphs = typedParagraphs(db, {"tab_exam9", "P", 3});
        QStringList headings;
        for (const docx::Paragraph& p : paragraphs) {
            if (p.style == QLatin1String("SectionHeading"))
                headings << p.text;
        }
        // A code outside 8..103 is never remembered: each of its questions is headed.
        QCOMPARE(
            headings,
            (QStringList{
                "一、未知题型[共0题，每题0分，总计0分]", "二、未知题型[共0题，每题0分，总计0分]",
                "三、判断题[共10题，每题1分，总计10分]", "四、单项选择[共20题，每题2分，总计40分]",
                "五、是非[共5题，每题1分，总计5分]", "--填空题[共4题，每题3分，总计12分]",
                "--多项选择[共8题，每题2分，总计16分]", "--案例[共2题，每题10分，总计20分]"}));
        const QStringList all = docx::texts(paragraphs);
        // The answer list starts three paragraphs after "答案：". Type 5 shows no answer line, and
        // the case study ends with an empty paragraph.
        QCOMPARE(all.mid(all.indexOf("答案：") + 3),
                 (QStringList{"第1题", "第2题", "第3题", "试题答案：正确", "第4题", "试题答案：C",
                              "第5题", "试题答案：错误", "第6题", "试题答案：10,16", "第7题",
                              "试题答案：AC", "第8题", ""}));
        // Restores the global exam type for the tests that follow.
        ExamType = 0;
    }

    // Each RTF formats one group and follows it with plain text, so the test can check that the
    // property stays on that group's run.
    void richTextBecomesRuns_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("property");
        QTest::newRow("bold") << QByteArray("{\\rtf1 {\\b Bold}x}") << "Bold"
                              << "b";
        QTest::newRow("italic") << QByteArray("{\\rtf1 {\\i It}x}") << "It"
                                << "i";
        QTest::newRow("underline") << QByteArray("{\\rtf1 {\\ul Under}x}") << "Under"
                                   << "u=single";
        QTest::newRow("colour") << QByteArray(
                                       "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}{\\cf1 Red}x}")
                                << "Red"
                                << "color=FF0000";
        QTest::newRow("size") << QByteArray("{\\rtf1 {\\fs40 Big}x}") << "Big"
                              << "sz=40";
        QTest::newRow("superscript") << QByteArray("{\\rtf1 x{\\super 2}}") << "2"
                                     << "vertAlign=superscript";
        // The run written in font \f0 (charset 134) must report that font as its eastAsia font;
        // the Latin run uses \f1.
        QTest::newRow("an East Asian font is the run's East Asian font")
            << QByteArray(
                   "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 "
                   "\\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss Arial;}}\\f1 a\\f0 \\'d6\\'d0}")
            << "中"
            << "eastAsia=宋体";
    }

    void richTextBecomesRuns() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QFETCH(QString, property);
        // Finds the first run with exactly the formatted text and checks that its property list
        // contains the expected entry.
        const QList<docx::Run> runs = docx::runs(pastedXml(rtf));
        const auto run = std::find_if(runs.cbegin(), runs.cend(),
                                      [&](const docx::Run& r) { return r.text == text; });
        QVERIFY2(run != runs.cend(), qPrintable(text));
        QVERIFY2(run->props.contains(property), qPrintable(run->props.join(' ')));
        // Plain runs around it carry none of it.
        for (const docx::Run& r : runs) {
            if (r.text != text)
                QVERIFY2(!r.props.contains(property), qPrintable(r.text));
        }
    }

    void pastedParagraphsTablesAndPictures() {
        // The first pasted paragraph continues the typed number; the next starts its own
        // paragraph with its own alignment.
        QList<docx::Paragraph> p = docx::bodyParagraphs(
            pastedXml("{\\rtf1\\pard one\\par\\pard\\qc two\\par}", QStringLiteral("1、")));
        QCOMPARE(docx::texts(p), (QStringList{"1、one", "two"}));
        // Pasted without typed text, the second paragraph must carry center alignment in its own
        // pPr, before its text and inside the same paragraph.
        const QString centered = pastedXml("{\\rtf1\\pard one\\par\\pard\\qc two\\par}");
        QVERIFY(centered.contains(
            QRegularExpression("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>((?!</w:p>).)*>two<")));

        // A table after text: the text's paragraph, the table, and the insertion point in a
        // paragraph after it.
        const QByteArray table =
            "{\\rtf1 intro\\par\\trowd\\cellx1500\\cellx3000\\intbl A1\\cell B1\\cell\\row"
            "\\trowd\\cellx1500\\cellx3000\\intbl A2\\cell B2\\cell\\row\\pard after}";
        const QByteArray xml = pastedXml(table, QStringLiteral("2、"));
        // In the parsed text the table stands as one placeholder between the text before it and
        // the text after it.
        QCOMPARE(docx::texts(docx::bodyParagraphs(xml)),
                 (QStringList{"2、intro", "[表格]", "after"}));
        QCOMPARE(xml.count("<w:tr>"), 2);
        QCOMPARE(xml.count("<w:tc>"), 4);
        QVERIFY(xml.contains("<w:gridCol w:w=\"1500\"/><w:gridCol w:w=\"1500\"/>"));
        QVERIFY(xml.contains("<w:tblBorders>"));

        // A picture: an inline drawing of the picture's size, stored as PNG.
        DocxDocument document;
        document.typeText(QStringLiteral("3、"));
        document.paste(*rtfToDocument("{\\rtf1 see " + pngRtf(QSize(40, 30)) + "}"));
        QCOMPARE(document.media().size(), std::size_t(1));
        QImage stored;
        QVERIFY(stored.loadFromData(document.media().front().png, "PNG"));
        QCOMPARE(stored.size(), QSize(40, 30));
        const QByteArray drawing = document.documentXml();
        QVERIFY(drawing.contains("<wp:extent cx=\"381000\" cy=\"285750\"/>"));
        QVERIFY(drawing.contains("r:embed=\"" + document.media().front().relationshipId.toLatin1() +
                                 "\""));
        // The drawing adds no text to its paragraph.
        QCOMPARE(docx::texts(docx::bodyParagraphs(drawing)), QStringList{"3、see "});

        // Too wide for the page: scaled to the width between the margins.
        DocxDocument wide;
        wide.paste(*rtfToDocument("{\\rtf1 " + pngRtf(QSize(1200, 600)) + "}"));
        const QByteArray wideXml = wide.documentXml();
        // Only the width is checked: the 1200-pixel picture's cx must equal the text width
        // converted by the same formula.
        const qint64 textWidthEmu = qint64(kDocxTextWidth) * kDocxEmuPerPixel / 15;
        QVERIFY2(wideXml.contains("cx=\"" + QByteArray::number(textWidthEmu) + "\""),
                 wideXml.mid(wideXml.indexOf("wp:extent"), 60).constData());
    }

    // The control character \x01 must be dropped and the XML-special characters escaped, and
    // parsing the XML must give the original characters back.
    void textThatXmlCannotHold() {
        DocxDocument document;
        document.typeText(QStringLiteral("a<b>&\"c\"\x01 d"));
        const QByteArray xml = document.documentXml();
        QVERIFY(xml.contains("a&lt;b&gt;&amp;&quot;c&quot; d"));
        QCOMPARE(docx::texts(docx::bodyParagraphs(xml)), QStringList{"a<b>&\"c\" d"});
    }
};

// Registers the class with the window test runner during static initialisation.
static const bool registered = registerWindowTest<ExportTest>();

#include "tst_export.moc"
