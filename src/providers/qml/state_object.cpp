#include "providers/qml/state_object.h"

#include "providers/qml/provider_registry.h"

namespace quorvel::providers::qml {

StateObject::StateObject(QObject *parent)
    : QObject(parent)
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

#include "moc_state_object.cpp"
