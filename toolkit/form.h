#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace toolkit {

class Application;

// Which edges of its parent a control keeps its distance to when the parent is resized.
enum Anchor : unsigned {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
};

// A top-level window built in code. The form owns its QWidget rather than being one, so a
// derived window may have fields of any name (`width`, `height`, ...).
//
// Differences from a plain QWidget window:
// - the minimum size is given for the outer frame and translated to the client area with the
//   window manager's frame once it is known, with the assumed frame before;
// - the title bar offers the system menu and minimize only, never maximize;
// - anchors: a control anchored left and right widens with its parent, one anchored right (or
//   bottom) only keeps its distance to that edge; the distances are those at setAnchors();
// - first shown centred on the bounding rectangle of all screens, clamped to its top-left edge;
// - never shows scroll bars.
class Form : public QObject {
public:
    explicit Form(Application* owner);
    ~Form() override;

    QWidget* window() const { return m_window.get(); }
    Application* owner() const { return m_owner; }

    void setCaption(const QString& caption);
    void setClientSize(int width, int height);
    void setMinimumOuterSize(int width, int height);
    // The frame's width and height beyond the client area to reckon with until the platform
    // reports the frame of the shown window, which a bare X server without a window manager
    // never does. None by default.
    void setAssumedFrame(int width, int height);
    void setFont(const QFont& font);

    // Records the control's current distances to its parent's edges (the bottom one to the top of
    // the bottom band); the parent's resizes keep the anchored ones. Left and top only (the
    // default) keeps the control in place.
    void setAnchors(QWidget* control, unsigned anchors);

    // A band of `height` pixels added below the layout, for a control that comes and goes: the
    // client area and its minimum grow (or shrink) by the change, and the controls anchored to
    // the bottom keep their distances to the band's top, so that every other control keeps its
    // place. None (0) by default.
    void setBottomBand(int height);
    int bottomBand() const { return m_bottomBand; }

    // Shows the window; the first time it is also placed centred on the whole desktop.
    void show();

    // The frame's width and height beyond the client area: measured when known, else assumed.
    QSize frameExtent() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchored;
    void applyAnchors(QWidget* parent);
    void applyMinimumSize();
    void centreOnDesktop();
    void updateFrame();

    Application* m_owner;
    std::unique_ptr<QWidget> m_window;
    QSize m_minimumOuter;
    QSize m_assumedFrame{0, 0};
    int m_bottomBand = 0;
    bool m_placed = false;
    // Known only once the platform reports a frame around the shown window.
    std::optional<QSize> m_frameExtent;
    std::vector<std::unique_ptr<Anchored>> m_anchored;
};

} // namespace toolkit
