/*
 * Shows a frameless window with the catalogue entries of tab_fgmc in a five-column grid: the name
 * and the counters q, q1, q2 and q4. The grid can be searched by name. Selecting an entry that is
 * not a heading computes KeyPointThreshold, creates a TfrmLawDetail in the grid's frame and loads
 * that entry's exam points from tab_rule into DM1->m_queryDetail. "返回" frees the detail and
 * reloads the grid. CatalogIds runs parallel to the grid rows and is where the entry ids come
 * from. In the detail view, the key-point toggle filters the dataset on q. Practice goes through
 * hooks_.practiseExamPoint, and afterwards the exam points are read again with the selection kept
 * by ftid.
 */
#include "frm_laws_fagui.h"

#include "app_cursor.h"
#include "app_look.h"
#include "catalogue_rules.h"
#include "data_module.h"
#include "exam_point_rules.h"
#include "frm_dlg.h"
#include "frm_law_detail.h"
#include "globals.h"
#include "jet_text.h"
#include "message_box.h"
#include "open_window.h"
#include "title_strip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// The compact layout is used only when the global ScreenMode is "800"; any other value gets the
// larger layout.
bool compactMode() {
    return ScreenMode == QLatin1String("800");
}

// Grid cells can be selected but not edited; vertical centring is added to whatever horizontal
// alignment is passed.
QTableWidgetItem* gridItem(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// The exam points of one entry, bound by its id and ordered by ftid. openEntry and
// readExamPointsAgain both use it, so both produce lists in the same order.
const QString kEntryExamPoints = QStringLiteral("select * from tab_rule where id=? order by ftid");

}  // namespace

TfrmLawsFaGui::TfrmLawsFaGui(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("frmLawsFaGui"));
    setWindowTitle(QStringLiteral("考点目录"));
    makeBorderless(this);
    setEscapeCloses(false);  // the only exit is "退出(&E)"
    // The layout creates m_grid, SetupGrid then sets its columns, and LoadCatalogue fills its
    // rows; SetupGrid and LoadCatalogue both need m_grid to exist.
    buildLayout();
    SetupGrid();
    LoadCatalogue();
    // Sized now, so that the window opens centred on the desktop.
    setFixedSize(compactMode() ? QSize(760, 504) : QSize(900, 599));
}

TfrmLawsFaGui::~TfrmLawsFaGui() = default;

