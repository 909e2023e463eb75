/*
 * Tests for the upgrade window and the about window, each opened through its global reference as
 * the menu does. drive installs a modal script that hands the opened window to a test lambda and
 * records every other dialog and file dialog. The tests then compare those dialogs in order as
 * caption|text|icon strings. The upgrade test writes an upgrade file into a temporary folder,
 * applies it to a temporary bank and checks for the new chapter. The layout test checks fixed
 * window sizes in both screen modes and that no label or button is smaller than its text needs.
 */
#include "data_module.h"
#include "frm_about.h"
#include "frm_stxz.h"
#include "globals.h"
#include "modal_script.h"
#include "open_window.h"
#include "screenshots.h"
#include "temp_bank.h"
#include "upgrade_file.h"
#include "window_tests.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

namespace {

// One string per dialog, so a whole sequence of dialogs can be compared as a single string list.
QString summary(const ModalMoment& m) {
    return m.caption + QLatin1Char('|') + m.text + QLatin1Char('|') + QString::number(m.icon);
}

// Opens `W` from its reference as the menu does and lets `act` work on the open window;
// returns every dialog and file dialog shown meanwhile.
template <typename W>
QList<ModalMoment> drive(W*& reference, const std::function<void(W&)>& act) {
    QList<ModalMoment> shown;
    ScopedModalScript script([&](ModalMoment& m) {
        // The window itself is a modal moment too; act runs while it is open, and the window is
        // answered with 0.
        if (m.kind == ModalMoment::Kind::Window) {
            if (auto* w = qobject_cast<W*>(m.window))
                act(*w);
            return 0;
        }
        // Dialogs and file dialogs are kept in order and answered with 3.
        shown << m;
        return 3;
    });
    // openModal takes the reference itself, whose value the tests check after the window closes.
    openModal(reference);
    return shown;
}

// Nothing in the window is cut off: every label and button has at least the room its text
// asks for.
void verifyNothingCut(QWidget& window) {
    // Lays the window out at its preferred size first, so the checks below compare what the layout
    // actually gives.
    window.adjustSize();
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // Hidden labels and empty labels are skipped because they need no room.
        if (label->isVisibleTo(&window) && !label->text().isEmpty()) {
            QVERIFY2(label->width() >= label->sizeHint().width() &&
                         label->height() >= label->sizeHint().height(),
                     qPrintable(QStringLiteral("%1 %2x%3 < %4x%5")
                                    .arg(label->objectName())
                                    .arg(label->width())
                                    .arg(label->height())
                                    .arg(label->sizeHint().width())
                                    .arg(label->sizeHint().height())));
        }
    }
    // Buttons are checked for width only.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
}

}  // namespace

