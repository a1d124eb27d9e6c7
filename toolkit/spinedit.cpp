#include "toolkit/spinedit.h"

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

// Only the space counts as a blank: a tab or any other white space makes the text unreadable.
bool isBlank(QChar c) {
    return c == u' ';
}

int decimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9' ? c - u'0' : -1;
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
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
    return checkValue(readValue(text(), m_minValue));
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

// Hexadecimal digits are taken as a 32-bit pattern, the way Delphi's StrToInt reads them:
// "$FFFFFFFF" is -1 and "$80000000" is INT_MIN, and only a pattern wider than 32 bits is out of
// range. A "-" before the prefix negates that pattern in two's complement ("-$FFFFFFFF" is 1,
// "-$80000000" stays INT_MIN). Decimal digits must give a value within the 32-bit range.
int SpinEdit::readValue(const QString& text, int fallback) {
    const QStringView s(text);
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && isBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }

    bool hex = false;
    if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return fallback;

    // The magnitude stops growing as soon as it leaves the range, so any number of digits is safe.
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = hex ? hexDigit(s[i].unicode()) : decimalDigit(s[i].unicode());
        if (digit < 0)
            return fallback;
        magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
        if (magnitude > limit)
            return fallback;
    }

    if (hex) {
        const std::int64_t pattern =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        return wrapToInt32(negative ? -pattern : pattern);
    }
    return static_cast<int>(negative ? -static_cast<std::int64_t>(magnitude)
                                     : static_cast<std::int64_t>(magnitude));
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
