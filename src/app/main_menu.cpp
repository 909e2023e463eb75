/*
 * Builds the program's full-screen menu: a side bar with the product name, exam countdown, plan
 * progress and a quit button, beside a grid of tiles grouped under titles. MenuTile draws its own
 * badge, title and description over the style sheet's bevel, shortening text to fit, and
 * setCompact switches it between two fixed heights. MainMenu creates the tiles through addGroup,
 * which places every group in one three-column grid, then wires each tile's click to the command
 * signal with the tile's command string. An event filter on the tiles and the quit button turns
 * arrow keys into focus moves to the nearest tile and Enter/Return into clicks, while
 * setScreenMode rescales fonts, margins and tile heights.
 */
#include "main_menu.h"

#include "app_look.h"
#include "exam_plan.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QVBoxLayout>

#include <limits>

namespace {

// Badge and text colours: teal and white mark a lit tile, mint is an unlit badge, ink is an unlit
// title and muted is the description and any disabled title.
const QColor kTeal(0x0f, 0x76, 0x6e);
const QColor kMint(0xcc, 0xfb, 0xf1);
const QColor kMuted(0x64, 0x74, 0x8b);
const QColor kInk(0x1e, 0x29, 0x3b);

}  // namespace

MenuTile::MenuTile(const QString& command, const QString& glyph, const QString& title,
                   const QString& description, QWidget* parent)
    : QPushButton(title, parent), command_(command), glyph_(glyph), description_(description) {
    // Each tile's object name comes from its command, for example "menu_mnks2", so the style sheet
    // or a lookup can reach one tile by name.
    setObjectName(QStringLiteral("menu_") + command);
    setProperty("tile", true);
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(description);
    // Ignored horizontally lets the grid give every column an equal share whatever sizeHint says,
    // with 140 as the floor; the height is fixed by setCompact.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(140);
}

void MenuTile::setCompact(bool compact) {
    compact_ = compact;
    // updateGeometry makes the grid ask for the new sizeHint; update repaints with the compact
    // fonts.
    setFixedHeight(compact ? 44 : 62);
    updateGeometry();
    update();
}

QSize MenuTile::sizeHint() const {
    return {compact_ ? 170 : 230, compact_ ? 44 : 62};
}

// A square badge 10 px from the left, centred vertically: at height 62 the 34 px badge starts at
// (62 - 34) / 2 = 14.
QRectF MenuTile::badgeRect() const {
    const int badge = compact_ ? 26 : 34;
    return {10, (height() - badge) / 2.0, static_cast<qreal>(badge), static_cast<qreal>(badge)};
}

MenuTile::TextLayout MenuTile::layOutText() const {
    TextLayout out;
    // The text starts 10 px right of the badge: with the 34 px badge its right edge is 44, so the
    // area begins at 54 and is width - 62 wide.
    const int left = static_cast<int>(badgeRect().right()) + 10;
    const QRect area(left, 4, width() - left - 8, height() - 8);
    const QFontMetrics tm(sansFont(compact_ ? 13 : 15, true));
    const QFontMetrics dm(sansFont(compact_ ? 11 : 12));
    out.titleText = tm.elidedText(text(), Qt::ElideRight, area.width());
    out.descriptionText = dm.elidedText(description_, Qt::ElideRight, area.width());
    // The title or description counts as cut when eliding changed either string.
    out.cut = out.titleText != text() || out.descriptionText != description_;
    // Centres the two stacked lines in the area: with height 62 the area is 54 high, so lines of
    // 20 and 16 px start at 4 + (54 - 36) / 2 = 13.
    const int top = area.top() + (area.height() - tm.height() - dm.height()) / 2;
    out.title = QRect(area.left(), top, area.width(), tm.height());
    out.description = QRect(area.left(), top + tm.height(), area.width(), dm.height());
    return out;
}

bool MenuTile::isTextCut() const {
    // Recomputed on every call, so the answer follows the tile's current size and compact mode.
    return layOutText().cut;
}

void MenuTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The style sheet draws the card (border, hover, focus); the content is ours.
    QStyleOptionButton option;
    initStyleOption(&option);
    // Clearing the text stops the bevel from drawing QPushButton's own title; the title is painted
    // below with elision.
    option.text.clear();
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);

    p.setRenderHint(QPainter::Antialiasing);
    // Lit means focused or hovered, which turns the badge teal with a white glyph and the title
    // teal; a disabled tile gets a grey badge and muted title.
    const bool lit = hasFocus() || underMouse();
    const QRectF badge = badgeRect();
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? (lit ? kTeal : kMint) : QColor(0xe2, 0xe8, 0xf0));
    p.drawRoundedRect(badge, 8, 8);
    p.setPen(lit ? Qt::white : kTeal);
    p.setFont(sansFont(compact_ ? 14 : 17, true));
    p.drawText(badge, Qt::AlignCenter, glyph_);

    const TextLayout text = layOutText();
    p.setPen(isEnabled() ? (lit ? kTeal : kInk) : kMuted);
    // These fonts must match the ones layOutText measures with, or the elided text would no longer
    // fit its rectangles.
    p.setFont(sansFont(compact_ ? 13 : 15, true));
    p.drawText(text.title, Qt::AlignLeft | Qt::AlignVCenter, text.titleText);
    p.setPen(kMuted);
    p.setFont(sansFont(compact_ ? 11 : 12));
    p.drawText(text.description, Qt::AlignLeft | Qt::AlignVCenter, text.descriptionText);
}

