#pragma once

#include <QPlainTextEdit>
#include <functional>

class QMenu;

namespace toolkit {

// A multi-line text box whose whole text is replaced often, as by a generator.
//
// Differences from QPlainTextEdit:
// - setText() replaces only the lines that differ from the shown ones, so a new text that
//   changes one line of a long text lays out and repaints one line; an equal text changes
//   nothing and emits nothing. The scroll position stays where it was, and the caret keeps its
//   line and column (clamped to the line's new length), also in a line that changed; a
//   selection stays where both of its ends still fit;
// - setText() clears the undo history, as setPlainText() does, so an undo can never bring back
//   a text that setText() replaced;
// - lines never wrap; the horizontal scroll bar is always there, a vertical one never;
// - setMenuExtension() adds entries at the end of the standard context menu.
class Memo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit Memo(const QString& text, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Lines end with "\r\n" or "\n".
    void setText(const QString& text);

    // Called with the standard context menu each time it opens, to add entries at its end.
    void setMenuExtension(std::function<void(QMenu&)> extend);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool shows(const QStringList& lines) const;

    std::function<void(QMenu&)> m_extendMenu;
};

} // namespace toolkit
