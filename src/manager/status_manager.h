// The toast queue: toasts appear one at a time, in the order queued, each for
// its duration (3 s) unless dismissed; the shell draws `messages`.
#pragma once

#include "common/timer_source.h"
#include "models/runtime.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <deque>
#include <memory>

namespace quorvel::manager {

class StatusManager : public QObject
{
    Q_OBJECT
public:
    explicit StatusManager(std::shared_ptr<common::TimerSource> timers, QObject *parent = nullptr);
    ~StatusManager() override; // cancels every timer

    /// Queues one toast and logs "message: " with its text; returns its id.
    QString message(const QString &text, std::optional<models::MessageActionState> actionState = std::nullopt);
    /// A swipe: drops the toast from the queue, or from the display at once.
    Q_INVOKABLE void cancelMessage(const QString &id);
    /// The toast button: dismisses the toast, then runs its action.
    Q_INVOKABLE void triggerAction(const QString &id);

    /// The toasts on display: at most one.
    [[nodiscard]] const QList<models::CommonMessage> &messages() const { return m_messages; }
    [[nodiscard]] std::size_t waiting() const { return m_queue.size(); }

Q_SIGNALS:
    void messagesChanged();

private:
    void processQueue();
    void removeMessage(const QString &id);

    std::shared_ptr<common::TimerSource> m_timers;
    QList<models::CommonMessage> m_messages;
    std::deque<models::CommonMessage> m_queue;
    QHash<QString, common::TimerSource::TimerId> m_timerIds;
    bool m_isShowing = false;
};

} // namespace quorvel::manager
