/*
 * The notes window: a memo bound to one field of a dataset's current row, writing every change
 * into that row and posting it when the window closes. BindNote puts the row into edit mode and
 * loads the memo before it sets source_. As a result, the load itself is not written back, while
 * each later textChanged goes through storeNote. FormClose posts the row and sets the global
 * NoteHasText, which EditNote returns once the modal window is gone. If the post throws,
 * NoteHasText is taken from the row's field instead of the memo, and the error goes on to the
 * caller.
 */
#include "frm_bj.h"

#include "app_look.h"
#include "dataset.h"
#include "globals.h"
#include "jet_text.h"
#include "open_window.h"
#include "title_strip.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TFrmBj::TFrmBj(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("FrmBj"));
    setWindowTitle(QStringLiteral("笔记"));
    // The caption on the teal strip, the designed client area of 392 x 353 below it.
    makeBorderless(this);
    auto* strip = new TitleStrip(windowTitle(), this);
    strip->setGeometry(0, 0, 392, strip->height());
    auto* body = new QWidget(this);
    body->setGeometry(0, strip->height(), 392, 353);
    setFixedSize(392, 353 + strip->height());

    DBMemo1 = new QPlainTextEdit(body);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setGeometry(7, 6, 377, 305);
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    btnClose = new QPushButton(QStringLiteral("关  闭"), body);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(296, 318, 88, 30);
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    lblContext = new QLabel(this);
    lblContext->setObjectName(QStringLiteral("lblContext"));
    lblContext->hide();

    // Until BindNote has set source_, memo changes reach no row, so text typed or loaded before
    // binding is never stored.
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this]() {
        if (source_)
            storeNote();
    });
}

void TFrmBj::BindNote(Dataset& source, const QString& fieldName) {
    // Cleared before setPlainText, so that the textChanged it fires is not written back into the
    // row as an edit.
    source_ = nullptr;  // showing the stored text is no change
    source.edit();
    DBMemo1->setPlainText(source.field(fieldName).asString());
    fieldName_ = fieldName;
    source_ = &source;
}

void TFrmBj::storeNote() {
    QString text = DBMemo1->toPlainText();
    if (text.isNull())
        text = QStringLiteral("");  // an emptied note is an empty text, not NULL
    source_->setField(fieldName_, text);
}

void TFrmBj::FormClose() {
    if (source_) {
        storeNote();
        try {
            source_->post();
        } catch (...) {
            // The note was not stored: the opener's caption follows what the row holds.
            NoteHasText = noteHasText(source_->field(fieldName_).asString());
            throw;
        }
    }
    // Reached with no row bound or after a successful post; the caption then follows the memo's
    // text.
    NoteHasText = noteHasText(DBMemo1->toPlainText());
}

bool TFrmBj::noteHasText(const QString& note) {
    return !jetTrim(note).isEmpty();
}

bool EditNote(Dataset& source, const QString& fieldName, const QString& context) {
    openModal(FrmBj, [&](TFrmBj& w) {
        w.lblContext->setText(context);
        w.BindNote(source, fieldName);
    });
    // The value is the one the window's FormClose left in the global, read after openModal
    // returns.
    return NoteHasText;
}
