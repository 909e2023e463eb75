/*
 * Drives the practice window's question editor through scripted sessions and checks what each path
 * leaves behind in the window, in the data module's current record and in the bank's tables. Each
 * test builds a fresh bank and fills an AuthoringScript whose edit callback works inside the
 * editor. It also hands practise() a callback that works inside the practice window. practise()
 * shows that window modally, so both callbacks run while it is open, with the editor nested inside
 * the practice callback. Saves and cancels are told apart by the answer timer's gauge, the edit
 * notice and the stored ecount column.
 */
#include "answer_pad.h"
#include "authoring_fixture.h"
#include "authoring_script.h"
#include "data_module.h"
#include "db_error.h"
#include "frm_lxxt.h"
#include "globals.h"
#include "picture_button.h"
#include "practice_sql.h"
#include "rich_text_edit.h"
#include "rtf_reader.h"
#include "screenshots.h"
#include "temp_bank.h"
#include "window_tests.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <functional>

namespace {

// Gives each test its own bank with pictures installed and the data module's today set to a fixed
// day; the unique_ptr keeps the bank alive until the test ends.
std::unique_ptr<TempBank> editBank() {
    auto bank = std::make_unique<TempBank>();
    bank->installPictures();
    bank->dm().setToday(QDate(2026, 12, 11));
    return bank;
}

// Practises the new questions of `chapter` with "修改本题" wired as in the program; `act`
// works on the open practice window, `script` answers the editor and the rest.
void practise(const QString& chapter, AuthoringScript& script,
              const std::function<void(TFrmLxxt&)>& act) {
    // Selects the new questions of `chapter` through the global PracticeSql before LoadQuestionSet
    // runs below.
    PracticeSql = practiceSql(PracticeMode::New, chapter);
    TFrmLxxt window;
    // The editor callbacks reach the practice window through this global (for example its answer
    // timer), so it must point at this stack window while it is shown.
    FrmLxxt = &window;
    // Declared after the window, so its destructor resets FrmLxxt before the window is destroyed,
    // on every way out including an early return from a failed QVERIFY.
    struct ClearReference {
        ~ClearReference() { FrmLxxt = nullptr; }
    } clear;
    PracticeHooks hooks;
    hooks.editQuestion = []() { OpenQuestionEditor(); };
    window.setHooks(hooks);
    // In a void helper a failed QVERIFY only returns from practise(); the window is then never
    // shown and `act` never runs.
    QVERIFY(window.LoadQuestionSet());
    // Chains onto the test's own `other` handler: the practice window goes to `act`, any other
    // form falls through to the old handler, which is put back after the modal run.
    const auto previous = script.other;
    script.other = [&](FormWindow& f) {
        if (auto* w = qobject_cast<TFrmLxxt*>(&f))
            act(*w);
        else if (previous)
            previous(f);
    };
    // Kept alive until practise() returns, so the script stays installed for the whole modal run.
    const auto installed = script.install();
    // Blocks until the window closes; `act` runs from the script's `other` handler while it is
    // open.
    showModal(window);
    script.other = previous;
}

// The id column of the practice query's current record, i.e. the question on display.
QString shownId() {
    return DM1->Cn1Query_tm.field(QStringLiteral("a1")).asString();
}

QString notice(TFrmLxxt& w, const char* name) {
    return w.findChild<QLabel*>(QLatin1String(name))->text();
}

// The column name is pasted into the SQL text while the id is bound, so `name` must be a real
// column of tab_answ.
QVariant column(Database& db, const QString& name, const QString& id) {
    return db.scalar(QStringLiteral("SELECT %1 FROM tab_answ WHERE A1=?").arg(name), {id});
}

// Decides by the first fragment whose own text holds `text`, and a weight above Medium counts as
// bold; text split over two fragments is not found, and no match gives false.
bool boldSurvives(const QByteArray& rtf, const QString& text) {
    const auto doc = rtfToDocument(rtf);
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat().fontWeight() > QFont::Medium;
        }
    }
    return false;
}

}  // namespace

