#include "rtf_widgets.h"

#include "rtf_reader.h"
#include "rtf_writer.h"

#include <QTextEdit>

#include <exception>

void showRtf(QTextEdit* view, const QByteArray& blob) {
    view->setReadOnly(true);
    readRtf(blob, view->document());
}

void showRtfOrClear(QTextEdit* view, const std::function<QByteArray()>& read) {
    QByteArray blob;
    try {
        blob = read();
    } catch (const std::exception&) {
        // No row to read: shown as a missing text.
    }
    if (blob.isEmpty()) {
        view->clear();
        return;
    }
    try {
        showRtf(view, blob);
    } catch (const std::exception&) {
        view->clear();  // a text that cannot be read shows as empty, as a missing one
    }
}

void loadRtf(QTextEdit* editor, const QByteArray& blob) {
    readRtf(blob, editor->document());
}

QByteArray saveRtf(const QTextEdit* editor) {
    return writeRtf(editor->document());
}
