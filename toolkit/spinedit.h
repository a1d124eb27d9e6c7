#pragma once

#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QToolButton;
class QTimer;

namespace toolkit {

// A number box with an up and a down arrow button beside a one-line text box.
//
// Differences from QSpinBox:
// - the value is read from the whole text each time by readSpinValue(): any text it cannot read
//   reads as minValue(). Reading never changes the text;
// - no clamping while minValue() equals maxValue() (the default 0 and 0), on read or write;
// - setValue() writes the decimal text; when it differs from the old text changed() is emitted
//   at once, inside the write, so a handler that writes its own box runs again nested. An equal
//   text emits nothing;
// - changed() is emitted for every change of the text: typed, deleted, pasted, cut or written;
// - the Up and Down keys and the arrow buttons write value() +/- increment(); a button steps
//   when released over it and, while held, 400 ms after the press and then every 100 ms; for an
//   arrow key the step comes first and keyDown() follows; the mouse wheel does not step;
// - a typed character passes only if it is a digit, "+", "-", the locale's decimal separator or
//   a control character other than carriage return; any other (blank and Enter included) is
//   dropped with a beep. keyDown() is emitted for every key press, dropped or not. Pasted text
//   is not filtered;
// - leaving the box changes nothing;
// - not a tab stop: the box takes the focus by mouse only.
class SpinEdit : public QWidget {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int value() const;
    void setValue(int value);

    int increment() const { return m_increment; }
    void setIncrement(int increment) { m_increment = increment; }
    int minValue() const { return m_minValue; }
    void setMinValue(int value) { m_minValue = value; }
    int maxValue() const { return m_maxValue; }
    void setMaxValue(int value) { m_maxValue = value; }

    QString text() const;
    // Replaces the text as a paste over the whole text would: unfiltered, changed() when the
    // text differs.
    void setText(const QString& text);

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void changed();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();
    void step(int direction);
    // The value limited to [minValue(), maxValue()], unless the two are equal.
    int checkValue(int value) const;
    // Returns true when the key is consumed here rather than passed on to the line edit.
    bool keyPressed(QKeyEvent* event);
    static bool isTypedCharAccepted(const QKeyEvent* event);

    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_increment = 1;
    int m_minValue = 0;
    int m_maxValue = 0;
};

} // namespace toolkit
