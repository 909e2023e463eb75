#pragma once

// Running the exam window under a test script: the window acts as the user drives it, every
// message is answered and collected, and its clock runs on a time source the test moves.

#include "exam_fixture.h"
#include "frm_exam.h"
#include "modal_script.h"

#include <QMessageBox>
#include <QPushButton>

#include <functional>

namespace examtest {

// Milliseconds of a clock the test moves: advance() and then tick the window's clock.
struct ManualTime {
    qint64 ms = 0;
    ElapsedClock::TimeSource source() {
        return [this]() { return ms; };
    }
};

// What a run showed: message texts (dialogs and message boxes) and the other windows.
struct ExamRun {
    QStringList messages;
    QStringList windows;
    QStringList documents;  // handed to the desktop
};

// Answers a message: the hand-in question with `handIn` (1 grade, 2 discard, 3 go back),
// every other dialog with its only button, message boxes with OK.
inline int answerMessage(const ModalMoment& m, int handIn) {
    if (m.kind == ModalMoment::Kind::MessageBox)
        return int(QMessageBox::Ok);
    return m.buttons.size() == 3 ? handIn : 3;
}

// Runs the exam window on a paper already loaded and opened: `actions` act on it while it
// is shown (its clock measures `time`), `others` sees every other window that opens.
inline ExamRun runExam(TFrmExam& w, ManualTime& time, const std::function<void(TFrmExam&)>& actions,
                       int handIn = 3, const std::function<void(QWidget*)>& others = {}) {
    ExamRun run;
    ScopedModalScript script([&](ModalMoment& m) {
        if (m.kind == ModalMoment::Kind::Window) {
            if (m.window == &w) {
                w.clock().setTimeSource(time.source());
                actions(w);
            } else {
                run.windows << m.window->objectName();
                if (others)
                    others(m.window);
            }
            return 0;
        }
        if (m.kind == ModalMoment::Kind::Document) {
            run.documents << m.text;
            return 0;
        }
        run.messages << m.text;
        return answerMessage(m, handIn);
    });
    showModal(w);
    return run;
}

// Moves the time on by `seconds` and lets the window's clock tick once.
inline void pass(TFrmExam& w, ManualTime& time, int seconds) {
    time.ms += seconds * 1000;
    w.clock().tick();
}

inline QPushButton* button(QWidget& w, const char* name) {
    auto* b = w.findChild<QPushButton*>(QLatin1String(name));
    if (b == nullptr)
        qFatal("no button %s", name);
    return b;
}

// The exam window on paper `table` (register row read for its name), opened.
inline void loadPaper(TFrmExam& w, Database& db, const QString& table, PaperMode mode,
                      double score = 0, const QString& timeUsed = QStringLiteral("0:00:00")) {
    const QString name =
        value(db, QStringLiteral("SELECT A3 FROM tab_cj WHERE A1=?"), {table}).toString();
    w.setExamType(1);
    w.LoadPaper(table, name, mode, score, timeUsed);
    w.OpenPaper();
}

// `count` single-choice questions (answer A) of chapter 1 named Q001...
inline QStringList addSingleChoice(Database& db, int count, const QString& prefix = "Q") {
    QStringList ids;
    for (int i = 1; i <= count; ++i) {
        const QString id = prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        addQuestion(db, id, QStringLiteral("010101"), 61);
        ids << id;
    }
    return ids;
}

}  // namespace examtest
