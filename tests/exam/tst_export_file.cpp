/*
 * Tests exporting a paper to a .docx through ExportPaperToWord against a temporary bank. They
 * cover the file's name and place, the rule that an earlier export is never replaced, the messages
 * shown, failures that leave nothing on disk, the package's structure, and what python-docx reads
 * from it. Each test builds the same two-question paper with makePaper and exports it under a
 * ScopedModalScript that records and answers each modal moment. It then reads the file back with
 * the docx helpers. kBodyTexts is the paragraph list expected from that paper; the python-docx
 * check reuses it with adjustments.
 */
#include "database.h"
#include "export_file.h"
#include "export_word.h"
#include "modal_script.h"
#include "temp_bank.h"
#include "tst_export_docx.h"
#include "tst_register_papers.h"
#include "window_tests.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace papers;

namespace {

// Serves both as the paper's name and as the expected file stem, so the export must keep these
// characters as they are (see the first safeFileNames row).
const QString kPaperName = QStringLiteral("2026年12月11日综合知识模拟卷[2]");

// Builds an RTF \pict group carrying a 24×16 blue PNG as hex. packageIsWellFormed expects it to
// come out as word/media/image1.png with one r:embed.
QByteArray pictureRtf() {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{\\pict\\pngblip\\picw24\\pich16 " + png.toHex() + "}";
}

// A paper of two questions whose explanation holds bold text, a table and a picture.
void makePaper(Database& db) {
    // tab_exam2 is the table that every PaperToExport below names.
    createPaperTable(db, "tab_exam2");
    // The explanation holds a bold "Key", a one-row table with cells A1 and B1, and the picture.
    // In kBodyTexts these appear as "Key point" and "[表格]". In the python-docx check they appear
    // as the bold run, the two cells and one inline picture.
    const QByteArray explanation =
        "{\\rtf1 {\\b Key} point\\par\\trowd\\cellx1500\\cellx3000\\intbl A1\\cell B1\\cell\\row"
        "\\pard " +
        pictureRtf() + "}";
    // Only the first question links to rule 010001000001, whose text is set below and is expected
    // under 考点 as "Point text".
    addQuestion(db, "tab_exam2", {"010101000001", "B", 61, explanation, {"010001000001"}});
    addQuestion(db, "tab_exam2", {"010101000002", "A", 62, {}, {}});
    // Question texts go into tab_exer by id and appear numbered, as "1、Question one".
    db.execute("INSERT INTO tab_exer (A1,A15) VALUES ('010101000001',?),('010101000002',?)",
               {QByteArray("Question one"), QByteArray("Question two")});
    db.execute("UPDATE tab_rule SET n=? WHERE ftid='010001000001'", {QByteArray("Point text")});
}

// Paragraph texts expected, in order, from makePaper's paper, with each table shown as "[表格]". The
// tests compare the list exactly, so any change to headings, spacer paragraphs or order in the
// export must be mirrored here. Question two's answer "A" is expected as "试题答案：正确".
const QStringList kBodyTexts{kPaperName,
                             "",
                             "",
                             "一、单选[共30题，每题1分，总计30分]",
                             "1、Question one",
                             "二、判断[共0题，每题1分，总计0分]",
                             "2、Question two",
                             "答案：",
                             "",
                             "",
                             "第1题",
                             "试题答案：B",
                             "试题解析：",
                             "Key point",
                             "[表格]",
                             "",
                             "考点：",
                             "条目一 点一；",
                             "Point text",
                             "第2题",
                             "试题答案：正确",
                             ""};

// Exports under a script that answers every moment with `answer` and collects them.
struct Exported {
    ExportResult result;
    // Every modal moment, in the order raised, whatever its kind.
    QList<ModalMoment> moments;
};

Exported exportPaper(Database& db, const PaperToExport& paper, const QString& folder,
                     int answer = 0) {
    Exported e;
    // The script covers just the ExportPaperToWord call, so only that call's moments are captured.
    ScopedModalScript script([&](ModalMoment& m) {
        e.moments << m;
        // Document moments get `answer` (0 by default); every other moment, such as a message box,
        // is answered with Ok.
        return m.kind == ModalMoment::Kind::Document ? answer : int(QMessageBox::Ok);
    });
    e.result = ExportPaperToWord(db, paper, folder);
    return e;
}

// Returns an empty array when the file cannot be opened, so a comparison fails instead of the test
// aborting.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A python3 that has python-docx, or nothing.
QString pythonWithDocx() {
    // Tries python3 from PATH, then /usr/bin/python3. A candidate counts only if `import docx`
    // exits normally with code 0 within 30 s.
    for (const QString& candidate :
         {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess p;
        p.start(candidate, {QStringLiteral("-c"), QStringLiteral("import docx")});
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return candidate;
    }
    return {};
}

}  // namespace

// The exported file: its name and place, the messages, the package's parts and
// relationships, and a real OOXML reader's view of it.
class ExportFileTest : public QObject {
    Q_OBJECT

