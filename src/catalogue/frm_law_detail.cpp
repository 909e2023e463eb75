/*
 * Builds a panel with a list of a dataset's records on the left and, to the right, a read-only
 * text view above a one-line note, split by a draggable handle. fillList writes one item per
 * record and stores each record's ftid and trimmed title in item data roles. A selection made
 * through the list runs m_lBmenuClick, which moves the dataset to the matching record, sets the
 * note and emits practiceAllowed. While bindText is in effect, each change of the dataset's
 * current row redraws the text from field "n". The filling_ flag keeps selections made in code
 * (fillList, selectItem) from running the click steps.
 */
#include "frm_law_detail.h"

#include "app_look.h"
#include "dataset.h"
#include "exam_point_rules.h"
#include "rtf_widgets.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <exception>

namespace {
// Item data roles for the exam point's id and its title, kept apart from the displayed text, which
// examPointItemText builds from the title and the count.
constexpr int kFtidRole = Qt::UserRole;
constexpr int kTitleRole = Qt::UserRole + 1;
}  // namespace

TfrmLawDetail::TfrmLawDetail(Dataset& detail, QWidget* parent) : QWidget(parent), detail_(detail) {
    setObjectName(QStringLiteral("frmLawDetail"));

    m_Pdetail = new QFrame(this);
    m_Pdetail->setObjectName(QStringLiteral("m_Pdetail"));

    m_LBmenu = new QListWidget;
    m_LBmenu->setObjectName(QStringLiteral("m_LBmenu"));
    m_LBmenu->setCursor(Qt::PointingHandCursor);
    m_LBmenu->setSelectionMode(QAbstractItemView::SingleSelection);
    m_LBmenu->setWordWrap(false);
    m_LBmenu->setTextElideMode(Qt::ElideRight);

    Re = new QTextBrowser;
    Re->setObjectName(QStringLiteral("Re"));
    Re->setReadOnly(true);
    Re->setOpenLinks(false);

    m_pNote = new QLabel;
    m_pNote->setObjectName(QStringLiteral("m_pNote"));
    m_pNote->setFixedHeight(28);
    m_pNote->setIndent(8);
    m_pNote->setStyleSheet(
        QStringLiteral("#m_pNote { background: #f0fdfa; color: #115e59; border: 1px solid #99f6e4;"
                       " border-radius: 6px; }"));

    auto* textSide = new QWidget;
    auto* textLayout = new QVBoxLayout(textSide);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(4);
    textLayout->addWidget(Re, 1);
    textLayout->addWidget(m_pNote);

    Splitter1 = new QSplitter(Qt::Horizontal, m_Pdetail);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(m_LBmenu);
    Splitter1->addWidget(textSide);
    Splitter1->setStretchFactor(1, 1);

    auto* panel = new QVBoxLayout(m_Pdetail);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(Splitter1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_Pdetail);
    setCompact(false);

    // Only changes made while filling_ is false run the click steps; fillList and selectItem raise
    // filling_ around their own changes.
    connect(m_LBmenu, &QListWidget::currentRowChanged, this, [this]() {
        if (!filling_)
            m_lBmenuClick();
    });
    // Any move of the record redraws the text, including the moveTo in m_lBmenuClick, but only
    // while bound. unbindText lets a caller filter or reopen the dataset without a redraw at each
    // step.
    connect(&detail_, &Dataset::currentRowChanged, this, [this]() {
        if (bound_)
            showCurrentText();
    });
}

void TfrmLawDetail::setCompact(bool compact) {
    // The list keeps its designed width where there is room; the compact window gives
    // the text a little more.
    const int list = compact ? 300 : 388;
    // The designed width of 388 or 300 px is only the splitter's starting share; the list can
    // still be dragged down to 120 px.
    m_LBmenu->setMinimumWidth(120);
    m_LBmenu->setFont(sansFont(compact ? 13 : 14));
    Re->document()->setDefaultFont(serifFont(compact ? 14 : 16));
    // The splitter scales these sizes to its real width, so the text pane (1000) takes the larger
    // part.
    Splitter1->setSizes({list, 1000});
}

