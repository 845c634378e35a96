#include "platform/url_scheme.h"

#include "common/common_print.h"
#include "common/redact.h"

#include <QUrl>
#include <QUrlQuery>

namespace quorvel::platform {

namespace {
void logLink(const QString &text)
{
    common::commonPrint().log(text);
}
} // namespace

QStringList appUrlSchemes()
{
    return {QStringLiteral("clash"), QStringLiteral("clashmeta"), QStringLiteral("tolvane")};
}

QList<RegistryValue> protocolRegistryValues(const QString &scheme, const QString &executable)
{
    const QString key = QStringLiteral("Software\\Classes\\") + scheme;
    return {
        {key, QStringLiteral("URL Protocol"), QString()},
        {key + QStringLiteral("\\shell\\open\\command"), QString(),
         u'"' + executable + QStringLiteral("\" \"%1\"")},
    };
}

std::optional<QString> installConfigUrl(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.host() != QLatin1String("install-config"))
        return std::nullopt;
    const QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("url")))
        return std::nullopt;
    const auto value = query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded);
    // A link from any web page can reach the client, so only an ordinary web
    // address may become a subscription (no file:, data: or other schemes).
    const QUrl subscription(value, QUrl::StrictMode);
    const auto scheme = subscription.scheme().toLower();
    if (!subscription.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || subscription.host().isEmpty())
        return std::nullopt;
    return value;
}

QStringList appLinksInArguments(const QStringList &arguments)
{
    const auto schemes = appUrlSchemes();
    QStringList links;
    for (const auto &argument : arguments) {
        const auto colon = argument.indexOf(QStringLiteral("://"));
        if (colon > 0 && schemes.contains(argument.left(colon).toLower()))
            links.append(argument);
    }
    return links;
}

LinkManager::LinkManager(QObject *parent) : QObject(parent) {}

void LinkManager::initAppLinksListen(Callback callback)
{
    logLink(QStringLiteral("initAppLinksListen"));
    destroy();
    m_callback = std::move(callback);
    const auto pending = std::exchange(m_pending, {});
    for (const auto &link : pending)
        handle(link);
}

void LinkManager::destroy()
{
    m_callback.reset();
}

void LinkManager::deliver(const QString &link)
{
    if (!m_callback) {
        m_pending.append(link);
        return;
    }
    handle(link);
}

void LinkManager::handle(const QString &link)
{
    // The link carries the subscription address, whose query holds the account's token.
    logLink(QStringLiteral("onAppLink: ") + common::redactUrl(link));
    if (const auto url = installConfigUrl(link))
        (*m_callback)(*url);
}

} // namespace quorvel::platform

#include "moc_url_scheme.cpp"
