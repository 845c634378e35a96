#include "providers/qml/provider_watch.h"

#include "providers/qml/provider_scope.h"

namespace quorvel::providers::qml {

ProviderWatch::ProviderWatch(QObject *parent) : QObject(parent), m_binding(this, [this] { onChanged(); }) {}

ProviderWatch::~ProviderWatch() = default;

void ProviderWatch::setProvider(const QString &provider)
{
    if (provider == m_binding.provider)
        return;
    m_binding.provider = provider;
    emit providerChanged();
    m_binding.subscribe();
}

void ProviderWatch::setArg(const QVariant &arg)
{
    if (arg == m_binding.arg && arg.metaType() == m_binding.arg.metaType())
        return;
    m_binding.arg = arg;
    emit argChanged();
    m_binding.subscribe();
}

void ProviderWatch::setScope(ProviderScope *scope)
{
    if (scope == m_binding.scope())
        return;
    m_binding.setScope(scope);
    emit scopeChanged();
}

QVariant ProviderWatch::value() const
{
    WatchHandle *h = m_binding.handle();
    return h ? h->value() : QVariant::fromValue(nullptr);
}

bool ProviderWatch::patch(const QVariantMap &fields)
{
    return m_binding.write([&](WatchHandle &h) { h.patch(fields); });
}

bool ProviderWatch::assign(const QVariant &value)
{
    return m_binding.write([&](WatchHandle &h) { h.assign(value); });
}

void ProviderWatch::componentComplete()
{
    m_binding.complete();
}

void ProviderWatch::onChanged()
{
    emit valueChanged();
    const QString error = m_binding.error();
    if (error != m_error) {
        m_error = error;
        emit errorChanged();
    }
}

} // namespace quorvel::providers::qml

#include "moc_provider_watch.cpp"