// The upgrade window and the about window, opened as the menu opens them.
class UpgradeWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void upgradeFromTheWindow() {
        TempBank bank;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("升级包.mdb"));
        writeUpgradeFile(file);
        // Kept outside the lambda because a failing QVERIFY inside the lambda only returns from
        // the lambda.
        bool stayedOpen = true;
        const QList<ModalMoment> shown = drive<Tfrmstxz>(frmstxz, [&](Tfrmstxz& w) {
            QVERIFY(w.rbLocal->isChecked());
            QVERIFY(w.Edit1->isVisible() && w.SpeedButton1->isVisible());
            QVERIFY(!w.epFocusButton1->autoDefault() && !w.epFocusButton3->autoDefault());
            saveScreenshot(&w, QStringLiteral("upgrade_window"));
            // Each click from here on adds one entry to shown, matched in order by the list at the
            // end.
            w.epFocusButton1->click();  // no path
            w.Edit1->setText(QStringLiteral("  \t"));
            // Whitespace alone counts as no path, so the same notice appears twice.
            w.epFocusButton1->click();  // blanks only
            // The next file dialog answers with this path, which the folder button then puts into
            // Edit1.
            ModalScript::setNextPath(file);
            w.SpeedButton1->click();
            QCOMPARE(w.Edit1->text(), file);
            w.epFocusButton1->click();  // applied
            // Applying the same file a second time is refused with a different notice.
            w.epFocusButton1->click();  // and refused the second time
            w.Edit1->setText(dir.filePath(QStringLiteral("gone.mdb")));
            // A path that does not exist gives an error, and the file must not be created by the
            // attempt.
            w.epFocusButton1->click();
            // The window must still be open after every one of these failures.
            stayedOpen = w.isVisible() && !w.isClosed();
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(w.isClosed());
        });
        QVERIFY(stayedOpen);
        // Closing the window resets the global reference to nullptr.
        QVERIFY(frmstxz == nullptr);
        QStringList got;
        for (const ModalMoment& m : shown)
            got << summary(m);
        const QString noPath = QStringLiteral("提示|请点击文件夹按钮选择升级文件！|1");
        QCOMPARE(got, QStringList({noPath, noPath,
                                   QStringLiteral("选择升级文件|升级文件(*.mdb);;所有文件(*.*)|0"),
                                   QStringLiteral("提示|升级成功！|0"),
                                   QStringLiteral("提示|您已升级过了！|1"),
                                   QStringLiteral("错误|无法打开升级文件！|2")}));
        // The third entry is the file dialog, whose summary holds its title and filter in place of
        // a message.
        QCOMPARE(shown.at(2).kind, ModalMoment::Kind::OpenFile);
        QCOMPARE(shown.at(0).buttons, QStringList{QStringLiteral("确定")});
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("gone.mdb"))));
        // The chapter browser's table, opened again, shows the new book.
        Dataset& chapters = bank.dm().Cn1Table_kmmc;
        // Section 030101 from the upgrade file must now be in the chapter table.
        chapters.openIfClosed();
        QVERIFY(chapters.locate(QStringLiteral("C1"), QStringLiteral("030101")));
    }

    void failuresAreReported_data() {
        QTest::addColumn<UpgradeTwist>("twist");
        QTest::addColumn<QString>("notice");
        QTest::newRow("another product")
            << UpgradeTwist::ForeignProduct << QStringLiteral("提示|升级文件不属于本软件！|1");
        // ExistingKey reuses a question key that the bank already has, so the upgrade fails.
        QTest::newRow("a row that is there")
            << UpgradeTwist::ExistingKey << QStringLiteral("提示|升级失败！|2");
    }

    void failuresAreReported() {
        QFETCH(UpgradeTwist, twist);
        QFETCH(QString, notice);
        TempBank bank;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("upgrade.mdb"));
        writeUpgradeFile(file, twist);
        const QList<ModalMoment> shown = drive<Tfrmstxz>(frmstxz, [&](Tfrmstxz& w) {
            w.Edit1->setText(file);
            w.epFocusButton1->click();
            w.epFocusButton3->click();
        });
        // Exactly one dialog is expected, the failure notice; clicking epFocusButton3 afterwards
        // adds none.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(summary(shown.at(0)), notice);
    }

    void windowsFitBothLayouts_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("800") << QStringLiteral("800");
        QTest::newRow("1024") << QStringLiteral("1024");
    }

    void windowsFitBothLayouts() {
        QFETCH(QString, mode);
        TempBank bank;
        // The global is set before opening so that the window is laid out for that mode; both
        // modes expect the same sizes.
        ScreenMode = mode;
        drive<Tfrmstxz>(frmstxz, [](Tfrmstxz& w) {
            // The design's client area below the title strip.
            QCOMPARE(w.width(), 305);
            QCOMPARE(w.height(), 158 + 28);
            verifyNothingCut(w);
            w.close();
        });
        drive<TFrmAbout>(FrmAbout, [&mode](TFrmAbout& w) {
            QCOMPARE(w.size(), QSize(395, 266 + 28));
            verifyNothingCut(w);
            saveScreenshot(&w, QStringLiteral("about_window_") + mode);
            w.close();
        });
        // Still restored when a comparison inside a lambda has failed, because such a failure
        // leaves only the lambda.
        ScreenMode = QStringLiteral("1024");
    }

    void aboutWindow() {
        bool escapeClosed = false;
        drive<TFrmAbout>(FrmAbout, [&](TFrmAbout& w) {
            // Label2 must hold two lines, Label4 four and Label1 five.
            QCOMPARE(w.Label2->text().count(QLatin1Char('\n')), 1);
            // The product's name as the menu and the help give it.
            QVERIFY(w.Label2->text().startsWith(QStringLiteral("Quessel 资格考试学习系统\n")));
            QCOMPARE(w.Label4->text().count(QLatin1Char('\n')), 3);
            QCOMPARE(w.Label1->text().count(QLatin1Char('\n')), 4);
            QVERIFY(w.Label1->text().contains(QStringLiteral("传真")));
            QCOMPARE(w.epBevel1->frameShape(), QFrame::HLine);
            QCOMPARE(w.epEfTrBtn1->text(), QStringLiteral("关 闭"));
            // Return must not close the window, as a default button would.
            QTest::keyClick(&w, Qt::Key_Return);  // no default button
            QVERIFY(!w.isClosed());
            QTest::keyClick(&w, Qt::Key_Escape);
            escapeClosed = w.isClosed();
        });
        QVERIFY(escapeClosed);
        // The second opening checks that the button closes the window.
        drive<TFrmAbout>(FrmAbout, [](TFrmAbout& w) {
            w.epEfTrBtn1->click();
            QVERIFY(w.isClosed());
        });
        QVERIFY(FrmAbout == nullptr);
    }
};

static const bool registered = registerWindowTest<UpgradeWindowTest>();

#include "tst_upgrade_window.moc"
