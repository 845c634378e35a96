#include "core/bridge/core_event_manager.h"

#include "common/common_print.h"

#include <algorithm>
#include <functional>

namespace quorvel::core {

void CoreEventManager::sendEvent(CoreEventMessage event)
{
    m_queue.push_back(std::move(event));
    if (!m_scheduled) {
        m_scheduled = true;
        QMetaObject::invokeMethod(this, &CoreEventManager::deliverNext, Qt::QueuedConnection);
    }
}

void CoreEventManager::addListener(CoreEventListener *listener)
{
    m_listeners.push_back(listener);
    ++m_listenersVersion;
}

void CoreEventManager::removeListener(CoreEventListener *listener)
{
    std::erase(m_listeners, listener);
    ++m_listenersVersion;
}

void CoreEventManager::deliverNext()
{
    m_scheduled = false;
    if (m_queue.empty())
        return;
    CoreEventMessage event = std::move(m_queue.front());
    m_queue.pop_front();
    if (!m_queue.empty()) {
        m_scheduled = true;
        QMetaObject::invokeMethod(this, &CoreEventManager::deliverNext, Qt::QueuedConnection);
    }

    std::function<void(CoreEventListener &)> call;
    try {
        switch (event.type) {
        case CoreEventType::log: {
            const Log log = readLog(event.data);
            call = [log](CoreEventListener &l) { l.onLog(log); };
            break;
        }
        case CoreEventType::delay: {
            const Delay delay = readDelay(event.data);
            call = [delay](CoreEventListener &l) { l.onDelay(delay); };
            break;
        }
        case CoreEventType::request: {
            const TrackerInfo info = readTrackerInfo(event.data);
            call = [info](CoreEventListener &l) { l.onRequest(info); };
            break;
        }
        case CoreEventType::loaded:
        case CoreEventType::crash: {
            if (!event.data.is_string())
                throw models::ReadError("event data must be a text");
            const QString text = QString::fromStdString(event.data.get<std::string>());
            if (event.type == CoreEventType::loaded)
                call = [text](CoreEventListener &l) { l.onLoaded(text); };
            else
                call = [text](CoreEventListener &l) { l.onCrash(text); };
            break;
        }
        case CoreEventType::geoUpdate: {
            // Its shape is checked; nothing listens to it.
            const auto &d = event.data;
            const auto bad = [&d](const char *key, bool optional, bool (json::*is)() const noexcept) {
                const auto it = d.find(key);
                if (it == d.end() || it->is_null())
                    return !optional;
                return !((*it).*is)();
            };
            if (!d.is_object() || bad("type", false, &json::is_string) || bad("updating", false, &json::is_boolean)
                || bad("skipped", true, &json::is_boolean) || bad("error", true, &json::is_string))
                throw models::ReadError("geoUpdate event of the wrong shape");
            break;
        }
        }
    } catch (const std::exception &error) {
        common::commonPrint().log(QStringLiteral("Dropped core event: %1").arg(QString::fromUtf8(error.what())), models::LogLevel::warning);
        call = nullptr;
    }

    if (call) {
        const auto version = m_listenersVersion;
        const auto listeners = m_listeners;
        for (CoreEventListener *listener : listeners) {
            // A change of the listener list stops the delivery of this event.
            if (version != m_listenersVersion)
                break;
            call(*listener);
        }
    }
    Q_EMIT eventProcessed();
}

} // namespace quorvel::core

#include "moc_core_event_manager.cpp"
