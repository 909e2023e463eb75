/*
 * Handles the bank at start-up. It creates the data module while a progress window reports any
 * conversion, and it turns a bank problem into the right notice. It ends the run on a damaged
 * bank, and it starts the page check once the menu is showing. The damage verdict is held back
 * until no modal window is open.
 */
#include "bank_start.h"

#include "bank_check.h"
#include "frm_dlg.h"
#include "frm_progress.h"
#include "message_box.h"
#include "modal_deferral.h"
#include "program_halt.h"
#include "schema.h"

#include <QDir>

#include <memory>

namespace {

// The program's notice, also before the message dialog of the run exists.
void showErrorNotice(const QString& text) {
    // When no message dialog exists yet, a temporary one is made global so that ShowDialog has one
    // to use.
    std::unique_ptr<TFrmDlg> own;
    if (FrmDlg == nullptr) {
        own = std::make_unique<TFrmDlg>();
        FrmDlg = own.get();
    }
    // Release is declared after own, so it is destroyed first: the global is cleared before the
    // temporary dialog is deleted.
    struct Release {
        bool owned;
        ~Release() {
            if (owned)
                FrmDlg = nullptr;
        }
    } release{own != nullptr};
    ShowDialog(QStringLiteral("错误"), text, 1, 2, QStringLiteral("NO"));
}

}  // namespace

void CreateDataModule(TDM1& dm) {
    std::unique_ptr<TFrmProgress> progress;
    // The progress window is created only when the data module reports a conversion, and each
    // message replaces the previous window. The window lives until this function returns.
    dm.conversionProgress = [&progress](const QString& message) {
        progress = std::make_unique<TFrmProgress>();
        progress->showMessage(message);
    };
    dm.DataModuleCreate();
    // This is cleared because the callback holds a reference to the local progress pointer.
    dm.conversionProgress = nullptr;
}

void ReportBankProblem(TDM1::BankProblem problem, const QString& path) {
    const QString where = QDir::toNativeSeparators(path);
    switch (problem) {
        case TDM1::BankProblem::ReadOnly:
            showErrorNotice(QStringLiteral("题库文件为只读，无法保存学习记录。请检查文件权限：") +
                            where);
            return;
        case TDM1::BankProblem::ForeignWal:
            showErrorNotice(
                QStringLiteral("题库文件旁的日志文件不属于这个题库（它来自题库的另一份副本或以前的"
                               "运行），程序没有使用它，题库文件本身完好。请把下面的文件移到"
                               "别处，再启动程序：") +
                QLatin1Char('\n') + where);
            return;
        case TDM1::BankProblem::Damaged:
            showErrorNotice(QStringLiteral("题库文件已损坏") + QLatin1Char('\n') + where);
            return;
        // None and Unreadable fall through to the plain system message box.
        case TDM1::BankProblem::None:
        case TDM1::BankProblem::Unreadable:
            break;
    }
    SystemMessageBox(QStringLiteral("错误"), QStringLiteral("无法连接数据库！"),
                     QMessageBox::Critical);
}

void HaltOnDamagedBank(const QString& path) {
    ReportBankProblem(TDM1::BankProblem::Damaged, path);
    HaltProgram(1);
}

void CheckBankAfterStart(BankCheck& check, const QString& path, QWidget* owner,
                         std::function<void(const QString& path)> onDamage) {
    // The deferral is parented to the owner, so it is deleted along with the menu.
    auto* deferral = new ModalDeferral(owner);
    QObject::connect(&check, &BankCheck::finished, deferral,
                     [path, deferral, onDamage = std::move(onDamage)](bool sound) {
                         if (!sound)
                             deferral->runWhenFree([path, onDamage]() { onDamage(path); });
                     });
    // The check is started only after the connection is made, so the finished signal cannot be
    // missed.
    check.start(path, bankKey());
}
