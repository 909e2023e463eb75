/*
 * Tests for the notes window TFrmBj and the read-only explanation window TFrmJx. The notes tests
 * open the data module's Cn1Query_tm on one fixture question and bind the notes window to that
 * row's A14 field. They show the window modally and let a script act on it while it is open. After
 * it closes they read the table directly to see what was actually posted. The explanation tests
 * bind TFrmJx to the jx field of cn1query_nr, or to a raw blob, and check the view's plain text,
 * size and ways of closing.
 */
#include "app_cursor.h"
#include "data_module.h"
#include "frm_bj.h"
#include "frm_jx.h"
#include "globals.h"
#include "modal_script.h"
#include "screenshots.h"
#include "temp_bank.h"
#include "window_tests.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>

namespace {

// The one row every notes test edits and reads back.
const QString kQuestion = QStringLiteral("0101010002");

// Reads the table, not the dataset, so it shows only what was posted. The column name is spliced
// in with arg, and only the id is bound.
QVariant stored(Database& db, const QString& column) {
    return db.scalar(QStringLiteral("SELECT %1 FROM tab_answ WHERE A1=?").arg(column), {kQuestion});
}

// The practice window's question query, on the question the notes belong to.
Dataset& openQuestion(TempBank& bank) {
    // The same dataset the practice window uses, so the notes window posts through the row other
    // code also edits.
    Dataset& ds = bank.dm().Cn1Query_tm;
    ds.open(QStringLiteral("SELECT * FROM tab_answ ORDER BY A1"));
    // locate makes the fixture question the current row; qFatal aborts the whole run if it is
    // missing.
    if (!ds.locate(QStringLiteral("A1"), kQuestion))
        qFatal("fixture question missing");
    return ds;
}

// Opens the notes on the current row of `ds` and lets `act` work on the open window.
void editNote(Dataset& ds, const std::function<void(TFrmBj&)>& act) {
    TFrmBj window;
    // Binds the window to field A14 of the current row of `ds`. Later posts of that row carry the
    // memo text.
    window.BindNote(ds, QStringLiteral("A14"));
    window.lblContext->setText(QStringLiteral("lx"));
    // The script runs at each modal moment. Moments that are not a notes window get 0 and are left
    // alone.
    ScopedModalScript script([&](ModalMoment& moment) {
        auto* open = qobject_cast<TFrmBj*>(moment.window);
        if (open == nullptr)
            return 0;
        act(*open);
        return 0;
    });
    showModal(window);
    // However `act` ended, the window must be closed by the time showModal returns.
    QVERIFY(window.isClosed());
}

}  // namespace

