#include "frm_select_fg.h"

#include "app_cursor.h"
#include "app_look.h"
#include "data_module.h"
#include "globals.h"
#include "jet_text.h"
#include "message_box.h"
#include "open_window.h"
#include "title_strip.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr int kClientWidth = 528;
constexpr int kClientHeight = 400;

QLabel* pageTitle(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFixedHeight(30);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(sansFont(18, true));
    l->setStyleSheet(QStringLiteral("color: #0f766e;"));
    return l;
}

QListWidget* checkList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void addCheckItem(QListWidget* list, const QString& text) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

bool isChecked(const QListWidget* list, int row) {
    const QListWidgetItem* item = list->item(row);
    return item != nullptr && item->checkState() == Qt::Checked;
}

}  // namespace

TFrmSelectFG::TFrmSelectFG(QWidget* parent)
    : FormWindow(parent),
      ADOQuery1(QStringLiteral("ADOQuery1"), &DM1->ADOCn1),
      ADOQuery2(QStringLiteral("ADOQuery2"), &DM1->ADOCn1) {
    setObjectName(QStringLiteral("FrmSelectFG"));
    setWindowTitle(QStringLiteral("欢迎"));
    makeBorderless(this);

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Notebook1->addWidget(buildPickerPage());
    Notebook1->addWidget(buildHelpPage());

    QVBoxLayout* body = layOutWithTitleStrip(this, windowTitle(), {12, 6, 12, 10});
    body->addWidget(Notebook1);
    setFixedSize(kClientWidth, kClientHeight + findChild<TitleStrip*>()->height());
}

QWidget* TFrmSelectFG::buildPickerPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pagePicker"));
    epLabel2 = pageTitle(QStringLiteral("考 点 选 择"), "epLabel2", page);
    Label1 = new QLabel(QStringLiteral("考点："), page);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(page);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMaxVisibleItems(16);
    ComboBox2 = new QComboBox(page);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->hide();
    Label2 = new QLabel(QStringLiteral("条文："), page);
    Label2->setObjectName(QStringLiteral("Label2"));
    CheckListBox1 = checkList("CheckListBox1", page);
    CheckListBox1->setToolTip(QStringLiteral("勾选要加入试题的考点"));
    CheckListBox2 = checkList("CheckListBox2", page);
    CheckListBox2->hide();
    epEfButton1 = makeCommandButton(QStringLiteral("确定"), "epEfButton1", page);
    epEfButton1->setProperty("accent", true);
    epEfButton2 = makeCommandButton(QStringLiteral("关闭"), "epEfButton2", page);
    for (QPushButton* b : {epEfButton1, epEfButton2})
        b->setMinimumWidth(80);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(Label2, 1, 0, Qt::AlignTop);
    grid->addWidget(CheckListBox1, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(epEfButton1);
    buttons->addWidget(epEfButton2);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(epLabel2);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFrmSelectFG::ComboBox1Change);
    connect(CheckListBox1, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBox1ClickCheck(CheckListBox1->row(item)); });
    // A click on an exam point's title marks it as a click on its box does.
    connect(CheckListBox1, &QListWidget::itemPressed, this,
            [this](QListWidgetItem* item) { pressedState_ = item->checkState(); });
    connect(CheckListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item->checkState() == pressedState_)
            item->setCheckState(pressedState_ == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(epEfButton1, &QPushButton::clicked, this, &TFrmSelectFG::epEfButton1Click);
    connect(epEfButton2, &QPushButton::clicked, this, &QWidget::close);
    return page;
}

QWidget* TFrmSelectFG::buildHelpPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageHelp"));
    epLabel1 = pageTitle(QStringLiteral("使 用 说 明"), "epLabel1", page);
    Memo1 = new QPlainTextEdit(page);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(serifFont(14));
    Memo1->setPlainText(helpLines().join(QLatin1Char('\n')));
    epEfButton3 = makeCommandButton(QStringLiteral("关闭"), "epEfButton3", page);
    epEfButton3->setMinimumWidth(80);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(epEfButton3);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(epLabel1);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    connect(epEfButton3, &QPushButton::clicked, this, &QWidget::close);
    return page;
}

