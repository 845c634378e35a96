#include "platform/window.h"

#include "common/common_print.h"
#include "models/display_texts.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>

#ifdef Q_OS_WIN
#include <windows.h>
#include <dwmapi.h>
#endif

namespace quorvel::platform {

WindowPlacement placeWindow(const models::WindowProps &props, const QList<QRect> &displays)
{
    const QSizeF sizeF = models::WindowPropsExt::size(props);
    WindowPlacement placement;
    placement.size = QSize(qRound(sizeF.width()), qRound(sizeF.height()));
    const double left = props.left.value_or(0);
    const double top = props.top.value_or(0);
    if (left == 0 && top == 0) {
        placement.position = WindowPlacement::Position::centre;
        return placement;
    }
    const QPointF topLeft(left, top);
    const QPointF bottomRight = topLeft + QPointF(sizeF.width(), sizeF.height());
    for (const auto &display : displays) {
        const QRectF area(display);
        const auto holds = [&area](QPointF p) {
            return p.x() >= area.left() && p.x() <= area.left() + area.width() && p.y() >= area.top()
                && p.y() <= area.top() + area.height();
        };
        if (holds(topLeft) || holds(bottomRight)) {
            placement.position = WindowPlacement::Position::moveTo;
            placement.topLeft = QPoint(qRound(left), qRound(top));
            return placement;
        }
    }
    placement.position = WindowPlacement::Position::systemChoice;
    return placement;
}

// ---------------------------------------------------------------------------

Render::Render(common::Throttler &throttler, std::function<void(bool paused)> apply)
    : m_throttler(throttler), m_apply(std::move(apply))
{
}

void Render::pause()
{
    m_throttler.call(models::FunctionTag::renderPause, [this] { doPause(); }, kPauseDelay);
}

void Render::resume()
{
    m_throttler.cancel();
    doResume();
}

void Render::active()
{
    resume();
    pause();
}

void Render::doPause()
{
    if (m_paused)
        return;
    m_paused = true;
    if (m_apply)
        m_apply(true);
    common::commonPrint().log(QStringLiteral("pause"));
}

void Render::doResume()
{
    if (!m_paused)
        return;
    m_paused = false;
    if (m_apply)
        m_apply(false);
    common::commonPrint().log(QStringLiteral("resume"));
}

// ---------------------------------------------------------------------------

Window::Window(QWindow *window, Render &render, QObject *parent) : QObject(parent), m_window(window), m_render(render)
{
    if (!m_window)
        return;
    m_window->installEventFilter(this);
    // The state signal, not the event: it also follows the changes made
    // through QWindow itself, which no platform event reports back.
    m_minimized = m_window->windowStates() & Qt::WindowMinimized;
    connect(m_window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        const bool minimized = state == Qt::WindowMinimized;
        if (minimized == m_minimized)
            return;
        m_minimized = minimized;
        if (minimized)
            Q_EMIT this->minimized();
        else
            Q_EMIT restored();
    });
}

void Window::init(const models::WindowProps &props)
{
    if (!m_window)
        return;
    QList<QRect> displays;
    for (const auto *screen : QGuiApplication::screens())
        displays.append(screen->availableGeometry());
    const auto placement = placeWindow(props, displays);
    // The client draws its own title bar.
    m_window->setFlag(Qt::FramelessWindowHint, true);
    m_window->setMinimumSize(kMinimumWindowSize);
    if (m_window->windowStates() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized))
        m_window->setWindowStates(Qt::WindowNoState);
    m_window->resize(placement.size);
    switch (placement.position) {
    case WindowPlacement::Position::moveTo:
        m_window->setPosition(placement.topLeft);
        break;
    case WindowPlacement::Position::centre:
        if (const auto *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen()) {
            const auto area = screen->availableGeometry();
            m_window->setPosition(area.center() - QPoint(placement.size.width() / 2, placement.size.height() / 2));
        }
        break;
    case WindowPlacement::Position::systemChoice:
        break;
    }
    m_preventClose = true;
}

void Window::show()
{
    m_render.resume();
    if (!m_window)
        return;
    if (m_window->windowStates() & Qt::WindowMinimized)
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void Window::hide()
{
    m_render.pause();
    if (m_window)
        m_window->hide();
}

void Window::close()
{
    if (!m_window)
        return;
    m_closing = true;
    m_window->close();
    m_closing = false;
}

bool Window::isVisible() const
{
    const bool visible = m_window && m_window->isVisible();
    common::commonPrint().log(QStringLiteral("window visible check: ") + (visible ? QStringLiteral("true") : QStringLiteral("false")));
    return visible;
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Close:
        if (m_preventClose && !m_closing) {
            event->ignore();
            Q_EMIT closeRequested();
            return true;
        }
        break;
    // A minimised window has no place or size worth keeping (Windows parks it
    // far off screen), so its geometry is not reported until it comes back.
    case QEvent::Move:
        if (!m_minimized)
            Q_EMIT moved(static_cast<QMoveEvent *>(event)->pos());
        break;
    case QEvent::Resize:
        if (!m_minimized)
            Q_EMIT resized(static_cast<QResizeEvent *>(event)->size());
        break;
    case QEvent::FocusIn:
        Q_EMIT focused();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

WindowExtManager::WindowExtManager(QObject *parent) : QObject(parent)
{
    // The session ending is this desktop's way of asking the process to end.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager &) { handleCall(QStringLiteral("shouldTerminate")); });
    }
}

void WindowExtManager::addListener(WindowExtListener *listener)
{
    if (listener && !m_listeners.contains(listener))
        m_listeners.append(listener);
}

void WindowExtManager::removeListener(WindowExtListener *listener)
{
    m_listeners.removeAll(listener);
}

void WindowExtManager::handleCall(const QString &method)
{
    const auto listeners = m_listeners; // a listener may remove itself
    if (method == QLatin1String("taskbarCreated")) {
        for (auto *listener : listeners)
            listener->onTaskbarCreated();
    } else if (method == QLatin1String("shouldTerminate")) {
        for (auto *listener : listeners)
            listener->onShouldTerminate();
    }
}

void WindowExtManager::setWindowCornerPreference(QWindow *window, bool round)
{
#ifdef Q_OS_WIN
    if (!window)
        return;
    // DWMWA_WINDOW_CORNER_PREFERENCE (33): DWMWCP_ROUND (2) or DWMWCP_DONOTROUND (1).
    const DWORD preference = round ? 2 : 1;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), 33, &preference, sizeof(preference));
#else
    Q_UNUSED(window);
    Q_UNUSED(round);
#endif
}

} // namespace quorvel::platform

#include "moc_window.cpp"