// The notes window: the note goes through the question's row, so nothing typed is lost.
class NotesWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // A post of the same row from elsewhere while the notes are open must carry the text typed so
    // far. Closing must then store the whole note.
    void anotherPostWhileOpenStoresTheNoteSoFar() {
        TempBank bank;
        Dataset& ds = openQuestion(bank);
        QString storedMidway;
        editNote(ds, [&](TFrmBj& w) {
            w.DBMemo1->insertPlainText(QStringLiteral("进位"));  // typed through an input method
            // The answer timer records the question meanwhile.
            ds.setField(QStringLiteral("csbs"), QStringLiteral("Y"));
            // The csbs change and the memo's "进位" go out together in this post; storedMidway
            // proves the note was in it.
            ds.post();
            storedMidway = stored(bank.db(), QStringLiteral("A14")).toString();
            QTest::keyClicks(w.DBMemo1, QStringLiteral(" carry"));
            saveScreenshot(&w, QStringLiteral("notes_window"));
        });
        QCOMPARE(storedMidway, QStringLiteral("进位"));
        // After closing, the table and the dataset agree on the full note, and csbs survives.
        QCOMPARE(stored(bank.db(), QStringLiteral("A14")).toString(), QStringLiteral("进位 carry"));
        QCOMPARE(stored(bank.db(), QStringLiteral("csbs")).toString(), QStringLiteral("Y"));
        QCOMPARE(ds.field(QStringLiteral("A14")).asString(), QStringLiteral("进位 carry"));
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QVERIFY(NoteHasText);
    }

    // Three ways of closing the window, each of which must store the note.
    void everyWayOfClosingStores_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("close button") << "button";
        QTest::newRow("Escape in the memo") << "escape";
        QTest::newRow("close box") << "close";
    }

    void everyWayOfClosingStores() {
        QFETCH(QString, how);
        TempBank bank;
        Dataset& ds = openQuestion(bank);
        editNote(ds, [&](TFrmBj& w) {
            QTest::keyClicks(w.DBMemo1, QStringLiteral("note"));
            if (how == QLatin1String("button"))
                QTest::mouseClick(w.findChild<QPushButton*>("btnClose"), Qt::LeftButton);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(w.DBMemo1, Qt::Key_Escape);
            else
                w.close();
            QVERIFY(w.isClosed());
        });
        // Each way stores the note and leaves no pending edit on the dataset.
        QCOMPARE(stored(bank.db(), QStringLiteral("A14")).toString(), QStringLiteral("note"));
        QCOMPARE(ds.state(), Dataset::State::Browse);
    }

    void blanksAreStoredAsTypedButAreNoNote() {
        TempBank bank;
        Dataset& ds = openQuestion(bank);
        // Set true first, so false afterwards proves closing recomputed the flag from the stored
        // text.
        NoteHasText = true;
        editNote(ds, [](TFrmBj& w) { QTest::keyClicks(w.DBMemo1, QStringLiteral("  \t ")); });
        QCOMPARE(stored(bank.db(), QStringLiteral("A14")).toString(), QStringLiteral("  \t "));
        QVERIFY(!NoteHasText);
    }

    void closingWithoutTypingPostsTheRow() {
        TempBank bank;
        bank.db().execute(QStringLiteral("UPDATE tab_answ SET A14='旧笔记' WHERE A1=?"),
                          {kQuestion});
        Dataset& ds = openQuestion(bank);
        // A change already pending on the row goes out with the note's post.
        ds.edit();
        ds.setField(QStringLiteral("csbs"), QStringLiteral("Y"));
        // Starts false, so true afterwards shows closing set it from the old note "旧笔记".
        NoteHasText = false;
        editNote(ds,
                 [](TFrmBj& w) { QCOMPARE(w.DBMemo1->toPlainText(), QStringLiteral("旧笔记")); });
        QCOMPARE(stored(bank.db(), QStringLiteral("A14")).toString(), QStringLiteral("旧笔记"));
        QCOMPARE(stored(bank.db(), QStringLiteral("csbs")).toString(), QStringLiteral("Y"));
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QVERIFY(NoteHasText);
    }

    // Deleting every character stores an empty string, not NULL.
    void anEmptiedNoteIsAnEmptyText() {
        TempBank bank;
        bank.db().execute(QStringLiteral("UPDATE tab_answ SET A14='x' WHERE A1=?"), {kQuestion});
        Dataset& ds = openQuestion(bank);
        editNote(ds, [](TFrmBj& w) {
            w.DBMemo1->selectAll();
            QTest::keyClick(w.DBMemo1, Qt::Key_Backspace);
        });
        const QVariant note = stored(bank.db(), QStringLiteral("A14"));
        QVERIFY(!note.isNull());
        QCOMPARE(note.toString(), QString());
    }

    // Spaces, tabs, CR and LF count as blank; the ideographic space U+3000 counts as text.
    void noteHasText_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("hasText");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks and line ends") << " \t\r\n " << false;
        QTest::newRow("text between blanks") << "  x " << true;
        QTest::newRow("ideographic space counts as text") << "\u3000" << true;
    }

    void noteHasText() {
        QFETCH(QString, note);
        QFETCH(bool, hasText);
        QCOMPARE(TFrmBj::noteHasText(note), hasText);
    }

    void windowLayout() {
        TFrmBj w;
        QCOMPARE(w.windowTitle(), QStringLiteral("笔记"));
        QCOMPARE(w.size(), QSize(392, 353 + 28));  // the client area under the title strip
        QCOMPARE(w.findChild<QPushButton*>("btnClose")->text(), QStringLiteral("关  闭"));
        QCOMPARE(w.findChild<QPlainTextEdit*>("DBMemo1")->size(), QSize(377, 305));
        // The context label starts hidden.
        QVERIFY(w.findChild<QLabel*>("lblContext")->isHidden());
    }
};

