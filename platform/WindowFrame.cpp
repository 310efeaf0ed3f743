#include "platform/WindowFrame.h"

#include <optional>
#include <utility>
#include <vector>

#include <QEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// Watches the window (the sizes it is given) and its native window (the sizes the window system
// reports, and its exposure); owned by the window.
class FrameFollower final : public QObject {
public:
    explicit FrameFollower(QWidget& window) : QObject(&window), m_window(window) {
        window.installEventFilter(this);
        Hook();
    }

    std::optional<QMargins> Frame() {
        Hook();
        Read();
        return m_frame;
    }

    void WhenFramed(std::function<void()> step) {
        m_steps.push_back(std::move(step));
        Hook();
        Run();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window) {
            // The window system's report may come before the window's own resize event: the
            // frame is read as soon as the two agree.
            if (event->type() == QEvent::Resize && !event->spontaneous()) {
                m_given = static_cast<QResizeEvent*>(event)->size();
                Read();
            } else if (event->type() == QEvent::Show) {
                m_hidden = false;
                Hook();
                Run();
            } else if (event->type() == QEvent::WinIdChange) {
                Hook();
                Run();
            } else if (event->type() == QEvent::Hide) {
                m_hidden = true;
            }
        } else if (watched == m_handle) {
            if (event->type() == QEvent::Resize) {
                m_reported = static_cast<QResizeEvent*>(event)->size();
                Run();
            } else if (event->type() == QEvent::Expose) {
                Run();
            }
        }
        return false;
    }

private:
    // A native window made anew (for another owner) is framed anew. It is made at the size the
    // window has, which the window system holds from then on until it reports another.
    void Hook() {
        QWindow* handle = m_window.windowHandle();
        if (handle == m_handle) {
            return;
        }
        if (m_handle) {
            m_handle->removeEventFilter(this);
        }
        m_handle = handle;
        m_frame.reset();
        if (handle) {
            m_given = m_window.size();
            m_reported = handle->geometry().size();
            handle->installEventFilter(this);
        }
    }

    bool Steady() const { return m_handle && m_reported == m_given; }

    // A window hidden again, or whose native window has gone, has no frame until it is shown:
    // the one it had stands. A frame that does not reach around the window is still being
    // resized with it.
    void Read() {
        if (!Steady() || m_hidden || !m_handle->handle()) {
            return;
        }
        const QMargins frame = m_handle->frameMargins();
        if (frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0) {
            m_frame = frame;
        }
    }

    void Run() {
        Read();
        if (m_steps.empty() || !m_handle || !m_handle->isExposed() || !Steady() || !m_frame) {
            return;
        }
        const std::vector<std::function<void()>> steps = std::move(m_steps);
        m_steps.clear();
        for (const std::function<void()>& step : steps) {
            step();
        }
    }

    QWidget& m_window;
    QPointer<QWindow> m_handle;
    QSize m_given;
    QSize m_reported;
    bool m_hidden = false;
    std::optional<QMargins> m_frame;
    std::vector<std::function<void()>> m_steps;
};

FrameFollower* FollowerOf(const QWidget& window) {
    for (QObject* child : window.children()) {
        if (auto* follower = dynamic_cast<FrameFollower*>(child)) {
            return follower;
        }
    }
    return nullptr;
}

FrameFollower& Follower(QWidget& window) {
    FrameFollower* follower = FollowerOf(window);
    return follower ? *follower : *new FrameFollower(window);
}

}  // namespace

void FollowFrame(QWidget& window) {
    Follower(window);
}

QMargins FrameOf(const QWidget& window) {
    if (FrameFollower* follower = FollowerOf(window)) {
        return follower->Frame().value_or(QMargins());
    }
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void WhenFramed(QWidget& window, std::function<void()> step) {
    Follower(window).WhenFramed(std::move(step));
}

}  // namespace platform