void TfrmLawsFaGui::buildLayout() {
    QVBoxLayout* body = layOutWithTitleStrip(this, QStringLiteral("考点目录"), {12, 10, 12, 12});
    auto* strip = findChild<TitleStrip*>();
    strip->setFixedHeight(39);
    // The strip's label becomes m_Ltiltle, which SwitchView later sets to the catalogue title or
    // to the entry's name.
    m_Ltiltle = strip->label();
    m_Ltiltle->setObjectName(QStringLiteral("m_Ltiltle"));
    m_Ltiltle->setFont(sansFont(16, true));

    m_pMuLu = new QFrame(this);
    m_pMuLu->setObjectName(QStringLiteral("m_pMuLu"));
    auto* panel = new QVBoxLayout(m_pMuLu);
    panel->setContentsMargins(0, 0, 0, 0);

    // One name column and the four counter columns that LoadCatalogue fills.
    m_grid = new QTableWidget(0, 5, m_pMuLu);
    m_grid->setObjectName(QStringLiteral("m_grid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    panel->addWidget(m_grid);

    m_editFind = new QLineEdit(this);
    m_editFind->setObjectName(QStringLiteral("m_editFind"));
    m_editFind->setPlaceholderText(QStringLiteral("考点名称"));
    m_btnFind = makeCommandButton(QStringLiteral("检索(&F)"), "m_btnFind", this);
    m_btnSelect = makeCommandButton(QStringLiteral("选定(&S)"), "m_btnSelect", this);
    m_btnMost = makeCommandButton(QStringLiteral("重点(&M)"), "m_btnMost", this);
    m_btnQuestion = makeCommandButton(QStringLiteral("练习(&P)"), "m_btnQuestion", this);
    m_btnBack = makeCommandButton(QStringLiteral("返回(&B)"), "m_btnBack", this);
    m_btnExit = makeCommandButton(QStringLiteral("退出(&E)"), "m_btnExit", this);
    // Key points and practice apply only in the detail view; SwitchView turns them on there, and
    // the back button appears only then.
    m_btnMost->setEnabled(false);
    m_btnQuestion->setEnabled(false);
    m_btnBack->hide();

    auto* commands = new QHBoxLayout;
    commands->setSpacing(6);
    commands->addWidget(m_editFind, 1);
    for (QPushButton* b : {m_btnFind, m_btnSelect, m_btnMost, m_btnQuestion, m_btnBack})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(m_btnExit);

    body->setSpacing(10);
    body->addWidget(m_pMuLu, 1);
    body->addLayout(commands);

    connect(m_btnFind, &QPushButton::clicked, this, &TfrmLawsFaGui::m_btnFindClick);
    connect(m_editFind, &QLineEdit::returnPressed, this, &TfrmLawsFaGui::m_btnFindClick);
    connect(m_btnSelect, &QPushButton::clicked, this, &TfrmLawsFaGui::m_btnSelectClick);
    // Double-clicking any cell does the same as the select button.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TfrmLawsFaGui::m_btnSelectClick);
    connect(m_btnMost, &QPushButton::clicked, this, &TfrmLawsFaGui::m_btnMostClick);
    connect(m_btnQuestion, &QPushButton::clicked, this, &TfrmLawsFaGui::m_btnQuestionClick);
    connect(m_btnBack, &QPushButton::clicked, this, &TfrmLawsFaGui::m_btnBackClick);
    connect(m_btnExit, &QPushButton::clicked, this, &TfrmLawsFaGui::m_btnExitClick);
    // The full name of the selected entry shows on hover, however narrow its column.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        // A current row of -1 (an empty grid) clears the tool tip.
        const QTableWidgetItem* name = row >= 0 ? m_grid->item(row, 0) : nullptr;
        m_grid->setToolTip(name != nullptr ? name->text() : QString());
    });
}

void TfrmLawsFaGui::SetupGrid() {
    const bool compact = compactMode();
    // Leading blanks push the first heading toward the middle of its wide column: 19 of them in
    // compact mode, 29 otherwise.
    const QString padding(compact ? 19 : 29, QLatin1Char(' '));
    m_grid->setColumnCount(5);
    m_grid->setHorizontalHeaderLabels({padding + QStringLiteral("考 点 名 称"),
                                       QStringLiteral("  题  数"), QStringLiteral(" 已做题数"),
                                       QStringLiteral(" 已做道次"), QStringLiteral(" 做错道次")});
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 1; c < 5; ++c)
        m_grid->setColumnWidth(c, 80);
    // The names take their designed width, or what the four counters leave of the grid.
    m_grid->setColumnWidth(0, compact ? 410 : 554);
    // Column 0 stretches while columns 1 to 4 keep their fixed 80 px.
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setFixedHeight(36);
    // These heights reach only rows already present; LoadCatalogue gives new rows 22 px and
    // FormShow sets 30 px.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        m_grid->setRowHeight(r, 36);
}

