// What the application installs into the QML module before the engine loads
// any QML: the one container. Lower layers and screens never reach the
// container any other way.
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

/// Drops the installed container (tests, shutdown).
void resetFacade();

} // namespace quorvel::providers::qml
