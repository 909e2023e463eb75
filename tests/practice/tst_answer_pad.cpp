/*
 * Drives an AnswerPad through its six answer pages (0 single choice, 1 multiple choice, 2 fill-in,
 * 3 true/false, 4 self-assessed, 5 matching) with scripted candidate actions, then reads back
 * answerText, the pressed buttons and the answerChanged signal. The helpers find buttons on one
 * page of the pad's stacked widget, and play turns short text commands into clicks, key presses or
 * edits on whichever page is current. Each test first picks a page with setPage, then calls
 * restore, which sets the answer and the option count, then plays actions; restore must come after
 * setPage because it works on the current page. Other tests check the option limit, page bounds,
 * hints, side labels, focus policy and screenshots, each on a fresh pad built by init.
 */
#include "answer_pad.h"
#include "screenshots.h"
#include "window_tests.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

// The pad's buttons on `page`, hidden ones included.
QList<QPushButton*> buttonsOf(const AnswerPad& pad, int page) {
    // findChildren searches recursively below the page widget, so it returns every button on that
    // page whether shown or hidden, in child order.
    return pad.pages()->widget(page)->findChildren<QPushButton*>();
}

// Matches the caption exactly and searches only the current page, so the same letter on another
// page is never hit; returns nullptr when nothing matches, which play reports as a failure.
QPushButton* buttonCaptioned(const AnswerPad& pad, const QString& caption) {
    for (QPushButton* b : buttonsOf(pad, pad.page())) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

// Hidden buttons count too, so a hidden option left checked would show up here; sorting makes the
// result independent of child order.
QStringList pressedCaptions(const AnswerPad& pad) {
    QStringList captions;
    for (const QPushButton* b : buttonsOf(pad, pad.page())) {
        if (b->isChecked())
            captions << b->text();
    }
    captions.sort();
    return captions;
}

// isVisibleTo is relative to the pad, so a button hidden by the option count drops out even when
// the page itself is not the current one; the order stays child order, which is why expected lists
// run A to F.
QStringList shownCaptions(const AnswerPad& pad, int page) {
    QStringList captions;
    for (const QPushButton* b : buttonsOf(pad, page)) {
        if (b->isVisibleTo(&pad))
            captions << b->text();
    }
    return captions;
}

// Plays what a candidate does on the current page: "click X" clicks the button captioned X,
// "key X" is the letter key X, "type T" types into the fill-in edit, "set T" puts T there
// (for characters a keyboard would not type), "pick N" chooses self-assessment item N.
void play(AnswerPad& pad, const QStringList& actions) {
    for (const QString& action : actions) {
        // section splits at the first space only, and the argument keeps everything after it: "set
        // 32,128 \t" gives the verb "set" and the argument "  32,128 \t", with the inner and
        // trailing blanks intact.
        const QString verb = action.section(QLatin1Char(' '), 0, 0);
        const QString arg = action.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("click")) {
            QPushButton* b = buttonCaptioned(pad, arg);
            // A failed check here returns from play and skips the remaining actions; the test has
            // already been marked failed.
            QVERIFY2(b != nullptr, qPrintable(action));
            QTest::mouseClick(b, Qt::LeftButton);
        } else if (verb == QLatin1String("key")) {
            // Qt letter key codes are consecutive, so "key C" becomes Qt::Key_A + 2, which is
            // Qt::Key_C; only the first character counts, and the returned flag is ignored here.
            pad.handleKey(Qt::Key_A + (arg.at(0).unicode() - u'A'));
        } else if (verb == QLatin1String("type")) {
            // keyClicks sends one key event per character, as a keyboard would, so each typed
            // character is a separate edit by the candidate.
            QTest::keyClicks(pad.fillInEdit(), arg);
        } else if (verb == QLatin1String("set")) {
            // setText bypasses key events; this is how tabs and the ideographic space reach the
            // edit.
            pad.fillInEdit()->setText(arg);
        } else if (verb == QLatin1String("pick")) {
            // The argument is the combo box index, so "pick 1" selects the second item.
            pad.selfAssessmentBox()->setCurrentIndex(arg.toInt());
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
        }
    }
}

}  // namespace

