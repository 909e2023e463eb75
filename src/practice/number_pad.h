#pragma once

#include <QGroupBox>
#include <QHash>
#include <QPixmap>
#include <QVector>

class PictureButton;
class QGridLayout;
class ReleasableGroup;

// The question-number pad: `count` picture buttons captioned "1".."count" (objectNames
// btnNumber1..), numbered down each column of `rows`, exactly one pressed at a time. A
// button stands for a record number (bind); one bound to 0 is disabled. Its pictures
// show the state of its question (Mark), and a corner mark may flag it.
class NumberPad : public QGroupBox {
    Q_OBJECT
  public:
    // The normal and pressed pictures of a button, by the state of its question.
    enum class Mark {
        Unanswered,  // vorbup / vorbdw: not answered in this sitting, or no question
        Answered,    // vorbover / vorbdw: answered, no verdict shown (an exam under way)
        Right,       // vorbyes / vorbdw_r
        Wrong,       // vorbno / vorbdw_w
    };
    // The picture files (below AppPath + "pic/", without ".bmp") of a mark.
    static QString normalPicture(Mark mark);
    static QString pressedPicture(Mark mark);
    // The mark of an answer against the correct one: none given is Unanswered.
    static Mark verdictMark(const QString& given, const QString& correct);

    NumberPad(const QString& title, int count, int rows, QWidget* parent = nullptr);

    // Loads the pictures the `marks` need; false when a file cannot be read.
    bool loadPictures(const QList<Mark>& marks);

    int count() const { return static_cast<int>(buttons_.size()); }
    const QVector<PictureButton*>& buttons() const { return buttons_; }

    // Button `index` (0-based) stands for record `recNo`: enabled, or disabled for 0.
    void bind(int index, int recNo);
    int recNoAt(int index) const;
    // Both pictures of button `index`, or only its normal or its pressed one.
    void setMark(int index, Mark mark);
    void setNormalMark(int index, Mark mark);
    void setPressedMark(int index, Mark mark);

    // Presses button `index`, releasing the one pressed before; questionChosen follows,
    // also when it was pressed already. Quietly: no signal.
    void press(int index);
    void pressQuietly(int index);
    // The pressed button, or -1.
    int pressedIndex() const;

    // Flags of the sitting (the corner mark).
    void setFlagged(int index, bool on);
    bool isFlagged(int index) const;
    int flaggedCount() const;
    void clearFlags();

    // Button size, caption font size and spacing of a layout.
    void setMetrics(const QSize& buttonSize, int fontPixels, int spacing);

  signals:
    // A button was pressed: its record number (0 for a disabled one).
    void questionChosen(int recNo);

  private:
    void setPicture(int index, const QString& normal, const QString& pressed);

    QGridLayout* grid_ = nullptr;
    ReleasableGroup* group_ = nullptr;
    QVector<PictureButton*> buttons_;
    QHash<QString, QPixmap> pictures_;
};
