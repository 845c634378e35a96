#pragma once
// Broadcasts the core's events to the registered listeners, in order, each event on
// a later turn of the event loop than the one that queued it.
#include "core/bridge/core_message.h"
#include "core/bridge/runtime_records.h"

#include <QObject>
#include <deque>
#include <vector>

namespace quorvel::core {

class CoreEventListener
{
public:
    virtual ~CoreEventListener() = default;
    virtual void onLog(const Log &) {}
    virtual void onDelay(const Delay &) {}
    virtual void onRequest(const TrackerInfo &) {}
    virtual void onLoaded(const QString &) {}
    virtual void onCrash(const QString &) {}
};

class CoreEventManager : public QObject
{
    Q_OBJECT
public:
    explicit CoreEventManager(QObject *parent = nullptr) : QObject(parent) {}

    void sendEvent(CoreEventMessage event);
    void addListener(CoreEventListener *listener);
    void removeListener(CoreEventListener *listener);

    [[nodiscard]] std::size_t queued() const { return m_queue.size(); }

Q_SIGNALS:
    // After an event has been delivered or dropped (tests wait on it).
    void eventProcessed();

private:
    void deliverNext();

    std::deque<CoreEventMessage> m_queue;
    std::vector<CoreEventListener *> m_listeners;
    quint64 m_listenersVersion = 0;
    bool m_scheduled = false;
};

} // namespace quorvel::core
