#include "platform/system_proxy.h"

#include "platform/socket_connect.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTcpSocket>

namespace quorvel::platform {

bool WindowsProxySettings::matchesPort(int port) const
{
    if (!enabled || !proxyServer || proxyServer->trimmed().isEmpty())
        return false;
    const QString expected = QString::fromLatin1(kProxyLoopbackHost) + u':' + QString::number(port);
    for (auto entry : proxyServer->split(u';')) {
        const auto equals = entry.indexOf(u'=');
        if (equals >= 0)
            entry = entry.mid(equals + 1);
        if (entry.trimmed().toLower() == expected)
            return true;
    }
    return false;
}

WindowsProxySettings parseWindowsProxySettings(const QString &text)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    WindowsProxySettings settings;
    for (const auto &raw : text.split(u'\n')) {
        const auto line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const auto parts = line.split(whitespace);
        if (parts.size() < 3)
            continue;
        const auto value = parts.mid(2).join(u' ').trimmed();
        if (parts[0] == QLatin1String("ProxyEnable")) {
            const auto lower = value.toLower();
            bool ok = false;
            const qlonglong number = lower.startsWith(QLatin1String("0x")) ? lower.mid(2).toLongLong(&ok, 16)
                                                                            : lower.toLongLong(&ok, 10);
            settings.enabled = ok && number > 0;
        } else if (parts[0] == QLatin1String("ProxyServer")) {
            settings.proxyServer = value;
        }
    }
    return settings;
}

ProxyDiagnostics makeProxyDiagnostics(int port, bool localPortReady, bool systemProxyMatches)
{
    QStringList messages;
    if (!localPortReady)
        messages.append(QStringLiteral("本地代理端口 %1 未监听").arg(port));
    if (!systemProxyMatches)
        messages.append(QStringLiteral("Windows 系统代理未写入当前用户设置"));
    return ProxyDiagnostics{localPortReady, systemProxyMatches, messages.join(QStringLiteral("；"))};
}

QCoro::Task<bool> isLocalPortReady(int port, std::chrono::milliseconds timeout)
{
    if (port <= 0 || port > 65535)
        co_return false;
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    auto connecting = connectWithin(socket, QHostAddress::LocalHost, static_cast<quint16>(port), timeout);
    if (!co_await connecting)
        co_return false;
    socket.abort();
    co_return true;
}

Proxy::Proxy(std::unique_ptr<ProxyPlatform> platform) : m_platform(std::move(platform)) {}

Proxy &Proxy::instance()
{
    static Proxy proxy(makePlatformProxy());
    return proxy;
}

QCoro::Task<std::optional<bool>> Proxy::startProxy(int port, QStringList bypassDomain)
{
    co_return co_await m_platform->startProxy(port, std::move(bypassDomain));
}

QCoro::Task<std::optional<bool>> Proxy::stopProxy()
{
    co_return co_await m_platform->stopProxy();
}

QCoro::Task<ProxyDiagnostics> Proxy::diagnoseProxy(int port)
{
    const bool ready = co_await isLocalPortReady(port);
    const auto settings = co_await m_platform->readSettings();
    co_return makeProxyDiagnostics(port, ready, settings && settings->matchesPort(port));
}

// ---------------------------------------------------------------------------
// GNOME

namespace {

const QString kGsettings = QStringLiteral("gsettings");
const QString kProxySchema = QStringLiteral("org.gnome.system.proxy");

QStringList gsettingsSet(const QString &schema, const QString &key, const QString &value)
{
    return {QStringLiteral("set"), schema, key, value};
}

/// The text of a GVariant string as `gsettings get` prints it, or the text as is.
QString unquote(const QByteArray &output)
{
    const auto text = QString::fromUtf8(output).trimmed();
    if (text.size() < 2 || !(text.startsWith(u'\'') || text.startsWith(u'"')) || text.back() != text.front())
        return text;
    QString result;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == u'\\' && i + 2 < text.size())
            ++i;
        result += text[i];
    }
    return result;
}

} // namespace

QString gvariantString(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

QString gvariantStringArray(const QStringList &texts)
{
    QStringList items;
    for (const auto &text : texts)
        items.append(gvariantString(text));
    return u'[' + items.join(QStringLiteral(", ")) + u']';
}

QList<QStringList> gnomeProxyOnCommands(int port, const QStringList &bypassDomain)
{
    const auto host = gvariantString(QString::fromLatin1(kProxyLoopbackHost));
    const auto portText = QString::number(port);
    QList<QStringList> commands;
    for (const auto *protocol : {"http", "https"}) {
        const auto schema = kProxySchema + u'.' + QLatin1String(protocol);
        commands.append(gsettingsSet(schema, QStringLiteral("host"), host));
        commands.append(gsettingsSet(schema, QStringLiteral("port"), portText));
    }
    commands.append(gsettingsSet(kProxySchema, QStringLiteral("ignore-hosts"), gvariantStringArray(bypassDomain)));
    commands.append(gsettingsSet(kProxySchema, QStringLiteral("mode"), gvariantString(QStringLiteral("manual"))));
    return commands;
}

QList<QStringList> gnomeProxyOffCommands()
{
    return {gsettingsSet(kProxySchema, QStringLiteral("mode"), gvariantString(QStringLiteral("none")))};
}

std::optional<WindowsProxySettings> gnomeProxySettings(const QString &mode, const QString &host, const QString &port)
{
    if (mode.isEmpty())
        return std::nullopt;
    WindowsProxySettings settings;
    settings.enabled = mode == QLatin1String("manual");
    if (!host.isEmpty())
        settings.proxyServer = host + u':' + port;
    return settings;
}

GnomeProxyPlatform::GnomeProxyPlatform(CommandRunner &runner) : m_runner(runner) {}

QCoro::Task<bool> GnomeProxyPlatform::runAll(QList<QStringList> commands)
{
    for (const auto &arguments : commands) {
        try {
            const auto result = co_await m_runner.run(kGsettings, arguments);
            if (result.exitCode != 0)
                co_return false;
        } catch (const CommandStartError &) {
            co_return false;
        }
    }
    co_return true;
}

QCoro::Task<std::optional<bool>> GnomeProxyPlatform::startProxy(int port, QStringList bypassDomain)
{
    co_return co_await runAll(gnomeProxyOnCommands(port, bypassDomain));
}

QCoro::Task<std::optional<bool>> GnomeProxyPlatform::stopProxy()
{
    co_return co_await runAll(gnomeProxyOffCommands());
}

QCoro::Task<std::optional<QString>> GnomeProxyPlatform::getValue(QString schema, QString key)
{
    // Built before the co_await: GCC 12 cannot keep a braced list of literals across it.
    QStringList arguments{QStringLiteral("get"), schema, key};
    const auto result = co_await m_runner.run(kGsettings, std::move(arguments));
    if (result.exitCode != 0)
        co_return std::nullopt;
    co_return unquote(result.standardOutput);
}

QCoro::Task<std::optional<WindowsProxySettings>> GnomeProxyPlatform::readSettings()
{
    // A gsettings that cannot run fails the diagnostics with its error.
    const auto mode = co_await getValue(kProxySchema, QStringLiteral("mode"));
    if (!mode)
        co_return std::nullopt;
    const auto http = kProxySchema + QStringLiteral(".http");
    const auto host = co_await getValue(http, QStringLiteral("host"));
    const auto port = co_await getValue(http, QStringLiteral("port"));
    co_return gnomeProxySettings(*mode, host.value_or(QString()), port.value_or(QString()));
}

} // namespace quorvel::platform