  private slots:
    void safeFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        // Each unfit character, tab included, becomes '_'. Blanks and dots are trimmed from both
        // ends. A name with nothing left falls back to "试卷", and longer names are cut to 80
        // characters.
        QTest::newRow("a paper name as it is") << kPaperName << kPaperName;
        QTest::newRow("unfit characters") << "a/b\\c:d*e?f\"g<h>i|j\tk"
                                          << "a_b_c_d_e_f_g_h_i_j_k";
        QTest::newRow("blanks and dots at the ends") << " .试卷. "
                                                     << "试卷";
        QTest::newRow("nothing left") << "..."
                                      << "试卷";
        QTest::newRow("cut to 80") << QString(120, u'卷') << QString(80, u'卷');
    }

    void safeFileNames() {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(safeFileName(name), safe);
    }

    // The default answer 0 to the document moment gives outcome Opened, and that moment is the
    // only one, with the file's path as its text.
    void writesOpensAndNeverReplaces() {
        TempBank bank;
        makePaper(bank.db());
        QTemporaryDir folder;
        const PaperToExport paper{"tab_exam2", kPaperName, 1};
        const Exported first = exportPaper(bank.db(), paper, folder.path());
        QCOMPARE(first.result.outcome, ExportOutcome::Opened);
        QCOMPARE(first.result.path, folder.filePath(kPaperName + ".docx"));
        QCOMPARE(first.moments.size(), 1);
        QCOMPARE(first.moments[0].kind, ModalMoment::Kind::Document);
        QCOMPARE(first.moments[0].text, first.result.path);

        // The same paper again: a new file beside the first, which stays as it was.
        const QByteArray firstBytes = readFile(first.result.path);
        const Exported second = exportPaper(bank.db(), paper, folder.path());
        // A second export of the same name gets " (2)" before the extension.
        QCOMPARE(second.result.path, folder.filePath(kPaperName + " (2).docx"));
        QCOMPARE(readFile(first.result.path), firstBytes);
        // No temporary file is left behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // The first file's body must hold exactly the expected paragraphs.
        const QByteArray xml = docx::unzip(firstBytes).value("word/document.xml");
        QCOMPARE(docx::texts(docx::bodyParagraphs(xml)), kBodyTexts);
    }

    // The name "a/b" becomes a_b.docx. Answering the document moment with kNoApplication still
    // leaves the file written, but yields NotOpened and a second moment: a message box that names
    // the path.
    void notOpenedTellsWhere() {
        TempBank bank;
        makePaper(bank.db());
        QTemporaryDir folder;
        const Exported e = exportPaper(bank.db(), {"tab_exam2", "a/b", 1}, folder.path(),
                                       ModalScript::kNoApplication);
        QCOMPARE(e.result.outcome, ExportOutcome::NotOpened);
        QCOMPARE(e.result.path, folder.filePath("a_b.docx"));
        QVERIFY(QFile::exists(e.result.path));
        QCOMPARE(e.moments.size(), 2);
        QCOMPARE(e.moments[1].kind, ModalMoment::Kind::MessageBox);
        QCOMPARE(e.moments[1].caption, QStringLiteral("提示"));
        // Compared in native separators, the form in which the message shows the path.
        QVERIFY(e.moments[1].text.contains(QDir::toNativeSeparators(e.result.path)));
    }

