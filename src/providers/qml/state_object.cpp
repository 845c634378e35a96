#include "providers/qml/state_object.h"

#include "providers/qml/facade.h"
#include "providers/qml/provider_registry.h"

namespace quorvel::providers::qml {

StateObject::StateObject(QObject *parent)
    : QObject(parent)
    , m_setupAction(registeredAction(QStringLiteral("setupAction")))
    , m_coreAction(registeredAction(QStringLiteral("coreAction")))
    , m_proxiesAction(registeredAction(QStringLiteral("proxiesAction")))
    , m_commonAction(registeredAction(QStringLiteral("commonAction")))
    , m_systemAction(registeredAction(QStringLiteral("systemAction")))
    , m_storeAction(registeredAction(QStringLiteral("storeAction")))
    , m_themeAction(registeredAction(QStringLiteral("themeAction")))
    , m_profilesAction(registeredAction(QStringLiteral("profilesAction")))
{
}

StateObject *StateObject::create(QQmlEngine *, QJSEngine *)
{
    return new StateObject;
}

QStringList StateObject::providers() const
{
    return providerNames();
}

} // namespace quorvel::providers::qml
