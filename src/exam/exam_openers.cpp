#include "exam_openers.h"

#include "data_module.h"
#include "frm_dlg.h"
#include "frm_exam.h"
#include "frm_progress.h"
#include "globals.h"
#include "paper_creation.h"
#include "paper_generation.h"
#include "paper_grading.h"
#include "program_halt.h"

#include <memory>

namespace {

// Whether the paper is open on Cn1Query_exam already: a new paper is, by its creation
// (answers emptied), and is not read a second time.
enum class PaperOpened { No, ByCreation };

// The exam window on a paper, modal, freed afterwards with its window reference cleared.
// The progress window never covers it.
void showPaper(int examType, const QString& table, const QString& name, PaperMode mode,
               double score, const QString& timeUsed, const ExamHooks& hooks, PaperOpened opened) {
    struct HideProgress {
        ~HideProgress() { HideProgressWindow(); }
    } hideProgress;
    auto window = std::make_unique<TFrmExam>();
    FrmExam = window.get();
    struct ClearReference {
        ~ClearReference() { FrmExam = nullptr; }
    } clearReference;
    window->setHooks(hooks);
    window->setExamType(examType);
    window->LoadPaper(table, name, mode, score, timeUsed);
    if (opened == PaperOpened::No)
        window->OpenPaper();
    HideProgressWindow();
    showModal(*window);
}

}  // namespace

void StartMockExam(int examType, const ExamHooks& hooks, std::mt19937& random) {
    ExamType = examType;
    const PaperCreation made = createNewPaper(*DM1, examType, random, [](PaperStage stage) {
        ShowProgressMessage(paperStageText(stage));
    });
    if (made.failure != PaperFailure::None) {
        // Nothing of the paper is left; the program cannot go on without it.
        HideProgressWindow();
        ShowDialog(QStringLiteral("错误"), paperFailureText(made.failure), 1, 2,
                   QStringLiteral("NO"));
        HaltProgram();
    }
    showPaper(examType, made.paper.tableName, made.paper.name, PaperMode::New, 0,
              QStringLiteral("0:00:00"), hooks, PaperOpened::ByCreation);
}

void StartMockExam(int examType, const ExamHooks& hooks) {
    std::mt19937 random = paperRandom();
    StartMockExam(examType, hooks, random);
}

void ReviewStoredPaper(const QString& table, const QString& name, double score,
                       const QString& timeUsed, const ExamHooks& hooks) {
    showPaper(examTypeOfPaper(name, ExamType), table, name, PaperMode::Old, score, timeUsed, hooks,
              PaperOpened::No);
}
