#include "app_look.h"
#include "frm_dlg.h"
#include "frm_page.h"
#include "frm_start.h"
#include "globals.h"
#include "lorvane_application.h"
#include "modal_script.h"
#include "screenshots.h"

#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

QString binDir() {
    return qEnvironmentVariable("LORVANE_BIN_DIR") + QLatin1Char('/');
}

// Whether the desktop has an application for the links handed to it.
bool noApplication = false;

const char* const kShippedPages[] = {"qzhelp.htm", "htm/Quessel相关法规汇编.htm",
                                     "htm/发行站及专业书店联系方式.htm", "htm/lnst.htm"};

struct PageLinks {
    QStringList hrefs;
    QSet<QString> anchors;
};

// The links and the named places of a page as the page window reads it.
PageLinks linksOf(const QTextDocument& doc) {
    PageLinks out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.anchorHref().isEmpty())
                out.hrefs << f.anchorHref();
            for (const QString& name : f.anchorNames())
                out.anchors.insert(name);
        }
    }
    return out;
}

// Runs `command` through the main window's handler in the layout of `screenMode`; `act`
// works on the page window.
void runPageCommand(const QString& command, const std::function<void(TFrmPage&)>& act,
                    const QString& screenMode = QStringLiteral("1024")) {
    TFrmStart start;
    ScreenMode = screenMode;  // whatever the test screen is
    bool shown = false;
    ScopedModalScript script([&](ModalMoment& m) {
        if (auto* page = qobject_cast<TFrmPage*>(m.window)) {
            shown = true;
            act(*page);
        }
        if (m.kind == ModalMoment::Kind::Document && noApplication)
            return ModalScript::kNoApplication;
        return m.kind == ModalMoment::Kind::Dialog ? 3 : 0;
    });
    start.ShockwaveFlash1FSCommand(command, {});
    QVERIFY2(shown, qPrintable(command));
    QVERIFY(FrmPage == nullptr);
}

}  // namespace

