/*
 * A modal window that lists a question's exam points. LoadExamPoints reads the question's K3..K12
 * ids into the hidden m_listbox. FormShow turns those ids into tab_rule rows in ADOQuery1, lists
 * their sn texts in ListBox1, and shows the first one's text and catalogue entry. Picking another
 * row moves ADOQuery1 to the matching record, so list row i and record i+1 must stay aligned.
 * ShowQuestionExamPoints sets the order: load, remember the opener, show modally; on close the
 * opener is shown again.
 */
#include "frm_answ_fagui.h"

#include "app_look.h"
#include "data_module.h"
#include "globals.h"
#include "open_window.h"
#include "rtf_widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <exception>
#include <memory>

TfrmAnswFagui::TfrmAnswFagui(QWidget* parent)
    : FormWindow(parent),
      ADOQuery1(QStringLiteral("ADOQuery1"), &DM1->ADOCn1),
      ADOQuery2(QStringLiteral("ADOQuery2"), &DM1->ADOCn1) {
    setObjectName(QStringLiteral("frmAnswFagui"));
    setWindowTitle(QStringLiteral("相关考点"));

    epLabel1 = new QLabel(QStringLiteral("考点："), this);
    epLabel1->setObjectName(QStringLiteral("epLabel1"));
    epLabel1->setFixedHeight(33);
    epLabel1->setIndent(10);
    epLabel1->setFont(sansFont(16, true));
    epLabel1->setStyleSheet(QStringLiteral("#epLabel1 { background: #0f766e; color: #ffffff; }"));

    // ListBox1 and Re get no parent here; adding them to Splitter1 gives them one.
    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setCursor(Qt::PointingHandCursor);
    ListBox1->setToolTip(QStringLiteral("用鼠标点选左侧列表显示相应考点"));
    // m_listbox stays hidden and only carries the ids from LoadExamPoints to FormShow.
    m_listbox = new QListWidget(this);
    m_listbox->setObjectName(QStringLiteral("m_listbox"));
    m_listbox->hide();

    Re = new QTextBrowser;
    Re->setObjectName(QStringLiteral("Re"));
    Re->setReadOnly(true);
    Re->setOpenLinks(false);

    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(ListBox1);
    Splitter1->addWidget(Re);
    Splitter1->setStretchFactor(1, 1);

    epEfTrBtn1 = makeCommandButton(QStringLiteral("关  闭"), "epEfTrBtn1", this);
    epEfTrBtn1->setMinimumSize(88, 28);
    epLabel2 = new QLabel(QStringLiteral("用鼠标点选左侧列表显示相应考点"), this);
    epLabel2->setObjectName(QStringLiteral("epLabel2"));
    // epLabel2 stays hidden; the same hint is shown as ListBox1's tooltip.
    epLabel2->hide();

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setFixedHeight(36);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    barLayout->addWidget(epLabel2);
    barLayout->addStretch();
    barLayout->addWidget(epEfTrBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(epLabel1);
    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(4, 4, 4, 0);
    middle->addWidget(Splitter1);
    layout->addLayout(middle, 1);
    layout->addWidget(bar);

    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 comes when the list is emptied, and there is no record to show for it.
        if (row >= 0)
            ListBox1Click();
    });
    connect(epEfTrBtn1, &QPushButton::clicked, this, &QWidget::close);
    // Sizes are set once here and again on every show, so a change of ScreenMode is picked up.
    applyScreenMode();
}

bool TfrmAnswFagui::LoadExamPoints(const QString& QuestionId) {
    ADOQuery1.close();
    ADOQuery1.open(
        QStringLiteral("select k3,k4,k5,k6,k7,k8,k9,k10,k11,k12 from tab_answ where a1=?"),
        {QuestionId});
    // An id with no tab_answ row returns false before the id list is touched.
    if (ADOQuery1.isEmpty())
        return false;
    m_listbox->clear();
    // Every column counts: an empty one between two ids is skipped, not the end.
    for (int n = 3; n <= 12; ++n) {
        const Field k = ADOQuery1.field(QStringLiteral("k") + QString::number(n));
        if (k.isNull())
            continue;
        const QString id = k.asString();
        if (!id.isEmpty())
            m_listbox->addItem(id);
    }
    return m_listbox->count() > 0;
}

void TfrmAnswFagui::applyScreenMode() {
    // ScreenMode "800" selects the small fixed size and fonts; any other value gets the large
    // ones.
    if (ScreenMode == QLatin1String("800")) {
        setFixedSize(657, 421);
        Splitter1->setSizes({185, 469});
        ListBox1->setFont(sansFont(13));
        Re->document()->setDefaultFont(serifFont(14));
    } else {
        setFixedSize(917, 585);
        Splitter1->setSizes({401, 512});
        ListBox1->setFont(sansFont(14));
        Re->document()->setDefaultFont(serifFont(16));
    }
}