// The explanation window: a read-only view of a question's explanation.
class ExplanationWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // BindText loads the current row's jx field as RTF. Its plain text drops the markup, so "Carry
    // the {\b one}." reads "Carry the one.".
    void showsTheFieldOfTheCurrentRow() {
        TempBank bank;
        bank.db().execute(QStringLiteral("UPDATE tab_exer SET jx=? WHERE A1='0101010001'"),
                          {QByteArray("{\\rtf1\\ansi Carry the {\\b one}.\\par}")});
        Dataset& nr = bank.dm().cn1query_nr;
        nr.open(QStringLiteral("SELECT * FROM tab_exer ORDER BY A1"));

        TFrmJx w;
        QVERIFY(nr.locate(QStringLiteral("A1"), QStringLiteral("0101010001")));
        w.BindText(nr, QStringLiteral("jx"));
        QCOMPARE(w.DBRichEdit1->toPlainText().trimmed(), QStringLiteral("Carry the one."));
        QVERIFY(w.DBRichEdit1->isReadOnly());

        // The next question has no explanation: the old one must not stay on screen.
        QVERIFY(nr.locate(QStringLiteral("A1"), QStringLiteral("0101010002")));
        w.BindText(nr, QStringLiteral("jx"));
        QCOMPARE(w.DBRichEdit1->toPlainText(), QString());
        QVERIFY(w.DBRichEdit1->isReadOnly());
    }

    void unreadableSourcesLeaveItEmpty() {
        TempBank bank;
        Dataset& nr = bank.dm().cn1query_nr;
        TFrmJx w;
        // The stale blob is loaded first, so an empty view shows BindText cleared it.
        w.BindBlob(QByteArray("{\\rtf1 stale}"));
        w.BindText(nr, QStringLiteral("jx"));  // not open: no row
        QCOMPARE(w.DBRichEdit1->toPlainText(), QString());

        // Only A1 is selected, so the row has no jx field.
        nr.open(QStringLiteral("SELECT A1 FROM tab_exer ORDER BY A1"));
        w.BindBlob(QByteArray("{\\rtf1 stale}"));
        w.BindText(nr, QStringLiteral("jx"));  // no such field
        QCOMPARE(w.DBRichEdit1->toPlainText(), QString());
        QVERIFY(w.DBRichEdit1->isReadOnly());
    }

    void shownModallyAndClosed() {
        TFrmJx w;
        w.BindBlob(QByteArray(
            "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0 "
            "\\'bd\\'e2\\'ce\\'f6\\'a3\\'ba\\'b6\\'fe\\'bd\\'f8\\'d6\\'c6 1011 = 11\\par}"));
        QCOMPARE(w.windowTitle(), QStringLiteral("解析"));
        QCOMPARE(w.size(), QSize(596, 359 + 28));  // the client area under the title strip
        QCOMPARE(w.DBRichEdit1->size(), QSize(588, 317));
        QCOMPARE(w.DBRichEdit1->font().pixelSize(), 16);

        // The hourglass set before showing must be off while the window is up. hourglassWhileShown
        // starts true, so only the moment's reading can clear it.
        SetHourglassCursor();
        bool hourglassWhileShown = true;
        bool closedByEscape = false;
        {
            ScopedModalScript script([&](ModalMoment& moment) {
                hourglassWhileShown = HourglassShown();
                saveScreenshot(moment.window, QStringLiteral("explanation_window"));
                QTest::keyClick(w.DBRichEdit1, Qt::Key_Escape);
                closedByEscape = w.isClosed();  // Escape, not the script, closed it
                return 0;
            });
            showModal(w);
        }
        QVERIFY(!hourglassWhileShown);
        QVERIFY(closedByEscape);

        TFrmJx again;
        bool closedByButton = false;
        {
            ScopedModalScript script([&](ModalMoment&) {
                // The second window is closed with its button, and the window must be closed right
                // after the click.
                QTest::mouseClick(again.btnClose, Qt::LeftButton);
                closedByButton = again.isClosed();
                return 0;
            });
            showModal(again);
        }
        QVERIFY(closedByButton);
    }
};

// Each static initializer registers one of the two test classes.
static const bool notesRegistered = registerWindowTest<NotesWindowTest>();
static const bool explanationRegistered = registerWindowTest<ExplanationWindowTest>();

#include "tst_notes.moc"