MainMenu::MainMenu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MainMenu"));
    // Without this attribute a plain QWidget does not paint its style sheet background.
    setAttribute(Qt::WA_StyledBackground, true);

    sideBar_ = new QWidget(this);
    sideBar_->setObjectName(QStringLiteral("MenuSideBar"));
    sideBar_->setAttribute(Qt::WA_StyledBackground, true);
    product_ = new QLabel(QStringLiteral("Lorvane"), sideBar_);
    product_->setObjectName(QStringLiteral("MenuProduct"));
    subtitle_ = new QLabel(sideBar_);
    subtitle_->setObjectName(QStringLiteral("MenuSubtitle"));
    countdown_ = new QLabel(sideBar_);
    countdown_->setObjectName(QStringLiteral("MenuCountdown"));
    countdown_->setWordWrap(true);
    plan_ = new QLabel(sideBar_);
    plan_->setObjectName(QStringLiteral("MenuPlan"));
    plan_->setStyleSheet(QStringLiteral("color: #ccfbf1;"));
    plan_->setWordWrap(true);
    quit_ = new QPushButton(QStringLiteral("退出程序"), sideBar_);
    quit_->setObjectName(QStringLiteral("menu_quit"));
    quit_->setProperty("tile", QStringLiteral("quit"));
    quit_->setAutoDefault(false);
    quit_->setCursor(Qt::PointingHandCursor);
    // The quit button emits the same signal as the tiles, with "quit" and empty arguments.
    connect(quit_, &QPushButton::clicked, this,
            [this]() { emit command(QStringLiteral("quit"), QString()); });

    auto* side = new QVBoxLayout(sideBar_);
    side->setContentsMargins(28, 36, 28, 28);
    side->setSpacing(10);
    side->addWidget(product_);
    side->addWidget(subtitle_);
    side->addSpacing(24);
    side->addWidget(countdown_);
    side->addWidget(plan_);
    side->addStretch();
    side->addWidget(quit_);

    content_ = new QWidget(this);
    content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* contentLayout = new QVBoxLayout(content_);
    grid_ = new QGridLayout;
    // Three equally stretched columns give every tile the same width.
    for (int c = 0; c < 3; ++c)
        grid_->setColumnStretch(c, 1);
    contentLayout->addLayout(grid_);
    contentLayout->addStretch();

    // Each tile: a line short enough for the compact tiles, the whole story in its tool tip.
    auto make = [this](const QString& cmd, const char* glyph, const QString& title,
                       const char* line, const char* tip) {
        auto* tile =
            new MenuTile(cmd, QString::fromUtf8(glyph), title, QString::fromUtf8(line), content_);
        // Replaces the tool tip set from the short description in the MenuTile constructor with
        // the longer text.
        tile->setToolTip(QString::fromUtf8(tip));
        return tile;
    };
    addGroup(QStringLiteral("练习"),
             {make("lx", "练", QStringLiteral("章节练习"), "新题 · 错题 · 重温",
                   "按章节练习新题、错题重做、习题重温"),
              make("ksdg", "纲", QStringLiteral("考试大纲"), "按考点浏览与练习",
                   "按考点浏览考试大纲，针对考点练习")});
    QVector<MenuTile*> exams;
    const char* examGlyphs[] = {"一", "二", "三", "四", "五"};
    const char* examLines[] = {"单选 多选 配伍", "单选 判断 多选", "单选 判断 多选",
                               "十道案例，限时作答", "网络填空题专项"};
    const char* examTips[] = {
        "系统篇与应用篇 · 单选 多选 配伍", "组成 操作系统 编码 · 单选 判断 多选",
        "网络 数据库 安全 · 单选 判断 多选", "十道案例分析，限时作答", "计算机网络填空题专项"};
    for (int t = 1; t <= 5; ++t) {
        // Exam type 1 uses the command "mnks" and types 2 to 5 use "mnks2" to "mnks5"; the arrays
        // are indexed by t - 1.
        const QString cmd = t == 1 ? QStringLiteral("mnks") : QStringLiteral("mnks%1").arg(t);
        exams << make(cmd, examGlyphs[t - 1], paperTitle(t), examLines[t - 1], examTips[t - 1]);
    }
    exams << make("cj", "绩", QStringLiteral("考试成绩"), "回顾、删除、导出",
                  "已保存的试卷：回顾、删除、导出");
    addGroup(QStringLiteral("模拟考试"), exams);
    addGroup(QStringLiteral("记录与计划"),
             {make("rz", "志", QStringLiteral("学习日志"), "每天的题量与用时",
                   "每天的做题量、正确率与用时"),
              make("tj", "图", QStringLiteral("成绩统计"), "各章节成绩图表", "各章节综合成绩图表"),
              make("szjh", "划", QStringLiteral("学习计划"), "每日目标与考试日",
                   "每日题量或时间，考试倒计时")});
    addGroup(
        QStringLiteral("设置"),
        {make("szks", "设", QStringLiteral("考试设置"), "考试时长与最低分",
              "考试时长与保存试卷的最低分"),
         make("music", "乐", QStringLiteral("背景音乐"), "开关与乐曲",
              "打开或关闭背景音乐，选择乐曲"),
         make("sztime", "时", QStringLiteral("答题时间"), "各题型的答题时间", "每种题型的答题时间"),
         make("sj", "升", QStringLiteral("题库升级"), "导入升级文件的新题", "从升级文件导入新题")});
    addGroup(
        QStringLiteral("资料与帮助"),
        {make("fg", "规", QStringLiteral("相关规定"), "考试规定汇编", "Quessel 考试相关规定汇编"),
         make("lxfs", "书", QStringLiteral("购书联系"), "发行站与专业书店",
              "发行站及专业书店联系方式"),
         make("lnst", "法", QStringLiteral("学习方法"), "三轮复习与考前提示",
              "三轮复习法与考前提示"),
         make("help", "助", QStringLiteral("使用帮助"), "本程序的使用说明",
              "本程序每个窗口与按钮的用法"),
         make("about", "关", QStringLiteral("关于"), "版本与版权信息", "版本与版权信息")});

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(sideBar_);
    content_->setMaximumWidth(1100);
    // The tiles take the width up to a comfortable maximum; a wider screen centres them.
    outer->addStretch(0);
    outer->addWidget(content_, 1);
    outer->addStretch(0);

    // tiles_ is complete only after every addGroup, so the filter and the click connections are
    // made here; the quit button gets the filter for its keys.
    for (MenuTile* t : tiles_) {
        t->installEventFilter(this);
        connect(t, &QPushButton::clicked, this,
                [this, t]() { emit command(t->command(), QString()); });
    }
    quit_->installEventFilter(this);
    // The menu starts in the "1024" layout until told otherwise.
    setScreenMode(QStringLiteral("1024"));
}

void MainMenu::addGroup(const QString& title, const QVector<MenuTile*>& tiles) {
    // One grid for all groups, so the tiles of every group line up in the same columns.
    constexpr int kColumns = 3;
    auto* label = new QLabel(title, content_);
    label->setObjectName(QStringLiteral("MenuGroupTitle"));
    groupTitles_ << label;
    // The title takes a whole row across all columns and then the group's tiles fill rows left to
    // right: the first group puts its title at row 0 and its two tiles at row 1, and the exam
    // group's title then lands at row 2 with its six tiles on rows 3 and 4.
    grid_->addWidget(label, nextRow_++, 0, 1, kColumns);
    for (int i = 0; i < tiles.size(); ++i)
        grid_->addWidget(tiles[i], nextRow_ + i / kColumns, i % kColumns);
    // Ceiling division: six tiles add 2 rows, seven would add 3.
    nextRow_ += (static_cast<int>(tiles.size()) + kColumns - 1) / kColumns;
    tiles_ += tiles;
}

