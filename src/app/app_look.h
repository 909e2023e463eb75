#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>

class QApplication;
class QLCDNumber;
class QPushButton;
class QWidget;

// The one look of every window: the style sheet of assets/style.qss and the Noto CJK
// fonts, set explicitly so Chinese text never falls back to whatever font is found.
void applyLook(QApplication& app);

// The desktop's standard dialogs (files, printing, the calendar) speak Chinese like the
// rest of the program, when Qt's own Chinese translations are installed.
void installChineseTranslations(QApplication& app);

// Sans for ordinary text; serif where a window asks for 宋体. Sizes in pixels.
QFont sansFont(int pixelSize, bool bold = false);
QFont serifFont(int pixelSize, bool bold = false);

// A colour written as the program's colour numbers: 0x00BBGGRR, so 255 is red.
QColor colorFromBgr(quint32 bgr);

// A window's command button: never a default button, so Enter never presses it.
QPushButton* makeCommandButton(const QString& caption, const char* objectName, QWidget* parent);
// A command of a window whose keys answer the question on display: it takes no focus, so
// Enter, Backspace and the letters always reach the window.
QPushButton* makeKeylessCommand(const QString& caption, const char* objectName, QWidget* parent);
// A command of a browser's command column (the chapter browser, the register): a little
// taller than a dialog's, so the column reads as the window's main choices.
QPushButton* makeBrowserCommand(const QString& caption, const char* objectName, QWidget* parent);

// A five-digit read-out of a count (the totals of the browsers and the register).
QLCDNumber* makeReadout(const char* objectName, QWidget* parent);

// Makes a widget a borderless window whose teal title strip (see TitleStrip) moves it.
void makeBorderless(QWidget* window);

// The message icons in the program's palette, 32 x 32: the message dialog's pages 0, 1
// and 2, and the question of the standard message boxes.
enum class MessageIcon { Information = 0, Warning = 1, Error = 2, Question = 3 };
QPixmap messageIcon(MessageIcon icon, qreal devicePixelRatio);