bool TfrmLawsFaGui::LoadCatalogue() {
    // DM1's shared query is closed first, so each load runs the catalogue query afresh.
    Dataset& q = DM1->m_query;
    q.close();
    q.open(QStringLiteral("select * from tab_fgmc order by bh"));
    // An empty catalogue returns before anything is cleared, so the grid and CatalogIds keep their
    // earlier rows.
    if (q.isEmpty())
        return false;
    m_grid->setRowCount(0);
    CatalogIds.clear();
    const Qt::Alignment right = Qt::AlignRight;
    // Record r (from 1) becomes grid row r-1 and CatalogIds entry r-1, which keeps the two in step
    // for m_btnSelectClick.
    for (int r = 1; r <= q.recordCount(); ++r) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        m_grid->setRowHeight(row, 22);
        const QString id = Field(q.valueAt(r, QStringLiteral("id"))).asString();
        QTableWidgetItem* name =
            gridItem(Field(q.valueAt(r, QStringLiteral("n"))).asString(), Qt::AlignLeft);
        // isCatalogueHeading decides by the id. Heading rows are bolded and coloured, and
        // m_btnSelectClick will not open them.
        if (isCatalogueHeading(id)) {
            // Groups stand out from the entries that can be opened.
            QFont bold = m_grid->font();
            bold.setBold(true);
            name->setFont(bold);
            name->setForeground(QColor(0x11, 0x5e, 0x59));
        }
        m_grid->setItem(row, 0, name);
        int column = 1;
        // The counters fill columns 1 to 4 in this order, right-aligned after alignedCounter
        // formats them.
        for (const char* counter : {"q", "q1", "q2", "q4"}) {
            const QString text = Field(q.valueAt(r, QLatin1String(counter))).asString();
            m_grid->setItem(row, column++, gridItem(alignedCounter(text), right));
        }
        CatalogIds << id;
    }
    return true;
}

int TfrmLawsFaGui::FindRow() {
    QStringList names;
    // A row without a name item counts as an empty name, so list positions still match grid rows.
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QTableWidgetItem* item = m_grid->item(r, 0);
        names << (item != nullptr ? item->text() : QString());
    }
    // Only a non-negative result moves the current cell and scrolls to it; -1 leaves the grid as
    // it was.
    const int row = findCatalogueRow(names, m_editFind->text());
    if (row >= 0) {
        m_grid->setCurrentCell(row, 0);
        m_grid->scrollToItem(m_grid->item(row, 0));
    }
    return row;
}

void TfrmLawsFaGui::m_btnFindClick() {
    FindRow();
}

// true hides the detail without freeing it (m_btnBackClick frees it); false always builds a new
// detail.
void TfrmLawsFaGui::SwitchView(bool catalogue) {
    m_grid->setVisible(catalogue);
    m_editFind->setVisible(catalogue);
    m_btnFind->setVisible(catalogue);
    m_btnSelect->setVisible(catalogue);
    m_btnMost->setEnabled(!catalogue);
    m_btnQuestion->setEnabled(!catalogue);
    m_btnBack->setVisible(!catalogue);
    if (catalogue) {
        m_Ltiltle->setText(QStringLiteral("考 点 目 录"));
        if (detail_)
            detail_->hide();
        return;
    }
    // The title is the current row's name, trimmed by jetTrim; when there is no item, the title is
    // empty.
    const QTableWidgetItem* name = m_grid->item(m_grid->currentRow(), 0);
    m_Ltiltle->setText(name != nullptr ? jetTrim(name->text()) : QString());
    // Any earlier detail is freed before the new one is made, so m_pMuLu's layout holds at most
    // one detail panel.
    detail_.reset();
    detail_ = std::make_unique<TfrmLawDetail>(DM1->m_queryDetail, m_pMuLu);
    detail_->setCompact(compactMode());
    m_pMuLu->layout()->addWidget(detail_.get());
    // The practice button follows the detail's verdict on the selected exam point.
    connect(detail_.get(), &TfrmLawDetail::practiceAllowed, m_btnQuestion, &QWidget::setEnabled);
    detail_->show();
}

void TfrmLawsFaGui::m_btnSelectClick() {
    const int row = m_grid->currentRow();
    // Rows without an entry (an empty catalogue) open nothing.
    if (row < 0 || row >= CatalogIds.size())
        return;
    const QString id = CatalogIds.at(row);
    // Heading rows show a prompt and open nothing.
    if (isCatalogueHeading(id)) {
        ShowDialog(QStringLiteral("提示"), QStringLiteral("请选择具体章节!"), 3, 1, QString());
        return;
    }
    try {
        // Column 1 holds the row's q counter as text.
        const QTableWidgetItem* count = m_grid->item(row, 1);
        const qint64 points =
            Field(
                DM1->ADOCn1.scalar(
                    QStringLiteral("select count(*) as icou1 from tab_rule where (id = ?)"), {id}))
                .asInteger();
        // The threshold is derived from the entry's q text and its number of exam points in
        // tab_rule.
        KeyPointThreshold = keyPointThreshold(count != nullptr ? count->text() : QString(), points);
    } catch (const std::exception&) {
        // The threshold only narrows the list: without a count, every exam point with a
        // question is a key point.
        KeyPointThreshold = 1;
    }
    // SwitchView must run first because it creates detail_, which openEntry uses right away.
    SwitchView(false);
    openEntry(id);
}

