#include "toolkit/spinedit.h"

#include "toolkit/spinvalue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <algorithm>
#include <cstdint>

namespace toolkit {

namespace {

// Narrow, so that even a small box keeps most of its width for the digits.
constexpr int ButtonWidth = 13;
constexpr int FirstRepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 100;

// Two's complement wrap: the step past INT_MAX lands on INT_MIN, as unchecked 32-bit arithmetic
// would, instead of being undefined.
int wrapToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

bool isControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

QToolButton* makeArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    // QAbstractButton's auto-repeat gives exactly the stepping wanted: clicked() after the
    // delay, then at each interval while the button is down under the pointer, and once more
    // when the button is released over it; a release elsewhere adds nothing.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(FirstRepeatDelayMs);
    button->setAutoRepeatInterval(RepeatIntervalMs);
    return button;
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_up(makeArrowButton(Qt::UpArrow, this)),
      m_down(makeArrowButton(Qt::DownArrow, this)) {
    m_edit->setFocusPolicy(Qt::ClickFocus);
    // Input-method commits would bypass the key filter; a number box needs no composition.
    m_edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusProxy(m_edit);
    layoutChildren();

    m_edit->installEventFilter(this);
    m_up->installEventFilter(this);
    m_down->installEventFilter(this);
    installEventFilter(this);

    // textChanged, not textEdited: writes must raise the event too, synchronously. The line
    // edit emits it once per edit and not at all for an equal text.
    connect(m_edit, &QLineEdit::textChanged, this, [this] { emit changed(); });
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

int SpinEdit::value() const {
    return checkValue(readSpinValue(text(), m_minValue));
}

void SpinEdit::setValue(int value) {
    // QLineEdit::setText emits textChanged before returning, and only for a different text.
    m_edit->setText(QString::number(checkValue(value)));
}

QString SpinEdit::text() const {
    return m_edit->text();
}

void SpinEdit::setText(const QString& text) {
    m_edit->setText(text);
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel:
        // Accepted as well as filtered: an ignored wheel event would travel on to the parent.
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (watched == m_edit)
            return keyPressed(static_cast<QKeyEvent*>(event));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void SpinEdit::layoutChildren() {
    const int buttonWidth = std::min(ButtonWidth, width());
    const int left = width() - buttonWidth;
    const int upHeight = height() / 2;
    m_edit->setGeometry(0, 0, left, height());
    m_up->setGeometry(left, 0, buttonWidth, upHeight);
    m_down->setGeometry(left, upHeight, buttonWidth, height() - upHeight);
}

void SpinEdit::step(int direction) {
    const std::int64_t next =
        static_cast<std::int64_t>(value()) + static_cast<std::int64_t>(direction) * m_increment;
    setValue(wrapToInt32(next));
}

int SpinEdit::checkValue(int value) const {
    // Not std::clamp: the limits may arrive in either order while they are being set.
    if (m_minValue == m_maxValue)
        return value;
    if (value < m_minValue)
        return m_minValue;
    if (value > m_maxValue)
        return m_maxValue;
    return value;
}

bool SpinEdit::keyPressed(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        event->accept();
        step(key == Qt::Key_Up ? 1 : -1);
        emit keyDown(key, modifiers);
        return true;
    }
    emit keyDown(key, modifiers);
    if (isTypedCharAccepted(event))
        return false;
    event->accept();
    QApplication::beep();
    return true;
}

bool SpinEdit::isTypedCharAccepted(const QKeyEvent* event) {
    // Enter types a carriage return whatever text the platform attaches to the key.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return false;
    // The line edit types nothing under Ctrl or Ctrl+Shift (shortcuts), and everything else
    // that carries printable text, so the filter follows the same line.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return true;

    const QString text = event->text();
    if (text == QLocale().decimalPoint())
        return true;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || (isControl(c) && c != u'\r');
    });
}

} // namespace toolkit
