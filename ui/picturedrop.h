#pragma once

#include <QObject>
#include <exception>
#include <functional>

class QMimeData;
class QWidget;

// Makes a control a drop target for pictures: image data, files (by URL) and text. Installed as
// an event filter, so the control's own class stays as it is.
//
// A drop only reads, as a paste does: it is taken as a copy whatever action the source proposes,
// never as a move, after which the source would delete what was dragged. A source that offers
// no copy is refused.
//
// The handler runs inside the drop, while the dragged data can still be read; what it throws is
// caught and rethrown to `failed` once the drop has finished, so that an error box never blocks
// the program that started the drag.
class PictureDrop : public QObject {
public:
    using Handler = std::function<void(const QMimeData& data)>;
    using FailureHandler = std::function<void(std::exception_ptr error)>;

    PictureDrop(QWidget* target, Handler dropped, FailureHandler failed);

    static bool offersPicture(const QMimeData& data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_dropped;
    FailureHandler m_failed;
};