void TfrmLawsFaGui::openEntry(const QString& id) {
    // Kept so that readExamPointsAgain can reopen the same entry after practice.
    entryId_ = id;
    Dataset& d = DM1->m_queryDetail;
    d.close();
    // Clears any key-point filter left from before, so the entry opens with all its exam points.
    d.setFilter(QString());
    d.open(kEntryExamPoints, {id});
    // With no exam points, the empty list goes through the click steps, which clear the note and
    // turn practice off before the message shows.
    if (d.isEmpty()) {
        detail_->fillList();
        detail_->m_lBmenuClick();
        SystemMessageBox(QStringLiteral("提示"), QStringLiteral("找不到考点!"),
                         QMessageBox::Information);
        return;
    }
    showExamPoints();
}

// The list is filled with nothing selected and item 0 is chosen quietly. Binding draws the current
// record's text, and first() moves to record 1. The click steps then move to the selected item's
// record and set the note and the practice state.
void TfrmLawsFaGui::showExamPoints() {
    Dataset& d = DM1->m_queryDetail;
    detail_->fillList();
    detail_->selectItem(0);
    detail_->bindText();
    d.first();
    detail_->m_lBmenuClick();
}

QString TfrmLawsFaGui::keyPointFilter() const {
    // A threshold of 3, for example, gives "q >=3".
    return QStringLiteral("q >=") + QString::number(KeyPointThreshold);
}

bool TfrmLawsFaGui::ApplyKeyPointFilter(bool showingKeyPoints) {
    Dataset& d = DM1->m_queryDetail;
    if (!d.isOpen() || !detail_)
        return false;
    // Unbound so the filter change does not redraw the text; showExamPoints binds it again.
    detail_->unbindText();
    // When key points are listed now, the filter is cleared to list everything; otherwise the list
    // narrows to q at or above the threshold.
    d.setFilter(showingKeyPoints ? QString() : keyPointFilter());
    if (!d.isEmpty()) {
        showExamPoints();
        return true;
    }
    // Even clearing the filter left no records. The text is bound again and false is returned, so
    // the caller leaves the toggle as it is.
    if (showingKeyPoints) {
        detail_->bindText();
        return false;
    }
    // No key points: the whole list again.
    d.setFilter(QString());
    showExamPoints();
    return false;
}

void TfrmLawsFaGui::setKeyPointToggle(bool listed) {
    keyPointsListed_ = listed;
    m_btnMost->setText(listed ? QStringLiteral("全部(&A)") : QStringLiteral("重点(&M)"));
}

void TfrmLawsFaGui::m_btnMostClick() {
    // The toggle flips only when ApplyKeyPointFilter succeeds. On failure the message shows and
    // the button keeps its text.
    const bool listed = keyPointsListed_;
    if (!ApplyKeyPointFilter(listed)) {
        SystemMessageBox(QStringLiteral("提示"), QStringLiteral("此考点暂无重点内容！"),
                         QMessageBox::Information);
        return;
    }
    setKeyPointToggle(!listed);
}

