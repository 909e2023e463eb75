// Lorvane: the program entry.

#include "app_look.h"
#include "bank_check.h"
#include "bank_start.h"
#include "data_module.h"
#include "exam_openers.h"
#include "frm_about.h"
#include "frm_answ_fagui.h"
#include "frm_check.h"
#include "frm_config.h"
#include "frm_dlg.h"
#include "frm_eset.h"
#include "frm_input.h"
#include "frm_kmmc.h"
#include "frm_laws_fagui.h"
#include "frm_progress.h"
#include "frm_rule_lxxt.h"
#include "frm_start.h"
#include "frm_stxz.h"
#include "frm_tedit.h"
#include "globals.h"
#include "lorvane_application.h"
#include "message_box.h"
#include "records_windows.h"
#include "single_instance.h"
#include "start_checks.h"

#include <functional>
#include <memory>

namespace {

// Windows that several subsystems open (the settings window from the browsers, practice,
// the exam and the records; a question's exam points from practice and the exam). Each is
// built once here by the subsystem that owns the window and handed to every hooks struct
// that needs it; an unset opener makes its command do nothing.
struct SharedOpeners {
    std::function<void(QWidget* owner)> settings;
    std::function<bool(const QString& questionId)> examPoints;
};

SharedOpeners makeSharedOpeners() {
    SharedOpeners shared;
    shared.examPoints = [](const QString& questionId) {
        return ShowQuestionExamPoints(questionId);
    };
    // Every caller sets ConfigMode to 0 first (the background-music face).
    shared.settings = [](QWidget* owner) { OpenConfigWindow(owner); };
    return shared;
}

// Each subsystem's windows are reached from the menu through the main window's command
// handler; a command whose window is not wired does nothing.
void wireCommandWindows(TFrmStart& start) {
    const SharedOpeners shared = makeSharedOpeners();

    PracticeHooks practice;
    practice.settings = shared.settings;
    practice.examPoints = shared.examPoints;
    practice.questionEntry = [](const QString& chapterCode, const QString& chapterName) {
        return OpenQuestionEntry(chapterCode, chapterName);
    };
    practice.editQuestion = []() { OpenQuestionEditor(); };
    start.setWindowOpener(CommandWindow::ChapterBrowser,
                          [practice](const QString&) { OpenChapterBrowser(practice); });

    ExamHooks exam;
    exam.examPoints = shared.examPoints;
    exam.settings = shared.settings;
    start.setExamStarter([exam](int examType) { StartMockExam(examType, exam); });

    RegisterHooks scores;
    scores.settings = shared.settings;
    scores.reviewPaper = [exam](QWidget*, const QString& table, const QString& name, double score,
                                const QString& timeUsed) {
        ReviewStoredPaper(table, name, score, timeUsed, exam);
    };
    start.setWindowOpener(CommandWindow::ScoreRegister,
                          [scores](const QString&) { OpenScoreRegister(scores); });

    // The catalogue's "练习(&P)" practises one exam point with the practice hooks.
    CatalogueHooks catalogue;
    catalogue.practiseExamPoint = [practice](QWidget* owner, const QString& noticeBoard) {
        return PractiseExamPoint(owner, noticeBoard, practice);
    };
    start.setWindowOpener(CommandWindow::Catalogue,
                          [catalogue](const QString&) { OpenCatalogue(catalogue); });

    // "szks"; "music" and "sztime" (the shell sets ConfigMode to 0 or 1 first).
    start.setWindowOpener(CommandWindow::ExamSettings, [](const QString&) { OpenExamSettings(); });
    start.setWindowOpener(CommandWindow::Config, [](const QString&) { OpenConfigWindow(nullptr); });

    RecordsHooks records;
    records.settings = shared.settings;
    start.setWindowOpener(CommandWindow::StudyLog,
                          [records](const QString&) { OpenStudyLog(records); });
    start.setWindowOpener(CommandWindow::ScoreChart,
                          [records](const QString&) { OpenScoreChart(records); });
    start.setWindowOpener(CommandWindow::StudyPlan, [](const QString&) { OpenStudyPlan(); });

    start.setWindowOpener(CommandWindow::Upgrade, [](const QString&) { OpenUpgradeWindow(); });
    start.setWindowOpener(CommandWindow::About, [](const QString&) { OpenAboutWindow(); });
}

void bringToFront(TFrmStart& start) {
    start.showFullScreen();
    start.raise();
    start.activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

}  // namespace

int main(int argc, char** argv) {
    LorvaneApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lorvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lorvane"));
    applyLook(app);
    installChineseTranslations(app);

    SingleInstance instance;
    if (instance.ActivatePrevInstance())
        return 0;

    if (!FlashInstalled()) {
        SystemMessageBox(QStringLiteral("提示"), QStringLiteral("请安装Flash6插件文件！"),
                         QMessageBox::Warning);
        return 1;
    }

    auto dataModule = std::make_unique<TDM1>();
    DM1 = dataModule.get();
    CreateDataModule(*dataModule);
    if (!dataModule->DbOpened) {
        const TDM1::BankProblem problem = dataModule->bankProblem;
        const QString where = dataModule->bankProblemPath;
        DM1 = nullptr;
        dataModule.reset();
        ReportBankProblem(problem, where);
        return 1;
    }

    TFrmStart start;
    FrmStart = &start;
    if (start.terminated())
        return 1;
    TFrmProgress progress;
    FrmProgress = &progress;
    TFrmDlg dialog;
    FrmDlg = &dialog;

    wireCommandWindows(start);
    QObject::connect(&instance, &SingleInstance::activationRequested, &start,
                     [&start]() { bringToFront(start); });
    start.showFullScreen();
    // Reading every page of a large bank takes most of a second: it runs beside the menu.
    BankCheck bankCheck;
    CheckBankAfterStart(bankCheck, dataModule->ADOCn1.path(), &start);
    const int result = QApplication::exec();

    FrmDlg = nullptr;
    FrmProgress = nullptr;
    FrmStart = nullptr;
    return result;
}
