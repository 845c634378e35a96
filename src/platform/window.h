#pragma once
// The one main window: its first size and place, showing and hiding (which
// resume and pause frame production), closing that only asks, and the
// native window events the window managers listen to.
#include "common/debouncer.h"
#include "models/config.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWindow>

#include <functional>

namespace quorvel::platform {

inline constexpr QSize kMinimumWindowSize{380, 400};

/// Where the window opens.
struct WindowPlacement
{
    enum class Position { centre, moveTo, systemChoice };

    QSize size;
    Position position = Position::centre;
    QPoint topLeft; // for moveTo

    bool operator==(const WindowPlacement &) const = default;
};

/// The stored size when plausible, else 820 by 780; the stored place when a
/// display (given by its available geometry) still holds the window's top-left
/// or bottom-right corner; centred when both coordinates are 0 or missing.
[[nodiscard]] WindowPlacement placeWindow(const models::WindowProps &props, const QList<QRect> &displays);

/// Frame production: paused 5 s after the window went away, resumed at once
/// when it comes back.
class Render
{
public:
    static constexpr std::chrono::milliseconds kPauseDelay{5000};

    /// `apply(paused)` stops or restarts frames on the window.
    Render(common::Throttler &throttler, std::function<void(bool paused)> apply);

    void pause();
    void resume();
    /// Frames flow now and stop 5 s later unless something resumes them.
    void active();
    [[nodiscard]] bool isPaused() const { return m_paused; }

private:
    void doPause();
    void doResume();

    common::Throttler &m_throttler;
    std::function<void(bool)> m_apply;
    bool m_paused = false;
};

/// The window facility on a QWindow (the application's QQuickWindow).
class Window : public QObject
{
    Q_OBJECT
public:
    Window(QWindow *window, Render &render, QObject *parent = nullptr);

    /// Size, minimum size, frameless title bar and place; the window stays hidden.
    /// The single-instance lock and the URL schemes come first, in main.
    void init(const models::WindowProps &props);
    void show();
    void hide();
    void close();
    [[nodiscard]] bool isVisible() const;

    /// While set, closing the window only emits closeRequested.
    void setPreventClose(bool prevent) { m_preventClose = prevent; }

Q_SIGNALS:
    void closeRequested();
    /// The window's events as the system reports them: the new top-left corner
    /// and size (not while minimised), minimised, back from minimised, and
    /// keyboard focus gained.
    void moved(QPoint topLeft);
    void resized(QSize size);
    void minimized();
    void restored();
    void focused();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> m_window;
    Render &m_render;
    bool m_preventClose = false;
    bool m_closing = false;
    bool m_minimized = false;
};

/// Listeners for the native window events: the taskbar came back, and the
/// system asks the process to end.
class WindowExtListener
{
public:
    virtual ~WindowExtListener() = default;
    virtual void onTaskbarCreated() {}
    virtual void onShouldTerminate() {}
};

class WindowExtManager : public QObject
{
    Q_OBJECT
public:
    explicit WindowExtManager(QObject *parent = nullptr);

    void addListener(WindowExtListener *listener);
    void removeListener(WindowExtListener *listener);
    /// An incoming call by name; other names are ignored.
    void handleCall(const QString &method);
    /// Rounded or square corners (Windows 11); other platforms leave the corners to the desktop.
    void setWindowCornerPreference(QWindow *window, bool round);

private:
    QList<WindowExtListener *> m_listeners;
};

} // namespace quorvel::platform
