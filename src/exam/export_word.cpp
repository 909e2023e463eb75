/*
 * Exports a reviewed paper to a .docx. typePaper fills the document, docxPackage turns it into
 * bytes and saveUnderFreeName writes them, and then the desktop is asked to open the file. Any
 * std::exception along the way ends in one warning and a Failed result.
 */
#include "export_word.h"

#include "docx_document.h"
#include "docx_package.h"
#include "export_file.h"
#include "frm_progress.h"
#include "message_box.h"

#include <QDir>

namespace {

// A message must not sit under the progress window, which stays on top.
void hideProgress() {
    if (FrmProgress != nullptr)
        FrmProgress->hide();
}

}  // namespace

ExportResult ExportPaperToWord(Database& db, const PaperToExport& paper, const QString& folder) {
    ExportResult result;
    try {
        DocxDocument document;
        typePaper(db, paper, document);
        const QByteArray bytes = docxPackage(document);
        result.path = saveUnderFreeName(folder.isEmpty() ? documentsFolder() : folder,
                                        safeFileName(paper.name), QStringLiteral(".docx"), bytes);
    } catch (const std::exception&) {
        hideProgress();
        SystemMessageBox(QStringLiteral("警告"), QStringLiteral("导出试题发生错误，请退出后重试！"),
                         QMessageBox::Warning);
        return {};
    }
    if (OpenShellDocument(result.path)) {
        result.outcome = ExportOutcome::Opened;
        return result;
    }
    result.outcome = ExportOutcome::NotOpened;
    hideProgress();
    SystemMessageBox(QStringLiteral("提示"),
                     QStringLiteral("试卷已导出为：\n%1\n但没有找到可以打开它的程序。")
                         .arg(QDir::toNativeSeparators(result.path)),
                     QMessageBox::Information);
    return result;
}
