/*
 * Tests the settings window, opened with OpenConfigWindow under a ConfigMode face. Face 1 lists
 * one answer-time line per question type of the current exam type's tab_tx table; face 0 shows the
 * music controls instead. runConfig runs each test's actions inside the modal window and records
 * every message box. The tests check what closing writes to the table and to the shared
 * AnswerTimes/AnswerTimeTypes vectors. They also check that a failed write leaves both the table
 * and those vectors as they were, and that the window is parented to its owner.
 */
#include "data_module.h"
#include "database.h"
#include "frm_config.h"
#include "globals.h"
#include "modal_script.h"
#include "on_off_switch.h"
#include "screenshots.h"
#include "temp_bank.h"
#include "window_tests.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

// Opens the settings window on `face` as its openers do and lets `act` work on the open
// window. Returns the texts of the message dialogs shown meanwhile.
QStringList runConfig(int face, const std::function<void(TFrmConfig&)>& act,
                      QWidget* owner = nullptr) {
    // Each dialog is recorded as "caption|text|icon" and answered with 3. A modal window moment
    // runs act on the settings window and returns 0.
    QStringList dialogs;
    ScopedModalScript script([&](ModalMoment& m) {
        if (m.kind == ModalMoment::Kind::Window) {
            if (auto* w = qobject_cast<TFrmConfig*>(m.window))
                act(*w);
            return 0;
        }
        dialogs << m.caption + QLatin1Char('|') + m.text + QLatin1Char('|') +
                       QString::number(m.icon);
        return 3;
    });
    ConfigMode = face;
    OpenConfigWindow(owner);
    return dialogs;
}

// The answer-time lines as shown: "name=minutes@type", row by row.
QStringList answerTimeLines(const TFrmConfig& w) {
    QStringList lines;
    // Reads the layout row by row: a name label, the minutes spin box and a "分钟" unit label. A row
    // missing any of them, or with a different unit, turns the whole result into a single "line N
    // incomplete" entry. A grid that is not a QGridLayout gives an empty list.
    const auto* grid = qobject_cast<QGridLayout*>(w.ScrollBox1->widget()->layout());
    for (int row = 0; grid != nullptr && row < w.answerTimeEdits().size(); ++row) {
        const auto* name = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
        const auto* edit = qobject_cast<QDoubleSpinBox*>(grid->itemAtPosition(row, 1)->widget());
        const auto* unit = qobject_cast<QLabel*>(grid->itemAtPosition(row, 2)->widget());
        if (name == nullptr || edit == nullptr || unit == nullptr || unit->text() != "分钟")
            return {QStringLiteral("line %1 incomplete").arg(row + 1)};
        lines << QStringLiteral("%1=%2@%3")
                     .arg(name->text(), edit->text(), edit->property("tag").toString());
    }
    return lines;
}

// Finds the spin box whose "tag" property holds the question type. An unknown type aborts the test
// run with qFatal.
QDoubleSpinBox* editOfType(const TFrmConfig& w, int type) {
    for (QDoubleSpinBox* edit : w.answerTimeEdits()) {
        if (edit->property("tag").toInt() == type)
            return edit;
    }
    qFatal("no answer-time line of type %d", type);
    return nullptr;
}

// Selects the whole value first, so the typed text replaces it instead of adding to it.
void typeMinutes(QDoubleSpinBox* edit, const QString& minutes) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, minutes);
}

// The gauge step of `type` in AnswerTimes, 0 when the type has none.
int gaugeStep(int type) {
    // AnswerTimes and AnswerTimeTypes are parallel vectors: the step is stored at the same index
    // as its type.
    const int i = AnswerTimeTypes.indexOf(type);
    return i < 0 ? 0 : AnswerTimes.at(i);
}

// The table is chosen by exam type: tab_tx1, tab_tx2 and so on, one row per question type in A1.
double storedMinutes(TempBank& bank, int type, int examType = 1) {
    return bank.db()
        .scalar(QStringLiteral("SELECT time FROM tab_tx%1 WHERE A1=?").arg(examType), {type})
        .toDouble();
}

}  // namespace

