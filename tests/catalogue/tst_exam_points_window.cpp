/*
 * Tests TfrmAnswFagui, the window of one question's exam points. setExamPoints writes a question's
 * K columns from K3 upwards. LoadExamPoints reads the ids into m_listbox and reports whether any
 * exist. showExamPoints shows a loaded window modally under a script so that the test can inspect
 * ListBox1, epLabel1 and Re. The last tests open the window through ShowQuestionExamPoints over
 * another modal window and check that the opener comes back and the global pointer is cleared.
 */
#include "catalogue_fixture.h"
#include "data_module.h"
#include "form_window.h"
#include "frm_answ_fagui.h"
#include "globals.h"
#include "modal_script.h"
#include "screenshots.h"
#include "temp_bank.h"
#include "window_tests.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>

#include <functional>

namespace {

// Gives question `id` the exam points `points` in K3, K4, ... (a null QString is NULL).
void setExamPoints(Database& db, const QString& id, const QStringList& points) {
    // Only K3 and K4 are cleared; higher columns keep their old values unless points reaches them.
    db.execute(QStringLiteral("UPDATE tab_answ SET K3=NULL, K4=NULL WHERE A1=?"), {id});
    for (int i = 0; i < points.size(); ++i) {
        db.execute(QStringLiteral("UPDATE tab_answ SET K%1=? WHERE A1=?").arg(i + 3),
                   {points.at(i).isNull() ? QVariant() : QVariant(points.at(i)), id});
    }
}

QStringList items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Loads question `id` and shows the window under a script; `actions` act on it.
bool showExamPoints(const QString& id, const std::function<void(TfrmAnswFagui&)>& actions) {
    TfrmAnswFagui window;
    // A question with no exam points opens no window, and the helper returns false.
    if (!window.LoadExamPoints(id))
        return false;
    ScopedModalScript script([&](ModalMoment& m) {
        if (auto* w = qobject_cast<TfrmAnswFagui*>(m.window))
            actions(*w);
        return 0;
    });
    showModal(window);
    return true;
}

}  // namespace