QStringList TFrmSelectFG::helpLines() {
    return {
        QStringLiteral("使用方法如下："),
        QString(),
        QStringLiteral("   首先将试题的内容填写在试题内容框内，这是必须填写项，如果试题有对应的"),
        QStringLiteral("讲解，请把内容填写进解析框内。"),
        QString(),
        QStringLiteral("   然后选择或录入待选答案的个数，主要是选择题，例如试题："),
        QString(),
        QStringLiteral("   7月有几天？"),
        QStringLiteral("   A. 30"),
        QStringLiteral("   B. 28"),
        QStringLiteral("   C. 31"),
        QStringLiteral("   "),
        QStringLiteral("   这里的待选答案是A B C，共为3个，也就是我们这里的待选答案个数为3。"),
        QStringLiteral("   "),
        QStringLiteral("   接下来填入答案："),
        QStringLiteral("   如果是单选，例如上面的试题，就填写C；"),
        QStringLiteral("   如果是多选把答案直接填入框内。例如答案是ABD那么答案框内就写ABD；"),
        QStringLiteral("   如果是判断题则答案正确填写A，答案错误填写B；"),
        QStringLiteral("   如果试题是主观题，则把实际答案同解析内容一起填入解析栏中。答案框中自"),
        QStringLiteral("动填写1；"),
        QString(),
    };
}

void TFrmSelectFG::showPage(int page) {
    Notebook1->setCurrentIndex(page == 1 ? 1 : 0);
    if (isVisible())
        fitHelpFont();
}

void TFrmSelectFG::fitHelpFont() {
    if (Notebook1->currentIndex() != 1)
        return;
    // Each line of the help stays one line: from 14 pixels the font steps down until the
    // widest line fits beside the vertical scroll bar (21 lines never fit the height).
    const int room = Memo1->contentsRect().width() -
                     Memo1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Memo1) -
                     2 * qCeil(Memo1->document()->documentMargin());
    const QStringList lines = helpLines();
    QFont font = serifFont(14);
    // Measured as the memo lays the lines out (font metrics alone come out narrower).
    auto widest = [&lines](const QFont& f) {
        qreal w = 0;
        for (const QString& line : lines) {
            QTextLayout layout(line, f);
            layout.beginLayout();
            const QTextLine l = layout.createLine();
            layout.endLayout();
            w = qMax(w, l.naturalTextWidth());
        }
        return qCeil(w);
    };
    while (font.pixelSize() > 12 && widest(font) > room)
        font.setPixelSize(font.pixelSize() - 1);
    Memo1->setFont(font);
    // Laid out afresh: the memo's scroll width never shrinks by itself.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFrmSelectFG::FormShow() {
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    if (Notebook1->currentIndex() == 0)
        LoadPicker();
    else
        fitHelpFont();
    SetNormalCursor();
}

void TFrmSelectFG::FormClose() {
    ADOQuery1.close();
    ADOQuery2.close();
}

void TFrmSelectFG::LoadPicker() {
    ADOQuery1.open(QStringLiteral("select * from tab_fgmc where length(id) = 6 or length(id)=2"));
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
        ComboBox2->clear();
        for (ADOQuery1.first(); !ADOQuery1.eof(); ADOQuery1.next()) {
            const QString id = ADOQuery1.field(QStringLiteral("id")).asString();
            ComboBox1->addItem(jetTrim(ADOQuery1.field(QStringLiteral("n")).asString()));
            ComboBox2->addItem(id);
            if (jetTrim(id).size() <= 2) {
                // A group heads the entries under it.
                ComboBox1->setItemData(ComboBox1->count() - 1, sansFont(13, true), Qt::FontRole);
            }
        }
        ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
        ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
    }
    // The first entry shows no pre-marks.
    fillExamPoints(ComboBox2->count() > 0 ? ComboBox2->itemText(0) : QString());
}

