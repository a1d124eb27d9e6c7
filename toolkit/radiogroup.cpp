#include "toolkit/radiogroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <algorithm>

namespace toolkit {

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : GroupBox(caption, parent), m_group(new QButtonGroup(this)) {
    // Every user choice (mouse, Space, arrow keys, mnemonic) ends in a click of a button, which
    // the group reports here; setChecked() reports nothing, so setItemIndex() stays silent.
    connect(m_group, &QButtonGroup::idClicked, this, [this] { userClicked(); });
}

void RadioGroup::setItems(const QStringList& items) {
    for (QRadioButton* button : m_buttons)
        delete button;
    m_buttons.clear();
    m_index = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
        button->installEventFilter(this);
        button->show();
        m_buttons.push_back(button);
    }
    updateTabStop();
    layoutButtons();
}

int RadioGroup::count() const {
    return static_cast<int>(m_buttons.size());
}

QRadioButton* RadioGroup::button(int index) const {
    if (index < 0 || index >= count())
        return nullptr;
    return m_buttons[static_cast<std::size_t>(index)];
}

int RadioGroup::itemIndex() const {
    return m_index;
}

void RadioGroup::setItemIndex(int index) {
    index = std::min(std::max(index, -1), count() - 1);
    if (index == m_index)
        return;
    if (index < 0) {
        // An exclusive group keeps its checked button; only a non-exclusive one lets it go.
        m_group->setExclusive(false);
        button(m_index)->setChecked(false);
        m_group->setExclusive(true);
    } else {
        button(index)->setChecked(true);
    }
    m_index = index;
    updateTabStop();
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    GroupBox::resizeEvent(event);
    layoutButtons();
}

void RadioGroup::changeEvent(QEvent* event) {
    GroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layoutButtons();
}

// A button that takes the focus becomes Qt's tab stop of the group even when it is not
// selected (a press dragged off it, arrow keys with nothing selected); once the focus leaves
// it, the selected button is the tab stop again.
bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), watched);
    if (found == m_buttons.end())
        return GroupBox::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut)
        updateTabStop();
    if (event->type() == QEvent::KeyPress) {
        const int step = arrowStep(static_cast<QKeyEvent*>(event)->key());
        if (step != 0) {
            const int n = count();
            moveTo((static_cast<int>(found - m_buttons.begin()) + step + n) % n);
            return true;
        }
    }
    return GroupBox::eventFilter(watched, event);
}

// Qt moves between radio buttons by their places on the screen and stops at the ends; the
// group moves by item order instead and wraps.
int RadioGroup::arrowStep(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    default:
        return 0;
    }
}

void RadioGroup::moveTo(int index) {
    QRadioButton* item = button(index);
    item->setFocus(Qt::OtherFocusReason);
    // A click is the user's choice: it goes through userClicked() like a mouse click.
    item->click();
}

void RadioGroup::layoutButtons() {
    if (m_buttons.empty())
        return;
    const QRect area = contentsRect();
    const int rows = count();
    const int rowHeight = area.height() / rows;
    const int top = area.top() + area.height() % rows / 2;
    // A radio button takes clicks on its indicator and text only, so it is no wider than those.
    for (int i = 0; i < rows; ++i) {
        QRadioButton* item = m_buttons[static_cast<std::size_t>(i)];
        item->setGeometry(area.left(), top + i * rowHeight,
                          std::min(item->sizeHint().width(), area.width()), rowHeight);
    }
}

void RadioGroup::updateTabStop() {
    const int tabStop = std::max(m_index, 0);
    for (int i = 0; i < count(); ++i) {
        QRadioButton* item = m_buttons[static_cast<std::size_t>(i)];
        const Qt::FocusPolicy policy = item->focusPolicy();
        item->setFocusPolicy(i == tabStop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                          : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

void RadioGroup::userClicked() {
    const int selected = m_group->checkedId();
    if (selected == m_index)
        return;
    m_index = selected;
    updateTabStop();
    emit clicked();
}

} // namespace toolkit
