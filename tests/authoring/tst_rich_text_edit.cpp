/*
 * Tests the rich-text editor of a question's texts in three groups. Clipboard contents are pasted
 * into a fresh RichTextEdit, and the result is checked for its picture count and plain text.
 * documentHasContent is checked against blank, textual and picture-only documents. A text
 * formatted through a FormatBar is saved with saveRtf, read back with rtfToDocument, and its bold,
 * colour, size and picture scaling are inspected.
 */
#include "format_bar.h"
#include "rich_text_edit.h"
#include "rtf_reader.h"
#include "rtf_widgets.h"
#include "window_tests.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <functional>

namespace {

// Counts the fragments, over every block, whose character format is an image format.
int picturesIn(const QTextDocument* doc) {
    int n = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            n += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    }
    return n;
}

// A solid red picture, 30 pixels tall; the width can be raised, as the RTF test does with 2000 to
// exceed the editor.
QImage redPicture(int width = 40) {
    QImage image(width, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

}  // namespace

// The editors of a question's texts: what pasting brings in, when a text counts as
// written, and that formats and pictures survive the way through RTF.
class RichTextEditTest : public QObject {
    Q_OBJECT

  private slots:
    void pasting() {
        QTemporaryDir dir;
        const QString pictureFile = dir.filePath(QStringLiteral("p.png"));
        QVERIFY(redPicture().save(pictureFile));
        const QString textFile = dir.filePath(QStringLiteral("t.txt"));
        // Opening for writing creates the file empty; the temporary QFile closes it when it is
        // destroyed.
        QFile(textFile).open(QIODevice::WriteOnly);

        // Each case pairs a factory for clipboard data with the picture count and whether plain
        // text is expected after pasting.
        struct Case {
            const char* name;
            std::function<QMimeData*()> mime;
            int pictures;
            bool text;
        };
        const Case cases[] = {
            {"a picture alone",
             [] {
                 auto* m = new QMimeData;
                 m->setImageData(redPicture());
                 return m;
             },
             1, false},
            {"a picture with text is text",
             [] {
                 auto* m = new QMimeData;
                 m->setImageData(redPicture());
                 m->setText(QStringLiteral("文字"));
                 return m;
             },
             0, true},
            {"a picture file",
             [&] {
                 auto* m = new QMimeData;
                 m->setUrls({QUrl::fromLocalFile(pictureFile)});
                 return m;
             },
             1, false},
            {"a file that is no picture",
             [&] {
                 auto* m = new QMimeData;
                 m->setUrls({QUrl::fromLocalFile(textFile)});
                 m->setText(QUrl::fromLocalFile(textFile).toString());
                 return m;
             },
             0, true},
        };
        // Each case gets a new editor, so the results of one paste cannot leak into the next; the
        // clipboard takes ownership of the QMimeData.
        for (const Case& c : cases) {
            RichTextEdit editor;
            QApplication::clipboard()->setMimeData(c.mime());
            editor.paste();
            QVERIFY2(picturesIn(editor.document()) == c.pictures, c.name);
            // Pictures appear in the plain text as object replacement characters, so they are
            // removed first; text is expected exactly when something remains.
            QVERIFY2(
                editor.toPlainText().remove(QChar::ObjectReplacementCharacter).isEmpty() != c.text,
                c.name);
            // Whatever was pasted, the editor must count as written.
            QVERIFY2(documentHasContent(editor.document()), c.name);
        }
    }

    void content_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("content");
        QTest::newRow("empty") << "" << false << false;
        // Whitespace and line breaks alone do not count as content.
        QTest::newRow("blanks and line breaks") << " \t\n  \n" << false << false;
        QTest::newRow("text") << "  x " << false << true;
        QTest::newRow("a picture only") << "" << true << true;
    }
    void content() {
        QFETCH(QString, text);
        QFETCH(bool, picture);
        QFETCH(bool, content);
        RichTextEdit editor;
        editor.setPlainText(text);
        if (picture)
            editor.insertPicture(redPicture());
        QCOMPARE(documentHasContent(editor.document()), content);
    }

    void formatsAndPicturesSurviveRtf() {
        RichTextEdit editor;
        editor.resize(300, 200);
        FormatBar bar;
        bar.addEditor(&editor);
        editor.insertPlainText(QStringLiteral("粗体"));
        editor.selectAll();
        bar.setBold(true);
        bar.setColour(FormatBar::colours().at(1));
        // Moving the cursor to the end drops the selection, so the formats set next apply only to
        // the text typed after it.
        QTextCursor end = editor.textCursor();
        end.movePosition(QTextCursor::End);
        editor.setTextCursor(end);
        bar.setBold(false);
        bar.setPointSize(18);
        editor.insertPlainText(QStringLiteral("大字"));
        editor.insertPicture(redPicture(2000));  // wider than the editor: shown scaled

        const auto doc = rtfToDocument(saveRtf(&editor));
        QCOMPARE(picturesIn(doc.get()), 1);
        bool bold = false, large = false, red = false, scaled = false;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QTextCharFormat format = f.charFormat();
                if (format.isImageFormat()) {
                    // The stored image width must be below the 2000-pixel source, showing the
                    // picture kept its scaled size through RTF.
                    scaled = format.toImageFormat().width() < 2000;
                } else if (f.text() == QStringLiteral("粗体")) {
                    // Bold is read as any weight above Medium, since RTF may not restore the exact
                    // weight.
                    bold = format.fontWeight() > QFont::Medium;
                    red = format.foreground().color() == FormatBar::colours().at(1);
                } else if (f.text() == QStringLiteral("大字")) {
                    // Requiring a weight of at most Medium checks that switching bold off before
                    // typing this text took effect.
                    large = format.fontPointSize() == 18 && format.fontWeight() <= QFont::Medium;
                }
            }
        }
        QVERIFY(bold);
        QVERIFY(red);
        QVERIFY(large);
        QVERIFY(scaled);
    }
};

static const bool registered = registerWindowTest<RichTextEditTest>();
#include "tst_rich_text_edit.moc"