void TFrmSelectFG::fillExamPoints(const QString& entryId) {
    const QSignalBlocker quiet(CheckListBox1);
    CheckListBox1->clear();
    CheckListBox2->clear();
    ADOQuery2.open(QStringLiteral("select * from tab_rule where id = ?"), {entryId});
    for (ADOQuery2.first(); !ADOQuery2.eof(); ADOQuery2.next()) {
        addCheckItem(CheckListBox1, jetTrim(ADOQuery2.field(QStringLiteral("sn")).asString()));
        addCheckItem(CheckListBox2, ADOQuery2.field(QStringLiteral("ftid")).asString());
    }
    if (CheckListBox1->count() > 0) {
        CheckListBox1->setCurrentRow(0);
        CheckListBox2->setCurrentRow(0);
    }
}

void TFrmSelectFG::ComboBox1Change() {
    const int index = ComboBox1->currentIndex();
    if (index < 0)
        return;
    ComboBox2->setCurrentIndex(index);
    fillExamPoints(ComboBox2->itemText(index));
    if (Tag == 1 || Tag == 2) {
        QVector<ExamPointPick> shown = picks();
        preMarkAttached(shown, attachedIds_);
        const QSignalBlocker quiet(CheckListBox1);
        for (int i = 0; i < shown.size(); ++i) {
            if (shown.at(i).marked)
                CheckListBox1->item(i)->setCheckState(Qt::Checked);
        }
    }
    if (CheckListBox1->count() > 0) {
        CheckListBox1->setCurrentRow(0);
        CheckListBox2->setCurrentRow(0);
    }
}

void TFrmSelectFG::CheckListBox1ClickCheck(int index) {
    // The selection follows the mark the user set or cleared, on the item that changed.
    if (QListWidgetItem* item = CheckListBox2->item(index))
        item->setCheckState(isChecked(CheckListBox1, index) ? Qt::Checked : Qt::Unchecked);
}

QVector<ExamPointPick> TFrmSelectFG::picks() const {
    QVector<ExamPointPick> out;
    for (int i = 0; i < CheckListBox2->count(); ++i) {
        ExamPointPick p;
        p.id = CheckListBox2->item(i)->text();
        p.title = CheckListBox1->item(i) != nullptr ? CheckListBox1->item(i)->text() : QString();
        p.marked = isChecked(CheckListBox1, i);
        p.selected = isChecked(CheckListBox2, i);
        out.push_back(p);
    }
    return out;
}

QString TFrmSelectFG::entryName() const {
    return ComboBox1->currentText();
}

void TFrmSelectFG::epEfButton1Click() {
    switch (judgePicks(picks(), AttachedExamPointCount)) {
        case PickVerdict::NothingMarked:
            SystemMessageBox(QStringLiteral("提示"),
                             QStringLiteral("请选择对应考点，退出请按关闭按钮！"),
                             QMessageBox::Information);
            return;
        case PickVerdict::TooMany:
            SystemMessageBox(QStringLiteral("提示"), tooManyPicksText(AttachedExamPointCount),
                             QMessageBox::Information);
            return;
        case PickVerdict::Accepted:
            setModalResult(*this, kPickerConfirmed);
            close();
            return;
    }
}

QVector<AttachedExamPoint> PickExamPoints(int tag, const QStringList& attachedIds) {
    return openModalAndRead(
        FrmSelectFG,
        [&](TFrmSelectFG& w) {
            w.showPage(0);
            w.Tag = tag;
            w.setAttachedIds(attachedIds);
        },
        [&](const TFrmSelectFG& w, int result) {
            if (result != kPickerConfirmed)
                return QVector<AttachedExamPoint>();
            return picksToAttach(w.picks(), w.entryName(), attachedIds);
        });
}

void ShowAuthoringHelp() {
    openModal(FrmSelectFG, [](TFrmSelectFG& w) { w.showPage(1); });
}