// The page window: the shipped pages and the help read inside the program.
class PagesTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { AppPath = binDir(); }

    void linkActions_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("follow");
        QTest::newRow("our page") << "htm/lnst.htm" << true;
        QTest::newRow("a place on the page") << "#keys" << true;
        QTest::newRow("a page of ours that is missing") << "htm/missing.htm" << true;
        QTest::newRow("the web") << "https://example.org/a.htm" << false;
        QTest::newRow("mail") << "mailto:books@example.com" << false;
        QTest::newRow("a local file that is no page") << "data/WUPTAVNOR88417.mdb" << false;
    }

    void linkActions() {
        QFETCH(QString, link);
        QFETCH(bool, follow);
        const QUrl help = QUrl::fromLocalFile(binDir() + QStringLiteral("qzhelp.htm"));
        QCOMPARE(pageLinkAction(help, QUrl(link)) == PageLink::Follow, follow);
    }

    void commandsOpenThePagesInside_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("screen");
        QTest::newRow("help") << "help"
                              << "qzhelp.htm"
                              << "Lorvane 使用帮助"
                              << "1024";
        QTest::newRow("help, compact") << "help"
                                       << "qzhelp.htm"
                                       << "Lorvane 使用帮助"
                                       << "800";
        QTest::newRow("fg") << "fg"
                            << "htm/Quessel相关法规汇编.htm"
                            << "Quessel 相关法规汇编"
                            << "1024";
        QTest::newRow("lxfs") << "lxfs"
                              << "htm/发行站及专业书店联系方式.htm"
                              << "发行站及专业书店联系方式"
                              << "800";
        QTest::newRow("lnst") << "lnst"
                              << "htm/lnst.htm"
                              << "学习方法指导"
                              << "1024";
    }

    void commandsOpenThePagesInside() {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, caption);
        QFETCH(QString, screen);
        runPageCommand(
            command,
            [&](TFrmPage& w) {
                QCOMPARE(w.source().toLocalFile(), binDir() + file);
                QCOMPARE(w.caption(), caption);
                QCOMPARE(w.size(), screen == "800" ? QSize(780, 560) : QSize(960, 700));
                const QString text = w.view()->toPlainText();
                QVERIFY(text.size() > 200);
                // The page's style reached the view: no style text is shown as content.
                QVERIFY(!text.contains(QStringLiteral("font-family")));
                QVERIFY(w.view()->isReadOnly());
                // The page fits the window's width: no horizontal scroll bar (a table of
                // width 100% may round a pixel past it), nothing cut.
                QCoreApplication::processEvents();
                QVERIFY(!w.view()->horizontalScrollBar()->isVisible());
                QVERIFY(w.view()->document()->size().width() <= w.view()->viewport()->width() + 2);
                saveScreenshot(&w, QStringLiteral("page-%1-%2").arg(command, screen));
                QTest::keyClick(w.view(), Qt::Key_Escape);
                QVERIFY(w.isClosed());
            },
            screen);
        // Nothing went to the desktop.
        for (const ModalMoment& m : ModalScript::log())
            QVERIFY(m.kind != ModalMoment::Kind::Document);
    }

    // Every link of every shipped page leads to a page that exists and to a place on it that
    // exists; the help has a table of contents reaching each of its sections.
    void linksOfTheShippedPagesLeadSomewhere() {
        QHash<QString, PageLinks> pages;
        for (const char* page : kShippedPages) {
            QTextBrowser view;
            const QString path = binDir() + QString::fromUtf8(page);
            view.setSource(QUrl::fromLocalFile(path));
            QVERIFY2(!view.documentTitle().isEmpty(), page);
            pages.insert(QFileInfo(path).canonicalFilePath(), linksOf(*view.document()));
        }
        int followed = 0;
        for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
            const QUrl from = QUrl::fromLocalFile(it.key());
            for (const QString& href : it.value().hrefs) {
                const QString where = it.key() + QStringLiteral(" -> ") + href;
                if (pageLinkAction(from, QUrl(href)) == PageLink::Desktop) {
                    QVERIFY2(!QUrl(href).isRelative(), qPrintable(where));
                    continue;
                }
                const QUrl target = from.resolved(QUrl(href));
                const QString file = QFileInfo(target.toLocalFile()).canonicalFilePath();
                QVERIFY2(pages.contains(file), qPrintable(where));
                if (target.hasFragment())
                    QVERIFY2(pages.value(file).anchors.contains(target.fragment()),
                             qPrintable(where));
                ++followed;
            }
        }
        QVERIFY(followed > 30);
        const PageLinks help =
            pages.value(QFileInfo(binDir() + QStringLiteral("qzhelp.htm")).canonicalFilePath());
        int toc = 0;
        for (const QString& href : help.hrefs)
            toc += href.startsWith(QLatin1Char('#')) ? 1 : 0;
        QVERIFY(toc >= 14);
    }

    void helpSaysWhenTheBankMayBeCopied() {
        // While the program runs, saved answers may sit only in the -wal: a copy of the bank
        // alone is taken after leaving the program, and a -wal is never carried along.
        QFile file(binDir() + QStringLiteral("qzhelp.htm"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString help = QString::fromUtf8(file.readAll());
        const qsizetype at = help.indexOf(QStringLiteral("学习记录的保存"));
        QVERIFY(at > 0);
        const QString section = help.mid(at);
        QVERIFY(section.contains(QStringLiteral("请先退出程序，再复制题库文件")));
        QVERIFY(section.contains(QStringLiteral("不要复制或恢复 -wal、-shm 文件")));
        QVERIFY(!section.contains(QStringLiteral("复制这个文件即可")));
    }

    void followingLinks() {
        noApplication = false;
        runPageCommand(QStringLiteral("help"), [](TFrmPage& w) {
            auto* back = w.findChild<QPushButton*>(QStringLiteral("btnBack"));
            QVERIFY(!back->isEnabled());
            // A place on the same page: still the help, scrolled there.
            w.followLink(QUrl(QStringLiteral("#keys")));
            QCOMPARE(w.source().fragment(), QStringLiteral("keys"));
            QCOMPARE(w.caption(), QStringLiteral("Lorvane 使用帮助"));
            QVERIFY(w.view()->verticalScrollBar()->value() > 0);
            // Another page of ours, and back again.
            w.followLink(QUrl(QStringLiteral("htm/lnst.htm")));
            QCOMPARE(w.caption(), QStringLiteral("学习方法指导"));
            QVERIFY(back->isEnabled());
            back->click();
            QCOMPARE(w.caption(), QStringLiteral("Lorvane 使用帮助"));
            QTest::keyClick(w.view(), Qt::Key_Backspace);
            QCOMPARE(w.source().fileName(), QStringLiteral("qzhelp.htm"));
            // A link out of the program goes to the desktop; the page stays.
            const int before = ModalScript::log().size();
            w.followLink(QUrl(QStringLiteral("mailto:books@example.com")));
            QCOMPARE(ModalScript::log().size(), before + 1);
            QCOMPARE(ModalScript::log().last().kind, ModalMoment::Kind::Document);
            QCOMPARE(ModalScript::log().last().text, QStringLiteral("mailto:books@example.com"));
            QCOMPARE(w.caption(), QStringLiteral("Lorvane 使用帮助"));
            // A desktop without a mail program: the user is told, not left guessing.
            noApplication = true;
            w.followLink(QUrl(QStringLiteral("mailto:books@example.com")));
            QCOMPARE(ModalScript::log().last().kind, ModalMoment::Kind::Dialog);
            QVERIFY(ModalScript::log().last().text.startsWith(
                QStringLiteral("没有可以打开此链接的程序：")));
            // A page of ours that is missing says so in the window.
            w.followLink(QUrl(QStringLiteral("htm/missing.htm")));
            QVERIFY(w.view()->toPlainText().contains(QStringLiteral("没有找到页面文件")));
            w.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
            QVERIFY(w.isClosed());
        });
    }
};

int main(int argc, char** argv) {
    LorvaneApplication app(argc, argv);
    applyLook(app);
    TFrmDlg dialog;
    FrmDlg = &dialog;
    PagesTest test;
    const int result = QTest::qExec(&test, argc, argv);
    FrmDlg = nullptr;
    return result;
}

#include "tst_pages.moc"
