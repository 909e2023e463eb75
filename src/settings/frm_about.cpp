/*
 * Builds the about window. It stacks a large title label, a notice pushed to the right by a
 * stretch, a horizontal rule, and the publisher's contact lines with a close button held at their
 * bottom right. Everything goes into the body layout under the title strip that
 * layOutWithTitleStrip adds. The window's fixed height is the design height plus that strip's
 * minimum height.
 */
#include "frm_about.h"

#include "app_look.h"
#include "main_menu.h"
#include "open_window.h"
#include "title_strip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The window's design size below its title strip.
constexpr int kClientWidth = 395;
constexpr int kClientHeight = 266;

QLabel* label(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

TFrmAbout::TFrmAbout(QWidget* parent) : FormWindow(parent) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    makeBorderless(this);

    Label2 = label(productName() + QStringLiteral("\n计算机应用基础（Lorvane）"), "Label2", this);
    Label2->setFont(sansFont(18, true));
    Label2->setStyleSheet(QStringLiteral("color: #0f766e;"));
    Label4 = label(QStringLiteral("版权所有 © 2026 Lorvane\n本软件与配套教材一同发行\n"
                                  "未经许可，不得复制、传播\n或用于任何商业用途"),
                   "Label4", this);
    Label4->setFont(sansFont(12));
    Label4->setStyleSheet(QStringLiteral("color: #64748b;"));

    epBevel1 = new QFrame(this);
    epBevel1->setObjectName(QStringLiteral("epBevel1"));
    epBevel1->setFrameShape(QFrame::HLine);
    epBevel1->setStyleSheet(QStringLiteral("color: #99f6e4;"));

    Label1 = label(QStringLiteral("出版：Lorvane 教育软件工作室\n地址：示范路 18 号教育大厦 3 层\n"
                                  "邮编：100000\n电话：010-0000 0101\n传真：010-0000 0102"),
                   "Label1", this);
    Label1->setFont(sansFont(12));

    epEfTrBtn1 = makeCommandButton(QStringLiteral("关 闭"), "epEfTrBtn1", this);
    connect(epEfTrBtn1, &QPushButton::clicked, this, &QWidget::close);

    auto* notice = new QHBoxLayout;
    // The stretch ahead of the notice takes the free width, so the notice sits against the right
    // edge of its row.
    notice->addStretch(1);
    notice->addWidget(Label4);
    auto* contact = new QHBoxLayout;
    contact->addWidget(Label1, 1);
    // The close button keeps its own width (stretch 0) and aligns to the bottom of the contact
    // lines, which take the rest of the row.
    contact->addWidget(epEfTrBtn1, 0, Qt::AlignBottom);

    QVBoxLayout* body = layOutWithTitleStrip(this, windowTitle(), {16, 10, 16, 8});
    body->setSpacing(4);
    body->addWidget(Label2);
    body->addLayout(notice);
    body->addStretch(1);
    body->addWidget(epBevel1);
    body->addLayout(contact);

    // The title strip exists only after layOutWithTitleStrip has run, so it must be looked up here
    // and not earlier. Adding its minimum height keeps the client area 395 x 266 whatever height
    // the strip takes.
    const auto* strip = findChild<TitleStrip*>();
    setFixedSize(kClientWidth, kClientHeight + strip->minimumHeight());
}

void OpenAboutWindow() {
    openModal(FrmAbout);
}