// The window of one question's exam points: which ids it reads, what it lists, the title
// of each exam point's own catalogue entry, and the way back to the window below.
class ExamPointsWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // ScreenMode is global and compactLayout changes it, so each test starts again in 1024.
    void init() { ScreenMode = QStringLiteral("1024"); }

    void loadExamPoints_data() {
        QTest::addColumn<QStringList>("columns");  // K3, K4, ...
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("titles");
        const QString null;
        // Empty strings and NULLs are both skipped, and the ids after them are still found.
        QTest::newRow("gaps are skipped")
            << QStringList{"", null, "010001000002", null, "010002000001"}
            << QStringList{"010001000002", "010002000001"} << QStringList{"点二", "点三"};
        // m_listbox keeps the repeated id, but the displayed titles list it only once.
        QTest::newRow("a repeated id lists its exam point once")
            << QStringList{"010001000001", "010002000001", "010001000001"}
            << QStringList{"010001000001", "010002000001", "010001000001"}
            << QStringList{"点一", "点三"};
        // The tenth column, K12, is read too.
        QTest::newRow("the tenth column counts")
            << QStringList{null, null, null, null, null, null, null, null, null, "010002000001"}
            << QStringList{"010002000001"} << QStringList{"点三"};
        QTest::newRow("no exam points") << QStringList{null, ""} << QStringList{} << QStringList{};
    }
    void loadExamPoints() {
        QFETCH(QStringList, columns);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, titles);
        TempBank bank;
        const QString question = QStringLiteral("0101010001");
        setExamPoints(bank.db(), question, columns);
        TfrmAnswFagui window;
        // LoadExamPoints returns true exactly when at least one id is found.
        QCOMPARE(window.LoadExamPoints(question), !ids.isEmpty());
        QCOMPARE(items(window.m_listbox), ids);
        if (ids.isEmpty())
            return;
        QVERIFY(showExamPoints(question, [&](TfrmAnswFagui& w) {
            QCOMPARE(items(w.ListBox1), titles);
            // The first title is selected when the window opens.
            QCOMPARE(w.ListBox1->currentRow(), 0);
        }));
    }

    void unknownQuestionShowsNothing() {
        TempBank bank;
        TfrmAnswFagui window;
        QVERIFY(!window.LoadExamPoints(QStringLiteral("NOSUCHID")));
        // The question's id reaches SQL as a value, quotes and all.
        QVERIFY(!window.LoadExamPoints(QStringLiteral("x' OR '1'='1")));
    }

    // Two exam points with one title in different entries: each names its own entry.
    void titleNamesTheSelectedExamPointsEntry() {
        TempBank bank;
        Database& db = bank.db();
        addCatalogueRows(db);
        // Both points get the same title but distinct bodies, so only the entry label tells them
        // apart.
        db.execute("UPDATE tab_rule SET sn='同名', n=? WHERE ftid='010001000001'",
                   {QByteArray("{\\rtf1 entry one text}")});
        db.execute("UPDATE tab_rule SET sn='同名', n=? WHERE ftid='010002000001'",
                   {QByteArray("{\\rtf1 entry two text}")});
        setExamPoints(db, "0101010001", {"010001000001", "010002000001", "010003000003"});
        QVERIFY(showExamPoints("0101010001", [](TfrmAnswFagui& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("相关考点"));
            QCOMPARE(items(w.ListBox1), (QStringList{"同名", "同名", "丙点(新)"}));
            // epLabel1 shows the title of the selected point's own entry, not that of the first
            // entry bearing the name.
            QCOMPARE(w.epLabel1->text(), QStringLiteral("条目一"));
            QCOMPARE(w.Re->toPlainText(), QStringLiteral("entry one text"));
            saveScreenshot(&w, "question-exam-points-1024");
            w.ListBox1->setCurrentRow(1);
            QCOMPARE(w.epLabel1->text(), QStringLiteral("条目二"));
            QCOMPARE(w.Re->toPlainText(), QStringLiteral("entry two text"));
            w.ListBox1->setCurrentRow(2);
            // Entry titles are shown untrimmed.
            QCOMPARE(w.epLabel1->text(), QStringLiteral("  条目三  "));
            QCOMPARE(w.Re->toPlainText(), QStringLiteral("third text"));
        }));
    }

    void idsNotInTheCatalogue() {
        TempBank bank;
        // An id that is not in the catalogue still lets LoadExamPoints succeed, but it lists
        // nothing and leaves the label and the text empty.
        setExamPoints(bank.db(), "0101010001", {"990000000001"});
        QVERIFY(showExamPoints("0101010001", [](TfrmAnswFagui& w) {
            QCOMPARE(w.ListBox1->count(), 0);
            QCOMPARE(w.epLabel1->text(), QString());
            QCOMPARE(w.Re->toPlainText(), QString());
        }));
    }

    // Opened over a modal window (practice, the exam), closing shows that window again,
    // restored when it was minimised meanwhile. A question without exam points opens
    // nothing.
    void closingBringsTheOpenerBack() {
        TempBank bank;
        FormWindow opener;
        opener.setObjectName(QStringLiteral("practiceStandIn"));
        bool shown = false;
        bool none = true;
        bool restored = false;
        bool closedByButton = false;
        TfrmAnswFagui* reference = nullptr;
        QStringList windows;
        ScopedModalScript script([&](ModalMoment& m) {
            windows << m.text;
            if (m.window == &opener) {
                // Question 0101020001 has no exam points here, so this call returns false and
                // opens nothing.
                none = ShowQuestionExamPoints(QStringLiteral("0101020001"));
                // The opener is minimised first, so that restoring it on close can be checked.
                opener.showMinimized();
                shown = ShowQuestionExamPoints(QStringLiteral("0101010001"));
                restored = !opener.isMinimized() && opener.isVisible();
            } else if (auto* w = qobject_cast<TfrmAnswFagui*>(m.window)) {
                // The global pointer must name the shown window, which lists two points.
                reference = frmAnswFagui == w && w->ListBox1->count() == 2 ? w : nullptr;
                w->epEfTrBtn1->click();
                closedByButton = w->isClosed();
            }
            return 0;
        });
        showModal(opener);
        QVERIFY(!none);
        QVERIFY(shown);
        QVERIFY(reference != nullptr);
        QVERIFY(closedByButton);
        QVERIFY(restored);
        // Only two modal moments occur: the opener and one exam-points window.
        QCOMPARE(windows, (QStringList{"practiceStandIn", "frmAnswFagui"}));
        QVERIFY(frmAnswFagui == nullptr);
    }

    void compactLayout() {
        ScreenMode = QStringLiteral("800");
        TempBank bank;
        QVERIFY(showExamPoints("0101010001", [](TfrmAnswFagui& w) {
            // In 800 mode the window has a fixed size of 657 by 421, and its list is at most 200
            // wide.
            QCOMPARE(w.size(), QSize(657, 421));
            QVERIFY(w.ListBox1->width() <= 200);
            QVERIFY(w.epEfTrBtn1->isVisible());
            QVERIFY(!w.epEfTrBtn1->autoDefault());
            saveScreenshot(&w, "question-exam-points-800");
        }));
    }
};

static const bool registered = registerWindowTest<ExamPointsWindowTest>();

#include "tst_exam_points_window.moc"
