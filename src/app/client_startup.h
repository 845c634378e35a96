#pragma once

#include <QString>

class QCoreApplication;
class QQmlApplicationEngine;

namespace quorvel::app {

/// Names the application (window title, data folders) from the build settings.
void configureApplication(QCoreApplication &app);

/// Selects the Material style and loads the root QML module into the engine.
/// Returns an error text when the root window could not be created, empty on success.
[[nodiscard]] QString loadRootModule(QQmlApplicationEngine &engine);

} // namespace quorvel::app
