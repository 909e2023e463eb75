#include "format_bar.h"

#include "app_look.h"
#include "message_box.h"
#include "rich_text_edit.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QToolButton>

namespace {

QToolButton* toolButton(const QString& text, const QString& tip, const char* name,
                        QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    b->setFixedHeight(24);
    b->setMinimumWidth(28);
    return b;
}

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0xcb, 0xd5, 0xe1));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
    return QIcon(pixmap);
}

QString sizeText(double points) {
    return QString::number(points, 'g', 4);
}

}  // namespace

FormatBar::FormatBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormatBar"));
    bold_ = toolButton(QStringLiteral("B"), QStringLiteral("粗体"), "btnBold", this);
    italic_ = toolButton(QStringLiteral("I"), QStringLiteral("斜体"), "btnItalic", this);
    underline_ = toolButton(QStringLiteral("U"), QStringLiteral("下划线"), "btnUnderline", this);
    QFont f = bold_->font();
    f.setBold(true);
    bold_->setFont(f);
    f.setBold(false);
    f.setItalic(true);
    italic_->setFont(f);
    f.setItalic(false);
    f.setUnderline(true);
    underline_->setFont(f);
    for (QToolButton* b : {bold_, italic_, underline_})
        b->setCheckable(true);

    colour_ = toolButton(QStringLiteral("颜色"), QStringLiteral("文字颜色"), "btnColour", this);
    colour_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(colour_);
    menu->setObjectName(QStringLiteral("menuColour"));
    const QStringList names = {QStringLiteral("黑色"), QStringLiteral("红色"),
                               QStringLiteral("蓝色"), QStringLiteral("绿色"),
                               QStringLiteral("橙色"), QStringLiteral("紫色"),
                               QStringLiteral("青色"), QStringLiteral("灰色")};
    const QList<QColor> palette = colours();
    for (int i = 0; i < palette.size(); ++i) {
        const QColor c = palette.at(i);
        menu->addAction(swatch(c), names.value(i), this, [this, c]() { setColour(c); });
    }
    colour_->setMenu(menu);

    size_ = new QComboBox(this);
    size_->setObjectName(QStringLiteral("cmbFontSize"));
    size_->setToolTip(QStringLiteral("字号（磅）"));
    size_->setFocusPolicy(Qt::NoFocus);
    size_->setPlaceholderText(QStringLiteral("字号"));
    for (double points : pointSizes())
        size_->addItem(sizeText(points), points);
    size_->setCurrentIndex(-1);
    size_->setFixedWidth(70);

    picture_ = toolButton(QStringLiteral("图片"),
                          QStringLiteral("插入图片文件（也可直接粘贴图片）"), "btnPicture", this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    for (QWidget* w : {static_cast<QWidget*>(bold_), static_cast<QWidget*>(italic_),
                       static_cast<QWidget*>(underline_), static_cast<QWidget*>(colour_),
                       static_cast<QWidget*>(size_), static_cast<QWidget*>(picture_)})
        layout->addWidget(w);

    connect(bold_, &QToolButton::clicked, this, &FormatBar::setBold);
    connect(italic_, &QToolButton::clicked, this, &FormatBar::setItalic);
    connect(underline_, &QToolButton::clicked, this, &FormatBar::setUnderline);
    connect(size_, &QComboBox::activated, this,
            [this](int index) { setPointSize(size_->itemData(index).toDouble()); });
    connect(picture_, &QToolButton::clicked, this, &FormatBar::insertPictureFile);
}

QList<QColor> FormatBar::colours() {
    return {QColor(0x1e, 0x29, 0x3b), QColor(0xdc, 0x26, 0x26), QColor(0x1d, 0x4e, 0xd8),
            QColor(0x15, 0x80, 0x3d), QColor(0xea, 0x58, 0x0c), QColor(0x7e, 0x22, 0xce),
            QColor(0x0f, 0x76, 0x6e), QColor(0x64, 0x74, 0x8b)};
}

QList<double> FormatBar::pointSizes() {
    return {9, 10.5, 12, 14, 16, 18, 22, 26};
}

void FormatBar::addEditor(QTextEdit* editor) {
    editor->installEventFilter(this);
    connect(editor, &QTextEdit::currentCharFormatChanged, this,
            [this, editor](const QTextCharFormat& format) {
                if (editor == target_)
                    showFormat(format);
            });
    if (!target_)
        setTarget(editor);
}

bool FormatBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* editor = qobject_cast<QTextEdit*>(watched))
            setTarget(editor);
    }
    return QWidget::eventFilter(watched, event);
}

void FormatBar::setTarget(QTextEdit* editor) {
    target_ = editor;
    showFormat(editor->currentCharFormat());
}

void FormatBar::showFormat(const QTextCharFormat& format) {
    bold_->setChecked(format.fontWeight() > QFont::Medium);
    italic_->setChecked(format.fontItalic());
    underline_->setChecked(format.fontUnderline());
    const QSignalBlocker quiet(size_);
    size_->setCurrentIndex(format.fontPointSize() > 0 ? size_->findData(format.fontPointSize())
                                                      : -1);
}

void FormatBar::merge(const QTextCharFormat& format) {
    if (!target_)
        return;
    target_->mergeCurrentCharFormat(format);
    target_->setFocus();
    showFormat(target_->currentCharFormat());
}

void FormatBar::setBold(bool on) {
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    merge(f);
}

void FormatBar::setItalic(bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    merge(f);
}

void FormatBar::setUnderline(bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    merge(f);
}

void FormatBar::setColour(const QColor& colour) {
    QTextCharFormat f;
    f.setForeground(colour);
    merge(f);
}

void FormatBar::setPointSize(double points) {
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    merge(f);
}

void FormatBar::insertPictureFile() {
    auto* editor = qobject_cast<RichTextEdit*>(target_.data());
    if (editor == nullptr)
        return;
    const QString path = OpenFileName(window(), QStringLiteral("插入图片"),
                                      QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (path.isEmpty())
        return;
    const QImage image(path);
    if (image.isNull()) {
        SystemMessageBox(QStringLiteral("提示"), QStringLiteral("无法读取这个图片文件！"),
                         QMessageBox::Information);
        return;
    }
    editor->insertPicture(image);
    editor->setFocus();
}