QString productName() {
    return QStringLiteral("Quessel 资格考试学习系统");
}

void MainMenu::setScreenMode(const QString& mode) {
    // Only the exact string "800" is compact; any other value gives the full-size layout.
    const bool compact = mode == QLatin1String("800");
    for (MenuTile* t : tiles_)
        t->setCompact(compact);
    sideBar_->setFixedWidth(compact ? 190 : 240);
    product_->setFont(sansFont(compact ? 26 : 34, true));
    // The compact side bar is narrow: the subtitle breaks where it reads well.
    QString name = productName();
    // A line break after "资格考试" splits the product name across two lines in the narrow side bar.
    if (compact)
        name.replace(QStringLiteral("资格考试"), QStringLiteral("资格考试\n"));
    subtitle_->setText(name + QStringLiteral("\n计算机应用基础"));
    subtitle_->setFont(sansFont(compact ? 13 : 15));
    countdown_->setFont(sansFont(compact ? 13 : 14));
    plan_->setFont(sansFont(compact ? 12 : 13));
    content_->setContentsMargins(compact ? 14 : 28, compact ? 10 : 24, compact ? 14 : 28,
                                 compact ? 6 : 16);
    grid_->setVerticalSpacing(compact ? 5 : 9);
    grid_->setHorizontalSpacing(compact ? 8 : 12);
    for (QLabel* l : groupTitles_)
        l->setFont(sansFont(compact ? 14 : 16, true));
}

void MainMenu::setCountdown(const QString& text) {
    countdown_->setText(text);
    // An empty countdown hides its label so it takes no room in the side bar.
    countdown_->setVisible(!text.isEmpty());
}

void MainMenu::setPlanProgress(const QString& text) {
    plan_->setText(text);
}

MenuTile* MainMenu::tile(const QString& command) const {
    // Linear search returning the first match, or nullptr; the quit button is not in tiles_, so
    // "quit" gives nullptr.
    for (MenuTile* t : tiles_) {
        if (t->command() == command)
            return t;
    }
    return nullptr;
}

void MainMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus goes to the first tile only when nothing inside the menu holds it, so a later show
    // keeps the tile the user had reached.
    if (!tiles_.isEmpty() && (focusWidget() == nullptr || !isAncestorOf(focusWidget())))
        tiles_.first()->setFocus();
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        switch (key->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
                // Arrows on a tile move between tiles; on the quit button any arrow jumps to the
                // last tile. Either way the key is consumed so QPushButton's own arrow handling
                // never runs.
                if (auto* t = qobject_cast<MenuTile*>(watched))
                    moveFocus(t, key->key());
                else if (!tiles_.isEmpty())
                    tiles_.last()->setFocus();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Return and Enter click whichever button was watched; Space stays with
                // QPushButton's own handling.
                if (button != nullptr)
                    button->click();
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainMenu::moveFocus(MenuTile* from, int key) {
    // The nearest tile in the direction of the arrow, by the tiles' centres on screen.
    const QPoint c = from->mapTo(this, from->rect().center());
    MenuTile* best = nullptr;
    qint64 bestScore = std::numeric_limits<qint64>::max();
    for (MenuTile* t : tiles_) {
        if (t == from || !t->isEnabled())
            continue;
        // Distances run between tile centres mapped into the menu's coordinates, so tiles in
        // different grid rows compare correctly.
        const QPoint d = t->mapTo(this, t->rect().center()) - c;
        qint64 along = 0;
        qint64 across = 0;
        switch (key) {
            case Qt::Key_Left:
                along = -d.x();
                across = d.y();
                break;
            case Qt::Key_Right:
                along = d.x();
                across = d.y();
                break;
            case Qt::Key_Up:
                along = -d.y();
                across = d.x();
                break;
            default:
                along = d.y();
                across = d.x();
                break;
        }
        // Only tiles strictly ahead in the arrow's direction qualify; disabled tiles were already
        // skipped.
        if (along <= 0)
            continue;
        // Sideways offset weighs four times as much: moving right, a tile at (240, 0) scores 57600
        // and one at (240, 70) scores 77200, so the level one wins.
        const qint64 score = along * along + 4 * across * across;
        if (score < bestScore) {
            bestScore = score;
            best = t;
        }
    }
    if (best != nullptr)
        best->setFocus();
    else if (key == Qt::Key_Left)
        quit_->setFocus();
}
