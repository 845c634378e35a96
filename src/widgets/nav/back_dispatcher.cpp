#include "widgets/nav/back_dispatcher.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>

namespace quorvel::widgets {

BackDispatcher::BackDispatcher(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

BackDispatcher *BackDispatcher::instance()
{
    static QPointer<BackDispatcher> dispatcher;
    if (!dispatcher)
        dispatcher = new BackDispatcher(QCoreApplication::instance());
    return dispatcher;
}

BackDispatcher *BackDispatcher::create(QQmlEngine *, QJSEngine *)
{
    auto *dispatcher = instance();
    QJSEngine::setObjectOwnership(dispatcher, QJSEngine::CppOwnership);
    return dispatcher;
}

int BackDispatcher::push(Handler handler, QObject *owner)
{
    const int id = m_nextId++;
    m_entries.push_back({id, std::move(handler), owner, owner != nullptr, nullptr});
    if (owner)
        connect(owner, &QObject::destroyed, this, [this, id] { remove(id); });
    refreshActive();
    emit countChanged();
    return id;
}

int BackDispatcher::push(const QJSValue &fn, QObject *owner)
{
    if (!fn.isCallable())
        return 0;
    return push([fn](Source source) {
        const QJSValue ret = QJSValue(fn).call({QJSValue(static_cast<int>(source))});
        return ret.toBool();
    }, owner);
}

void BackDispatcher::remove(int id)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry &e) { return e.id == id; });
    if (it == m_entries.end())
        return;
    m_entries.erase(it);
    refreshActive();
    emit countChanged();
}

void BackDispatcher::refreshActive()
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].element)
            m_entries[i].element->setActive(i + 1 == m_entries.size());
    }
}

void BackDispatcher::addHandler(BackHandler *handler)
{
    QPointer<BackHandler> guard(handler);
    const int id = m_nextId++;
    m_entries.push_back({id, [guard](Source source) {
        if (guard)
            emit guard->activated(source);
        return true;
    }, handler, true, handler});
    refreshActive();
    emit countChanged();
}

void BackDispatcher::removeHandler(BackHandler *handler)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [handler](const Entry &e) { return e.element == handler; });
    if (it != m_entries.end())
        remove(it->id);
    handler->setActive(false);
}

bool BackDispatcher::dispatch(Source source)
{
    // Ids, not iterators: a handler may push or remove handlers while it runs.
    std::vector<int> ids;
    ids.reserve(m_entries.size());
    for (const auto &e : m_entries)
        ids.push_back(e.id);
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry &e) { return e.id == *id; });
        if (it == m_entries.end() || (it->hasOwner && !it->owner))
            continue;
        Handler handler = it->handler;
        if (handler(source))
            return true;
    }
    if (isBlocked())
        return true;
    emit unhandled(source);
    return false;
}

void BackDispatcher::block()
{
    if (++m_blockCount == 1)
        emit blockedChanged();
}

void BackDispatcher::unblock()
{
    if (m_blockCount == 0)
        return;
    if (--m_blockCount == 0)
        emit blockedChanged();
}

namespace {

// Whether `watched` is one of the application's windows, found by address: the
// filter sees every object, among them the web engine's, which carry no run-time
// type information, so not even a cast may be called on one.
bool isWindow(const QObject *watched)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [watched](const QWindow *window) { return static_cast<const QObject *>(window) == watched; });
}

} // namespace

bool BackDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    // Only the window's own copy of an input event: Qt Quick sends it on to items too.
    if (!isWindow(watched))
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        Source source;
        if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier)
            source = EscapeKey;
        else if (key->key() == Qt::Key_Left && mods == Qt::AltModifier)
            source = AltLeft;
        else if (key->key() == Qt::Key_Back)
            source = BackKey;
        else
            return false;
        if (key->isAutoRepeat())
            return !m_entries.empty();
        return dispatch(source);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::BackButton)
            return dispatch(MouseBack);
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
        // The release of a back press that was taken must not reach the page either.
        return static_cast<QMouseEvent *>(event)->button() == Qt::BackButton;
    }
    return false;
}

BackHandler::BackHandler(QObject *parent)
    : QObject(parent)
{
}

BackHandler::~BackHandler()
{
    if (m_registered)
        BackDispatcher::instance()->removeHandler(this);
}

void BackHandler::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
    sync();
}

void BackHandler::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

void BackHandler::componentComplete()
{
    m_complete = true;
    sync();
}

void BackHandler::sync()
{
    if (!m_complete)
        return;
    const bool want = m_enabled;
    if (want == m_registered)
        return;
    m_registered = want;
    if (want)
        BackDispatcher::instance()->addHandler(this);
    else
        BackDispatcher::instance()->removeHandler(this);
}

} // namespace quorvel::widgets

#include "moc_back_dispatcher.cpp"