void TfrmAnswFagui::FormShow() {
    applyScreenMode();
    Params ids;
    QStringList marks;
    // One "?" per id, so each id is bound as a parameter instead of spliced into the SQL.
    for (int i = 0; i < m_listbox->count(); ++i) {
        ids << m_listbox->item(i)->text();
        marks << QStringLiteral("?");
    }
    // Signals are blocked so that emptying the list reports no row change.
    ListBox1->blockSignals(true);
    ListBox1->clear();
    ListBox1->blockSignals(false);
    ADOQuery1.close();
    // With no ids the query stays closed, and the next check treats that like an empty result.
    if (!ids.isEmpty()) {
        // No order asked for: the exam points come as the bank returns them.
        ADOQuery1.open(QStringLiteral("select id,n,sn,ftid from tab_rule where ftid in(") +
                           marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                       ids);
    }
    if (!ADOQuery1.isOpen() || ADOQuery1.isEmpty()) {
        // Ids that name no exam point: an empty list and title, nothing worse.
        epLabel1->clear();
        Re->clear();
        return;
    }
    ADOQuery1.first();
    ListBox1->blockSignals(true);
    // Records are numbered from 1, so list row r-1 pairs with record r; ListBox1Click relies on
    // this pairing.
    for (int r = 1; r <= ADOQuery1.recordCount(); ++r)
        ListBox1->addItem(Field(ADOQuery1.valueAt(r, QStringLiteral("sn"))).asString());
    // Selecting row 0 while signals are blocked skips ListBox1Click, so the first point is shown
    // directly below, with first() having made record 1 current for showText.
    ListBox1->setCurrentRow(0);
    ListBox1->blockSignals(false);
    showEntryOf(1);
    showText();
}

void TfrmAnswFagui::ListBox1Click() {
    const int i = ListBox1->currentRow();
    if (!ADOQuery1.isOpen() || i < 0)
        return;
    // moveTo takes 1-based record numbers, and showText reads the current record, so the move must
    // come first.
    ADOQuery1.moveTo(i + 1);
    showText();
    // The entry of this exam point itself: titles may repeat across entries.
    showEntryOf(i + 1);
}

void TfrmAnswFagui::showEntryOf(int recNo) {
    // The tab_rule row's id is the key of its catalogue entry in tab_fgmc.
    const QString entry = Field(ADOQuery1.valueAt(recNo, QStringLiteral("id"))).asString();
    ADOQuery2.close();
    ADOQuery2.open(QStringLiteral("select * from tab_fgmc where id=?"), {entry});
    // An entry missing from tab_fgmc leaves the title empty.
    epLabel1->setText(ADOQuery2.isEmpty() ? QString()
                                          : ADOQuery2.field(QStringLiteral("n")).asString());
}

void TfrmAnswFagui::showText() {
    // Field n of ADOQuery1's current record, so this shows whichever exam point first() or moveTo
    // made current.
    showRtfOrClear(Re, [this]() { return ADOQuery1.field(QStringLiteral("n")).asBytes(); });
}

void TfrmAnswFagui::FormClose() {
    ADOQuery1.close();
    ADOQuery2.close();
    // The practice or exam window this list was opened over comes back, restored if it
    // was minimised meanwhile.
    if (returnTo_) {
        // The QPointer is null once the opener has been destroyed, and then nothing is restored;
        // clearing only the minimised bit keeps any other state such as maximised.
        if (returnTo_->isMinimized())
            returnTo_->setWindowState(returnTo_->windowState() & ~Qt::WindowMinimized);
        if (!returnTo_->isVisible())
            returnTo_->show();
    }
}

bool ShowQuestionExamPoints(const QString& questionId) {
    // The opener is taken before this window exists: whatever modal window is active now.
    QWidget* opener = QApplication::activeModalWidget();
    auto window = std::make_unique<TfrmAnswFagui>();
    // The reference lives only while this call runs; ClearReference, declared after the
    // unique_ptr, resets it on every return before the window is freed.
    frmAnswFagui = window.get();
    struct ClearReference {
        ~ClearReference() { frmAnswFagui = nullptr; }
    } clearReference;
    // A question without exam points returns false with nothing shown, and the window is freed on
    // return.
    if (!window->LoadExamPoints(questionId))
        return false;
    window->setReturnWindow(opener);
    showModal(*window);
    return true;
}
