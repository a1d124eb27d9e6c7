#pragma once

#include <QLabel>

namespace toolkit {

// A text label that reports clicks.
//
// Differences from QLabel: clicked() follows a left press and release over the label (the
// second press of a double click starts no click); with autoSize() the label keeps its size
// fitted to its caption, through setCaption() and font changes.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(const QString& caption, QWidget* parent = nullptr);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    void setCaption(const QString& caption);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void changeEvent(QEvent* event) override;

    bool m_autoSize = false;
    bool m_pressed = false;
};

} // namespace toolkit
