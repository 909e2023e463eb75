/*
 * A read-only explanation window that renders rich text taken from a dataset field. BindText reads
 * the field's bytes, and any failure to read leaves an empty blob. BindBlob renders through
 * showRtf and clears the view when rendering throws. ShowExplanation sets the hourglass while the
 * window is made, and a local guard restores the normal cursor on every way out, thrown errors
 * included. FormShow also restores it once the window is up. hasExplanation answers false for a
 * closed or empty dataset, an empty field or a field that cannot be read.
 */
#include "frm_jx.h"

#include "app_cursor.h"
#include "app_look.h"
#include "dataset.h"
#include "open_window.h"
#include "rtf_widgets.h"
#include "title_strip.h"

#include <QPushButton>
#include <QTextBrowser>

#include <exception>

TFrmJx::TFrmJx(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("FrmJx"));
    setWindowTitle(QStringLiteral("解析"));
    // The caption on the teal strip, the designed client area of 596 x 359 below it.
    makeBorderless(this);
    auto* strip = new TitleStrip(windowTitle(), this);
    strip->setGeometry(0, 0, 596, strip->height());
    auto* body = new QWidget(this);
    body->setGeometry(0, strip->height(), 596, 359);
    setFixedSize(596, 359 + strip->height());

    DBRichEdit1 = new QTextBrowser(body);
    DBRichEdit1->setObjectName(QStringLiteral("DBRichEdit1"));
    DBRichEdit1->setGeometry(4, 4, 588, 317);
    DBRichEdit1->setFont(serifFont(16));
    DBRichEdit1->setReadOnly(true);
    // With link opening off, clicking a link in the text does not replace the explanation in the
    // browser.
    DBRichEdit1->setOpenLinks(false);

    btnClose = new QPushButton(QStringLiteral("关闭"), body);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(500, 325, 88, 30);
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmJx::BindText(const Dataset& source, const QString& fieldName) {
    QByteArray blob;
    try {
        blob = source.field(fieldName).asBytes();
    } catch (const std::exception&) {
        // No row or no such field: the window opens empty.
    }
    BindBlob(blob);
}

void TFrmJx::BindBlob(const QByteArray& rtf) {
    try {
        showRtf(DBRichEdit1, rtf);
    } catch (const std::exception&) {
        DBRichEdit1->clear();
    }
    DBRichEdit1->setReadOnly(true);
}

void TFrmJx::FormShow() {
    SetNormalCursor();
}

bool hasExplanation(const Dataset& source, const QString& fieldName) {
    try {
        // isOpen and isEmpty are checked first, so a closed or rowless dataset answers false
        // without any field being read.
        return source.isOpen() && !source.isEmpty() && !source.field(fieldName).asBytes().isEmpty();
    } catch (const std::exception&) {
        return false;  // no such field: nothing to explain with
    }
}

void ShowExplanation(const Dataset& source, const QString& fieldName) {
    SetHourglassCursor();
    // The guard's destructor runs when openModal returns or throws, so the hourglass never
    // outlives the window.
    struct NormalCursorAfterwards {
        ~NormalCursorAfterwards() { SetNormalCursor(); }
    } normalCursor;
    openModal(FrmJx, [&](TFrmJx& w) { w.BindText(source, fieldName); });
}