void TfrmLawDetail::fillList() {
    filling_ = true;
    m_LBmenu->clear();
    // Records are numbered from 1, so item r-1 stands for record r; m_lBmenuClick relies on this
    // when it calls moveTo(index + 1).
    for (int r = 1; r <= detail_.recordCount(); ++r) {
        const QString title = Field(detail_.valueAt(r, QStringLiteral("sn"))).asString();
        const qint64 q = Field(detail_.valueAt(r, QStringLiteral("q"))).asInteger();
        auto* item = new QListWidgetItem(examPointItemText(title, q), m_LBmenu);
        item->setData(kFtidRole, Field(detail_.valueAt(r, QStringLiteral("ftid"))).asString());
        item->setData(kTitleRole, trimmedRight(title));
        item->setToolTip(item->text());
        // A width of 0 leaves the width to the list; each row is 24 px high.
        item->setSizeHint(QSize(0, 24));
    }
    // Leaves nothing selected, so a later m_lBmenuClick on a non-empty list starts by selecting
    // item 0.
    m_LBmenu->setCurrentRow(-1);
    filling_ = false;
}

void TfrmLawDetail::bindText() {
    bound_ = true;
    showCurrentText();
}

void TfrmLawDetail::unbindText() {
    bound_ = false;
}

void TfrmLawDetail::showCurrentText() {
    // A closed or empty dataset yields an empty QByteArray instead of reading field "n".
    showRtfOrClear(Re, [this]() {
        return detail_.isOpen() && !detail_.isEmpty() ? detail_.field(QStringLiteral("n")).asBytes()
                                                      : QByteArray();
    });
}

// Out-of-range indices are ignored and the current selection stays. This covers -1 and any index
// on an empty list.
void TfrmLawDetail::selectItem(int index) {
    if (index < 0 || index >= m_LBmenu->count())
        return;
    // Moves the selection without moving the dataset; callers run m_lBmenuClick themselves when
    // they need the note and the signal.
    filling_ = true;
    m_LBmenu->setCurrentRow(index);
    filling_ = false;
}

bool TfrmLawDetail::selectExamPoint(const QString& ftid) {
    // Linear scan in list order; the first item whose stored ftid matches is selected.
    for (int i = 0; i < m_LBmenu->count(); ++i) {
        if (m_LBmenu->item(i)->data(kFtidRole).toString() == ftid) {
            selectItem(i);
            return true;
        }
    }
    return false;
}

int TfrmLawDetail::selectedIndex() const {
    return m_LBmenu->currentRow();
}

QString TfrmLawDetail::selectedFtid() const {
    const QListWidgetItem* item = m_LBmenu->currentItem();
    return item == nullptr ? QString() : item->data(kFtidRole).toString();
}

QString TfrmLawDetail::selectedTitle() const {
    const QListWidgetItem* item = m_LBmenu->currentItem();
    return item == nullptr ? QString() : item->data(kTitleRole).toString();
}

void TfrmLawDetail::m_lBmenuClick() {
    // With no selection, an empty list clears the note and turns practice off. Otherwise item 0 is
    // selected quietly so that the steps below work on it.
    if (m_LBmenu->currentRow() < 0) {
        if (m_LBmenu->count() == 0) {
            // Nothing listed: nothing to read or practise.
            m_pNote->clear();
            emit practiceAllowed(false);
            return;
        }
        selectItem(0);
    }
    const int index = m_LBmenu->currentRow();
    const QString item = trimmedRight(m_LBmenu->item(index)->text());
    // With the dataset closed, the selection stands, but the note and the practice state keep
    // their previous values.
    if (!detail_.isOpen())
        return;
    // The item index is 0-based and records start at 1, so the third item (index 2) moves to
    // record 3. While bound, this move also redraws the text.
    detail_.moveTo(index + 1);
    const qint64 q = detail_.field(QStringLiteral("q")).asInteger();
    // Practice is allowed only when the displayed text holds "(" and q is positive; for example, q
    // = 0 gives the read-only note and practiceAllowed(false).
    if (!item.contains(QLatin1Char('(')) || q <= 0) {
        m_pNote->setText(examPointReadOnlyNote());
        emit practiceAllowed(false);
        return;
    }
    // The note is built from the counters q, q1, q2 and q4 of the record just made current.
    m_pNote->setText(examPointNote(q, detail_.field(QStringLiteral("q1")).asInteger(),
                                   detail_.field(QStringLiteral("q2")).asInteger(),
                                   detail_.field(QStringLiteral("q4")).asInteger()));
    emit practiceAllowed(true);
}
