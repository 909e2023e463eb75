/*
 * Drives the catalogue window end to end against a temporary bank filled by addCatalogueRows. Each
 * test opens the window through OpenCatalogue under a ScopedModalScript. The script runs the
 * test's actions when the catalogue window is shown, records the text of every other dialog, and
 * answers it with Ok or 1 so that the run goes on. Practice is exercised through
 * CatalogueHooks.practiseExamPoint, either as a recording lambda or as the program's
 * PractiseExamPoint with PracticeHooks that open ShowQuestionExamPoints. Globals such as
 * ScreenMode, PracticeSql and the window pointers are shared with the windows, so init resets the
 * screen mode before each test.
 */
#include "app_cursor.h"
#include "catalogue_fixture.h"
#include "data_module.h"
#include "db_error.h"
#include "exam_point_rules.h"
#include "frm_answ_fagui.h"
#include "frm_law_detail.h"
#include "frm_laws_fagui.h"
#include "frm_rule_lxxt.h"
#include "globals.h"
#include "modal_script.h"
#include "screenshots.h"
#include "temp_bank.h"
#include "window_tests.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBrowser>

#include <functional>
#include <memory>

namespace {

// The bank is returned by pointer, so it outlives this helper and lives as long as the test that
// holds it.
std::unique_ptr<TempBank> catalogueBank() {
    auto bank = std::make_unique<TempBank>();
    addCatalogueRows(bank->db());
    return bank;
}

// Opens the catalogue as the menu does, under a script: `actions` act on the open window,
// which is closed afterwards. The texts of the dialogs and message boxes shown are kept.
QStringList runCatalogue(const CatalogueHooks& hooks,
                         const std::function<void(TfrmLawsFaGui&)>& actions) {
    QStringList shown;
    ScopedModalScript script([&](ModalMoment& m) {
        if (m.kind == ModalMoment::Kind::Window) {
            // Only a TfrmLawsFaGui runs the actions; any other window moment returns 0 and its
            // text is not recorded.
            if (auto* w = qobject_cast<TfrmLawsFaGui*>(m.window))
                actions(*w);
            return 0;
        }
        // Every non-window moment is recorded; a message box is answered with Ok and any other
        // dialog with 1.
        shown << m.text;
        return m.kind == ModalMoment::Kind::MessageBox ? int(QMessageBox::Ok) : 1;
    });
    OpenCatalogue(hooks);
    return shown;
}

// Reads the detail list as displayed, count suffixes included. detail() is dereferenced, so call
// this only in detail mode.
QStringList listed(const TfrmLawsFaGui& w) {
    QStringList items;
    for (int i = 0; i < w.detail()->m_LBmenu->count(); ++i)
        items << w.detail()->m_LBmenu->item(i)->text();
    return items;
}

void openRow(TfrmLawsFaGui& w, int row) {
    // Selecting column 0 and then calling the select handler opens the row as the select button
    // does.
    w.m_grid->setCurrentCell(row, 0);
    w.m_btnSelectClick();
}

void clickItem(TfrmLawsFaGui& w, int index) {
    // Changing the current row is enough to show that item's text and note; no mouse event is
    // sent.
    w.detail()->m_LBmenu->setCurrentRow(index);
}

QString note(const TfrmLawsFaGui& w) {
    return w.detail()->m_pNote->text();
}

QString shownText(const TfrmLawsFaGui& w) {
    return w.detail()->Re->toPlainText();
}

}  // namespace

