#pragma once

#include <QByteArray>

#include <functional>

class QTextEdit;

// Rich-text blobs in text widgets (QTextEdit, QTextBrowser).

// Shows `blob` read-only.
void showRtf(QTextEdit* view, const QByteArray& blob);

// Shows the text `read` gives, read-only; a text that is missing (empty) or cannot be
// read (`read` or the RTF reader throws) leaves the view empty.
void showRtfOrClear(QTextEdit* view, const std::function<QByteArray()>& read);

// Puts `blob` into an editor as its unmodified starting content, with an empty undo history.
void loadRtf(QTextEdit* editor, const QByteArray& blob);

// The editor's content as RTF, ready to store.
QByteArray saveRtf(const QTextEdit* editor);