void TfrmLawsFaGui::m_btnQuestionClick() {
    if (!detail_ || !hooks_.practiseExamPoint)
        return;
    // The exam point of the selected item itself, by its id: titles may repeat or hold "(".
    const QString ftid = detail_->selectedFtid();
    if (ftid.isEmpty())
        return;
    // PracticeSql is set from the selected ftid before the hook is called.
    PracticeSql = examPointPracticeSql(ftid);
    SetHourglassCursor();
    bool practised = false;
    // An exception from the hook is held until the cursor is restored and the list is read again.
    // An exception from the reread is kept only when the hook itself did not throw.
    std::exception_ptr failure;
    try {
        practised = hooks_.practiseExamPoint(this, detail_->selectedTitle());
    } catch (...) {
        failure = std::current_exception();
    }
    SetNormalCursor();
    // The "done" dialog shows only when the hook returned false without throwing.
    if (!failure && !practised)
        ShowDialog(QStringLiteral("提示"), QStringLiteral("恭喜你，习题已做完！"), 1, 0,
                   QStringLiteral("NO"));
    // In every case: the counters just changed are read again and the window comes back.
    try {
        readExamPointsAgain();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (isHidden())
        show();
    if (failure)
        std::rethrow_exception(failure);
}

// The dataset is reopened and the selection restored: by ftid first, otherwise by the old index
// clamped to the list. For example, index 7 with 5 records gives item 4, and index -1 gives item
// 0. With 0 records the result is -1, which selectItem ignores.
void TfrmLawsFaGui::readExamPointsAgain() {
    if (!detail_ || entryId_.isEmpty())
        return;
    const QString ftid = detail_->selectedFtid();
    const int index = detail_->selectedIndex();
    Dataset& d = DM1->m_queryDetail;
    detail_->unbindText();
    d.close();
    d.setFilter(QString());
    d.open(kEntryExamPoints, {entryId_});
    // If key points were listed and none remain after the reread, all exam points are listed and
    // the toggle goes back to "重点".
    if (keyPointsListed_) {
        d.setFilter(keyPointFilter());
        if (d.isEmpty()) {
            d.setFilter(QString());
            setKeyPointToggle(false);
        }
    }
    detail_->fillList();
    if (!detail_->selectExamPoint(ftid))
        detail_->selectItem(std::min(std::max(index, 0), d.recordCount() - 1));
    // Binding draws the text, and the click steps update the note and the practice state for the
    // restored item.
    detail_->bindText();
    detail_->m_lBmenuClick();
}

void TfrmLawsFaGui::m_btnBackClick() {
    // Read before the reload so the same row can be made current again if it still exists.
    const int row = m_grid->currentRow();
    SwitchView(true);
    SetupGrid();
    LoadCatalogue();
    // FormShow applies fonts and 30 px row heights over the 22 px that LoadCatalogue set.
    FormShow();
    if (row >= 0 && row < m_grid->rowCount())
        m_grid->setCurrentCell(row, 0);
    if (detail_)
        detail_->unbindText();
    // The detail is freed, the entry forgotten and the toggle reset, so the next selection starts
    // from all exam points.
    detail_.reset();
    entryId_.clear();
    setKeyPointToggle(false);
}

void TfrmLawsFaGui::m_btnExitClick() {
    close();
}

void TfrmLawsFaGui::FormShow() {
    const bool compact = compactMode();
    setFixedSize(compact ? QSize(760, 504) : QSize(900, 599));
    const QFont font = sansFont(compact ? 13 : 14);
    m_grid->setFont(font);
    m_grid->horizontalHeader()->setFont(sansFont(compact ? 12 : 13, true));
    m_grid->horizontalHeader()->setFixedHeight(compact ? 30 : 36);
    for (int r = 0; r < m_grid->rowCount(); ++r)
        m_grid->setRowHeight(r, 30);
    m_editFind->setMaximumWidth(compact ? 200 : 260);
    for (QPushButton* b : {m_btnFind, m_btnSelect, m_btnMost, m_btnQuestion, m_btnBack, m_btnExit})
        b->setMinimumSize(80, 30);
    layout()->activate();
    SetNormalCursor();
}

// The text is unbound before the detail query closes. Both shared queries are closed, and the
// detail filter is cleared so that the next open starts unfiltered.
void TfrmLawsFaGui::FormClose() {
    if (detail_)
        detail_->unbindText();
    CatalogIds.clear();
    DM1->m_query.close();
    DM1->m_queryDetail.close();
    DM1->m_queryDetail.setFilter(QString());
}

void OpenCatalogue(const CatalogueHooks& hooks) {
    // The setup lambda copies the hooks into the window through setHooks.
    openModal(frmLawsFaGui, [&hooks](TfrmLawsFaGui& w) { w.setHooks(hooks); });
}
