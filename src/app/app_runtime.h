// Everything the running client is made of, in the order start-up makes it:
// the stored settings (migrated), the container with its seeds and services,
// the profiles, the language, the managers, the root window, and the hand-off
// to the global state after the first frame.
#pragma once

#include "platform/helper_client.h"
#include "platform/helper_service.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QQmlApplicationEngine;

namespace quorvel::platform {
class SingleInstance;
}
class QQuickWindow;

namespace quorvel::app {

/// What the running client reaches outside itself, where it is not the
/// build's own (tests).
struct AppRuntimeOptions
{
    /// The privileged helper: empty fields are the build's address, digest and
    /// secret file, and the core the client starts.
    platform::HelperClientOptions helper;
    /// Empty: the platform's service manager for the helper next to the client.
    std::function<std::unique_ptr<platform::HelperServiceManager>()> helperServiceManager;
    /// True: the window keeps its scene graph and the freed heap while away,
    /// as the desktop options describe (to measure what giving them back saves).
    bool keepMemoryWhileAway = false;
};

class AppRuntime : public QObject
{
    Q_OBJECT
public:
    explicit AppRuntime(AppRuntimeOptions options = {}, QObject *parent = nullptr);
    ~AppRuntime() override;

    /// Loads the settings, the profiles and the language and builds the
    /// container (the global state's init). Throws what fails.
    QCoro::Task<> init(qint64 osVersion);
    /// Registers the actions with the QML module and shows the root window;
    /// the after-first-frame start-up follows by itself. `beforeWindow` runs
    /// once the root's types are loaded, right before the window is made.
    /// Throws when the window cannot be made.
    void show(QQmlApplicationEngine &engine, const std::function<void()> &beforeWindow = {});
    /// Later starts of the client: their links are delivered and the window
    /// is shown (the instance must outlive the runtime).
    void setSingleInstance(platform::SingleInstance *instance);
    /// Hands a deep link's address to the "Add Profile" question.
    void handleInstallConfig(const QString &url);

private Q_SLOTS:
    /// The title bar's request for rounded (restored) or square (maximised) corners.
    void applyCornerPreference(bool round);

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};

/// The bare failure window; the engine keeps it.
void showInitError(QQmlApplicationEngine &engine, const QString &error, const QString &stackTrace);

} // namespace quorvel::app
