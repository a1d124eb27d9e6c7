#include "toolkit/groupbox.h"

#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace toolkit {

namespace {

// The caption stands this far in from the frame's left edge, so the frame's corner shows.
constexpr int CaptionIndent = 8;
// The gap the frame line leaves on each side of the caption.
constexpr int CaptionGap = 2;

} // namespace

GroupBox::GroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

QRect GroupBox::captionRect() const {
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, title());
    return QRect(CaptionIndent, 0, std::min(text.width(), width() - 2 * CaptionIndent),
                 text.height());
}

QRect GroupBox::frameRect() const {
    const int middle = title().isEmpty() ? 0 : captionRect().center().y();
    return QRect(0, middle, width(), height() - middle);
}

void GroupBox::paintEvent(QPaintEvent* event) {
    if (isCheckable()) {
        QGroupBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect caption = captionRect();
    const QRect frame = frameRect();

    painter.save();
    QRegion clip(rect());
    if (!title().isEmpty())
        clip -= caption.adjusted(-CaptionGap, 0, CaptionGap, 0);
    painter.setClipRegion(clip);
    // An etched line, light below dark, as group frames are drawn where captions sit on them.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    painter.restore();

    if (!title().isEmpty()) {
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        int flags = Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignVCenter;
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
            flags |= Qt::TextHideMnemonic;
        style()->drawItemText(&painter, caption, flags, palette(), isEnabled(), title(),
                              QPalette::WindowText);
    }
}

} // namespace toolkit
