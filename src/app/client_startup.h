#pragma once

#include <QString>

#include <chrono>

class QCoreApplication;
class QQmlApplicationEngine;

namespace quorvel::common {
class AppPath;
}

namespace quorvel::app {

/// What must be set before the application object exists: the windows draw with
/// OpenGL, which the support chat's web view needs. Setting it here instead of
/// through the web view's own set-up keeps its engine (a library of over 150 MB,
/// about 18 MB of it resident once loaded and relocated) out of the process until
/// the chat is first opened.
void prepareApplication();

/// Makes the process-wide OpenGL context that the support chat's web view and
/// the window showing it share their resources through, once, on the GUI thread.
/// Call before the web engine is loaded: only windows made after it share with it,
/// and only the chat's own window needs to. Kept until the application ends.
void shareGraphicsWithWebViews();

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
