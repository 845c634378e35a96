#include "common/http_overrides.h"

#include "common/common_print.h"
#include "common/redact.h"

namespace quorvel::common {

std::mutex TolvaneHttpOverrides::s_mutex;
TolvaneHttpOverrides::ProxyState TolvaneHttpOverrides::s_state;

void TolvaneHttpOverrides::install()
{
    // Qt takes ownership of the factory.
    QNetworkProxyFactory::setApplicationProxyFactory(new OverridesProxyFactory);
}

std::unique_ptr<QNetworkAccessManager> TolvaneHttpOverrides::createHttpClient()
{
    auto client = std::make_unique<QNetworkAccessManager>();
    // The manager takes ownership of the factory.
    client->setProxyFactory(new OverridesProxyFactory);
    return client;
}

void TolvaneHttpOverrides::setProxyState(const ProxyState &state)
{
    const std::lock_guard lock(s_mutex);
    s_state = state;
}

TolvaneHttpOverrides::ProxyState TolvaneHttpOverrides::proxyState()
{
    const std::lock_guard lock(s_mutex);
    return s_state;
}

QString TolvaneHttpOverrides::handleFindProxy(const QUrl &url)
{
    // Only this exact host is exempt; "localhost" follows the proxy state.
    if (url.host() == QStringLiteral("127.0.0.1"))
        return QStringLiteral("DIRECT");
    const ProxyState state = proxyState();
    commonPrint().log(QStringLiteral("find %1 proxy: %2")
                          .arg(redactUrl(url), state.started ? QStringLiteral("true") : QStringLiteral("false")));
    if (state.started && !state.suspended)
        return QStringLiteral("PROXY localhost:%1").arg(state.mixedPort);
    return QStringLiteral("DIRECT");
}

QNetworkProxy TolvaneHttpOverrides::proxyFor(const QUrl &url)
{
    const QString directive = handleFindProxy(url);
    static const QString prefix = QStringLiteral("PROXY localhost:");
    if (!directive.startsWith(prefix))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("localhost"),
                         static_cast<quint16>(directive.mid(prefix.size()).toUInt()));
}

QList<QNetworkProxy> OverridesProxyFactory::queryProxy(const QNetworkProxyQuery &query)
{
    return {TolvaneHttpOverrides::proxyFor(query.url())};
}

} // namespace quorvel::common