// The catalogue window: the grid, the search, opening an entry, the key points, practice
// of one exam point through its hook, the way back and the exit.
class CatalogueWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // ScreenMode is global and bothLayouts changes it, so each test starts again in the 1024
    // layout.
    void init() { ScreenMode = QStringLiteral("1024"); }

    void gridLinesAndCommands() {
        auto bank = catalogueBank();
        // Entry 010001 gets a nine-digit total, a two-digit count and an empty third counter. In
        // the grid the nine digits fill the width, 12 is padded to "       12" and the empty value
        // becomes nine blanks.
        bank->db().execute("UPDATE tab_fgmc SET q=123456789, q1=12, q2='' WHERE id='010001'");
        const QStringList shown = runCatalogue({}, [](TfrmLawsFaGui& w) {
            QCOMPARE(w.m_Ltiltle->text(), QStringLiteral("考点目录"));
            // CatalogIds parallels the grid rows: group 01 first, then its five entries.
            QCOMPARE(w.CatalogIds,
                     (QStringList{"01", "010001", "010002", "010003", "010004", "010005"}));
            QCOMPARE(w.m_grid->rowCount(), 6);
            const QStringList row1{"条目一", "123456789", "       12", "         ", "        0"};
            for (int c = 0; c < 5; ++c)
                QCOMPARE(w.m_grid->item(1, c)->text(), row1.at(c));
            // Names are shown untrimmed, blanks included.
            QCOMPARE(w.m_grid->item(3, 0)->text(), QStringLiteral("  条目三  "));
            // The first header label carries exactly 29 leading spaces.
            QCOMPARE(w.m_grid->horizontalHeaderItem(0)->text(),
                     QString(29, ' ') + QStringLiteral("考 点 名 称"));
            // In grid mode neither the key-point toggle nor practice is enabled, and back is
            // hidden.
            QVERIFY(!w.m_btnMost->isEnabled());
            QVERIFY(!w.m_btnQuestion->isEnabled());
            QVERIFY(w.m_btnBack->isHidden());
            // The hint follows the selected entry.
            w.m_grid->setCurrentCell(2, 3);
            QCOMPARE(w.m_grid->toolTip(), QStringLiteral("条目二"));
            // Escape is no way out: only "退出(&E)" closes the window.
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(!w.isClosed());
            QVERIFY(w.isVisible());
            saveScreenshot(&w, "catalogue-1024");
            w.m_btnExit->click();
            QVERIFY(w.isClosed());
        });
        // Browsing and exiting raise no dialog, and closing clears the global window pointer.
        QVERIFY(shown.isEmpty());
        QVERIFY(frmLawsFaGui == nullptr);
    }

    void searchByEnter() {
        auto bank = catalogueBank();
        runCatalogue({}, [](TfrmLawsFaGui& w) {
            // Return in the search box searches like the find button; the first match for "条目" is
            // row 1.
            w.m_editFind->setText(QStringLiteral("条目"));
            QTest::keyClick(w.m_editFind, Qt::Key_Return);
            QCOMPARE(w.m_grid->currentRow(), 1);
            // A search always starts at the top again.
            w.m_grid->setCurrentCell(4, 0);
            w.m_btnFind->click();
            QCOMPARE(w.m_grid->currentRow(), 1);
            // Nothing found leaves the current row alone.
            w.m_editFind->setText(QStringLiteral("   "));
            // Blank search text makes FindRow report -1 without moving the selection.
            QCOMPARE(w.FindRow(), -1);
            QCOMPARE(w.m_grid->currentRow(), 1);
        });
    }

    void headingsAndEntriesWithoutExamPoints() {
        auto bank = catalogueBank();
        QStringList shown = runCatalogue({}, [](TfrmLawsFaGui& w) {
            openRow(w, 0);  // group "01"
            QVERIFY(!w.inDetailMode());
            QVERIFY(w.m_grid->isVisible());
        });
        // Opening a heading shows exactly one message and leaves the grid in place.
        QCOMPARE(shown, QStringList{"请选择具体章节!"});

        // A heading gets the narrow one-button dialog: kind 3 shows only "确定".
        QStringList buttons;
        {
            // A second run records the buttons of that message instead of its text.
            ScopedModalScript script([&](ModalMoment& m) {
                if (m.kind == ModalMoment::Kind::Window) {
                    openRow(*qobject_cast<TfrmLawsFaGui*>(m.window), 0);
                    return 0;
                }
                buttons = m.buttons;
                return 1;
            });
            OpenCatalogue({});
        }
        QCOMPARE(buttons, QStringList{"确定"});

        shown = runCatalogue({}, [](TfrmLawsFaGui& w) {
            openRow(w, 4);  // "010004": no exam points
            QVERIFY(w.inDetailMode());
            QCOMPARE(w.detail()->m_LBmenu->count(), 0);
            QVERIFY(!w.m_btnQuestion->isEnabled());
            QVERIFY(w.m_btnBack->isVisible());
            w.m_btnQuestion->click();  // nothing to practise, nothing happens
            // Back returns to the grid with the opened row still current.
            w.m_btnBackClick();
            QVERIFY(!w.inDetailMode());
            QCOMPARE(w.m_grid->currentRow(), 4);
        });
        // An entry without exam points still enters detail mode and reports this once.
        QCOMPARE(shown, QStringList{"找不到考点!"});
    }

    void openingAnEntry() {
        auto bank = catalogueBank();
        runCatalogue({}, [](TfrmLawsFaGui& w) {
            // Row 3 is entry 010003, and its threshold of 3 decides which exam points count as key
            // points in keyPointToggle.
            openRow(w, 3);
            QCOMPARE(w.m_Ltiltle->text(), QStringLiteral("条目三"));
            QCOMPARE(w.KeyPointThreshold, 3);
            QVERIFY(w.m_grid->isHidden());
            QVERIFY(w.m_editFind->isHidden());
            QVERIFY(w.m_btnBack->isVisible());
            QVERIFY(w.m_btnMost->isEnabled());
            // Items keep the entry's order and a title may repeat. An item without questions shows
            // no count.
            QCOMPARE(listed(w), (QStringList{"甲点(5)", "乙点", "丙点(新)(3)", "甲点(4)"}));
            // The first item is selected on entry, so its text and note are already shown.
            QCOMPARE(w.detail()->selectedIndex(), 0);
            QCOMPARE(shownText(w), QStringLiteral("first text"));
            QCOMPARE(note(w),
                     QStringLiteral("相关题数：5题  已做题数：2题  已做道次：3次  做错道次：1次"));
            QVERIFY(w.m_btnQuestion->isEnabled());
            saveScreenshot(&w, "catalogue-detail-1024");

            clickItem(w, 1);  // no questions: read it, nothing to practise
            QCOMPARE(shownText(w), QStringLiteral("second text"));
            QCOMPARE(note(w), QStringLiteral("虽然针对该内容的习题没有，您仍要仔细阅读！"));
            QVERIFY(!w.m_btnQuestion->isEnabled());
            // Item 3 is the second "甲点": the index, not the title, picks the exam point.
            clickItem(w, 3);
            QCOMPARE(shownText(w), QStringLiteral("fourth text"));
            QVERIFY(w.m_btnQuestion->isEnabled());
        });
    }

    void keyPointToggle() {
        auto bank = catalogueBank();
        const QStringList shown = runCatalogue({}, [](TfrmLawsFaGui& w) {
            openRow(w, 3);
            // Only items whose count reaches the threshold of 3 stay: 5, 3 and 4 remain, and "乙点"
            // with none drops out.
            w.m_btnMost->click();
            QVERIFY(w.keyPointsListed());
            QCOMPARE(w.m_btnMost->text(), QStringLiteral("全部(&A)"));
            QCOMPARE(listed(w), (QStringList{"甲点(5)", "丙点(新)(3)", "甲点(4)"}));
            // The third item is the third key point, not the entry's third exam point.
            clickItem(w, 2);
            QCOMPARE(shownText(w), QStringLiteral("fourth text"));
            QCOMPARE(note(w),
                     QStringLiteral("相关题数：4题  已做题数：0题  已做道次：0次  做错道次：0次"));
            // Turning the toggle off lists all four items again and resets the selection to the
            // first.
            w.m_btnMost->click();
            QVERIFY(!w.keyPointsListed());
            QCOMPARE(w.m_btnMost->text(), QStringLiteral("重点(&M)"));
            QCOMPARE(listed(w).size(), 4);
            QCOMPARE(w.detail()->selectedIndex(), 0);
            QCOMPARE(shownText(w), QStringLiteral("first text"));

            // Key points on, then back: the row is found again and the toggle is reset.
            w.m_btnMost->click();
            w.m_btnBack->click();
            QCOMPARE(w.m_Ltiltle->text(), QStringLiteral("考 点 目 录"));
            QCOMPARE(w.m_grid->currentRow(), 3);
            QCOMPARE(w.m_btnMost->text(), QStringLiteral("重点(&M)"));
            QVERIFY(!w.keyPointsListed());
            // Back destroys the detail pane, so detail() is null in grid mode.
            QVERIFY(w.detail() == nullptr);
            QCOMPARE(w.CatalogIds.size(), 6);
            QVERIFY(!w.m_btnMost->isEnabled());

            // An entry without key points keeps its whole list and its toggle.
            openRow(w, 5);
            // When no item reaches the threshold, the toggle shows a message and changes neither
            // its caption nor the list.
            w.m_btnMost->click();
            QCOMPARE(w.m_btnMost->text(), QStringLiteral("重点(&M)"));
            QCOMPARE(listed(w), (QStringList{"无题一", "无题二"}));
            QCOMPARE(shownText(w), QStringLiteral("no questions one"));
        });
        // That message is the only dialog of the whole run.
        QCOMPARE(shown, QStringList{"此考点暂无重点内容！"});
    }

    // "练习(&P)" practises the selected item's own exam point: from the key-point list,
    // with a repeated title, and with a title holding "(". Afterwards the window is back,
    // the list is read again with its filter and selection, and shows the new counters.
    void practiceOfTheSelectedExamPoint() {
        auto bank = catalogueBank();
        Database& db = bank->db();
        // Each hook call records PracticeSql as it stands, the board title, whether the owner was
        // hidden and whether the hourglass was shown.
        struct Call {
            QString sql, board;
            bool ownerHidden;
            bool hourglass;
        };
        QList<Call> calls;
        CatalogueHooks hooks;
        // The hook hides the owner itself, so the later isVisible check proves that the catalogue
        // shows itself again.
        hooks.practiseExamPoint = [&](QWidget* owner, const QString& board) {
            owner->hide();
            calls << Call{PracticeSql, board, owner->isHidden(), HourglassShown()};
            // The practice answers a question of the exam point.
            db.execute(
                "UPDATE tab_rule SET q1=q1+1, q2=q2+2, q4=q4+1 WHERE ? LIKE '%' || ftid "
                "|| '%'",
                {PracticeSql});
            return true;
        };
        const QStringList shown = runCatalogue(hooks, [&](TfrmLawsFaGui& w) {
            openRow(w, 3);
            w.m_btnMost->click();
            clickItem(w, 2);  // the second "甲点", 010003000004
            // PracticeSql has to be set before the hook runs, because the hook reads it at once.
            w.m_btnQuestion->click();
            QVERIFY(w.isVisible());
            QVERIFY(!HourglassShown());
            // After practice the key-point filter, the third item and the new counters are all
            // restored.
            QVERIFY(w.keyPointsListed());
            QCOMPARE(listed(w).size(), 3);
            QCOMPARE(w.detail()->selectedIndex(), 2);
            QCOMPARE(shownText(w), QStringLiteral("fourth text"));
            QCOMPARE(note(w),
                     QStringLiteral("相关题数：4题  已做题数：1题  已做道次：2次  做错道次：1次"));
            QVERIFY(w.m_btnQuestion->isEnabled());

            clickItem(w, 1);  // "丙点(新)(3)"
            w.m_btnQuestion->click();
            QCOMPARE(w.detail()->selectedIndex(), 1);
        });
        QVERIFY(shown.isEmpty());
        QCOMPARE(calls.size(), 2);
        // The SQL targets the selected item's own id, 010003000004, even though the first "甲点" has
        // the same title.
        QCOMPARE(calls[0].sql, examPointPracticeSql(QStringLiteral("010003000004")));
        QCOMPARE(calls[0].board, QStringLiteral("甲点"));
        QVERIFY(calls[0].ownerHidden);
        QVERIFY(calls[0].hourglass);
        QCOMPARE(calls[1].sql, examPointPracticeSql(QStringLiteral("010003000003")));
        // The board title drops the count suffix but keeps the parentheses that belong to the
        // title.
        QCOMPARE(calls[1].board, QStringLiteral("丙点(新)"));
    }

    // "练习(&P)" through the hook as the program wires it: the practice window of the exam
    // point runs over the hidden catalogue, its "考点" lists the question's exam points and
    // brings it back, and the catalogue returns showing the answers just given.
    void practiceInTheRealWindow() {
        auto bank = catalogueBank();
        // Pictures and a fixed date for today are set in the bank before the practice window runs.
        bank->installPictures();
        bank->dm().setToday(QDate(2026, 12, 11));
        Database& db = bank->db();
        // The second 甲点 (010003000004) is an exam point of both fixture questions of 010101.
        db.execute("UPDATE tab_answ SET K5='010003000004' WHERE A1='0101010001'");
        db.execute("UPDATE tab_answ SET K4='010003000004' WHERE A1='0101010002'");
        PracticeHooks practice;
        // The practice window's exam-points button opens the exam-points window for the current
        // question.
        practice.examPoints = [](const QString& id) { return ShowQuestionExamPoints(id); };
        CatalogueHooks hooks;
        // practice is captured by value, so the hook keeps its own copy of the PracticeHooks.
        hooks.practiseExamPoint = [practice](QWidget* owner, const QString& noticeBoard) {
            return PractiseExamPoint(owner, noticeBoard, practice);
        };

        TfrmLawsFaGui* catalogue = nullptr;
        QStringList examPoints;
        // Practice runs over the hidden catalogue with both questions loaded. The first question
        // is answered through padSingleB and committed, and the exam-points window is opened in
        // between. The second question is answered A, and the window is then closed.
        const auto practise = [&](TFrmLxxt& w) {
            QVERIFY(catalogue->isHidden());
            QCOMPARE(w.findChild<QLabel*>("epLabel2")->text(), QStringLiteral("甲点"));
            QCOMPARE(DM1->Cn1Query_tm.recordCount(), 2);
            w.findChild<QPushButton*>("padSingleB")->click();
            w.Commit();
            w.findChild<QPushButton*>("btnExamPoints")->click();
            QVERIFY(w.isVisible());
            // CurrentRecNo still equals 1 after the exam-points window has closed.
            QCOMPARE(w.CurrentRecNo, 1);
            w.NextQuestion();
            QTest::keyClick(&w, Qt::Key_A);  // wrong: AC is right
            w.findChild<QPushButton*>("btnClose")->click();
        };
        // Back in the catalogue, the note shows two questions done, two attempts and one wrong,
        // from the commit and the wrong key.
        const auto browse = [&](TfrmLawsFaGui& w) {
            catalogue = &w;
            openRow(w, 3);
            clickItem(w, 3);
            w.m_btnQuestion->click();
            QVERIFY(w.isVisible());
            QCOMPARE(w.detail()->selectedIndex(), 3);
            QCOMPARE(note(w),
                     QStringLiteral("相关题数：4题  已做题数：2题  已做道次：2次  做错道次：1次"));
            saveScreenshot(&w, "catalogue-after-practice");
        };
        QStringList messages;
        ScopedModalScript script([&](ModalMoment& m) {
            // Each modal window is told apart by its type; anything else is recorded as a message
            // and must not occur.
            if (auto* w = qobject_cast<TfrmLawsFaGui*>(m.window))
                browse(*w);
            else if (auto* w = qobject_cast<TFrmRuleLxxt*>(m.window))
                practise(*w);
            else if (auto* w = qobject_cast<TfrmAnswFagui*>(m.window))
                for (int i = 0; i < w->ListBox1->count(); ++i)
                    examPoints << w->ListBox1->item(i)->text();
            else
                messages << m.text;
            return m.kind == ModalMoment::Kind::MessageBox ? int(QMessageBox::Ok) : 0;
        });
        OpenCatalogue(hooks);
        QVERIFY(messages.isEmpty());
        // The exam-points window lists the first question's point titles, with "甲点" after its
        // other two.
        QCOMPARE(examPoints, (QStringList{"点一", "点二", "甲点"}));
        // Closing practice clears its global window pointer.
        QCOMPARE(FrmRuleLxxt, nullptr);
    }

    void practiceWithoutQuestionsOrHook() {
        auto bank = catalogueBank();
        bool called = false;
        CatalogueHooks hooks;
        hooks.practiseExamPoint = [&](QWidget*, const QString&) {
            called = true;
            // A false result means the set was empty. The catalogue then shows one message and
            // stays on the first item.
            return false;  // an empty set
        };
        QStringList shown = runCatalogue(hooks, [](TfrmLawsFaGui& w) {
            openRow(w, 3);
            w.m_btnQuestion->click();
            QVERIFY(w.isVisible());
            QVERIFY(w.inDetailMode());
            QCOMPARE(w.detail()->selectedIndex(), 0);
        });
        QVERIFY(called);
        QCOMPARE(shown, QStringList{"恭喜你，习题已做完！"});

        // Not wired yet: the command does nothing at all.
        PracticeSql = QStringLiteral("unchanged");
        shown = runCatalogue({}, [](TfrmLawsFaGui& w) {
            openRow(w, 3);
            w.m_btnQuestion->click();
            QVERIFY(w.isVisible());
        });
        QVERIFY(shown.isEmpty());
        QCOMPARE(PracticeSql, QStringLiteral("unchanged"));
    }

    void practiceFailureStillShowsTheCatalogue() {
        auto bank = catalogueBank();
        CatalogueHooks hooks;
        // The hook hides the owner and then throws, so the test checks that the window comes back
        // and the hourglass goes off even when practice fails.
        hooks.practiseExamPoint = [](QWidget* owner, const QString&) -> bool {
            owner->hide();
            throw DbError(QStringLiteral("disk I/O error"));
        };
        runCatalogue(hooks, [](TfrmLawsFaGui& w) {
            openRow(w, 3);
            // The handler lets the DbError reach its caller, and the list keeps all four items.
            QVERIFY_THROWS_EXCEPTION(DbError, w.m_btnQuestionClick());
            QVERIFY(w.isVisible());
            QVERIFY(!HourglassShown());
            QCOMPARE(listed(w).size(), 4);
        });
    }

    void emptyCatalogue() {
        // SchemaOnly gives tables without rows, so select, search and open must all do nothing on
        // an empty grid.
        TempBank bank(TempBank::Content::SchemaOnly);
        const QStringList shown = runCatalogue({}, [](TfrmLawsFaGui& w) {
            QCOMPARE(w.m_grid->rowCount(), 0);
            QVERIFY(w.CatalogIds.isEmpty());
            w.m_btnSelect->click();
            w.m_editFind->setText(QStringLiteral("条目"));
            QCOMPARE(w.FindRow(), -1);
            w.m_btnSelectClick();
            QVERIFY(!w.inDetailMode());
        });
        QVERIFY(shown.isEmpty());
    }

    void bothLayouts_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("size");
        // Each screen mode has a fixed window size, which stays the same after an entry is opened.
        QTest::newRow("1024") << "1024" << QSize(900, 599);
        QTest::newRow("800") << "800" << QSize(760, 504);
    }
    void bothLayouts() {
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        ScreenMode = mode;
        auto bank = catalogueBank();
        runCatalogue({}, [&](TfrmLawsFaGui& w) {
            QCOMPARE(w.size(), size);
            // Every column fits: no sideways scrolling, the counters whole.
            QVERIFY(!w.m_grid->horizontalScrollBar()->isVisible());
            // In both modes the last counter column is 80 wide and the rows are 30 high.
            QCOMPARE(w.m_grid->columnWidth(4), 80);
            QCOMPARE(w.m_grid->rowHeight(1), 30);
            // No button is auto-default, and each visible one is at least as wide as its size
            // hint, so its caption is not cut.
            for (QPushButton* b : w.findChildren<QPushButton*>()) {
                QVERIFY(!b->autoDefault());
                if (b->isVisible())
                    QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
            }
            if (mode == QLatin1String("800"))
                saveScreenshot(&w, "catalogue-800");
            openRow(w, 3);
            QCOMPARE(w.size(), size);
            QVERIFY(w.detail()->m_Pdetail->width() > 0);
            QVERIFY(w.detail()->m_pNote->width() > 300);
            saveScreenshot(&w, "catalogue-detail-" + mode);
        });
    }
};

// The value only forces registration at static initialisation.
static const bool registered = registerWindowTest<CatalogueWindowTest>();

#include "tst_catalogue_window.moc"
