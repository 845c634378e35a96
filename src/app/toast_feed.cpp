#include "app/toast_feed.h"

#include "manager/status_manager.h"

namespace quorvel::app {

ToastFeed::ToastFeed(manager::StatusManager &status, QObject *parent) : QObject(parent), m_status(&status)
{
    connect(&status, &manager::StatusManager::messagesChanged, this, &ToastFeed::changed);
}

bool ToastFeed::hasToast() const
{
    return m_status && !m_status->messages().isEmpty();
}

QString ToastFeed::toastId() const
{
    return hasToast() ? m_status->messages().constLast().id : QString();
}

QString ToastFeed::text() const
{
    return hasToast() ? m_status->messages().constLast().text : QString();
}

QString ToastFeed::actionLabel() const
{
    if (!hasToast())
        return {};
    const auto &action = m_status->messages().constLast().actionState;
    return action ? action->label : QString();
}

void ToastFeed::cancel(const QString &id)
{
    if (m_status)
        m_status->cancelMessage(id);
}

void ToastFeed::trigger(const QString &id)
{
    if (m_status)
        m_status->triggerAction(id);
}

} // namespace quorvel::app

#include "moc_toast_feed.cpp"
