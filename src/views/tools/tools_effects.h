#pragma once
// What the tools screens do beyond writing settings: toasts, the about screen's update
// check and developer-mode switch, and the developer screen's tools. They run against the
// installed state container, the way the actions do.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvel::tools {

/// Settings of the client the about and developer screens show, installed by the
/// application (or a test).
struct ToolsDeps
{
    /// The provider's website, opened by the about screen's website row; empty hides it.
    QString websiteUrl;
    /// A pre-release build offers the core crash test.
    bool preRelease = false;
    /// Forces the core to crash (the crash test); none where the core offers no such call.
    std::function<void()> crashCore;
};

void installToolsDeps(std::optional<ToolsDeps> deps);
[[nodiscard]] const std::optional<ToolsDeps> &installedToolsDeps();

class ToolsEffects : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString websiteUrl READ websiteUrl CONSTANT)
    Q_PROPERTY(bool preRelease READ preRelease CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
public:
    using QObject::QObject;

    [[nodiscard]] static QString websiteUrl();
    [[nodiscard]] static bool preRelease();
    [[nodiscard]] static QString version();

    Q_INVOKABLE static void toast(const QString &text);
    /// Writes developer mode on and says so, every time (also when it already was on).
    Q_INVOKABLE static void enableDeveloperMode();
    /// Adds 1000 info entries "[i]" + random text to the in-app log, one change each.
    Q_INVOKABLE static void logsTest();
    /// The manual update check: a dialog of the newer release, or "already the latest".
    Q_INVOKABLE static void checkUpdate();
    Q_INVOKABLE static void crashCore();
    /// Resets all data and ends the client.
    Q_INVOKABLE static void clearData();
    /// Removes the files of deleted profiles and scripts.
    Q_INVOKABLE static void pruneCache();
    /// Starts the loopback-exemption tool beside the client with administrator rights,
    /// only when its file's SHA-256 is the one the build names. A refusal or a failed
    /// start shows nothing; the log says why. True when it started.
    Q_INVOKABLE static bool startLoopbackTool();
};

} // namespace quorvel::tools
