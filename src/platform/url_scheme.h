#pragma once
// The URL schemes under which links open the client, and the links themselves:
// a link "<scheme>://install-config?url=<subscription>" asks to add a profile.
#include "platform/command_runner.h"

#include <QList>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::platform {

/// Registered at start, in this order.
[[nodiscard]] QStringList appUrlSchemes();

/// One registry value under HKEY_CURRENT_USER; an empty name is the key's default value.
struct RegistryValue
{
    QString key;
    QString name;
    QString value;
    bool operator==(const RegistryValue &) const = default;
};

/// The two values that register `scheme` for the running executable on Windows.
[[nodiscard]] QList<RegistryValue> protocolRegistryValues(const QString &scheme, const QString &executable);

/// Registers URL schemes for the current user. Errors are thrown and fail the start.
class UrlSchemeRegistrar
{
public:
    virtual ~UrlSchemeRegistrar() = default;
    [[nodiscard]] virtual QCoro::Task<void> registerSchemes(QStringList schemes) = 0;
};

/// The platform's registrar for the running executable.
[[nodiscard]] std::unique_ptr<UrlSchemeRegistrar> makePlatformUrlSchemeRegistrar();

#ifndef Q_OS_WIN
/// Linux: one desktop entry in the user's applications folder, made the default
/// handler of each scheme with xdg-mime (whose failure is only logged: a desktop
/// without it still reads the entry's MimeType).
class XdgUrlSchemeRegistrar final : public UrlSchemeRegistrar
{
public:
    XdgUrlSchemeRegistrar(QString applicationsFolder, QString executable,
                          CommandRunner &runner = ProcessCommandRunner::instance());
    [[nodiscard]] QCoro::Task<void> registerSchemes(QStringList schemes) override;

    static constexpr const char *kEntryName = "quorvel-url-handler.desktop";

private:
    QString m_folder;
    QString m_executable;
    CommandRunner &m_runner;
};
#endif

/// The subscription URL of an install link: the host is install-config and the
/// query has `url`, decoded, with an http or https scheme and a host. None for
/// anything else (any scheme of the link itself is accepted).
[[nodiscard]] std::optional<QString> installConfigUrl(const QString &link);

/// The arguments of a start that are links of one of the client's schemes.
[[nodiscard]] QStringList appLinksInArguments(const QStringList &arguments);

/// The stream of links: those the process was started with and those that later
/// starts forward. Links that arrive before listening starts wait for it.
class LinkManager : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QString &url)>;

    explicit LinkManager(QObject *parent = nullptr);

    void initAppLinksListen(Callback callback);
    void destroy();
    /// A link from the start's arguments or a forwarded start.
    void deliver(const QString &link);

private:
    void handle(const QString &link);

    std::optional<Callback> m_callback;
    QStringList m_pending;
};

} // namespace quorvel::platform
