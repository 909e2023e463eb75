/*
 * Drives the question entry window through scripted sessions and checks its fields, its refusals
 * and the rows it leaves in tab_answ and tab_exer. runEntry installs an AuthoringScript and opens
 * entry for a chapter as the chapter browser does. The script's entry callback fills the window
 * and presses its commands, and the count of saved questions that comes back is checked. factsOf
 * reads stored RTF back into a document to count pictures and find bold text. The last test runs
 * the chapter browser itself, reaching entry through its hook, to check what it shows after entry
 * returns or throws.
 */
#include "authoring_fixture.h"
#include "authoring_script.h"
#include "data_module.h"
#include "db_error.h"
#include "format_bar.h"
#include "frm_kmmc.h"
#include "frm_lxxt.h"
#include "globals.h"
#include "rich_text_edit.h"
#include "rtf_reader.h"
#include "screenshots.h"
#include "temp_bank.h"
#include "window_tests.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Opens question entry for `chapter` as the chapter browser does, with `script` answering.
int runEntry(AuthoringScript& script, const QString& chapter = QStringLiteral("010101")) {
    // Keeps the script installed while entry runs; the result is the number of saves, 2 in the
    // first test and 0 after a refusal.
    const auto installed = script.install();
    return OpenQuestionEntry(chapter, QStringLiteral("二进制"));
}

void chooseType(TFrmInPut& w, const QString& name) {
    // findText gives -1 for an unknown name, and index -1 leaves the combo with no current type.
    w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(name));
}

// A question that saves: content, answer and the first type.
void fillMinimal(TFrmInPut& w, const QString& content = QStringLiteral("题目")) {
    w.Re1->setPlainText(content);
    // The type stays whatever the combo shows, on a fresh window the first one.
    w.Edit1->setText(QStringLiteral("A"));
}

// Whether the document holds `text` in bold, and how many pictures it holds.
struct DocumentFacts {
    bool boldText = false;
    int pictures = 0;
    // The whole document as plain text, for checks on what it says.
    QString plain;
};
// Walks every fragment: image fragments count as pictures, and any other fragment holding
// `boldText` with weight above Medium sets boldText, so a match anywhere counts.
DocumentFacts factsOf(const QByteArray& rtf, const QString& boldText) {
    DocumentFacts facts;
    const auto doc = rtfToDocument(rtf);
    facts.plain = doc->toPlainText();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat())
                ++facts.pictures;
            else if (f.text().contains(boldText) && f.charFormat().fontWeight() > QFont::Medium)
                facts.boldText = true;
        }
    }
    return facts;
}

// The column name is formatted into the SQL; only the id is bound.
QString rowValue(Database& db, const QString& column, const QString& id) {
    return db.scalar(QStringLiteral("SELECT %1 FROM tab_answ WHERE A1=?").arg(column), {id})
        .toString();
}

}  // namespace