    void failureWarnsAndWritesNothing_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("folderExists");
        // tab_exam8 is never created by makePaper, so the paper table is missing. The other row
        // points the export at a folder that does not exist.
        QTest::newRow("paper table missing") << "tab_exam8" << true;
        QTest::newRow("folder missing") << "tab_exam2" << false;
    }

    void failureWarnsAndWritesNothing() {
        QFETCH(QString, table);
        QFETCH(bool, folderExists);
        TempBank bank;
        makePaper(bank.db());
        QTemporaryDir root;
        // "gone" is never created, while root always exists. Listing root below shows that neither
        // case wrote a file, hidden temporaries included.
        const QString folder = folderExists ? root.path() : root.filePath("gone");
        const Exported e = exportPaper(bank.db(), {table, kPaperName, 1}, folder);
        QCOMPARE(e.result.outcome, ExportOutcome::Failed);
        QVERIFY(e.result.path.isEmpty());
        QCOMPARE(e.moments.size(), 1);
        QCOMPARE(e.moments[0].kind, ModalMoment::Kind::MessageBox);
        QCOMPARE(e.moments[0].caption, QStringLiteral("警告"));
        QCOMPARE(e.moments[0].text, QStringLiteral("导出试题发生错误，请退出后重试！"));
        QCOMPARE(e.moments[0].icon, int(QMessageBox::Warning));
        QVERIFY(QDir(root.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void packageIsWellFormed() {
        TempBank bank;
        makePaper(bank.db());
        QTemporaryDir folder;
        const Exported e = exportPaper(bank.db(), {"tab_exam2", kPaperName, 1}, folder.path());
        const QMap<QString, QByteArray> parts = docx::unzip(readFile(e.result.path));
        // The content-type part and the picture part must both be in the archive.
        QVERIFY(parts.contains("[Content_Types].xml"));
        QVERIFY(parts.contains("word/media/image1.png"));

        // Every XML part parses.
        for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
            // Only .xml and .rels parts are parsed; the PNG is skipped.
            if (!it.key().endsWith(".xml") && !it.key().endsWith(".rels"))
                continue;
            QXmlStreamReader xml(it.value());
            while (!xml.atEnd())
                xml.readNext();
            QVERIFY2(!xml.hasError(), qPrintable(it.key() + ": " + xml.errorString()));
        }

        // Every part has a content type; every override names a part.
        QSet<QString> defaults;
        QSet<QString> overrides;
        // Default entries name file extensions; Override entries name single parts.
        QXmlStreamReader types(parts.value("[Content_Types].xml"));
        while (!types.atEnd()) {
            types.readNext();
            if (!types.isStartElement())
                continue;
            // PartName starts with '/' and zip entry names do not, so the first character is
            // dropped before comparing with unzip's keys.
            if (types.name() == u"Default")
                defaults << types.attributes().value("Extension").toString();
            else if (types.name() == u"Override")
                overrides << types.attributes().value("PartName").toString().mid(1);
        }
        // Each part needs an override or a default for its extension; section('.', -1) takes the
        // text after the last dot, e.g. "png" for word/media/image1.png.
        for (const QString& name : parts.keys()) {
            if (name == "[Content_Types].xml")
                continue;
            QVERIFY2(overrides.contains(name) || defaults.contains(name.section('.', -1)),
                     qPrintable(name));
        }
        for (const QString& name : overrides)
            QVERIFY2(parts.contains(name), qPrintable(name));
        QVERIFY(overrides.contains("word/document.xml"));

        // Every relationship resolves, and every picture the document embeds is one.
        QSet<QString> imageIds;
        // Targets are relative to the source part's folder: a document relationship's
        // "media/image1.png" resolves to "word/media/image1.png", and cleanPath removes any "..".
        for (const QString& rels :
             {QStringLiteral("_rels/.rels"), QStringLiteral("word/_rels/document.xml.rels")}) {
            QVERIFY(parts.contains(rels));
            const QString base = rels.startsWith("word/") ? "word/" : "";
            QXmlStreamReader xml(parts.value(rels));
            while (!xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement() || xml.name() != u"Relationship")
                    continue;
                const QString target =
                    QDir::cleanPath(base + xml.attributes().value("Target").toString());
                QVERIFY2(parts.contains(target), qPrintable(target));
                // Image relationship ids are collected so each r:embed can be checked against
                // them.
                if (xml.attributes().value("Type").endsWith(u"/image"))
                    imageIds << xml.attributes().value("Id").toString();
            }
        }
        const QByteArray document = parts.value("word/document.xml");
        int embeds = 0;
        // The document is scanned as raw bytes. 9 is the length of `r:embed="`, so start lands on
        // the id's first character.
        for (qsizetype at = document.indexOf("r:embed=\""); at >= 0;
             at = document.indexOf("r:embed=\"", at + 1)) {
            const qsizetype start = at + 9;
            const QString id = document.mid(start, document.indexOf('"', start) - start);
            QVERIFY2(imageIds.contains(id), qPrintable(id));
            ++embeds;
        }
        // Exactly one embed, matching the single picture in makePaper.
        QCOMPARE(embeds, 1);
    }

    // Runs python-docx on the exported file. It prints JSON of the paragraph texts, the texts of
    // bold runs, the table cell texts, the inline shape count and the core title.
    void readBackByAnOoxmlReader() {
        const QString python = pythonWithDocx();
        if (python.isEmpty())
            QSKIP("python3 with python-docx is not installed");
        TempBank bank;
        makePaper(bank.db());
        QTemporaryDir folder;
        const Exported e = exportPaper(bank.db(), {"tab_exam2", kPaperName, 1}, folder.path());
        QProcess p;
        p.start(python,
                {"-c",
                 "import sys, json, docx\n"
                 "d = docx.Document(sys.argv[1])\n"
                 "print(json.dumps({'paragraphs': [p.text for p in d.paragraphs],\n"
                 "  'bold': [r.text for p in d.paragraphs for r in p.runs if r.bold],\n"
                 "  'cells': [c.text for t in d.tables for row in t.rows for c in row.cells],\n"
                 "  'pictures': len(d.inline_shapes),\n"
                 "  'title': d.core_properties.title}))\n",
                 e.result.path});
        QVERIFY(p.waitForFinished(60000));
        // The reader's stderr becomes the failure message.
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QJsonObject read = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        QStringList paragraphs;
        for (const QJsonValue& v : read.value("paragraphs").toArray())
            paragraphs << v.toString();
        // The reader shows tables apart from the paragraphs, and a page break as "\n".
        QStringList expected = kBodyTexts;
        expected.removeAll("[表格]");
        expected.replace(expected.indexOf("答案："), "\n答案：");
        QCOMPARE(paragraphs, expected);
        QCOMPARE(read.value("bold").toArray(), QJsonArray{"Key"});
        // Parentheses keep the comma inside the braced list from splitting QCOMPARE's macro
        // arguments.
        QCOMPARE(read.value("cells").toArray(), (QJsonArray{"A1", "B1"}));
        QCOMPARE(read.value("pictures").toInt(), 1);
        // The title is the paper name itself, not the file stem.
        QCOMPARE(read.value("title").toString(), kPaperName);
    }
};

// Evaluated during static initialisation, before main runs.
static const bool registered = registerWindowTest<ExportFileTest>();

#include "tst_export_file.moc"
