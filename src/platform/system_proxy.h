#pragma once
// The system proxy of the current user: set to the core's mixed port, cleared,
// and read back to tell the user whether it is really in force.
#include "platform/command_runner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::platform {

/// The host the system proxy is pointed at, and that the check compares with.
inline constexpr const char *kProxyLoopbackHost = "127.0.0.1";

/// The user's proxy settings as the Windows registry states them (the Linux
/// implementation describes GNOME's settings in the same form).
struct WindowsProxySettings
{
    bool enabled = false;
    std::optional<QString> proxyServer;

    /// Enabled, and one entry of the server text (after any "protocol=") is
    /// the loopback host and `port`.
    [[nodiscard]] bool matchesPort(int port) const;
    bool operator==(const WindowsProxySettings &) const = default;
};

/// Reads the output of `reg query ... /v ProxyEnable` and `/v ProxyServer`.
[[nodiscard]] WindowsProxySettings parseWindowsProxySettings(const QString &text);

struct ProxyDiagnostics
{
    bool localPortReady = false;
    bool systemProxyMatches = false;
    QString message; // empty when both checks pass

    bool operator==(const ProxyDiagnostics &) const = default;
};

/// The two results and their message.
[[nodiscard]] ProxyDiagnostics makeProxyDiagnostics(int port, bool localPortReady, bool systemProxyMatches);

/// Where the system proxy is written: Windows' Internet Settings, GNOME's proxy
/// settings, or a fake in tests.
class ProxyPlatform
{
public:
    virtual ~ProxyPlatform() = default;
    /// True when set; false when it could not be set; none when there is no answer.
    [[nodiscard]] virtual QCoro::Task<std::optional<bool>> startProxy(int port, QStringList bypassDomain) = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<bool>> stopProxy() = 0;
    /// The current settings; none when there are none. Throws when they cannot be read.
    [[nodiscard]] virtual QCoro::Task<std::optional<WindowsProxySettings>> readSettings() = 0;
};

/// The platform's implementation.
[[nodiscard]] std::unique_ptr<ProxyPlatform> makePlatformProxy();

/// `proxy::Proxy`: the one facade the client calls.
class Proxy
{
public:
    explicit Proxy(std::unique_ptr<ProxyPlatform> platform);
    /// The process-wide facade on the platform's implementation.
    [[nodiscard]] static Proxy &instance();

    [[nodiscard]] QCoro::Task<std::optional<bool>> startProxy(int port, QStringList bypassDomain);
    [[nodiscard]] QCoro::Task<std::optional<bool>> stopProxy();
    /// Never changes the settings. Throws when they cannot be read.
    [[nodiscard]] QCoro::Task<ProxyDiagnostics> diagnoseProxy(int port);

    [[nodiscard]] ProxyPlatform &platform() { return *m_platform; }

private:
    std::unique_ptr<ProxyPlatform> m_platform;
};

/// A TCP connection to 127.0.0.1:port opens within the time.
[[nodiscard]] QCoro::Task<bool> isLocalPortReady(int port, std::chrono::milliseconds timeout = std::chrono::seconds(1));

// ---------------------------------------------------------------------------
// GNOME (Linux)

/// A GVariant text literal: single quotes, with \ and ' escaped.
[[nodiscard]] QString gvariantString(const QString &text);
[[nodiscard]] QString gvariantStringArray(const QStringList &texts);

/// The gsettings argument vectors that point the user's proxy at the port
/// (HTTP and HTTPS through the mixed port, the bypass list, manual mode last).
[[nodiscard]] QList<QStringList> gnomeProxyOnCommands(int port, const QStringList &bypassDomain);
[[nodiscard]] QList<QStringList> gnomeProxyOffCommands();

/// GNOME's settings in the Windows form from the outputs of `gsettings get` for
/// the mode, the HTTP host and the HTTP port; none when the schema is missing.
[[nodiscard]] std::optional<WindowsProxySettings> gnomeProxySettings(const QString &mode, const QString &host,
                                                                    const QString &port);

/// The Linux implementation: gsettings through an argument vector.
class GnomeProxyPlatform final : public ProxyPlatform
{
public:
    explicit GnomeProxyPlatform(CommandRunner &runner = ProcessCommandRunner::instance());
    [[nodiscard]] QCoro::Task<std::optional<bool>> startProxy(int port, QStringList bypassDomain) override;
    [[nodiscard]] QCoro::Task<std::optional<bool>> stopProxy() override;
    [[nodiscard]] QCoro::Task<std::optional<WindowsProxySettings>> readSettings() override;

private:
    [[nodiscard]] QCoro::Task<bool> runAll(QList<QStringList> commands);
    [[nodiscard]] QCoro::Task<std::optional<QString>> getValue(QString schema, QString key);
    CommandRunner &m_runner;
};

} // namespace quorvel::platform
