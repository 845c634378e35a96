#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QCoreApplication;
class QQmlApplicationEngine;
class QThread;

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

/// Loads the OpenGL driver on a thread of its own while start-up reads its data.
/// Otherwise the first window loads it on the GUI thread when it is made: with
/// Mesa's software rasteriser about 100 ms of linking its libraries, which only
/// other cores can take off the start-up. Made once the application object exists
/// (on X11 with OpenGL only; elsewhere it does nothing), finished before the first
/// window is made: the platform's OpenGL set-up must not run on two threads at once.
class GraphicsDriverPreload
{
public:
    GraphicsDriverPreload();
    ~GraphicsDriverPreload();
    GraphicsDriverPreload(const GraphicsDriverPreload &) = delete;
    GraphicsDriverPreload &operator=(const GraphicsDriverPreload &) = delete;

    /// Waits until the driver is loaded. Call before any window is made.
    void finish();

private:
    std::unique_ptr<QThread> m_thread;
};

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
/// `beforeWindow` runs once the root's types are loaded, right before the window
/// is made. Returns an error text when the root window could not be created,
/// empty on success.
[[nodiscard]] QString loadRootModule(QQmlApplicationEngine &engine, const std::function<void()> &beforeWindow = {});

} // namespace quorvel::app
