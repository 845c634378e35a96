#include "providers/qml/provider_scope.h"

#include "providers/qml/facade.h"
#include "providers/qml/provider_registry.h"

namespace quorvel::providers::qml {

ProviderScope::ProviderScope(QQuickItem *parent) : QQuickItem(parent) {}

ProviderScope::~ProviderScope()
{
    // The watches inside end their subscriptions before the container goes;
    // they are destroyed only after this body, as children.
    emit aboutToReset();
    m_container.reset();
}

void ProviderScope::setOverrides(const QVariantMap &overrides)
{
    if (overrides == m_overrides)
        return;
    m_overrides = overrides;
    emit overridesChanged();
    if (m_container) {
        emit aboutToReset();
        m_container.reset();
        emit reset();
    }
}

state::Container *ProviderScope::container()
{
    if (m_container)
        return m_container.get();
    state::Container *parent = containerFor(this, nullptr);
    if (!parent)
        return nullptr;
    std::vector<state::Override> overrides;
    QStringList errors;
    for (auto it = m_overrides.cbegin(); it != m_overrides.cend(); ++it) {
        const ProviderAdapter *adapter = findProvider(it.key());
        if (!adapter) {
            errors.append(QStringLiteral("unknown provider: %1").arg(it.key()));
            continue;
        }
        try {
            overrides.push_back(adapter->overrideWith(it.value()));
        } catch (const std::exception &e) {
            errors.append(QString::fromUtf8(e.what()));
        }
    }
    m_container = std::make_unique<state::Container>(*parent, std::move(overrides));
    const QString error = errors.join(QLatin1Char('\n'));
    if (error != m_error) {
        m_error = error;
        emit errorChanged();
    }
    return m_container.get();
}

ProviderScope *ProviderScope::enclosing(const QObject *object)
{
    const QObject *at = object;
    while (at) {
        const QObject *next = nullptr;
        if (const auto *item = qobject_cast<const QQuickItem *>(at); item && item->parentItem())
            next = item->parentItem();
        else
            next = at->parent();
        if (auto *scope = qobject_cast<ProviderScope *>(const_cast<QObject *>(next)))
            return scope;
        at = next;
    }
    return nullptr;
}

state::Container *ProviderScope::containerFor(const QObject *object, ProviderScope *explicitScope)
{
    ProviderScope *scope = explicitScope ? explicitScope : enclosing(object);
    return scope ? scope->container() : installedContainer();
}

} // namespace quorvel::providers::qml

#include "moc_provider_scope.cpp"
