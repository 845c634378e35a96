#include "manager/status_manager.h"

#include "common/common_print.h"

#include <QUuid>

#include <algorithm>

namespace quorvel::manager {

StatusManager::StatusManager(std::shared_ptr<common::TimerSource> timers, QObject *parent)
    : QObject(parent)
    , m_timers(std::move(timers))
{
}

StatusManager::~StatusManager()
{
    for (const auto id : std::as_const(m_timerIds))
        m_timers->cancel(id);
}

QString StatusManager::message(const QString &text, std::optional<models::MessageActionState> actionState)
{
    models::CommonMessage toast;
    toast.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    toast.text = text;
    toast.actionState = std::move(actionState);
    const QString id = toast.id;
    m_queue.push_back(std::move(toast));
    common::commonPrint().log(QStringLiteral("message: ") + text);
    processQueue();
    return id;
}

void StatusManager::processQueue()
{
    if (m_isShowing || m_queue.empty())
        return;
    m_isShowing = true;
    auto toast = std::move(m_queue.front());
    m_queue.pop_front();
    const QString id = toast.id;
    const auto duration = std::chrono::duration_cast<std::chrono::milliseconds>(toast.duration);
    auto next = m_messages;
    next.append(std::move(toast));
    m_messages = std::move(next);
    m_timerIds.insert(id, m_timers->startSingleShot(duration, [this, id] { removeMessage(id); }));
    Q_EMIT messagesChanged();
}

void StatusManager::removeMessage(const QString &id)
{
    if (const auto it = m_timerIds.constFind(id); it != m_timerIds.constEnd()) {
        m_timers->cancel(*it);
        m_timerIds.erase(it);
    }
    auto next = m_messages;
    next.removeIf([&id](const models::CommonMessage &m) { return m.id == id; });
    m_messages = std::move(next);
    m_isShowing = false;
    Q_EMIT messagesChanged();
    processQueue();
}

void StatusManager::cancelMessage(const QString &id)
{
    std::erase_if(m_queue, [&id](const models::CommonMessage &m) { return m.id == id; });
    if (m_timerIds.contains(id))
        removeMessage(id);
}

void StatusManager::triggerAction(const QString &id)
{
    const auto it = std::find_if(m_messages.cbegin(), m_messages.cend(),
                                 [&id](const models::CommonMessage &m) { return m.id == id; });
    if (it == m_messages.cend())
        return;
    const auto action = it->actionState;
    cancelMessage(id);
    if (action && action->onPressed)
        action->onPressed();
}

} // namespace quorvel::manager

#include "moc_status_manager.cpp"
