#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

// A small formatting bar over one or more rich-text editors: bold, italic, underline,
// text colour, size and a picture from a file. It acts on the editor that last had the
// focus (the first one added until then) and shows that editor's format at the cursor.
// Its controls take no focus, so the editor keeps the cursor and the selection.
class FormatBar : public QWidget {
    Q_OBJECT
  public:
    explicit FormatBar(QWidget* parent = nullptr);

    void addEditor(QTextEdit* editor);
    QTextEdit* target() const { return target_; }

    // The colours offered, and the sizes in points.
    static QList<QColor> colours();
    static QList<double> pointSizes();

    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setColour(const QColor& colour);
    void setPointSize(double points);
    // Asks for a picture file and puts the picture at the cursor.
    void insertPictureFile();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setTarget(QTextEdit* editor);
    void merge(const QTextCharFormat& format);
    void showFormat(const QTextCharFormat& format);

    QPointer<QTextEdit> target_;
    QToolButton* bold_;
    QToolButton* italic_;
    QToolButton* underline_;
    QToolButton* colour_;
    QComboBox* size_;
    QToolButton* picture_;
};