// The settings window: its two faces, the answer times saved on closing, its owner.
class ConfigWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Resets the globals the window reads and writes, so an earlier test's saved steps or exam
    // type cannot leak in.
    void init() {
        ExamType = 1;
        AnswerTimes.clear();
        AnswerTimeTypes.clear();
    }

    void answerTimesListTheCurrentExamType_data() {
        QTest::addColumn<int>("examType");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("scrolls");
        // Exam type 0 reads tab_tx1, whose six types need more height than the box and so scroll.
        QTest::newRow("exam type 0 reads as 1")
            << 0 << QStringList{"单选=1.0@61", "判断=0.5@62", "填空=2.0@64",
                                "多选=1.5@65", "配伍=1.5@66", "简答=3.0@71"}
            << true;
        // The names stored with spaces and a tab in tab_tx2 are shown trimmed.
        QTest::newRow("after mnks2: tab_tx2, names trimmed")
            << 2 << QStringList{"案例=12.5@70", "单选=0.8@61"} << false;
        QStringList twelve;
        for (int i = 1; i <= 12; ++i)
            twelve << QStringLiteral("型%1=1.0@%2").arg(i).arg(100 + i);
        QTest::newRow("twelve types scroll") << 3 << twelve << true;
    }

    void answerTimesListTheCurrentExamType() {
        QFETCH(int, examType);
        QFETCH(QStringList, lines);
        QFETCH(bool, scrolls);
        TempBank bank;
        bank.db().execute(
            QStringLiteral("INSERT INTO tab_tx2 (A1,B1,B2,B3,time) VALUES "
                           "(70,' 案例 ',20,1,12.5),(61,'单选\t',2,10,0.8)"));
        for (int i = 1; i <= 12; ++i)
            bank.db().execute(
                QStringLiteral("INSERT INTO tab_tx3 (A1,B1,B2,B3,time) VALUES (?,?,1,1,1)"),
                {100 + i, QStringLiteral("型%1").arg(i)});
        ExamType = examType;
        QStringList shown;
        bool musicHidden = false;
        int scrollRange = 0;
        runConfig(1, [&](TFrmConfig& w) {
            // The layout runs before the lines and the scroll range are read.
            QApplication::processEvents();  // the lines are laid out
            shown = answerTimeLines(w);
            musicHidden = w.RxSwitch1->isHidden() && w.FlatComboBox1->isHidden() &&
                          w.Label1->isHidden() && w.Label5->isHidden();
            QCOMPARE(w.answerTimeEdits().first()->objectName(), QStringLiteral("Currencyedit1"));
            scrollRange = w.ScrollBox1->verticalScrollBar()->maximum();
            saveScreenshot(&w, QStringLiteral("config_answer_times_%1").arg(examType));
        });
        QCOMPARE(shown, lines);
        QVERIFY(musicHidden);
        QCOMPARE(scrollRange > 0, scrolls);
        // The window writes 0 back to ExamType as 1.
        QCOMPARE(ExamType, examType == 0 ? 1 : examType);
    }

    // Face 0 has no answer-time lines, the music switch is on, and the six-item combo starts with
    // no selection.
    void theMusicFaceShowsNoTimes() {
        TempBank bank;
        runConfig(0, [&](TFrmConfig& w) {
            QVERIFY(w.ScrollBox1->isHidden());
            QVERIFY(w.Label4->isHidden());
            QVERIFY(w.answerTimeEdits().isEmpty());
            QVERIFY(w.RxSwitch1->isVisible());
            QVERIFY(w.RxSwitch1->isChecked());
            QCOMPARE(w.FlatComboBox1->currentIndex(), -1);
            QCOMPARE(w.FlatComboBox1->count(), 6);
            saveScreenshot(&w, QStringLiteral("config_music"));
            // Closing the music face saves no answer times.
            w.close();
        });
        QVERIFY(AnswerTimes.isEmpty());
    }

    void closingSavesTheTimes_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("关闭") << "button";
        QTest::newRow("Escape in an edit") << "escape";
    }

    void closingSavesTheTimes() {
        QFETCH(QString, how);
        TempBank bank;
        const QStringList dialogs = runConfig(1, [&](TFrmConfig& w) {
            typeMinutes(editOfType(w, 61), QStringLiteral("1.5"));
            // The spin box keeps one decimal, so 0.25 is stored as 0.2.
            typeMinutes(editOfType(w, 71), QStringLiteral("0.25"));  // one decimal: 0.2
            if (how == QLatin1String("button"))
                QTest::mouseClick(w.epFocusButton3, Qt::LeftButton);
            else
                QTest::keyClick(editOfType(w, 71), Qt::Key_Escape);
            QVERIFY(w.isClosed());
        });
        QVERIFY(dialogs.isEmpty());
        QCOMPARE(storedMinutes(bank, 61), 1.5);
        QCOMPARE(storedMinutes(bank, 71), 0.2);
        QCOMPARE(storedMinutes(bank, 62), 0.5);
        // 100 gauge steps of 900 ms last the 90 seconds.
        QCOMPARE(gaugeStep(61), 900);
        QCOMPARE(gaugeStep(71), 120);
        QCOMPARE(gaugeStep(62), 300);
        // All six types of tab_tx1 get a step, edited or not.
        QCOMPARE(AnswerTimeTypes.size(), 6);
    }

    // The trigger refuses the update of type 65 only. Type 61 comes earlier and 66 later, and
    // neither keeps its new value.
    void aFailedSaveChangesNothing() {
        TempBank bank;
        // A later line cannot be written: the earlier lines must not stay saved either.
        bank.db().execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON tab_tx1 WHEN NEW.A1=65 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // Preset globals that a successful save would replace; after the failure they must still
        // be {111} and {61}.
        AnswerTimes = {111};
        AnswerTimeTypes = {61};
        const QStringList dialogs = runConfig(1, [&](TFrmConfig& w) {
            typeMinutes(editOfType(w, 61), QStringLiteral("2.5"));
            typeMinutes(editOfType(w, 65), QStringLiteral("2.5"));
            typeMinutes(editOfType(w, 66), QStringLiteral("2.5"));
        });
        // The failure is reported once, as "错误|保存设置失败！" with icon 2.
        QCOMPARE(dialogs, QStringList{QStringLiteral("错误|保存设置失败！|2")});
        QCOMPARE(storedMinutes(bank, 61), 1.0);
        QCOMPARE(storedMinutes(bank, 66), 1.5);
        QCOMPARE(AnswerTimes, QVector<int>{111});
        QCOMPARE(AnswerTimeTypes, QVector<int>{61});
        // The shared question-type table holds what the table holds.
        Dataset& tx = bank.dm().Cn1Table_tx;
        QVERIFY(tx.locate(QStringLiteral("A1"), 61));
        QCOMPARE(tx.field(QStringLiteral("time")).asFloat(), 1.0);
        QCOMPARE(tx.state(), Dataset::State::Browse);
    }

    // The window is created as a child of the owner and FrmConfig points at it while it is open.
    // Afterwards the global is null and the owner has no settings child left.
    void sharedOpenerWindowBelongsToItsOwner() {
        TempBank bank;
        QWidget owner;
        QWidget* parent = nullptr;
        bool referenced = false;
        runConfig(
            0,
            [&](TFrmConfig& w) {
                parent = w.parentWidget();
                referenced = FrmConfig == &w;
            },
            &owner);
        QCOMPARE(parent, &owner);
        QVERIFY(referenced);
        QCOMPARE(FrmConfig, nullptr);
        QVERIFY(owner.findChildren<TFrmConfig*>().isEmpty());
    }
};

static const bool registered = registerWindowTest<ConfigWindowTest>();

#include "tst_config.moc"