// Question editing from the practice window: what it shows, what "保存" writes, the answer
// timer, the stem, the rich text, a type change under a type filter, a failed save.
class EditWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test and resets the globals that compactLayout and others change, so every
    // test starts in the 1024 layout with exam type 1.
    void init() {
        ScreenMode = QStringLiteral("1024");
        ExamType = 1;
    }

    void editsTheQuestionOnDisplay() {
        auto bank = editBank();
        Database& db = bank->db();
        AuthoringScript script;
        // The picker will confirm row 0 of 条目二, which arrives as 条目二[点三] with code 010002000001.
        script.picker = pickAndConfirm(QStringLiteral("条目二"), {0});
        script.edit = [](TfrmTedit& e) {
            // Read through the FrmLxxt global that practise() set: the answer timer is paused for
            // as long as the editor is open.
            QVERIFY(!FrmLxxt->answerTimer().isActive());
            QCOMPARE(e.windowTitle(), QStringLiteral("试题修改"));
            QCOMPARE(e.SE_Num->value(), 4);
            QCOMPARE(e.Edit1->text(), QStringLiteral("B"));
            QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("单选"));
            // This question has no separate stem, so the stem editor stays hidden; stemAndRichText
            // covers one that has.
            QVERIFY(e.RxDBRichEdit3->isHidden());
            // Loaded exam points read entry and title without brackets.
            QCOMPARE(listTexts(e.ListBox1), (QStringList{"条目一点一", "条目一点二"}));
            QCOMPARE(listTexts(e.ListBox2), (QStringList{"010001000001", "010001000002"}));
            // Row 1 is 条目一点二 (010001000002); Delete drops it from both lists, which is why K4
            // later holds the newly picked point.
            e.ListBox1->setCurrentRow(1);
            QTest::keyClick(e.ListBox1, Qt::Key_Delete);
            e.BtnAddFg->click();
            QCOMPARE(listTexts(e.ListBox1), (QStringList{"条目一点一", "条目二[点三]"}));
            // A lower-case c replaces the answer; the query and A2 both read C afterwards, so
            // input is upper-cased.
            e.Edit1->selectAll();
            QTest::keyClicks(e.Edit1, QStringLiteral("c"));
            e.SE_Num->setValue(3);
            saveScreenshot(&e, QStringLiteral("edit-1024"));
            // SpeedButton4 saves, and a good save must close the editor.
            e.SpeedButton4->click();
            QVERIFY(e.isClosed());
        };
        practise(QStringLiteral("0101"), script, [](TFrmLxxt& w) {
            QCOMPARE(shownId(), QStringLiteral("0101010001"));
            QVERIFY(notice(w, "lblBoldNotice").isEmpty());
            w.findChild<QPushButton*>("btnEdit")->click();
            QVERIFY(w.answerTimer().isActive());
            // A save restarts the answer time at zero; cancelWritesNothing shows that a cancel
            // resumes instead.
            QCOMPARE(w.gaugeValue(), 0);
            QCOMPARE(shownId(), QStringLiteral("0101010001"));
            QCOMPARE(notice(w, "lblBoldNotice"), QStringLiteral("本题被您修改过"));
            // The data module's query already carries the new answer without leaving the question.
            QCOMPARE(DM1->Cn1Query_tm.field("A2").asString(), QStringLiteral("C"));
        });
        const QString id = QStringLiteral("0101010001");
        // K3 is kept, K4 is now the picked point, K5 is empty since only two points remain, and
        // ecount counts the one save.
        QCOMPARE(column(db, "A2", id).toString(), QStringLiteral("C"));
        QCOMPARE(column(db, "A2_1", id).toInt(), 3);
        QCOMPARE(column(db, "K3", id).toString(), QStringLiteral("010001000001"));
        QCOMPARE(column(db, "K4", id).toString(), QStringLiteral("010002000001"));
        QCOMPARE(column(db, "K5", id).toString(), QString());
        QCOMPARE(column(db, "ecount", id).toInt(), 1);
        // The rule rows follow the point list: none left for the deleted point, two for the picked
        // one.
        QCOMPARE(ruleCount(db, "010001000002"), 0);
        QCOMPARE(ruleCount(db, "010002000001"), 2);
        QVERIFY2(script.messages.isEmpty(), qPrintable(script.messages.join(';')));
    }

    void cancelWritesNothing() {
        auto bank = editBank();
        AuthoringScript script;
        int closings = 0;
        script.edit = [&closings](TfrmTedit& e) {
            e.Edit1->setText(QStringLiteral("D"));
            e.ListBox1->setCurrentRow(0);
            QTest::keyClick(e.ListBox1, Qt::Key_Delete);
            // closings++ == 1 holds on the second open only, so the Escape checks run once, after
            // the first cancel.
            if (closings++ == 1) {
                // The only exits are the commands: Escape keeps what was typed.
                QTest::keyClicks(e.Edit1, QStringLiteral("x"));
                for (QWidget* focus :
                     {static_cast<QWidget*>(e.Edit1), static_cast<QWidget*>(e.RxDBRichEdit1),
                      static_cast<QWidget*>(&e)}) {
                    // Escape goes to the answer box, the content editor and the dialog in turn,
                    // and none of them may close it.
                    QTest::keyClick(focus, Qt::Key_Escape);
                    QVERIFY2(!e.isClosed(), qPrintable(focus->objectName()));
                }
                // The D set above plus the typed x, upper-cased on input.
                QCOMPARE(e.Edit1->text(), QStringLiteral("DX"));
            }
            e.SpeedButton3->click();
            QVERIFY(e.isClosed());
        };
        practise(QStringLiteral("0101"), script, [](TFrmLxxt& w) {
            // Two rounds of five ticks: had a cancel reset the gauge, the second round would read
            // 5, not 10.
            for (int i = 0; i < 2; ++i) {
                for (int tick = 0; tick < 5; ++tick)
                    w.answerTimerTick();
                w.EditQuestion();
                // The timer runs on where it was stopped.
                QVERIFY(w.answerTimer().isActive());
                QCOMPARE(w.gaugeValue(), 5 * (i + 1));
                QVERIFY(notice(w, "lblBoldNotice").isEmpty());
            }
        });
        QCOMPARE(closings, 2);
        Database& db = bank->db();
        // Still as stored: answer B, the deleted point still in K4, and no edit counted.
        QCOMPARE(column(db, "A2", "0101010001").toString(), QStringLiteral("B"));
        QCOMPARE(column(db, "K4", "0101010001").toString(), QStringLiteral("010001000002"));
        QCOMPARE(column(db, "ecount", "0101010001").toInt(), 0);
    }

    // Opening and saving without a change keeps the stored answer and option count byte for
    // byte: a fill-in answer in lower case stays lower case, a count of 0 (outside the
    // spin box's 1..6) stays 0. What the user types is still upper-cased.
    void untouchedAnswerFieldsStayAsStored() {
        auto bank = editBank();
        Database& db = bank->db();
        const QString id = QStringLiteral("0101010001");
        // Stores a lower-case answer and a count below the spin box's range, neither of which the
        // editor's own input can produce.
        db.execute("UPDATE tab_answ SET A2='ipconfig /all', A2_1=0 WHERE A1=?", {id});
        AuthoringScript script;
        int round = 0;
        script.edit = [&round](TfrmTedit& e) {
            // round++ == 0 holds on the first open only: that round saves with nothing touched.
            if (round++ == 0) {
                QCOMPARE(e.Edit1->text(), QStringLiteral("ipconfig /all"));
                e.SpeedButton4->click();
                return;
            }
            // Typed at the end and pasted over a selection: only the new letters change.
            e.Edit1->setFocus();
            // Typing " x" at the end gives "ipconfig /all X"; the selection 0..2 then covers "ip",
            // and inserting "net" yields "NETconfig /all X", so only the inserted letters are
            // upper-cased.
            e.Edit1->end(false);
            QTest::keyClicks(e.Edit1, QStringLiteral(" x"));
            QCOMPARE(e.Edit1->text(), QStringLiteral("ipconfig /all X"));
            e.Edit1->setSelection(0, 2);
            e.Edit1->insert(QStringLiteral("net"));
            QCOMPARE(e.Edit1->text(), QStringLiteral("NETconfig /all X"));
            e.SpeedButton4->click();
        };
        practise(QStringLiteral("0101"), script, [&](TFrmLxxt& w) {
            QCOMPARE(shownId(), id);
            w.EditQuestion();
            // The untouched save still counts in ecount, yet A2 and A2_1 keep what was stored.
            QCOMPARE(column(db, "A2", id).toString(), QStringLiteral("ipconfig /all"));
            QCOMPARE(column(db, "A2_1", id).toInt(), 0);
            QCOMPARE(column(db, "ecount", id).toInt(), 1);
            w.EditQuestion();
        });
        QCOMPARE(column(db, "A2", id).toString(), QStringLiteral("NETconfig /all X"));
        // The second save changed only the answer, so the count of 0 survives it too.
        QCOMPARE(column(db, "A2_1", id).toInt(), 0);
    }

    // The option count is written once the user changes it, even back to what it showed,
    // and when a subjective type sets it to the 1 the box already showed.
    void changedOptionCountIsWritten() {
        auto bank = editBank();
        Database& db = bank->db();
        const QString id = QStringLiteral("0101010001");
        // With 0 stored, the spin box can only show its minimum 1, which both rounds check before
        // acting.
        db.execute("UPDATE tab_answ SET A2_1=0 WHERE A1=?", {id});
        AuthoringScript script;
        int round = 0;
        script.edit = [&round](TfrmTedit& e) {
            QCOMPARE(e.SE_Num->value(), 1);
            if (round++ == 0) {
                // Up then down ends on the 1 already shown; the edit alone makes 1 get written.
                e.SE_Num->stepUp();
                e.SE_Num->stepDown();
            } else {
                // The subjective type sets the count to 1 itself, and it is written along with
                // answer 1.
                e.ComboBox1->setEditText(QStringLiteral("简答"));
            }
            e.SpeedButton4->click();
        };
        practise(QStringLiteral("0101"), script, [&](TFrmLxxt& w) {
            w.EditQuestion();
            QCOMPARE(column(db, "A2_1", id).toInt(), 1);
            // Puts the 0 back so the second round starts from the same stored count.
            db.execute("UPDATE tab_answ SET A2_1=0 WHERE A1=?", {id});
            w.EditQuestion();
        });
        QCOMPARE(column(db, "A2_1", id).toInt(), 1);
        QCOMPARE(column(db, "A2", id).toString(), QStringLiteral("1"));
    }

    // A question whose time ran out stays out of time after "取消": the timer is not
    // started again, so "到时间了" is not shown (nor csbs written) a second time.
    void cancelAfterTimeUpKeepsTheTimerStopped() {
        auto bank = editBank();
        AuthoringScript script;
        script.edit = [](TfrmTedit& e) { e.SpeedButton3->click(); };
        practise(QStringLiteral("0101"), script, [&script](TFrmLxxt& w) {
            // 101 ticks, 0 through 100, run the time out: one 到时间了 message, the timer stopped, the
            // gauge at 100.
            for (int tick = 0; tick <= 100; ++tick)
                w.answerTimerTick();
            QCOMPARE(script.messages.size(), 1);
            QVERIFY(script.messages.first().startsWith(QStringLiteral("到时间了|")));
            QVERIFY(!w.answerTimer().isActive());
            // The script cancels the editor; a timer restarted here would add a second message,
            // which the final count rules out.
            w.EditQuestion();
            QVERIFY(!w.answerTimer().isActive());
            QCOMPARE(w.gaugeValue(), 100);
            // The next question starts its own time.
            w.NextQuestion();
            QVERIFY(w.answerTimer().isActive());
            QCOMPARE(w.gaugeValue(), 0);
        });
        QCOMPARE(script.messages.size(), 1);
    }

    // Under the type filter 单选 the question becomes a multiple choice: the window goes to
    // 任意, shows the question again, and a later answer is the edited question's.
    void typeChangeUnderATypeFilter() {
        auto bank = editBank();
        Database& db = bank->db();
        AuthoringScript script;
        script.edit = [](TfrmTedit& e) {
            e.ComboBox1->setCurrentIndex(e.ComboBox1->findText(QStringLiteral("多选")));
            QCOMPARE(e.Edit1->text(), QStringLiteral("B"));  // a type change keeps the answer
            e.Edit1->setText(QStringLiteral("AB"));
            e.SpeedButton4->click();
        };
        practise(QStringLiteral("0101"), script, [](TFrmLxxt& w) {
            PictureButton* single = w.findChild<PictureButton*>("btnType61");
            // btnType61 filters the query to the 单选 questions, one record in this chapter.
            single->click();
            QCOMPARE(DM1->Cn1Query_tm.recordCount(), 1);
            // The edit turns the question into 多选, which the 单选 filter no longer admits.
            w.EditQuestion();
            // The first type button is 任意: filter cleared, all four records back, the edited
            // question still current.
            QVERIFY(w.typeButtons().first()->isChecked());
            QVERIFY(DM1->Cn1Query_tm.filter().isEmpty());
            QCOMPARE(DM1->Cn1Query_tm.recordCount(), 4);
            QCOMPARE(shownId(), QStringLiteral("0101010001"));
            // CurrentRecNo has to follow the query's recNo after the reload.
            QCOMPARE(w.CurrentRecNo, DM1->Cn1Query_tm.recNo());
            QCOMPARE(w.pad()->page(), int(MultipleChoicePage));
            w.pad()->handleKey(Qt::Key_A);
            w.pad()->handleKey(Qt::Key_B);
            // Answers AB on the pad and commits; the row shows type 65, answer AB and E4 0.
            w.Commit();
        });
        const QString id = QStringLiteral("0101010001");
        QCOMPARE(column(db, "A13", id).toInt(), 65);
        QCOMPARE(column(db, "E2", id).toString(), QStringLiteral("AB"));
        QCOMPARE(column(db, "E4", id).toInt(), 0);  // right at the first answer
        // Only one row holds an answer, so the commit did not land on another question.
        QCOMPARE(db.scalar("SELECT count(*) FROM tab_answ WHERE E2 IS NOT NULL").toInt(), 1);
    }

    // Found again in another group: under 任意 the edited question is the 22nd.
    void typeChangeFindsTheQuestionInItsGroup() {
        auto bank = editBank();
        Database& db = bank->db();
        // Adds 21 type-61 questions to chapter 030101 with ids padded to four digits, e.g. i = 7
        // gives 0301010007, then one type-65 question with xx 99.
        for (int i = 1; i <= 21; ++i) {
            const QString id = QStringLiteral("030101%1").arg(i, 4, 10, QLatin1Char('0'));
            db.execute(
                "INSERT INTO tab_answ (A1,A2,A2_1,A10,A13,F1,xx) VALUES (?,'A',4,'030101',61,0,?)",
                {id, i});
            db.execute("INSERT INTO tab_exer (A1,A15) VALUES (?,?)",
                       {id, QByteArray("{\\rtf1 q}")});
        }
        db.execute(
            "INSERT INTO tab_answ (A1,A2,A2_1,A10,A13,F1,xx) VALUES "
            "('0301019999','AB',4,'030101',65,0,99)");
        db.execute("INSERT INTO tab_exer (A1,A15) VALUES ('0301019999',?)",
                   {QByteArray("{\\rtf1 m}")});
        AuthoringScript script;
        script.edit = [](TfrmTedit& e) {
            e.ComboBox1->setCurrentIndex(e.ComboBox1->findText(QStringLiteral("配伍")));
            e.SpeedButton4->click();
        };
        practise(QStringLiteral("030101"), script, [](TFrmLxxt& w) {
            // Filtered to 65, only the added question shows; after the change to 配伍 the window
            // goes to 任意 and must find it again among 22.
            w.findChild<PictureButton*>("btnType65")->click();
            QCOMPARE(shownId(), QStringLiteral("0301019999"));
            w.EditQuestion();
            QCOMPARE(shownId(), QStringLiteral("0301019999"));
            // The 22nd record is in the second group, whose first record is 21, so it sits on
            // number button 22 − 21 = 1 with only the previous-group button enabled.
            QCOMPARE(w.CurrentRecNo, 22);
            QCOMPARE(w.currentGroup(), 2);
            QCOMPARE(w.GroupFirst, 21);
            QVERIFY(w.numberButtons().at(1)->isChecked());
            QVERIFY(w.findChild<QPushButton*>("btnPrevGroup")->isEnabled());
            QVERIFY(!w.findChild<QPushButton*>("btnNextGroup")->isEnabled());
            QCOMPARE(w.pad()->page(), int(MatchingPage));
        });
    }

    void typeRules() {
        auto bank = editBank();
        AuthoringScript script;
        int round = 0;
        script.edit = [&round](TfrmTedit& e) {
            if (round++ == 0) {
                // A name of no type keeps the question's type.
                e.ComboBox1->setEditText(QStringLiteral("不存在"));
                QVERIFY(e.Edit1->isEnabled());
            } else {
                e.ComboBox1->setEditText(QStringLiteral("简答"));
                // 简答 disables both the option count and the answer.
                QVERIFY(!e.SE_Num->isEnabled() && !e.Edit1->isEnabled());
            }
            e.SpeedButton4->click();
        };
        Database& db = bank->db();
        practise(QStringLiteral("0101"), script, [&db](TFrmLxxt& w) {
            w.EditQuestion();
            // The unknown name left the first save on type 61.
            QCOMPARE(column(db, "A13", "0101010001").toInt(), 61);
            w.EditQuestion();
        });
        // The second save made it 71 with the subjective answer and count of 1; ecount counts both
        // saves.
        QCOMPARE(column(db, "A13", "0101010001").toInt(), 71);
        QCOMPARE(column(db, "A2", "0101010001").toString(), QStringLiteral("1"));
        QCOMPARE(column(db, "A2_1", "0101010001").toInt(), 1);
        QCOMPARE(column(db, "ecount", "0101010001").toInt(), 2);
    }

    void stemAndRichText() {
        auto bank = editBank();
        Database& db = bank->db();
        // This question's stem lives in tab_title under 020101-M00000001; its own content in
        // tab_exer is replaced with bold RTF.
        const QString id = QStringLiteral("020101-M00000001-2");
        db.execute("UPDATE tab_exer SET A15=? WHERE A1=?", {rtfWithBold(), id});
        AuthoringScript script;
        int round = 0;
        script.edit = [&round](TfrmTedit& e) {
            QVERIFY(!e.RxDBRichEdit3->isHidden());
            QVERIFY(e.RxDBRichEdit3->toPlainText().contains(QStringLiteral("stem")));
            if (round++ == 0) {
                // Nothing touched: the texts stay as stored, byte for byte.
                e.SpeedButton4->click();
                return;
            }
            // Appends to the content and to the stem through text cursors, as typing would.
            QTextCursor c = e.RxDBRichEdit1->textCursor();
            c.movePosition(QTextCursor::End);
            c.insertText(QStringLiteral(" 补充"));
            QTextCursor s = e.RxDBRichEdit3->textCursor();
            s.movePosition(QTextCursor::End);
            s.insertText(QStringLiteral(" 新题干"));
            saveScreenshot(&e, QStringLiteral("edit-stem-1024"));
            e.SpeedButton4->click();
        };
        // Kept to compare the stem after the untouched first save.
        const QByteArray stemBefore =
            db.scalar("SELECT A15 FROM tab_title WHERE A1='020101-M00000001'").toByteArray();
        practise(QStringLiteral("020101"), script, [&](TFrmLxxt& w) {
            QCOMPARE(shownId(), id);
            w.EditQuestion();
            // After the first round, content and stem are still byte for byte what was stored.
            QCOMPARE(db.scalar("SELECT A15 FROM tab_exer WHERE A1=?", {id}).toByteArray(),
                     rtfWithBold());
            QCOMPARE(
                db.scalar("SELECT A15 FROM tab_title WHERE A1='020101-M00000001'").toByteArray(),
                stemBefore);
            w.EditQuestion();
        });
        const QByteArray content =
            db.scalar("SELECT A15 FROM tab_exer WHERE A1=?", {id}).toByteArray();
        // The appended text must not lose the existing bold run.
        QVERIFY(boldSurvives(content, QStringLiteral("bold")));
        QVERIFY(rtfToDocument(content)->toPlainText().contains(QStringLiteral("补充")));
        const QByteArray stem =
            db.scalar("SELECT A15 FROM tab_title WHERE A1='020101-M00000001'").toByteArray();
        QVERIFY(rtfToDocument(stem)->toPlainText().contains(QStringLiteral("新题干")));
    }

    void failedSaveKeepsTheWindow() {
        auto bank = editBank();
        Database& db = bank->db();
        AuthoringScript script;
        script.edit = [&db](TfrmTedit& e) {
            // From here every write to tab_exer fails, so this save fails after the editor has
            // opened.
            failWritesTo(db, QStringLiteral("tab_exer"));
            e.RxDBRichEdit1->insertPlainText(QStringLiteral("改动"));
            e.Edit1->setText(QStringLiteral("D"));
            e.SpeedButton4->click();
            QVERIFY(!e.isClosed());
            QCOMPARE(e.Edit1->text(), QStringLiteral("D"));
            QVERIFY(e.RxDBRichEdit1->toPlainText().contains(QStringLiteral("改动")));
            e.SpeedButton3->click();
        };
        practise(QStringLiteral("0101"), script, [](TFrmLxxt& w) {
            w.EditQuestion();
            // Even after a failed save, the cancel resumes the answer timer.
            QVERIFY(w.answerTimer().isActive());
        });
        // One error message, and the answer and ecount unchanged, so nothing of the failed save
        // stays in tab_answ.
        QCOMPARE(script.messages, QStringList{"保存试题出现错误！|1"});
        QCOMPARE(column(db, "A2", "0101010001").toString(), QStringLiteral("B"));
        QCOMPARE(column(db, "ecount", "0101010001").toInt(), 0);
    }

    void unreadableQuestionRestartsTheTimer() {
        auto bank = editBank();
        AuthoringScript script;
        practise(QStringLiteral("020101"), script, [&bank](TFrmLxxt& w) {
            // With tab_title gone EditQuestion throws DbError; the timer must run again and
            // frmTedit must be left null.
            bank->db().execute(QStringLiteral("DROP TABLE tab_title"));
            QVERIFY_THROWS_EXCEPTION(DbError, w.EditQuestion());
            QVERIFY(w.answerTimer().isActive());
            QVERIFY(frmTedit == nullptr);
        });
    }

    void tenExamPointsAndHelp() {
        auto bank = editBank();
        AuthoringScript script;
        script.edit = [&script](TfrmTedit& e) {
            // The question loads with two points; eight more reach the limit of ten.
            for (int i = 2; i < 10; ++i) {
                e.ListBox1->addItem(QStringLiteral("x"));
                e.ListBox2->addItem(QStringLiteral("x%1").arg(i));
            }
            // At ten the picker does not open: the last window is still the editor and the limit
            // message is recorded.
            e.BtnAddFg->click();
            QCOMPARE(script.windows.last(), QStringLiteral("frmTedit"));
            e.SpeedButton2->click();
            QCOMPARE(script.windows.last(), QStringLiteral("FrmSelectFG"));
        };
        practise(QStringLiteral("0101"), script, [](TFrmLxxt& w) { w.EditQuestion(); });
        QCOMPARE(script.messages,
                 QStringList{"试题对应知识点最多为10条！\n如果要去掉知识点，请选中要\n"
                             "去掉的知识点，再按键盘上的\n[Delete]键！|1"});
    }

    void compactLayout() {
        auto bank = editBank();
        // Set after the bank and before the editor opens; init restores 1024 for the next test.
        ScreenMode = QStringLiteral("800");
        AuthoringScript script;
        script.edit = [](TfrmTedit& e) {
            QCOMPARE(e.size(), QSize(780, 490));
            QCOMPARE(e.RxDBRichEdit3->size(), QSize(445, 115));
            QCOMPARE(e.RxDBRichEdit2->height(), 155);
            // The lowest widgets must lie wholly inside the smaller window.
            for (QWidget* c :
                 {static_cast<QWidget*>(e.RxDBRichEdit2), static_cast<QWidget*>(e.SpeedButton2)}) {
                const QRect r(c->mapTo(&e, QPoint(0, 0)), c->size());
                QVERIFY2(e.rect().contains(r), qPrintable(c->objectName()));
            }
            saveScreenshot(&e, QStringLiteral("edit-800"));
        };
        // Chapter 020101 has a stemmed question, so the stem editor shows in this layout.
        practise(QStringLiteral("020101"), script, [](TFrmLxxt& w) { w.EditQuestion(); });
    }
};

// Registers the class when the file's statics are initialised; the moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
static const bool registered = registerWindowTest<EditWindowTest>();
#include "tst_edit_window.moc"
