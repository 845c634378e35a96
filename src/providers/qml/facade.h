// What the application installs into the QML module before the engine loads
// any QML: the one container, and the action objects the `State` singleton
// offers. Lower layers and screens never reach the container any other way.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace quorvel::state {
class Container;
}

namespace quorvel::providers::qml {

/// The root container every watch outside a ProviderScope reads; null uninstalls.
/// It must outlive every QML engine that uses the module.
void installContainer(state::Container *root);
[[nodiscard]] state::Container *installedContainer();

/// The names of the action properties of `State`.
[[nodiscard]] const QStringList &actionNames();
/// Hands an action object to `State` under one of actionNames(); the caller
/// keeps it alive. Throws std::invalid_argument for another name. Call it
/// before the first QML engine loads: the properties are constant.
void registerAction(const QString &name, QObject *action);
[[nodiscard]] QObject *registeredAction(const QString &name);
/// Drops every installed container and action (tests, shutdown).
void resetFacade();

} // namespace quorvel::providers::qml
