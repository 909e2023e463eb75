#include "authoring_fixture.h"
#include "data_module.h"
#include "frm_select_fg.h"
#include "globals.h"
#include "modal_script.h"
#include "screenshots.h"
#include "temp_bank.h"
#include "window_tests.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QtMath>

#include <functional>

namespace {

struct PickerRun {
    QVector<AttachedExamPoint> added;
    QStringList messages;
    bool stayedOpen = false;  // the window was still open after the actions
};

// Opens the picker as "添加考点" does for a question with `attached` exam points and lets
// `act` work on it; the window is closed afterwards if the actions left it open.
PickerRun runPicker(int tag, const QStringList& attached,
                    const std::function<void(TFrmSelectFG&)>& act) {
    PickerRun run;
    ScopedModalScript script([&](ModalMoment& m) {
        if (auto* w = qobject_cast<TFrmSelectFG*>(m.window)) {
            act(*w);
            run.stayedOpen = !w->isClosed();
            return 0;
        }
        run.messages << m.text;
        return 0;
    });
    AttachedExamPointCount = static_cast<int>(attached.size());
    run.added = PickExamPoints(tag, attached);
    return run;
}

void choose(TFrmSelectFG& w, const QString& entry) {
    const int i = w.ComboBox1->findText(entry);
    QVERIFY2(i >= 0, qPrintable(entry));
    w.ComboBox1->setCurrentIndex(i);
}

void mark(TFrmSelectFG& w, int row, bool on = true) {
    w.CheckListBox1->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QString marks(const QListWidget* list) {
    QString out;
    for (int i = 0; i < list->count(); ++i)
        out += list->item(i)->checkState() == Qt::Checked ? QLatin1Char('x') : QLatin1Char('.');
    return out;
}

// Entry 010003 with four exam points, for the limit.
void addEntryWithFourPoints(Database& db) {
    db.execute("INSERT INTO tab_fgmc (id,n,bh) VALUES ('010003','条目三','4')");
    for (int i = 1; i <= 4; ++i)
        db.execute("INSERT INTO tab_rule (ftid,id,sn) VALUES (?, '010003', ?)",
                   {QStringLiteral("01000300000%1").arg(i), QStringLiteral("丙%1").arg(i)});
}

}  // namespace

// The exam-point picker: entries and exam points, the two marks, pre-marks, the limit of
// seven and its messages, and the help page.
class PickerWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { ScreenMode = QStringLiteral("1024"); }

    void listsEntriesAndTheirExamPoints() {
        TempBank bank;
        runPicker(1, {}, [](TFrmSelectFG& w) {
            QCOMPARE(w.Notebook1->currentIndex(), 0);
            QCOMPARE(w.windowTitle(), QStringLiteral("欢迎"));
            QStringList entries, ids;
            for (int i = 0; i < w.ComboBox1->count(); ++i) {
                entries << w.ComboBox1->itemText(i);
                ids << w.ComboBox2->itemText(i);
            }
            QCOMPARE(entries, (QStringList{"组一", "条目一", "条目二"}));
            QCOMPARE(ids, (QStringList{"01", "010001", "010002"}));
            QVERIFY(!w.ComboBox2->isVisible());
            QVERIFY(!w.CheckListBox2->isVisible());
            QCOMPARE(w.CheckListBox1->count(), 0);  // a group has no exam points of its own
            choose(w, "条目一");
            QCOMPARE(w.CheckListBox1->item(0)->text(), QStringLiteral("点一"));
            QCOMPARE(w.CheckListBox2->item(1)->text(), QStringLiteral("010001000002"));
            saveScreenshot(&w, QStringLiteral("picker-1024"));
        });
    }

    void confirmAttachesTheSelection() {
        TempBank bank;
        const PickerRun run = runPicker(1, {"010002000001"}, [](TFrmSelectFG& w) {
            choose(w, "条目一");
            mark(w, 1);
            QCOMPARE(marks(w.CheckListBox2), QStringLiteral(".x"));
            mark(w, 0);
            mark(w, 0, false);  // cleared again: neither mark stays
            QCOMPARE(marks(w.CheckListBox1), QStringLiteral(".x"));
            QCOMPARE(marks(w.CheckListBox2), QStringLiteral(".x"));
            w.epEfButton1->click();
        });
        QVERIFY(!run.stayedOpen);
        QCOMPARE(run.added.size(), 1);
        QCOMPARE(run.added.first().id, QStringLiteral("010001000002"));
        QCOMPARE(run.added.first().text, QStringLiteral("条目一[点二]"));

        // Closing attaches nothing, whatever was marked.
        const PickerRun closed = runPicker(1, {}, [](TFrmSelectFG& w) {
            choose(w, "条目一");
            mark(w, 0);
            w.epEfButton2->click();
        });
        QVERIFY(closed.added.isEmpty());
    }