// Question entry: a question with formatting, a picture and exam points; the checks and
// refusals; the type rule; a failed save; and the chapter browser around it.
class EntryWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test so every one starts in the 1024 layout with exam type 1.
    void init() {
        ScreenMode = QStringLiteral("1024");
        ExamType = 1;
    }

    void entersAQuestionWithFormattingAndExamPoints() {
        TempBank bank;
        AuthoringScript script;
        // Confirms rows 0 and 1 of 条目一, which arrive as 条目一[点一] and 条目一[点二].
        script.picker = pickAndConfirm(QStringLiteral("条目一"), {0, 1});
        script.entry = [](TFrmInPut& w) {
            QCOMPARE(w.Lb_cap->text(), QStringLiteral("试题录入 [二进制]"));
            // The caption holds the chapter name but is not shown.
            QVERIFY(!w.Lb_cap->isVisible());
            QCOMPARE(w.ChapterCode, QStringLiteral("010101"));
            // A fresh window offers an option count of 5 and the first of six types.
            QCOMPARE(w.SE_Num->value(), 5);
            QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("单选"));
            QCOMPARE(w.ComboBox1->count(), 6);

            // Bold text, then plain text, then a picture from the clipboard.
            w.Re1->insertPlainText(QStringLiteral("下列哪些是"));
            // Bold goes on the selected text and is switched off at the end, so the next text is
            // plain; the pasted picture follows it.
            w.Re1->selectAll();
            w.formatBar->findChild<QToolButton*>(QStringLiteral("btnBold"))->click();
            QTextCursor end = w.Re1->textCursor();
            end.movePosition(QTextCursor::End);
            w.Re1->setTextCursor(end);
            w.formatBar->setBold(false);
            w.Re1->insertPlainText(QStringLiteral("正确的？"));
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::red);
            QApplication::clipboard()->setImage(picture);
            w.Re1->paste();
            w.Re2->setPlainText(QStringLiteral("解析文字"));

            // 多选 with abd typed is stored as ABD, and the option count 4 goes to A2_1.
            chooseType(w, QStringLiteral("多选"));
            QTest::keyClicks(w.Edit1, QStringLiteral("abd"));
            QCOMPARE(w.Edit1->text(), QStringLiteral("ABD"));
            w.SE_Num->setValue(4);
            w.BtnAddFg->click();
            QCOMPARE(listTexts(w.ListBox1), (QStringList{"条目一[点一]", "条目一[点二]"}));
            QCOMPARE(listTexts(w.ListBox2), (QStringList{"010001000001", "010001000002"}));
            saveScreenshot(&w, QStringLiteral("entry-1024"));

            // A save clears content, explanation, answer and both lists and returns to the first
            // type, but keeps the option count 4.
            w.SpeedButton4->click();
            QCOMPARE(w.SavedCount, 1);
            // Empty again for the next question; the option count stays.
            QVERIFY(w.Re1->toPlainText().isEmpty());
            QVERIFY(w.Re2->toPlainText().isEmpty());
            QVERIFY(w.Edit1->text().isEmpty());
            QCOMPARE(w.ListBox1->count(), 0);
            QCOMPARE(w.ListBox2->count(), 0);
            QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("单选"));
            QCOMPARE(w.SE_Num->value(), 4);

            // A second question, picture only, no explanation.
            w.Re1->insertPicture(picture);
            w.Edit1->setText(QStringLiteral("C"));
            w.SpeedButton4->click();
            QCOMPARE(w.SavedCount, 2);
            // SpeedButton7 closes the window, and runEntry then returns the two saves.
            w.SpeedButton7->click();
        };
        QCOMPARE(runEntry(script), 2);
        QVERIFY2(script.messages.isEmpty(), qPrintable(script.messages.join(';')));

        Database& db = bank.db();
        // The id the entry gave the first saved question.
        const QString id = QStringLiteral("US01010165400001");
        QCOMPARE(rowValue(db, "A2", id), QStringLiteral("ABD"));
        QCOMPARE(rowValue(db, "A2_1", id), QStringLiteral("4"));
        QCOMPARE(rowValue(db, "A13", id), QStringLiteral("65"));
        QCOMPARE(rowValue(db, "K3", id), QStringLiteral("010001000001"));
        QCOMPARE(rowValue(db, "K4", id), QStringLiteral("010001000002"));
        QCOMPARE(rowValue(db, "F1", id), QStringLiteral("2"));
        const DocumentFacts content =
            factsOf(db.scalar("SELECT A15 FROM tab_exer WHERE A1=?", {id}).toByteArray(),
                    QStringLiteral("下列哪些是"));
        QVERIFY(content.boldText);
        QCOMPARE(content.pictures, 1);
        QVERIFY(content.plain.contains(QStringLiteral("正确的？")));
        // The explanation goes to jx; the second question had none, so its jx is NULL, not an
        // empty document.
        QVERIFY(factsOf(db.scalar("SELECT jx FROM tab_exer WHERE A1=?", {id}).toByteArray(), {})
                    .plain.contains(QStringLiteral("解析文字")));
        const QString second = QStringLiteral("US01010161400002");
        QCOMPARE(rowValue(db, "A13", second), QStringLiteral("61"));
        QVERIFY(db.scalar("SELECT jx FROM tab_exer WHERE A1=?", {second}).isNull());
        // Two saves added to the chapter's count of 2, the value failedSaveKeepsTheInput finds
        // unchanged after a failure.
        QCOMPARE(chapterCount(db, "010101"), 4);
        QCOMPARE(catalogueCount(db, "010001"), 1);
    }

    // Each row gives content, answer, whether the exam type has types, and the one message
    // expected; spaces and a tab count as no content, two spaces as no answer.
    void refusals_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("types");
        QTest::addColumn<QString>("message");
        QTest::newRow("no content") << " \t "
                                    << "A" << true << "请填写试题内容！|1";
        QTest::newRow("no answer") << "题目"
                                   << "  " << true << "请填写试题答案！|1";
        QTest::newRow("no type") << "题目"
                                 << "A" << false << "请选择题型！|1";
    }
    void refusals() {
        QFETCH(QString, content);
        QFETCH(QString, answer);
        QFETCH(bool, types);
        QFETCH(QString, message);
        TempBank bank;
        if (!types)
            ExamType = 2;  // tab_tx2 of the fixture has no types
        AuthoringScript script;
        script.entry = [&](TFrmInPut& w) {
            w.Re1->setPlainText(content);
            w.Edit1->setText(answer);
            // Each refusal keeps the window open and saves nothing, so runEntry returns 0 and
            // tab_answ keeps its row count.
            w.SpeedButton4->click();
            QCOMPARE(w.SavedCount, 0);
            QVERIFY(!w.isClosed());
        };
        const qint64 questions = rowCount(bank.db(), "tab_answ");
        QCOMPARE(runEntry(script), 0);
        QCOMPARE(script.messages, QStringList{message});
        QCOMPARE(rowCount(bank.db(), "tab_answ"), questions);
    }

    void subjectiveTypes() {
        TempBank bank;
        AuthoringScript script;
        script.entry = [](TFrmInPut& w) {
            // A subjective type sets option count and answer to 1 and locks both fields.
            chooseType(w, QStringLiteral("简答"));
            QCOMPARE(w.SE_Num->value(), 1);
            QVERIFY(!w.SE_Num->isEnabled());
            QCOMPARE(w.Edit1->text(), QStringLiteral("1"));
            QVERIFY(!w.Edit1->isEnabled());
            // Another type frees both fields and clears the answer.
            chooseType(w, QStringLiteral("判断"));
            QVERIFY(w.SE_Num->isEnabled() && w.Edit1->isEnabled());
            QVERIFY(w.Edit1->text().isEmpty());
            chooseType(w, QStringLiteral("简答"));
            w.Re1->setPlainText(QStringLiteral("论述题"));
            // Saved with no answer typed; A2 and A2_1 hold the 1s the type set.
            w.SpeedButton4->click();
            QCOMPARE(w.SavedCount, 1);
            w.SpeedButton7->click();
        };
        runEntry(script);
        const QString id = QStringLiteral("US01010171100001");
        QCOMPARE(rowValue(bank.db(), "A2", id), QStringLiteral("1"));
        QCOMPARE(rowValue(bank.db(), "A2_1", id), QStringLiteral("1"));
    }

    void subjectiveFirstTypeStaysSubjective() {
        TempBank bank;
        // Exam type 2 reads its types from tab_tx2, empty in the fixture; 单选 is inserted last yet
        // shows first.
        bank.db().execute("INSERT INTO tab_tx2 (A1,B1) VALUES (71,'简答'),(72,'论述'),(61,'单选')");
        ExamType = 2;
        AuthoringScript script;
        script.entry = [](TFrmInPut& w) {
            QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("单选"));
            chooseType(w, QStringLiteral("论述"));
            w.Re1->setPlainText(QStringLiteral("题目"));
            // Saved as 论述; afterwards the window is back on 单选.
            w.SpeedButton4->click();
            QCOMPARE(w.SavedCount, 1);
            // Cleared back to the first type, the fields are free again.
            QVERIFY(w.Edit1->isEnabled() && w.Edit1->text().isEmpty());
        };
        runEntry(script);
        // With a subjective first type the fields keep its rule, also after a refusal.
        bank.db().execute("DELETE FROM tab_tx2 WHERE A1=61");
        script.entry = [](TFrmInPut& w) {
            QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("简答"));
            QVERIFY(!w.Edit1->isEnabled());
            QCOMPARE(w.Edit1->text(), QStringLiteral("1"));
            // Refused for missing content, and the fields keep the subjective rule instead of
            // being freed.
            w.SpeedButton4->click();  // no content
            QVERIFY(!w.Edit1->isEnabled());
            QCOMPARE(w.SE_Num->value(), 1);
        };
        // Only the second run's messages are compared.
        script.messages.clear();
        runEntry(script);
        QCOMPARE(script.messages, QStringList{"请填写试题内容！|1"});
    }

    void failedSaveKeepsTheInput() {
        TempBank bank;
        // Every write to tab_exer fails, so the save fails after its checks pass.
        failWritesTo(bank.db(), QStringLiteral("tab_exer"));
        AuthoringScript script;
        script.picker = pickAndConfirm(QStringLiteral("条目二"), {0});
        script.entry = [](TFrmInPut& w) {
            fillMinimal(w, QStringLiteral("保留的内容"));
            // One exam point is attached so that the rule rows and the chapter count can show that
            // nothing of the failed save survives.
            w.BtnAddFg->click();
            w.SpeedButton4->click();
            QVERIFY(!w.isClosed());
            QCOMPARE(w.SavedCount, 0);
            QCOMPARE(w.Re1->toPlainText(), QStringLiteral("保留的内容"));
            QCOMPARE(w.Edit1->text(), QStringLiteral("A"));
            QCOMPARE(w.ListBox1->count(), 1);
        };
        const qint64 questions = rowCount(bank.db(), "tab_answ");
        QCOMPARE(runEntry(script), 0);
        QCOMPARE(script.messages, QStringList{"保存试题出现错误！|1"});
        QCOMPARE(rowCount(bank.db(), "tab_answ"), questions);
        QCOMPARE(ruleCount(bank.db(), "010002000001"), 0);
        QCOMPARE(chapterCount(bank.db(), "010101"), 2);
    }

    // The window's only exits are its commands: Escape, wherever the focus is, keeps
    // what the user typed.
    void escapeKeepsTheInput() {
        TempBank bank;
        AuthoringScript script;
        script.entry = [](TFrmInPut& w) {
            fillMinimal(w, QStringLiteral("未保存的题目"));
            // Focus moves to the content, the answer and the window in turn before each Escape.
            for (QWidget* focus : {static_cast<QWidget*>(w.Re1), static_cast<QWidget*>(w.Edit1),
                                   static_cast<QWidget*>(&w)}) {
                focus->setFocus();
                QTest::keyClick(focus, Qt::Key_Escape);
                QVERIFY2(!w.isClosed(), qPrintable(focus->objectName()));
            }
            QCOMPARE(w.Re1->toPlainText(), QStringLiteral("未保存的题目"));
            w.SpeedButton7->click();
            QVERIFY(w.isClosed());
        };
        runEntry(script);
        QVERIFY2(script.messages.isEmpty(), qPrintable(script.messages.join(';')));
    }

    void numbersUsedUp() {
        TempBank bank;
        // An existing id ending in 9999 in this chapter makes the next save refuse with the 9999
        // message.
        bank.db().execute(
            "INSERT INTO tab_answ (A1,A2,A10,A13,F1) VALUES "
            "('US01010161409999','A','010101',61,2)");
        AuthoringScript script;
        script.entry = [](TFrmInPut& w) {
            fillMinimal(w);
            w.SpeedButton4->click();
            QCOMPARE(w.SavedCount, 0);
            QCOMPARE(w.Re1->toPlainText(), QStringLiteral("题目"));
        };
        const qint64 questions = rowCount(bank.db(), "tab_answ");
        runEntry(script);
        // Shown as a warning, QMessageBox::Warning after the bar; the content stays in the window.
        QCOMPARE(script.messages,
                 QStringList{"最多只能录入9999道题！|" + QString::number(QMessageBox::Warning)});
        QCOMPARE(rowCount(bank.db(), "tab_answ"), questions);
    }

    void examPointList() {
        TempBank bank;
        AuthoringScript script;
        script.entry = [&script](TFrmInPut& w) {
            // Picking an attached exam point again adds only the new ones.
            script.picker = pickAndConfirm(QStringLiteral("条目一"), {0});
            w.BtnAddFg->click();
            // Reads 0 after the first pick and 1 after the second, where one of the two picked
            // points was already listed.
            QCOMPARE(AttachedExamPointCount, 0);
            script.picker = pickAndConfirm(QStringLiteral("条目一"), {0, 1});
            w.BtnAddFg->click();
            QCOMPARE(AttachedExamPointCount, 1);
            QCOMPARE(listTexts(w.ListBox2), (QStringList{"010001000001", "010001000002"}));

            // Delete removes the selected one from both lists; nothing without a selection.
            w.ListBox1->clearSelection();
            QTest::keyClick(w.ListBox1, Qt::Key_Delete);
            QCOMPARE(w.ListBox1->count(), 2);
            w.ListBox1->setCurrentRow(0);
            QTest::keyClick(w.ListBox1, Qt::Key_Delete);
            QCOMPARE(listTexts(w.ListBox1), QStringList{"条目一[点二]"});
            QCOMPARE(listTexts(w.ListBox2), QStringList{"010001000002"});

            // With ten the picker does not open.
            for (int i = 1; i < 10; ++i) {
                w.ListBox1->addItem(QStringLiteral("x"));
                w.ListBox2->addItem(QStringLiteral("x%1").arg(i));
            }
            script.windows.clear();
            // At ten no window opens and the list stays at ten; the limit message is the only one
            // recorded.
            w.BtnAddFg->click();
            QVERIFY(script.windows.isEmpty());
            QCOMPARE(w.ListBox1->count(), 10);
        };
        runEntry(script);
        QCOMPARE(script.messages, QStringList{"试题对应考点最多为10条！\n如果要去掉考点，请选中要\n"
                                              "去掉的考点，再按键盘上的\n[Delete]键！|1"});
    }

    void helpAndSettings() {
        TempBank bank;
        AuthoringScript script;
        int helpPage = -1;
        // Records the page FrmSelectFG opens on; help from entry must open on page 1.
        script.picker = [&helpPage](TFrmSelectFG& w) { helpPage = w.Notebook1->currentIndex(); };
        script.entry = [](TFrmInPut& w) {
            // SpeedButton1 opens FrmConfig, and ConfigMode reads 0 once it returns.
            ConfigMode = 1;
            w.SpeedButton1->click();
            QCOMPARE(ConfigMode, 0);
            w.SpeedButton2->click();
            QVERIFY(!w.SpeedButton6->isEnabled());
        };
        runEntry(script);
        // Windows in the order opened: entry, settings, then the picker as help.
        QCOMPARE(script.windows, (QStringList{"FrmInPut", "FrmConfig", "FrmSelectFG"}));
        QCOMPARE(helpPage, 1);
    }

    void compactLayout() {
        TempBank bank;
        ScreenMode = QStringLiteral("800");
        AuthoringScript script;
        script.picker = pickAndConfirm(QStringLiteral("条目一"), {0, 1});
        script.entry = [](TFrmInPut& w) {
            // The 800 layout gives a 762×480 window and a 460×177 content editor.
            QCOMPARE(w.size(), QSize(762, 480));
            QCOMPARE(w.Re1->size(), QSize(460, 177));
            fillMinimal(w, QStringLiteral("紧凑布局下的题目内容"));
            w.Re2->setPlainText(QStringLiteral("解析"));
            w.BtnAddFg->click();
            // Everything inside the window, nothing over anything else.
            for (QWidget* c : {static_cast<QWidget*>(w.Re2), static_cast<QWidget*>(w.ListBox1),
                               static_cast<QWidget*>(w.SpeedButton7)}) {
                const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
                QVERIFY2(w.rect().contains(r), qPrintable(c->objectName()));
            }
            saveScreenshot(&w, QStringLiteral("entry-800"));
        };
        runEntry(script);
    }

    // The chapter browser's side: the count saved goes onto "总习题数" past its cap, the
    // list is read again on the chapter, and the question is the user's own in practice.
    void fromTheChapterBrowser() {
        TempBank bank;
        bank.installPictures();
        // Raising chapter 020101's C3 to 9999 makes the browser's total read 10000 before any
        // entry.
        bank.db().execute("UPDATE tab_kmmc SET C3=9999 WHERE C1='020101'");
        PracticeHooks hooks;
        // The browser opens entry through this hook, so the real entry window runs with the script
        // answering.
        hooks.questionEntry = [](const QString& code, const QString& name) {
            return OpenQuestionEntry(code, name);
        };
        AuthoringScript script;
        QString notice;
        script.entry = [](TFrmInPut& w) {
            QCOMPARE(w.Lb_cap->text(), QStringLiteral("试题录入 [十六进制]"));
            // Two questions saved, so the total grows by two.
            for (const char* text : {"第一题", "第二题"}) {
                fillMinimal(w, QString::fromUtf8(text));
                w.SpeedButton4->click();
            }
            w.SpeedButton7->click();
        };
        script.other = [&](FormWindow& f) {
            if (auto* browser = qobject_cast<TFrmkmmc*>(&f)) {
                QCOMPARE(browser->totalQuestions()->intValue(), 10000);
                // Entry runs for chapter 010102; afterwards the total reads 10002, 010102 is still
                // the current row and its C3 reads 4.
                QVERIFY(DM1->Cn1Table_kmmc.locate("C1", "010102"));
                browser->QuestionEntry();
                QCOMPARE(browser->totalQuestions()->intValue(), 10002);
                QCOMPARE(DM1->Cn1Table_kmmc.field("C1").asString(), QStringLiteral("010102"));
                QCOMPARE(DM1->Cn1Table_kmmc.field("C3").asInteger(), 4);
                // Practising the chapter's new questions shows the first one entered, with the red
                // notice for a user's own question.
                browser->StartPractice(PracticeMode::New);
            } else if (auto* practice = qobject_cast<TFrmLxxt*>(&f)) {
                notice = practice->findChild<QLabel*>("lblRedNotice")->text();
                QCOMPARE(DM1->Cn1Query_tm.field("a1").asString(),
                         QStringLiteral("US01010261500001"));
            }
        };
        {
            // The braces end this install before the second run installs again.
            const auto installed = script.install();
            OpenChapterBrowser(hooks);
        }
        QCOMPARE(notice, QStringLiteral("本题是您加入的题目！"));

        // An entry that fails on its way out: the browser says so and reads the list again.
        hooks.questionEntry = [](const QString&, const QString&) -> int {
            throw DbError(QStringLiteral("disk full"));
        };
        script.messages.clear();
        script.other = [](FormWindow& f) {
            if (auto* browser = qobject_cast<TFrmkmmc*>(&f)) {
                QVERIFY(DM1->Cn1Table_kmmc.locate("C1", "010101"));
                const int total = browser->totalQuestions()->intValue();
                browser->QuestionEntry();
                QCOMPARE(browser->totalQuestions()->intValue(), total);
                QCOMPARE(DM1->Cn1Table_kmmc.field("C1").asString(), QStringLiteral("010101"));
            }
        };
        {
            const auto installed = script.install();
            OpenChapterBrowser(hooks);
        }
        // The single warning, with QMessageBox::Warning after the bar.
        QCOMPARE(script.messages,
                 QStringList{"录入试题后出现异常!|" + QString::number(QMessageBox::Warning)});
    }
};

// Registers the class when the file's statics are initialised; the moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
static const bool registered = registerWindowTest<EntryWindowTest>();
#include "tst_entry_window.moc"
