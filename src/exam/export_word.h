#pragma once

#include "export_paper.h"

#include <QString>

class Database;

enum class ExportOutcome {
    Opened,     // written and handed to the desktop's application for .docx files
    NotOpened,  // written, but the desktop has nothing to open it with (a notice says where)
    Failed,     // nothing written ("导出试题发生错误，请退出后重试！")
};

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::Failed;
    QString path;  // the document written; empty when it failed
};

// The "生成文档" command of a reviewed paper: builds the paper's document (typePaper),
// writes it as a .docx into `folder` (the user's documents folder when empty) under the
// paper's name, made safe for a file name and numbered when the name is taken, and opens
// it with the desktop's default application. A failure shows the warning
// "导出试题发生错误，请退出后重试！" and writes nothing; a document that nothing opens
// is announced with its path. The progress window, when shown, is hidden before either
// message.
ExportResult ExportPaperToWord(Database& db, const PaperToExport& paper,
                               const QString& folder = {});