    void limitWithPreMarks() {
        TempBank bank;
        addEntryWithFourPoints(bank.db());
        const QStringList five = {"010003000001", "a", "b", "c", "d"};
        // Five attached, one of them shown pre-marked: one more mark makes seven.
        PickerRun run = runPicker(2, five, [](TFrmSelectFG& w) {
            choose(w, "条目三");
            QCOMPARE(marks(w.CheckListBox1), QStringLiteral("x..."));
            QCOMPARE(marks(w.CheckListBox2), QStringLiteral("...."));
            mark(w, 1);
            w.epEfButton1->click();
        });
        QVERIFY(!run.stayedOpen);
        QCOMPARE(run.added.size(), 1);
        QCOMPARE(run.added.first().id, QStringLiteral("010003000002"));

        // Two more would make eight: refused, the window stays open.
        run = runPicker(2, five, [](TFrmSelectFG& w) {
            choose(w, "条目三");
            mark(w, 1);
            mark(w, 2);
            w.epEfButton1->click();
        });
        QVERIFY(run.stayedOpen);
        QCOMPARE(run.messages, QStringList{"对应考点最多不能超过7条，已有考点5条！"});
        QVERIFY(run.added.isEmpty());

        // Only the pre-mark: accepted, and nothing is added.
        run = runPicker(1, five, [](TFrmSelectFG& w) {
            choose(w, "条目三");
            w.epEfButton1->click();
        });
        QVERIFY(!run.stayedOpen);
        QVERIFY(run.added.isEmpty());
    }

    void marksGoWithTheEntry() {
        TempBank bank;
        bank.db().execute("DELETE FROM tab_fgmc WHERE id='01'");  // 条目一 comes first
        runPicker(1, {"010001000002"}, [](TFrmSelectFG& w) {
            // The first entry shown carries no pre-marks.
            QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("条目一"));
            QCOMPARE(marks(w.CheckListBox1), QStringLiteral(".."));
            mark(w, 0);
            choose(w, "条目二");
            choose(w, "条目一");
            // The mark set before is gone; the pre-mark shows now.
            QCOMPARE(marks(w.CheckListBox1), QStringLiteral(".x"));
            QCOMPARE(marks(w.CheckListBox2), QStringLiteral(".."));
        });
        // Opened by neither authoring window: no pre-marks.
        runPicker(0, {"010001000002"}, [](TFrmSelectFG& w) {
            choose(w, "条目二");
            choose(w, "条目一");
            QCOMPARE(marks(w.CheckListBox1), QStringLiteral(".."));
        });
    }

    void clickOnATitleMarksIt() {
        TempBank bank;
        runPicker(1, {}, [](TFrmSelectFG& w) {
            choose(w, "条目一");
            QListWidget* list = w.CheckListBox1;
            const QRect title = list->visualItemRect(list->item(1));
            const QPoint onTitle(title.right() - 20, title.center().y());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onTitle);
            QCOMPARE(marks(w.CheckListBox1), QStringLiteral(".x"));
            QCOMPARE(marks(w.CheckListBox2), QStringLiteral(".x"));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onTitle);
            QCOMPARE(marks(w.CheckListBox1), QStringLiteral(".."));
            QCOMPARE(marks(w.CheckListBox2), QStringLiteral(".."));
        });
    }

    void nothingMarked() {
        TempBank bank;
        const PickerRun run = runPicker(1, {}, [](TFrmSelectFG& w) {
            choose(w, "条目一");
            w.epEfButton1->click();
        });
        QVERIFY(run.stayedOpen);
        QCOMPARE(run.messages, QStringList{"请选择对应考点，退出请按关闭按钮！"});
    }

    void helpPage_data() {
        QTest::addColumn<QString>("screenMode");
        QTest::newRow("1024") << QStringLiteral("1024");
        QTest::newRow("800") << QStringLiteral("800");
    }

    void helpPage() {
        QFETCH(QString, screenMode);
        ScreenMode = screenMode;
        TempBank bank;
        bool shown = false;
        ScopedModalScript script([&](ModalMoment& m) {
            auto* w = qobject_cast<TFrmSelectFG*>(m.window);
            if (w == nullptr)
                return 0;
            shown = true;
            [&] {
                QCOMPARE(w->Notebook1->currentIndex(), 1);
                const QStringList lines = w->Memo1->toPlainText().split(QLatin1Char('\n'));
                QCOMPARE(lines.size(), 21);
                QCOMPARE(lines, TFrmSelectFG::helpLines());
                QCOMPARE(lines.at(0), QStringLiteral("使用方法如下："));
                QCOMPARE(lines.at(11), QStringLiteral("   "));
                QCOMPARE(lines.at(13), QStringLiteral("   "));
                QCOMPARE(lines.at(19), QStringLiteral("动填写1；"));
                QVERIFY(lines.at(20).isEmpty());
                QVERIFY(w->Memo1->isReadOnly());
                // Each line stays one line: no wrapping, and the widest line fits beside
                // the vertical scroll bar, without a horizontal one.
                QCOMPARE(w->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
                QVERIFY(w->Memo1->font().pixelSize() >= 12);
                QCoreApplication::processEvents();  // the memo lays out what it shows
                QCOMPARE(w->Memo1->horizontalScrollBar()->maximum(), 0);
                // Nothing of the picker is read on the help page.
                QCOMPARE(w->ComboBox1->count(), 0);
            }();
            saveScreenshot(w, QStringLiteral("picker-help-") + screenMode);
            w->epEfButton3->click();
            return 0;
        });
        ShowAuthoringHelp();
        QVERIFY(shown);
    }
};

static const bool registered = registerWindowTest<PickerWindowTest>();
#include "tst_picker_window.moc"
