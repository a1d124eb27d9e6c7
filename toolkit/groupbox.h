#pragma once

#include <QGroupBox>

namespace toolkit {

// A captioned frame around a group of controls, drawn with the caption on the frame's top line.
//
// Differences from QGroupBox: the frame's top line runs through the caption's vertical middle
// and breaks for the caption, instead of lying below the caption as the desktop styles draw it,
// so children placed from just below the caption's middle line sit inside the frame. The
// caption stands at the top, indented from the left edge; the contents rectangle is the
// style's. Checkable boxes are drawn by the style as before.
class GroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit GroupBox(const QString& caption, QWidget* parent = nullptr);

    // The rectangle of the frame: its top edge is the caption's middle line.
    QRect frameRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect captionRect() const;
};

} // namespace toolkit
