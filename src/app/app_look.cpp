/*
 * Sets up the program's look once at start-up: the style sheet from the library's resources, the
 * default sans font, and Chinese locale and Qt translations. It also holds the factories each
 * window uses for fonts, BGR colours, command buttons, LCD read-outs, borderless windows and
 * painted message icons. Every factory sets an object name or fixed properties so windows stay
 * consistent.
 */
#include "app_look.h"

#include <QApplication>
#include <QFile>
#include <QLCDNumber>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTranslator>
#include <QWidget>

void applyLook(QApplication& app) {
    // Resources of a static library are registered by hand.
    Q_INIT_RESOURCE(app_resources);
    app.setFont(sansFont(13));
    QFile qss(QStringLiteral(":/lorvane/style.qss"));
    // A missing or unreadable sheet is skipped silently and leaves Qt's default style.
    if (qss.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(qss.readAll()));
}

void installChineseTranslations(QApplication& app) {
    // The default locale is set even when the translation file below cannot be loaded.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The translator is parented to the application, so it is freed with it whether or not it gets
    // installed.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

QFont sansFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    // If the named Noto family is absent, the style hint still steers Qt's fallback towards a sans
    // face.
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont serifFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Noto Serif CJK SC"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleHint(QFont::Serif);
    return f;
}

// The low byte is red and the third byte is blue: 0x0000FF gives (255,0,0), and 0xFF0000 gives
// (0,0,255).
QColor colorFromBgr(quint32 bgr) {
    return QColor(static_cast<int>(bgr & 0xff), static_cast<int>((bgr >> 8) & 0xff),
                  static_cast<int>((bgr >> 16) & 0xff));
}

QPushButton* makeCommandButton(const QString& caption, const char* objectName, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(objectName));
    // Turning off autoDefault as well as default keeps the button from becoming the default when
    // it gets focus.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QPushButton* makeKeylessCommand(const QString& caption, const char* objectName, QWidget* parent) {
    QPushButton* b = makeCommandButton(caption, objectName, parent);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton* makeBrowserCommand(const QString& caption, const char* objectName, QWidget* parent) {
    QPushButton* b = makeCommandButton(caption, objectName, parent);
    b->setMinimumHeight(30);
    return b;
}

QLCDNumber* makeReadout(const char* objectName, QWidget* parent) {
    // The first argument is the number of digits shown, so counts up to 99999 fit.
    auto* lcd = new QLCDNumber(5, parent);
    lcd->setObjectName(QLatin1String(objectName));
    lcd->setSegmentStyle(QLCDNumber::Flat);
    lcd->setFrameShape(QFrame::NoFrame);
    lcd->setMinimumHeight(34);
    lcd->setStyleSheet(QStringLiteral("color: #0f766e; background: #f0fdfa; border-radius: 6px;"));
    return lcd;
}

void makeBorderless(QWidget* window) {
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // A plain QWidget paints its style-sheet background only with this attribute set.
    window->setAttribute(Qt::WA_StyledBackground, true);
    window->setProperty("borderless", true);
}

QPixmap messageIcon(MessageIcon icon, qreal devicePixelRatio) {
    // The enum's values 0 to 3 index both the colour array and the glyph array below.
    const int kind = static_cast<int>(icon);
    // The pixmap is sized in device pixels and drawn in 32 x 32 logical units; a ratio of 2 gives
    // a 64 x 64 pixmap.
    QPixmap pixmap(QSize(32, 32) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0x0f, 0x76, 0x6e), QColor(0xd9, 0x77, 0x06),
                              QColor(0xdc, 0x26, 0x26), QColor(0x0f, 0x76, 0x6e)};
    const char* const glyphs[] = {"i", "!", "\u00d7", "?"};
    p.setPen(Qt::NoPen);
    p.setBrush(colours[kind]);
    // Only the warning icon is a triangle; the other three are circles.
    const bool triangle = icon == MessageIcon::Warning;
    if (triangle) {
        const QPointF corners[] = {{16, 2}, {31, 29}, {1, 29}};
        p.drawPolygon(corners, 3);
    } else {
        p.drawEllipse(QRectF(1, 1, 30, 30));
    }
    p.setPen(Qt::white);
    p.setFont(sansFont(icon == MessageIcon::Error ? 24 : 19, true));
    // For the triangle, the text box starts 6 units down and is 24 high, so the glyph sits in the
    // wider lower part of the triangle.
    p.drawText(QRectF(0, triangle ? 6 : 0, 32, triangle ? 24 : 31), Qt::AlignCenter,
               QString::fromUtf8(glyphs[kind]));
    return pixmap;
}
