#pragma once

#include <QString>

#include <chrono>

class QCoreApplication;
class QQmlApplicationEngine;

namespace quorvel::common {
class AppPath;
}

namespace quorvel::app {

/// What must be set before the application object exists: the windows' graphics
/// contexts share their resources with the support chat's web view, drawn with
/// OpenGL. Setting these here instead of through the web view's own set-up keeps
/// its engine (a library of over 150 MB, about 18 MB of it resident once loaded and
/// relocated) out of the process until the chat is first opened.
void prepareApplication();

/// Names the application (window title, data folders) from the build settings.
void configureApplication(QCoreApplication &app);

/// How old a temporary file of an atomic save must be before start-up takes it
/// for the remains of a save cut short (and not one another instance is making).
inline constexpr std::chrono::seconds kStaleSaveAge{60};

/// Removes the temporary files that saves cut short left in the client's own
/// folders (home, profiles, scripts, icon cache): only files of the atomic
/// writer's name pattern, never another file. Folders the platform cannot name
/// are skipped. Returns how many files were removed.
int removeInterruptedSaves(const common::AppPath &paths, std::chrono::seconds minimumAge = kStaleSaveAge);

/// Selects the Material style and loads the root QML module into the engine.
/// Returns an error text when the root window could not be created, empty on success.
[[nodiscard]] QString loadRootModule(QQmlApplicationEngine &engine);

} // namespace quorvel::app