// The answer pad: what each page reads as the answer, how a stored answer comes back, and
// the option count that limits the choice pages.
class AnswerPadTest : public QObject {
    Q_OBJECT

  private slots:
    // A new pad per test function and per data row, so pressed buttons and the page never carry
    // over; waiting for exposure makes the visibility and size checks meaningful.
    void init() {
        pad_ = std::make_unique<AnswerPad>();
        pad_->show();
        QVERIFY(QTest::qWaitForWindowExposed(pad_.get()));
    }
    void cleanup() { pad_.reset(); }

    // Columns: page index, option count passed to restore, the action script, and the expected
    // answerText.
    void answerText_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("options");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("answer");

        QTest::newRow("single: one option") << 0 << 4 << QStringList{"click B"} << "B";
        QTest::newRow("single: the last click wins")
            << 0 << 4 << QStringList{"click B", "click D"} << "D";
        QTest::newRow("single: clicking the pressed one releases it")
            << 0 << 4 << QStringList{"click A", "click A"} << "";
        QTest::newRow("single: key of a visible option") << 0 << 4 << QStringList{"key C"} << "C";
        // With four options F is hidden, so its key has no effect.
        QTest::newRow("single: key of a hidden option selects nothing")
            << 0 << 4 << QStringList{"key F"} << "";
        QTest::newRow("single: key presses, never releases")
            << 0 << 4 << QStringList{"key B", "key B"} << "B";
        QTest::newRow("multi: letters in order A..F")
            << 1 << 4 << QStringList{"click C", "click A"} << "AC";
        QTest::newRow("multi: keys, hidden F ignored")
            << 1 << 4 << QStringList{"key A", "key B", "key F"} << "AB";
        // Six options make F visible; pressing A twice toggles it off, which leaves "F".
        QTest::newRow("multi: a key toggles")
            << 1 << 6 << QStringList{"key A", "key F", "key A"} << "F";
        QTest::newRow("multi: nothing pressed") << 1 << 4 << QStringList{} << "";
        // The argument is "  32,128 \t"; trimming removes the leading blanks and the trailing
        // blank and tab.
        QTest::newRow("fill-in: blanks and tabs trimmed")
            << 2 << 0 << QStringList{"set   32,128 \t"} << "32,128";
        QTest::newRow("fill-in: inner blank kept")
            << 2 << 0 << QStringList{"type 32, 128"} << "32, 128";
        // Only the ASCII blank after the last U+3000 is dropped; the U+3000 characters are kept.
        QTest::newRow("fill-in: ideographic space is no blank")
            << 2 << 0 << QStringList{"set \u3000答\u3000 "} << "\u3000答\u3000";
        QTest::newRow("fill-in: only blanks") << 2 << 0 << QStringList{"type    "} << "";
        // The two true/false buttons read as the letters A and B, not as their captions.
        QTest::newRow("true/false: 对") << 3 << 0 << QStringList{"click 对"} << "A";
        QTest::newRow("true/false: 错") << 3 << 0 << QStringList{"click 错"} << "B";
        QTest::newRow("true/false: 对 then 错")
            << 3 << 0 << QStringList{"click 对", "click 错"} << "B";
        QTest::newRow("true/false: released")
            << 3 << 0 << QStringList{"click 对", "click 对"} << "";
        QTest::newRow("true/false: letter keys do nothing") << 3 << 0 << QStringList{"key A"} << "";
        // The self-assessed answer is the combo index as decimal text.
        QTest::newRow("self-assessed: 会") << 4 << 0 << QStringList{"pick 1"} << "1";
        QTest::newRow("self-assessed: 不会") << 4 << 0 << QStringList{"pick 0"} << "0";
        QTest::newRow("self-assessed: nothing chosen") << 4 << 0 << QStringList{} << "";
        QTest::newRow("matching: like multi")
            << 5 << 5 << QStringList{"click D", "click B"} << "BD";
        QTest::newRow("matching: letter keys do nothing") << 5 << 5 << QStringList{"key A"} << "";
    }

    void answerText() {
        QFETCH(int, page);
        QFETCH(int, options);
        QFETCH(QStringList, actions);
        QFETCH(QString, answer);
        // Restoring an empty answer clears the page the actions will use and sets how many options
        // are shown.
        pad_->setPage(page);
        pad_->restore(QString(), options);
        play(*pad_, actions);
        QCOMPARE(pad_->answerText(), answer);
    }

    // For each stored count, the captions shown on every choice page; counts above six stop at F
    // and counts of zero or less show nothing.
    void optionCountLimitsTheChoicePages_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("four") << 4 << QStringList{"A", "B", "C", "D"};
        QTest::newRow("six") << 6 << QStringList{"A", "B", "C", "D", "E", "F"};
        QTest::newRow("more than six") << 9 << QStringList{"A", "B", "C", "D", "E", "F"};
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("negative") << -2 << QStringList{};
    }

    void optionCountLimitsTheChoicePages() {
        QFETCH(int, stored);
        QFETCH(QStringList, shown);
        // Pages 0, 1 and 5 are the ones whose buttons are limited by the option count.
        for (const int page : {0, 1, 5}) {
            pad_->setPage(page);
            pad_->restore(QString(), stored);
            QCOMPARE(shownCaptions(*pad_, page), shown);
        }
        // optionCount reports the count after limiting, so a stored 9 reads back as 6 and -2 reads
        // back as 0.
        QCOMPARE(pad_->optionCount(), int(shown.size()));
    }

    void hiddenOptionsAreReleasedAndNeverRead() {
        pad_->setPage(MultipleChoicePage);
        pad_->restore(QStringLiteral("AEF"), 6);
        QCOMPARE(pad_->answerText(), QStringLiteral("AEF"));
        // Restoring with four options hides E and F and releases them, so only A is read.
        pad_->restore(QStringLiteral("AEF"), 4);  // the next question has four options
        QCOMPARE(pad_->answerText(), QStringLiteral("A"));
        // Showing six options again does not bring back the earlier presses of E and F.
        pad_->setOptionCount(6);  // shown again, E and F come back released
        QCOMPARE(pad_->answerText(), QStringLiteral("A"));

        pad_->setPage(SingleChoicePage);
        pad_->restore(QStringLiteral("F"), 6);
        QCOMPARE(pad_->answerText(), QStringLiteral("F"));
        // Hiding F and showing it again leaves the single-choice page with nothing pressed, not
        // with a hidden F still pressed.
        pad_->setOptionCount(4);
        pad_->setOptionCount(6);
        QCOMPARE(pad_->answerText(), QString());
        QCOMPARE(pressedCaptions(*pad_), QStringList{});
    }

    // before is played after a clearing restore with six options; stored and options go to the
    // restore under test; answer and pressed are the expected result.
    void restore_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("pressed");

        QTest::newRow("single") << 0 << QStringList{} << "B" << 4 << "B" << QStringList{"B"};
        QTest::newRow("single: replaces the pressed one")
            << 0 << QStringList{"click A"} << "C" << 4 << "C" << QStringList{"C"};
        // A single-choice answer with two letters is rejected as a whole, and the earlier click is
        // dropped as well.
        QTest::newRow("single: two letters press nothing")
            << 0 << QStringList{"click A"} << "AC" << 4 << "" << QStringList{};
        QTest::newRow("single: letter beyond the options")
            << 0 << QStringList{} << "F" << 4 << "" << QStringList{};
        QTest::newRow("single: empty releases")
            << 0 << QStringList{"click D"} << "" << 4 << "" << QStringList{};
        QTest::newRow("multi") << 1 << QStringList{} << "ABD" << 5 << "ABD"
                               << QStringList{"A", "B", "D"};
        QTest::newRow("multi: letters beyond the options")
            << 1 << QStringList{} << "ACEF" << 4 << "AC" << QStringList{"A", "C"};
        QTest::newRow("multi: earlier presses cleared")
            << 1 << QStringList{"click A", "click C"} << "B" << 4 << "B" << QStringList{"B"};
        // The answer lists letters in A to F order no matter how the stored text orders them, so
        // "DA" reads back as "AD".
        QTest::newRow("multi: any order")
            << 1 << QStringList{} << "DA" << 4 << "AD" << QStringList{"A", "D"};
        QTest::newRow("matching") << 5 << QStringList{"click A"} << "BE" << 6 << "BE"
                                  << QStringList{"B", "E"};
        QTest::newRow("fill-in") << 2 << QStringList{} << "10,16" << 0 << "10,16" << QStringList{};
        QTest::newRow("fill-in: empty clears")
            << 2 << QStringList{"type 99"} << "" << 0 << "" << QStringList{};
        QTest::newRow("true/false: A")
            << 3 << QStringList{} << "A" << 0 << "A" << QStringList{"对"};
        QTest::newRow("true/false: B")
            << 3 << QStringList{"click 对"} << "B" << 0 << "B" << QStringList{"错"};
        // Only "A" and "B" press a true/false button; any other text releases both.
        QTest::newRow("true/false: anything else releases")
            << 3 << QStringList{"click 对"} << "C" << 0 << "" << QStringList{};
        QTest::newRow("self-assessed: 1") << 4 << QStringList{} << "1" << 0 << "1" << QStringList{};
        QTest::newRow("self-assessed: 0")
            << 4 << QStringList{"pick 1"} << "0" << 0 << "0" << QStringList{};
        QTest::newRow("self-assessed: no such item")
            << 4 << QStringList{"pick 1"} << "2" << 0 << "" << QStringList{};
        // The stored text must be exactly the decimal index; a leading blank selects nothing.
        QTest::newRow("self-assessed: not the decimal text")
            << 4 << QStringList{} << " 1" << 0 << "" << QStringList{};
    }

    void restore() {
        QFETCH(int, page);
        QFETCH(QStringList, before);
        QFETCH(QString, stored);
        QFETCH(int, options);
        QFETCH(QString, answer);
        QFETCH(QStringList, pressed);
        pad_->setPage(page);
        // Six options let before click any letter up to F.
        pad_->restore(QString(), 6);
        play(*pad_, before);
        // The spy is created after the scripted actions, so it counts only signals emitted by
        // restore, and restore must emit none.
        QSignalSpy changed(pad_.get(), &AnswerPad::answerChanged);
        pad_->restore(stored, options);
        QCOMPARE(pad_->answerText(), answer);
        QCOMPARE(pressedCaptions(*pad_), pressed);
        QCOMPARE(changed.count(), 0);
        // The fill-in edit holds the stored text verbatim.
        if (page == FillInPage)
            QCOMPARE(pad_->fillInEdit()->text(), stored);
    }

    // The group must know what restore pressed: clicking it again releases it, and a
    // restored true/false answer is replaced by the other button, not added to it.
    void restoredPressesBehaveLikeClicks() {
        pad_->setPage(SingleChoicePage);
        pad_->restore(QStringLiteral("B"), 4);
        // The button restore pressed is released by this click, so the answer becomes empty.
        play(*pad_, {"click B"});
        QCOMPARE(pad_->answerText(), QString());

        pad_->setPage(TrueFalsePage);
        pad_->restore(QStringLiteral("A"), 0);
        play(*pad_, {"click 错"});
        QCOMPARE(pressedCaptions(*pad_), QStringList{"错"});
    }

    // restore and setOptionCount emit nothing; only clicks, handled keys and typing by the
    // candidate emit answerChanged.
    void answerChangedOnlyForTheCandidate() {
        QSignalSpy changed(pad_.get(), &AnswerPad::answerChanged);
        pad_->setPage(SingleChoicePage);
        pad_->restore(QStringLiteral("A"), 4);
        // Two options keep the restored A visible and hide C, which the key check below relies on.
        pad_->setOptionCount(2);
        QCOMPARE(changed.count(), 0);
        play(*pad_, {"click B"});
        QCOMPARE(changed.count(), 1);
        QVERIFY(pad_->handleKey(Qt::Key_A));
        QCOMPARE(changed.count(), 2);
        // handleKey returns false for a hidden letter and for keys the pad leaves to the window,
        // and then emits nothing.
        QVERIFY(!pad_->handleKey(Qt::Key_C));  // hidden
        QVERIFY(!pad_->handleKey(Qt::Key_Backspace));
        QVERIFY(!pad_->handleKey(Qt::Key_Return));
        QCOMPARE(changed.count(), 2);

        pad_->setPage(FillInPage);
        play(*pad_, {"type ab"});
        // Two typed characters are two edits: the count goes from 2 to 4.
        QCOMPARE(changed.count(), 4);
    }

    // The pad starts on the self-assessment page; setPage ignores values outside 0 to 5, so -1, 6
    // and 99 all leave the fill-in page in place.
    void pageStaysOnAnUnknownValue() {
        QCOMPARE(pad_->page(), int(SelfAssessedPage));  // the first page shown
        pad_->setPage(FillInPage);
        pad_->setPage(99);
        QCOMPARE(pad_->page(), int(FillInPage));
        pad_->setPage(-1);
        QCOMPARE(pad_->page(), int(FillInPage));
        pad_->setPage(6);
        QCOMPARE(pad_->page(), int(FillInPage));
    }

    void hints_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("hint");
        QTest::newRow("single") << 0 << "选择一个选项作为正确答案";
        QTest::newRow("multi") << 1 << "选择两个或者多个选项作为正确答案";
        QTest::newRow("fill-in") << 2 << "填写正确答案，答案间用“,”隔开";
        QTest::newRow("true/false") << 3 << "根据判断选择“正确”或者“错误”";
        QTest::newRow("self-assessed") << 4 << "根据自己实际情况选择“会”或者“不会”";
        QTest::newRow("matching") << 5 << "选择若干个选项作为正确答案";
    }

    void hints() {
        QFETCH(int, page);
        QFETCH(QString, hint);
        // Switching to a different page first makes the next setPage an actual change, so the hint
        // is set by that switch and not kept from the start.
        pad_->setPage(page == 0 ? 1 : 0);
        pad_->setPage(page);
        QCOMPARE(pad_->hint(), hint);
        // The hint also appears as the tooltip.
        QCOMPARE(pad_->toolTip(), hint);
    }

    void sideLabels() {
        // One character per line; the sixth label has three lines.
        const QStringList defaults{"单\n选", "多\n选", "填\n空", "判\n断", "主\n观", "不\n定\n项"};
        for (int page = 0; page < AnswerPad::kPageCount; ++page)
            QCOMPARE(pad_->sideLabel(page)->text(), defaults.at(page));
    }

    // Every side label shows all its characters whole, in both layouts, also the three
    // of "不定项" and a type's name chosen for the self-assessment page.
    void sideLabelsFitThePad() {
        for (const bool compact : {false, true}) {
            pad_->setCompact(compact);
            for (const QString& caption : {QString(), QStringLiteral("名词解释")}) {
                pad_->setSelfAssessmentLabel(caption);
                for (int page = 0; page < AnswerPad::kPageCount; ++page) {
                    pad_->setPage(page);
                    // Lets the layout apply the page switch and compact mode before the label is
                    // measured.
                    QCoreApplication::processEvents();
                    const QLabel* label = pad_->sideLabel(page);
                    // A label with no newline is one line; "不\n定\n项" is three lines and needs
                    // three times the font height.
                    const int lines = static_cast<int>(label->text().count('\n')) + 1;
                    const QString where =
                        QStringLiteral("page %1%2").arg(page).arg(compact ? ", compact" : "");
                    QVERIFY2(lines * label->fontMetrics().height() <= label->height(),
                             qPrintable(where));
                    // Only the first character is measured; each line holds one character.
                    QVERIFY2(label->fontMetrics().horizontalAdvance(label->text().left(1)) <=
                                 label->width(),
                             qPrintable(where));
                }
            }
        }
    }

    // The self-assessment side label keeps at most the first two characters, one per line, and an
    // empty caption restores the default.
    void selfAssessmentLabel_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::newRow("two characters") << "简答"
                                        << "简\n答";
        QTest::newRow("first two of three") << "论述题"
                                            << "论\n述";
        QTest::newRow("one character") << "问"
                                       << "问";
        QTest::newRow("empty gives the default") << ""
                                                 << "主\n观";
    }

    void selfAssessmentLabel() {
        QFETCH(QString, caption);
        QFETCH(QString, label);
        // A non-default caption set first shows that the empty row resets to the default instead
        // of keeping the last caption.
        pad_->setSelfAssessmentLabel(QStringLiteral("计算"));
        pad_->setSelfAssessmentLabel(caption);
        QCOMPARE(pad_->sideLabel(SelfAssessedPage)->text(), label);
    }

    // Enter and Backspace belong to the window: no pad button may take focus or be the
    // default button.
    void buttonsTakeNoFocus() {
        const auto buttons = pad_->findChildren<QPushButton*>();
        // Three choice pages with kMaxOptions buttons each, plus the two true/false buttons; the
        // exact count also catches any extra button.
        QCOMPARE(buttons.size(), 3 * AnswerPad::kMaxOptions + 2);
        for (const QPushButton* b : buttons) {
            QVERIFY2(b->focusPolicy() == Qt::NoFocus, qPrintable(b->objectName()));
            QVERIFY2(!b->autoDefault() && !b->isDefault(), qPrintable(b->objectName()));
        }
        // Object names that other code and tests look up must exist.
        for (const char* name :
             {"padSingleA", "padSingleF", "padMultiA", "padMatchF", "padTrue", "padFalse"})
            QVERIFY2(pad_->findChild<QPushButton*>(name) != nullptr, name);
        QVERIFY(pad_->findChild<QLineEdit*>("padFillIn") != nullptr);
        QVERIFY(pad_->findChild<QComboBox*>("padSelfAssessment") != nullptr);
        QCOMPARE(pad_->objectName(), QStringLiteral("AnswerPad"));
    }

    void screenshots() {
        const QList<std::pair<int, QStringList>> shots{
            {0, {"click B"}}, {1, {"click A", "click C"}}, {2, {"type 32,128"}}, {3, {"click 对"}},
            {4, {"pick 1"}},  {5, {"click B", "click E"}}};
        for (const bool compact : {false, true}) {
            pad_->setCompact(compact);
            // Compact mode is captured at 760 wide and the normal layout at 980; the height is
            // unchanged.
            pad_->resize(compact ? 760 : 980, pad_->height());
            for (const auto& [page, actions] : shots) {
                pad_->setPage(page);
                // Page 0 gets four options and the others five, so the matching shot can press E;
                // restore clears the previous shot's presses.
                pad_->restore(QString(), page == 0 ? 4 : 5);
                play(*pad_, actions);
                QCoreApplication::processEvents();  // let the shown options lay out
                saveScreenshot(
                    pad_.get(),
                    QStringLiteral("pad_page%1%2").arg(page).arg(compact ? "_compact" : ""));
            }
        }
    }

  private:
    std::unique_ptr<AnswerPad> pad_;
};

// Registration runs during static initialization; the stored result ensures the call is made.
static const bool registered = registerWindowTest<AnswerPadTest>();

#include "tst_answer_pad.moc"
