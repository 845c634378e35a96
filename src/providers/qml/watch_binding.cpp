#include "providers/qml/watch_binding.h"

#include "providers/qml/provider_scope.h"

#include <QJSEngine>
#include <QLoggingCategory>

namespace quorvel::providers::qml {

WatchBinding::WatchBinding(QObject *owner, std::function<void()> changed)
    : m_owner(owner), m_changed(std::move(changed))
{
}

WatchBinding::~WatchBinding()
{
    QObject::disconnect(m_aboutToReset);
    QObject::disconnect(m_reset);
    release();
}

void WatchBinding::setScope(ProviderScope *scope)
{
    m_scope = scope;
    subscribe();
}

void WatchBinding::complete()
{
    m_complete = true;
    subscribe();
}

void WatchBinding::release()
{
    m_handle.reset();
}

void WatchBinding::follow(ProviderScope *scope)
{
    if (scope == m_followed)
        return;
    QObject::disconnect(m_aboutToReset);
    QObject::disconnect(m_reset);
    m_followed = scope;
    if (scope) {
        m_aboutToReset = QObject::connect(scope, &ProviderScope::aboutToReset, m_owner, [this] {
            release();
            m_setupError = QStringLiteral("the scope was reset");
        });
        m_reset = QObject::connect(scope, &ProviderScope::reset, m_owner, [this] { subscribe(); });
    }
}

void WatchBinding::subscribe()
{
    if (!m_complete)
        return;
    release();
    m_setupError.clear();
    ProviderScope *scope = m_scope ? m_scope.data() : ProviderScope::enclosing(m_owner);
    follow(scope);
    if (provider.isEmpty()) {
        m_setupError = QStringLiteral("no provider named");
    } else if (const ProviderAdapter *adapter = findProvider(provider); !adapter) {
        m_setupError = QStringLiteral("unknown provider: %1").arg(provider);
    } else if (state::Container *container = ProviderScope::containerFor(m_owner, scope); !container) {
        m_setupError = QStringLiteral("no state container is installed");
    } else {
        try {
            m_handle = adapter->watch(*container, arg, [this] {
                if (m_changed)
                    m_changed();
            });
        } catch (const std::exception &e) {
            m_setupError = QString::fromUtf8(e.what());
        }
    }
    if (m_changed)
        m_changed();
}

QString WatchBinding::error() const
{
    if (!m_setupError.isEmpty() || !m_handle)
        return m_setupError;
    return m_handle->error();
}

bool WatchBinding::write(const std::function<void(WatchHandle &)> &fn)
{
    QString failure;
    if (!m_handle) {
        failure = error().isEmpty() ? QStringLiteral("%1 is not watched").arg(provider) : error();
    } else {
        try {
            fn(*m_handle);
            return true;
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    if (QJSEngine *engine = qjsEngine(m_owner))
        engine->throwError(failure);
    else
        qWarning("%s", qPrintable(failure));
    return false;
}

} // namespace quorvel::providers::qml
